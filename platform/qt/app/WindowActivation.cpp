// SPDX-License-Identifier: MIT
#include "platform/qt/app/WindowActivation.h"

#include <QAccessible>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <utility>

namespace platform::qt {
namespace {

bool onWayland() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void requestActivation(QWidget* window, const QString& token) {
    // Qt's xdg-shell integration takes the token from here for its next activation request, and
    // removes it once used.
    if (!token.isEmpty())
        qputenv("XDG_ACTIVATION_TOKEN", token.toUtf8());
    window->activateWindow();
}

} // namespace

WindowBringUp::WindowBringUp(QWidget* window) : window_(window) {
    if (window) {
        window->installEventFilter(this);
        watchWindowHandle();
    }
}

WindowBringUp::~WindowBringUp() {
    if (window_)
        window_->removeEventFilter(this);
    if (handle_)
        handle_->removeEventFilter(this);
}

void WindowBringUp::prepare() {
    if (window_ && onWayland() && window_->isVisible() && !awaitingExpose_ && !activationPending_ &&
        !justSent_)
        window_->hide();
}

void WindowBringUp::activate(const QString& activationToken, const QString& startupId) {
    if (!window_)
        return;
    if (!onWayland()) {
        // Qt asks the window manager once the window is mapped.
        window_->activateWindow();
        return;
    }
    const QString token = activationToken.isEmpty() ? startupId : activationToken;
    if (awaitingExpose_ || activationPending_) {
        activationPending_ = true;
        if (!token.isEmpty())
            pendingToken_ = token;
        return;
    }
    // A second request of the same bringing up has nothing to add to the one just sent.
    if (justSent_ && token.isEmpty())
        return;
    send(token);
}

bool WindowBringUp::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_) {
        switch (event->type()) {
        case QEvent::Show:
            ++shows_;
            awaitingExpose_ = true;
            watchWindowHandle();
            break;
        case QEvent::Hide:
            awaitingExpose_ = false;
            break;
        default:
            break;
        }
    } else if (watched == handle_ && event->type() == QEvent::Expose && awaitingExpose_ &&
               handle_->isExposed()) {
        exposed();
    }
    return false;
}

void WindowBringUp::watchWindowHandle() {
    QWindow* handle = window_ ? window_->windowHandle() : nullptr;
    if (handle == handle_)
        return;
    if (handle_)
        handle_->removeEventFilter(this);
    handle_ = handle;
    if (handle_)
        handle_->installEventFilter(this);
}

void WindowBringUp::exposed() {
    awaitingExpose_ = false;
    if (!activationPending_)
        return;
    // After the expose has been handled: the surface is committed by then. A show in between
    // maps a new surface, whose own expose sends the request.
    const unsigned show = shows_;
    QTimer::singleShot(0, this, [this, show] {
        if (!activationPending_ || show != shows_ || awaitingExpose_ || !window_ || !window_->isVisible())
            return;
        activationPending_ = false;
        send(std::exchange(pendingToken_, QString()));
    });
}

void WindowBringUp::send(const QString& token) {
    requestActivation(window_, token);
    // Requests queued by now belong to this bringing up; a later one is the user's next.
    justSent_ = true;
    QTimer::singleShot(0, this, [this] { justSent_ = false; });
}

void renewAccessibleWindow(QWidget* window) {
    if (!window || !QAccessible::isActive())
        return;
    if (QAccessibleInterface* old = QAccessible::queryAccessibleInterface(window))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(old));
    // The next question about the window builds its new interface.
    for (QWidget* child : window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        QAccessibleEvent moved(child, QAccessible::ParentChanged);
        QAccessible::updateAccessibility(&moved);
    }
}

} // namespace platform::qt
