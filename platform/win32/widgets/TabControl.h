// SPDX-License-Identifier: MIT
#pragma once
// A tab control with its pages: only the chosen page is shown.

#include "platform/win32/widgets/Panel.h"

#include <memory>
#include <vector>

namespace platform::win32 {

class TabControl : public Control {
public:
    bool Create(HWND parent, const Rect& rect, int id);
    /// Adds a tab titled `title` (UTF-8) and returns its page, which fills the tab's display
    /// area; controls of the page are created with the page's hwnd as their parent.
    /// Nullptr when the page could not be made.
    Panel* addPage(const std::string& title);
    /// The tabs and the pages' area move with the control, and follow its font.
    void place(const Rect& rect, UINT dpi) override;
    void setFont(HFONT font) override;
    int PageCount() const { return static_cast<int>(pages_.size()); }
    Panel& page(int index) const { return *pages_.at(static_cast<std::size_t>(index)); }
    int ActivePageIndex() const;
    void setActivePageIndex(int index);
    bool onNotify(const NMHDR& header, LRESULT& result) override;

private:
    void showChosenPage();
    /// The tab control's display area, in its parent's coordinates.
    Rect pageArea() const;
    void placePages(UINT dpi);

    // Pages are siblings of the tab control, above it, so that their controls take the focus
    // and draw over it as dialogs do.
    std::vector<std::unique_ptr<Panel>> pages_;
    HWND parent_ = nullptr;
};

} // namespace platform::win32
