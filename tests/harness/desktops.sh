# shellcheck shell=bash
# SPDX-License-Identifier: MIT
# Whole desktops as tray hosts, each headless on the test's private display and buses: GNOME Shell
# with its AppIndicator extension (on X11 and on Wayland), KDE Plasma, MATE, Cinnamon, and tint2
# beside openbox. Source after desktop.sh (which it needs for the display, the buses, the
# scratch dir and the cleanup):
#
#   host_init KIND          first, before any server: sets what the desktop reads (its settings in
#                           a keyfile of the test's own, XDG_CURRENT_DESKTOP, software GL) and
#                           HOST_DISPLAY (x11 or wayland) and HOST_TRAY (sni or xembed)
#   host_start              starts the desktop and returns once it hosts tray icons; what it
#                           started is stopped by the cleanup, or by host_stop
#   host_stop               stops the part of the desktop that draws the tray (the whole shell on
#                           GNOME and Cinnamon, plasmashell on KDE, the panel and its applets on
#                           MATE, tint2) by its pids, and waits until its tray has gone
#   host_eval JS            GNOME only: org.gnome.Shell.Eval, its result without quotes
#   host_screenshot FILE    the whole screen as PNG
#   host_click X Y BUTTON [REPEAT]   REPEAT clicks (100 ms apart) of BUTTON at X,Y on the screen
#   host_window             prints the program's window on screen (an X window id, or "shown" on
#                           Wayland); fails while it is not on screen
#   host_window_minimise    minimises it as the window manager's own button or menu does
#   host_window_close       closes it as its close button does
#
# Each desktop runs in a pid namespace of its own where it starts helpers of its own (GNOME Shell,
# Cinnamon), so that nothing it starts outlives the test; the buses have no service directories,
# so nothing is started behind the test whatever the machine has installed.

HOST_READY_TIMEOUT_S=${HOST_READY_TIMEOUT_S:-30}
readonly GNOME_EXTENSION=ubuntu-appindicators@ubuntu.com

host_init() {
    HOST_KIND=$1
    export HOST_KIND
    export LIBGL_ALWAYS_SOFTWARE=1 GSETTINGS_BACKEND=keyfile
    HOST_DISPLAY=x11
    HOST_TRAY=sni
    HOST_PIDS=()
    mkdir -p "$XDG_CONFIG_HOME/glib-2.0/settings" "$HOME/.config/autostart"
    local keyfile="$XDG_CONFIG_HOME/glib-2.0/settings/keyfile"
    : >"$keyfile"
    case "$HOST_KIND" in
    gnome-x11 | gnome-wayland)
        cat >>"$keyfile" <<EOF
[org/gnome/shell]
enabled-extensions=['$GNOME_EXTENSION']
welcome-dialog-last-shown-version='999'

[org/gnome/desktop/interface]
enable-animations=false
EOF
        export XDG_CURRENT_DESKTOP=GNOME
        if [ "$HOST_KIND" = gnome-wayland ]; then
            HOST_DISPLAY=wayland
            export XDG_SESSION_TYPE=wayland
        else
            export XDG_SESSION_TYPE=x11
        fi
        ;;
    kde)
        export XDG_CURRENT_DESKTOP=KDE KDE_FULL_SESSION=true KDE_SESSION_VERSION=5
        ;;
    mate)
        export XDG_CURRENT_DESKTOP=MATE
        ;;
    cinnamon)
        export XDG_CURRENT_DESKTOP=X-Cinnamon
        cat >>"$keyfile" <<EOF
[org/cinnamon/desktop/interface]
enable-animations=false
EOF
        ;;
    tint2)
        HOST_TRAY=xembed
        ;;
    *)
        echo "host_init: unknown desktop $HOST_KIND" >&2
        return 1
        ;;
    esac
    export HOST_DISPLAY HOST_TRAY
}

