// SPDX-License-Identifier: MIT
#pragma once
// Whether the session bus answers at all, asked with a bound before anything connects to it.

#include <string>

namespace platform::qt {

enum class SessionBusState {
    /// The bus daemon answered, or the address is of a kind not probed here (Qt connects as usual).
    Answers,
    /// Nothing listens at the address: every connection fails at once, nothing waits.
    Absent,
    /// Something accepts the connection but never answers (a stopped daemon). Every D-Bus library
    /// waits without a bound in its first call on such a bus.
    Silent,
};

/// The unix socket of a D-Bus address ("unix:path=..." or "unix:abstract=...", the first such
/// entry), with a leading NUL for an abstract one; empty when the address has none.
std::string unixSocketOfAddress(const std::string& address);

/// Connects to the socket at `socketPath` (unixSocketOfAddress's form) and waits up to `timeoutMs`
/// for the daemon's answer to the opening of the authentication.
SessionBusState probeBusSocket(const std::string& socketPath, int timeoutMs);

/// Probes this process's session bus (DBUS_SESSION_BUS_ADDRESS, or the runtime dir's "bus" when
/// that is unset). When it is Silent, points the process's session bus at nothing, so that no
/// later connection of the program or of Qt (tray, accessibility) can block on it. Call first in
/// main, before any thread reads the environment.
SessionBusState keepOffSilentSessionBus(int timeoutMs);

} // namespace platform::qt
