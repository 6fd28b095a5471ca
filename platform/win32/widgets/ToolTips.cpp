// SPDX-License-Identifier: MIT
#include "platform/win32/widgets/ToolTips.h"

#include "platform/win32/text/Utf16.h"

#include <commctrl.h>
#include <map>

namespace platform::win32 {
namespace {

// Gives controls their hints through one tooltip window per top-level window, and keeps its
// records as properties on the windows themselves: the tooltip's handle on the top-level window, a
// mark on each control already added. setToolTip either passes a hint on to giveToolTip or, while
// the top-level window is hidden, stores it in pending(). Whoever shows the window has to call
// showPendingToolTips, or the stored hints stay there.
constexpr wchar_t kToolTipProperty[] = L"PelmarClock.ToolTip";
// On a control whose hint the tooltip holds.
constexpr wchar_t kHasToolProperty[] = L"PelmarClock.HasToolTip";

HWND toolTipOf(HWND topLevel) {
    if (auto* existing = static_cast<HWND>(GetPropW(topLevel, kToolTipProperty)))
        return existing;
    HWND tip =
        CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, topLevel, nullptr,
                        reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(topLevel, GWLP_HINSTANCE)), nullptr);
    // A failed creation leaves no property, so the next hint tries again.
    if (tip)
        SetPropW(topLevel, kToolTipProperty, tip);
    return tip;
}

// Hints kept while their window is hidden, by control.
std::map<HWND, std::string>& pending() {
    static std::map<HWND, std::string> hints;
    return hints;
}

void giveToolTip(HWND control, const std::string& hint) {
    HWND topLevel = GetAncestor(control, GA_ROOT);
    HWND tip = topLevel ? toolTipOf(topLevel) : nullptr;
    if (!tip)
        return;
    std::wstring text = widen(hint);
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    // TTF_IDISHWND says that uId is a control's handle, and TTF_SUBCLASS lets the tooltip follow
    // the pointer over it without relayed messages. The pair of hwnd and uId identifies the tool
    // in the messages below.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = topLevel;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    const bool added = GetPropW(control, kHasToolProperty) != nullptr;
    if (text.empty()) {
        if (added) {
            SendMessageW(tip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
            RemovePropW(control, kHasToolProperty);
        }
        return;
    }
    tool.lpszText = text.data();
    // A tip on screen stays there with its new text; one taken away and added again would vanish
    // (and the time in say1's hint changes every second).
    if (added) {
        SendMessageW(tip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    } else if (SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool))) {
        // Marked only once the tool is really added; the value 1 just has to differ from null.
        SetPropW(control, kHasToolProperty, reinterpret_cast<HANDLE>(1));
    }
}

} // namespace

void setToolTip(HWND control, const std::string& hint) {
    HWND topLevel = GetAncestor(control, GA_ROOT);
    if (topLevel && !IsWindowVisible(topLevel)) {
        // A later hint replaces the kept one. An empty one is kept as well, since it may have to
        // remove a hint the tooltip already holds.
        pending()[control] = hint;
        return;
    }
    // An older kept hint would otherwise overwrite this one at the next showPendingToolTips.
    pending().erase(control);
    giveToolTip(control, hint);
}

void showPendingToolTips(HWND topLevel) {
    for (auto it = pending().begin(); it != pending().end();) {
        // Controls destroyed while their hint waited are dropped here, whichever window they
        // belonged to.
        if (!IsWindow(it->first)) {
            it = pending().erase(it);
        } else if (GetAncestor(it->first, GA_ROOT) == topLevel) {
            giveToolTip(it->first, it->second);
            it = pending().erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace platform::win32
