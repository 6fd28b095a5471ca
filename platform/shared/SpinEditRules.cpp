// SPDX-License-Identifier: MIT
#include "platform/shared/SpinEditRules.h"

#include <algorithm>

namespace platform::spinedit {
namespace {

// Judges and corrects the text of a number field. spelledNumber() is the shared parser, and
// valueOf(), withinRange() and correctedOnLeave() each decide from its result what a text without
// a number means. Values stay in long long until they have been clamped to the range.
bool isSign(char c) {
    return c == '-' || c == '+';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
int bounded(long long number, int min, int max) {
    return static_cast<int>(std::clamp<long long>(number, min, max));
}

} // namespace

bool mayBeTyped(char32_t character) {
    return character == U'-' || character == U'+' || (character >= U'0' && character <= U'9');
}

bool hasNumberShape(std::string_view text) {
    if (!text.empty() && isSign(text.front()))
        text.remove_prefix(1);
    // True for no characters at all, so an empty text or a lone sign passes here and is turned
    // down later by spelledNumber().
    return std::all_of(text.begin(), text.end(), isDigit);
}

std::optional<long long> spelledNumber(std::string_view text) {
    if (!hasNumberShape(text))
        return std::nullopt;
    const bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && isSign(text.front()))
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    // Capping after each digit keeps the next multiplication by ten from overflowing, however long
    // the text is.
    constexpr long long saturation = 1LL << 40;
    long long number = 0;
    for (const char c : text)
        number = std::min(saturation, number * 10 + (c - '0'));
    return negative ? -number : number;
}

int valueOf(std::string_view text, int min, int max) {
    const std::optional<long long> number = spelledNumber(text);
    return number ? bounded(*number, min, max) : min;
}

bool withinRange(std::string_view text, int min, int max) {
    const std::optional<long long> number = spelledNumber(text);
    return number && *number >= min && *number <= max;
}

std::optional<std::string> correctedOnLeave(std::string_view text, int min, int max) {
    const std::optional<long long> number = spelledNumber(text);
    // With 0..99, "150" becomes "99", while "-" and "007" stay as typed.
    if (!number || (*number >= min && *number <= max))
        return std::nullopt;
    return std::to_string(bounded(*number, min, max));
}

int stepped(int value, int steps, int min, int max) {
    if (steps == 0)
        return value;
    // Widened before the step, so stepping up from the largest int cannot overflow.
    return bounded(static_cast<long long>(value) + (steps > 0 ? 1 : -1), min, max);
}

} // namespace platform::spinedit
