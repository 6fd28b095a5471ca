// SPDX-License-Identifier: MIT
// Where Windows has the program's main window: prints "window X Y WIDTH HEIGHT" (its outer
// rectangle on the screen) and "client X Y WIDTH HEIGHT" (its client area on the screen) for
// the shown window of class PelmarClockForm1. Exit status 1 when none is shown.

#include <cstdio>
#include <windows.h>

int wmain() {
    HWND window = nullptr;
    while ((window = FindWindowExW(nullptr, window, L"PelmarClockForm1", nullptr)) != nullptr)
        if (IsWindowVisible(window))
            break;
    if (!window)
        return 1;
    RECT outer{};
    GetWindowRect(window, &outer);
    RECT client{};
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    std::printf("window %ld %ld %ld %ld\n", outer.left, outer.top, outer.right - outer.left,
                outer.bottom - outer.top);
    std::printf("client %ld %ld %ld %ld\n", origin.x, origin.y, client.right, client.bottom);
    return 0;
}
