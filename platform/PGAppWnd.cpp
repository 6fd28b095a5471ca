// SPDX-License-Identifier: MIT
#include "platform/PGAppWnd.h"

#include "platform/QuitSignals.h"
#include "platform/TaskbarHint.h"

#include <QApplication>
#include <QEvent>
#include <QSessionManager>

namespace {
TApplication instance;
} // namespace

TApplication* const Application = &instance;

void TApplication::Initialize() {
    if (initialized_ || !qApp)
        return;
    initialized_ = true;
    // Only the main form's close ends the program, never a helper window that happens to close.
    QApplication::setQuitOnLastWindowClosed(false);
    auto* quitSignals = new platform::QuitSignals(qApp);
    connect(quitSignals, &platform::QuitSignals::received, this, &TApplication::Terminate);
    // Nothing to save, and the autostart entry starts the program: a session restore would
    // start a second one.
    connect(qApp, &QGuiApplication::saveStateRequest, this,
            [](QSessionManager& manager) { manager.setRestartHint(QSessionManager::RestartNever); });
    connect(qApp, &QGuiApplication::commitDataRequest, this,
            [](QSessionManager& manager) { manager.setRestartHint(QSessionManager::RestartNever); });
}

void TApplication::adoptForm(QWidget* form) {
    if (mainForm_)
        return;
    mainForm_ = form;
    mainFormVisible_ = false;
    form->installEventFilter(this);
}

int TApplication::Run() {
    if (mainForm_) {
        mainFormVisible_ = true;
        if (!minimized_)
            mapMainForm();
    }
    const int status = QApplication::exec();
    // The form's components go with it; the tray icon leaves the tray here.
    delete mainForm_.data();
    return status;
}

void TApplication::Terminate() {
    QCoreApplication::exit(0);
}

void TApplication::Minimize() {
    if (minimized_)
        return;
    minimized_ = true;
    if (mainForm_ && mainForm_->isVisible())
        mainForm_->hide();
    Q_EMIT OnMinimize();
}

void TApplication::Restore() {
    if (!minimized_)
        return;
    minimized_ = false;
    if (mainForm_ && mainFormVisible_ && !mainForm_->isVisible())
        mapMainForm();
    Q_EMIT OnRestore();
}

void TApplication::HideMainForm() {
    if (mainForm_)
        mainForm_->hide();
}

void TApplication::ShowMainForm() {
    if (!mainForm_)
        return;
    mainFormVisible_ = true;
    showOffTaskbar([this] { mainForm_->showNormal(); });
    mainForm_->raise();
    mainForm_->activateWindow();
}

void TApplication::mapMainForm() {
    showOffTaskbar([this] {
        mainForm_->setWindowState(mainForm_->windowState() & ~Qt::WindowMinimized);
        mainForm_->show();
    });
}

void TApplication::showOffTaskbar(const std::function<void()>& show) {
    const bool skip = !taskbarWindowVisible_;
    // For the window manager's first look at the window. The show event is too late for that
    // when the window manager had minimised the form: Qt maps it as soon as that state is cleared.
    if (!mainForm_->isVisible())
        platform::writeSkipTaskbarBeforeMap(mainForm_, skip);
    show();
    // A window manager that still manages the window, or has yet to handle the withdraw before
    // this map, goes by its own record of the window's states and rewrites the property from it.
    // Asked after the map, it handles the request once it has taken the window on.
    platform::requestSkipTaskbar(mainForm_, skip);
}

void TApplication::setTaskbarWindowVisible(bool visible) {
    if (taskbarWindowVisible_ == visible)
        return;
    taskbarWindowVisible_ = visible;
    if (mainForm_ && mainForm_->isVisible())
        platform::requestSkipTaskbar(mainForm_, !visible);
}

void TApplication::afterMainFormClose() {
    // A close that was refused leaves the form on screen.
    if (mainForm_ && !mainForm_->isVisible())
        Terminate();
}

bool TApplication::eventFilter(QObject* watched, QEvent* event) {
    if (watched != mainForm_)
        return false;
    switch (event->type()) {
    case QEvent::Show:
        // Sent before the window is mapped, except where Qt maps it early (see showOffTaskbar).
        platform::writeSkipTaskbarBeforeMap(mainForm_, !taskbarWindowVisible_);
        break;
    case QEvent::WindowStateChange:
        // The title-bar button or the window menu minimised the main form.
        if (mainForm_->isMinimized() && mainForm_->isVisible())
            Minimize();
        break;
    case QEvent::Close:
        QMetaObject::invokeMethod(this, &TApplication::afterMainFormClose, Qt::QueuedConnection);
        break;
    default:
        break;
    }
    return false;
}
