// SPDX-License-Identifier: MIT
#pragma once
// What waits for the sound. While a phrase is heard the program keeps serving its window (it
// repaints, it answers the accessibility bus), but what the user or the clock asks of it is
// acted on only once the phrase has ended, in the order it came, as if the program had been
// busy all along: the clock's tick, and the tray's activations over D-Bus. (Keys, clicks and a
// close of the window stay in the window system's queue meanwhile.)

#include <functional>

namespace platform::qt {

/// True on the application's thread while a call of the sound output runs, and from the start
/// of a sound until its phrase has ended.
bool soundPlaying();

/// Runs `call` at once, or, while a sound plays, on the event loop once the phrase has ended
/// (calls held meanwhile run in the order they came). Application's thread only.
void afterSound(std::function<void()> call);

/// For the sound output: marks a call of it in progress for its lifetime.
class SoundCall {
public:
    SoundCall();
    ~SoundCall();
    SoundCall(const SoundCall&) = delete;
    SoundCall& operator=(const SoundCall&) = delete;

private:
    bool counted_;
};

/// For the sound output: a phrase has begun (its first sound is being handed over), or has
/// ended (the last of it has been heard). What was held runs once neither a call nor a phrase
/// is in progress.
void setPhraseOpen(bool open);

} // namespace platform::qt
