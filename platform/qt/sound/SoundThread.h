// SPDX-License-Identifier: MIT
#pragma once
// The sound output's own thread, where its waits run while the caller's thread serves its window.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace platform::qt {

/// Runs jobs on a thread of its own, one at a time, in the order they came, each while its
/// caller waits. A caller on the application's thread serves its window meanwhile: posted
/// events run (repaints, the accessibility bus, D-Bus replies), but no user input, timer or
/// socket notifier of that thread, which keep until the caller's own handler has returned, as
/// if it had been blocked all along. Idle, the thread sleeps without a timer.
class SoundThread {
public:
    SoundThread();
    /// Lets a job in progress end, then ends the thread.
    ~SoundThread();
    SoundThread(const SoundThread&) = delete;
    SoundThread& operator=(const SoundThread&) = delete;

    /// Runs `job` there; returns once it has run.
    void run(const std::function<void()>& job);
    /// Called from a waiting caller once a quit signal has come: ends the job's waits early.
    /// Set before the first job.
    void setInterrupt(std::function<void()> interrupt) { interrupt_ = std::move(interrupt); }
    /// `idle` runs there once no job has come for `after` from now (one at a time: a later call
    /// replaces it, a job that comes first cancels it; `nullptr` cancels).
    void whenIdle(std::chrono::milliseconds after, std::function<void()> idle);

private:
    struct Job {
        const std::function<void()>* work;
        bool done = false;
    };
    void loop();
    void waitServingWindow(const Job& job);

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job*> jobs_;
    std::function<void()> idle_;
    std::chrono::steady_clock::time_point idleAt_;
    bool stop_ = false;
    std::function<void()> interrupt_;
    std::thread thread_;
};

} // namespace platform::qt
