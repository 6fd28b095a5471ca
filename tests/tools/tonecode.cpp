// SPDX-License-Identifier: MIT
// Tone-coded clips: writes each of the program's clips as a sine of its own frequency, and reads a
// recording back into the clips that were heard, with the gaps between them.
//
//   tonecode names
//       prints the clip names, one a line: NAME FREQ_HZ
//   tonecode make DIR [--ms 120] [--rate 22050] [--channels 1] [--format s16] [--amp 0.5] [NAME...]
//       writes DIR/NAME.wav (making DIR if need be) for every clip, or only the NAMEs given: a
//       pure sine of the clip's frequency, 3 ms raised-cosine fade in and out, no silence inside.
//       Formats: u8 s16 s24 s32 float double ulaw alaw ima_adpcm ms_adpcm. Clips whose frequency
//       the rate cannot carry are refused.
//   tonecode decode REC.wav [--threshold 0.005]
//       prints, in the order heard, one line per sound (times in ms from the start of REC.wav):
//           NAME START_MS END_MS       a clip, by its name
//           ? START_MS END_MS          a sound that matches no clip (a bell, noise)
//       then one line per pair of consecutive clips with no other sound between them:
//           gap PREV NEXT GAP_MS       silence from the end of PREV to the start of NEXT
//       and a last summary line (all zero when there are no gaps):
//           gaps COUNT P50_MS P95_MS MAX_MS
//       A clip is recognised from about 30 ms of its tone on; two plays of the same clip with no
//       silence between them read as one longer clip.
//
// Exit status: 0 on success, 1 when a file cannot be read or written, 2 on a usage error.

#include "speech/ClipInventory.h"
#include "tests/tools/measure.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <numbers>
#include <optional>
#include <sndfile.h>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const auto& kNames = speech::kClipNames;

double frequencyOf(std::size_t index) {
    return 400.0 + 200.0 * static_cast<double>(index);
}

int usage() {
    std::fputs("usage: tonecode names\n"
               "       tonecode make DIR [--ms N] [--rate HZ] [--channels N] [--format F] [--amp A] "
               "[NAME...]\n"
               "       tonecode decode REC.wav [--threshold T]\n",
               stderr);
    return 2;
}

std::optional<int> formatCode(std::string_view name) {
    struct Entry {
        std::string_view name;
        int code;
    };
    static constexpr Entry kFormats[] = {
        {"u8", SF_FORMAT_PCM_U8},        {"s16", SF_FORMAT_PCM_16},  {"s24", SF_FORMAT_PCM_24},
        {"s32", SF_FORMAT_PCM_32},       {"float", SF_FORMAT_FLOAT}, {"double", SF_FORMAT_DOUBLE},
        {"ulaw", SF_FORMAT_ULAW},        {"alaw", SF_FORMAT_ALAW},   {"ima_adpcm", SF_FORMAT_IMA_ADPCM},
        {"ms_adpcm", SF_FORMAT_MS_ADPCM}};
    for (const auto& e : kFormats) {
        if (e.name == name) {
            return e.code;
        }
    }
    return std::nullopt;
}

using measure::number;
using measure::percentile;

bool writeClip(const std::string& path, double freq, double ms, int rate, int channels, int format,
               double amp) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) {
        std::fprintf(stderr, "tonecode: %s: %s\n", path.c_str(), sf_strerror(nullptr));
        return false;
    }
    const auto frames = static_cast<std::size_t>(std::lround(ms * rate / 1000.0));
    const auto fade = static_cast<std::size_t>(std::lround(0.003 * rate));
    std::vector<float> data(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < frames; ++i) {
        double gain = 1.0;
        const std::size_t fromEnd = frames - 1 - i;
        const std::size_t edge = std::min(i, fromEnd);
        if (edge < fade) {
            gain = 0.5 -
                   0.5 * std::cos(std::numbers::pi * static_cast<double>(edge) / static_cast<double>(fade));
        }
        const double t = static_cast<double>(i) / rate;
        const auto v = static_cast<float>(amp * gain * std::sin(2.0 * std::numbers::pi * freq * t));
        for (int c = 0; c < channels; ++c) {
            data[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] = v;
        }
    }
    const auto written = sf_writef_float(file, data.data(), static_cast<sf_count_t>(frames));
    const bool ok = written == static_cast<sf_count_t>(frames);
    if (!ok) {
        std::fprintf(stderr, "tonecode: %s: %s\n", path.c_str(), sf_strerror(file));
    }
    return sf_close(file) == 0 && ok;
}

