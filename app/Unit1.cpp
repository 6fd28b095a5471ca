// SPDX-License-Identifier: MIT
#include "app/Unit1.h"

#include "app/BuildSettings.h"
#include "platform/colors.h"

TForm1* Form1 = nullptr;
const char* const HomePageAddress = PELMAR_HOME_PAGE_ADDRESS;

QIcon ProgramIcon() {
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/%1/pelmar-clock.png").arg(size), QSize(size, size));
    return icon;
}

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
    Form1 = this;

    // Every stored value is in place before any handler is bound, so building notifies nothing.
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
    Timer1 = new TTimer(this);
    PGTrayIcon951 = new TPGTrayIcon95(this);
    PGTrayIcon951->setIcon(icon);
    PGTrayIcon951->setDisabledIcon(icon);
    PGTrayIcon951->setActive(true);
    PGTrayIcon951->setAutoPopup(true);
    PGTrayIcon951->setHint(QStringLiteral("Pelmar-Clock"));
    PGTrayIcon951->setOptions(TPGTrayIconOptions(toMinimizeToTray) | toHideTaskBarIconOnShowApp);

    connect(say1, &QPushButton::clicked, this, [this] { say1Click(say1); });
    connect(SpinEdit1, &TSpinEdit::OnChange, this, &TForm1::SpinEdit1Change);
    connect(SpinEdit1, &TSpinEdit::OnClick, this, &TForm1::SpinEdit1Click);
    connect(CheckBox1, &QCheckBox::toggled, this, [this] { CheckBox1Click(CheckBox1); });
    connect(SpinEdit2, &TSpinEdit::OnChange, this, &TForm1::SpinEdit2Click);
    connect(SpinEdit2, &TSpinEdit::OnClick, this, &TForm1::SpinEdit2Click);
    connect(SpinEdit3, &TSpinEdit::OnChange, this, &TForm1::SpinEdit2Click);
    connect(SpinEdit3, &TSpinEdit::OnClick, this, &TForm1::SpinEdit2Click);
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(Button2); });
    connect(Timer1, &TTimer::OnTimer, this, &TForm1::Timer1Timer);
    connect(PGTrayIcon951, &TPGTrayIcon95::OnClick, this, &TForm1::say1Click);
    connect(PGTrayIcon951, &TPGTrayIcon95::OnDblClick, this, &TForm1::PGTrayIcon951DblClick);

    // Loading ends: the tray icon, Active since it was built, goes into the tray now.
    PGTrayIcon951->Loaded();

    FormCreate(this);
}

TForm1::~TForm1() {
    if (Form1 == this)
        Form1 = nullptr;
}
