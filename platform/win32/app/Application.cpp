// SPDX-License-Identifier: MIT
#include "platform/win32/app/Application.h"

#include "platform/win32/app/EndRequest.h"
#include "platform/win32/app/FormWindow.h"
#include "platform/win32/app/PostToEventLoop.h"
#include "platform/win32/app/WindowProc.h"

#include <algorithm>
#include <utility>
// These need windows.h before them.
#include <commctrl.h>

namespace platform::win32 {
namespace {

constexpr wchar_t kWindowClass[] = L"PelmarClockApplication";

Application instance;

void initCommonControls() {
    static const bool done = [] {
        INITCOMMONCONTROLSEX common{sizeof(common), ICC_STANDARD_CLASSES | ICC_UPDOWN_CLASS |
                                                        ICC_TAB_CLASSES | ICC_BAR_CLASSES};
        return InitCommonControlsEx(&common) != FALSE;
    }();
    (void)done;
}

} // namespace

Application& application() {
    return instance;
}

void Application::Initialize() {
    if (initialized_)
        return;
    initialized_ = true;
    handle();
}

HWND Application::handle() {
    if (window_)
        return window_;
    initCommonControls();
    const HINSTANCE module = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = &memberWindowProc<Application, &Application::window_, &Application::handle>;
    windowClass.hInstance = module;
    windowClass.lpszClassName = kWindowClass;
    RegisterClassExW(&windowClass);
    // Never shown, and owned by nobody: it hears the broadcasts (the session's end, the second
    // copy's request) that only top-level windows get.
    window_ = CreateWindowExW(0, kWindowClass, L"Pelmar-Clock", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                              module, this);
    return window_;
}

void Application::adoptForm(TForm* form) {
    if (mainForm_)
        return;
    if (auto* window = dynamic_cast<FormWindow*>(form->Window())) {
        mainForm_ = window->handle();
        mainWindow_ = window;
        mainOwner_ = form;
        mainFormVisible_ = false;
        setTaskbarButton(taskbarButton_);
    }
}

int Application::Run() {
    Initialize();
    if (mainForm_) {
        mainFormVisible_ = true;
        if (!minimized_)
            mapMainForm(SW_SHOWNORMAL);
    }
    int status = 0;
    while (processMessages(INFINITE, status)) {
    }
    ending();
    // The form's components go with it; the tray icon leaves the tray here.
    if (mainOwner_)
        delete std::exchange(mainOwner_, nullptr);
    mainForm_ = nullptr;
    mainWindow_ = nullptr;
    return status;
}

bool Application::processMessages(DWORD timeoutMs, int& status) {
    std::vector<HANDLE> objects;
    for (const auto& [object, signalled] : watched_)
        objects.push_back(object);
    const auto count = static_cast<DWORD>(objects.size());
    // The objects first: of those signalled together, the lowest index is told, and the queue's
    // index comes after them all.
    const DWORD woke =
        MsgWaitForMultipleObjectsEx(count, objects.data(), timeoutMs, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    if (woke < WAIT_OBJECT_0 + count) {
        const HANDLE object = objects[woke - WAIT_OBJECT_0];
        const auto found = std::find_if(watched_.begin(), watched_.end(),
                                        [object](const auto& w) { return w.first == object; });
        if (found != watched_.end()) {
            // The handler may stop watching, or watch another object.
            const std::function<void()> signalled = found->second;
            signalled();
        }
        // The messages in the next turn: its wait returns at once when there are any, and a
        // look into an empty queue costs the program a wake-up.
        return true;
    }
    if (woke == WAIT_FAILED && timeoutMs == INFINITE) {
        // No wait at all: the messages alone, as a plain loop would.
        WaitMessage();
    }
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            status = static_cast<int>(message.wParam);
            return false;
        }
        dispatch(message);
    }
    return true;
}

