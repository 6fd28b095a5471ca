// SPDX-License-Identifier: MIT
#include "schedule/SoundAhead.h"

#include "speech/ClipInventory.h"
#include "speech/TimePhrase.h"

#include <vector>

namespace schedule {

// Picks an announcement's first clip: the ring wins over the time phrase, and an empty phrase,
// when hour and minute are both out of range, gives nothing.
std::optional<std::string> openingClip(bool ring, HourMinute minute) {
    if (ring)
        return std::string(speech::kRingClip);
    const std::vector<std::string> phrase = speech::timePhrase(minute.hour, minute.minute);
    if (phrase.empty())
        return std::nullopt;
    return phrase.front();
}

} // namespace schedule
