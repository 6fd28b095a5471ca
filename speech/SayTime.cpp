// SPDX-License-Identifier: MIT
#include "speech/SayTime.h"

#include "platform/shared/Clock.h"
#include "speech/PlayClip.h"
#include "speech/TimePhrase.h"

void SayTime() {
    // One reading for the whole phrase, even if the minute turns while it plays.
    const platform::LocalTime now = platform::clock().now();
    for (const std::string& clip : speech::timePhrase(now.hour, now.minute))
        PlayClip(clip);
}
