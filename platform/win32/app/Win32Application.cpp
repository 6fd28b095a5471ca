// SPDX-License-Identifier: MIT
#include "platform/win32/app/Win32Application.h"

#include "platform/win32/app/EndRequest.h"
#include "platform/win32/app/PostToMessageLoop.h"
#include "platform/win32/app/Win32FormWindow.h"

#include <algorithm>
#include <utility>
// These need windows.h before them.
#include <commctrl.h>

namespace platform::win32 {
namespace {

// Runs the message loop around one hidden top-level window, and keeps the main form, the minimised
// state and the listeners told of its changes. handle() makes the window on first use, and
// windowProc brings its messages back to the object. Run() shows the adopted form, handles
// messages until WM_QUIT, tells the listeners of the end and only then deletes the form. Closing
// the main form, WM_CLOSE and the session's end all go through Terminate(), which posts that quit.
constexpr wchar_t kWindowClass[] = L"PelmarClockApplication";

Win32Application instance;

void initCommonControls() {
    // A static local, so the controls are registered once however often this is called; a failure
    // does not stop the start.
    static const bool done = [] {
        INITCOMMONCONTROLSEX common{sizeof(common),
                                    ICC_STANDARD_CLASSES | ICC_UPDOWN_CLASS | ICC_TAB_CLASSES | ICC_BAR_CLASSES};
        return InitCommonControlsEx(&common) != FALSE;
    }();
    (void)done;
}

} // namespace

Win32Application& application() {
    return instance;
}

void Win32Application::Initialize() {
    if (initialized_)
        return;
    initialized_ = true;
    handle();
}

HWND Win32Application::handle() {
    // A failed creation leaves this null, so the next call tries again.
    if (window_)
        return window_;
    initCommonControls();
    const HINSTANCE module = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = &Win32Application::windowProc;
    windowClass.hInstance = module;
    windowClass.lpszClassName = kWindowClass;
    RegisterClassExW(&windowClass);
    // Never shown, and owned by nobody: it hears the broadcasts (the session's end, the second
    // copy's request) that only top-level windows get.
    window_ = CreateWindowExW(0, kWindowClass, L"Pelmar-Clock", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, module, this);
    return window_;
}

void Win32Application::adoptForm(TForm* form) {
    if (mainForm_)
        return;
    // A form with another kind of window is passed over, leaving the place to a later one.
    if (auto* window = dynamic_cast<Win32FormWindow*>(form->Window())) {
        mainForm_ = window->handle();
        mainOwner_ = form;
        mainFormVisible_ = false;
        // Applies a choice made before there was a form to carry it.
        setTaskbarButton(taskbarButton_);
    }
}

int Win32Application::Run() {
    Initialize();
    if (mainForm_) {
        mainFormVisible_ = true;
        // When minimised before the loop starts, the form stays hidden, but mainFormVisible_ is
        // already true, so Restore() will show it.
        if (!minimized_)
            mapMainForm(SW_SHOWNORMAL);
    }
    int status = 0;
    MSG message;
    for (;;) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) {
            status = static_cast<int>(message.wParam);
            break;
        }
        // GetMessageW returns -1 on failure, which a plain truth test would take for a message.
        if (got < 0) {
            status = 1;
            break;
        }
        // Tab, the arrows and the dialog keys move between the form's controls.
        if (mainForm_ && message.hwnd && GetAncestor(message.hwnd, GA_ROOT) == mainForm_ &&
            IsDialogMessageW(mainForm_, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // Told while the form still exists; does nothing if WM_ENDSESSION has already told them.
    ending();
    // The form's components go with it; the tray icon leaves the tray here.
    if (mainOwner_)
        delete std::exchange(mainOwner_, nullptr);
    // The handle is stale once the form is deleted; null makes later calls such as ShowMainForm()
    // return early.
    mainForm_ = nullptr;
    return status;
}

void Win32Application::Terminate() {
    // Comes first because it also stops a waitAnswering() in progress on this thread, which would
    // otherwise hold up the loop.
    requestEnd();
    PostQuitMessage(0);
}

void Win32Application::mainFormClosed() {
    HideMainForm();
    Terminate();
}

void Win32Application::Minimize() {
    if (minimized_)
        return;
    // Set before the listeners run, so they see the new state and a nested Minimize() returns at
    // once.
    minimized_ = true;
    if (mainForm_ && IsWindowVisible(mainForm_))
        ShowWindow(mainForm_, SW_HIDE);
    tell(&Listener::minimized);
}

void Win32Application::Restore() {
    if (!minimized_)
        return;
    minimized_ = false;
    // mainFormVisible_ survives the hiding in Minimize(), so a form that Run() has not yet shown
    // stays hidden here.
    if (mainForm_ && mainFormVisible_ && !IsWindowVisible(mainForm_))
        mapMainForm(SW_SHOWNORMAL);
    tell(&Listener::restored);
}

void Win32Application::HideMainForm() {
    if (mainForm_)
        ShowWindow(mainForm_, SW_HIDE);
}

void Win32Application::ShowMainForm() {
    if (!mainForm_)
        return;
    mainFormVisible_ = true;
    mapMainForm(SW_SHOWNORMAL);
    SetForegroundWindow(mainForm_);
}

void Win32Application::mapMainForm(int how) {
    // A form the window manager had minimised comes back in its normal state.
    ShowWindow(mainForm_, IsIconic(mainForm_) ? SW_RESTORE : how);
}

void Win32Application::setTaskbarButton(bool shown) {
    taskbarButton_ = shown;
    if (!mainForm_)
        return;
    const LONG_PTR style = GetWindowLongPtrW(mainForm_, GWL_EXSTYLE);
    const LONG_PTR wanted = shown ? (style | WS_EX_APPWINDOW) : (style & ~static_cast<LONG_PTR>(WS_EX_APPWINDOW));
    // An unchanged style spares a visible form the hide and show below.
    if (wanted == style)
        return;
    // The shell reads the style when the window is shown.
    const bool visible = IsWindowVisible(mainForm_) != FALSE;
    if (visible)
        ShowWindow(mainForm_, SW_HIDE);
    SetWindowLongPtrW(mainForm_, GWL_EXSTYLE, wanted);
    if (visible)
        ShowWindow(mainForm_, SW_SHOWNA);
}

void Win32Application::addListener(Listener listener) {
    listeners_.push_back(std::move(listener));
}

void Win32Application::removeListener(const void* owner) {
    std::erase_if(listeners_, [owner](const Listener& l) { return l.owner == owner; });
}

template <typename Member> void Win32Application::tell(Member member) {
    // A listener may go away while it is told.
    const std::vector<Listener> now = listeners_;
    // The copy keeps the loop valid while the live list changes. If the first of two listeners
    // removes the second, the second is still in the copy but is not called; one added meanwhile
    // waits for the next event.
    for (const Listener& listener : now) {
        const bool stillThere = std::any_of(listeners_.begin(), listeners_.end(),
                                            [&](const Listener& l) { return l.owner == listener.owner; });
        if (stillThere && listener.*member)
            (listener.*member)();
    }
}

void Win32Application::ending() {
    if (toldEnding_)
        return;
    // Both WM_ENDSESSION and Run() come here; setting the flag first also stops a nested call from
    // telling them twice.
    toldEnding_ = true;
    tell(&Listener::ending);
}

void Win32Application::onShowRequest(UINT message, std::function<void()> show) {
    showRequest_ = message;
    show_ = std::move(show);
}

LRESULT CALLBACK Win32Application::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The `this` given to CreateWindowExW arrives here; messages before it find no pointer and get
    // the default handling.
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<Win32Application*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // window_ is set only when CreateWindowExW returns, so creation messages go to DefWindowProcW
    // with the real handle, not to handle() with a null one.
    if (self && self->window_ == window)
        return self->handle(message, wParam, lParam);
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT Win32Application::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case kQueuedCallMessage:
        runQueuedCall(lParam);
        return 0;
    case WM_QUERYENDSESSION:
        // Nothing to save: the settings live only as long as the program runs.
        return TRUE;
    case WM_ENDSESSION:
        // The process may be ended as soon as this returns: the icon goes now.
        if (wParam) {
            // A zero wParam means the session goes on after all, and nothing is told.
            ending();
            Terminate();
        }
        return 0;
    // DefWindowProcW would destroy the window here; it must last while the loop still uses it.
    case WM_CLOSE:
        // taskkill and the Task Manager ask every top-level window of the program.
        Terminate();
        return 0;
    case WM_DESTROY:
        // Undelivered messages vanish with the window, and the calls they own would leak.
        dropQueuedCalls(window_);
        return 0;
    default:
        // A registered message's number is known only at run time, so it cannot be a case label.
        // Zero means none is set; without that test WM_NULL, also 0, would match.
        if (showRequest_ != 0 && message == showRequest_) {
            if (show_)
                show_();
            return 0;
        }
        return DefWindowProcW(window_, message, wParam, lParam);
    }
}

} // namespace platform::win32

// The same object application() returns, seen through the toolkit-free interface.
TApplication* const Application = &platform::win32::instance;
