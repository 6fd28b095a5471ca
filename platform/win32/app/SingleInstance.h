// SPDX-License-Identifier: MIT
#pragma once
// One running copy of the program per session.

#include <string>
#include <windows.h>

namespace platform::win32 {

/// Holds the session's named mutex while the first copy runs. A second copy finds it taken:
/// it asks the first one to show its window and ends.
class SingleInstance {
public:
    /// `name` tells this program's mutex and message from every other program's.
    explicit SingleInstance(const std::wstring& name);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    /// False when another copy runs in this session.
    bool first() const { return first_; }
    /// The registered message a second copy broadcasts; the first copy's windows receive it
    /// (top-level windows only) and show the main window.
    UINT showMessage() const { return showMessage_; }
    /// Tells the running copy to show its window (from a second copy).
    void askFirstToShow() const;

private:
    HANDLE mutex_ = nullptr;
    bool first_ = true;
    UINT showMessage_ = 0;
};

} // namespace platform::win32
