// SPDX-License-Identifier: MIT
#pragma once
// The spin edit's value rules, free of any toolkit: its text is its state.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// The whole number `text` spells (an optional sign, then ASCII digits), or none ("", "-", "+",
/// anything else). Digits beyond any int's range read as the nearer end of long long's.
std::optional<long long> spinNumber(std::string_view text);
/// The value shown by `text`: its number held within min..max, and `min` when it spells none.
int spinValue(std::string_view text, int min, int max);
/// What the text becomes when the focus leaves: a number beyond the range becomes that end,
/// written plainly; any other text stays as it is (empty result).
std::optional<std::string> spinClampedText(std::string_view text, int min, int max);
/// Whether a typed or pasted character may enter the text: a sign or an ASCII digit.
bool spinAccepts(char32_t character);
/// The value one step (+1 or -1) from `value`, or none at the end of the range.
std::optional<int> spinStep(int value, int delta, int min, int max);

} // namespace platform
