// SPDX-License-Identifier: MIT
#include "platform/shared/ReplyBudget.h"

#include <algorithm>

namespace platform {

// Limits reply bytes with one token bucket per peer. allow() finds or creates the bucket, refills
// it for the time passed, then either takes the cost or refuses and takes nothing. The table is
// pruned only when an unknown peer arrives.
ReplyBudget::ReplyBudget(std::size_t burstBytes, std::size_t bytesPerSecond, std::size_t maxPeers)
    : burst_(static_cast<double>(burstBytes)), perMs_(static_cast<double>(bytesPerSecond) / 1000.0),
      maxPeers_(std::max<std::size_t>(1, maxPeers)) {}

void ReplyBudget::refill(Bucket& bucket, std::int64_t nowMs) const {
    if (nowMs > bucket.at)
        bucket.bytes = std::min(burst_, bucket.bytes + static_cast<double>(nowMs - bucket.at) * perMs_);
    // Never moves back, so a smaller nowMs cannot earn the same interval twice.
    bucket.at = std::max(bucket.at, nowMs);
}

void ReplyBudget::forgetFull(std::int64_t nowMs) {
    for (auto it = peers_.begin(); it != peers_.end();) {
        refill(it->second, nowMs);
        it = it->second.bytes >= burst_ ? peers_.erase(it) : std::next(it);
    }
    // Leaves room for the coming insertion; maxPeers_ is at least 1, so the loop ends before the
    // map is empty.
    while (peers_.size() >= maxPeers_) {
        const auto oldest = std::min_element(peers_.begin(), peers_.end(), [](const auto& a, const auto& b) {
            return a.second.at < b.second.at;
        });
        peers_.erase(oldest);
    }
}

bool ReplyBudget::allow(const std::string& peer, std::size_t bytes, std::int64_t nowMs) {
    auto it = peers_.find(peer);
    if (it == peers_.end()) {
        forgetFull(nowMs);
        it = peers_.emplace(peer, Bucket{burst_, nowMs}).first;
    }
    Bucket& bucket = it->second;
    refill(bucket, nowMs);
    const double cost = static_cast<double>(bytes);
    // A reply larger than burst_ is refused however long the peer waits.
    if (cost > bucket.bytes)
        return false;
    bucket.bytes -= cost;
    return true;
}

} // namespace platform
