# shellcheck shell=bash
# SPDX-License-Identifier: MIT
# A private Wayland desktop for end-to-end tests: sway headless as the compositor, a pointer on its
# seat, waybar with its tray module as the StatusNotifierItem host, screenshots with grim. Source
# this file (it sources desktop.sh, whose harness_init, bus_start, sound_start, app_start,
# poll_until and cleanup it builds on), then:
#
#   wayland_unprivileged SCRIPT ARGS...  first of all: sway refuses to run as root, so a test run
#                                        by root runs again in a user namespace as an ordinary
#                                        user, an account the test makes for itself (exits 77,
#                                        "skipped", where no user namespace can be made)
#   sway_start                           the compositor; exports WAYLAND_DISPLAY, SWAYSOCK, SWAY_PID
#   pointer_start TOOL                   a pointer device on the seat (tests/e2e/wayland_pointer)
#   waybar_start                         the bar, WAYLAND_BAR_HEIGHT high at the top, only its tray;
#                                        exports WAYBAR_PID once the bar is on screen
#   screenshot FILE [X,Y WxH]            the output, or a part of it, as PPM
#   tray_pixels ...                      the tray's items and icon in a screenshot or on the bus
#   wl_click X Y [BUTTON]                press and release at X,Y through sway's seat commands
#   wl_dblclick X Y                      two left clicks there, at once
#   sway_views_of PID                    the program's windows as sway shows them
#   other_window_start                   another program's window, focused; exports OTHER_PID
#   other_focused                        succeeds while that window has the focus
#   wayland_fail MESSAGE                 harness_fail with the compositor's tree in the diagnostics
#
# Everything runs on sockets in the test's runtime dir and is stopped by pid, like desktop.sh.

# shellcheck source=desktop.sh
. "$(dirname "${BASH_SOURCE[0]}")/desktop.sh"
# shellcheck source=sni.sh
. "$(dirname "${BASH_SOURCE[0]}")/sni.sh"

WAYLAND_HARNESS_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
WAYLAND_OUTPUT_SIZE=${WAYLAND_OUTPUT_SIZE:-640x480}
WAYLAND_BAR_HEIGHT=${WAYLAND_BAR_HEIGHT:-30}
WAYLAND_TRAY_ICON_SIZE=${WAYLAND_TRAY_ICON_SIZE:-22}
# The bar's background: one colour, so that the tray's items stand out of it pixel by pixel.
WAYLAND_BAR_BACKGROUND=${WAYLAND_BAR_BACKGROUND:-204060}
# The ordinary user the test becomes in its user namespace (root outside maps to it), and the
# account it has there.
WAYLAND_USER_ID=${WAYLAND_USER_ID:-1000}
WAYLAND_USER_NAME=${WAYLAND_USER_NAME:-pelmar-wayland}

# wayland_unprivileged SCRIPT ARGS...
#   Returns at once for an ordinary user. For root, runs SCRIPT again with ARGS in a private mount
#   namespace, where the account WAYLAND_USER_NAME (uid and gid WAYLAND_USER_ID) is made, and
#   there in a new user namespace where root is mapped to that uid: sway checks that it cannot
#   regain root, and there it cannot. Files the test's root makes are the mapped user's own
#   inside, so the build tree and the scratch dir stay usable. The process (its pid) stays the
#   same, so a timeout from outside still reaches the test and its cleanup. Where the kernel or a
#   sandbox refuses user namespaces, the test is skipped with status 77.
wayland_unprivileged() {
    [ "$(id -u)" -ne 0 ] && return 0
    local why
    if ! why=$(unshare --user --map-user="$WAYLAND_USER_ID" --map-group="$WAYLAND_USER_ID" true 2>&1); then
        echo "SKIP: sway does not run as root, and this machine makes no user namespace to run it as an ordinary user: $why" >&2
        exit 77
    fi
    if [ "${_WAYLAND_ACCOUNT_NS:-}" != "$$" ]; then
        _WAYLAND_ACCOUNT_NS=$$ exec unshare --mount --propagation private -- bash "$@"
    fi
    _wayland_account_make || {
        echo "FAIL: could not make the test's account $WAYLAND_USER_NAME ($WAYLAND_USER_ID)" >&2
        exit 1
    }
    exec env -u _WAYLAND_ACCOUNT_NS unshare --user --map-user="$WAYLAND_USER_ID" \
        --map-group="$WAYLAND_USER_ID" -- bash "$@"
}