int make(int argc, char** argv) {
    if (argc < 1) {
        return usage();
    }
    const std::string dir = argv[0];
    double ms = 120.0;
    double rate = 22050.0;
    double channels = 1.0;
    double amp = 0.5;
    int format = SF_FORMAT_PCM_16;
    std::vector<std::size_t> chosen;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.starts_with("--")) {
            if (i + 1 >= argc) {
                return usage();
            }
            const char* value = argv[++i];
            if (arg == "--format") {
                const auto code = formatCode(value);
                if (!code) {
                    return usage();
                }
                format = *code;
                continue;
            }
            const auto n = number(value);
            if (!n) {
                return usage();
            }
            if (arg == "--ms") {
                ms = *n;
            } else if (arg == "--rate") {
                rate = *n;
            } else if (arg == "--channels") {
                channels = *n;
            } else if (arg == "--amp") {
                amp = *n;
            } else {
                return usage();
            }
            continue;
        }
        const auto it = std::find(kNames.begin(), kNames.end(), arg);
        if (it == kNames.end()) {
            std::fprintf(stderr, "tonecode: no clip named %s\n", argv[i]);
            return 2;
        }
        chosen.push_back(static_cast<std::size_t>(it - kNames.begin()));
    }
    if (ms < 10.0 || ms > 600000.0 || rate < 1000.0 || rate > 384000.0 || channels < 1.0 || channels > 8.0 ||
        amp <= 0.0 || amp > 1.0) {
        return usage();
    }
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) {
        std::fprintf(stderr, "tonecode: %s: %s\n", dir.c_str(), error.message().c_str());
        return 1;
    }
    if (chosen.empty()) {
        for (std::size_t i = 0; i < kNames.size(); ++i) {
            chosen.push_back(i);
        }
    }
    for (const auto index : chosen) {
        if (frequencyOf(index) >= 0.45 * rate) {
            std::fprintf(stderr, "tonecode: clip %s (%.0f Hz) does not fit a rate of %.0f Hz\n",
                         std::string(kNames[index]).c_str(), frequencyOf(index), rate);
            return 2;
        }
        const std::string path = dir + "/" + std::string(kNames[index]) + ".wav";
        if (!writeClip(path, frequencyOf(index), ms, static_cast<int>(rate), static_cast<int>(channels),
                       format, amp)) {
            return 1;
        }
    }
    return 0;
}

// ---- decoding ----

constexpr int kUnknown = -1;
constexpr int kSilent = -2;

struct Sound {
    int label;         // clip index, or kUnknown
    std::size_t start; // first sample above the threshold
    std::size_t end;   // one past the last such sample
};

std::optional<std::vector<float>> readMono(const char* path, int& rate) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path, SFM_READ, &info);
    if (!file) {
        std::fprintf(stderr, "tonecode: %s: %s\n", path, sf_strerror(nullptr));
        return std::nullopt;
    }
    rate = info.samplerate;
    const auto channels = static_cast<std::size_t>(info.channels);
    std::vector<float> mono;
    std::vector<float> block(4096 * channels);
    for (;;) {
        const auto got = sf_readf_float(file, block.data(), 4096);
        if (got <= 0) {
            break;
        }
        for (sf_count_t i = 0; i < got; ++i) {
            float sum = 0.0F;
            for (std::size_t c = 0; c < channels; ++c) {
                sum += block[static_cast<std::size_t>(i) * channels + c];
            }
            mono.push_back(sum / static_cast<float>(channels));
        }
    }
    sf_close(file);
    return mono;
}

