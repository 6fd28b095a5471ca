// SPDX-License-Identifier: MIT
#pragma once
// Queuing a call on Qt's event loop, for the shared logic that defers its work.

#include "platform/shared/DeferredOperation.h"

#include <QObject>

namespace platform::qt {

/// Queues each call behind the events already queued; dropped if `context` is destroyed first.
DeferredOperation::Post postToEventLoop(QObject* context);

} // namespace platform::qt
