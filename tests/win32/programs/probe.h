// SPDX-License-Identifier: MIT
#pragma once
// What the Wine probes share: their cases' report, a top-level window that hands its controls'
// notifications back to them, and real input through the system's queue.
//
// A probe prints "ok NAME" or "FAIL NAME: DETAIL" per case and "N failed" at the end; its exit
// status is the number of failures (tests/win32/test_probe.sh runs it).

#include <string>
#include <utility>
#include <vector>
#include <windows.h>

namespace probe {

/// Reports one case.
void check(const std::string& name, bool ok, const std::string& detail);
/// Prints the count of failed cases and returns it, as the probe's exit status.
int finish();

/// The common controls the form uses.
void initControls();
/// A top-level window (shown only when asked) whose controls' notifications go back to them
/// (platform::win32::reflectToControl), as the form's do.
HWND topWindow(const wchar_t* title, int x, int y, int width, int height, DWORD style);

/// Handles what is queued until all input sent before has been taken from the queue (a marker
/// key sent last has been seen), as the program's loop does: Tab and the dialog keys move the
/// focus (setDispatch changes how a message is handled).
void pumpUntilMarker();
/// Handles what is queued for `ms`.
void pumpFor(DWORD ms);
/// Each press: a key, and a modifier held with it (0 for none); then pumpUntilMarker().
void keys(const std::vector<std::pair<WORD, WORD>>& presses);
void type(const std::string& text);
/// Clicks (count times, as fast as a double-click) at a point of `window`'s client area.
void click(HWND window, int x, int y, int count = 1);

/// How the probe's loop handles one message; by default the dialog keys, then the window.
using Dispatch = bool (*)(MSG& message);
void setDispatch(Dispatch dispatch);

} // namespace probe
