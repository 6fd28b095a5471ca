// SPDX-License-Identifier: MIT
#include "platform/qt/tray/TrayIconBackend.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>

namespace platform {
namespace {

// Qt's XEmbed icon is a widget of this name. It turns a double-click of the left button into
// DoubleClick but drops the second press of a right or middle double-click altogether.
constexpr QLatin1StringView kXEmbedIconWidget("QSystemTrayIconSys");

class SystemTrayBackend final : public TrayIconBackend {
public:
    SystemTrayBackend() : icon_(new QSystemTrayIcon(this)) {
        // No context menu is ever given to Qt: a right press must reach us as a press.
        connect(icon_, &QSystemTrayIcon::activated, this, &TrayIconBackend::activated);
        if (QCoreApplication* application = QCoreApplication::instance())
            application->installEventFilter(this);
    }

    void setIcon(const QIcon& icon) override { icon_->setIcon(icon); }
    void setToolTip(const QString& toolTip) override { icon_->setToolTip(toolTip); }
    void show() override { icon_->show(); }
    void hide() override { icon_->hide(); }

protected:
    // Only looks: a right or middle double-click on the program's (one) XEmbed icon is reported
    // like a left one. Where Qt's widget is named otherwise, these stay single clicks.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonDblClick && icon_->isVisible() && watched->isWidgetType() &&
            watched->objectName() == kXEmbedIconWidget) {
            const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
            if (button == Qt::RightButton || button == Qt::MiddleButton)
                Q_EMIT activated(QSystemTrayIcon::DoubleClick);
        }
        return false;
    }

private:
    QSystemTrayIcon* icon_; // a child, so that it can be found from the component
};

} // namespace

std::unique_ptr<TrayIconBackend> makeSystemTrayBackend() {
    return std::make_unique<SystemTrayBackend>();
}

} // namespace platform
