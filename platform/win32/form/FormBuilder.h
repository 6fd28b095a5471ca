// SPDX-License-Identifier: MIT
#pragma once
// The window's controls, built from the window description.

#include "platform/win32/form/FormDescription.h"
#include "platform/win32/widgets/Controls.h"
#include "platform/win32/widgets/SpinEdit.h"
#include "platform/win32/widgets/TabControl.h"

#include <map>
#include <memory>
#include <string>

namespace platform::win32 {

/// Creates every control of `description` in `parent` (the form's client area): the tab control
/// and its pages, and each control on its page with its geometry, text, hint and range, in
/// the description's Tab order. Nothing is notified while building. Controls are found by name.
class FormControls {
public:
    FormControls(HWND parent, const FormDescription& description);

    Control* find(std::string_view name) const;
    template <typename T> T* get(std::string_view name) const { return dynamic_cast<T*>(find(name)); }

private:
    std::map<std::string, std::unique_ptr<Control>, std::less<>> byName_;
};

} // namespace platform::win32
