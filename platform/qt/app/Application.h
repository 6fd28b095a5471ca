// SPDX-License-Identifier: MIT
#pragma once
// The application object: its main form, the run loop, minimise/restore, and the end of the program.

#include "platform/components/TApplication.h"
#include "platform/qt/app/ActiveWindowSync.h"
#include "platform/qt/app/FormWindow.h"
#include "platform/qt/app/TaskbarHint.h"
#include "platform/qt/app/WindowActivation.h"

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>
#include <type_traits>

namespace platform::qt {

/// The application object for Qt, `Application`. The first form it creates becomes the main
/// form. Minimising the application takes its windows off the screen and raises OnMinimize;
/// restoring brings them back and raises OnRestore. The main form is never a taskbar or pager
/// entry while the application's taskbar window is hidden (the default): that hint is written
/// on every show, before the window is mapped, and asked of the window manager after the map. A window
/// manager that then takes the minimise action away from the form (mutter, muffin) gets the form
/// with a taskbar entry instead, from then on: minimising must stay possible. Closing the
/// main form, SIGTERM, SIGINT, SIGHUP and the end of the desktop session end the run loop with status 0.
/// The main form becomes the active window whenever the window system gives it the focus, also when
/// it comes back right after it was hidden (see ActiveWindowSync).
class Application : public QObject, public TApplication {
    Q_OBJECT
public:
    /// Takes over the process's termination signals and the session's end. Needs a QApplication.
    void Initialize() override;

    /// Creates a form (a TForm, or a bare widget as a window); the first one becomes the main
    /// form once its construction has returned.
    template <class Form> Form* CreateForm() {
        if constexpr (std::is_base_of_v<QWidget, Form>) {
            auto* form = new Form;
            adoptWidget(form, nullptr);
            return form;
        } else {
            return TApplication::CreateForm<Form>();
        }
    }
    QWidget* MainForm() const { return mainForm_; }

    /// Makes the main form visible, runs the event loop until the application is told to end,
    /// then destroys the main form with everything it owns. Returns the loop's exit status.
    /// While the application is minimised the form is visible only logically: it is mapped when
    /// the application is restored, so a program that starts minimised never flashes its window.
    int Run() override;
    /// Ends the run loop with status 0.
    void Terminate() override;
    /// From the moment the program is told to end (a termination signal, or the run loop
    /// starting to end), the process has `bound` left to finish: what is then still waited for
    /// (a reply from an X server or a session bus that stopped answering, at the tray icon's
    /// removal say, or before the loop even runs) is not waited for any longer, and the process
    /// ends with status 0. Off unless set: a test goes on after its loop ends. Once only.
    void setEndBound(std::chrono::milliseconds bound);

    /// Hides the application's visible windows and raises OnMinimize, unless already minimised.
    void Minimize() override;
    /// Shows again the windows a minimise took away and raises OnRestore, unless not minimised.
    void Restore() override;
    bool Minimized() const override { return minimized_; }

    /// Hides the main form without changing its logical visibility.
    void HideMainForm();
    /// Shows the main form in its normal state, raised and active, and announced as a window
    /// that comes up to a screen reader.
    void ShowMainForm();
    /// The launcher's tokens for the next ShowMainForm, which uses them once: a later start
    /// hands them on so that its launcher's leave to take the focus goes to the main form.
    void setActivationTokens(const QString& activationToken, const QString& startupId);
    /// Visible as far as the program is concerned, whether mapped at this moment or not.
    bool MainFormVisible() const { return mainFormVisible_; }

    /// The window that carries the program's taskbar button: with it hidden, the main form
    /// skips the taskbar and the pager.
    void ShowTaskbarWindow() { setTaskbarWindowVisible(true); }
    void HideTaskbarWindow() { setTaskbarWindowVisible(false); }
    bool TaskbarWindowVisible() const { return taskbarWindowVisible_; }
    /// The main form skips the taskbar: the taskbar window is hidden and the window manager lets
    /// such a window be minimised.
    bool MainFormSkipsTaskbar() const { return !taskbarWindowVisible_ && !minimiseNeedsTaskbarEntry_; }

Q_SIGNALS:
    void OnMinimize();
    void OnRestore();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void adoptForm(TForm* form) override;

private:
    /// `owner` is destroyed at the end of Run() (the widget with it); with none, the widget is.
    void adoptWidget(QWidget* form, TForm* owner);
    void mapMainForm();
    void showOffTaskbar(const std::function<void()>& show);
    void afterMainFormClose();
    void setTaskbarWindowVisible(bool visible);
    void allowedActionsChanged();

    QPointer<QWidget> mainForm_;
    TForm* mainOwner_ = nullptr;
    bool minimized_ = false;
    bool mainFormVisible_ = false;
    bool taskbarWindowVisible_ = false;
    bool minimiseNeedsTaskbarEntry_ = false;
    bool initialized_ = false;
    std::unique_ptr<platform::qt::AllowedActionsWatch> allowedActions_;
    std::unique_ptr<platform::qt::ActiveWindowSync> activeWindowSync_;
    std::unique_ptr<platform::qt::WindowBringUp> bringUp_;
    // The accessible window was made anew for a bringing up that has not yet ended in an
    // activation (see ShowMainForm).
    bool renewedSinceActive_ = false;
    QString activationToken_;
    QString startupId_;
};

/// The one application object; usable before Initialize() (tests build forms without it).
Application& application();

} // namespace platform::qt
