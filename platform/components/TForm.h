// SPDX-License-Identifier: MIT
#pragma once
// A top-level window as the clock's logic sees it: its caption, over the toolkit's own window.

#include "platform/components/TObject.h"

#include <memory>
#include <string>

namespace platform {

/// The toolkit's window behind a form; the toolkit's application object knows its own kind.
class FormWindow {
public:
    virtual ~FormWindow() = default;
    virtual std::string caption() const = 0;
    virtual void setCaption(const std::string& caption) = 0;
    /// The form has finished loading: what waited for it (the tray icon) takes effect.
    virtual void loaded() = 0;
};

} // namespace platform

class TForm : public TObject {
public:
    std::string Caption() const { return window_ ? window_->caption() : std::string(); }
    void setCaption(const std::string& caption) {
        if (window_)
            window_->setCaption(caption);
    }
    /// The toolkit's window; destroyed with the form, and with it every control it holds.
    platform::FormWindow* Window() const { return window_.get(); }

protected:
    std::unique_ptr<platform::FormWindow> window_;
};
