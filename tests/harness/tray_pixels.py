#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""What a tray shows, pixel by pixel, against the program's icon files.

    tray_pixels.py items SHOT.ppm BACKGROUND
        The tray items in a screenshot of the bar: one "X Y W H" line for each run of columns
        that hold pixels other than the plain BACKGROUND (hex RRGGBB). Fails when there is none.
    tray_pixels.py drawn SHOT.ppm X Y W H ICON_DIR SIZE BACKGROUND
        Whether the item in the box X Y W H of the screenshot is the program's icon drawn SIZE
        pixels large over BACKGROUND: one of ICON_DIR/NxN/apps/pelmar-clock.png, N >= SIZE,
        scaled down to SIZE. Prints "MEAN LEFT TOP NxN", the mean difference in levels per
        channel where an image matches best, that place and the image, and fails when MEAN is
        over MAX_DRAWN_DIFFERENCE or the box is larger than SIZE.
    tray_pixels.py pixmap SERVICE ICON_DIR
        Whether the StatusNotifierItem at SERVICE on the session bus hands over the icon: each
        image of its IconPixmap for which ICON_DIR/NxN/apps/pelmar-clock.png exists must match
        that file (mean difference at most MAX_PIXMAP_DIFFERENCE), and there must be one.
        Prints "WxH: mean" for each.

