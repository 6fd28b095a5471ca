// SPDX-License-Identifier: MIT
#include "platform/qt/app/WindowActivation.h"

#include <QAccessible>
#include <QGuiApplication>

namespace platform {
namespace {

bool onWayland() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace

void prepareToBringUp(QWidget* window) {
    if (window && onWayland() && window->isVisible())
        window->hide();
}

void activateWindow(QWidget* window, const QString& activationToken, const QString& startupId) {
    if (!window)
        return;
    const QString token = activationToken.isEmpty() ? startupId : activationToken;
    // Qt's xdg-shell integration takes the token from here for its next activation request, and
    // removes it once used.
    if (onWayland() && !token.isEmpty())
        qputenv("XDG_ACTIVATION_TOKEN", token.toUtf8());
    window->activateWindow();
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

} // namespace platform
