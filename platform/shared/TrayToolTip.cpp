// SPDX-License-Identifier: MIT
#include "platform/shared/TrayToolTip.h"

namespace platform {

QString trayToolTip(const QString& hint, bool showHint) {
    if (!showHint)
        return {};
    qsizetype units = 0;
    for (int points = 0; points < kTrayToolTipMax && units < hint.size(); ++points) {
        const bool pair = hint.at(units).isHighSurrogate() && units + 1 < hint.size() &&
                          hint.at(units + 1).isLowSurrogate();
        units += pair ? 2 : 1;
    }
    return hint.left(units);
}

} // namespace platform
