// SPDX-License-Identifier: MIT
#pragma once
// The program's end as every long wait must see it: asked for once, and noticed at once.

#include <functional>
#include <windows.h>

namespace platform::win32 {

/// Whether the program has been told to end: its main window closed, the session ends, or a
/// close came from outside. Once set it stays set.
bool endRequested();
void requestEnd();

/// Waits at most `ms` for `event`, while still handling what other programs send this thread
/// (the session's end) and a close posted to its windows: a long synchronous wait (a clip of a
/// phrase) neither holds up the session's end nor outlasts a close. Input and timers wait for
/// the message loop. Returns false, at once, when the end has been requested.
///
/// An end requested while it waits runs `stopAtEnd` first, inside the request: the session's
/// end (WM_ENDSESSION) ends the process from outside as soon as its handler returns, and what
/// the wait was doing (a clip on the sound device) must be stopped by then.
bool waitAnswering(HANDLE event, DWORD ms, const std::function<void()>& stopAtEnd = {});

} // namespace platform::win32
