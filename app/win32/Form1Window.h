// SPDX-License-Identifier: MIT
#pragma once
// The main window for Win32: the controls of the window description, the timer and the tray
// icon, each handed to the form as its component.

#include "app/Unit1.h"
#include "platform/win32/app/FormWindow.h"
#include "platform/win32/form/FormBuilder.h"
#include "platform/win32/time/Timer.h"
#include "platform/win32/tray/TrayIcon95.h"
#include "platform/win32/widgets/Dpi.h"

#include <memory>
#include <vector>

namespace app::win32 {

/// A fixed-size top-level window (caption, window menu, minimise and close) owned by the
/// application's window, its client area 305x137 and its top left corner at 219,171 when first
/// shown, both at 96 pixels per inch and scaled to the density of the monitor it is on (again
/// when it moves to a monitor of another density). Minimising it minimises the application (to
/// the tray); closing it ends the program. The keyboard focus comes back to the control that
/// last had it whenever the window is activated again, say1 the first time. Ctrl+Tab and
/// Ctrl+PgDn show the next page, Ctrl+Shift+Tab and Ctrl+PgUp the one before, as the tabs of a
/// Windows dialog do.
class Form1Window final : public platform::win32::FormWindow {
public:
    explicit Form1Window(::TForm1& form);
    ~Form1Window() override;

    std::string caption() const override;
    void setCaption(const std::string& caption) override;
    void loaded() override;
    HWND handle() const override { return window_; }
    bool preTranslate(const MSG& message) override;

    /// The controls as built, for the tests that read them back.
    const platform::win32::FormControls& controls() const { return *controls_; }
    UINT dpi() const { return dpi_; }

private:
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    template <class Component, class Control> Component* adapt(std::string_view name);
    /// The window's outer size for the client area of the layout at `dpi`.
    SIZE outerSize(UINT dpi) const;
    void useDpi(UINT dpi);
    void showPage(int index);

    /// The caption is given to the window while it is shown: hidden (in the tray) nobody reads
    /// it, and the clock rewrites it every second.
    void showCaption();

    HWND window_ = nullptr;
    std::string caption_;
    UINT dpi_ = platform::win32::kLayoutDpi;
    HWND focus_ = nullptr; ///< the control that gets the focus when the window is activated
    std::unique_ptr<platform::win32::FormControls> controls_;
    std::unique_ptr<platform::win32::Timer> timer_;
    std::unique_ptr<platform::win32::TrayIcon95> tray_;
    std::vector<std::unique_ptr<TObject>> components_;
};

} // namespace app::win32
