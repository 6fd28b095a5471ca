// SPDX-License-Identifier: MIT
#include "platform/qt/widgets/FocusKeepingButton.h"

namespace platform::qt {

bool FocusKeepingButton::focusNextPrevChild(bool next) {
    // Qt asks here for a new focus target the moment the focused button is disabled; "found one"
    // leaves the focus in place, where "none" would clear it.
    if (!isEnabled() && window()->focusWidget() == this)
        return true;
    return QPushButton::focusNextPrevChild(next);
}

} // namespace platform::qt
