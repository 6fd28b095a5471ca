// SPDX-License-Identifier: MIT
#pragma once
// The main window for Qt: the controls of Unit1.ui, the timer and the tray icon, each handed to the
// form as its component.

#include "app/Unit1.h"
#include "app/qt/ProgramIcon.h"
#include "platform/qt/app/PGAppWnd.h"
#include "platform/qt/time/QtTimer.h"
#include "platform/qt/tray/PGTray95.h"
#include "ui_Unit1.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

namespace app::qt {

/// The window is mostly in the tray and rarely opened, so its controls (and the fonts and text
/// layout they bring in) are built when it is first shown: until then each component holds its
/// control's state and raises its notifications itself, so the logic sees the same either way.
/// The widget members of Ui::TForm1 are null until then.
class Form1Window final : public QWidget, public Ui::TForm1, public platform::qt::QtFormWindow {
    Q_OBJECT
public:
    explicit Form1Window(::TForm1& form);
    ~Form1Window() override;

    /// Builds the controls and hands each component its widget; once only. The first show
    /// does it by itself.
    void buildControls();
    bool controlsBuilt() const { return built_; }

    void setVisible(bool visible) override;

    std::string caption() const override;
    void setCaption(const std::string& caption) override;
    void loaded() override;
    QWidget* widget() override { return this; }

    platform::qt::QtTimer* timer = nullptr;
    platform::qt::TrayIcon95* tray = nullptr;

private:
    template <class Component, class... Stored> Component* adapt(Stored&&... stored);

    std::vector<std::unique_ptr<TObject>> components_;
    // Run by buildControls(), each handing one component its widget.
    std::vector<std::function<void()>> attachments_;
    bool built_ = false;
};

/// The Qt window behind `form` (every TForm1 of a Qt build has one).
Form1Window& windowOf(const ::TForm1& form);

} // namespace app::qt
