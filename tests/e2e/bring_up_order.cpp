// SPDX-License-Identifier: MIT
// Brings a window up as the tray does when the clock is restored from the tray: the restore maps
// the window, the bringing up asks for it once, and the restore's own notice asks for it once
// more. That second request comes, on a busy machine, at any point of the first one; ORDER pins
// it:
//   before-expose   before the compositor has shown the window
//   after-expose    after the window is on screen, before its activation has been asked for
//   after-request   after the activation has been asked for, before the compositor answers
// Reads the launcher's activation token from a line of standard input, then brings the window
// up; it stays until it is ended.
//   bring_up_order ORDER < TOKEN
#include "platform/qt/app/Application.h"

#include <QApplication>
#include <QEvent>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <functional>
#include <iostream>
#include <string>
#include <utility>

namespace {

/// Runs `then` from the event loop once `window` is exposed, before anything else that its
/// expose made run later.
class OnExpose : public QObject {
public:
    OnExpose(QWindow* window, std::function<void()> then) : QObject(window), then_(std::move(then)) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = static_cast<QWindow*>(watched);
        if (event->type() == QEvent::Expose && window->isExposed() && then_) {
            window->removeEventFilter(this);
            // Installed after the application's own filters, so this one runs first, and what
            // it posts runs first.
            QTimer::singleShot(0, this, std::exchange(then_, nullptr));
        }
        return false;
    }

private:
    std::function<void()> then_;
};

} // namespace

int main(int argc, char** argv) {
    QApplication qtApp(argc, argv);
    const std::string order = argc == 2 ? argv[1] : "";
    if (order != "before-expose" && order != "after-expose" && order != "after-request") {
        std::fputs("usage: bring_up_order before-expose|after-expose|after-request < TOKEN\n", stderr);
        return 2;
    }
    auto& application = platform::qt::application();
    application.Initialize();
    auto* form = application.CreateForm<QWidget>();
    form->setWindowTitle(QStringLiteral("bring-up"));
    form->resize(200, 100);
    // In the tray: the form is visible only logically until a restore.
    application.Minimize();

    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        input.setEnabled(false);
        std::string token;
        std::getline(std::cin, token);
        application.setActivationTokens(QString::fromStdString(token), QString());
        auto again = [&application] { application.ShowMainForm(); };
        application.Restore();
        application.ShowMainForm();
        // The compositor answers the map no sooner than the next pass of the event loop.
        if (order == "before-expose")
            QTimer::singleShot(0, again);
        else if (order == "after-expose")
            new OnExpose(form->windowHandle(), again);
        else
            new OnExpose(form->windowHandle(), [again] { QTimer::singleShot(0, again); });
    });
    return application.Run();
}
