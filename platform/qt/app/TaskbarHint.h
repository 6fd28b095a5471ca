// SPDX-License-Identifier: MIT
#pragma once
// Keeps a top-level window off the taskbar and the pager (X11's _NET_WM_STATE; no-op elsewhere).

class QWidget;

namespace platform {

/// Writes or clears _NET_WM_STATE_SKIP_TASKBAR and _SKIP_PAGER in the window's own property,
/// keeping its other states. For a window that is about to be mapped: window managers read the
/// property at map time, and some drop it when the window is hidden, so call it on every show.
void writeSkipTaskbarBeforeMap(QWidget* window, bool skip);

/// Asks the window manager to add or remove both states on a window that is mapped.
void requestSkipTaskbar(QWidget* window, bool skip);

} // namespace platform