# _wayland_account_make
#   waybar and GLib look the user up (waybar dies on a uid with no account), and a machine may
#   have no ordinary account at all, or one with that uid that is somebody's: the test makes its
#   own, in copies of the passwd and group files mounted over the machine's in this mount
#   namespace only. Nothing on the machine changes, and the account ends with the namespace,
#   however the test ends.
_wayland_account_make() {
    local dir rc=0
    dir=$(mktemp -d "${TMPDIR:-/tmp}/pelmar-account.XXXXXX") || return 1
    awk -F: -v id="$WAYLAND_USER_ID" -v name="$WAYLAND_USER_NAME" '$3 != id && $1 != name' \
        /etc/passwd >"$dir/passwd" &&
        echo "$WAYLAND_USER_NAME:x:$WAYLAND_USER_ID:$WAYLAND_USER_ID:Pelmar-Clock tests:/nonexistent:/usr/sbin/nologin" \
            >>"$dir/passwd" &&
        awk -F: -v id="$WAYLAND_USER_ID" -v name="$WAYLAND_USER_NAME" '$3 != id && $1 != name' \
            /etc/group >"$dir/group" &&
        echo "$WAYLAND_USER_NAME:x:$WAYLAND_USER_ID:" >>"$dir/group" &&
        chmod 0644 "$dir/passwd" "$dir/group" &&
        mount --bind "$dir/passwd" /etc/passwd &&
        mount --bind "$dir/group" /etc/group || rc=1
    # The mounts keep the files for as long as the namespace lives.
    rm -rf "$dir"
    return $rc
}

# sway_start
#   sway headless (one output, WAYLAND_OUTPUT_SIZE, pixman rendering, no Xwayland, no bar of its
#   own) with a config in the scratch dir; returns once it answers on its IPC socket. Exports
#   WAYLAND_DISPLAY, SWAYSOCK and SWAY_PID.
sway_start() {
    local config="$HARNESS_DIR/sway.config"
    cat >"$config" <<EOF
xwayland disable
output HEADLESS-1 resolution $WAYLAND_OUTPUT_SIZE position 0 0
focus_follows_mouse no
EOF
    harness_spawn sway env WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
        sway --config "$config"
    SWAY_PID=$HARNESS_LAST_PID
    export SWAY_PID
    # The runtime dir is the test's own: the only sockets in it are this sway's.
    SWAYSOCK=$(poll_until "$HARNESS_START_TIMEOUT_S" _wayland_socket "sway-ipc.*.$SWAY_PID.sock") || {
        _harness_start_failed sway "no IPC socket"
        return 1
    }
    WAYLAND_DISPLAY=$(poll_until "$HARNESS_START_TIMEOUT_S" _wayland_socket 'wayland-[0-9]*') || {
        _harness_start_failed sway "no Wayland socket"
        return 1
    }
    WAYLAND_DISPLAY=$(basename "$WAYLAND_DISPLAY")
    export SWAYSOCK WAYLAND_DISPLAY
    if ! poll_until "$HARNESS_START_TIMEOUT_S" _harness_alive_and "$SWAY_PID" \
        eval 'swaymsg -t get_outputs | grep -q HEADLESS-1' >/dev/null; then
        _harness_start_failed sway "sway does not answer"
        return 1
    fi
}

# pointer_start TOOL
#   Starts TOOL (tests/e2e/wayland_pointer), a virtual pointer on the seat, and waits until it
#   says it is there: without it sway's cursor commands reach no client.
pointer_start() {
    harness_spawn pointer "$1"
    POINTER_PID=$HARNESS_LAST_PID
    export POINTER_PID
    if ! poll_until "$HARNESS_START_TIMEOUT_S" _harness_alive_and "$POINTER_PID" \
        grep -qx ready "$HARNESS_DIR/log/pointer.log"; then
        _harness_start_failed pointer "no pointer on the seat"
        return 1
    fi
}

# waybar_start
#   waybar at the top, WAYLAND_BAR_HEIGHT high, with only its tray (icons WAYLAND_TRAY_ICON_SIZE,
#   from the left) on a plain WAYLAND_BAR_BACKGROUND; it is the session's StatusNotifierWatcher
#   and host. Returns once the bar is drawn and the watcher is on the bus. Exports WAYBAR_PID.
#   May be called again after the bar was stopped.
waybar_start() {
    local dir="$XDG_CONFIG_HOME/waybar"
    mkdir -p "$dir"
    cat >"$dir/config" <<EOF
{
    "layer": "top",
    "position": "top",
    "height": $WAYLAND_BAR_HEIGHT,
    "modules-left": ["tray"],
    "tray": {"icon-size": $WAYLAND_TRAY_ICON_SIZE, "spacing": 4}
}
EOF
    cat >"$dir/style.css" <<EOF
* { border: none; border-radius: 0; margin: 0; padding: 0; box-shadow: none; }
window#waybar { background: #$WAYLAND_BAR_BACKGROUND; }
#tray { background: transparent; }
EOF
    # GSettings and GVfs would be activated on the private bus as processes the test did not start.
    harness_spawn waybar env GSETTINGS_BACKEND=memory GIO_USE_VFS=local waybar
    WAYBAR_PID=$HARNESS_LAST_PID
    export WAYBAR_PID
    if ! poll_until "$HARNESS_START_TIMEOUT_S" _harness_alive_and "$WAYBAR_PID" _wayland_bar_drawn ||
        ! poll_until "$HARNESS_START_TIMEOUT_S" _harness_alive_and "$WAYBAR_PID" \
            sni_owner_is org.kde.StatusNotifierWatcher "$WAYBAR_PID"; then
        _harness_start_failed waybar "no bar with a tray"
        return 1
    fi
}

