# SPDX-License-Identifier: MIT
"""What a tray icon looks like on screen and on the bus, for the panel tests. Images are read with
ImageMagick's `convert` (raw RGBA out), so any format `import` writes will do.

    icon_pixels.py docked CAPTURE ICON.png
        CAPTURE is the docked icon's window (import -window). Prints "colours N mean M": how many
        colours it has and the mean difference per channel (0-255) from ICON.png laid over the
        capture's own background (its corner pixel). Fails when it is one flat colour or M > 12.
    icon_pixels.py pixmap REPLY SIZE ICON.png
        REPLY is `dbus-send --print-reply` of the item's IconPixmap. Prints "images WxH... mean M"
        for the SIZE x SIZE image against ICON.png. Fails when there is no such image or M > 3.
    icon_pixels.py locate CAPTURE
        CAPTURE is a panel (or a part of it). Prints "X Y W H" of the box around everything that is
        not the panel's background (its most common colour); fails when nothing is drawn.
    icon_pixels.py find CAPTURE ICON.png
        CAPTURE is a screen or a panel with other icons beside the program's. Finds the program's
        icon as the host drew it, at whatever size between 12 and 48 px: a patch of its ring's blue
        around its light face, compared with ICON.png scaled to the patch and laid over the panel
        around it. Prints "X Y W H mean M" of the best match; fails when none has M <= 24.
"""

import collections
import re
import subprocess
import sys

DOCKED_MAX_MEAN = 12.0
# A host scales the icon with its own filter and may tint it on hover: measured 6-14 levels on the
# hosts here, a foreign icon of the same colours 40 and more.
FOUND_MAX_MEAN = 24.0
RING = (31, 90, 148)
FACE = (247, 244, 234)
PIXMAP_MAX_MEAN = 3.0


def read_rgba(path):
    size = subprocess.run(["identify", "-format", "%w %h", path + "[0]"], check=True,
                          capture_output=True, text=True).stdout.split()
    width, height = int(size[0]), int(size[1])
    raw = subprocess.run(["convert", path + "[0]", "-depth", "8", "rgba:-"], check=True,
                         capture_output=True).stdout
    pixels = [tuple(raw[i:i + 4]) for i in range(0, len(raw), 4)]
    return width, height, pixels


def over(fg, bg):
    alpha = fg[3] / 255.0
    return tuple(fg[c] * alpha + bg[c] * (1 - alpha) for c in range(3))


def docked(capture, icon):
    cw, ch, got = read_rgba(capture)
    iw, ih, want = read_rgba(icon)
    colours = len({p[:3] for p in got})
    if (cw, ch) != (iw, ih):
        sys.exit(f"docked icon is {cw}x{ch}, the icon {iw}x{ih}")
    background = got[0]
    total = sum(abs(g - w) for gp, wp in zip(got, want) for g, w in zip(gp[:3], over(wp, background)))
    mean = total / (cw * ch * 3)
    print(f"colours {colours} mean {mean:.1f}")
    if colours <= 1:
        sys.exit("the docked icon is one flat colour")
    if mean > DOCKED_MAX_MEAN:
        sys.exit(f"the docked icon does not look like {icon} (mean {mean:.1f} levels per channel)")


def pixmap(reply, size, icon):
    text = open(reply).read()
    # a(iiay): each image is "struct { int32 W int32 H array of bytes [ hex ... ] }".
    images = []
    for m in re.finditer(r"int32 (\d+)\s+int32 (\d+)\s+array of bytes \[([^\]]*)\]", text):
        images.append((int(m.group(1)), int(m.group(2)), bytes.fromhex(m.group(3).replace("\n", " "))))
    for m in re.finditer(r"int32 (\d+)\s+int32 (\d+)\s+array \[\s*\]", text):
        images.append((int(m.group(1)), int(m.group(2)), b""))
    print("images " + " ".join(f"{w}x{h}" for w, h, _ in images), end="")
    iw, ih, want = read_rgba(icon)
    for w, h, data in images:
        if (w, h) != (size, size) or len(data) != w * h * 4:
            continue
        # ARGB32 in network byte order, not premultiplied.
        got = [(data[i + 1], data[i + 2], data[i + 3], data[i]) for i in range(0, len(data), 4)]
        if (w, h) != (iw, ih):
            sys.exit(f"\n{icon} is {iw}x{ih}")
        total = sum(abs(g - x) for gp, wp in zip(got, want) for g, x in zip(gp, wp) if wp[3] or gp[3])
        mean = total / (w * h * 4)
        print(f" mean {mean:.2f}")
        if mean > PIXMAP_MAX_MEAN:
            sys.exit(f"the {w}x{h} image does not match {icon} (mean {mean:.2f})")
        return
    print()
    sys.exit(f"no {size}x{size} image with pixels")


