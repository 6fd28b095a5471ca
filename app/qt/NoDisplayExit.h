// SPDX-License-Identifier: MIT
#pragma once
// A clock started where there is no display: one line that says so, and status 1.

namespace app::qt {

/// Held while the QApplication is made. Where Qt finds no display to connect to (DISPLAY unset
/// or naming no X server, no Wayland compositor), it would abort (status 134) with advice to
/// reinstall; instead the program prints one line that there is no display to show the tray
/// icon on and ends with status 1. Qt's warnings meanwhile are held back, and passed on as they
/// came once the application is made, or when it fails for another reason (which still aborts).
class NoDisplayExit {
public:
    NoDisplayExit();
    /// The application is made: the warnings held back are passed on, the handler put back.
    ~NoDisplayExit();
    NoDisplayExit(const NoDisplayExit&) = delete;
    NoDisplayExit& operator=(const NoDisplayExit&) = delete;
};

} // namespace app::qt
