// SPDX-License-Identifier: MIT
#pragma once
// Stand-ins for the platform in widget tests: a settable clock and a sound sink that records.

#include "app/Unit1.h"
#include "app/qt/Form1Window.h"
#include "platform/shared/Clock.h"
#include "platform/shared/SoundOutput.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

/// A clock the test sets; every read is counted, and may move time on by itself. Its monotonic
/// clock runs on only as time passes (advance), not when the wall clock is set or stepped.
class MockClock final : public platform::Clock {
public:
    MockClock() { platform::setClock(this); }
    ~MockClock() override { platform::setClock(nullptr); }

    /// The time of day on the current day.
    void set(int hour, int minute, int second = 0) { seconds_ = (hour * 60 + minute) * 60 + second; }
    /// The local date as a day number; the time of day stays.
    void setDay(long long day) { day_ = day; }
    /// Moves on (or back) across midnight into the next (or previous) days; time passing moves
    /// the monotonic clock on with it.
    void advance(int seconds) {
        step(seconds);
        if (seconds > 0)
            monotonicMs_ += seconds * 1000LL;
    }
    /// The wall clock stepped (set, or a change of zone): the monotonic clock stays.
    void step(int seconds) {
        const long long total = day_ * kDay + seconds_ + seconds;
        day_ = total >= 0 ? total / kDay : (total - kDay + 1) / kDay;
        seconds_ = static_cast<int>(total - day_ * kDay);
    }
    long long day() const { return day_; }

    platform::LocalTime now() override {
        ++reads;
        const platform::LocalTime t{seconds_ / 3600, seconds_ / 60 % 60, seconds_ % 60, day_, monotonicMs_};
        if (afterRead)
            afterRead();
        return t;
    }
    std::string timeText() override {
        return QStringLiteral("%1:%2:%3")
            .arg(seconds_ / 3600)
            .arg(seconds_ / 60 % 60, 2, 10, QLatin1Char('0'))
            .arg(seconds_ % 60, 2, 10, QLatin1Char('0'))
            .toStdString();
    }

    int reads = 0;
    std::function<void()> afterRead;

private:
    static constexpr int kDay = 24 * 3600;
    long long day_ = 20000;
    int seconds_ = 0;
    long long monotonicMs_ = 0;
};

/// Records each file played and whether the Say button was enabled while it played.
class RecordingSound final : public platform::SoundOutput {
public:
    RecordingSound() { platform::setSoundOutput(this); }
    ~RecordingSound() override { platform::setSoundOutput(nullptr); }

    struct Play {
        std::string path;
        bool say1Enabled;
    };

    void playFile(const std::string& path) override {
        plays.push_back({path, Form1 && Form1->say1->Enabled()});
        if (whilePlaying)
            whilePlaying(path);
    }

    /// Clip names heard, in order, from paths of the form WAV/<name>.wav.
    QStringList clips() const {
        QStringList names;
        for (const auto& play : plays) {
            QString name = QString::fromStdString(play.path);
            if (name.startsWith(QLatin1String("WAV/")) && name.endsWith(QLatin1String(".wav")))
                name = name.mid(4, name.size() - 8);
            names << name;
        }
        return names;
    }

    std::vector<Play> plays;
    std::function<void(const std::string&)> whilePlaying;
};

/// The real window over a settable clock and a recording sink; the window goes first at the end.
/// `form` is the window as the clock's logic sees it, `window` its Qt widgets, found by name:
/// built here, after the form's creation, as the window's first show would build them.
struct WindowFixture {
    MockClock clock;
    RecordingSound sound;
    TForm1 form;
    app::qt::Form1Window& window = built(app::qt::windowOf(form));

private:
    static app::qt::Form1Window& built(app::qt::Form1Window& window) {
        window.buildControls();
        return window;
    }
};
