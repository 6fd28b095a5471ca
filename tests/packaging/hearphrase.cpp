// SPDX-License-Identifier: MIT
// Finds a phrase of real clips in a recording: each clip in turn, by normalised cross-correlation,
// the first anywhere and every next one just after the one before; around the phrase the
// recording must be silent, so a missing, extra or wrong clip fails.
//
//   hearphrase REC.wav CLIP.wav... [--min-corr 0.95] [--max-gap-ms 300] [--silence 0.01]
//
// Prints one line per clip: NAME START_MS END_MS CORR, then "phrase heard" or what failed.
// Exit status: 0 when every clip was found in order with nothing else around it, 1 when not,
// 2 on a usage or file error.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sndfile.h>
#include <string>
#include <vector>

namespace {

// Checks that a recording holds the given clips in order and is quiet before and after them. main
// loads all the files, insists on one sample rate, then has bestMatch place each clip inside a
// search window derived from the end of the clip before. The first clip that correlates too weakly
// ends the run; after the last one, peak measures what surrounds the phrase. Positions are sample
// offsets throughout, and ms converts them for printing.
struct Sound {
    std::string name;
    std::vector<double> samples; // the first channel
    int rate = 0;
};

std::optional<Sound> load(const char* path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path, SFM_READ, &info);
    if (file == nullptr) {
        std::fprintf(stderr, "hearphrase: %s: %s\n", path, sf_strerror(nullptr));
        return std::nullopt;
    }
    // libsndfile delivers interleaved channels, so the buffer needs one value per frame and
    // channel; in a stereo file the first channel's sample i sits at index 2 * i.
    std::vector<double> frames(static_cast<std::size_t>(info.frames) *
                               static_cast<std::size_t>(info.channels));
    const sf_count_t got = sf_readf_double(file, frames.data(), info.frames);
    sf_close(file);
    Sound sound;
    sound.rate = info.samplerate;
    // Sized by the frames actually read, which can be fewer than the header announces.
    sound.samples.resize(static_cast<std::size_t>(got));
    for (std::size_t i = 0; i < sound.samples.size(); ++i)
        sound.samples[i] = frames[i * static_cast<std::size_t>(info.channels)];
    std::string name = path;
    // The directory goes first, so that a dot in a folder name cannot be taken for the extension:
    // "WAV/chas1.wav" becomes "chas1".
    if (const auto slash = name.rfind('/'); slash != std::string::npos)
        name.erase(0, slash + 1);
    if (const auto dot = name.rfind('.'); dot != std::string::npos)
        name.erase(dot);
    sound.name = name;
    return sound;
}

// The corr of -1 remains when no offset could be scored, and the default threshold then rejects
// the clip.
struct Match {
    std::size_t offset = 0;
    double corr = -1.0;
};

// Best normalised correlation of `clip` placed at offsets first..last of `rec`.
Match bestMatch(const std::vector<double>& rec, const std::vector<double>& clip, std::size_t first,
                std::size_t last) {
    Match best;
    const std::size_t n = clip.size();
    if (n == 0 || rec.size() < n)
        return best;
    // Keeps the last window inside the recording; the size test above stops this unsigned
    // subtraction from wrapping. If first lies beyond the limit, the loop runs no pass.
    last = std::min(last, rec.size() - n);
    double clipEnergy = 0.0;
    for (const double c : clip)
        clipEnergy += c * c;
    double windowEnergy = 0.0;
    for (std::size_t i = first; i < first + n && i < rec.size(); ++i)
        windowEnergy += rec[i] * rec[i];
    for (std::size_t offset = first; offset <= last; ++offset) {
        if (offset > first) {
            // Slides the energy sum by one sample instead of adding it up anew: with n = 4, moving
            // to offset 1 adds sample 4 and drops sample 0.
            windowEnergy += rec[offset + n - 1] * rec[offset + n - 1] - rec[offset - 1] * rec[offset - 1];
        }
        // Rounding in the running sum can push it slightly below zero, where the square root would
        // give NaN.
        const double denominator = std::sqrt(std::max(windowEnergy, 0.0) * clipEnergy);
        // A silent window or clip has no meaningful correlation and would mean dividing by almost
        // zero.
        if (denominator <= 1e-12)
            continue;
        double dot = 0.0;
        const double* r = rec.data() + offset;
        for (std::size_t i = 0; i < n; ++i)
            dot += r[i] * clip[i];
        // Dividing by both energies cancels loudness: a clip recorded at half volume halves dot
        // and denominator alike and still scores 1.
        const double corr = dot / denominator;
        if (corr > best.corr)
            best = {offset, corr};
    }
    return best;
}

