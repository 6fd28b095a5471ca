// SPDX-License-Identifier: MIT
#pragma once
// A tab widget whose stack of pages a screen reader reads by the name of the tab on show.

#include <QTabWidget>

/// QTabWidget keeps its pages in an unnamed stacked widget, which screen readers meet as a
/// "layered pane" without a name whenever the focus comes into a page (Orca reads
/// "панель с уровнями" on every opening of the window and every return from the tab bar). Here
/// the stack carries the title of the current tab as its accessible name.
namespace platform::qt {

class PageControl : public QTabWidget {
    Q_OBJECT
public:
    explicit PageControl(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    void tabInserted(int index) override;

private:
    void nameStack();
};

} // namespace platform::qt
