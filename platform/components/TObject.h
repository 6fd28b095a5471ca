// SPDX-License-Identifier: MIT
#pragma once
// The base of every component the clock's logic talks to, and the one kind of event they raise.

#include <functional>

/// Anything that can raise an event; handlers are told which one did.
class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;
};

/// An event handler: the component that raised the event is passed as `Sender`.
using TNotifyEvent = std::function<void(TObject* Sender)>;

/// Raises `event` for `sender` when a handler is bound to it.
inline void raiseEvent(const TNotifyEvent& event, TObject* sender) {
    if (event)
        event(sender);
}
