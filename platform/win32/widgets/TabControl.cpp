// SPDX-License-Identifier: MIT
#include "platform/win32/widgets/TabControl.h"

#include "platform/win32/text/Utf16.h"
#include "platform/win32/widgets/Dpi.h"

#include <commctrl.h>

namespace platform::win32 {

// Keeps a row of tabs and a list of panels in step: a tab's index is also its page's index in
// pages_. The panels are children of the tab control's parent, so their place is worked out from
// the tab control's display area and set again when it moves or its font changes. Each change of
// selection, by the user or by a call, ends in showChosenPage.
bool TabControl::Create(HWND parent, const Rect& rect, int id) {
    parent_ = parent;
    return create(parent, WC_TABCONTROLW, L"", WS_TABSTOP | WS_CLIPSIBLINGS, 0, rect, id);
}

Panel* TabControl::addPage(const std::string& title) {
    std::wstring text = widen(title);
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text.data();
    // Taken before the page is appended, so the new tab goes to the end, where its page will be.
    const auto index = static_cast<int>(pages_.size());
    if (SendMessageW(hwnd, TCM_INSERTITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)) < 0)
        return nullptr;
    auto page = std::make_unique<Panel>();
    if (!page->Create(parent_, pageArea(), 0))
        return nullptr;
    SetWindowPos(page->hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    pages_.push_back(std::move(page));
    showChosenPage();
    return pages_.back().get();
}

Rect TabControl::pageArea() const {
    RECT area{};
    GetClientRect(hwnd, &area);
    // FALSE turns the control's whole rectangle into the area left for a page, without the tabs.
    SendMessageW(hwnd, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    // A RECT is mapped as two points, its top left and bottom right corners.
    MapWindowPoints(hwnd, parent_, reinterpret_cast<POINT*>(&area), 2);
    return {area.left, area.top, area.right - area.left, area.bottom - area.top};
}

void TabControl::placePages(UINT dpi) {
    const Rect area = pageArea();
    for (const auto& page : pages_)
        page->place(area, dpi);
}

void TabControl::place(const Rect& rect, UINT dpi) {
    // The control moves first, because pageArea measures it where it stands.
    Control::place(rect, dpi);
    placePages(dpi);
}

void TabControl::setFont(HFONT font) {
    // The tabs' height follows the font, and the pages' area with it.
    Control::setFont(font);
    placePages(kLayoutDpi);
}

int TabControl::ActivePageIndex() const {
    return static_cast<int>(SendMessageW(hwnd, TCM_GETCURSEL, 0, 0));
}

void TabControl::setActivePageIndex(int index) {
    // The control sends no TCN_SELCHANGE for a selection made by message, so the pages have to be
    // switched here.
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
    // With no tab selected this is -1, which matches no index, and all pages are hidden.
    const int chosen = ActivePageIndex();
    for (std::size_t i = 0; i < pages_.size(); ++i)
        pages_[i]->setVisible(static_cast<int>(i) == chosen);
}

} // namespace platform::win32
