// SPDX-License-Identifier: MIT
#include "platform/win32/tray/TrayIcon.h"

#include "platform/shared/TrayToolTip.h"
#include "platform/win32/app/WindowProc.h"
#include "platform/win32/text/Utf16.h"

#include <algorithm>
#include <cwchar>
#include <shellapi.h>

namespace platform::win32 {
namespace {

constexpr wchar_t kWindowClass[] = L"PelmarClockTrayWindow";
constexpr UINT_PTR kClickTimer = 1;
constexpr std::int64_t kClickWaitMs = 400;
// The shell reports double-clicks itself, so two presses close together are two presses: a
// left then a right press within the wait is one click, never a double-click.
constexpr std::int64_t kNoDoubleClickFromPresses = -1;

std::int64_t nowMs() {
    return static_cast<std::int64_t>(GetTickCount64());
}

void registerClass(HINSTANCE instance, WNDPROC proc) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = proc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kWindowClass;
    RegisterClassExW(&windowClass); // fails harmlessly when a second icon registers it again
}

} // namespace

TrayIcon::TrayIcon(HINSTANCE instance, HICON icon)
    : icon_(icon), taskbarCreated_(RegisterWindowMessageW(L"TaskbarCreated")),
      clickWait_(kClickWaitMs, kNoDoubleClickFromPresses) {
    registerClass(instance, &memberWindowProc<TrayIcon, &TrayIcon::window_, &TrayIcon::handle>);
    // Never shown: it only carries the icon's messages.
    window_ = CreateWindowExW(0, kWindowClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance, this);
}

TrayIcon::~TrayIcon() {
    hide();
    if (window_)
        DestroyWindow(window_);
}

NOTIFYICONDATAW TrayIcon::data(UINT flags) const {
    NOTIFYICONDATAW icon{};
    icon.cbSize = sizeof(icon);
    icon.hWnd = window_;
    icon.uID = kIconId;
    icon.uFlags = flags;
    icon.uCallbackMessage = kCallbackMessage;
    icon.hIcon = icon_;
    const std::wstring tip = widen(platform::trayToolTip(hint_, showHint_));
    wcsncpy(icon.szTip, tip.c_str(), std::size(icon.szTip) - 1);
    return icon;
}

void TrayIcon::publish() {
    if (!wanted_ || !window_)
        return;
    NOTIFYICONDATAW icon = data(NIF_MESSAGE | NIF_ICON | NIF_TIP);
    if (added_ && Shell_NotifyIconW(NIM_MODIFY, &icon)) {
        sentTip_ = icon.szTip;
        return;
    }
    // Not there (yet, or any more): the shell may have restarted without telling us.
    added_ = Shell_NotifyIconW(NIM_ADD, &icon) != FALSE;
    if (added_)
        sentTip_ = icon.szTip;
}

void TrayIcon::show() {
    wanted_ = true;
    publish();
}

void TrayIcon::hide() {
    wanted_ = false;
    if (!added_)
        return;
    NOTIFYICONDATAW icon = data(0);
    Shell_NotifyIconW(NIM_DELETE, &icon);
    added_ = false;
}

void TrayIcon::setIcon(HICON icon) {
    icon_ = icon;
    publish();
}

void TrayIcon::setHint(const std::string& hint) {
    hint_ = hint;
    if (widen(platform::trayToolTip(hint_, showHint_)) != sentTip_ || !added_)
        publish();
}

void TrayIcon::setShowHint(bool showHint) {
    showHint_ = showHint;
    if (widen(platform::trayToolTip(hint_, showHint_)) != sentTip_ || !added_)
        publish();
}

LRESULT TrayIcon::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kCallbackMessage) {
        // The classic form (no NOTIFYICON_VERSION_4): the mouse message is the low word.
        mouse(LOWORD(lParam));
        return 0;
    }
    if (message == WM_TIMER && wParam == kClickTimer) {
        KillTimer(window_, kClickTimer);
        raise(clickWait_.expire(nowMs()));
        armClickTimer();
        return 0;
    }
    // A close sent to every window of the program (taskkill) is the application's to handle;
    // this window stays until the icon goes.
    if (message == WM_CLOSE)
        return 0;
    if (taskbarCreated_ != 0 && message == taskbarCreated_) {
        added_ = false;
        publish();
        return 0;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

void TrayIcon::mouse(UINT mouseMessage) {
    switch (mouseMessage) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
        if (!OnDblClick) {
            raise({ClickWait::Event::Click});
            return;
        }
        const ClickWait::Button button = mouseMessage == WM_LBUTTONDOWN   ? ClickWait::Button::Left
                                         : mouseMessage == WM_RBUTTONDOWN ? ClickWait::Button::Right
                                                                          : ClickWait::Button::Middle;
        // The shell reports double-clicks itself: two presses alone are never one.
        raise(clickWait_.press(nowMs(), button, ClickWait::Host::ReportsDoubleClicks));
        armClickTimer();
        return;
    }
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
        raise(clickWait_.doubleClick(nowMs()));
        armClickTimer();
        return;
    default:
        return;
    }
}

void TrayIcon::armClickTimer() {
    const std::optional<std::int64_t> deadline = clickWait_.deadline();
    if (!deadline) {
        KillTimer(window_, kClickTimer);
        return;
    }
    // A timer that comes back a hair early is armed again for the rest (ClickWait checks).
    const std::int64_t left = std::max<std::int64_t>(1, *deadline - nowMs());
    SetTimer(window_, kClickTimer, static_cast<UINT>(left), nullptr);
}

void TrayIcon::raise(const ClickWait::Events& events) {
    for (const ClickWait::Event event : events) {
        const auto& handler = event == ClickWait::Event::Click ? OnClick : OnDblClick;
        if (handler)
            handler();
    }
}

} // namespace platform::win32
