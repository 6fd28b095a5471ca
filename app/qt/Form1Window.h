// SPDX-License-Identifier: MIT
#pragma once
// The main window for Qt: the controls of Unit1.ui, the timer and the tray icon, each handed to the
// form as its component.

#include "app/Unit1.h"
#include "app/qt/ProgramIcon.h"
#include "platform/qt/app/FormWindow.h"
#include "platform/qt/time/Timer.h"
#include "platform/qt/tray/TrayIcon95.h"
#include "ui_Unit1.h"

#include <QThread>
#include <QWidget>
#include <memory>

namespace platform::qt {
class ButtonComponent;
class CheckBoxComponent;
class EditComponent;
class SpinEditComponent;
} // namespace platform::qt

namespace app::qt {

/// The window is mostly in the tray and rarely opened, so its controls (and the fonts and text
/// layout they bring in) are not built at start: each component holds its control's state and
/// raises its notifications itself until then, so the logic sees the same either way. The first
/// press on the tray icon may be the first half of the double-click that opens the window: it
/// has the font database (and the sound module, for a single click's phrase) loaded on a thread
/// of its own (which may take long where the font caches are stale, and must not hold up the
/// click) and the controls built once that is done, in the wait for the second press. The first
/// show builds them at the latest. The widget members of Ui::TForm1 are null until then.
class Form1Window final : public QWidget, public Ui::TForm1, public platform::qt::FormWindow {
    Q_OBJECT
public:
    explicit Form1Window(::TForm1& form);
    ~Form1Window() override;

    /// Builds the controls and hands each component its widget, unless built already.
    void buildControls();
    bool controlsBuilt() const { return built_; }
    /// Starts the building ahead of a show that may follow, without holding up the event loop.
    void prepareControls();

    void setVisible(bool visible) override;

    std::string caption() const override;
    void setCaption(const std::string& caption) override;
    void loaded() override;
    QWidget* widget() override { return this; }

    platform::qt::Timer* timer = nullptr;
    platform::qt::TrayIcon95* tray = nullptr;

private:
    // Members go before the QWidget base deletes the widgets, so no late notice reaches a handler.
    std::unique_ptr<platform::qt::ButtonComponent> say1_;
    std::unique_ptr<platform::qt::ButtonComponent> button2_;
    std::unique_ptr<platform::qt::CheckBoxComponent> checkBox1_;
    std::unique_ptr<platform::qt::CheckBoxComponent> checkBox2_;
    std::unique_ptr<platform::qt::CheckBoxComponent> checkBox3_;
    std::unique_ptr<platform::qt::SpinEditComponent> spinEdit1_;
    std::unique_ptr<platform::qt::SpinEditComponent> spinEdit2_;
    std::unique_ptr<platform::qt::SpinEditComponent> spinEdit3_;
    std::unique_ptr<platform::qt::EditComponent> edit3_;
    // Loads what a press is likely to be followed by, while the controls are not built yet.
    QThread* textStack_ = nullptr;
    bool built_ = false;
};

/// The Qt window behind `form` (every TForm1 of a Qt build has one).
Form1Window& windowOf(const ::TForm1& form);

} // namespace app::qt
