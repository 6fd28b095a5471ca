// SPDX-License-Identifier: MIT
#pragma once
// The local time and its time text as the C library reads them, for an instant given in seconds.

#include "platform/shared/Clock.h"

#include <string>
#include <string_view>

namespace platform::qt {

/// Local time of the instant `secondsSinceEpoch` in the process's time zone (TZ or the system's),
/// read again at each call, so that a change of either is seen at once.
LocalTime localTimeAt(long long secondsSinceEpoch);

/// The time text of the instant: its time with seconds in the format of LC_TIME, as UTF-8, from
/// whatever encoding the LC_TIME locale writes in.
std::string timeTextAt(long long secondsSinceEpoch);

/// `text` as UTF-8, from the encoding `codeset` (as nl_langinfo names it); a byte that is no
/// character of it becomes U+FFFD, and so does every non-ASCII byte of an encoding the C library
/// cannot convert.
std::string toUtf8(std::string_view text, const char* codeset);

} // namespace platform::qt
