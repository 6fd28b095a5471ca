// SPDX-License-Identifier: MIT
// The spin edit's rules on the real edit and up-down controls, driven by real input: keys and
// mouse clicks sent with SendInput go through the system's input queue to the focused control.

#include "platform/win32/widgets/Controls.h"
#include "platform/win32/widgets/Panel.h"
#include "platform/win32/widgets/SpinEdit.h"
#include "probe.h"

#include <windows.h>
// These need windows.h before them.
#include <commctrl.h>
#include <string>
#include <vector>

using platform::win32::Button;
using platform::win32::Panel;
using platform::win32::SpinEdit;
using probe::check;
using probe::click;
using probe::keys;
using probe::pumpUntilMarker;
using probe::type;

// Runs one spin edit with the range 1 to 60 through a fixed sequence of typing, arrow keys, clicks
// and focus changes, checking its text, value and notifications after each step. The cases are not
// independent: each starts from the text and focus the one before left, and the two counters are
// never reset, so an added or moved step shifts the totals expected later. A second control exists
// only to take the focus away from the edit.
int wmain() {
    probe::initControls();
    HWND top = probe::topWindow(L"spin probe", 100, 100, 300, 150, WS_OVERLAPPEDWINDOW);
    Panel panel;
    panel.Create(top, {0, 0, 280, 100}, 1);
    SpinEdit spin;
    spin.Create(panel.hwnd, {20, 20, 41, 22}, 2);
    spin.setMinValue(1);
    spin.setMaxValue(60);
    Button other;
    other.Create(panel.hwnd, {100, 20, 75, 25}, 3, "other");
    int changes = 0, clicks = 0;
    spin.OnChange = [&] { ++changes; };
    spin.OnClick = [&] { ++clicks; };

    ShowWindow(top, SW_SHOW);
    // Sent keys go to the foreground window, so the window must be in front and the edit focused
    // before the first case.
    SetForegroundWindow(top);
    spin.setFocus();
    pumpUntilMarker();
    const auto state = [&] {
        return "text \"" + spin.Text() + "\", value " + std::to_string(spin.Value()) + ", " +
               std::to_string(changes) + " changes, " + std::to_string(clicks) + " clicks";
    };

    check("no text reads as MinValue", spin.Text().empty() && spin.Value() == 1, state());
    check("focus in the edit", GetFocus() == spin.hwnd, "focus elsewhere");
    type("7");
    check("typing a digit", spin.Text() == "7" && spin.Value() == 7 && changes == 1, state());
    type("a");
    check("a letter is refused", spin.Text() == "7" && changes == 1, state());
    keys({{VK_UP, 0}});
    check("Up steps by one", spin.Text() == "8" && changes == 2, state());
    // Two steps, 8 to 7 to 6, with a notification for each: the total goes from 2 to 4.
    keys({{VK_DOWN, 0}, {VK_DOWN, 0}});
    check("Down steps by one", spin.Text() == "6" && changes == 4, state());
    // A value set by code notifies as well, so the total becomes 5.
    spin.setValue(60);
    check("setValue writes the text", spin.Text() == "60" && changes == 5, state());
    spin.setValue(60);
    check("setValue with the same value is no change", changes == 5, state());
    keys({{VK_UP, 0}});
    check("Up stops at MaxValue without a notification", spin.Text() == "60" && changes == 5, state());

    RECT arrows{};
    GetClientRect(spin.upDown(), &arrows);
    // The arrows stand one above the other: a quarter of the height is the middle of the upper
    // one, three quarters the middle of the lower.
    const int arrowX = arrows.right / 2;
    click(spin.upDown(), arrowX, arrows.bottom / 4);
    check("the up arrow stops at MaxValue", spin.Text() == "60" && changes == 5 && clicks == 0, state());
    click(spin.upDown(), arrowX, arrows.bottom * 3 / 4);
    check("the down arrow steps, and is no click in the text",
          spin.Text() == "59" && changes == 6 && clicks == 0, state());

    click(spin.hwnd, 4, 10);
    check("a click in the text", clicks == 1, state());
    // Further from the last click than the system's double-click rectangle: never paired with it.
    click(spin.hwnd, 4 + 3 * GetSystemMetrics(SM_CXDOUBLECLK), 10, 2);
    check("a double-click in the text counts once", clicks == 2, state());

    // End, then Shift+Home, selects the whole text, so what is typed next replaces it.
    keys({{VK_END, 0}, {VK_HOME, VK_SHIFT}});
    type("99");
    check("a number beyond the range stays while typing", spin.Text() == "99" && spin.Value() == 60, state());
    // How many notifications the typing raised is not checked, so the total is taken here and
    // leaving must add exactly one.
    const int beforeTab = changes;
    keys({{VK_TAB, 0}});
    check("leaving for another control clamps",
          GetFocus() == other.hwnd && spin.Text() == "60" && changes == beforeTab + 1, state());

    spin.setFocus();
    pumpUntilMarker();
    // Starts at the lower limit, so the Down key has nowhere to go.
    spin.setValue(1);
    keys({{VK_DOWN, 0}});
    check("Down stops at MinValue", spin.Text() == "1", state());
    keys({{VK_END, 0}, {VK_HOME, VK_SHIFT}, {VK_BACK, 0}});
    check("an empty text reads as MinValue", spin.Text().empty() && spin.Value() == 1, state());
    // The empty text counts as 1, so one step up gives 2.
    keys({{VK_UP, 0}});
    check("Up from an empty text steps from MinValue", spin.Text() == "2", state());

    // Destroyed while the controls' objects and the counters their handlers refer to are still in
    // scope.
    DestroyWindow(top);
    return probe::finish();
}