// Labels one analysis window: the clip whose frequency holds nearly all of its energy.
class Classifier {
public:
    Classifier(int rate, std::size_t length, double threshold) : window_(length), threshold_(threshold) {
        double sum = 0.0;
        double sumSquares = 0.0;
        for (std::size_t n = 0; n < length; ++n) {
            window_[n] = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(n) /
                                              static_cast<double>(length));
            sum += window_[n];
            sumSquares += window_[n] * window_[n];
        }
        // A pure sine at the probed frequency gives purity 1.
        norm_ = 2.0 * sumSquares / (sum * sum);
        windowEnergy_ = sumSquares;
        for (std::size_t i = 0; i < kNames.size(); ++i) {
            if (frequencyOf(i) < 0.45 * rate) {
                coeffs_.push_back(2.0 * std::cos(2.0 * std::numbers::pi * frequencyOf(i) / rate));
            }
        }
        scratch_.resize(length);
    }

    int label(const float* x) {
        double energy = 0.0;
        for (std::size_t n = 0; n < window_.size(); ++n) {
            scratch_[n] = x[n] * window_[n];
            energy += scratch_[n] * scratch_[n];
        }
        if (std::sqrt(energy / windowEnergy_) < threshold_) {
            return kSilent;
        }
        int best = kUnknown;
        double bestPower = 0.0;
        for (std::size_t i = 0; i < coeffs_.size(); ++i) {
            double s1 = 0.0;
            double s2 = 0.0;
            for (const double v : scratch_) {
                const double s = v + coeffs_[i] * s1 - s2;
                s2 = s1;
                s1 = s;
            }
            const double power = s1 * s1 + s2 * s2 - coeffs_[i] * s1 * s2;
            if (power > bestPower) {
                bestPower = power;
                best = static_cast<int>(i);
            }
        }
        return bestPower * norm_ / energy >= kPurity ? best : kUnknown;
    }

private:
    static constexpr double kPurity = 0.9;
    std::vector<double> window_;
    std::vector<double> scratch_;
    std::vector<double> coeffs_;
    double threshold_;
    double norm_ = 1.0;
    double windowEnergy_ = 1.0;
};

struct Run {
    int label;
    std::size_t first; // window indices, inclusive
    std::size_t last;
};

std::vector<Sound> decodeSamples(const std::vector<float>& x, int rate, double threshold) {
    const auto win = static_cast<std::size_t>(std::lround(0.010 * rate));
    const auto hop = std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(0.0025 * rate)));
    const auto bridge = static_cast<std::size_t>(std::lround(0.002 * rate));
    const auto energySpan = std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(0.0025 * rate)));
    const std::size_t minRun = 3;  // windows that agree before a label counts
    const std::size_t minClip = 9; // fewer (about 30 ms of sound) are taken as part of another sound
    std::vector<Sound> sounds;
    if (x.size() < win) {
        return sounds;
    }

    // Regions of sound: samples above the threshold, with holes shorter than `bridge` closed.
    struct Region {
        std::size_t begin;
        std::size_t end;
    };
    std::vector<Region> regions;
    for (std::size_t n = 0; n < x.size(); ++n) {
        if (std::fabs(x[n]) <= threshold) {
            continue;
        }
        if (!regions.empty() && n - regions.back().end <= bridge) {
            regions.back().end = n + 1;
        } else {
            regions.push_back({n, n + 1});
        }
    }

    Classifier classifier(rate, win, threshold);
    for (const auto& region : regions) {
        // Windows centred inside the region.
        std::vector<int> labels;
        std::vector<std::size_t> centres;
        for (std::size_t start = region.begin > win / 2 ? region.begin - win / 2 : 0;
             start + win <= x.size() && start + win / 2 < region.end; start += hop) {
            labels.push_back(classifier.label(x.data() + start));
            centres.push_back(start + win / 2);
        }
        // Runs of agreeing windows; short ones are transitions between sounds.
        std::vector<Run> runs;
        for (std::size_t k = 0; k < labels.size(); ++k) {
            if (!runs.empty() && runs.back().label == labels[k]) {
                runs.back().last = k;
            } else {
                runs.push_back({labels[k], k, k});
            }
        }
        std::vector<Run> stable;
        for (auto run : runs) {
            const std::size_t length = run.last - run.first + 1;
            if (length < minRun || run.label == kSilent) {
                continue;
            }
            if (run.label >= 0 && length < minClip) {
                run.label = kUnknown;
            }
            if (!stable.empty() && stable.back().label == run.label) {
                stable.back().last = run.last;
            } else {
                stable.push_back(run);
            }
        }
        if (stable.empty()) {
            stable.push_back({kUnknown, 0, labels.empty() ? 0 : labels.size() - 1});
        }
        // Split where the label changes, at the quietest point of the transition (the clips fade).
        std::vector<std::size_t> cuts{region.begin};
        for (std::size_t r = 1; r < stable.size(); ++r) {
            const std::size_t lo = std::max(region.begin, centres[stable[r - 1].last] -
                                                              std::min(centres[stable[r - 1].last], win / 2));
            const std::size_t hi = std::min(region.end, centres[stable[r].first] + win / 2);
            std::size_t best = lo;
            double bestEnergy = INFINITY;
            for (std::size_t n = lo; n + energySpan <= hi; ++n) {
                double e = 0.0;
                for (std::size_t m = n; m < n + energySpan; ++m) {
                    e += double(x[m]) * x[m];
                }
                if (e < bestEnergy) {
                    bestEnergy = e;
                    best = n + energySpan / 2;
                }
            }
            cuts.push_back(std::max(best, cuts.back()));
        }
        cuts.push_back(region.end);
        for (std::size_t r = 0; r < stable.size(); ++r) {
            std::size_t begin = cuts[r];
            std::size_t end = cuts[r + 1];
            while (begin < end && std::fabs(x[begin]) <= threshold) {
                ++begin;
            }
            while (end > begin && std::fabs(x[end - 1]) <= threshold) {
                --end;
            }
            if (end <= begin) {
                continue;
            }
            if (!sounds.empty() && sounds.back().label == stable[r].label) {
                // A sound that matches no clip may pause briefly inside; keep it whole.
                const std::size_t joinable =
                    stable[r].label == kUnknown ? static_cast<std::size_t>(rate / 20) : bridge;
                if (begin - sounds.back().end <= joinable) {
                    sounds.back().end = end;
                    continue;
                }
            }
            sounds.push_back({stable[r].label, begin, end});
        }
    }
    // Specks of noise too short to classify are dropped.
    const auto speck = static_cast<std::size_t>(std::lround(0.003 * rate));
    std::erase_if(sounds, [&](const Sound& s) { return s.label == kUnknown && s.end - s.start < speck; });
    return sounds;
}

