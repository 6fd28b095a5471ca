// SPDX-License-Identifier: MIT
#pragma once
// The application object for Win32: the message loop, the hidden application window that owns
// the forms, minimise to the tray and back, and the end of the program.

#include "platform/components/TApplication.h"

#include <functional>
#include <vector>
#include <windows.h>

namespace platform::win32 {

class FormWindow;

/// `Application` on Windows. The first form it creates becomes the main form. Every form is
/// owned by the application's window, which is never shown: an owned window has no taskbar
/// button of its own, so the main form has none unless the taskbar window is asked for
/// (ShowTaskbarWindow). Minimising the application hides its windows and tells the listeners;
/// restoring brings them back. Closing the main form, the end of the session and a close sent
/// from outside end the loop with status 0, at once even while a clip plays (EndRequest.h).
class Application final : public TApplication {
public:
    struct Listener {
        const void* owner;
        std::function<void()> minimized, restored, ending;
    };

    /// Common controls, the application's window. Idempotent; CreateForm works without it.
    void Initialize() override;
    int Run() override;
    void Terminate() override;

    void Minimize() override;
    void Restore() override;
    bool Minimized() const override { return minimized_; }

    /// Hides the main form without changing its logical visibility.
    void HideMainForm();
    /// Shows the main form in its normal state, in front and active.
    void ShowMainForm();
    bool MainFormVisible() const { return mainFormVisible_; }
    HWND MainFormHandle() const { return mainForm_; }

    /// The taskbar button: with it hidden (the default) the main form has none.
    void ShowTaskbarWindow() { setTaskbarButton(true); }
    void HideTaskbarWindow() { setTaskbarButton(false); }
    bool TaskbarWindowVisible() const { return taskbarButton_; }

    /// The hidden window that owns the forms and carries the loop's queued calls; made on first use.
    HWND handle();

    /// `owner` hears of every minimise, restore and of the program's end (its windows may go
    /// any moment after that, as at the end of the session). Removed with removeListener.
    void addListener(Listener listener);
    void removeListener(const void* owner);
    /// `changed` runs whenever the system's time is set or its time zone changes
    /// (WM_TIMECHANGE), until removeTimeListener(owner).
    void addTimeListener(const void* owner, std::function<void()> changed);
    void removeTimeListener(const void* owner);

    /// The registered message another copy of the program sends to ask for the window (any
    /// top-level window of ours may get it); `show` is run on it.
    void onShowRequest(UINT message, std::function<void()> show);

    /// The main form was closed by the user or from outside.
    void mainFormClosed();

    /// Runs `signalled` from the message loop whenever `object` (a waitable timer or an
    /// auto-reset event) is signalled, until unwatch(object). The loop waits for these and its
    /// messages at once, so a timer lands as precisely as the object keeps time.
    void watch(HANDLE object, std::function<void()> signalled);
    void unwatch(HANDLE object);

    /// A loop of the system's own (a window being moved, a menu open) runs instead of this one
    /// until told otherwise; its watched objects are not waited for meanwhile. `changed` runs at
    /// each change, until removeModalListener(owner).
    void setInModalLoop(bool inModalLoop);
    bool inModalLoop() const { return inModalLoop_; }
    void addModalListener(const void* owner, std::function<void()> changed);
    void removeModalListener(const void* owner);

    /// One turn of the loop: waits at most `timeoutMs` for a watched object or a message, tells
    /// the object's handler, then handles every message queued. False once the loop has been
    /// told to end (WM_QUIT), with its status in `status`.
    bool processMessages(DWORD timeoutMs, int& status);
    /// One message as the loop handles it: the main form's own keys first (FormWindow::
    /// preTranslate), then the dialog keys, which move between its controls, then its window.
    void dispatch(MSG& message);

protected:
    void adoptForm(TForm* form) override;

private:
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    void mapMainForm(int how);
    void setTaskbarButton(bool shown);
    /// The session ends or the program is told to end from outside: the listeners tidy up now.
    void ending();
    template <typename Member> void tell(Member member);

    HWND window_ = nullptr;
    HWND mainForm_ = nullptr;
    FormWindow* mainWindow_ = nullptr;
    TForm* mainOwner_ = nullptr;
    bool minimized_ = false;
    bool mainFormVisible_ = false;
    bool taskbarButton_ = false;
    bool initialized_ = false;
    bool toldEnding_ = false;
    UINT showRequest_ = 0;
    std::function<void()> show_;
    std::vector<Listener> listeners_;
    std::vector<std::pair<const void*, std::function<void()>>> timeListeners_;
    std::vector<std::pair<const void*, std::function<void()>>> modalListeners_;
    bool inModalLoop_ = false;
    std::vector<std::pair<HANDLE, std::function<void()>>> watched_;
};

/// The one application object (the same as `Application`).
Application& application();

} // namespace platform::win32
