// SPDX-License-Identifier: MIT
// The spin edit's rules on the real edit and up-down controls, driven by real input: keys and
// mouse clicks sent with SendInput go through the system's input queue to the focused control.
// Prints "ok NAME" or "FAIL NAME: ..." per case; the exit status is the number of failures.

#include "platform/win32/widgets/Controls.h"
#include "platform/win32/widgets/Panel.h"
#include "platform/win32/widgets/SpinEdit.h"

#include <windows.h>
// These need windows.h before them.
#include <commctrl.h>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using platform::win32::Button;
using platform::win32::Panel;
using platform::win32::SpinEdit;

// Input is sent, then this key; once the thread has taken its release from the queue, all the
// input before it has been handled.
constexpr WORD kMarkerKey = VK_F13;
bool gMarkerSeen = false;
HHOOK gHook = nullptr;

LRESULT CALLBACK messageHook(int code, WPARAM wParam, LPARAM lParam) {
    const auto* message = reinterpret_cast<const MSG*>(lParam);
    if (code >= 0 && message->message == WM_KEYUP && message->wParam == kMarkerKey)
        gMarkerSeen = true;
    return CallNextHookEx(gHook, code, wParam, lParam);
}

void pumpUntilMarker() {
    gMarkerSeen = false;
    INPUT marker[2]{};
    marker[0].type = marker[1].type = INPUT_KEYBOARD;
    marker[0].ki.wVk = marker[1].ki.wVk = kMarkerKey;
    marker[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, marker, sizeof(INPUT));
    const ULONGLONG deadline = GetTickCount64() + 5000;
    while (!gMarkerSeen && GetTickCount64() < deadline) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            // As the form's loop does: Tab and the dialog keys move the focus.
            if (IsDialogMessageW(GetAncestor(message.hwnd ? message.hwnd : GetDesktopWindow(), GA_ROOT),
                                 &message))
                continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

// Each press: a key, and a modifier held with it (0 for none).
void keys(std::vector<std::pair<WORD, WORD>> presses) {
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

void type(const std::string& text) {
    std::vector<std::pair<WORD, WORD>> presses;
    for (const char c : text)
        presses.push_back({static_cast<WORD>(VkKeyScanW(static_cast<wchar_t>(c)) & 0xFF), 0});
    keys(presses);
}

// Clicks (count times, as fast as a double-click) at a point of `window`'s client area.
void click(HWND window, int x, int y, int count = 1) {
    POINT at{x, y};
    ClientToScreen(window, &at);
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

int gFailures = 0;
void check(const char* name, bool ok, const std::string& detail) {
    if (ok) {
        std::printf("ok %s\n", name);
    } else {
        std::printf("FAIL %s: %s\n", name, detail.c_str());
        ++gFailures;
    }
    std::fflush(stdout);
}

LRESULT CALLBACK topProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (platform::win32::reflectToControl(message, wParam, lParam, result))
        return result;
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

int wmain() {
    INITCOMMONCONTROLSEX common{sizeof(common), ICC_STANDARD_CLASSES | ICC_UPDOWN_CLASS};
    InitCommonControlsEx(&common);
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW topClass{};
    topClass.cbSize = sizeof(topClass);
    topClass.lpfnWndProc = topProc;
    topClass.hInstance = instance;
    topClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    topClass.lpszClassName = L"SpinProbe";
    RegisterClassExW(&topClass);
    HWND top = CreateWindowExW(WS_EX_CONTROLPARENT, L"SpinProbe", L"spin probe", WS_OVERLAPPEDWINDOW, 100,
                               100, 300, 150, nullptr, nullptr, instance, nullptr);
    Panel panel;
    panel.Create(top, {0, 0, 280, 100}, 1);
    SpinEdit spin;
    spin.Create(panel.hwnd, {20, 20, 41, 22}, 2);
    spin.setMinValue(1);
    spin.setMaxValue(60);
    Button other;
    other.Create(panel.hwnd, {100, 20, 75, 25}, 3, "other");
    int changes = 0, clicks = 0;
    spin.OnChange = [&] { ++changes; };
    spin.OnClick = [&] { ++clicks; };
    gHook = SetWindowsHookExW(WH_GETMESSAGE, messageHook, nullptr, GetCurrentThreadId());

    ShowWindow(top, SW_SHOW);
    SetForegroundWindow(top);
    spin.setFocus();
    pumpUntilMarker();
    const auto state = [&] {
        return "text \"" + spin.Text() + "\", value " + std::to_string(spin.Value()) + ", " +
               std::to_string(changes) + " changes, " + std::to_string(clicks) + " clicks";
    };

    check("no text reads as MinValue", spin.Text().empty() && spin.Value() == 1, state());
    check("focus in the edit", GetFocus() == spin.hwnd, "focus elsewhere");
    type("7");
    check("typing a digit", spin.Text() == "7" && spin.Value() == 7 && changes == 1, state());
    type("a");
    check("a letter is refused", spin.Text() == "7" && changes == 1, state());
    keys({{VK_UP, 0}});
    check("Up steps by one", spin.Text() == "8" && changes == 2, state());
    keys({{VK_DOWN, 0}, {VK_DOWN, 0}});
    check("Down steps by one", spin.Text() == "6" && changes == 4, state());
    spin.setValue(60);
    check("setValue writes the text", spin.Text() == "60" && changes == 5, state());
    spin.setValue(60);
    check("setValue with the same value is no change", changes == 5, state());
    keys({{VK_UP, 0}});
    check("Up stops at MaxValue without a notification", spin.Text() == "60" && changes == 5, state());

    RECT arrows{};
    GetClientRect(spin.upDown(), &arrows);
    const int arrowX = arrows.right / 2;
    click(spin.upDown(), arrowX, arrows.bottom / 4);
    check("the up arrow stops at MaxValue", spin.Text() == "60" && changes == 5 && clicks == 0, state());
    click(spin.upDown(), arrowX, arrows.bottom * 3 / 4);
    check("the down arrow steps, and is no click in the text",
          spin.Text() == "59" && changes == 6 && clicks == 0, state());

    click(spin.hwnd, 4, 10);
    check("a click in the text", clicks == 1, state());
    // Further from the last click than the system's double-click rectangle: never paired with it.
    click(spin.hwnd, 4 + 3 * GetSystemMetrics(SM_CXDOUBLECLK), 10, 2);
    check("a double-click in the text counts once", clicks == 2, state());

    keys({{VK_END, 0}, {VK_HOME, VK_SHIFT}});
    type("99");
    check("a number beyond the range stays while typing", spin.Text() == "99" && spin.Value() == 60, state());
    const int beforeTab = changes;
    keys({{VK_TAB, 0}});
    check("leaving for another control clamps",
          GetFocus() == other.hwnd && spin.Text() == "60" && changes == beforeTab + 1, state());

    spin.setFocus();
    pumpUntilMarker();
    spin.setValue(1);
    keys({{VK_DOWN, 0}});
    check("Down stops at MinValue", spin.Text() == "1", state());
    keys({{VK_END, 0}, {VK_HOME, VK_SHIFT}, {VK_BACK, 0}});
    check("an empty text reads as MinValue", spin.Text().empty() && spin.Value() == 1, state());
    keys({{VK_UP, 0}});
    check("Up from an empty text steps from MinValue", spin.Text() == "2", state());

    UnhookWindowsHookEx(gHook);
    DestroyWindow(top);
    std::printf("%d failed\n", gFailures);
    return gFailures;
}