host_start() {
    HOST_PIDS=()
    case "$HOST_KIND" in
    gnome-x11)
        _host_spawn gnome-shell unshare --pid --fork --mount-proc --kill-child \
            gnome-shell --x11 --unsafe-mode || return 1
        _host_wait_bus org.gnome.Shell gnome-shell && _host_wait_bus "$SNI_WATCHER" gnome-shell || return 1
        _host_gnome_ready || return 1
        ;;
    gnome-wayland)
        _host_spawn gnome-shell unshare --pid --fork --mount-proc --kill-child \
            gnome-shell --headless --wayland --no-x11 --virtual-monitor 1024x768 --unsafe-mode || return 1
        _host_wait_bus org.gnome.Shell gnome-shell && _host_wait_bus "$SNI_WATCHER" gnome-shell || return 1
        WAYLAND_DISPLAY=$(poll_until "$HOST_READY_TIMEOUT_S" _host_wayland_socket) || {
            _harness_start_failed gnome-shell "no Wayland socket"
            return 1
        }
        export WAYLAND_DISPLAY
        _host_gnome_ready || return 1
        ;;
    kde)
        if [ -z "${HOST_KDE_BASE:-}" ]; then
            # The window manager and the daemons stay for plasmashell's restarts; the watcher
            # lives in kded5.
            harness_spawn kwin env KWIN_COMPOSE=N kwin_x11 --replace
            poll_until "$HOST_READY_TIMEOUT_S" _harness_alive_and "$HARNESS_LAST_PID" wmctrl -m >/dev/null || {
                _harness_start_failed kwin "no window manager"
                return 1
            }
            harness_spawn kded kded5
            _host_wait_bus "$SNI_WATCHER" kded || return 1
            harness_spawn kactivitymanagerd /usr/lib/x86_64-linux-gnu/libexec/kactivitymanagerd
            HOST_KDE_BASE=1
        fi
        _host_spawn plasmashell plasmashell --no-respawn || return 1
        poll_until "$HOST_READY_TIMEOUT_S" _host_bus_name_like 'org.kde.StatusNotifierHost-' >/dev/null || {
            _harness_start_failed plasmashell "no StatusNotifierHost on the bus"
            return 1
        }
        ;;
    mate)
        if [ -z "${HOST_MATE_WM:-}" ]; then
            harness_spawn marco marco --no-composite --sm-disable
            poll_until "$HOST_READY_TIMEOUT_S" _harness_alive_and "$HARNESS_LAST_PID" wmctrl -m >/dev/null || {
                _harness_start_failed marco "no window manager"
                return 1
            }
            HOST_MATE_WM=1
        fi
        # The panel finds its applets on the bus (there is no activation here), and the watcher
        # lives in the notification-area applet, which ends with the panel.
        local applet
        for applet in notification-area-applet wnck-applet clock-applet; do
            _host_spawn "$applet" "/usr/lib/mate-panel/$applet" || return 1
        done
        _host_wait_bus org.mate.panel.applet.NotificationAreaAppletFactory notification-area-applet || return 1
        _host_spawn mate-panel mate-panel || return 1
        _host_wait_bus "$SNI_WATCHER" mate-panel || return 1
        ;;
    cinnamon)
        # It starts its own watcher (xapp-sn-watcher), in its namespace.
        _host_spawn cinnamon unshare --pid --fork --mount-proc --kill-child cinnamon --sm-disable || return 1
        _host_wait_bus org.Cinnamon cinnamon && _host_wait_bus "$SNI_WATCHER" cinnamon || return 1
        ;;
    tint2)
        [ -n "${WM_PID:-}" ] || wm_start || return 1
        _host_spawn tint2 tint2 -c /etc/xdg/tint2/tint2rc || return 1
        TRAY_PANEL=$(poll_until "$HOST_READY_TIMEOUT_S" _host_tint2_window) || {
            _harness_start_failed tint2 "no tint2 window"
            return 1
        }
        export TRAY_PANEL
        poll_until "$HOST_READY_TIMEOUT_S" _host_tray_manager >/dev/null || {
            _harness_start_failed tint2 "no tray manager on the display"
            return 1
        }
        ;;
    esac
}

host_stop() {
    local pid
    for pid in "${HOST_PIDS[@]}"; do
        # A shell in its namespace is told first (unshare itself waits for it); the namespace
        # ends with it.
        _host_term_children "$pid"
        harness_stop_pid "$pid"
    done
    HOST_PIDS=()
    if [ "$HOST_TRAY" = sni ]; then
        case "$HOST_KIND" in
        kde) poll_until 10 eval '! _host_bus_name_like org.kde.StatusNotifierHost-' >/dev/null ;;
        *) poll_until 10 eval '! bus_has "$SNI_WATCHER"' >/dev/null ;;
        esac
    else
        poll_until 10 eval '! _host_tray_manager' >/dev/null
    fi
}

host_eval() {
    dbus-send --session --print-reply --reply-timeout=5000 --dest=org.gnome.Shell /org/gnome/Shell \
        org.gnome.Shell.Eval "string:$1" 2>/dev/null |
        sed -n 's/^ *string "\(.*\)"$/\1/p' | sed 's/^"\(.*\)"$/\1/'
}

host_screenshot() {
    if [ "$HOST_DISPLAY" = wayland ]; then
        rm -f "$1"
        dbus-send --session --print-reply --reply-timeout=10000 --dest=org.gnome.Shell /org/gnome/Shell/Screenshot \
            org.gnome.Shell.Screenshot.Screenshot boolean:false boolean:false "string:$1" >/dev/null 2>&1 &&
            [ -s "$1" ]
    else
        import -window root "$1" 2>/dev/null
    fi
}

