// SPDX-License-Identifier: MIT
#pragma once
// The program's icon for the window and the tray.

#include <QIcon>

/// The compiled-in PNG of every size (16 to 256 px), each read only when something asks for that
/// size, and not kept: an icon in the tray needs one small image, not all eight.
QIcon ProgramIcon();

/// Reads every size ahead, from any thread, for a window about to be shown (its icon takes all
/// eight); each is then used once, for the next request of its size, and dropped.
void preloadProgramIconImages();
/// Drops what was read ahead and not used (no window was shown after all).
void dropPreloadedProgramIconImages();
