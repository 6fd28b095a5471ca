// SPDX-License-Identifier: MIT
#pragma once
// Saying the current local time aloud.

/// Reads the local time once and plays its phrase clip by clip; returns after the last clip.
void SayTime();
