// SPDX-License-Identifier: MIT
#include "platform/PGTray95.h"

#include "platform/PGAppWnd.h"
#include "platform/TrayToolTip.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QMetaMethod>
#include <QWidget>
#include <algorithm>
#include <stdexcept>

namespace {

// Checked before the QObject exists, so a refused owner never gets a child.
QObject* formOwner(QObject* owner) {
    const auto* form = qobject_cast<QWidget*>(owner);
    if (!form || !form->isWindow())
        throw std::invalid_argument("TrayIcons must be owned by a Form !");
    return owner;
}

} // namespace

TPGTrayIcon95::TPGTrayIcon95(QObject* owner, std::unique_ptr<platform::TrayIconBackend> backend)
    : QObject(formOwner(owner)),
      backend_(backend ? backend.release() : platform::makeSystemTrayBackend().release()),
      clickWait_(kClickWaitMs, QApplication::doubleClickInterval()) {
    backend_->setParent(this);
    clock_.start();
    clickTimer_.setSingleShot(true);
    clickTimer_.setTimerType(Qt::PreciseTimer);
    connect(&clickTimer_, &QTimer::timeout, this, &TPGTrayIcon95::clickWaitRanOut);
    connect(backend_, &platform::TrayIconBackend::activated, this, &TPGTrayIcon95::activated);
    connect(Application, &TApplication::OnMinimize, this, &TPGTrayIcon95::applicationMinimized);
    connect(Application, &TApplication::OnRestore, this, &TPGTrayIcon95::applicationRestored);
    // The final notice of the session's or the program's end: the icon goes at once.
    if (qApp)
        connect(qApp, &QCoreApplication::aboutToQuit, this, &TPGTrayIcon95::removeIcon);
}

TPGTrayIcon95::~TPGTrayIcon95() {
    removeIcon();
}

void TPGTrayIcon95::Loaded() {
    if (!loading_)
        return;
    loading_ = false;
    if (active_)
        addIcon();
}

void TPGTrayIcon95::setIcon(const QIcon& icon) {
    icon_ = icon;
    if (shown_)
        backend_->setIcon(currentImage());
}

void TPGTrayIcon95::setDisabledIcon(const QIcon& icon) {
    disabledIcon_ = icon;
    if (shown_)
        backend_->setIcon(currentImage());
}

void TPGTrayIcon95::setState(TPGTrayIconState state) {
    if (state_ == state)
        return;
    state_ = state;
    if (shown_)
        backend_->setIcon(currentImage());
}

QIcon TPGTrayIcon95::currentImage() const {
    return state_ == tsDisabled ? disabledIcon_ : icon_;
}

void TPGTrayIcon95::setActive(bool active) {
    if (loading_) {
        active_ = active;
        return;
    }
    if (active)
        ShowIcon();
    else
        HideIcon();
}

QString TPGTrayIcon95::ToolTip() const {
    return platform::trayToolTip(hint_, showHint_);
}

void TPGTrayIcon95::setHint(const QString& hint) {
    if (hint == hint_)
        return;
    hint_ = hint;
    if (showHint_ && shown_)
        backend_->setToolTip(ToolTip());
}

void TPGTrayIcon95::setShowHint(bool showHint) {
    if (showHint == showHint_)
        return;
    showHint_ = showHint;
    if (shown_)
        backend_->setToolTip(ToolTip());
}

void TPGTrayIcon95::ShowIcon() {
    if (active_)
        return;
    active_ = true;
    if (!loading_)
        addIcon();
}

void TPGTrayIcon95::HideIcon() {
    active_ = false;
    removeIcon();
}

void TPGTrayIcon95::addIcon() {
    // One add carries the image and the tooltip. Without a tray host Qt keeps the icon and
    // docks it when one appears; either way there is nothing to report.
    backend_->setIcon(currentImage());
    backend_->setToolTip(ToolTip());
    backend_->show();
    shown_ = true;
}

void TPGTrayIcon95::removeIcon() {
    if (!shown_)
        return;
    shown_ = false;
    backend_->hide();
}

void TPGTrayIcon95::HideApp() {
    deferred_.request([this] { doHideApp(); });
}

void TPGTrayIcon95::ShowApp() {
    deferred_.request([this] { doShowApp(); });
}

void TPGTrayIcon95::doHideApp() {
    if (options_.testFlag(toCloseFormsOnHideApp)) {
        Application->HideMainForm();
        // Forms and dialogs only: the XEmbed icon itself is a top-level window that bypasses the
        // window manager, and menus and tooltips are popups.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            const Qt::WindowType type = window->windowType();
            if (window != Application->MainForm() && window->isVisible() &&
                (type == Qt::Window || type == Qt::Dialog) &&
                !window->windowFlags().testFlag(Qt::BypassWindowManagerHint))
                window->close();
        }
        return;
    }
    Application->Minimize();
    Q_EMIT OnAppMinimize(this);
    Application->HideTaskbarWindow();
    Application->HideMainForm();
}

void TPGTrayIcon95::doShowApp() {
    // The restore asks for ShowApp once more; that run finds nothing to restore.
    if (Application->Minimized())
        Application->Restore();
    if (options_.testFlag(toHideTaskBarIconOnShowApp))
        Application->HideTaskbarWindow();
    else
        Application->ShowTaskbarWindow();
    Application->ShowMainForm();
}

void TPGTrayIcon95::applicationMinimized() {
    if (active_ && options_.testFlag(toMinimizeToTray))
        HideApp();
    Q_EMIT OnAppMinimize(this);
}

void TPGTrayIcon95::applicationRestored() {
    if (active_)
        ShowApp();
    Q_EMIT OnAppRestore(this);
}

void TPGTrayIcon95::activated(QSystemTrayIcon::ActivationReason reason, platform::ClickWait::Host host) {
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
    if (!isSignalConnected(QMetaMethod::fromSignal(&TPGTrayIcon95::OnDblClick))) {
        Q_EMIT OnClick(this);
        return;
    }
    clickWait_.setDoubleClickInterval(QApplication::doubleClickInterval());
    const platform::ClickWait::Events events = clickWait_.press(now, button, host);
    armClickTimer();
    notify(events);
}

void TPGTrayIcon95::clickWaitRanOut() {
    const platform::ClickWait::Events events = clickWait_.expire(clock_.elapsed());
    armClickTimer();
    notify(events);
}

void TPGTrayIcon95::armClickTimer() {
    const std::optional<std::int64_t> deadline = clickWait_.deadline();
    if (!deadline) {
        clickTimer_.stop();
        return;
    }
    // A timer that comes back a hair early is simply armed again for the rest.
    const qint64 left = std::max<qint64>(0, *deadline - clock_.elapsed());
    clickTimer_.start(static_cast<int>(left));
}

void TPGTrayIcon95::notify(const platform::ClickWait::Events& events) {
    // The handlers may block (speech) while further notices wait in the queue: the timer is
    // already armed for whatever the wait holds next.
    for (const platform::ClickWait::Event event : events) {
        if (event == platform::ClickWait::Event::Click)
            Q_EMIT OnClick(this);
        else
            Q_EMIT OnDblClick(this);
    }
}
