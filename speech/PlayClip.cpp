// SPDX-License-Identifier: MIT
#include "speech/PlayClip.h"

#include "app/Unit1.h"
#include "platform/shared/sound.h"

std::string speech::clipPath(const std::string& name) {
    return "WAV/" + name + ".wav";
}

void PlayClip(const std::string& name) {
    Form1->say1->setEnabled(false);
    platform::soundOutput().playFile(speech::clipPath(name));
    Form1->say1->setEnabled(true);
}
