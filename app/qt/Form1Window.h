// SPDX-License-Identifier: MIT
#pragma once
// The main window for Qt: the controls of Unit1.ui, the timer and the tray icon, each handed to the
// form as its component.

#include "app/Unit1.h"
#include "platform/qt/app/PGAppWnd.h"
#include "platform/qt/time/QtTimer.h"
#include "platform/qt/tray/PGTray95.h"
#include "ui_Unit1.h"

#include <QIcon>
#include <QWidget>
#include <memory>
#include <vector>

namespace app::qt {

class Form1Window final : public QWidget, public Ui::TForm1, public platform::qt::QtFormWindow {
    Q_OBJECT
public:
    explicit Form1Window(::TForm1& form);
    ~Form1Window() override;

    std::string caption() const override;
    void setCaption(const std::string& caption) override;
    void loaded() override;
    QWidget* widget() override { return this; }

    platform::qt::QtTimer* timer = nullptr;
    platform::qt::TrayIcon95* tray = nullptr;

private:
    template <class Component, class Widget> Component* adapt(Widget* widget);

    std::vector<std::unique_ptr<TObject>> components_;
};

/// The Qt window behind `form` (every TForm1 of a Qt build has one).
Form1Window& windowOf(const ::TForm1& form);

} // namespace app::qt

/// The program's icon, for the window and the tray.
QIcon ProgramIcon();
