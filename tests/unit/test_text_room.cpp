// SPDX-License-Identifier: MIT
// The window's fixed layout against the font it is drawn in: every label's and check box's text
// ends short of the next control and of its page's edge, and every button's text fits inside it,
// with a small margin each time. Measured on the real window with the fonts installed here.
#include "fixtures.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTest>
#include <memory>

namespace {

// Text closer than this to a neighbour or an edge reads as touching it.
constexpr int kMargin = 2;

int textWidth(const QFontMetrics& metrics, const QString& text) {
    // The advance, or the ink where a glyph reaches past it.
    return std::max(metrics.horizontalAdvance(text), metrics.boundingRect(text).right() + 1);
}

QString describe(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

class TestTextRoom : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void fontIsOneTheLayoutFits();
    void textEndsShortOfItsNeighbours_data();
    void textEndsShortOfItsNeighbours();
    void buttonTextFitsInside_data();
    void buttonTextFitsInside();

private:
    std::unique_ptr<WindowFixture> fixture_;
    app::qt::Form1Window* form_ = nullptr; // the window on screen; fixture_->form its logic
};

void TestTextRoom::init() {
    fixture_ = std::make_unique<WindowFixture>();
    form_ = &fixture_->window;
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_));
}

void TestTextRoom::cleanup() {
    fixture_.reset();
}

// Either face has the widths the layout is checked with here: Liberation Sans Narrow is made to
// Arial Narrow's.
void TestTextRoom::fontIsOneTheLayoutFits() {
    const QString family = QFontInfo(form_->font()).family();
    qInfo("window font: %s, %d px", qPrintable(family), QFontInfo(form_->font()).pixelSize());
    QVERIFY2(QStringList({"Liberation Sans Narrow", "Arial Narrow"}).contains(family),
             qPrintable(family +
                        QStringLiteral(" stands in for the window's font: is fonts-liberation installed?")));
}

void TestTextRoom::textEndsShortOfItsNeighbours_data() {
    QTest::addColumn<QString>("control");
    for (const char* name :
         {"Label1", "Label2", "Label3", "Label4", "Label5", "Label6", "CheckBox1", "CheckBox2", "CheckBox3"})
        QTest::newRow(name) << name;
}

void TestTextRoom::textEndsShortOfItsNeighbours() {
    QFETCH(QString, control);
    auto* widget = form_->findChild<QWidget*>(control);
    QVERIFY(widget);
    QWidget* page = widget->parentWidget();
    const QFontMetrics metrics(widget->font());

    // Where the text is drawn, in the page's coordinates.
    QString text;
    QRect textArea;
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        text = label->text();
        textArea = label->contentsRect().translated(label->pos());
    } else {
        auto* box = qobject_cast<QCheckBox*>(widget);
        QVERIFY(box);
        text = box->text();
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = text;
        textArea =
            box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box).translated(box->pos());
    }
    const int height = metrics.height();
    QVERIFY2(widget->height() >= height,
             qPrintable(QStringLiteral("%1 px high for %2 px of text").arg(widget->height()).arg(height)));
    const QRect needed(textArea.left(), textArea.center().y() - height / 2,
                       textWidth(metrics, text) + kMargin, height);

    QVERIFY2(page->rect().contains(needed),
             qPrintable(QStringLiteral("'%1' needs %2, past the page's edge at x %3")
                            .arg(text, describe(needed))
                            .arg(page->width())));
    for (QWidget* other : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (other == widget || !other->isVisibleTo(page))
            continue;
        QVERIFY2(
            !other->geometry().intersects(needed),
            qPrintable(QStringLiteral("'%1' needs %2, into %3 at %4")
                           .arg(text, describe(needed), other->objectName(), describe(other->geometry()))));
    }
}

void TestTextRoom::buttonTextFitsInside_data() {
    QTest::addColumn<QString>("control");
    QTest::newRow("say1") << "say1";
    QTest::newRow("Button2") << "Button2";
}

void TestTextRoom::buttonTextFitsInside() {
    QFETCH(QString, control);
    auto* button = form_->findChild<QPushButton*>(control);
    QVERIFY(button);
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const QRect inside = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    const QFontMetrics metrics(button->font());
    const int width = textWidth(metrics, button->text());
    QVERIFY2(width + 2 * kMargin <= inside.width() && metrics.height() <= inside.height(),
             qPrintable(QStringLiteral("'%1' is %2x%3 px, inside %4")
                            .arg(button->text())
                            .arg(width)
                            .arg(metrics.height())
                            .arg(describe(inside))));
}

QTEST_MAIN(TestTextRoom)
#include "test_text_room.moc"
