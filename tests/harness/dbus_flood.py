# SPDX-License-Identifier: MIT
"""A session-bus peer that floods a StatusNotifierItem with property reads and never reads a reply.

    dbus_flood.py DEST COUNT [PROPERTY]

Speaks the wire protocol itself over the socket of DBUS_SESSION_BUS_ADDRESS (unix:path= or
unix:abstract=): a D-Bus library would read the replies on a thread of its own. After Hello it
sends COUNT calls of org.freedesktop.DBus.Properties.Get(org.kde.StatusNotifierItem, PROPERTY)
to DEST at /StatusNotifierItem, prints "sent COUNT" and then sleeps, reading nothing, until it is
stopped.
"""
import os
import socket
import struct
import sys
import time


def address():
    for entry in os.environ["DBUS_SESSION_BUS_ADDRESS"].split(";"):
        kind, _, rest = entry.partition(":")
        if kind != "unix":
            continue
        keys = dict(part.split("=", 1) for part in rest.split(","))
        if "path" in keys:
            return keys["path"]
        if "abstract" in keys:
            return "\0" + keys["abstract"]
    raise SystemExit("dbus_flood: no unix address in DBUS_SESSION_BUS_ADDRESS")


def pad(data, n):
    return data + b"\0" * (-len(data) % n)


def string(s, code=b"s"):
    raw = s.encode()
    if code == b"g":
        return struct.pack("<B", len(raw)) + raw + b"\0"
    return struct.pack("<I", len(raw)) + raw + b"\0"


def message(serial, path, interface, member, dest, signature=b"", body=b""):
    fields = b""
    for code, kind, value in ((1, b"o", path), (2, b"s", interface), (3, b"s", member),
                              (6, b"s", dest), (8, b"g", signature.decode())):
        if code == 8 and not value:
            continue
        fields = pad(fields, 8)
        fields += struct.pack("<B", code) + string(kind.decode(), b"g") + string(value, kind)
    head = struct.pack("<cBBBII", b"l", 1, 0, 1, len(body), serial) + struct.pack("<I", len(fields)) + fields
    return pad(head, 8) + body


def main():
    dest, count = sys.argv[1], int(sys.argv[2])
    prop = sys.argv[3] if len(sys.argv) > 3 else "IconPixmap"
    sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    sock.connect(address())
    sock.sendall(b"\0AUTH EXTERNAL " + str(os.getuid()).encode().hex().encode() + b"\r\n")
    if not sock.recv(4096).startswith(b"OK"):
        raise SystemExit("dbus_flood: not authenticated")
    sock.sendall(b"BEGIN\r\n")
    sock.sendall(message(1, "/org/freedesktop/DBus", "org.freedesktop.DBus", "Hello", "org.freedesktop.DBus"))
    sock.recv(4096)  # the Hello reply (and NameAcquired): nothing after it is read
    body = pad(string("org.kde.StatusNotifierItem"), 4) + string(prop)
    calls = b"".join(message(serial, "/StatusNotifierItem", "org.freedesktop.DBus.Properties", "Get", dest,
                             b"ss", body) for serial in range(2, count + 2))
    sock.sendall(calls)
    print("sent", count, flush=True)
    while True:
        time.sleep(60)


if __name__ == "__main__":
    main()