A host scales the image it picks to its own icon size, and the bar blends it over its background,
so what is on screen is compared with the file of that size blended the same way, within what
a different scaling filter gives. A blank, missing or substituted icon is far off either way.
"""

import os
import sys

MAX_DRAWN_DIFFERENCE = 5.0
MAX_PIXMAP_DIFFERENCE = 2.0
BACKGROUND_TOLERANCE = 8  # levels: the compositor's output is exact, GTK's blending rounds


def read_rgba(path):
    import importlib.machinery
    import importlib.util

    tools = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "make-icons")
    loader = importlib.machinery.SourceFileLoader("make_icons", tools)
    spec = importlib.util.spec_from_loader("make_icons", loader)
    module = importlib.util.module_from_spec(spec)
    loader.exec_module(module)
    return module.read_rgba(path)


def read_ppm(path):
    """Rows of (r, g, b) from a binary PPM (P6, maxval 255), as grim writes it."""
    with open(path, "rb") as f:
        data = f.read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos : pos + 1].isspace():
            pos += 1
        if data[pos : pos + 1] == b"#":
            pos = data.index(b"\n", pos) + 1
            continue
        end = pos
        while not data[end : end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    pos += 1
    if fields[0] != b"P6" or int(fields[3]) != 255:
        sys.exit(f"{path}: not an 8-bit binary PPM")
    width, height = int(fields[1]), int(fields[2])
    pixels = data[pos : pos + width * height * 3]
    return [
        [tuple(pixels[(y * width + x) * 3 : (y * width + x) * 3 + 3]) for x in range(width)] for y in range(height)
    ]


def colour(hex_rgb):
    return tuple(int(hex_rgb[i : i + 2], 16) for i in (0, 2, 4))


def is_background(pixel, background):
    return all(abs(a - b) <= BACKGROUND_TOLERANCE for a, b in zip(pixel, background))


def items(shot, background):
    rows = read_ppm(shot)
    background = colour(background)
    busy = [any(not is_background(row[x], background) for row in rows) for x in range(len(rows[0]))]
    found = False
    x = 0
    while x < len(busy):
        if not busy[x]:
            x += 1
            continue
        start = x
        while x < len(busy) and busy[x]:
            x += 1
        ys = [y for y, row in enumerate(rows) if any(not is_background(p, background) for p in row[start:x])]
        print(start, ys[0], x - start, ys[-1] - ys[0] + 1)
        found = True
    return 0 if found else 1


def blend(rgba, background):
    alpha = rgba[3] / 255
    return tuple(c * alpha + b * (1 - alpha) for c, b in zip(rgba[:3], background))


def scaled(rgba, size):
    """The picture scaled down to size x size by averaging the area each new pixel covers, with the
    colours weighted by their alpha: what a host's smooth downscale does."""
    source = len(rgba)
    if source == size:
        return rgba
    step = source / size
    result = []
    for j in range(size):
        row = []
        for i in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            y0, y1, x0, x1 = j * step, (j + 1) * step, i * step, (i + 1) * step
            for y in range(int(y0), min(source, int(-(-y1 // 1)))):
                wy = min(y1, y + 1) - max(y0, y)
                for x in range(int(x0), min(source, int(-(-x1 // 1)))):
                    weight = wy * (min(x1, x + 1) - max(x0, x))
                    r, g, b, a = rgba[y][x]
                    alpha = a * weight
                    acc[0] += r * alpha
                    acc[1] += g * alpha
                    acc[2] += b * alpha
                    acc[3] += alpha
            area = step * step
            alpha = acc[3] / area
            row.append(tuple(c / acc[3] for c in acc[:3]) + (alpha,) if acc[3] > 0 else (0, 0, 0, 0))
        result.append(row)
    return result


def icon_files(icon_dir, size):
    """The program's icon files of size and larger, smallest first."""
    found = []
    for name in os.listdir(icon_dir):
        width, _, height = name.partition("x")
        path = os.path.join(icon_dir, name, "apps", "pelmar-clock.png")
        if width.isdigit() and width == height and int(width) >= size and os.path.exists(path):
            found.append((int(width), path))
    return [path for _, path in sorted(found)]


def drawn(shot, x, y, w, h, icon_dir, size, background):
    rows = read_ppm(shot)
    background = colour(background)
    if w > size or h > size:
        print(f"{w}x{h}, larger than the icon's {size}x{size}")
        return 1
    # The box holds the pixels that differ from the background; the icon's transparent margins
    # are not among them. Its place is where it covers the box and matches best, and the host may
    # have scaled any of the images it was given.
    best = None
    for path in icon_files(icon_dir, size):
        wanted = [[blend(p, background) for p in row] for row in scaled(read_rgba(path), size)]
        for top in range(max(0, y + h - size), min(y, len(rows) - size) + 1):
            for left in range(max(0, x + w - size), min(x, len(rows[0]) - size) + 1):
                total = 0.0
                for j in range(size):
                    shown, want = rows[top + j], wanted[j]
                    for i in range(size):
                        total += sum(abs(a - b) for a, b in zip(shown[left + i], want[i]))
                mean = total / (size * size * 3)
                if best is None or mean < best[0]:
                    best = (mean, left, top, os.path.basename(os.path.dirname(os.path.dirname(path))))
    if best is None:
        print("the icon does not fit on the screenshot there")
        return 1
    print(f"{best[0]:.2f} {best[1]} {best[2]} {best[3]}")
    return 0 if best[0] <= MAX_DRAWN_DIFFERENCE else 1


def pixmap(service, icon_dir):
    from gi.repository import Gio, GLib

    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)

    def get(name):
        reply = bus.call_sync(
            service,
            "/StatusNotifierItem",
            "org.freedesktop.DBus.Properties",
            "Get",
            GLib.Variant("(ss)", ("org.kde.StatusNotifierItem", name)),
            None,
            Gio.DBusCallFlags.NONE,
            5000,
            None,
        )
        return reply.unpack()[0]

    images = get("IconPixmap")
    compared = 0
    for width, height, argb in images:
        path = os.path.join(icon_dir, f"{width}x{height}", "apps", "pelmar-clock.png")
        if width != height or width == 0 or not os.path.exists(path):
            print(f"{width}x{height}: no such icon file")
            continue
        reference = read_rgba(path)
        argb = bytes(argb)
        if len(argb) != width * height * 4:
            print(f"{width}x{height}: {len(argb)} bytes")
            return 1
        total = 0
        for j in range(height):
            for i in range(width):
                a, r, g, b = argb[(j * width + i) * 4 : (j * width + i) * 4 + 4]
                want = reference[j][i]
                # Where a pixel is (almost) transparent its colour does not show.
                weight = max(a, want[3]) / 255
                total += abs(a - want[3]) + weight * sum(abs(p - q) for p, q in zip((r, g, b), want[:3]))
        mean = total / (width * height * 4)
        print(f"{width}x{height}: {mean:.2f}")
        if mean > MAX_PIXMAP_DIFFERENCE:
            return 1
        compared += 1
    if compared == 0:
        print(f"IconName '{get('IconName')}', {len(images)} images, none of the icon's sizes")
        return 1
    return 0


def main():
    what, args = sys.argv[1], sys.argv[2:]
    if what == "items":
        return items(args[0], args[1])
    if what == "drawn":
        return drawn(args[0], *(int(v) for v in args[1:5]), args[5], int(args[6]), args[7])
    if what == "pixmap":
        return pixmap(args[0], args[1])
    sys.exit(f"unknown command {what}")


if __name__ == "__main__":
    sys.exit(main())
