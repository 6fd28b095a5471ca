// SPDX-License-Identifier: MIT
#pragma once
// UTF-8 (how strings cross the toolkit boundary) to UTF-16 (what the W functions take) and back.

#include <string>
#include <string_view>

namespace platform::win32 {

/// Invalid UTF-8 becomes U+FFFD, as MultiByteToWideChar does it.
std::wstring widen(std::string_view utf8);
/// A lone surrogate becomes U+FFFD.
std::string narrow(std::wstring_view utf16);

} // namespace platform::win32
