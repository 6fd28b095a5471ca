// SPDX-License-Identifier: MIT
#include "platform/qt/app/WindowActivation.h"

#include <QAccessible>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>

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

/// Asks for the activation once the window is on screen: a compositor drops a request for a
/// surface it has not mapped yet (sway does), and Qt sends it at once.
class ActivateWhenExposed : public QObject {
public:
    ActivateWhenExposed(QWidget* window, QString token)
        : QObject(window), window_(window), token_(std::move(token)) {
        window->windowHandle()->installEventFilter(this);
        // Never exposed (the window hidden again at once): the token is left unused.
        QTimer::singleShot(kGiveUpMs, this, [this] { deleteLater(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && window_ && window_->windowHandle() == watched &&
            window_->windowHandle()->isExposed()) {
            watched->removeEventFilter(this);
            // After the expose has been handled: the surface is committed by then.
            QTimer::singleShot(0, window_, [window = window_, token = token_] {
                if (window && window->isVisible())
                    requestActivation(window, token);
            });
            deleteLater();
        }
        return false;
    }

private:
    static constexpr int kGiveUpMs = 5000;
    QPointer<QWidget> window_;
    QString token_;
};

} // namespace

bool prepareToBringUp(QWidget* window) {
    if (!window || !onWayland() || !window->isVisible())
        return false;
    window->hide();
    return true;
}

void activateWindow(QWidget* window, const QString& activationToken, const QString& startupId, bool mapped) {
    if (!window)
        return;
    if (!onWayland()) {
        // Qt asks the window manager once the window is mapped.
        window->activateWindow();
        return;
    }
    const QString token = activationToken.isEmpty() ? startupId : activationToken;
    // Just mapped, the window may still count as exposed from before it was hidden.
    if (window->windowHandle() && (mapped || !window->windowHandle()->isExposed()))
        new ActivateWhenExposed(window, token);
    else
        requestActivation(window, token);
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
