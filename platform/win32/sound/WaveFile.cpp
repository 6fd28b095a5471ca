// SPDX-License-Identifier: MIT
#include "platform/win32/sound/WaveFile.h"

#include <algorithm>
#include <cstring>
#include <mmsystem.h>
#include <msacm.h>
#include <optional>

namespace platform::win32 {
namespace {

using Status = WaveFileResult::Status;

// A clip is a second or two; this is minutes of CD audio. Anything larger is not one of ours.
constexpr LONGLONG kMaxFileBytes = 32LL * 1024 * 1024;

// Closes the file on every way out of readWhole. The empty state is INVALID_HANDLE_VALUE because
// that, not null, is what CreateFileW returns on failure.
struct Handle {
    HANDLE value = INVALID_HANDLE_VALUE;
    ~Handle() {
        if (value != INVALID_HANDLE_VALUE)
            CloseHandle(value);
    }
};

// Closes the memory file when parseRiff returns. The bytes it reads belong to the caller and stay
// valid afterwards.
struct MmioFile {
    HMMIO value = nullptr;
    ~MmioFile() {
        if (value)
            mmioClose(value, 0);
    }
};

// Closes the conversion stream on each return from decodeWithAcm; a prepared header must be
// unprepared before that.
struct AcmStream {
    HACMSTREAM value = nullptr;
    ~AcmStream() {
        if (value)
            acmStreamClose(value, 0);
    }
};

// Other errors, such as denied access or a sharing violation, count as Unplayable.
bool isMissing(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME ||
           error == ERROR_BAD_NETPATH;
}

// The whole file, or the reason there is none.
std::optional<std::vector<char>> readWhole(const std::wstring& path, Status& failure) {
    // Set up front so that the later returns need not touch it; only an error accepted by
    // isMissing changes it.
    failure = Status::Unplayable;
    Handle file;
    // No FILE_FLAG_BACKUP_SEMANTICS: a folder named like a clip fails to open instead.
    file.value = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file.value == INVALID_HANDLE_VALUE) {
        if (isMissing(GetLastError()))
            failure = Status::Missing;
        return std::nullopt;
    }
    // A pipe or a device could keep a read waiting for ever.
    if (GetFileType(file.value) != FILE_TYPE_DISK)
        return std::nullopt;
    LARGE_INTEGER size{};
    // An empty file is refused here, and the upper limit also keeps the size within the DWORD and
    // LONG it is cast to later.
    if (!GetFileSizeEx(file.value, &size) || size.QuadPart <= 0 || size.QuadPart > kMaxFileBytes)
        return std::nullopt;
    std::vector<char> bytes(static_cast<std::size_t>(size.QuadPart));
    DWORD read = 0;
    if (!ReadFile(file.value, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr))
        return std::nullopt;
    // The file may have become shorter since its size was asked for.
    bytes.resize(read);
    return bytes;
}

// The format is a copy, but data points into the buffer given to parseRiff, so that buffer must
// outlive this object and keep its storage.
struct RiffWave {
    std::vector<unsigned char> format;
    const char* data = nullptr;
    std::size_t dataBytes = 0;
    std::optional<DWORD> frames; ///< from the "fact" chunk, when there is one
};

// The "fmt " and "data" chunks of a RIFF WAVE held in `bytes`.
std::optional<RiffWave> parseRiff(std::vector<char>& bytes) {
    MMIOINFO info{};
    // Lets the mmio functions walk the chunks of the buffer as if it were a file.
    info.fccIOProc = FOURCC_MEM;
    info.pchBuffer = bytes.data();
    info.cchBuffer = static_cast<LONG>(bytes.size());
    MmioFile mmio;
    mmio.value = mmioOpenW(nullptr, &info, MMIO_READ);
    if (!mmio.value)
        return std::nullopt;

    MMCKINFO riff{};
    riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
    if (mmioDescend(mmio.value, &riff, nullptr, MMIO_FINDRIFF) != MMSYSERR_NOERROR)
        return std::nullopt;

    MMCKINFO chunk{};
    chunk.ckid = mmioFOURCC('f', 'm', 't', ' ');
    if (mmioDescend(mmio.value, &chunk, &riff, MMIO_FINDCHUNK) != MMSYSERR_NOERROR ||
        chunk.cksize < sizeof(PCMWAVEFORMAT) || chunk.cksize > 1024)
        return std::nullopt;
    RiffWave wave;
    // Room for a whole WAVEFORMATEX even when the file wrote the shorter PCMWAVEFORMAT.
    wave.format.assign(std::max<std::size_t>(chunk.cksize, sizeof(WAVEFORMATEX)), 0);
    const LONG formatBytes = static_cast<LONG>(chunk.cksize);
    if (mmioRead(mmio.value, reinterpret_cast<HPSTR>(wave.format.data()), formatBytes) != formatBytes)
        return std::nullopt;
    auto* format = reinterpret_cast<WAVEFORMATEX*>(wave.format.data());
    // cbSize counts the bytes that follow the 18 of WAVEFORMATEX: in a 20-byte chunk a cbSize of 2
    // fits, while 4 would reach past the chunk and is refused.
    if (chunk.cksize < sizeof(WAVEFORMATEX))
        format->cbSize = 0;
    else if (sizeof(WAVEFORMATEX) + format->cbSize > chunk.cksize)
        return std::nullopt;
    // Block size and byte rate serve as divisors later, so zero must not get through.
    if (format->nChannels == 0 || format->nSamplesPerSec == 0 || format->nBlockAlign == 0 ||
        format->nAvgBytesPerSec == 0)
        return std::nullopt;
    // Moves to the end of the format chunk, so that the next search begins at a chunk header.
    mmioAscend(mmio.value, &chunk, 0);

    // Compressed formats fill their last block up; "fact" tells how many frames are real.
    const LONG afterFormat = mmioSeek(mmio.value, 0, SEEK_CUR);
    chunk.ckid = mmioFOURCC('f', 'a', 'c', 't');
    if (mmioDescend(mmio.value, &chunk, &riff, MMIO_FINDCHUNK) == MMSYSERR_NOERROR && chunk.cksize >= 4) {
        DWORD frames = 0;
        if (mmioRead(mmio.value, reinterpret_cast<HPSTR>(&frames), 4) == 4)
            wave.frames = frames;
        mmioAscend(mmio.value, &chunk, 0);
    } else {
        // The failed search has moved the position, so it goes back to just after the format
        // chunk; otherwise the search for the samples could start beyond them.
        mmioSeek(mmio.value, afterFormat, SEEK_SET);
    }

    chunk.ckid = mmioFOURCC('d', 'a', 't', 'a');
    if (mmioDescend(mmio.value, &chunk, &riff, MMIO_FINDCHUNK) != MMSYSERR_NOERROR)
        return std::nullopt;
    // A recorder that stopped early leaves a size beyond the end: play what is there.
    const std::size_t offset = chunk.dwDataOffset;
    if (offset >= bytes.size())
        return std::nullopt;
    wave.data = bytes.data() + offset;
    // In a file of 1,042 bytes whose samples start at 44, a claimed size of 4,000 is cut to 998.
    wave.dataBytes = std::min<std::size_t>(chunk.cksize, bytes.size() - offset);
    // Only whole blocks are kept: with a block size of 4, those 998 bytes become 996.
    wave.dataBytes -= wave.dataBytes % format->nBlockAlign;
    if (wave.dataBytes == 0)
        return std::nullopt;
    return wave;
}

// The format tag alone decides; whatever is not listed goes through decodeWithAcm.
bool playsAsIs(const WAVEFORMATEX& format) {
    return format.wFormatTag == WAVE_FORMAT_PCM || format.wFormatTag == WAVE_FORMAT_IEEE_FLOAT ||
           format.wFormatTag == WAVE_FORMAT_EXTENSIBLE;
}

// Decodes a compressed format to the PCM the system's codec suggests for it.
std::optional<PcmClip> decodeWithAcm(const RiffWave& wave) {
    auto* source = reinterpret_cast<WAVEFORMATEX*>(const_cast<unsigned char*>(wave.format.data()));
    WAVEFORMATEX pcm{};
    pcm.wFormatTag = WAVE_FORMAT_PCM;
    // Only the tag is prescribed. The codec fills in the rate, channels and sample size, so pcm is
    // not usable before this succeeds.
    if (acmFormatSuggest(nullptr, source, &pcm, sizeof(pcm), ACM_FORMATSUGGESTF_WFORMATTAG) != 0)
        return std::nullopt;
    AcmStream stream;
    if (acmStreamOpen(&stream.value, nullptr, source, &pcm, nullptr, 0, 0, ACM_STREAMOPENF_NONREALTIME) != 0)
        return std::nullopt;
    DWORD outBytes = 0;
    // Asks how large the output buffer must be for this much input; the length really written
    // comes back in cbDstLengthUsed.
    if (acmStreamSize(stream.value, static_cast<DWORD>(wave.dataBytes), &outBytes, ACM_STREAMSIZEF_SOURCE) !=
            0 ||
        outBytes == 0)
        return std::nullopt;
    // The header wants a writable source pointer, so the codec is given a copy.
    std::vector<char> in(wave.data, wave.data + wave.dataBytes);
    auto out = std::make_shared<std::vector<char>>(outBytes);
    ACMSTREAMHEADER header{};
    header.cbStruct = sizeof(header);
    header.pbSrc = reinterpret_cast<LPBYTE>(in.data());
    header.cbSrcLength = static_cast<DWORD>(in.size());
    header.pbDst = reinterpret_cast<LPBYTE>(out->data());
    header.cbDstLength = outBytes;
    if (acmStreamPrepareHeader(stream.value, &header, 0) != 0)
        return std::nullopt;
    // Start and end are both flagged because the whole sound goes through in one call, which also
    // makes the codec hand over what it still holds.
    const MMRESULT converted =
        acmStreamConvert(stream.value, &header, ACM_STREAMCONVERTF_START | ACM_STREAMCONVERTF_END);
    // Done before the result is checked, so that a failed conversion also releases the header
    // while its buffers and stream still exist.
    acmStreamUnprepareHeader(stream.value, &header, 0);
    if (converted != 0 || header.cbDstLengthUsed == 0)
        return std::nullopt;
    std::size_t used = header.cbDstLengthUsed - header.cbDstLengthUsed % pcm.nBlockAlign;
    // Drops the padding of the last block: with 4-byte frames, 10,000 decoded bytes and a count of
    // 2,400 frames leave 9,600.
    if (wave.frames)
        used = std::min<std::size_t>(used, static_cast<std::size_t>(*wave.frames) * pcm.nBlockAlign);
    out->resize(used);
    if (out->empty())
        return std::nullopt;
    PcmClip clip;
    clip.format.resize(sizeof(WAVEFORMATEX));
    pcm.cbSize = 0;
    std::memcpy(clip.format.data(), &pcm, sizeof(pcm));
    clip.samples = std::move(out);
    return clip;
}

} // namespace

