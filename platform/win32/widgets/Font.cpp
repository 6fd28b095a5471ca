// SPDX-License-Identifier: MIT
#include "platform/win32/widgets/Font.h"

namespace platform::win32 {

HFONT formFont() {
    static const HFONT font = [] {
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof(metrics);
        LOGFONTW logFont{};
        if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
            logFont = metrics.lfMessageFont;
        else
            lstrcpynW(logFont.lfFaceName, L"MS Shell Dlg 2", LF_FACESIZE);
        HDC screen = GetDC(nullptr);
        logFont.lfHeight = -MulDiv(8, GetDeviceCaps(screen, LOGPIXELSY), 72);
        ReleaseDC(nullptr, screen);
        logFont.lfWidth = 0;
        logFont.lfCharSet = DEFAULT_CHARSET;
        return CreateFontIndirectW(&logFont);
    }();
    return font;
}

} // namespace platform::win32
