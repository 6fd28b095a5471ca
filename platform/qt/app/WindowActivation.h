// SPDX-License-Identifier: MIT
#pragma once
// Bringing a window up to the front with the focus, on X11 and on Wayland, and to a screen reader.

#include <QPointer>
#include <QString>
#include <QWidget>
#include <QWindow>

namespace platform::qt {

/// Brings one window up to the front with the focus, each time the program asks for it.
///
/// On Wayland a window the compositor has minimised (or put away, as sway's scratchpad does)
/// stays so whatever the program asks, and the program is never told of it (xdg-shell has no such
/// notice); every compositor shows a newly mapped window. So a bringing up hides the window first
/// and maps it anew, unless a bringing up is still under way: the window has been shown and is
/// not on screen yet, or its activation waits for that or has just been sent. One bringing up
/// may come in two requests (a restore shows the window and asks for it once more), and mapping
/// again in between would lose the first map's activation. On X11, where
/// showNormal() undoes a minimise, the window is never hidden.
///
/// The activation carries a token from a launcher (xdg-activation: `activationToken`, or else
/// `startupId`, which launchers there set to the same token), which lets the compositor give the
/// focus although the program has no input of its own to show for the request; Qt hands it on
/// with the request. The request waits until the window is on screen, since a compositor drops
/// one for a surface it has not mapped yet (sway does). On X11 neither is needed: the window
/// manager gives the focus to a window of a program that asks for it.
class WindowBringUp final : public QObject {
public:
    explicit WindowBringUp(QWidget* window);
    ~WindowBringUp() override;

    /// Hides the window if it is to be mapped anew (above). Nothing of the window's state goes
    /// with that.
    void prepare();
    /// Asks the desktop to give the window, shown by now, the focus.
    void activate(const QString& activationToken, const QString& startupId);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchWindowHandle();
    void exposed();
    void send(const QString& token);

    QPointer<QWidget> window_;
    QPointer<QWindow> handle_;
    /// Shown, and not yet on screen since.
    bool awaitingExpose_ = false;
    /// An activation waits for the expose: its token (maybe empty) is `pendingToken_`.
    bool activationPending_ = false;
    QString pendingToken_;
    /// An activation was sent, and the requests queued meanwhile have not all run yet.
    bool justSent_ = false;
    /// Counts the shows, so that a request posted for one map is not sent to the next.
    unsigned shows_ = 0;
};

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
