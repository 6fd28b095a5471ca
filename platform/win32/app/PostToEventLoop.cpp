// SPDX-License-Identifier: MIT
#include "platform/win32/app/PostToEventLoop.h"

#include "platform/win32/app/Application.h"

#include <memory>

namespace platform::win32 {

// Carries a std::function through a window's message queue as a heap pointer in lParam, so each
// posted call must be taken out exactly once, to be run or only freed.
void postCall(HWND window, std::function<void()> call) {
    auto owned = std::make_unique<std::function<void()>>(std::move(call));
    if (window && PostMessageW(window, kQueuedCallMessage, 0, reinterpret_cast<LPARAM>(owned.get())))
        owned.release(); // the message owns it now
}

void runQueuedCall(LPARAM lParam, bool run) {
    // Owned before it runs, so the call is freed even if it throws.
    std::unique_ptr<std::function<void()>> call(reinterpret_cast<std::function<void()>*>(lParam));
    if (run && call && *call)
        (*call)();
}

void dropQueuedCalls(HWND window) {
    MSG message;
    while (PeekMessageW(&message, window, kQueuedCallMessage, kQueuedCallMessage, PM_REMOVE))
        runQueuedCall(message.lParam, false);
}

DeferredOperation::Post postToEventLoop() {
    return [](std::function<void()> call) { postCall(application().handle(), std::move(call)); };
}

} // namespace platform::win32
