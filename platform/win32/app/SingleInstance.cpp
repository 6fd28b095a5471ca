// SPDX-License-Identifier: MIT
#include "platform/win32/app/SingleInstance.h"

namespace platform::win32 {

SingleInstance::SingleInstance(const std::wstring& name)
    : showMessage_(RegisterWindowMessageW((name + L".Show").c_str())) {
    // "Local\": one per session, so each signed-in user (and each Remote Desktop session) has
    // a clock of their own.
    mutex_ = CreateMutexW(nullptr, FALSE, (L"Local\\" + name).c_str());
    first_ = mutex_ != nullptr && GetLastError() != ERROR_ALREADY_EXISTS;
}

SingleInstance::~SingleInstance() {
    if (mutex_)
        CloseHandle(mutex_);
}

void SingleInstance::askFirstToShow() const {
    if (showMessage_ == 0)
        return;
    // This copy was just started by the user, so it may pass the right to come to the front on
    // to the running one, which Windows would otherwise refuse it.
    AllowSetForegroundWindow(ASFW_ANY);
    // Posted, not sent: a copy that hangs must not hang this one.
    PostMessageW(HWND_BROADCAST, showMessage_, 0, 0);
}

} // namespace platform::win32
