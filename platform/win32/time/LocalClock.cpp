// SPDX-License-Identifier: MIT
#include "platform/win32/time/LocalClock.h"

#include "platform/win32/text/Utf16.h"

#include <cstdio>
#include <windows.h>

namespace platform::win32 {

LocalTime localTime() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return {now.wHour, now.wMinute, now.wSecond};
}

std::string timeText(const LocalTime& time) {
    SYSTEMTIME at{};
    // A fixed, valid date fills the structure; only the time of day reaches the text.
    at.wYear = 2000;
    at.wMonth = 1;
    at.wDay = 1;
    at.wHour = static_cast<WORD>(time.hour);
    at.wMinute = static_cast<WORD>(time.minute);
    at.wSecond = static_cast<WORD>(time.second);
    wchar_t text[64];
    const int length = GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, 0, &at, nullptr, text, 64);
    // The length counts the terminating null: "9:05:07" returns 8 and 7 characters are kept. Zero
    // means failure and 1 an empty text, so both go on to the fallback.
    if (length > 1)
        return narrow(std::wstring_view(text, static_cast<std::size_t>(length - 1)));
    char fallback[16];
    std::snprintf(fallback, sizeof fallback, "%d:%02d:%02d", time.hour, time.minute, time.second);
    return fallback;
}

} // namespace platform::win32
