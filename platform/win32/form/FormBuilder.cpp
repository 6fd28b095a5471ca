// SPDX-License-Identifier: MIT
#include "platform/win32/form/FormBuilder.h"

#include "platform/win32/text/Utf16.h"
#include "platform/win32/widgets/Dpi.h"
#include "platform/win32/widgets/Font.h"

#include <algorithm>
#include <vector>

namespace platform::win32 {
namespace {

// Builds the child windows of a form from a table of descriptions and fits their places and fonts
// to a pixel density. The constructor walks the table once in its order, so a tab control has to
// come before its pages and a page before the controls on it. It then sets the Tab order and ends
// with layout, which can be run again for another density because it starts from the described
// geometry each time. rowOf and textRoom do the measuring that layout relies on. The description
// is held by reference and must outlive the object.
std::string notMadeText(std::string_view name, DWORD error) {
    return "the control " + std::string(name) + " could not be made (system error " + std::to_string(error) +
           ")";
}

// Made, or reported with the system's reason.
void mustBeMade(bool made, std::string_view name) {
    // The error code is read before the exception builds its message, since a later system call
    // could replace it.
    if (!made)
        throw ControlNotMade(name, GetLastError());
}

// Edges that only touch do not count: a control at y 10 with height 20 does not overlap one that
// starts at y 30.
bool overlapsVertically(const Rect& a, const Rect& b) {
    return a.y < b.y + b.height && b.y < a.y + a.height;
}

} // namespace

ControlNotMade::ControlNotMade(std::string_view name, DWORD error)
    : std::runtime_error(notMadeText(name, error)), name_(name) {}

FormControls::FormControls(HWND parent, const FormDescription& description) : description_(description) {
    std::vector<HWND> pages;
    std::vector<std::pair<int, HWND>> tabOrder;
    // Tab pages leave the loop body early, so they use up no id.
    int id = 100;
    for (const ControlDescription& c : description.controls) {
        const std::string text(c.text);
        // Page numbers start at 1, so page 1 is pages[0]. A number whose page has not been created
        // yet makes at() throw std::out_of_range.
        HWND where = c.page == 0 ? parent : pages.at(static_cast<std::size_t>(c.page - 1));
        std::unique_ptr<Control> control;
        switch (c.kind) {
        case ControlKind::TabControl: {
            auto made = std::make_unique<TabControl>();
            mustBeMade(made->Create(where, c.rect, id), c.name);
            // Only a borrowed pointer: ownership goes to byName_ with the others, and layout and
            // rowOf use this one.
            tabs_ = made.get();
            control = std::move(made);
            break;
        }
        case ControlKind::TabPage: {
            Panel* page = tabs_ ? tabs_->addPage(text) : nullptr;
            mustBeMade(page != nullptr, c.name);
            pages.push_back(page->hwnd);
            // A page gets no entry in byName_ or in the Tab list, so find does not return it; it
            // is reached through tabs_.
            continue;
        }
        case ControlKind::Button: {
            auto made = std::make_unique<Button>();
            mustBeMade(made->Create(where, c.rect, id, text), c.name);
            if (!c.hint.empty())
                made->setHint(std::string(c.hint));
            control = std::move(made);
            break;
        }
        case ControlKind::CheckBox: {
            auto made = std::make_unique<CheckBox>();
            mustBeMade(made->Create(where, c.rect, id, text), c.name);
            control = std::move(made);
            break;
        }
        case ControlKind::ReadOnlyEdit: {
            auto made = std::make_unique<ReadOnlyEdit>();
            mustBeMade(made->Create(where, c.rect, id), c.name);
            control = std::move(made);
            break;
        }
        case ControlKind::Label: {
            auto made = std::make_unique<Label>();
            mustBeMade(made->Create(where, c.rect, id, text), c.name);
            control = std::move(made);
            break;
        }
        case ControlKind::EtchedLine: {
            auto made = std::make_unique<EtchedLine>();
            mustBeMade(made->Create(where, c.rect, id), c.name);
            control = std::move(made);
            break;
        }
        case ControlKind::SpinEdit: {
            auto made = std::make_unique<SpinEdit>();
            mustBeMade(made->Create(where, c.rect, id), c.name);
            // The range is set first, so that it is already in force when the value arrives.
            made->setMinValue(c.minValue);
            made->setMaxValue(c.maxValue);
            made->setValue(c.value);
            control = std::move(made);
            break;
        }
        }
        // The handle has to be taken here, because the next statement moves the control away.
        if (c.tabOrder > 0)
            tabOrder.emplace_back(c.tabOrder, control->hwnd);
        // Names must be unique, as emplace keeps the first entry for a key.
        byName_.emplace(std::string(c.name), std::move(control));
        ++id;
    }
    // Tab follows the z-order among siblings: place each listed control after the one before it.
    std::sort(tabOrder.begin(), tabOrder.end());
    // The first listed control goes to the top of the z-order and each later one directly below
    // its predecessor, so orders 1, 2, 3 end up stacked in that sequence.
    HWND previous = HWND_TOP;
    for (const auto& [order, hwnd] : tabOrder) {
        SetWindowPos(hwnd, previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        previous = hwnd;
    }
    // This comes last because layout looks up each control by name and needs the map complete.
    layout(dpiOf(parent));
}

FormControls::Row FormControls::rowOf(const ControlDescription& c, UINT dpi) const {
    // What stands beside the control on its page: the nearest edge on either side, and the page's.
    const Rect rect = scaled(c.rect, dpi);
    Row row{0, 0};
    if (tabs_ && c.page > 0) {
        // The edge comes from the live page window, not from the description, so the tab control
        // must already be placed for this density.
        RECT page{};
        GetClientRect(tabs_->page(c.page - 1).hwnd, &page);
        row.end = page.right;
    }
    for (const ControlDescription& other : description_.controls) {
        if (&other == &c || other.page != c.page || other.kind == ControlKind::TabPage)
            continue;
        const Rect there = scaled(other.rect, dpi);
        if (!overlapsVertically(there, rect))
            continue;
        // On a page 300 wide, a control at x 100 with neighbours spanning 10 to 60 and starting at
        // 180 gets the row 60 to 180. A neighbour that starts at or before this control's left
        // edge and reaches past it changes neither end.
        if (there.x > rect.x)
            row.end = std::min(row.end, there.x);
        else if (there.x + there.width <= rect.x)
            row.start = std::max(row.start, there.x + there.width);
    }
    return row;
}

// The result points into the description's own vector. Unlike find, this also finds tab pages.
const ControlDescription* FormControls::described(std::string_view name) const {
    const auto found = std::find_if(description_.controls.begin(), description_.controls.end(),
                                    [&](const ControlDescription& c) { return c.name == name; });
    return found == description_.controls.end() ? nullptr : &*found;
}

int FormControls::textRoom(std::string_view name, UINT dpi) const {
    const ControlDescription* c = described(name);
    if (!c)
        return 0;
    const Rect rect = scaled(c->rect, dpi);
    const int margin = scaled(kTextMargin, dpi);
    switch (c->kind) {
    case ControlKind::Button:
        // The frame and the margin are taken off both sides: at 96 pixels per inch a button 75
        // wide leaves 75 - 2 * (3 + 2) = 65.
        return rect.width - 2 * (scaled(kButtonFrame, dpi) + margin);
    case ControlKind::CheckBox:
        return rect.width - scaled(kCheckBoxTextStart, dpi) - margin;
    case ControlKind::Label: {
        // From where the label stands now up to whatever stands beside it, or the page's edge.
        RECT place{};
        Control* label = find(name);
        GetWindowRect(label->hwnd, &place);
        // Turns the rectangle's two corners from screen to parent coordinates, the ones rowOf
        // works in. The answer depends on where the label stands at the moment, so layout does not
        // use it for labels.
        MapWindowPoints(nullptr, GetParent(label->hwnd), reinterpret_cast<POINT*>(&place), 2);
        return rowOf(*c, dpi).end - place.left - margin;
    }
    default:
        return 0;
    }
}

void FormControls::layout(UINT dpi) {
    const HFONT font = formFont(dpi);
    const int margin = scaled(kTextMargin, dpi);
    // The tab control goes first, because the label positions below depend on the size of its
    // pages.
    if (tabs_) {
        tabs_->setFont(font);
        for (const ControlDescription& c : description_.controls)
            if (c.kind == ControlKind::TabControl)
                tabs_->place(scaled(c.rect, dpi), dpi);
    }
    for (const ControlDescription& c : description_.controls) {
        if (c.kind == ControlKind::TabControl || c.kind == ControlKind::TabPage)
            continue;
        Control* control = find(c.name);
        const Rect rect = scaled(c.rect, dpi);
        switch (c.kind) {
        case ControlKind::Button:
        case ControlKind::CheckBox:
            control->place(rect, dpi);
            control->setFont(fittingFont(widen(control->Text()), textRoom(c.name, dpi), dpi));
            break;
        case ControlKind::Label: {
            // Labels are as wide as their text. One that would run past whatever stands after it
            // moves back as far as the room before it allows (a face wider than the one the layout
            // was drawn for); only a text that still has too little room is narrowed.
            const std::wstring text = widen(control->Text());
            const Row row = rowOf(c, dpi);
            int x = rect.x;
            // With x 110, width 80, margin 2 and a row from 60 to 180, the text would reach 192,
            // so x becomes max(min(110, 61), 98) = 98 and the text ends at 178. At width 130 the
            // label stops at 61 and has 117 left, so its font is narrowed. The inner min keeps a
            // label from being pushed right by the control before it.
            if (const int width = textWidth(font, text); x + width + margin > row.end)
                x = std::max(std::min(x, row.start + scaled(kBackMargin, dpi)), row.end - margin - width);
            const HFONT fitting = fittingFont(text, row.end - margin - x, dpi);
            control->setFont(fitting);
            // The width is measured again in the font chosen, and the height grows when a line
            // needs more than the description gives.
            control->place({x, rect.y, textWidth(fitting, text), std::max(lineHeight(fitting), rect.height)},
                           dpi);
            break;
        }
        default:
            control->setFont(font);
            control->place(rect, dpi);
            break;
        }
    }
}

Control* FormControls::find(std::string_view name) const {
    const auto found = byName_.find(name);
    return found == byName_.end() ? nullptr : found->second.get();
}

} // namespace platform::win32
