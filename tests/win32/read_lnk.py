#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Prints what a Windows shortcut (.lnk, the Shell Link Binary File Format) starts, one
"key=value" line each: target (the link info's local base path and common path suffix),
workdir, args, icon, iconindex, show (the window's show command). Keys the link does not
hold are left out. Standard library only.

    read_lnk.py FILE.lnk
"""
import struct
import sys

HAS_ID_LIST, HAS_LINK_INFO, HAS_NAME, HAS_RELATIVE_PATH = 0x1, 0x2, 0x4, 0x8
HAS_WORKING_DIR, HAS_ARGUMENTS, HAS_ICON_LOCATION, IS_UNICODE = 0x10, 0x20, 0x40, 0x80
SHELL_LINK_CLSID = bytes.fromhex("0114020000000000c000000000000046")


def c_string(data, at, unicode):
    if unicode:
        end = at
        while data[end:end + 2] != b"\0\0":
            end += 2
        return data[at:end].decode("utf-16-le")
    end = data.index(b"\0", at)
    return data[at:end].decode("mbcs" if sys.platform == "win32" else "latin-1")


def read(path):
    data = open(path, "rb").read()
    header_size, = struct.unpack_from("<I", data, 0)
    if header_size != 0x4C or data[4:20] != SHELL_LINK_CLSID:
        raise ValueError(f"{path}: not a shell link")
    flags, = struct.unpack_from("<I", data, 20)
    show, = struct.unpack_from("<I", data, 60)
    icon_index, = struct.unpack_from("<i", data, 56)
    at = header_size
    fields = {"show": str(show), "iconindex": str(icon_index)}
    if flags & HAS_ID_LIST:
        id_list_size, = struct.unpack_from("<H", data, at)
        at += 2 + id_list_size
    if flags & HAS_LINK_INFO:
        info_size, info_header, info_flags, _, base_at, _, suffix_at = struct.unpack_from("<7I", data, at)
        if info_flags & 0x1:  # VolumeIDAndLocalBasePath
            unicode = info_header >= 0x24
            if unicode:
                base_at, = struct.unpack_from("<I", data, at + 28)
                suffix_at, = struct.unpack_from("<I", data, at + 32)
            base = c_string(data, at + base_at, unicode)
            suffix = c_string(data, at + suffix_at, unicode)
            fields["target"] = base + suffix
        at += info_size
    unicode = bool(flags & IS_UNICODE)
    for flag, key in ((HAS_NAME, "name"), (HAS_RELATIVE_PATH, "relative"), (HAS_WORKING_DIR, "workdir"),
                      (HAS_ARGUMENTS, "args"), (HAS_ICON_LOCATION, "icon")):
        if flags & flag:
            count, = struct.unpack_from("<H", data, at)
            at += 2
            size = count * 2 if unicode else count
            # Wine counts the terminating NUL too; Windows does not.
            fields[key] = data[at:at + size].decode("utf-16-le" if unicode else "latin-1").rstrip("\0")
            at += size
    return fields


if __name__ == "__main__":
    for key, value in read(sys.argv[1]).items():
        print(f"{key}={value}")
