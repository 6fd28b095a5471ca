// SPDX-License-Identifier: MIT
#include "app/qt/Form1Window.h"

#include "app/BuildSettings.h"
#include "platform/qt/widgets/QtButton.h"
#include "platform/qt/widgets/QtCheckBox.h"
#include "platform/qt/widgets/QtEdit.h"
#include "platform/qt/widgets/QtSpinEdit.h"
#include "platform/qt/widgets/colors.h"

QIcon ProgramIcon() {
    // The images are compiled into the toolkit's static library, and nothing there refers to
    // them: the linker would leave them out of the program, and every size would be empty.
    Q_INIT_RESOURCE(resources);
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/%1/pelmar-clock.png").arg(size), QSize(size, size));
    return icon;
}

namespace app {

std::unique_ptr<platform::FormWindow> createForm1Window(::TForm1& form) {
    return std::make_unique<qt::Form1Window>(form);
}

namespace qt {

Form1Window& windowOf(const ::TForm1& form) {
    return *static_cast<Form1Window*>(form.Window());
}

template <class Component, class Widget> Component* Form1Window::adapt(Widget* widget) {
    auto component = std::make_unique<Component>(widget);
    Component* raw = component.get();
    components_.push_back(std::move(component));
    return raw;
}

Form1Window::Form1Window(::TForm1& form) {
    setupUi(this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // The fixed layout was drawn for an 11 px font on a 13 px line, whatever the desktop's size.
    // Its labels have room for letters narrower than Arial's: Arial Narrow's widths (Liberation
    // Sans Narrow's) leave them all some air; Debian's default sans, DejaVu, overran it even condensed.
    QFont designFont = font();
    designFont.setFamilies({QStringLiteral("Liberation Sans Narrow"), QStringLiteral("Arial Narrow")});
    designFont.setPixelSize(11);
    setFont(designFont);
    setFixedSize(305, 137);
    // Changing the window flags forgets the form's stored place; the first show is at 219,171.
    move(219, 171);
    // One icon, loaded once, for the window and both of the tray's images.
    const QIcon icon = ProgramIcon();
    setWindowIcon(icon);
    platform::paintMenuBackground(Edit3);
    Button2->setText(QString::fromUtf8(HomePageAddress));
    Label6->setText(QStringLiteral("Автор: ") + QString::fromUtf8(PELMAR_AUTHOR_NAME) +
                    QStringLiteral(" (Pelmar)"));
    // Labels size themselves to their text, as the layout expects.
    for (QLabel* label : findChildren<QLabel*>())
        label->adjustSize();
    // The first control of the settings tab's order holds the focus when the window opens.
    say1->setFocus();
    timer = new platform::qt::QtTimer(this);
    tray = new platform::qt::TrayIcon95(this);
    tray->setIcon(icon);
    tray->setDisabledIcon(icon);
    tray->setActive(true);
    tray->setAutoPopup(true);
    tray->setHint("Pelmar-Clock");
    tray->setOptions(TPGTrayIconOptions(toMinimizeToTray) | toHideTaskBarIconOnShowApp);

    form.say1 = adapt<platform::qt::QtButton>(say1);
    form.Button2 = adapt<platform::qt::QtButton>(Button2);
    form.CheckBox1 = adapt<platform::qt::QtCheckBox>(CheckBox1);
    form.CheckBox2 = adapt<platform::qt::QtCheckBox>(CheckBox2);
    form.CheckBox3 = adapt<platform::qt::QtCheckBox>(CheckBox3);
    form.SpinEdit1 = adapt<platform::qt::QtSpinEdit>(SpinEdit1);
    form.SpinEdit2 = adapt<platform::qt::QtSpinEdit>(SpinEdit2);
    form.SpinEdit3 = adapt<platform::qt::QtSpinEdit>(SpinEdit3);
    form.Edit3 = adapt<platform::qt::QtEdit>(Edit3);
    form.Timer1 = timer;
    form.PGTrayIcon951 = tray;
}

Form1Window::~Form1Window() {
    // The components go before the widgets they stand for, so no late notice reaches a handler.
    components_.clear();
}

std::string Form1Window::caption() const {
    return windowTitle().toStdString();
}

void Form1Window::setCaption(const std::string& caption) {
    setWindowTitle(QString::fromStdString(caption));
}

void Form1Window::loaded() {
    tray->Loaded();
}

} // namespace qt
} // namespace app
