// SPDX-License-Identifier: MIT
#include "platform/TrayIconBackend.h"

namespace platform {
namespace {

class SystemTrayBackend final : public TrayIconBackend {
public:
    SystemTrayBackend() : icon_(new QSystemTrayIcon(this)) {
        // No context menu is ever given to Qt: a right press must reach us as a press.
        connect(icon_, &QSystemTrayIcon::activated, this, &TrayIconBackend::activated);
    }

    void setIcon(const QIcon& icon) override { icon_->setIcon(icon); }
    void setToolTip(const QString& toolTip) override { icon_->setToolTip(toolTip); }
    void show() override { icon_->show(); }
    void hide() override { icon_->hide(); }

private:
    QSystemTrayIcon* icon_; // a child, so that it can be found from the component
};

} // namespace

std::unique_ptr<TrayIconBackend> makeSystemTrayBackend() {
    return std::make_unique<SystemTrayBackend>();
}

} // namespace platform
