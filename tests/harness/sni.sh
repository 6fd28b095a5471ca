# shellcheck shell=bash
# SPDX-License-Identifier: MIT
# What a StatusNotifierItem host sees on the session bus: the watcher's items, the process behind
# each, and an item's properties. Source after desktop.sh (or wayland.sh), with the bus up.
#
#   bus_has NAME            succeeds while NAME has an owner on the session bus
#   sni_owner_is NAME PID   succeeds while NAME is owned by process PID
#   sni_items               the items registered with the watcher now, one "SERVICE",
#                           "SERVICE/PATH" or (GNOME Shell's) "SERVICE@PATH" a line
#   sni_item_of PID         prints the bus name of the item registered by process PID
#   sni_items_of PID        prints every item process PID has registered, one a line
#   sni_get ITEM PROPERTY   dbus-send --print-reply of the item's PROPERTY

readonly SNI_WATCHER=org.kde.StatusNotifierWatcher

bus_has() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner "string:$1" 2>/dev/null | grep -q 'boolean true'
}

sni_owner_is() {
    local pid
    pid=$(dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.GetConnectionUnixProcessID "string:$1" 2>/dev/null | awk '/uint32/ {print $2}')
    [ -n "$pid" ] && [ "$pid" = "$2" ]
}

sni_items() {
    dbus-send --session --print-reply --dest="$SNI_WATCHER" /StatusNotifierWatcher \
        org.freedesktop.DBus.Properties.Get string:"$SNI_WATCHER" string:RegisteredStatusNotifierItems \
        2>/dev/null | awk -F'"' '/string "/ {print $2}'
}

sni_items_of() {
    local entry
    for entry in $(sni_items); do
        sni_owner_is "${entry%%[/@]*}" "$1" && echo "$entry"
    done
    return 0
}

sni_item_of() {
    local entry
    for entry in $(sni_items); do
        sni_owner_is "${entry%%[/@]*}" "$1" && echo "${entry%%[/@]*}" && return 0
    done
    return 1
}

sni_get() {
    dbus-send --session --print-reply --dest="$1" /StatusNotifierItem \
        org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierItem "string:$2"
}
