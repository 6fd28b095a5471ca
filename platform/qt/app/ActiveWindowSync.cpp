// SPDX-License-Identifier: MIT
#include "platform/qt/app/ActiveWindowSync.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWindow>
#include <xcb/xcb.h>

namespace platform::qt {

ActiveWindowSync::ActiveWindowSync(QWidget* window) : window_(window) {
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !QCoreApplication::instance())
        return;
    QCoreApplication::instance()->installNativeEventFilter(this);
    installed_ = true;
}

ActiveWindowSync::~ActiveWindowSync() {
    if (installed_ && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool ActiveWindowSync::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t" || !window_ || !window_->testAttribute(Qt::WA_WState_Created))
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_FOCUS_IN)
        return false;
    const auto* focusIn = reinterpret_cast<const xcb_focus_in_event_t*>(event);
    // Qt, too, ignores the focus events that only say the pointer is over the window.
    if (focusIn->event == static_cast<xcb_window_t>(window_->winId()) &&
        focusIn->detail != XCB_NOTIFY_DETAIL_POINTER)
        QMetaObject::invokeMethod(this, &ActiveWindowSync::sync, Qt::QueuedConnection);
    return false;
}

void ActiveWindowSync::sync() {
    QWidget* window = window_;
    if (!window || !window->isVisible() || !window->windowHandle() ||
        QApplication::activeWindow() == window || QGuiApplication::focusWindow() != window->windowHandle())
        return;
    // What Qt itself does when the focused window changes; the way to do it from outside is
    // deprecated in later versions of Qt, which kept it.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QApplication::setActiveWindow(window);
    QT_WARNING_POP
}

} // namespace platform::qt
