// SPDX-License-Identifier: MIT
#include "platform/qt/time/LocalClock.h"

#include <cerrno>
#include <chrono>
#include <ctime>
#include <iconv.h>
#include <langinfo.h>

namespace platform::qt {
namespace {

std::tm localTm(long long secondsSinceEpoch) {
    // localtime_r reads the zone only the first time it is used, where tzset() looks again (with
    // TZ unset, a stat of /etc/localtime), so that a zone set on the system while the clock runs
    // is followed from the next tick.
    tzset();
    const auto seconds = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm local{};
    localtime_r(&seconds, &local);
    return local;
}

bool isAscii(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// The encoding strftime writes LC_TIME's texts in: that of the LC_TIME locale's own data, which
// need not be LC_CTYPE's (LC_TIME set apart from LANG; Qt from 6.5 on sets LC_CTYPE to a UTF-8
// locale when the user's is not), so nl_langinfo(CODESET) could name another encoding.
const char* timeCodeset() {
    return nl_langinfo(_NL_TIME_CODESET);
}

} // namespace

LocalTime localTimeAt(long long secondsSinceEpoch) {
    const std::tm local = localTm(secondsSinceEpoch);
    const std::chrono::year_month_day date{std::chrono::year{local.tm_year + 1900},
                                           std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
                                           std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
    return {local.tm_hour, local.tm_min, local.tm_sec,
            std::chrono::sys_days{date}.time_since_epoch().count()};
}

std::string timeTextAt(long long secondsSinceEpoch) {
    const std::tm local = localTm(secondsSinceEpoch);
    char text[128];
    // QCoreApplication has run setlocale(LC_ALL, ""), so %X follows the user's LC_TIME.
    const std::size_t length = std::strftime(text, sizeof text, "%X", &local);
    const std::string_view written(text, length);
    if (isAscii(written))
        return std::string(written);
    return toUtf8(written, timeCodeset());
}

std::string toUtf8(std::string_view text, const char* codeset) {
    constexpr const char* kReplacement = "\xEF\xBF\xBD";
    const auto failed = reinterpret_cast<iconv_t>(-1);
    const iconv_t convert = iconv_open("UTF-8", codeset);
    std::string utf8;
    if (convert == failed) {
        // An encoding the C library cannot convert: its ASCII still reads.
        for (const char c : text)
            utf8 += static_cast<unsigned char>(c) < 0x80 ? std::string(1, c) : std::string(kReplacement);
        return utf8;
    }
    char out[256];
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    while (inLeft > 0) {
        char* outAt = out;
        std::size_t outLeft = sizeof out;
        const std::size_t done = iconv(convert, &in, &inLeft, &outAt, &outLeft);
        utf8.append(out, static_cast<std::size_t>(outAt - out));
        if (done == static_cast<std::size_t>(-1) && errno != E2BIG) {
            // A byte that is no character of the encoding, or a character cut off at the end.
            utf8 += kReplacement;
            ++in;
            --inLeft;
            iconv(convert, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(convert);
    return utf8;
}

} // namespace platform::qt
