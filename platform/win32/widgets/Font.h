// SPDX-License-Identifier: MIT
#pragma once
// The form's font: MS Sans Serif's TrueType face at 8 pt, for the density it is drawn at.

#include <string>
#include <windows.h>

namespace platform::win32 {

/// The face the layout was drawn for, MS Sans Serif, as the TrueType Microsoft Sans Serif that
/// every Windows has (the bitmap MS Sans Serif does not scale), else the system's message font
/// (Segoe UI, Tahoma, ...); at 8 pt at `dpi` pixels per inch, with DEFAULT_CHARSET so that
/// Cyrillic is drawn from the font itself or its linked fonts. Made once per density, kept for
/// the program's life.
HFONT formFont(UINT dpi);

/// The form's font at `dpi`, or where `text` is wider than `room` pixels in it, the same face
/// narrowed (a smaller average character width) until the text fits: the layout is fixed, and a
/// face wider than the one it was drawn for would cut the text. The narrowing stops at two
/// thirds of the face's width. Kept for the program's life, like the form's font.
HFONT fittingFont(const std::wstring& text, int room, UINT dpi);

/// The width of `text` in `font` (GetTextExtentPoint32W), in pixels.
int textWidth(HFONT font, const std::wstring& text);
/// The height of a line of `font` (tmHeight).
int lineHeight(HFONT font);

} // namespace platform::win32
