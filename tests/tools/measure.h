// SPDX-License-Identifier: MIT
#pragma once
// What the measuring tools of the tests and benchmarks share: reading a number from the command
// line and the percentile of a sample.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

namespace measure {

/// The finite number `text` spells whole, if it spells one.
inline std::optional<double> number(const char* text) {
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    if (end == text || *end != '\0' || !std::isfinite(value))
        return std::nullopt;
    return value;
}

/// The nearest-rank percentile `p` (0..1) of `values`; 0 for none.
inline double percentile(std::vector<double> values, double p) {
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(std::ceil(p * static_cast<double>(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

} // namespace measure
