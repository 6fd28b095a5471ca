// SPDX-License-Identifier: MIT
#include "platform/win32/widgets/Font.h"

#include <map>
#include <utility>

namespace platform::win32 {
namespace {

// Makes the form's font for a density and measures text with it. A request goes through fontFor,
// which keeps one handle per pair of density and character width and builds the description with
// formLogFont only when the pair is new. formFont asks for the face's own width; fittingFont
// starts from that font and asks for smaller widths until textWidth says the text fits. The
// handles are shared and stay in the map, so a caller must not delete one.
constexpr int kPoints = 8;
// Narrower than this a face no longer reads as itself.
constexpr int kNarrowestPercent = 67;

constexpr wchar_t kLayoutFace[] = L"Microsoft Sans Serif";

// `found` carries the address of the caller's bool. Returning 0 ends the enumeration at the first
// font reported.
int CALLBACK faceFound(const LOGFONTW*, const TEXTMETRICW*, DWORD type, LPARAM found) {
    if (type & TRUETYPE_FONTTYPE)
        *reinterpret_cast<bool*>(found) = true;
    return 0;
}

bool hasLayoutFace() {
    // The static makes the search run once; later calls return the remembered answer, even if
    // fonts are installed meanwhile.
    static const bool has = [] {
        LOGFONTW wanted{};
        wanted.lfCharSet = DEFAULT_CHARSET;
        lstrcpynW(wanted.lfFaceName, kLayoutFace, LF_FACESIZE);
        bool found = false;
        HDC screen = GetDC(nullptr);
        EnumFontFamiliesExW(screen, &wanted, faceFound, reinterpret_cast<LPARAM>(&found), 0);
        ReleaseDC(nullptr, screen);
        return found;
    }();
    return has;
}

LOGFONTW formLogFont(UINT dpi) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    LOGFONTW logFont{};
    // The message font brings its own size, weight and slant, so the fields below are set after
    // the choice and hold for whichever face was taken.
    if (hasLayoutFace())
        lstrcpynW(logFont.lfFaceName, kLayoutFace, LF_FACESIZE);
    else if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
        logFont = metrics.lfMessageFont;
    else
        lstrcpynW(logFont.lfFaceName, L"MS Shell Dlg 2", LF_FACESIZE);
    // The size is the layout's, at the window's own density.
    logFont.lfWeight = FW_NORMAL;
    logFont.lfItalic = FALSE;
    logFont.lfOutPrecision = OUT_TT_PRECIS;
    // Negative asks for the height of the characters without the internal leading. 8 points at 96
    // pixels per inch give -11, at 144 they give -16.
    logFont.lfHeight = -MulDiv(kPoints, static_cast<int>(dpi), 72);
    logFont.lfWidth = 0;
    logFont.lfCharSet = DEFAULT_CHARSET;
    return logFont;
}

// Fonts by density and average character width (0: the face's own).
HFONT fontFor(UINT dpi, int width) {
    static std::map<std::pair<UINT, int>, HFONT> fonts;
    const auto key = std::make_pair(dpi, width);
    if (const auto found = fonts.find(key); found != fonts.end())
        return found->second;
    LOGFONTW logFont = formLogFont(dpi);
    logFont.lfWidth = width;
    // The stock font that stands in after a failure is stored under the same key, so the creation
    // is not tried again for that pair.
    HFONT font = CreateFontIndirectW(&logFont);
    if (!font)
        font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    fonts.emplace(key, font);
    return font;
}

TEXTMETRICW metricsOf(HFONT font) {
    TEXTMETRICW metrics{};
    HDC screen = GetDC(nullptr);
    const HGDIOBJ old = SelectObject(screen, font);
    GetTextMetricsW(screen, &metrics);
    // The font has to leave the device context before the context is released.
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    return metrics;
}

} // namespace

HFONT formFont(UINT dpi) {
    return fontFor(dpi, 0);
}

HFONT fittingFont(const std::wstring& text, int room, UINT dpi) {
    HFONT font = formFont(dpi);
    const int width = textWidth(font, text);
    // Past this test `width` is greater than a positive `room`, so the division below never
    // divides by zero.
    if (width <= room || room <= 0)
        return font;
    const int average = metricsOf(font).tmAveCharWidth;
    // Rounded up, so the limit is not undercut: an average of 10 gives 7. With a text 100 wide and
    // room for 80, the loop starts at 10 * 80 / 100 = 8 and may go on to 7.
    const int narrowest = (average * kNarrowestPercent + 99) / 100;
    // Widths scale with the average width, apart from rounding: start there, step down to fit.
    for (int narrower = average * room / width; narrower >= narrowest && narrower > 0; --narrower) {
        font = fontFor(dpi, narrower);
        if (textWidth(font, text) <= room)
            break;
    }
    return font;
}

int textWidth(HFONT font, const std::wstring& text) {
    HDC screen = GetDC(nullptr);
    const HGDIOBJ old = SelectObject(screen, font);
    SIZE size{};
    GetTextExtentPoint32W(screen, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    return size.cx;
}

int lineHeight(HFONT font) {
    return metricsOf(font).tmHeight;
}

} // namespace platform::win32
