// SPDX-License-Identifier: MIT
#include "platform/win32/form/FormBuilder.h"

#include <algorithm>
#include <vector>

namespace platform::win32 {

FormControls::FormControls(HWND parent, const FormDescription& description) {
    TabControl* tabs = nullptr;
    std::vector<HWND> pages;
    std::vector<std::pair<int, HWND>> tabOrder;
    int id = 100;
    for (const ControlDescription& c : description.controls) {
        const std::string text(c.text);
        HWND where = c.page == 0 ? parent : pages.at(static_cast<std::size_t>(c.page - 1));
        std::unique_ptr<Control> control;
        switch (c.kind) {
        case ControlKind::TabControl: {
            auto made = std::make_unique<TabControl>();
            made->Create(where, c.rect, id);
            tabs = made.get();
            control = std::move(made);
            break;
        }
        case ControlKind::TabPage:
            if (tabs)
                pages.push_back(tabs->addPage(text).hwnd);
            continue;
        case ControlKind::Button: {
            auto made = std::make_unique<Button>();
            made->Create(where, c.rect, id, text);
            if (!c.hint.empty())
                made->setHint(std::string(c.hint));
            control = std::move(made);
            break;
        }
        case ControlKind::CheckBox: {
            auto made = std::make_unique<CheckBox>();
            made->Create(where, c.rect, id, text);
            control = std::move(made);
            break;
        }
        case ControlKind::ReadOnlyEdit: {
            auto made = std::make_unique<ReadOnlyEdit>();
            made->Create(where, c.rect, id);
            control = std::move(made);
            break;
        }
        case ControlKind::Label: {
            auto made = std::make_unique<Label>();
            made->Create(where, c.rect, id, text);
            control = std::move(made);
            break;
        }
        case ControlKind::EtchedLine: {
            auto made = std::make_unique<EtchedLine>();
            made->Create(where, c.rect, id);
            control = std::move(made);
            break;
        }
        case ControlKind::SpinEdit: {
            auto made = std::make_unique<SpinEdit>();
            made->Create(where, c.rect, id);
            made->setMinValue(c.minValue);
            made->setMaxValue(c.maxValue);
            made->setValue(c.value);
            control = std::move(made);
            break;
        }
        }
        if (c.tabOrder > 0)
            tabOrder.emplace_back(c.tabOrder, control->hwnd);
        byName_.emplace(std::string(c.name), std::move(control));
        ++id;
    }
    // Tab follows the z-order among siblings: place each listed control after the one before it.
    std::sort(tabOrder.begin(), tabOrder.end());
    HWND previous = HWND_TOP;
    for (const auto& [order, hwnd] : tabOrder) {
        SetWindowPos(hwnd, previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        previous = hwnd;
    }
}

Control* FormControls::find(std::string_view name) const {
    const auto found = byName_.find(name);
    return found == byName_.end() ? nullptr : found->second.get();
}

} // namespace platform::win32
