// SPDX-License-Identifier: MIT
#pragma once
// The program's icon for the window and the tray.

#include <QIcon>

/// The compiled-in PNG of every size (16 to 256 px), each read only when something asks for that
/// size, and not kept: an icon in the tray needs one small image, not all eight.
QIcon ProgramIcon();