def locate(capture):
    w, h, got = read_rgba(capture)
    background = collections.Counter(p[:3] for p in got).most_common(1)[0][0]
    xs, ys = [], []
    for i, p in enumerate(got):
        if sum(abs(a - b) for a, b in zip(p[:3], background)) > 30:
            xs.append(i % w)
            ys.append(i // w)
    if not xs:
        sys.exit("nothing drawn on the panel")
    print(min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1)


def near(p, colour, tolerance):
    return sum(abs(a - b) for a, b in zip(p[:3], colour)) <= tolerance


SCALED = {}


def scaled(icon, w, h):
    if (w, h) in SCALED:
        return SCALED[(w, h)]
    raw = subprocess.run(["convert", icon, "-filter", "Triangle", "-resize", f"{w}x{h}!", "-depth", "8", "rgba:-"],
                         check=True, capture_output=True).stdout
    return [tuple(raw[i:i + 4]) for i in range(0, len(raw), 4)]


def difference(got, cw, bx, by, bs, want):
    # The panel beside the box, at its middle: a box may touch the panel's top or bottom edge.
    side_x = bx - 1 if bx >= 1 else bx + bs
    background = got[(by + bs // 2) * cw + side_x]
    total = 0.0
    for yy in range(bs):
        for xx in range(bs):
            gp = got[(by + yy) * cw + bx + xx]
            wp = over(want[yy * bs + xx], background)
            total += sum(abs(g - v) for g, v in zip(gp[:3], wp))
    return total / (bs * bs * 3)


def find(capture, icon):
    cw, ch, got = read_rgba(capture)
    ring = [near(p, RING, 90) for p in got]
    seen = [False] * len(got)
    best = None
    for start in range(len(got)):
        if not ring[start] or seen[start]:
            continue
        # One patch of ring pixels (8-connected).
        stack, cells = [start], []
        seen[start] = True
        while stack:
            i = stack.pop()
            cells.append(i)
            x, y = i % cw, i // cw
            for dy in (-1, 0, 1):
                for dx in (-1, 0, 1):
                    nx, ny = x + dx, y + dy
                    if 0 <= nx < cw and 0 <= ny < ch:
                        j = ny * cw + nx
                        if ring[j] and not seen[j]:
                            seen[j] = True
                            stack.append(j)
        xs = [i % cw for i in cells]
        ys = [i // cw for i in cells]
        x0, y0, w, h = min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1
        if not (12 <= w <= 48 and 12 <= h <= 48 and abs(w - h) <= 3):
            continue
        face = sum(1 for yy in range(y0, y0 + h) for xx in range(x0, x0 + w) if near(got[yy * cw + xx], FACE, 60))
        if face < w * h // 8:
            continue
        # The ring is the icon's outer edge; the host's box around it is a pixel or two larger,
        # as its scaling rounds: every box from the ring's own up to 4 px larger is tried.
        side = max(w, h)
        for bs in range(side, side + 5):
            for bx in range(x0 - (bs - side), x0 + 1):
                for by in range(y0 - (bs - side), y0 + 1):
                    if bx < 0 or by < 0 or bx + bs > cw or by + bs > ch or (bx < 1 and bx + bs >= cw):
                        continue
                    mean = difference(got, cw, bx, by, bs, scaled(icon, bs, bs))
                    if best is None or mean < best[4]:
                        best = (bx, by, bs, bs, mean)
    if best is None:
        sys.exit("no patch like the icon's ring and face")
    print(f"{best[0]} {best[1]} {best[2]} {best[3]} mean {best[4]:.1f}")
    if best[4] > FOUND_MAX_MEAN:
        sys.exit(f"the best patch does not look like {icon} (mean {best[4]:.1f})")


if __name__ == "__main__":
    what = sys.argv[1] if len(sys.argv) > 1 else ""
    if what == "docked" and len(sys.argv) == 4:
        docked(sys.argv[2], sys.argv[3])
    elif what == "pixmap" and len(sys.argv) == 5:
        pixmap(sys.argv[2], int(sys.argv[3]), sys.argv[4])
    elif what == "locate" and len(sys.argv) == 3:
        locate(sys.argv[2])
    elif what == "find" and len(sys.argv) == 4:
        find(sys.argv[2], sys.argv[3])
    else:
        sys.exit(__doc__)
