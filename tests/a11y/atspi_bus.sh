# SPDX-License-Identifier: MIT
# The accessibility bus of a private desktop, for the screen-reader checks. Source it after
# tests/harness/desktop.sh, and call atspi_bus_start once the session bus runs.

# atspi_bus_start
#   Starts at-spi-bus-launcher on the session bus and waits for its bus daemon; exports
#   ATSPI_BUS (the bus's address). Both are stopped by pid. Lets the programs started after it
#   onto that bus (the harness keeps them off any accessibility bus by default).
atspi_bus_start() {
    unset NO_AT_BRIDGE
    harness_spawn atspi-bus /usr/libexec/at-spi-bus-launcher --launch-immediately
    _atspi_launcher=$HARNESS_LAST_PID
    # Nothing may call org.a11y.Bus before our launcher owns the name: the session bus would start
    # another launcher for the call (its service file says how), ours would then lose the name and
    # exit, and the bus daemon we look for below would be the other one's child.
    poll_until 10 _atspi_owns_name || {
        echo "the accessibility bus launcher did not take its name" >&2
        return 1
    }
    ATSPI_BUS=$(poll_until 10 dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress) || {
        echo "the accessibility bus did not come up" >&2
        return 1
    }
    ATSPI_BUS=$(echo "$ATSPI_BUS" | tr -d '[:space:]')
    export ATSPI_BUS
    # The launcher runs the bus daemon as its child; both are stopped by pid. One ps by parent, not
    # a walk over /proc: with two dozen tests beside this one that walk outlasted the wait.
    local daemon
    daemon=$(poll_until 10 _atspi_child_daemon) || {
        echo "no accessibility bus daemon (the launcher's children: $(ps -o pid=,comm= --ppid "$_atspi_launcher" | tr '\n' ';'))" >&2
        return 1
    }
    _harness_register "$daemon" "harness_stop_pid $daemon"
}

# atspi_registry_wait
#   Waits for the registry, which the accessibility bus starts once the first program registers
#   with it, and has it stopped by pid with the rest.
atspi_registry_wait() {
    local registry
    registry=$(poll_until 10 _atspi_registry_pid) || {
        echo "the accessibility registry did not start" >&2
        return 1
    }
    _harness_register "$registry" "harness_stop_pid $registry"
}

_atspi_owns_name() {
    dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus | grep -q true
}

_atspi_child_daemon() {
    ps -o pid=,comm= --ppid "$_atspi_launcher" | awk '$2 == "dbus-daemon" {print $1; found = 1} END {exit !found}'
}

_atspi_registry_pid() {
    dbus-send --bus="$ATSPI_BUS" --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.GetConnectionUnixProcessID string:org.a11y.atspi.Registry | awk '{print $2}'
}
