// SPDX-License-Identifier: MIT
// The smallest Windows tray clock, for the benchmarks to set the program beside: an icon in the
// notification area whose tooltip shows the time, updated by a 1 s timer.
//
//   mintray.exe          the tray clock
//   mintray.exe --bare   only the 1 s timer and the message loop: what a timer alone costs
#include <cstdio>
#include <cwchar>
#include <windows.h>
// These need windows.h before them.
#include <shellapi.h>

namespace {

constexpr UINT kCallback = WM_APP + 1;
NOTIFYICONDATAW icon{};

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER) {
        SYSTEMTIME now{};
        GetLocalTime(&now);
        std::swprintf(icon.szTip, 64, L"%02u:%02u:%02u", now.wHour, now.wMinute, now.wSecond);
        Shell_NotifyIconW(NIM_MODIFY, &icon);
        return 0;
    }
    if (message == WM_DESTROY) {
        Shell_NotifyIconW(NIM_DELETE, &icon);
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    const bool bare = argc > 1 && std::wcscmp(argv[1], L"--bare") == 0;
    HWND window = nullptr;
    if (!bare) {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = windowProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"MinimalTrayClock";
        RegisterClassExW(&windowClass);
        window = CreateWindowExW(0, L"MinimalTrayClock", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                 windowClass.hInstance, nullptr);
        icon.cbSize = sizeof(icon);
        icon.hWnd = window;
        icon.uID = 1;
        icon.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
        icon.uCallbackMessage = kCallback;
        icon.hIcon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
        Shell_NotifyIconW(NIM_ADD, &icon);
    }
    SetTimer(window, 1, 1000, nullptr);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
