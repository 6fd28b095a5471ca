// SPDX-License-Identifier: MIT
#pragma once
// Bringing a window up to the front with the focus, on X11 and on Wayland, and to a screen reader.

#include <QString>
#include <QWidget>

namespace platform::qt {

/// On Wayland, hides `window` if it is shown, so that the show that follows maps it anew. A
/// window the compositor has minimised (or put away, as sway's scratchpad does) stays so whatever
/// the program asks, and the program is never told of it (xdg-shell has no such notice); every
/// compositor shows a newly mapped window. Nothing of the window's state goes with that. On X11,
/// where showNormal() undoes a minimise, it does nothing. True when it hid the window.
bool prepareToBringUp(QWidget* window);

/// Asks the desktop to give `window`, shown, the focus. On Wayland a token from a launcher
/// (xdg-activation: `activationToken`, or else `startupId`, which launchers there set to the
/// same token) lets the compositor give it although the program has no input of its own to show
/// for the request; Qt hands it on with the request. On X11 neither is needed: the window
/// manager gives the focus to a window of a program that asks for it. `mapped`: the window has
/// just been shown from hidden; on Wayland the request then waits until it is on screen, since a
/// compositor drops one for a surface it has not mapped yet.
void activateWindow(QWidget* window, const QString& activationToken, const QString& startupId, bool mapped);

/// Makes a screen reader meet `window` as a window it has not seen before, so that it announces
/// the window and its focused control when it comes up. Orca presents a window that becomes
/// active only if it is not the one it holds as active, and a control that takes the focus only
/// if it is not the one it holds as focused; a window hidden without a key press of the user's
/// (by a click on the tray icon, or by a minimise) stays both, so when it came back nothing was
/// said. The window's accessible object is made anew (a new path on the accessibility bus), and
/// its children are told that their parent has changed. Nothing happens while no assistive
/// technology is listening.
void renewAccessibleWindow(QWidget* window);

} // namespace platform::qt