double peak(const std::vector<double>& samples, std::size_t from, std::size_t to) {
    double p = 0.0;
    for (std::size_t i = from; i < to && i < samples.size(); ++i)
        p = std::max(p, std::fabs(samples[i]));
    return p;
}

double ms(std::size_t samples, int rate) {
    return 1000.0 * static_cast<double>(samples) / rate;
}

} // namespace

int main(int argc, char* argv[]) {
    double minCorr = 0.95;
    double maxGapMs = 300.0;
    double silence = 0.01;
    std::vector<const char*> paths;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--min-corr") == 0 && hasValue)
            minCorr = std::atof(argv[++i]);
        else if (std::strcmp(argv[i], "--max-gap-ms") == 0 && hasValue)
            maxGapMs = std::atof(argv[++i]);
        else if (std::strcmp(argv[i], "--silence") == 0 && hasValue)
            silence = std::atof(argv[++i]);
        else
            paths.push_back(argv[i]);
    }
    if (paths.size() < 2) {
        std::fputs("usage: hearphrase REC.wav CLIP.wav... [--min-corr C] [--max-gap-ms MS] [--silence A]\n",
                   stderr);
        return 2;
    }
    const auto rec = load(paths[0]);
    if (!rec)
        return 2;
    std::vector<Sound> clips;
    for (std::size_t i = 1; i < paths.size(); ++i) {
        auto clip = load(paths[i]);
        if (!clip)
            return 2;
        // Samples are compared one to one without resampling, so differing rates could not line
        // up.
        if (clip->rate != rec->rate) {
            std::fprintf(stderr, "hearphrase: %s is %d Hz, the recording %d Hz\n", paths[i], clip->rate,
                         rec->rate);
            return 2;
        }
        clips.push_back(std::move(*clip));
    }

    const int rate = rec->rate;
    const auto maxGap = static_cast<std::size_t>(maxGapMs * rate / 1000.0);
    const auto slack = static_cast<std::size_t>(rate / 50); // clips may overlap their neighbours' silent ends
    bool ok = true;
    std::size_t phraseStart = 0;
    std::size_t end = 0;
    for (std::size_t k = 0; k < clips.size(); ++k) {
        const auto& clip = clips[k].samples;
        // Later clips are searched from slack before the previous end to maxGap after it. At 44100
        // Hz with the default gap and end at 50000, that is offsets 49118 to 63230. The comparison
        // with slack keeps the unsigned difference from wrapping near the start.
        const std::size_t first = k == 0 ? 0 : (end > slack ? end - slack : 0);
        const std::size_t last = k == 0 ? rec->samples.size() : end + maxGap;
        const Match m = bestMatch(rec->samples, clip, first, last);
        std::printf("%s %.1f %.1f %.4f\n", clips[k].name.c_str(), ms(m.offset, rate),
                    ms(m.offset + clip.size(), rate), m.corr);
        if (m.corr < minCorr) {
            std::printf("not heard: %s (best correlation %.4f < %.2f)\n", clips[k].name.c_str(), m.corr,
                        minCorr);
            return 1;
        }
        if (k == 0)
            phraseStart = m.offset;
        end = m.offset + clip.size();
    }
    // Both sides are measured before the exit status is decided, so one run can report a sound
    // before and a sound after.
    const double before = peak(rec->samples, 0, phraseStart);
    const double after = peak(rec->samples, end, rec->samples.size());
    if (before > silence) {
        std::printf("a sound before the phrase (peak %.3f)\n", before);
        ok = false;
    }
    if (after > silence) {
        std::printf("a sound after the phrase (peak %.3f)\n", after);
        ok = false;
    }
    if (ok)
        std::printf("phrase heard: %.1f ms to %.1f ms\n", ms(phraseStart, rate), ms(end, rate));
    return ok ? 0 : 1;
}