host_click() {
    local x=$1 y=$2 button=$3 repeat=${4:-1}
    if [ "$HOST_DISPLAY" = wayland ]; then
        # Clutter's own virtual pointer: a headless compositor has no other input device. The
        # clicks are timed by the compositor's clock, 100 ms apart as xdotool's would be.
        host_eval "const C = imports.gi.Clutter; const G = imports.gi.GLib;
            if (!global._pelmarPointer)
                global._pelmarPointer = C.get_default_backend().get_default_seat()
                    .create_virtual_device(C.InputDeviceType.POINTER_DEVICE);
            const d = global._pelmarPointer;
            const t = G.get_monotonic_time();
            d.notify_absolute_motion(t, $x, $y);
            for (let i = 0; i < $repeat; i++) {
                d.notify_button(t + 1000 + i * 100000, $button, C.ButtonState.PRESSED);
                d.notify_button(t + 2000 + i * 100000, $button, C.ButtonState.RELEASED);
            }
            1" >/dev/null
        # The events are timed ahead: wait until they are due.
        sleep "0.$((repeat))"
    else
        xdotool mousemove "$x" "$y" click --repeat "$repeat" --delay 100 "$button"
    fi
}

# Moves the pointer away from the panels (hover highlights change the icon's pixels).
host_pointer_away() {
    if [ "$HOST_DISPLAY" = wayland ]; then
        host_eval "const C = imports.gi.Clutter; const G = imports.gi.GLib;
            if (!global._pelmarPointer)
                global._pelmarPointer = C.get_default_backend().get_default_seat()
                    .create_virtual_device(C.InputDeviceType.POINTER_DEVICE);
            global._pelmarPointer.notify_absolute_motion(G.get_monotonic_time(), 500, 400); 1" >/dev/null
    else
        xdotool mousemove 500 400
    fi
}

host_window() {
    if [ "$HOST_DISPLAY" = wayland ]; then
        [ "$(host_eval "$(_host_gnome_windows).filter(w => !w.minimized && w.showing_on_its_workspace()).length")" -ge 1 ] 2>/dev/null &&
            echo shown
    else
        window_of "$APP_PID" '^Pelmar-Clock'
    fi
}

host_window_minimise() {
    if [ "$HOST_DISPLAY" = wayland ]; then
        host_eval "$(_host_gnome_windows).forEach(w => w.minimize()); 1" >/dev/null
    else
        xdotool windowminimize "$1"
    fi
}

host_window_close() {
    if [ "$HOST_DISPLAY" = wayland ]; then
        host_eval "$(_host_gnome_windows).forEach(w => w.delete(global.get_current_time())); 1" >/dev/null
    else
        wmctrl -i -c "$1"
    fi
}

# ---- internals

_host_spawn() {
    harness_spawn "$@"
    HOST_PIDS+=("$HARNESS_LAST_PID")
    # Run by the cleanup before the stop registered with the spawn.
    _harness_register "$HARNESS_LAST_PID" "_host_term_children $HARNESS_LAST_PID"
}

_host_term_children() {
    local child
    for child in $(ps -o pid= --ppid "$1" 2>/dev/null); do
        kill -TERM "$child" 2>/dev/null
    done
}

# _host_wait_bus NAME LOG: until NAME is on the bus, while the process started last lives.
_host_wait_bus() {
    poll_until "$HOST_READY_TIMEOUT_S" _harness_alive_and "$HARNESS_LAST_PID" bus_has "$1" >/dev/null || {
        _harness_start_failed "$2" "$1 did not come on the bus"
        return 1
    }
}

_host_bus_name_like() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.ListNames 2>/dev/null | grep -q "string \"$1"
}

# The shell starts in its overview, which covers the windows; the extension's items come once
# it has read them.
_host_gnome_ready() {
    poll_until "$HOST_READY_TIMEOUT_S" eval '[ "$(host_eval "Main.layoutManager._startingUp === false && Main.sessionMode.isGreeter === false")" = true ]' >/dev/null || {
        _harness_start_failed gnome-shell "the shell did not finish starting"
        return 1
    }
    host_eval 'Main.overview.hide(); 1' >/dev/null
}

# The program's windows as the shell knows them; the shell lives in a pid namespace of its own,
# so they are known by their class.
_host_gnome_windows() {
    echo 'global.get_window_actors().map(a => a.meta_window).filter(w => w.get_wm_class() === "pelmar-clock" && w.get_window_type() === 0)'
}

_host_wayland_socket() {
    local socket
    for socket in "$XDG_RUNTIME_DIR"/wayland-*; do
        [ -S "$socket" ] && echo "${socket##*/}" && return 0
    done
    return 1
}

_host_tint2_window() {
    local win
    for win in $(xdotool search --classname '^tint2$' 2>/dev/null); do
        harness_viewable "$win" && echo "$win" && return 0
    done
    return 1
}

# A tray manager on the display: its window carries the tray protocol's orientation property.
_host_tray_manager() {
    xwininfo -root -tree 2>/dev/null | awk '$1 ~ /^0x/ {print $1}' | while read -r win; do
        xprop -id "$win" _NET_SYSTEM_TRAY_ORIENTATION 2>/dev/null | grep -q '=' && echo "$win" && exit 0
    done | grep -q .
}
