// SPDX-License-Identifier: MIT
#include "speech/PlayClip.h"

#include "platform/shared/SoundOutput.h"

#include <utility>

namespace {
// Plays clips by name through the shared sound output, calling one process-wide signal before and
// after. The signal is tested each time because calling an empty std::function throws.
speech::PlayingSignal playingSignal;
} // namespace

std::string speech::clipPath(const std::string& name) {
    return "WAV/" + name + ".wav";
}

void speech::setPlayingSignal(PlayingSignal signal) {
    playingSignal = std::move(signal);
}

void PlayClip(const std::string& name) {
    if (playingSignal)
        playingSignal(true);
    platform::soundOutput().playFile(speech::clipPath(name));
    if (playingSignal)
        playingSignal(false);
}
