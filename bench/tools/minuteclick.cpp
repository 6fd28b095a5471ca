// SPDX-License-Identifier: MIT
// A reference sound on the wall clock: plays a clip so that it reaches the sound server's sink a
// fixed lead before each of the next minute boundaries.
//
//   minuteclick CLICK.wav COUNT [--lead-ms 150]
//       For each of the next COUNT minute boundaries (the first at least 3 s away) opens a
//       playback stream a second ahead, feeds it silence, and places CLICK.wav in that stream
//       where the server says the sink will play it at BOUNDARY - LEAD, then closes the stream
//       before the boundary. Prints one line per click:
//           click BOUNDARY_EPOCH_S LATENCY_MS ERROR_MS
//       LATENCY_MS is the stream latency the server reported when the click was written (what
//       was compensated), ERROR_MS how late the click was placed beyond that (0 when on time).
//
// Exit status: 0 on success, 1 on a sound or file error, 2 on a usage error.

#include "tests/tools/measure.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <pulse/error.h>
#include <pulse/simple.h>
#include <sndfile.h>
#include <vector>

namespace {

int usage() {
    std::fputs("usage: minuteclick CLICK.wav COUNT [--lead-ms MS]\n", stderr);
    return 2;
}

std::int64_t realtimeNs() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

void sleepUntil(std::int64_t epochNs) {
    timespec ts{static_cast<time_t>(epochNs / 1000000000), static_cast<long>(epochNs % 1000000000)};
    while (clock_nanosleep(CLOCK_REALTIME, TIMER_ABSTIME, &ts, nullptr) != 0) {
    }
}

using measure::number;

struct Clip {
    int rate = 0;
    int channels = 0;
    std::vector<std::int16_t> samples;
};

std::optional<Clip> readClip(const char* path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path, SFM_READ, &info);
    if (!file) {
        std::fprintf(stderr, "minuteclick: %s: %s\n", path, sf_strerror(nullptr));
        return std::nullopt;
    }
    Clip clip;
    clip.rate = info.samplerate;
    clip.channels = info.channels;
    clip.samples.resize(static_cast<std::size_t>(info.frames) * static_cast<std::size_t>(info.channels));
    const auto got = sf_readf_short(file, clip.samples.data(), info.frames);
    sf_close(file);
    clip.samples.resize(static_cast<std::size_t>(got) * static_cast<std::size_t>(clip.channels));
    return clip;
}

struct Placement {
    double latencyMs = 0.0;
    double errorMs = 0.0;
};

// Feeds silence, then the clip at `playAtNs` (sink time), then a little more silence.
std::optional<Placement> playAt(const Clip& clip, std::int64_t playAtNs) {
    pa_sample_spec spec{PA_SAMPLE_S16LE, static_cast<std::uint32_t>(clip.rate),
                        static_cast<std::uint8_t>(clip.channels)};
    const auto frameBytes = static_cast<std::size_t>(clip.channels) * sizeof(std::int16_t);
    const auto chunkFrames = static_cast<std::size_t>(clip.rate / 200); // 5 ms
    const auto msBytes = [&](int ms) {
        return static_cast<std::uint32_t>(static_cast<std::size_t>(clip.rate * ms / 1000) * frameBytes);
    };
    // A short, steady buffer: the write blocks until the server has room, which paces us.
    pa_buffer_attr attr{static_cast<std::uint32_t>(-1), msBytes(20), static_cast<std::uint32_t>(-1),
                        msBytes(5), static_cast<std::uint32_t>(-1)};
    int error = 0;
    pa_simple* stream = pa_simple_new(nullptr, "minuteclick", PA_STREAM_PLAYBACK, nullptr, "reference click",
                                      &spec, nullptr, &attr, &error);
    if (!stream) {
        std::fprintf(stderr, "minuteclick: %s\n", pa_strerror(error));
        return std::nullopt;
    }
    const std::size_t total = clip.samples.size() / static_cast<std::size_t>(clip.channels);
    std::vector<std::int16_t> chunk(chunkFrames * static_cast<std::size_t>(clip.channels));
    std::size_t cursor = 0; // frames of the clip written so far
    bool started = false;
    std::size_t tail = 4; // chunks of silence after the clip
    Placement placement;
    while (tail > 0) {
        std::fill(chunk.begin(), chunk.end(), std::int16_t{0});
        const pa_usec_t latency = pa_simple_get_latency(stream, &error);
        const std::int64_t chunkPlaysAt = realtimeNs() + static_cast<std::int64_t>(latency) * 1000;
        std::size_t from = chunkFrames;
        if (!started) {
            const double offset =
                static_cast<double>(playAtNs - chunkPlaysAt) * clip.rate / 1e9; // frames into this chunk
            if (offset < static_cast<double>(chunkFrames)) {
                started = true;
                from = offset > 0.0 ? static_cast<std::size_t>(std::lround(offset)) : 0;
                placement.latencyMs = static_cast<double>(latency) / 1000.0;
                placement.errorMs = offset < 0.0 ? -offset * 1000.0 / clip.rate : 0.0;
            }
        } else {
            from = 0;
        }
        if (started && cursor < total) {
            const std::size_t n = std::min(chunkFrames - from, total - cursor);
            std::copy_n(clip.samples.begin() + static_cast<std::ptrdiff_t>(cursor * clip.channels),
                        n * static_cast<std::size_t>(clip.channels),
                        chunk.begin() + static_cast<std::ptrdiff_t>(from * clip.channels));
            cursor += n;
        } else if (started) {
            --tail;
        }
        if (pa_simple_write(stream, chunk.data(), chunk.size() * sizeof(std::int16_t), &error) < 0) {
            std::fprintf(stderr, "minuteclick: %s\n", pa_strerror(error));
            pa_simple_free(stream);
            return std::nullopt;
        }
    }
    pa_simple_drain(stream, &error);
    pa_simple_free(stream);
    return placement;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return usage();
    const auto count = number(argv[2]);
    double leadMs = 150.0;
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--lead-ms") == 0 && i + 1 < argc) {
            const auto n = number(argv[++i]);
            if (!n || *n < 20.0 || *n > 900.0)
                return usage();
            leadMs = *n;
        } else {
            return usage();
        }
    }
    if (!count || *count < 1.0)
        return usage();
    const auto clip = readClip(argv[1]);
    if (!clip || clip->samples.empty() || clip->rate < 8000)
        return 1;

    constexpr std::int64_t kMinute = 60LL * 1000000000;
    std::int64_t boundary = (realtimeNs() + 3LL * 1000000000) / kMinute * kMinute + kMinute;
    const auto lead = static_cast<std::int64_t>(leadMs * 1e6);
    for (int n = 0; n < static_cast<int>(*count); ++n, boundary += kMinute) {
        sleepUntil(boundary - lead - 1000000000);
        const auto placement = playAt(*clip, boundary - lead);
        if (!placement)
            return 1;
        std::printf("click %lld %.2f %.2f\n", static_cast<long long>(boundary / 1000000000),
                    placement->latencyMs, placement->errorMs);
        std::fflush(stdout);
    }
    return 0;
}
