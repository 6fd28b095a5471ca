// SPDX-License-Identifier: MIT
// What the toolkit-free code asks of the Qt platform: the application object, the system's clock,
// the sound output and the desktop's URL handler.
#include "platform/components/TApplication.h"
#include "platform/qt/app/Application.h"
#include "platform/qt/sound/SoundModule.h"
#include "platform/qt/time/SystemClock.h"
#include "platform/shared/Clock.h"
#include "platform/shared/Shell.h"
#include "platform/shared/SoundOutput.h"

#include <QDesktopServices>
#include <QUrl>

TApplication* const Application = &platform::qt::application();

namespace platform {

Clock& systemClock() {
    static qt::SystemClock clock;
    return clock;
}

SoundOutput& systemSoundOutput() {
    // The shared clip player over PulseAudio, from the module loaded with the first sound.
    static ClipPlayer output(qt::makeSoundBackend());
    return output;
}

void openAddress(const std::string& address) {
    // StrictMode refuses a malformed address instead of guessing at it.
    const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
    if (url.isValid())
        QDesktopServices::openUrl(url);
}

} // namespace platform
