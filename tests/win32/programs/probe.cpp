// SPDX-License-Identifier: MIT
#include "probe.h"

#include "platform/win32/widgets/Control.h"

#include <cstdio>
// These need windows.h before them.
#include <commctrl.h>

namespace probe {
namespace {

// Raised by check for each failed case and returned by finish, so it must stay a plain running
// total for the whole process.
int failures = 0;

// Input is sent, then this key; once the thread has taken its release from the queue, all the
// input before it has been handled.
constexpr WORD kMarkerKey = VK_F13;
bool markerSeen = false;
HHOOK hook = nullptr;

// Runs when the thread takes a message from its queue, before that message is dispatched. It looks
// for the marker's release, not its press, because the release is the last event pumpUntilMarker
// sends. A negative code must be passed on without being looked at.
LRESULT CALLBACK messageHook(int code, WPARAM wParam, LPARAM lParam) {
    const auto* message = reinterpret_cast<const MSG*>(lParam);
    if (code >= 0 && message->message == WM_KEYUP && message->wParam == kMarkerKey)
        markerSeen = true;
    return CallNextHookEx(hook, code, wParam, lParam);
}

// IsDialogMessageW translates and dispatches what it accepts, so such a message must not go on to
// DispatchMessageW or it would be handled twice.
bool dialogDispatch(MSG& message) {
    // As the form's loop does: Tab and the dialog keys move the focus.
    if (IsDialogMessageW(GetAncestor(message.hwnd ? message.hwnd : GetDesktopWindow(), GA_ROOT), &message))
        return true;
    TranslateMessage(&message);
    DispatchMessageW(&message);
    return true;
}

Dispatch dispatchOne = dialogDispatch;

// Notifications go to the control they came from first; only what no control answers gets the
// default handling.
LRESULT CALLBACK topProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (platform::win32::reflectToControl(message, wParam, lParam, result))
        return result;
    return DefWindowProcW(window, message, wParam, lParam);
}

// Empties the queue without waiting, so callers do their own waiting between calls.
void pumpQueued() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        dispatchOne(message);
}

} // namespace

void check(const std::string& name, bool ok, const std::string& detail) {
    if (ok) {
        std::printf("ok %s\n", name.c_str());
    } else {
        std::printf("FAIL %s: %s\n", name.c_str(), detail.c_str());
        ++failures;
    }
    // Flushed per case, so the lines already reported are kept if a later case crashes or hangs.
    std::fflush(stdout);
}

int finish() {
    std::printf("%d failed\n", failures);
    std::fflush(stdout);
    return failures;
}

void initControls() {
    INITCOMMONCONTROLSEX common{sizeof(common),
                                ICC_STANDARD_CLASSES | ICC_UPDOWN_CLASS | ICC_TAB_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&common);
}

HWND topWindow(const wchar_t* title, int x, int y, int width, int height, DWORD style) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    // The static initialiser registers the class on the first call only; later windows reuse it.
    static const bool registered = [instance] {
        WNDCLASSEXW topClass{};
        topClass.cbSize = sizeof(topClass);
        topClass.lpfnWndProc = topProc;
        topClass.hInstance = instance;
        topClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        topClass.lpszClassName = L"PelmarProbe";
        return RegisterClassExW(&topClass) != 0;
    }();
    (void)registered;
    return CreateWindowExW(WS_EX_CONTROLPARENT, L"PelmarProbe", title, style, x, y, width, height, nullptr,
                           nullptr, instance, nullptr);
}

void setDispatch(Dispatch dispatch) {
    // Null brings back the default handling.
    dispatchOne = dispatch ? dispatch : dialogDispatch;
}

void pumpUntilMarker() {
    // Installed once, for this thread alone, and kept for later calls.
    if (!hook)
        hook = SetWindowsHookExW(WH_GETMESSAGE, messageHook, nullptr, GetCurrentThreadId());
    // Cleared before sending, or the marker of an earlier call would end the wait at once.
    markerSeen = false;
    INPUT marker[2]{};
    marker[0].type = marker[1].type = INPUT_KEYBOARD;
    marker[0].ki.wVk = marker[1].ki.wVk = kMarkerKey;
    marker[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, marker, sizeof(INPUT));
    // The marker may never reach this thread, for instance when another program's window has the
    // keyboard. The wait then ends after five seconds and the caller's checks run on whatever
    // state was reached.
    const ULONGLONG deadline = GetTickCount64() + 5000;
    while (!markerSeen && GetTickCount64() < deadline) {
        // Wakes on new input, or after 20 ms so that the deadline is looked at again.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        pumpQueued();
    }
}

void pumpFor(DWORD ms) {
    const ULONGLONG deadline = GetTickCount64() + ms;
    // The same reading of the clock serves the test and the subtraction, so the unsigned
    // difference can't wrap below zero.
    for (ULONGLONG now = GetTickCount64(); now < deadline; now = GetTickCount64()) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(deadline - now), QS_ALLINPUT);
        pumpQueued();
    }
}

// Builds the whole sequence and sends it in one call, so other input can't fall between its
// events. The pair {VK_HOME, VK_SHIFT} becomes Shift down, Home down, Home up, Shift up.
void keys(const std::vector<std::pair<WORD, WORD>>& presses) {
    std::vector<INPUT> input;
    for (const auto& [key, modifier] : presses) {
        auto add = [&](WORD vk, bool up) {
            INPUT i{};
            i.type = INPUT_KEYBOARD;
            i.ki.wVk = vk;
            i.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
            input.push_back(i);
        };
        if (modifier)
            add(modifier, false);
        add(key, false);
        add(key, true);
        if (modifier)
            add(modifier, true);
    }
    SendInput(static_cast<UINT>(input.size()), input.data(), sizeof(INPUT));
    pumpUntilMarker();
}

// Only the key code in the low byte of VkKeyScanW's result is used, not the shift state above it,
// so the text should hold characters typed without a modifier.
void type(const std::string& text) {
    std::vector<std::pair<WORD, WORD>> presses;
    for (const char c : text)
        presses.push_back({static_cast<WORD>(VkKeyScanW(static_cast<wchar_t>(c)) & 0xFF), 0});
    keys(presses);
}

void click(HWND window, int x, int y, int count) {
    POINT at{x, y};
    ClientToScreen(window, &at);
    // The button events below carry no position; they land wherever the pointer is, so it is moved
    // first.
    SetCursorPos(at.x, at.y);
    std::vector<INPUT> input;
    for (int i = 0; i < count; ++i) {
        for (const DWORD flag : {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP}) {
            INPUT m{};
            m.type = INPUT_MOUSE;
            m.mi.dwFlags = flag;
            input.push_back(m);
        }
    }
    SendInput(static_cast<UINT>(input.size()), input.data(), sizeof(INPUT));
    pumpUntilMarker();
}

} // namespace probe
