// SPDX-License-Identifier: MIT
#include "platform/SpinValue.h"

#include <algorithm>
#include <limits>

namespace platform {

// Turns a spin edit's text into a number and holds it to a range, keeping no state between calls.
// Reading and clamping both parse through spinNumber, while spinStep takes a value already read.
std::optional<long long> spinNumber(std::string_view text) {
    std::size_t at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    if (at == text.size())
        return std::nullopt;
    constexpr long long kLimit = std::numeric_limits<long long>::max() / 10 - 1;
    long long number = 0;
    for (; at < text.size(); ++at) {
        if (text[at] < '0' || text[at] > '9')
            return std::nullopt;
        // Stops before number * 10 + 9 can overflow. Digits past that are still checked but
        // dropped, which leaves a number far outside int for the callers to clamp.
        if (number < kLimit)
            number = number * 10 + (text[at] - '0');
    }
    return negative ? -number : number;
}

int spinValue(std::string_view text, int min, int max) {
    const std::optional<long long> number = spinNumber(text);
    if (!number)
        return min;
    return static_cast<int>(std::clamp<long long>(*number, min, max));
}

std::optional<std::string> spinClampedText(std::string_view text, int min, int max) {
    const std::optional<long long> number = spinNumber(text);
    // Text already in range is not rewritten, so "007" stays as typed.
    if (!number || (*number >= min && *number <= max))
        return std::nullopt;
    return std::to_string(std::clamp<long long>(*number, min, max));
}

bool spinAccepts(char32_t character) {
    return character == U'+' || character == U'-' || (character >= U'0' && character <= U'9');
}

std::optional<int> spinStep(int value, int delta, int min, int max) {
    // Widened first, so INT_MAX + 1 fails the range check instead of overflowing.
    const long long next = static_cast<long long>(value) + (delta > 0 ? 1 : -1);
    if (next < min || next > max)
        return std::nullopt;
    return static_cast<int>(next);
}

} // namespace platform
