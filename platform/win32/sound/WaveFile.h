// SPDX-License-Identifier: MIT
#pragma once
// A WAV file read whole and decoded to samples the wave-out device takes.

#include <memory>
#include <string>
#include <vector>
#include <windows.h>
// These need windows.h before them.
#include <mmreg.h>

namespace platform::win32 {

/// Decoded samples in a format waveOut plays as it is: PCM or IEEE float.
struct PcmClip {
    std::vector<unsigned char> format; ///< a WAVEFORMATEX, with its extra bytes when it has any
    std::shared_ptr<const std::vector<char>> samples;

    const WAVEFORMATEX& waveFormat() const { return *reinterpret_cast<const WAVEFORMATEX*>(format.data()); }
    /// Length of the sound in milliseconds, rounded up.
    DWORD durationMs() const;
};

struct WaveFileResult {
    enum class Status { Decoded, Missing, Unplayable };
    Status status = Status::Unplayable;
    PcmClip clip; ///< only for Decoded
};

/// Reads the file at `path` and decodes it. Missing: there is no such file (or folder on its
/// path). Unplayable: anything else that does not give samples, e.g. a folder, a device, a file
/// larger than a clip could be, a broken RIFF, a format no installed codec decodes, no samples.
///
/// The file is read into memory and parsed there (mmio over a memory file), so a file that
/// changes while it is read cannot make the parser read past what was read; compressed formats
/// (ADPCM, A-law, mu-law, ...) are decoded to PCM by the system's audio codecs (ACM).
WaveFileResult readWaveFile(const std::wstring& path);

} // namespace platform::win32
