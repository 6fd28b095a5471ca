// SPDX-License-Identifier: MIT
// Plays clips one after another, as the clock says a phrase, and reports what each play did.
//
//   play_clips [--plain] [--repeat N] [--pause MS] [--prepare MS] NAME...
//   play_clips --decode NAME...
//
// Each NAME is played from WAV\NAME.wav in the working folder, by the program's wave-out
// player, or with --plain by PlaySound(SND_FILENAME | SND_SYNC) for comparison. The whole list
// is played N times (default 1), with MS of quiet after each round (default 0). With --prepare,
// each round is made ready ahead as the clock does for a minute (the sound output's prepare()
// for the first clip), MS before it plays, the message loop running meanwhile. One line per
// play: "NAME OUTCOME START_MS END_MS" (outcome played, default or silent; --plain: played or
// failed), times from the program's start. --decode plays nothing and prints what each file
// decodes to: "NAME missing|unplayable" or "NAME FORMAT_TAG RATE BITS CHANNELS MS".

#include "platform/win32/sound/WaveFile.h"
#include "platform/win32/sound/WaveOutSound.h"
#include "platform/win32/text/Utf16.h"

#include <cstdio>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>
#include <windows.h>
// These need windows.h before them.
#include <mmsystem.h>

namespace {

const char* outcomeName(platform::win32::WaveOutSound::Outcome outcome) {
    using Outcome = platform::win32::WaveOutSound::Outcome;
    switch (outcome) {
    case Outcome::Played:
        return "played";
    case Outcome::DefaultSound:
        return "default";
    case Outcome::Silent:
        return "silent";
    }
    return "?";
}

// Waits `ms` in a message loop, as the clock is between two phrases: the sound's own timers run.
void pause(DWORD ms) {
    const ULONGLONG until = GetTickCount64() + ms;
    for (ULONGLONG now = GetTickCount64(); now < until; now = GetTickCount64()) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(until - now), QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
    }
}

int printDecoded(const std::vector<std::wstring>& names) {
    using Status = platform::win32::WaveFileResult::Status;
    for (const std::wstring& name : names) {
        const auto file = platform::win32::readWaveFile(L"WAV\\" + name + L".wav");
        const std::string utf8 = platform::win32::narrow(name);
        if (file.status != Status::Decoded) {
            std::printf("%s %s\n", utf8.c_str(), file.status == Status::Missing ? "missing" : "unplayable");
            continue;
        }
        const WAVEFORMATEX& format = file.clip.waveFormat();
        std::printf("%s %u %lu %u %u %lu\n", utf8.c_str(), format.wFormatTag, format.nSamplesPerSec,
                    format.wBitsPerSample, format.nChannels, file.clip.durationMs());
    }
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    bool plain = false;
    bool decodeOnly = false;
    int repeat = 1;
    DWORD pauseMs = 0;
    DWORD prepareMs = 0;
    bool prepare = false;
    std::vector<std::wstring> names;
    for (int i = 1; i < argc; ++i) {
        const std::wstring arg = argv[i];
        if (arg == L"--decode") {
            decodeOnly = true;
        } else if (arg == L"--plain") {
            plain = true;
        } else if (arg == L"--repeat" && i + 1 < argc) {
            repeat = _wtoi(argv[++i]);
        } else if (arg == L"--prepare" && i + 1 < argc) {
            prepare = true;
            prepareMs = static_cast<DWORD>(_wtoi(argv[++i]));
        } else if (arg == L"--pause" && i + 1 < argc) {
            pauseMs = static_cast<DWORD>(_wtoi(argv[++i]));
        } else {
            names.push_back(arg);
        }
    }
    if (names.empty() || repeat < 1) {
        std::fputs("usage: play_clips [--plain] [--repeat N] [--pause MS] [--prepare MS] NAME...\n", stderr);
        return 2;
    }
    if (decodeOnly)
        return printDecoded(names);
    auto owned = std::make_unique<platform::win32::WaveOutSound>();
    platform::win32::WaveOutSound& backend = *owned;
    platform::ClipPlayer sound(std::move(owned));
    const ULONGLONG start = GetTickCount64();
    for (int round = 0; round < repeat; ++round) {
        if (prepare) {
            sound.prepare(platform::win32::narrow(L"WAV\\" + names.front() + L".wav"));
            pause(prepareMs);
        }
        for (const std::wstring& name : names) {
            const std::wstring path = L"WAV\\" + name + L".wav";
            const ULONGLONG began = GetTickCount64() - start;
            const char* outcome = nullptr;
            if (plain) {
                outcome = PlaySoundW(path.c_str(), nullptr, SND_FILENAME | SND_SYNC | SND_NODEFAULT)
                              ? "played"
                              : "failed";
            } else {
                sound.playFile(platform::win32::narrow(path));
                outcome = outcomeName(backend.lastOutcome());
            }
            std::printf("%s %s %llu %llu\n", platform::win32::narrow(name).c_str(), outcome, began,
                        GetTickCount64() - start);
            std::fflush(stdout);
        }
        if (pauseMs)
            pause(pauseMs); // the quiet that ends a phrase, so the decoder can tell phrases apart
    }
    return 0;
}
