// SPDX-License-Identifier: MIT
#pragma once
// One pending operation, carried out by the event loop after the current handler has returned.

#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

/// Holds at most one operation. request() replaces whatever is still pending; the event loop
/// runs the latest request once, after the events queued before it. An exception thrown by the
/// operation is swallowed, and nothing stays pending afterwards. Once the object is gone, calls
/// it had queued do nothing.
class DeferredOperation {
public:
    using Operation = std::function<void()>;
    /// Queues a call on the event loop behind everything queued so far (the toolkit's own).
    using Post = std::function<void(std::function<void()>)>;

    explicit DeferredOperation(Post post);

    void request(Operation operation);
    void cancel();
    bool pending() const { return static_cast<bool>(state_->pending); }

private:
    struct State {
        Operation pending;
        std::uint64_t generation = 0;
    };
    static void run(State& state, std::uint64_t generation);

    Post post_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace platform
