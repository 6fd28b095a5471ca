// SPDX-License-Identifier: MIT
#include "platform/qt/tray/TrayIcon95.h"

#include "platform/qt/app/Application.h"
#include "platform/qt/app/PostToEventLoop.h"
#include "platform/shared/TrayToolTip.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QWidget>
#include <algorithm>
#include <stdexcept>

namespace platform::qt {
namespace {

// Checked before the QObject exists, so a refused owner never gets a child.
QObject* formOwner(QObject* owner) {
    const auto* form = qobject_cast<QWidget*>(owner);
    if (!form || !form->isWindow())
        throw std::invalid_argument("TrayIcons must be owned by a Form !");
    return owner;
}

// The application object as the shared state machine sees it.
class QtTrayApplication final : public platform::ApplicationTrayAdapter<Application, &application> {
public:
    void CloseOtherForms() override {
        // Forms and dialogs only: the XEmbed icon itself is a top-level window that bypasses the
        // window manager, and menus and tooltips are popups.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            const Qt::WindowType type = window->windowType();
            if (window != application().MainForm() && window->isVisible() &&
                (type == Qt::Window || type == Qt::Dialog) &&
                !window->windowFlags().testFlag(Qt::BypassWindowManagerHint))
                window->close();
        }
    }
};

} // namespace

TrayIcon95::TrayIcon95(QObject* owner, std::unique_ptr<platform::qt::TrayIconBackend> backend)
    : QObject(formOwner(owner)),
      backend_(backend ? backend.release() : platform::qt::makeSystemTrayBackend().release()),
      trayApplication_(std::make_unique<QtTrayApplication>()),
      state_(*trayApplication_, postToEventLoop(this),
             [this](bool show) {
                 if (show)
                     addIcon();
                 else
                     removeIcon();
             }),
      clickWait_(kClickWaitMs, QApplication::doubleClickInterval()) {
    backend_->setParent(this);
    clock_.start();
    clickTimer_.setSingleShot(true);
    clickTimer_.setTimerType(Qt::PreciseTimer);
    connect(&clickTimer_, &QTimer::timeout, this, &TrayIcon95::clickWaitRanOut);
    connect(backend_, &platform::qt::TrayIconBackend::activated, this, &TrayIcon95::activated);
    // Used by the ShowApp the activation asks for, whose window it lets the compositor bring up.
    connect(backend_, &platform::qt::TrayIconBackend::activationToken, this,
            [](const QString& token) { application().setActivationTokens(token, QString()); });
    connect(&application(), &Application::OnMinimize, this, [this] {
        state_.applicationMinimized();
        Q_EMIT OnAppMinimize(this);
    });
    connect(&application(), &Application::OnRestore, this, [this] {
        state_.applicationRestored();
        Q_EMIT OnAppRestore(this);
    });
    // The final notice of the session's or the program's end: the icon goes at once.
    if (qApp)
        connect(qApp, &QCoreApplication::aboutToQuit, this, &TrayIcon95::removeIcon);
}

TrayIcon95::~TrayIcon95() {
    state_.cancel();
    removeIcon();
}

void TrayIcon95::setIcon(const QIcon& icon) {
    icon_ = icon;
    if (shown_)
        backend_->setIcon(currentImage());
}

void TrayIcon95::setDisabledIcon(const QIcon& icon) {
    disabledIcon_ = icon;
    if (shown_)
        backend_->setIcon(currentImage());
}

void TrayIcon95::setState(TPGTrayIconState state) {
    if (iconState_ == state)
        return;
    iconState_ = state;
    if (shown_)
        backend_->setIcon(currentImage());
}

QIcon TrayIcon95::currentImage() const {
    return iconState_ == tsDisabled ? disabledIcon_ : icon_;
}

QString TrayIcon95::ToolTip() const {
    return QString::fromStdString(platform::trayToolTip(hint_, showHint_));
}

void TrayIcon95::setHint(const std::string& hint) {
    if (hint == hint_)
        return;
    hint_ = hint;
    if (showHint_ && shown_)
        backend_->setToolTip(ToolTip());
}

void TrayIcon95::setShowHint(bool showHint) {
    if (showHint == showHint_)
        return;
    showHint_ = showHint;
    if (shown_)
        backend_->setToolTip(ToolTip());
}

void TrayIcon95::addIcon() {
    // One add carries the image and the tooltip. Without a tray host Qt keeps the icon and
    // docks it when one appears; either way there is nothing to report.
    backend_->setIcon(currentImage());
    backend_->setToolTip(ToolTip());
    backend_->show();
    shown_ = true;
}

void TrayIcon95::removeIcon() {
    if (!shown_)
        return;
    shown_ = false;
    backend_->hide();
}

void TrayIcon95::activated(QSystemTrayIcon::ActivationReason reason, platform::ClickWait::Host host) {
    using Button = platform::ClickWait::Button;
    const qint64 now = clock_.elapsed();
    Button button = Button::Left;
    switch (reason) {
    case QSystemTrayIcon::Context:
        if (popupMenu_ && autoPopup_) {
            popupMenu_->popup(QCursor::pos());
            return;
        }
        button = Button::Right;
        break;
    case QSystemTrayIcon::MiddleClick:
        button = Button::Middle;
        break;
    case QSystemTrayIcon::Trigger:
        break;
    case QSystemTrayIcon::DoubleClick: {
        const platform::ClickWait::Events events = clickWait_.doubleClick(now);
        armClickTimer();
        notify(events);
        return;
    }
    case QSystemTrayIcon::Unknown:
        return;
    }
    // Nobody to tell a double-click to: no reason to wait.
    if (!OnDblClick) {
        raiseEvent(OnClick, this);
        return;
    }
    clickWait_.setDoubleClickInterval(QApplication::doubleClickInterval());
    const platform::ClickWait::Events events = clickWait_.press(now, button, host);
    armClickTimer();
    notify(events);
}

void TrayIcon95::clickWaitRanOut() {
    const platform::ClickWait::Events events = clickWait_.expire(clock_.elapsed());
    armClickTimer();
    notify(events);
}

void TrayIcon95::armClickTimer() {
    const std::optional<std::int64_t> deadline = clickWait_.deadline();
    if (!deadline) {
        clickTimer_.stop();
        return;
    }
    // A timer that comes back a hair early is simply armed again for the rest.
    const qint64 left = std::max<qint64>(0, *deadline - clock_.elapsed());
    clickTimer_.start(static_cast<int>(left));
}

void TrayIcon95::notify(const platform::ClickWait::Events& events) {
    // The handlers may block (speech) while further notices wait in the queue: the timer is
    // already armed for whatever the wait holds next.
    for (const platform::ClickWait::Event event : events) {
        raiseEvent(event == platform::ClickWait::Event::Click ? OnClick : OnDblClick, this);
    }
}

} // namespace platform::qt
