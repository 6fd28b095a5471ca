// SPDX-License-Identifier: MIT
#pragma once
// Calls queued on the message loop behind the messages already there.

#include "platform/shared/DeferredOperation.h"

#include <functional>
#include <windows.h>

namespace platform::win32 {

/// The message that carries a queued call (its lParam owns a std::function<void()>).
inline constexpr UINT kQueuedCallMessage = WM_APP + 40;

/// Posts `call` to `window`, whose procedure runs it with runQueuedCall(). A call that cannot
/// be posted (the window is gone) is dropped.
void postCall(HWND window, std::function<void()> call);
/// Runs and frees the call a kQueuedCallMessage carries; `run` false only frees it.
void runQueuedCall(LPARAM lParam, bool run = true);
/// Frees the calls still queued for `window` (when it is destroyed).
void dropQueuedCalls(HWND window);

/// DeferredOperation's Post on the application's message loop.
DeferredOperation::Post postToEventLoop();

} // namespace platform::win32
