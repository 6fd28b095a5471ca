// SPDX-License-Identifier: MIT
#include "platform/win32/app/EndRequest.h"

#include <atomic>
#include <utility>

namespace platform::win32 {
namespace {

std::atomic<bool> ending{false};
// What the wait this thread is in stops at the end (waitAnswering's stopAtEnd).
thread_local const std::function<void()>* stopWaiting = nullptr;

// Only sent and posted messages, so that no key or click is taken from the queue (or given a
// window) before the wait ends: they belong to the message loop and the focus it restores.
constexpr UINT kAnswerOnly = PM_QS_SENDMESSAGE | PM_QS_POSTMESSAGE;

// Handles what has been sent to the thread, and a close posted to one of its windows: WM_CLOSE
// itself (as taskkill and the Task Manager send it), the window menu's Close (as the window
// manager's close button arrives under Wine), or a quit already posted.
void answerPending() {
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    while (PeekMessageW(&message, nullptr, WM_CLOSE, WM_CLOSE, PM_REMOVE | kAnswerOnly))
        DispatchMessageW(&message);
    if (PeekMessageW(&message, nullptr, WM_SYSCOMMAND, WM_SYSCOMMAND, PM_NOREMOVE | kAnswerOnly) &&
        (message.wParam & 0xFFF0) == SC_CLOSE &&
        PeekMessageW(&message, nullptr, WM_SYSCOMMAND, WM_SYSCOMMAND, PM_REMOVE | kAnswerOnly))
        DispatchMessageW(&message);
    if (PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE | kAnswerOnly))
        requestEnd();
}

} // namespace

bool endRequested() {
    return ending.load();
}

void requestEnd() {
    ending.store(true);
    if (const std::function<void()>* stop = std::exchange(stopWaiting, nullptr))
        (*stop)();
}

bool waitAnswering(HANDLE event, DWORD ms, const std::function<void()>& stopAtEnd) {
    const std::function<void()>* outer = std::exchange(stopWaiting, stopAtEnd ? &stopAtEnd : nullptr);
    answerPending();
    bool going = !endRequested();
    if (going) {
        // Wakes for new sent or posted messages only; those already looked at do not wake it again.
        MsgWaitForMultipleObjectsEx(1, &event, ms, QS_SENDMESSAGE | QS_POSTMESSAGE, 0);
        answerPending();
        going = !endRequested();
    }
    stopWaiting = outer;
    return going;
}

} // namespace platform::win32
