// SPDX-License-Identifier: MIT
#include "platform/win32/widgets/ToolTips.h"

#include "platform/win32/text/Utf16.h"

#include <commctrl.h>

namespace platform::win32 {
namespace {

constexpr wchar_t kToolTipProperty[] = L"PelmarClock.ToolTip";

HWND toolTipOf(HWND topLevel) {
    if (auto* existing = static_cast<HWND>(GetPropW(topLevel, kToolTipProperty)))
        return existing;
    HWND tip =
        CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, topLevel, nullptr,
                        reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(topLevel, GWLP_HINSTANCE)), nullptr);
    if (tip)
        SetPropW(topLevel, kToolTipProperty, tip);
    return tip;
}

} // namespace

void setToolTip(HWND control, const std::string& hint) {
    HWND topLevel = GetAncestor(control, GA_ROOT);
    HWND tip = topLevel ? toolTipOf(topLevel) : nullptr;
    if (!tip)
        return;
    std::wstring text = widen(hint);
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = topLevel;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    SendMessageW(tip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    if (text.empty())
        return;
    tool.lpszText = text.data();
    SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

} // namespace platform::win32
