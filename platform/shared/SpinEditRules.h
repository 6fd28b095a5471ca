// SPDX-License-Identifier: MIT
#pragma once
// The spin edit's value rules, the same for every toolkit: what may be typed, what a text is worth,
// what a step and leaving the control do to it.

#include <optional>
#include <string>
#include <string_view>

namespace platform::spinedit {

/// An optional sign followed by ASCII digits only (possibly none yet): all that may be typed.
bool hasNumberShape(std::string_view text);

/// Whether one typed or pasted character may enter the text: a sign or an ASCII digit (where the
/// sign stands is for hasNumberShape to say).
bool mayBeTyped(char32_t character);

/// The whole number `text` spells, if it spells one. A digit string too long for an int still
/// reads as a number beyond any range (saturated), never as "no number".
std::optional<long long> spelledNumber(std::string_view text);

/// The control's Value for `text`: its number held within min..max, `min` when it spells none.
int valueOf(std::string_view text, int min, int max);

/// True when `text` spells a number within min..max (the typing is then complete).
bool withinRange(std::string_view text, int min, int max);

/// The text that leaving the control puts in place of `text`: the nearer end for a number beyond
/// the range; nothing for a number within it or a text that spells none (left as it is).
std::optional<std::string> correctedOnLeave(std::string_view text, int min, int max);

/// One step up (`steps` > 0) or down (< 0) from `value`, by one whatever `steps` says, stopping at
/// the ends: the value that results, equal to `value` at an end or for no step.
int stepped(int value, int steps, int min, int max);

} // namespace platform::spinedit
