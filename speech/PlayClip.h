// SPDX-License-Identifier: MIT
#pragma once
// Playing one recorded clip from the clip folder, with the Say button disabled meanwhile.

#include <functional>
#include <string>

namespace speech {

/// The clip's file: WAV/<name>.wav, relative to the current directory.
std::string clipPath(const std::string& name);

/// Told true as a clip starts and false as it ends; the window disables its Say button with it.
using PlayingSignal = std::function<void(bool playing)>;
/// Installs the signal PlayClip gives; an empty one (the default) tells nobody.
void setPlayingSignal(PlayingSignal signal);

} // namespace speech

/// Plays the clip `name` to its end; the playing signal is true exactly while it plays.
void PlayClip(const std::string& name);
