// SPDX-License-Identifier: MIT
// What the toolkit-free code asks of the Win32 platform: the application object, the system's
// clock, the sound output and the shell's URL handler.
#include "platform/components/TApplication.h"
#include "platform/shared/ClipPlayer.h"
#include "platform/shared/Clock.h"
#include "platform/shared/Shell.h"
#include "platform/shared/SoundOutput.h"
#include "platform/win32/app/Application.h"
#include "platform/win32/shell/OpenUrl.h"
#include "platform/win32/sound/WaveOutSound.h"
#include "platform/win32/time/SystemClock.h"

TApplication* const Application = &platform::win32::application();

namespace platform {

Clock& systemClock() {
    static win32::SystemClock clock;
    return clock;
}

SoundOutput& systemSoundOutput() {
    // The shared clip player over the wave-out device.
    static ClipPlayer output(std::make_unique<win32::WaveOutSound>());
    return output;
}

void openAddress(const std::string& address) {
    // Nothing to report to: the user sees whether the browser came.
    win32::openUrl(address);
}

} // namespace platform
