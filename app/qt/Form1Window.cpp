// SPDX-License-Identifier: MIT
#include "app/qt/Form1Window.h"

#include "app/BuildSettings.h"
#include "app/qt/Form1Stored.h"
#include "platform/qt/sound/SoundModule.h"
#include "platform/qt/tray/TrayIconBackend.h"
#include "platform/qt/widgets/ButtonComponent.h"
#include "platform/qt/widgets/CheckBoxComponent.h"
#include "platform/qt/widgets/EditComponent.h"
#include "platform/qt/widgets/SpinEditComponent.h"

#include <QTimer>

namespace app {

std::unique_ptr<platform::FormWindow> createForm1Window(::TForm1& form) {
    return std::make_unique<qt::Form1Window>(form);
}

} // namespace app

namespace app::qt {
namespace {

// The fixed layout was drawn for an 11 px font on a 13 px line, whatever the desktop's size.
// Its labels have room for letters narrower than Arial's: Arial Narrow's widths (Liberation Sans
// Narrow's) leave them all some air; Debian's default sans, DejaVu, overran it even condensed.
QFont designFont(QFont font) {
    font.setFamilies({QStringLiteral("Liberation Sans Narrow"), QStringLiteral("Arial Narrow")});
    font.setPixelSize(11);
    return font;
}

// A show that a press leads to follows it within the double-click time.
constexpr int kKeepIconImagesMs = 2000;

// What a press on the icon is likely to be followed by, loaded off the event loop: for the
// window's first show the icon's images (its frame takes all eight sizes), and for its first text
// layout what every thread shares, the font database and the window's font found in it with its
// fallbacks (Qt's font database is thread-safe); for the phrase a single click says, the sound
// module.
void loadAheadOfPress() {
    preloadProgramIconImages();
    const QFontMetrics metrics(designFont(QFont()));
    static_cast<void>(metrics.horizontalAdvance(QStringLiteral("Проговаривать каждый час")));
    platform::qt::preloadSoundModule();
}

} // namespace

Form1Window& windowOf(const ::TForm1& form) {
    return *static_cast<Form1Window*>(form.Window());
}

// The Ui members are value-initialised: null until the controls are built.
Form1Window::Form1Window(::TForm1& form)
    : Ui::TForm1(), say1_(std::make_unique<platform::qt::ButtonComponent>(stored::say1)),
      button2_(std::make_unique<platform::qt::ButtonComponent>(stored::Button2)),
      checkBox1_(std::make_unique<platform::qt::CheckBoxComponent>(stored::CheckBox1)),
      checkBox2_(std::make_unique<platform::qt::CheckBoxComponent>(stored::CheckBox2)),
      checkBox3_(std::make_unique<platform::qt::CheckBoxComponent>(stored::CheckBox3)),
      spinEdit1_(std::make_unique<platform::qt::SpinEditComponent>(stored::SpinEdit1)),
      spinEdit2_(std::make_unique<platform::qt::SpinEditComponent>(stored::SpinEdit2)),
      spinEdit3_(std::make_unique<platform::qt::SpinEditComponent>(stored::SpinEdit3)),
      edit3_(std::make_unique<platform::qt::EditComponent>(stored::Edit3, clMenu)) {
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
    timer = new platform::qt::Timer(this);
    tray = new platform::qt::TrayIcon95(this);
    tray->setIcon(icon);
    tray->setDisabledIcon(icon);
    tray->setActive(true);
    tray->setAutoPopup(true);
    tray->setHint("Pelmar-Clock");
    tray->setOptions(TPGTrayIconOptions(toMinimizeToTray) | toHideTaskBarIconOnShowApp);
    // Every press, double-click or menu request on the icon, as soon as the tray reports it.
    if (auto* backend = tray->findChild<platform::qt::TrayIconBackend*>())
        connect(backend, &platform::qt::TrayIconBackend::activated, this, &Form1Window::prepareControls);

    form.say1 = say1_.get();
    form.Button2 = button2_.get();
    form.CheckBox1 = checkBox1_.get();
    form.CheckBox2 = checkBox2_.get();
    form.CheckBox3 = checkBox3_.get();
    form.SpinEdit1 = spinEdit1_.get();
    form.SpinEdit2 = spinEdit2_.get();
    form.SpinEdit3 = spinEdit3_.get();
    form.Edit3 = edit3_.get();
    form.Timer1 = timer;
    form.PGTrayIcon951 = tray;
}

Form1Window::~Form1Window() {
    if (textStack_) {
        textStack_->wait();
        delete textStack_;
    }
}

void Form1Window::buildControls() {
    if (built_)
        return;
    built_ = true;
    // setupUi also writes the window's stored title, size and font; the title is the logic's.
    const QString caption = windowTitle();
    setupUi(this);
    setWindowTitle(caption);
    setFont(designFont(font()));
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
    say1_->attach(say1);
    button2_->attach(Button2);
    checkBox1_->attach(CheckBox1);
    checkBox2_->attach(CheckBox2);
    checkBox3_->attach(CheckBox3);
    spinEdit1_->attach(SpinEdit1);
    spinEdit2_->attach(SpinEdit2);
    spinEdit3_->attach(SpinEdit3);
    edit3_->attach(Edit3);
}

void Form1Window::prepareControls() {
    if (built_ || textStack_)
        return;
    textStack_ = QThread::create(loadAheadOfPress);
    connect(textStack_, &QThread::finished, this, &Form1Window::buildControls);
    textStack_->start();
    // The icon's images read ahead are for a show that follows the press at once, or for none.
    QTimer::singleShot(kKeepIconImagesMs, this, [] { dropPreloadedProgramIconImages(); });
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

} // namespace app::qt
