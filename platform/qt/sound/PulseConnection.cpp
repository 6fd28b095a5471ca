// SPDX-License-Identifier: MIT
#include "platform/qt/sound/PulseConnection.h"

#include "platform/qt/app/QuitSignals.h"
#include "platform/qt/sound/SoundLog.h"

#include <algorithm>
#include <memory>
#include <pulse/error.h>
#include <pulse/introspect.h>
#include <utility>

namespace platform::qt {

PulseConnection::PulseConnection() : loop_(pa_mainloop_new()) {}

PulseConnection::~PulseConnection() {
    disconnect();
    if (quitEvent_) {
        pa_mainloop_get_api(loop_)->io_free(quitEvent_);
    }
    if (loop_) {
        pa_mainloop_free(loop_);
    }
}

bool PulseConnection::good() const {
    return context_ && PA_CONTEXT_IS_GOOD(pa_context_get_state(context_));
}

bool PulseConnection::connected(Clock::time_point deadline) {
    if (!loop_) {
        return false;
    }
    if (context_) {
        // Take in what arrived while idle: a server that went away shows up here.
        if (!wait(Clock::now(), deadline)) {
            giveUp("event loop");
            return false;
        }
        const auto state = pa_context_get_state(context_);
        if (state == PA_CONTEXT_READY) {
            return true;
        }
        if (!PA_CONTEXT_IS_GOOD(state)) {
            disconnect();
        }
    }
    if (!context_ && !startConnecting()) {
        return false;
    }
    for (;;) {
        const auto state = pa_context_get_state(context_);
        if (state == PA_CONTEXT_READY) {
            return true;
        }
        if (!PA_CONTEXT_IS_GOOD(state) || !wait(deadline, deadline)) {
            giveUp("no server");
            return false;
        }
    }
}

// Starts a connection without waiting for it.
bool PulseConnection::startConnecting() {
    pa_proplist* props = pa_proplist_new();
    pa_proplist_sets(props, PA_PROP_APPLICATION_NAME, "Pelmar-Clock");
    pa_proplist_sets(props, PA_PROP_APPLICATION_ID, "pelmar-clock");
    pa_proplist_sets(props, PA_PROP_APPLICATION_ICON_NAME, "pelmar-clock");
    context_ = pa_context_new_with_proplist(pa_mainloop_get_api(loop_), "Pelmar-Clock", props);
    pa_proplist_free(props);
    // Autospawning a server would fork and wait outside of our bound.
    if (!context_ || pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        qCDebug(lcSound) << "sound server: connect failed";
        disconnect();
        return false;
    }
    return true;
}

bool PulseConnection::answers() {
    if (!stalled_) {
        return true;
    }
    const auto before = context_ ? pa_context_get_state(context_) : PA_CONTEXT_UNCONNECTED;
    if (context_ && !pump()) {
        disconnect();
    }
    const auto state = context_ ? pa_context_get_state(context_) : PA_CONTEXT_FAILED;
    if (!PA_CONTEXT_IS_GOOD(state)) {
        if (context_ && pa_context_errno(context_) == PA_ERR_TIMEOUT) {
            // libpulse gave up on a server that still does not answer: ask again.
            disconnect();
            startConnecting();
            return false;
        }
        // Gone rather than stalled: the next connection finds out quickly either way.
        disconnect();
        stalled_ = false;
        return true;
    }
    // The socket connects without the server (the kernel accepts it); any later step of the
    // connection is an answer.
    const bool movedOn = state != before && (state == PA_CONTEXT_SETTING_NAME || state == PA_CONTEXT_READY);
    if (movedOn || (state == PA_CONTEXT_READY && !probe_)) {
        stalled_ = false;
        return true;
    }
    if (probe_ && pa_operation_get_state(probe_) != PA_OPERATION_RUNNING) {
        pa_operation_unref(std::exchange(probe_, nullptr));
        if (probeAnswered_) {
            stalled_ = false;
            return true;
        }
        sendProbe();
    }
    return false;
}

// A request the server answers as soon as it runs again.
void PulseConnection::sendProbe() {
    probeAnswered_ = false;
    probe_ = pa_context_get_server_info(
        context_,
        [](pa_context*, const pa_server_info* info, void* self) {
            static_cast<PulseConnection*>(self)->probeAnswered_ = info != nullptr;
        },
        this);
}

void PulseConnection::giveUp(const char* what) {
    const bool stalled = good() && !quitRequested();
    qCDebug(lcSound) << "sound server:" << what << (stalled ? "timed out" : "failed:")
                     << (context_ ? pa_strerror(pa_context_errno(context_)) : "no context");
    if (!stalled) {
        disconnect();
        return;
    }
    if (dropStreams_) {
        dropStreams_();
    }
    stalled_ = true;
    if (pa_context_get_state(context_) == PA_CONTEXT_READY && !probe_) {
        sendProbe();
    }
}

bool PulseConnection::wait(Clock::time_point wake, Clock::time_point deadline) {
    const auto now = Clock::now();
    if (now > deadline || quitRequested()) {
        return false;
    }
    const auto usec =
        std::chrono::duration_cast<std::chrono::microseconds>(std::max(wake - now, Clock::duration{}));
    const int timeout = static_cast<int>(std::min<long long>(usec.count(), 1000000));
    watchQuitSignals();
    return pa_mainloop_prepare(loop_, timeout) >= 0 && pa_mainloop_poll(loop_) >= 0 &&
           pa_mainloop_dispatch(loop_) >= 0 && !quitRequested();
}

bool PulseConnection::completed(pa_operation* operation, Clock::time_point deadline,
                                const std::function<bool()>& healthy) {
    const std::unique_ptr<pa_operation, decltype(&pa_operation_unref)> owned(operation, &pa_operation_unref);
    if (!owned) {
        return false;
    }
    while (pa_operation_get_state(owned.get()) == PA_OPERATION_RUNNING) {
        if (!wait(deadline, deadline) || !healthy()) {
            return false;
        }
    }
    return true;
}

// A few rounds of the loop, since libpulse reads a reply in one round and handles it in the next.
bool PulseConnection::pump() {
    constexpr int kRounds = 8;
    for (int round = 0; round < kRounds; ++round) {
        int dispatched = 0;
        if (pa_mainloop_prepare(loop_, 0) < 0 || pa_mainloop_poll(loop_) < 0 ||
            (dispatched = pa_mainloop_dispatch(loop_)) < 0) {
            return false;
        }
        if (dispatched == 0) {
            break;
        }
    }
    return true;
}

void PulseConnection::interrupt() {
    if (loop_) {
        pa_mainloop_wakeup(loop_);
    }
}

// The quit signals' descriptor among the loop's own, so that a signal ends any wait at once,
// whichever thread the kernel delivered it to. Follows the descriptor as it comes and goes.
void PulseConnection::watchQuitSignals() {
    const int fd = quitWakeDescriptor();
    if (fd == quitEventFd_) {
        return;
    }
    pa_mainloop_api* api = pa_mainloop_get_api(loop_);
    if (quitEvent_) {
        api->io_free(quitEvent_);
        quitEvent_ = nullptr;
    }
    quitEventFd_ = fd;
    if (fd >= 0) {
        // Nothing to do in it: the wait looks at quitRequested() after each round.
        quitEvent_ = api->io_new(
            api, fd, PA_IO_EVENT_INPUT,
            [](pa_mainloop_api*, pa_io_event*, int, pa_io_event_flags_t, void*) {}, nullptr);
    }
}

void PulseConnection::disconnect() {
    if (dropStreams_) {
        dropStreams_();
    }
    if (probe_) {
        pa_operation_cancel(probe_);
        pa_operation_unref(std::exchange(probe_, nullptr));
    }
    if (context_) {
        pa_context_disconnect(context_);
        pa_context_unref(context_);
        context_ = nullptr;
    }
}

} // namespace platform::qt
