// SPDX-License-Identifier: MIT
#pragma once
// Keeps Qt Widgets' active window in step with the X11 input focus when a window comes back
// right after it was hidden.

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace platform::qt {

/// Makes `window` the active window of the application whenever the window system has given it
/// the focus but Qt Widgets does not hold it as active. Qt keeps two records: Qt Widgets clears
/// its active window as soon as the window is hidden, while Qt GUI keeps the focused window
/// until a focus-out has stood for a while (100 ms on X11, longer while the event loop is busy),
/// so that a focus-in that follows at once changes nothing. A window shown again within that
/// time (a second start just after a minimise) then got the focus from the window manager and
/// was never activated: no activation and no focus event, so a screen reader said nothing and
/// the window counted as inactive until the focus went elsewhere and back. On X11 only; nothing
/// happens elsewhere.
class ActiveWindowSync final : public QObject, public QAbstractNativeEventFilter {
public:
    explicit ActiveWindowSync(QWidget* window);
    ~ActiveWindowSync() override;
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    /// Run once Qt has handled the focus-in.
    void sync();

    QPointer<QWidget> window_;
    bool installed_ = false;
};

} // namespace platform::qt
