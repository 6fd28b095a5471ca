// SPDX-License-Identifier: MIT
#pragma once
// How much the program sends one peer of the session bus, so that a peer that asks without ever
// reading cannot make it queue replies without end.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace platform {

/// A bucket of bytes per peer: each peer may be sent up to `burstBytes` at once, and the bucket
/// fills again at `bytesPerSecond`. A request whose reply would overdraw the bucket is refused;
/// a peer that keeps asking is answered no faster than the bucket fills. Peers whose bucket is full again are
/// forgotten, and at most `maxPeers` are kept (the oldest first go), so the table itself stays small whatever
/// the number of peers.
class ReplyBudget {
public:
    ReplyBudget(std::size_t burstBytes, std::size_t bytesPerSecond, std::size_t maxPeers = 64);

    /// Whether `peer` may be sent a reply of `bytes` now, at `nowMs` (any monotonic clock); takes
    /// the bytes from its bucket when it may.
    bool allow(const std::string& peer, std::size_t bytes, std::int64_t nowMs);

    std::size_t peersKept() const { return peers_.size(); }

private:
    struct Bucket {
        double bytes;
        std::int64_t at;
    };
    void refill(Bucket& bucket, std::int64_t nowMs) const;
    void forgetFull(std::int64_t nowMs);

    double burst_;
    double perMs_;
    std::size_t maxPeers_;
    std::map<std::string, Bucket> peers_;
};

} // namespace platform
