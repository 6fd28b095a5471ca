// SPDX-License-Identifier: MIT
#pragma once
// The program's end as every long wait must see it: asked for once, and noticed at once.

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
bool waitAnswering(HANDLE event, DWORD ms);

} // namespace platform::win32
