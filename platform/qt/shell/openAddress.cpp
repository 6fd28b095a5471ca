// SPDX-License-Identifier: MIT
#include "platform/shared/shell.h"

#include <QDesktopServices>
#include <QUrl>

namespace platform {

void openAddress(const std::string& address) {
    // StrictMode refuses a malformed address instead of guessing at it.
    const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
    if (url.isValid())
        QDesktopServices::openUrl(url);
}

} // namespace platform