DWORD PcmClip::durationMs() const {
    const unsigned long long bytes = samples ? samples->size() : 0;
    const unsigned long long perSecond = waveFormat().nAvgBytesPerSec;
    return perSecond ? static_cast<DWORD>((bytes * 1000 + perSecond - 1) / perSecond) : 0;
}

// Runs readWhole, parseRiff and, for compressed formats, decodeWithAcm, each step relying on the
// one before. Only a failed read sets its own reason; a failure in the later steps returns the
// result with the status it was constructed with. Decoded is set last, once the clip is filled.
WaveFileResult readWaveFile(const std::wstring& path) {
    WaveFileResult result;
    Status failure = Status::Unplayable;
    std::optional<std::vector<char>> bytes = readWhole(path, failure);
    if (!bytes) {
        result.status = failure;
        return result;
    }
    std::optional<RiffWave> wave = parseRiff(*bytes);
    if (!wave)
        return result;
    // The cast holds because parseRiff makes the format buffer at least as large as WAVEFORMATEX.
    const auto& format = *reinterpret_cast<const WAVEFORMATEX*>(wave->format.data());
    if (playsAsIs(format)) {
        result.clip.format = wave->format;
        // The samples are copied because wave->data points into bytes, which is gone when this
        // function returns.
        result.clip.samples = std::make_shared<std::vector<char>>(wave->data, wave->data + wave->dataBytes);
    } else {
        std::optional<PcmClip> decoded = decodeWithAcm(*wave);
        if (!decoded)
            return result;
        result.clip = std::move(*decoded);
    }
    result.status = Status::Decoded;
    return result;
}

} // namespace platform::win32
