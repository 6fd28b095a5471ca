// SPDX-License-Identifier: MIT
#pragma once
// A connection to a PulseAudio server (PipeWire's pulse server too) on an event loop of its own,
// every wait of it bounded.

#include <chrono>
#include <functional>
#include <pulse/context.h>
#include <pulse/mainloop.h>
#include <pulse/operation.h>

namespace platform::qt {

/// The context and the loop it runs on, used from one thread. A server that stops answering
/// (SIGSTOP, a hung machine) would hold libpulse's own waits for ever or for 30 s: each wait here
/// has a deadline, and a quit signal ends any wait at once. A server found stalled is remembered,
/// and the connection kept to hear when it answers again; one that failed is dropped, to be found
/// afresh. While idle the connection costs nothing: the loop runs only inside a wait.
class PulseConnection {
public:
    using Clock = std::chrono::steady_clock;

    PulseConnection();
    ~PulseConnection();
    PulseConnection(const PulseConnection&) = delete;
    PulseConnection& operator=(const PulseConnection&) = delete;

    /// Called whenever the streams must let go of the context: before it is dropped, or when
    /// the sound in progress is given up.
    void setDropStreams(std::function<void()> dropStreams) { dropStreams_ = std::move(dropStreams); }

    pa_context* context() const { return context_; }
    /// Connected, or still on its way there.
    bool good() const;
    /// Ready by `deadline` (made, or found still ready); given up otherwise.
    bool connected(Clock::time_point deadline);
    /// False while a server found stalled has not answered since: the caller then passes its
    /// sound over without waiting, so that a stalled server costs one bound in all, not one per
    /// clip. Only takes in what has arrived by now.
    bool answers();
    bool stalled() const { return stalled_; }
    /// Gives up the sound in progress (the streams go) and says why in the log.
    void giveUp(const char* what);

    /// One round of the loop: sleeps until an event or `wake`. False once `deadline` has passed,
    /// the loop fails, or a quit signal has come.
    bool wait(Clock::time_point wake, Clock::time_point deadline);
    /// Runs the loop until the server has carried out `operation` (taken over); false when it
    /// could not be sent, was not done by `deadline`, or `healthy` turned false. Gives up nothing.
    bool completed(pa_operation* operation, Clock::time_point deadline, const std::function<bool()>& healthy);
    /// Takes in what has arrived, without sleeping. False when the loop fails.
    bool pump();
    /// From any thread: ends the wait in progress early, so that it looks at the quit signal again.
    void interrupt();
    /// Never blocks: drops the streams and the connection, to be made afresh by the next call.
    void disconnect();

private:
    bool startConnecting();
    void sendProbe();
    void watchQuitSignals();

    pa_mainloop* loop_;
    pa_context* context_ = nullptr;
    std::function<void()> dropStreams_;
    bool stalled_ = false;
    pa_operation* probe_ = nullptr;
    bool probeAnswered_ = false;
    pa_io_event* quitEvent_ = nullptr;
    int quitEventFd_ = -1;
};

} // namespace platform::qt
