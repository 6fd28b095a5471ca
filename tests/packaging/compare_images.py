# SPDX-License-Identifier: MIT
"""Compares two RGBA PNGs pixel by pixel; fails when they differ in size or by more than a
rendering library's rounding (a mean of 1 level per channel). Byte equality would be too strict:
another build of librsvg or zlib writes the same picture differently.

    compare_images.py MADE.png COMMITTED.png
"""

import importlib.machinery
import importlib.util
import os
import sys

MAX_MEAN_DIFFERENCE = 1.0

tools = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "make-icons")
loader = importlib.machinery.SourceFileLoader("make_icons", tools)
spec = importlib.util.spec_from_loader("make_icons", loader)
make_icons = importlib.util.module_from_spec(spec)
loader.exec_module(make_icons)

made, committed = (make_icons.read_rgba(path) for path in sys.argv[1:3])
if len(made) != len(committed) or len(made[0]) != len(committed[0]):
    sys.exit(f"{sys.argv[2]}: {len(committed[0])}x{len(committed)}, made {len(made[0])}x{len(made)}")
total = sum(abs(a - b) for row_m, row_c in zip(made, committed) for pm, pc in zip(row_m, row_c)
            for a, b in zip(pm, pc))
mean = total / (len(made) * len(made[0]) * 4)
if mean > MAX_MEAN_DIFFERENCE:
    sys.exit(f"{sys.argv[2]}: differs from what tools/make-icons makes (mean {mean:.2f} levels per channel)")
