#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks a Windows program's resources as Windows reads them (wrestool lists and extracts them):

    exe_resources.py EXE VERSION COMPANY

the icon group MAINICON with its nine images (the four classic ones, 32-bit ones at 20, 24, 40,
48 and 256 px); the manifest (common controls 6, per-monitor density awareness v2 with dpiAware
beside it, asInvoker, Windows 7 to 11); the version information (product name, file description,
company, file and product version VERSION and the four numbers of the binary version, copyright,
original file name). Prints what it found; exit status 1 with the first difference.
"""
import re
import struct
import subprocess
import sys
import xml.etree.ElementTree as ET

SUPPORTED_OS = {
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}": "7",
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}": "8",
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}": "8.1",
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}": "10/11",
}


def fail(message):
    print(f"FAIL: {message}")
    sys.exit(1)


def raw(exe, kind, name):
    return subprocess.run(["wrestool", "-x", "--raw", f"--type={kind}", f"--name={name}", exe],
                          check=True, capture_output=True).stdout


def version_strings(data):
    """The StringFileInfo values and the binary file version of a VS_VERSIONINFO."""
    fixed = data.find(struct.pack("<I", 0xFEEF04BD))
    if fixed < 0:
        fail("the version information has no fixed part")
    ms, ls = struct.unpack("<II", data[fixed + 8 : fixed + 16])
    binary = f"{ms >> 16}.{ms & 0xFFFF}.{ls >> 16}.{ls & 0xFFFF}"
    text = data.decode("utf-16-le", errors="replace")
    values = {}
    for key in ("CompanyName", "FileDescription", "FileVersion", "InternalName", "LegalCopyright",
                "OriginalFilename", "ProductName", "ProductVersion"):
        match = re.search(key + r"\x00+([^\x00]+)", text)
        if match:
            values[key] = match.group(1)
    return binary, values


def main(argv):
    if len(argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    exe, version, company = argv[1:]
    listing = subprocess.run(["wrestool", "-l", exe], check=True, capture_output=True, text=True).stdout
    print(listing.strip())
    if "--type=14 --name='MAINICON'" not in listing:
        fail("no icon group named MAINICON")
    group = raw(exe, 14, "MAINICON")
    count = struct.unpack("<HHH", group[:6])[2]
    images = []
    for i in range(count):
        width, _, colours, _, _, bits = struct.unpack("<BBBBHH", group[6 + 14 * i : 14 + 14 * i])
        images.append((width or 256, bits))
    wanted = [(16, 4), (16, 8), (32, 4), (32, 8), (20, 32), (24, 32), (40, 32), (48, 32), (256, 32)]
    print("MAINICON:", ", ".join(f"{w} px {b}-bit" for w, b in images))
    if images != wanted:
        fail(f"MAINICON holds {images}, not {wanted}")

    manifest = ET.fromstring(raw(exe, 24, 1))
    text = ET.tostring(manifest, encoding="unicode")
    found = {
        "common controls 6": re.search(r'name="Microsoft\.Windows\.Common-Controls"[^>]*version="6\.0\.0\.0"', text)
        or re.search(r'version="6\.0\.0\.0"[^>]*name="Microsoft\.Windows\.Common-Controls"', text),
        "asInvoker": re.search(r'level="asInvoker"', text),
        "dpiAware true": re.search(r"dpiAware[^>]*>\s*true\s*<", text),
        "dpiAwareness PerMonitorV2": re.search(r"dpiAwareness[^>]*>\s*PerMonitorV2\s*<", text),
    }
    for what, match in found.items():
        if not match:
            fail(f"the manifest lacks {what}")
    systems = sorted({SUPPORTED_OS.get(m.lower(), m) for m in re.findall(r'supportedOS Id="([^"]+)"', text)})
    if systems != sorted(SUPPORTED_OS.values()):
        fail(f"the manifest supports Windows {systems}, not 7, 8, 8.1 and 10/11")
    print("manifest:", ", ".join(found), "; supportedOS Windows", ", ".join(systems))

    binary, values = version_strings(raw(exe, 16, 1))
    print("version:", binary, values)
    numbers = (version.split(".") + ["0", "0", "0"])[:4]
    expected = {
        "ProductName": "Pelmar-Clock",
        "CompanyName": company,
        "FileVersion": version,
        "ProductVersion": version,
        "OriginalFilename": "pelmar-clock.exe",
    }
    for key, value in expected.items():
        if values.get(key) != value:
            fail(f"{key} is {values.get(key)!r}, not {value!r}")
    if not values.get("FileDescription"):
        fail("no FileDescription")
    if company not in values.get("LegalCopyright", ""):
        fail(f"LegalCopyright {values.get('LegalCopyright')!r} does not name {company!r}")
    if binary != ".".join(numbers):
        fail(f"the binary file version is {binary}, not {'.'.join(numbers)}")
    print("resources: as expected")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
