// SPDX-License-Identifier: MIT
#include "platform/qt/app/Application.h"

#include "platform/qt/app/QuitSignals.h"
#include "platform/qt/app/TaskbarHint.h"
#include "platform/qt/app/WindowActivation.h"

#include <QApplication>
#include <QEvent>
#include <QSessionManager>
#include <utility>

namespace platform::qt {
namespace {
Application instance;
} // namespace

Application& application() {
    return instance;
}

void Application::Initialize() {
    if (initialized_ || !qApp)
        return;
    initialized_ = true;
    // Only the main form's close ends the program, never a helper window that happens to close.
    QApplication::setQuitOnLastWindowClosed(false);
    auto* quitSignals = new platform::qt::QuitSignals(qApp);
    connect(quitSignals, &platform::qt::QuitSignals::received, this, &Application::Terminate);
    // However the loop ends (a close, a signal, the session's end), before anything else hears
    // of it: the tray icon's removal comes after.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [] { platform::qt::endingStarted(); });
    // Nothing to save, and the autostart entry starts the program: a session restore would
    // start a second one.
    connect(qApp, &QGuiApplication::saveStateRequest, this,
            [](QSessionManager& manager) { manager.setRestartHint(QSessionManager::RestartNever); });
    connect(qApp, &QGuiApplication::commitDataRequest, this,
            [](QSessionManager& manager) { manager.setRestartHint(QSessionManager::RestartNever); });
}

void Application::adoptForm(TForm* form) {
    if (auto* window = dynamic_cast<FormWindow*>(form->Window()))
        adoptWidget(window->widget(), form);
}

void Application::adoptWidget(QWidget* form, TForm* owner) {
    if (mainForm_)
        return;
    mainForm_ = form;
    mainOwner_ = owner;
    mainFormVisible_ = false;
    form->installEventFilter(this);
    allowedActions_ =
        std::make_unique<platform::qt::AllowedActionsWatch>(form, [this] { allowedActionsChanged(); });
    activeWindowSync_ = std::make_unique<platform::qt::ActiveWindowSync>(form);
    bringUp_ = std::make_unique<platform::qt::WindowBringUp>(form);
}

void Application::allowedActionsChanged() {
    if (minimiseNeedsTaskbarEntry_ || !mainForm_ || !mainForm_->isVisible() ||
        !platform::qt::windowManagerRefusesMinimise(mainForm_))
        return;
    // Without minimise the only way to take the window off the screen would be to close it, which
    // ends the clock.
    minimiseNeedsTaskbarEntry_ = true;
    platform::qt::requestSkipTaskbar(mainForm_, false);
}

int Application::Run() {
    if (mainForm_) {
        mainFormVisible_ = true;
        if (!minimized_)
            mapMainForm();
    }
    const int status = QApplication::exec();
    // The form's components go with it; the tray icon leaves the tray here.
    if (mainOwner_)
        delete std::exchange(mainOwner_, nullptr);
    else
        delete mainForm_.data();
    return status;
}

void Application::Terminate() {
    QCoreApplication::exit(0);
}

void Application::setEndBound(std::chrono::milliseconds bound) {
    platform::qt::boundTheEnd(bound);
}

void Application::Minimize() {
    if (minimized_)
        return;
    minimized_ = true;
    if (mainForm_ && mainForm_->isVisible())
        mainForm_->hide();
    Q_EMIT OnMinimize();
}

void Application::Restore() {
    if (!minimized_)
        return;
    minimized_ = false;
    if (mainForm_ && mainFormVisible_ && !mainForm_->isVisible())
        mapMainForm();
    Q_EMIT OnRestore();
}

void Application::HideMainForm() {
    if (mainForm_)
        mainForm_->hide();
}

void Application::ShowMainForm() {
    if (!mainForm_)
        return;
    mainFormVisible_ = true;
    bringUp_->prepare();
    // Shown but behind another window: it comes up again, to a screen reader too; but not a
    // second time in one bringing up (a restore has just mapped it, and it is not active yet).
    if (mainForm_->isVisible() && !mainForm_->isActiveWindow() && !renewedSinceActive_) {
        platform::qt::renewAccessibleWindow(mainForm_);
        renewedSinceActive_ = true;
    }
    showOffTaskbar([this] { mainForm_->showNormal(); });
    mainForm_->raise();
    bringUp_->activate(std::exchange(activationToken_, QString()), std::exchange(startupId_, QString()));
}

void Application::setActivationTokens(const QString& activationToken, const QString& startupId) {
    activationToken_ = activationToken;
    startupId_ = startupId;
}

void Application::mapMainForm() {
    showOffTaskbar([this] {
        mainForm_->setWindowState(mainForm_->windowState() & ~Qt::WindowMinimized);
        mainForm_->show();
    });
}

void Application::showOffTaskbar(const std::function<void()>& show) {
    const bool skip = MainFormSkipsTaskbar();
    // For the window manager's first look at the window. The show event is too late for that
    // when the window manager had minimised the form: Qt maps it as soon as that state is cleared.
    if (!mainForm_->isVisible()) {
        platform::qt::writeSkipTaskbarBeforeMap(mainForm_, skip);
        platform::qt::renewAccessibleWindow(mainForm_);
        renewedSinceActive_ = true;
    }
    show();
    // A window manager that still manages the window, or has yet to handle the withdraw before
    // this map, goes by its own record of the window's states and rewrites the property from it.
    // Asked after the map, it handles the request once it has taken the window on.
    platform::qt::requestSkipTaskbar(mainForm_, skip);
}

void Application::setTaskbarWindowVisible(bool visible) {
    if (taskbarWindowVisible_ == visible)
        return;
    taskbarWindowVisible_ = visible;
    if (mainForm_ && mainForm_->isVisible())
        platform::qt::requestSkipTaskbar(mainForm_, MainFormSkipsTaskbar());
}

void Application::afterMainFormClose() {
    // A close that was refused leaves the form on screen.
    if (mainForm_ && !mainForm_->isVisible())
        Terminate();
}

bool Application::eventFilter(QObject* watched, QEvent* event) {
    if (watched != mainForm_)
        return false;
    switch (event->type()) {
    case QEvent::Show:
        // Sent before the window is mapped, except where Qt maps it early (see showOffTaskbar).
        platform::qt::writeSkipTaskbarBeforeMap(mainForm_, MainFormSkipsTaskbar());
        break;
    case QEvent::WindowActivate:
        renewedSinceActive_ = false;
        break;
    case QEvent::WindowStateChange:
        // The title-bar button or the window menu minimised the main form.
        if (mainForm_->isMinimized() && mainForm_->isVisible())
            Minimize();
        break;
    case QEvent::Close:
        QMetaObject::invokeMethod(this, &Application::afterMainFormClose, Qt::QueuedConnection);
        break;
    default:
        break;
    }
    return false;
}

} // namespace platform::qt
