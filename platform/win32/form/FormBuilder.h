// SPDX-License-Identifier: MIT
#pragma once
// The window's controls, built from the window description.

#include "platform/win32/form/FormDescription.h"
#include "platform/win32/widgets/Controls.h"
#include "platform/win32/widgets/SpinEdit.h"
#include "platform/win32/widgets/TabControl.h"

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform::win32 {

/// A control of the window description that the system would not make.
class ControlNotMade : public std::runtime_error {
public:
    ControlNotMade(std::string_view name, DWORD error);
    const std::string& name() const { return name_; }

private:
    std::string name_;
};

/// Creates every control of `description` in `parent` (the form's client area): the tab control
/// and its pages, and each control on its page with its text, hint and range, in the
/// description's Tab order, placed for the parent's density. Nothing is notified while building.
/// A control that cannot be made ends the building with ControlNotMade. Controls are found by
/// name.
class FormControls {
public:
    /// Room kept between a text and what it must not touch (a neighbour, the page's edge, a
    /// button's frame), at 96 pixels per inch.
    static constexpr int kTextMargin = 2;
    /// How close a label that stands back for its text may come to the control before it (a
    /// framed field, whose frame keeps them apart), at 96 pixels per inch.
    static constexpr int kBackMargin = 1;
    /// Where a check box's text begins after its box, and how far in from a push button's edge
    /// its text may go, at 96 pixels per inch.
    static constexpr int kCheckBoxTextStart = 18;
    static constexpr int kButtonFrame = 3;

    FormControls(HWND parent, const FormDescription& description);

    /// Places every control and gives it its font for `dpi`: the description's geometry (given at
    /// 96 pixels per inch) scaled, labels as wide as their text. A label whose text would run
    /// into what stands after it (or past its page's edge) stands back, at most as far as the
    /// room before it allows; a text that still has less room than it needs in the form's font
    /// gets that face narrowed to fit (fittingFont).
    void layout(UINT dpi);

    Control* find(std::string_view name) const;
    template <typename T> T* get(std::string_view name) const { return dynamic_cast<T*>(find(name)); }
    TabControl* tabs() const { return tabs_; }
    /// The room `name`'s text has at `dpi`, in pixels; 0 for a control without text.
    int textRoom(std::string_view name, UINT dpi) const;

    /// Where a control's row on its page begins and ends around it at `dpi`: the right edge of
    /// the nearest control before it (else the page's left), the left edge of the nearest after
    /// it (else the page's right).
    struct Row {
        int start, end;
    };
    Row rowOf(const ControlDescription& c, UINT dpi) const;
    const ControlDescription* described(std::string_view name) const;

private:
    const FormDescription& description_;
    TabControl* tabs_ = nullptr;
    std::map<std::string, std::unique_ptr<Control>, std::less<>> byName_;
};

} // namespace platform::win32
