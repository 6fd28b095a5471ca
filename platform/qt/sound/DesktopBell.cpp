// SPDX-License-Identifier: MIT
#include "platform/qt/sound/DesktopBell.h"

#include "platform/qt/app/QuitSignals.h"
#include "platform/qt/sound/SoundLog.h"

#include <algorithm>
#include <canberra.h>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace platform::qt {

// State shared by the caller, the worker and libcanberra's finish callback. The worker keeps
// it alive, so it may outlive the DesktopBell when the worker is stuck at exit.
namespace detail {
struct BellState {
    std::mutex mutex;
    std::condition_variable changed;
    bool started = false;
    bool quit = false;
    bool exited = false;
    bool busy = false;           // the worker is inside a libcanberra call
    bool contextBroken = false;  // a finish callback reported a lost connection
    std::uint32_t requested = 0; // id of the latest request
    std::uint32_t taken = 0;     // id the worker has taken up
    std::uint32_t finished = 0;  // latest id whose sound has ended (or failed)
    std::uint32_t waiting = 0;   // id a caller still waits for; a bell nobody waits for is late
    std::string eventId;         // set before the worker starts

    bool wanted(std::uint32_t id) {
        const std::lock_guard lock(mutex);
        return waiting == id;
    }

    void finish(std::uint32_t id) {
        {
            const std::lock_guard lock(mutex);
            if (id > finished) {
                finished = id;
            }
        }
        changed.notify_all();
    }
};
} // namespace detail

namespace {

void onFinished(ca_context*, std::uint32_t id, int error, void* userdata) {
    auto* shared = static_cast<detail::BellState*>(userdata);
    if (error != CA_SUCCESS && error != CA_ERROR_CANCELED) {
        qCDebug(lcSound) << "bell ended with" << ca_strerror(error);
        if (error != CA_ERROR_NOTFOUND) {
            const std::lock_guard lock(shared->mutex);
            shared->contextBroken = true;
        }
    }
    shared->finish(id);
}

ca_context* openContext() {
    ca_context* context = nullptr;
    if (ca_context_create(&context) != CA_SUCCESS) {
        return nullptr;
    }
    ca_context_change_props(context, CA_PROP_APPLICATION_NAME, "Pelmar-Clock", CA_PROP_APPLICATION_ID,
                            "pelmar-clock", nullptr);
    // May take the sound server's own 30 s timeout when the server is stalled.
    const int result = ca_context_open(context);
    if (result != CA_SUCCESS) {
        qCDebug(lcSound) << "no bell:" << ca_strerror(result);
        ca_context_destroy(context);
        return nullptr;
    }
    return context;
}

// Starts the bell; false when it will not play (then no callback comes).
bool startBell(ca_context* context, std::uint32_t id, detail::BellState* shared, bool& broken) {
    ca_proplist* props = nullptr;
    if (ca_proplist_create(&props) != CA_SUCCESS) {
        return false;
    }
    ca_proplist_sets(props, CA_PROP_EVENT_ID, shared->eventId.c_str());
    ca_proplist_sets(props, CA_PROP_EVENT_DESCRIPTION, "Sound file not found");
    const int result = ca_context_play_full(context, id, props, onFinished, shared);
    ca_proplist_destroy(props);
    if (result != CA_SUCCESS) {
        // Without a theme file the result is CA_ERROR_NOTFOUND at once: that is plain silence.
        qCDebug(lcSound) << "bell not played:" << ca_strerror(result);
        broken = result != CA_ERROR_NOTFOUND && result != CA_ERROR_DISABLED;
        return false;
    }
    return true;
}

void work(const std::shared_ptr<detail::BellState>& shared) {
    ca_context* context = nullptr;
    std::unique_lock lock(shared->mutex);
    for (;;) {
        shared->changed.wait(lock, [&] { return shared->quit || shared->requested != shared->taken; });
        if (shared->quit) {
            break;
        }
        const std::uint32_t id = shared->requested;
        shared->taken = id;
        shared->busy = true;
        bool broken = std::exchange(shared->contextBroken, false);
        lock.unlock();

        if (context && broken) {
            ca_context_destroy(context);
            context = nullptr;
        }
        bool playing = false;
        // A context kept from before may have lost its server (restarted since): one fresh try.
        for (int attempt = 0; attempt < 2 && !playing; ++attempt) {
            const bool fresh = !context;
            if (!context) {
                context = openContext();
            }
            if (!context || !shared->wanted(id)) {
                break;
            }
            broken = false;
            playing = startBell(context, id, shared.get(), broken);
            if (playing && !shared->wanted(id)) {
                // The call gave up while libcanberra was held up: heard now, it would be out of place.
                ca_context_cancel(context, id);
            }
            if (broken) {
                ca_context_destroy(context);
                context = nullptr;
            }
            if (!broken || fresh) {
                break;
            }
        }
        if (!playing) {
            shared->finish(id);
        }

        lock.lock();
        shared->busy = false;
    }
    lock.unlock();
    if (context) {
        ca_context_destroy(context);
    }
    lock.lock();
    shared->exited = true;
    shared->changed.notify_all();
}

} // namespace

DesktopBell::DesktopBell(std::string eventId) : shared_(std::make_shared<detail::BellState>()) {
    shared_->eventId = std::move(eventId);
}

DesktopBell::~DesktopBell() {
    std::unique_lock lock(shared_->mutex);
    if (!shared_->started) {
        return;
    }
    shared_->quit = true;
    shared_->changed.notify_all();
    // An idle worker ends at once; one stuck in libcanberra is left to the process's exit.
    shared_->changed.wait_for(lock, std::chrono::milliseconds(300), [&] { return shared_->exited; });
}

void DesktopBell::ring(std::chrono::milliseconds bound) {
    if (quitRequested()) {
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + bound;
    std::unique_lock lock(shared_->mutex);
    if (shared_->busy || shared_->requested != shared_->taken) {
        qCDebug(lcSound) << "bell skipped: the previous one is still stuck";
        return;
    }
    if (!shared_->started) {
        try {
            std::thread(work, shared_).detach();
        } catch (const std::system_error&) {
            return; // no thread to be had: silence
        }
        shared_->started = true;
    }
    const std::uint32_t id = ++shared_->requested;
    shared_->waiting = id;
    shared_->changed.notify_all();
    // A quit signal cannot wake a condition variable (nothing a handler may call does): it is
    // looked at every few ms instead, so that the program still ends at once.
    constexpr auto kQuitCheck = std::chrono::milliseconds(10);
    while (shared_->finished < id && !quitRequested()) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            qCDebug(lcSound) << "bell did not end in time";
            break;
        }
        shared_->changed.wait_until(lock, std::min(deadline, now + kQuitCheck));
    }
    shared_->waiting = 0;
}

} // namespace platform::qt