int decode(int argc, char** argv) {
    if (argc < 1) {
        return usage();
    }
    double threshold = 0.005;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--threshold") == 0 && i + 1 < argc) {
            const auto n = number(argv[++i]);
            if (!n || *n <= 0.0 || *n >= 1.0) {
                return usage();
            }
            threshold = *n;
        } else {
            return usage();
        }
    }
    int rate = 0;
    const auto samples = readMono(argv[0], rate);
    if (!samples) {
        return 1;
    }
    const auto sounds = decodeSamples(*samples, rate, threshold);
    const auto ms = [rate](std::size_t n) { return 1000.0 * static_cast<double>(n) / rate; };
    for (const auto& s : sounds) {
        const std::string name = s.label >= 0 ? std::string(kNames[static_cast<std::size_t>(s.label)]) : "?";
        std::printf("%s %.1f %.1f\n", name.c_str(), ms(s.start), ms(s.end));
    }
    std::vector<double> gaps;
    for (std::size_t i = 1; i < sounds.size(); ++i) {
        const auto& a = sounds[i - 1];
        const auto& b = sounds[i];
        if (a.label < 0 || b.label < 0) {
            continue;
        }
        const double gap = ms(b.start) - ms(a.end);
        gaps.push_back(gap);
        std::printf("gap %s %s %.1f\n", std::string(kNames[static_cast<std::size_t>(a.label)]).c_str(),
                    std::string(kNames[static_cast<std::size_t>(b.label)]).c_str(), gap);
    }
    if (gaps.empty()) {
        std::printf("gaps 0 0.0 0.0 0.0\n");
    } else {
        std::printf("gaps %zu %.1f %.1f %.1f\n", gaps.size(), percentile(gaps, 0.5), percentile(gaps, 0.95),
                    *std::max_element(gaps.begin(), gaps.end()));
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        return usage();
    }
    const std::string_view command = argv[1];
    if (command == "names" && argc == 2) {
        for (std::size_t i = 0; i < kNames.size(); ++i) {
            std::printf("%s %.0f\n", std::string(kNames[i]).c_str(), frequencyOf(i));
        }
        return 0;
    }
    if (command == "make") {
        return make(argc - 2, argv + 2);
    }
    if (command == "decode") {
        return decode(argc - 2, argv + 2);
    }
    return usage();
}
