# SPDX-License-Identifier: MIT
# Real desktop panels as tray hosts, and what a StatusNotifierItem host sees on the bus. Source
# after desktop.sh, with the display, bus and window manager up.
#
#   panel_start KIND        trayer (XEmbed), lxqt (lxqt-panel's statusnotifier plugin) or xfce
#                           (xfce4-panel's systray plugin, with its own xfconfd); returns once the
#                           host is ready for icons; exports PANEL_PID and PANEL_WIN (the window
#                           the icons are drawn in) and, for trayer, TRAY_PANEL
#   panel_stop              stops the panel started last, by its pid, and waits until the host
#                           has left the display and the bus
#
# What the hosts see on the bus (the items and their properties) is in sni.sh, sourced here.
#
# The panels keep their configuration in the test's XDG_CONFIG_HOME, written here before the
# first start, so that no first-run dialog asks anything.

# shellcheck source=sni.sh
. "$(dirname "${BASH_SOURCE[0]}")/sni.sh"

PANEL_READY_TIMEOUT_S=${PANEL_READY_TIMEOUT_S:-15}

panel_start() {
    PANEL_KIND=$1
    export PANEL_KIND
    case "$PANEL_KIND" in
    trayer)
        tray_start || return 1
        PANEL_PID=$TRAY_PID
        PANEL_WIN=$TRAY_PANEL
        ;;
    lxqt)
        _panel_lxqt_config
        harness_spawn lxqt-panel lxqt-panel
        PANEL_PID=$HARNESS_LAST_PID
        _panel_wait_watcher lxqt-panel || return 1
        PANEL_WIN=$(poll_until "$PANEL_READY_TIMEOUT_S" _panel_viewable_of "$PANEL_PID" '^lxqt-panel$') || {
            _harness_start_failed lxqt-panel "no panel window"
            return 1
        }
        ;;
    xfce)
        _panel_xfce_config
        _panel_xfconfd || return 1
        harness_spawn xfce4-panel xfce4-panel --disable-wm-check
        PANEL_PID=$HARNESS_LAST_PID
        _panel_wait_watcher xfce4-panel || return 1
        # The systray plugin runs in a wrapper process of the panel's, in a window of its own.
        PANEL_WIN=$(poll_until "$PANEL_READY_TIMEOUT_S" _panel_xfce_plugin_window) || {
            _harness_start_failed xfce4-panel "no systray plugin window"
            return 1
        }
        ;;
    *)
        echo "panel_start: unknown panel $PANEL_KIND" >&2
        return 1
        ;;
    esac
    export PANEL_PID PANEL_WIN
}

panel_stop() {
    local pid=$PANEL_PID
    # xfce4-panel's plugin wrappers end with it; they are waited for as well.
    local children
    children=$(ps -o pid= --ppid "$pid" 2>/dev/null)
    harness_stop_pid "$pid"
    local child
    for child in $children; do
        poll_until 5 _harness_gone "$child" >/dev/null || harness_stop_pid "$child"
    done
    if [ "$PANEL_KIND" != trayer ]; then
        poll_until 5 eval '! bus_has "$SNI_WATCHER"' >/dev/null || return 1
    fi
}

# ---- internals

_panel_wait_watcher() {
    if ! poll_until "$PANEL_READY_TIMEOUT_S" _harness_alive_and "$PANEL_PID" bus_has "$SNI_WATCHER" >/dev/null; then
        _harness_start_failed "$1" "no StatusNotifierWatcher on the bus"
        return 1
    fi
}

_panel_viewable_of() {
    local win
    for win in $(xdotool search --all --pid "$1" --classname "$2" 2>/dev/null); do
        harness_viewable "$win" && echo "$win" && return 0
    done
    return 1
}

_panel_xfce_plugin_window() {
    local child
    for child in $(ps -o pid= --ppid "$PANEL_PID" 2>/dev/null); do
        tr '\0' ' ' <"/proc/$child/cmdline" 2>/dev/null | grep -q libsystray || continue
        _panel_viewable_of "$child" '^wrapper-2.0$' && return 0
    done
    return 1
}

_panel_lxqt_config() {
    mkdir -p "$XDG_CONFIG_HOME/lxqt"
    cat >"$XDG_CONFIG_HOME/lxqt/panel.conf" <<'EOF'
[General]
panels=panel1

[panel1]
plugins=statusnotifier
position=Top

[statusnotifier]
type=statusnotifier
EOF
}

_panel_xfce_config() {
    local dir="$XDG_CONFIG_HOME/xfce4/xfconf/xfce-perchannel-xml"
    mkdir -p "$dir"
    cat >"$dir/xfce4-panel.xml" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=6;x=0;y=0"/>
      <property name="length" type="uint" value="100"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="size" type="uint" value="26"/>
      <property name="plugin-ids" type="array">
        <value type="int" value="1"/>
      </property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="systray"/>
  </property>
</channel>
EOF
}

# xfce4-panel keeps its settings in xfconfd. Started here, by its pid, before the bus would start
# one on its own; it stays for the panel's restarts.
_panel_xfconfd() {
    bus_has org.xfce.Xfconf && return 0
    local daemon
    for daemon in "/usr/lib/$(uname -m)-linux-gnu/xfce4/xfconf/xfconfd" /usr/lib/xfce4/xfconf/xfconfd; do
        [ -x "$daemon" ] && break
    done
    harness_spawn xfconfd "$daemon"
    if ! poll_until "$PANEL_READY_TIMEOUT_S" _harness_alive_and "$HARNESS_LAST_PID" bus_has org.xfce.Xfconf >/dev/null; then
        _harness_start_failed xfconfd "xfconfd did not come up"
        return 1
    fi
}
