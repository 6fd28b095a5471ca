// SPDX-License-Identifier: MIT
#pragma once
// Playing one recorded clip from the clip folder, with the Say button disabled meanwhile.

#include <string>

/// The clip's file: WAV/<name>.wav, relative to the current directory.
std::string ClipPath(const std::string& name);

/// Plays the clip `name` to its end; `say1` is disabled exactly while it plays.
void PlayClip(const std::string& name);
