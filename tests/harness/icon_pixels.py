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
"""

import collections
import re
import subprocess
import sys

DOCKED_MAX_MEAN = 12.0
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


if __name__ == "__main__":
    what = sys.argv[1] if len(sys.argv) > 1 else ""
    if what == "docked" and len(sys.argv) == 4:
        docked(sys.argv[2], sys.argv[3])
    elif what == "pixmap" and len(sys.argv) == 5:
        pixmap(sys.argv[2], int(sys.argv[3]), sys.argv[4])
    elif what == "locate" and len(sys.argv) == 3:
        locate(sys.argv[2])
    else:
        sys.exit(__doc__)
