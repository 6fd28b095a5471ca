// SPDX-License-Identifier: MIT
// Placeholder registry until the sound-server backend lands (owned by the sound work).
#include "platform/sound.h"

namespace platform {
namespace {
class SilentOutput final : public SoundOutput {
public:
    void playFile(const std::string&) override {}
};
SilentOutput silent;
SoundOutput* current = &silent;
} // namespace

SoundOutput& soundOutput() { return *current; }
void setSoundOutput(SoundOutput* replacement) { current = replacement ? replacement : &silent; }

} // namespace platform
