// SPDX-License-Identifier: MIT
#include "platform/shared/DeferredOperation.h"

#include <utility>

namespace platform {

DeferredOperation::DeferredOperation(Post post) : post_(std::move(post)) {}

void DeferredOperation::request(Operation operation) {
    state_->pending = std::move(operation);
    // Each request queues its own call; only the latest one finds its generation current, so
    // the operation runs after everything queued before the request that replaced it.
    const std::uint64_t generation = ++state_->generation;
    post_([weak = std::weak_ptr<State>(state_), generation] {
        if (const std::shared_ptr<State> state = weak.lock())
            run(*state, generation);
    });
}

void DeferredOperation::cancel() {
    state_->pending = nullptr;
    ++state_->generation;
}

void DeferredOperation::run(State& state, std::uint64_t generation) {
    if (generation != state.generation || !state.pending)
        return;
    // Taken out first: the operation may request the next one (a restore asks to show again).
    Operation operation = std::exchange(state.pending, nullptr);
    try {
        operation();
    } catch (...) {
        // A failed hide or show leaves the window as it is; there is no one to tell.
    }
}

} // namespace platform
