// SPDX-License-Identifier: MIT
#pragma once
// The two background colours a read-only edit takes: the menu colour when off, the window's when on.

class QWidget;

namespace platform::qt {

/// Paints `widget`'s text background in the desktop's menu colour (the "off" look).
void paintMenuBackground(QWidget* widget);
/// Paints `widget`'s text background in the desktop's window colour (the "on" look).
void paintWindowBackground(QWidget* widget);
/// True while `widget` shows the window colour.
bool hasWindowBackground(const QWidget* widget);

} // namespace platform::qt
