// SPDX-License-Identifier: MIT
#pragma once
// Keeps a top-level window off the taskbar and the pager (X11's _NET_WM_STATE; no-op elsewhere).

class QWidget;

namespace platform {

/// Writes or clears _NET_WM_STATE_SKIP_TASKBAR and _SKIP_PAGER in the window's own property,
/// keeping its other states. For a window that is about to be mapped: window managers read the
/// property at map time, and some drop it when the window is hidden, so call it on every show.
void writeSkipTaskbarBeforeMap(QWidget* window, bool skip);

/// Asks the window manager to add or remove both states (a _NET_WM_STATE message to the root
/// window): for a window it manages, or one whose map request has just gone out, since it takes
/// requests in order. It keeps its own record of the states and rewrites the property from it,
/// so a property written while it manages the window is lost at its next change.
void requestSkipTaskbar(QWidget* window, bool skip);

} // namespace platform
