// SPDX-License-Identifier: MIT
#pragma once
// Keeps a top-level window off the taskbar and the pager (X11's _NET_WM_STATE; no-op elsewhere).

#include <QAbstractNativeEventFilter>
#include <functional>

class QWidget;

namespace platform::qt {

/// Writes or clears _NET_WM_STATE_SKIP_TASKBAR and _SKIP_PAGER in the window's own property,
/// keeping its other states. For a window that is about to be mapped: window managers read the
/// property at map time, and some drop it when the window is hidden, so call it on every show.
void writeSkipTaskbarBeforeMap(QWidget* window, bool skip);

/// Asks the window manager to add or remove both states (a _NET_WM_STATE message to the root
/// window): for a window it manages, or one whose map request has just gone out, since it takes
/// requests in order. It keeps its own record of the states and rewrites the property from it,
/// so a property written while it manages the window is lost at its next change.
void requestSkipTaskbar(QWidget* window, bool skip);

/// True when the window manager takes the minimise action away from this window while it skips the
/// taskbar (mutter and muffin do: a window with no taskbar entry could not be found again), though
/// it offers the action to windows in general. False while it has not said yet, and off X11.
bool windowManagerRefusesMinimise(QWidget* window);

/// Calls `changed` whenever the window manager rewrites the actions it allows the window
/// (_NET_WM_ALLOWED_ACTIONS), which it does as it takes the window on and at each change of its
/// states. Nothing happens off X11.
class AllowedActionsWatch final : public QAbstractNativeEventFilter {
public:
    AllowedActionsWatch(QWidget* window, std::function<void()> changed);
    ~AllowedActionsWatch() override;
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    QWidget* window_;
    std::function<void()> changed_;
    unsigned atom_ = 0;
};

} // namespace platform::qt
