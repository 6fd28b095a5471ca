// SPDX-License-Identifier: MIT
#pragma once
// Playing one recorded clip from the clip folder, with the Say button disabled meanwhile.

#include <string>

namespace speech {

/// The clip's file: WAV/<name>.wav, relative to the current directory.
std::string clipPath(const std::string& name);

} // namespace speech

/// Plays the clip `name` to its end; `say1` is disabled exactly while it plays.
void PlayClip(const std::string& name);
