// SPDX-License-Identifier: MIT
#include "platform/qt/widgets/Colors.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace platform::qt {
namespace {

void paintBase(QWidget* widget, QPalette::ColorRole from) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, QApplication::palette(widget).color(from));
    widget->setPalette(palette);
}

} // namespace

// Qt has no menu colour of its own; menus are drawn in the Window role.
void paintMenuBackground(QWidget* widget) {
    paintBase(widget, QPalette::Window);
}

void paintWindowBackground(QWidget* widget) {
    paintBase(widget, QPalette::Base);
}

bool hasWindowBackground(const QWidget* widget) {
    return widget->palette().color(QPalette::Base) == QApplication::palette(widget).color(QPalette::Base);
}

} // namespace platform::qt