# screenshot FILE [GEOMETRY]
#   The output (or the part "X,Y WxH") as the compositor shows it, through grim, as binary PPM.
screenshot() {
    if [ $# -ge 2 ]; then
        grim -t ppm -g "$2" "$1"
    else
        grim -t ppm "$1"
    fi
}

# tray_pixels items|drawn|pixmap ARGS...
#   tray_pixels.py beside this file (see there), with Debian's Python, which has GObject's bindings.
tray_pixels() {
    /usr/bin/python3 "$WAYLAND_HARNESS_DIR/tray_pixels.py" "$@"
}

# wl_click X Y [BUTTON]
#   Moves sway's cursor to X,Y, presses and releases BUTTON (1 left, 2 middle, 3 right) and parks
#   the cursor again.
wl_click() {
    _wayland_press_release "$1" "$2" "${3:-1}" && wl_cursor_park
}

# wl_dblclick X Y
#   Two left clicks at X,Y, one right after the other (each swaymsg takes a few ms).
wl_dblclick() {
    _wayland_press_release "$1" "$2" 1 && _wayland_press_release "$1" "$2" 1 && wl_cursor_park
}

# wl_cursor_park
#   The cursor to the output's bottom right corner: a headless output has no cursor plane, so the
#   cursor is drawn into every screenshot, and over the bar it would look like an item.
wl_cursor_park() {
    swaymsg -q seat - cursor set "$((${WAYLAND_OUTPUT_SIZE%x*} - 1))" "$((${WAYLAND_OUTPUT_SIZE#*x} - 1))"
}

# sway_views_of PID
#   One line for each window of process PID in sway's tree: "CON_ID VISIBLE FOCUSED TITLE", with
#   VISIBLE and FOCUSED as true or false. Fails when it has none.
sway_views_of() {
    swaymsg -t get_tree | python3 -c '
import json, sys
want, found = int(sys.argv[1]), False
def walk(node):
    global found
    if node.get("pid") == want:
        found = True
        print(node["id"], str(node.get("visible", False)).lower(), str(node.get("focused", False)).lower(), node.get("name") or "")
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))
sys.exit(0 if found else 1)' "$1"
}

# other_window_start
#   A GTK window of another program, which takes the focus; exports OTHER_PID once it has it.
other_window_start() {
    harness_spawn other env GDK_BACKEND=wayland GSETTINGS_BACKEND=memory GIO_USE_VFS=local NO_AT_BRIDGE=1 \
        /usr/bin/python3 -c 'import gi; gi.require_version("Gtk", "3.0"); from gi.repository import Gtk
w = Gtk.Window(title="other"); w.connect("destroy", Gtk.main_quit); w.show_all(); Gtk.main()'
    OTHER_PID=$HARNESS_LAST_PID
    export OTHER_PID
    poll_until "$HARNESS_START_TIMEOUT_S" other_focused >/dev/null
}

other_focused() {
    sway_views_of "$OTHER_PID" | awk '$3 == "true"' | grep -q .
}

# wayland_diagnostics
#   sway's tree and the watcher's items, for a failing test.
wayland_diagnostics() {
    echo "---- Wayland desktop"
    if [ -n "${SWAYSOCK:-}" ]; then
        echo "-- sway's windows:"
        swaymsg -t get_tree 2>&1 | grep -E '"(name|app_id|pid|visible|focused)"' | sed 's/^ */   /'
    fi
    echo "-- tray items: $(sni_items | tr '\n' ' ')"
}

# wayland_fail MESSAGE...
#   Like harness_fail, with the Wayland desktop's state first.
wayland_fail() {
    wayland_diagnostics >&2
    harness_fail "$@"
}

# ---- internals

_wayland_press_release() {
    swaymsg -q seat - cursor set "$1" "$2" &&
        swaymsg -q seat - cursor press "button$3" &&
        swaymsg -q seat - cursor release "button$3"
}

_wayland_socket() {
    local path
    for path in "$XDG_RUNTIME_DIR"/$1; do
        [ -S "$path" ] && echo "$path" && return 0
    done
    return 1
}

# The bar is on screen once the top left pixel has its background colour.
_wayland_bar_drawn() {
    local shot="$HARNESS_DIR/bar-check.ppm"
    screenshot "$shot" "0,0 1x1" &&
        [ "$(tail -c 3 "$shot" | od -An -tx1 | tr -d ' \n')" = "$WAYLAND_BAR_BACKGROUND" ]
}
