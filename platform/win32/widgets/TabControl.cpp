// SPDX-License-Identifier: MIT
#include "platform/win32/widgets/TabControl.h"

#include "platform/win32/text/Utf16.h"

#include <commctrl.h>

namespace platform::win32 {

bool TabControl::Create(HWND parent, const Rect& rect, int id) {
    parent_ = parent;
    return create(parent, WC_TABCONTROLW, L"", WS_TABSTOP | WS_CLIPSIBLINGS, 0, rect, id);
}

Panel& TabControl::addPage(const std::string& title) {
    std::wstring text = widen(title);
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text.data();
    const auto index = static_cast<int>(pages_.size());
    SendMessageW(hwnd, TCM_INSERTITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));

    RECT area{};
    GetClientRect(hwnd, &area);
    SendMessageW(hwnd, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    MapWindowPoints(hwnd, parent_, reinterpret_cast<POINT*>(&area), 2);
    auto& page = pages_.emplace_back(std::make_unique<Panel>());
    page->Create(parent_, {area.left, area.top, area.right - area.left, area.bottom - area.top}, 0);
    SetWindowPos(page->hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    showChosenPage();
    return *page;
}

int TabControl::ActivePageIndex() const {
    return static_cast<int>(SendMessageW(hwnd, TCM_GETCURSEL, 0, 0));
}

void TabControl::setActivePageIndex(int index) {
    SendMessageW(hwnd, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
    showChosenPage();
}

bool TabControl::onNotify(const NMHDR& header, LRESULT& result) {
    if (header.code != TCN_SELCHANGE)
        return false;
    showChosenPage();
    result = 0;
    return true;
}

void TabControl::showChosenPage() {
    const int chosen = ActivePageIndex();
    for (std::size_t i = 0; i < pages_.size(); ++i)
        pages_[i]->setVisible(static_cast<int>(i) == chosen);
}

} // namespace platform::win32
