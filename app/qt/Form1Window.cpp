// SPDX-License-Identifier: MIT
#include "app/qt/Form1Window.h"

#include "app/BuildSettings.h"
#include "app/qt/Form1Stored.h"
#include "platform/qt/widgets/QtButton.h"
#include "platform/qt/widgets/QtCheckBox.h"
#include "platform/qt/widgets/QtEdit.h"
#include "platform/qt/widgets/QtSpinEdit.h"

namespace app {

std::unique_ptr<platform::FormWindow> createForm1Window(::TForm1& form) {
    return std::make_unique<qt::Form1Window>(form);
}

namespace qt {

Form1Window& windowOf(const ::TForm1& form) {
    return *static_cast<Form1Window*>(form.Window());
}

template <class Component, class... Stored> Component* Form1Window::adapt(Stored&&... stored) {
    auto component = std::make_unique<Component>(std::forward<Stored>(stored)...);
    Component* raw = component.get();
    components_.push_back(std::move(component));
    return raw;
}

// The Ui members are value-initialised: null until the controls are built.
Form1Window::Form1Window(::TForm1& form) : Ui::TForm1() {
    setObjectName(QStringLiteral("TForm1"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QString::fromUtf8(stored::kCaption.data(), qsizetype(stored::kCaption.size())));
    setFixedSize(305, 137);
    // Changing the window flags forgets the form's stored place; the first show is at 219,171.
    move(219, 171);
    // One icon for the window and both of the tray's images.
    const QIcon icon = ProgramIcon();
    setWindowIcon(icon);
    timer = new platform::qt::QtTimer(this);
    tray = new platform::qt::TrayIcon95(this);
    tray->setIcon(icon);
    tray->setDisabledIcon(icon);
    tray->setActive(true);
    tray->setAutoPopup(true);
    tray->setHint("Pelmar-Clock");
    tray->setOptions(TPGTrayIconOptions(toMinimizeToTray) | toHideTaskBarIconOnShowApp);

    using platform::qt::QtButton, platform::qt::QtCheckBox, platform::qt::QtEdit, platform::qt::QtSpinEdit;
    auto* say1Component = adapt<QtButton>(stored::say1);
    auto* button2Component = adapt<QtButton>(stored::Button2);
    auto* checkBox1Component = adapt<QtCheckBox>(stored::CheckBox1);
    auto* checkBox2Component = adapt<QtCheckBox>(stored::CheckBox2);
    auto* checkBox3Component = adapt<QtCheckBox>(stored::CheckBox3);
    auto* spinEdit1Component = adapt<QtSpinEdit>(stored::SpinEdit1);
    auto* spinEdit2Component = adapt<QtSpinEdit>(stored::SpinEdit2);
    auto* spinEdit3Component = adapt<QtSpinEdit>(stored::SpinEdit3);
    auto* edit3Component = adapt<QtEdit>(stored::Edit3, clMenu);
    attachments_ = {
        [=, this] { say1Component->attach(say1); },
        [=, this] { button2Component->attach(Button2); },
        [=, this] { checkBox1Component->attach(CheckBox1); },
        [=, this] { checkBox2Component->attach(CheckBox2); },
        [=, this] { checkBox3Component->attach(CheckBox3); },
        [=, this] { spinEdit1Component->attach(SpinEdit1); },
        [=, this] { spinEdit2Component->attach(SpinEdit2); },
        [=, this] { spinEdit3Component->attach(SpinEdit3); },
        [=, this] { edit3Component->attach(Edit3); },
    };
    form.say1 = say1Component;
    form.Button2 = button2Component;
    form.CheckBox1 = checkBox1Component;
    form.CheckBox2 = checkBox2Component;
    form.CheckBox3 = checkBox3Component;
    form.SpinEdit1 = spinEdit1Component;
    form.SpinEdit2 = spinEdit2Component;
    form.SpinEdit3 = spinEdit3Component;
    form.Edit3 = edit3Component;
    form.Timer1 = timer;
    form.PGTrayIcon951 = tray;
}

Form1Window::~Form1Window() {
    // The components go before the widgets they stand for, so no late notice reaches a handler.
    components_.clear();
}

void Form1Window::buildControls() {
    if (built_)
        return;
    built_ = true;
    // setupUi also writes the window's stored title, size and font; the title is the logic's.
    const QString caption = windowTitle();
    setupUi(this);
    setWindowTitle(caption);
    // The fixed layout was drawn for an 11 px font on a 13 px line, whatever the desktop's size.
    // Its labels have room for letters narrower than Arial's: Arial Narrow's widths (Liberation
    // Sans Narrow's) leave them all some air; Debian's default sans, DejaVu, overran it even condensed.
    QFont designFont = font();
    designFont.setFamilies({QStringLiteral("Liberation Sans Narrow"), QStringLiteral("Arial Narrow")});
    designFont.setPixelSize(11);
    setFont(designFont);
    Button2->setText(QString::fromUtf8(HomePageAddress));
    Label6->setText(QStringLiteral("Автор: ") + QString::fromUtf8(PELMAR_AUTHOR_NAME) +
                    QStringLiteral(" (Pelmar)"));
    // Labels size themselves to their text, as the layout expects.
    for (QLabel* label : findChildren<QLabel*>())
        label->adjustSize();
    // The first control of the settings tab's order holds the focus when the window opens (taken
    // while say1 is enabled: a disabled button takes no focus, but keeps what it has).
    say1->setFocus();
    // Each widget takes its component's state before the component listens to it, so the
    // hand-over notifies nothing.
    for (const auto& attach : attachments_)
        attach();
    attachments_.clear();
}

void Form1Window::setVisible(bool visible) {
    if (visible)
        buildControls();
    QWidget::setVisible(visible);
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
