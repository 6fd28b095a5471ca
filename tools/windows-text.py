#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Copies a UTF-8 text file in the form Windows' Notepad reads back to Windows 7: CRLF line ends
and a byte-order mark (without one, older Notepads guess a code page and garble the Cyrillic).

    windows-text.py IN OUT
"""
import sys

source, target = sys.argv[1], sys.argv[2]
with open(source, encoding="utf-8") as f:
    text = f.read()  # universal newlines: LF and CRLF both come in as "\n"
with open(target, "w", encoding="utf-8-sig", newline="\r\n") as f:
    f.write(text)
