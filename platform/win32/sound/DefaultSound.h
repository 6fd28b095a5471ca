// SPDX-License-Identifier: MIT
#pragma once
// The file of the system's default sound, the one PlaySound plays for SND_ALIAS_SYSTEMDEFAULT.

#include <optional>
#include <string>

namespace platform::win32 {

/// The current sound scheme's file for the default beep (the key
/// HKCU\AppEvents\Schemes\Apps\.Default\.Default\.Current), environment variables expanded and a bare name
/// looked for in the Windows Media folder. Empty when the scheme has no sound for it (the "No Sounds"
/// scheme).
std::optional<std::wstring> defaultSoundFile();

} // namespace platform::win32