void Application::dispatch(MSG& message) {
    if (mainForm_ && message.hwnd && GetAncestor(message.hwnd, GA_ROOT) == mainForm_) {
        if (mainWindow_ && mainWindow_->preTranslate(message))
            return;
        // Tab, the arrows and the dialog keys move between the form's controls.
        if (IsDialogMessageW(mainForm_, &message))
            return;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

void Application::watch(HANDLE object, std::function<void()> signalled) {
    unwatch(object);
    // A wait takes at most MAXIMUM_WAIT_OBJECTS less the queue's own.
    if (watched_.size() + 1 < MAXIMUM_WAIT_OBJECTS)
        watched_.emplace_back(object, std::move(signalled));
}

void Application::unwatch(HANDLE object) {
    std::erase_if(watched_, [object](const auto& w) { return w.first == object; });
}

void Application::Terminate() {
    requestEnd();
    PostQuitMessage(0);
}

void Application::mainFormClosed() {
    HideMainForm();
    Terminate();
}

void Application::Minimize() {
    if (minimized_)
        return;
    minimized_ = true;
    if (mainForm_ && IsWindowVisible(mainForm_))
        ShowWindow(mainForm_, SW_HIDE);
    tell(&Listener::minimized);
}

void Application::Restore() {
    if (!minimized_)
        return;
    minimized_ = false;
    if (mainForm_ && mainFormVisible_ && !IsWindowVisible(mainForm_))
        mapMainForm(SW_SHOWNORMAL);
    tell(&Listener::restored);
}

void Application::HideMainForm() {
    if (mainForm_)
        ShowWindow(mainForm_, SW_HIDE);
}

void Application::ShowMainForm() {
    if (!mainForm_)
        return;
    mainFormVisible_ = true;
    mapMainForm(SW_SHOWNORMAL);
    SetForegroundWindow(mainForm_);
}

void Application::mapMainForm(int how) {
    // A form the window manager had minimised comes back in its normal state.
    ShowWindow(mainForm_, IsIconic(mainForm_) ? SW_RESTORE : how);
}

void Application::setTaskbarButton(bool shown) {
    taskbarButton_ = shown;
    if (!mainForm_)
        return;
    const LONG_PTR style = GetWindowLongPtrW(mainForm_, GWL_EXSTYLE);
    const LONG_PTR wanted =
        shown ? (style | WS_EX_APPWINDOW) : (style & ~static_cast<LONG_PTR>(WS_EX_APPWINDOW));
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

void Application::addListener(Listener listener) {
    listeners_.push_back(std::move(listener));
}

void Application::removeListener(const void* owner) {
    std::erase_if(listeners_, [owner](const Listener& l) { return l.owner == owner; });
}

void Application::setInModalLoop(bool inModalLoop) {
    if (inModalLoop == inModalLoop_)
        return;
    inModalLoop_ = inModalLoop;
    const auto now = modalListeners_;
    for (const auto& [owner, changed] : now)
        changed();
}

void Application::addModalListener(const void* owner, std::function<void()> changed) {
    modalListeners_.emplace_back(owner, std::move(changed));
}

void Application::removeModalListener(const void* owner) {
    std::erase_if(modalListeners_, [owner](const auto& l) { return l.first == owner; });
}

void Application::addTimeListener(const void* owner, std::function<void()> changed) {
    timeListeners_.emplace_back(owner, std::move(changed));
}

void Application::removeTimeListener(const void* owner) {
    std::erase_if(timeListeners_, [owner](const auto& l) { return l.first == owner; });
}

template <typename Member> void Application::tell(Member member) {
    // A listener may go away while it is told.
    const std::vector<Listener> now = listeners_;
    for (const Listener& listener : now) {
        const bool stillThere = std::any_of(listeners_.begin(), listeners_.end(),
                                            [&](const Listener& l) { return l.owner == listener.owner; });
        if (stillThere && listener.*member)
            (listener.*member)();
    }
}

void Application::ending() {
    if (toldEnding_)
        return;
    toldEnding_ = true;
    tell(&Listener::ending);
}

void Application::onShowRequest(UINT message, std::function<void()> show) {
    showRequest_ = message;
    show_ = std::move(show);
}

LRESULT Application::handle(UINT message, WPARAM wParam, LPARAM lParam) {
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
            ending();
            Terminate();
        }
        return 0;
    case WM_TIMECHANGE: {
        const auto now = timeListeners_;
        for (const auto& [owner, changed] : now)
            changed();
        return 0;
    }
    case WM_CLOSE:
        // taskkill and the Task Manager ask every top-level window of the program.
        Terminate();
        return 0;
    case WM_DESTROY:
        dropQueuedCalls(window_);
        return 0;
    default:
        if (showRequest_ != 0 && message == showRequest_) {
            if (show_)
                show_();
            return 0;
        }
        return DefWindowProcW(window_, message, wParam, lParam);
    }
}

} // namespace platform::win32
