// SPDX-License-Identifier: MIT
#include "platform/qt/widgets/PageControl.h"

#include <QStackedWidget>

namespace platform::qt {

PageControl::PageControl(QWidget* parent) : QTabWidget(parent) {
    connect(this, &QTabWidget::currentChanged, this, &PageControl::nameStack);
}

void PageControl::showEvent(QShowEvent* event) {
    // The titles are given after the tabs are added (setTabText sends no notice): by the first
    // show they are all in place.
    nameStack();
    QTabWidget::showEvent(event);
}

void PageControl::tabInserted(int index) {
    QTabWidget::tabInserted(index);
    nameStack();
}

void PageControl::nameStack() {
    // The stack is the tab widget's own child; the pages are its children.
    auto* stack = findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly);
    if (!stack)
        return;
    const QString name = currentIndex() >= 0 ? tabText(currentIndex()).remove(QLatin1Char('&')) : QString();
    if (stack->accessibleName() != name)
        stack->setAccessibleName(name);
}

} // namespace platform::qt
