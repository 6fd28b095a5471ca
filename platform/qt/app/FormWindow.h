// SPDX-License-Identifier: MIT
#pragma once
// A form's window as Qt sees it.

#include "platform/components/TForm.h"

class QWidget;

namespace platform::qt {

/// The toolkit's window behind a form: the widget that is the window on screen.
class FormWindow : public platform::FormWindow {
public:
    virtual QWidget* widget() = 0;
};

} // namespace platform::qt
