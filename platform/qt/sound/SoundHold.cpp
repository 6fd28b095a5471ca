// SPDX-License-Identifier: MIT
#include "platform/qt/sound/SoundHold.h"

#include <QCoreApplication>
#include <QThread>
#include <deque>
#include <utility>

namespace platform::qt {
namespace {

struct Hold {
    int calls = 0;
    bool phrase = false;
    std::deque<std::function<void()>> held;
};

Hold& hold() {
    static Hold state;
    return state;
}

// The hold is the application thread's own: a sound played elsewhere (a test's thread) holds
// nothing.
bool onApplicationThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// Each held call goes to the event loop behind what is queued there already, and looks again
// when it runs there: a phrase begun meanwhile holds it once more.
void releaseWhenDone() {
    Hold& state = hold();
    if (soundPlaying() || state.held.empty()) {
        return;
    }
    std::deque<std::function<void()>> released = std::exchange(state.held, {});
    QCoreApplication* app = QCoreApplication::instance();
    for (auto& call : released) {
        if (app) {
            QMetaObject::invokeMethod(
                app, [call = std::move(call)]() mutable { afterSound(std::move(call)); },
                Qt::QueuedConnection);
        } else {
            call();
        }
    }
}

} // namespace

bool soundPlaying() {
    const Hold& state = hold();
    return onApplicationThread() && (state.calls > 0 || state.phrase);
}

void afterSound(std::function<void()> call) {
    if (!call) {
        return;
    }
    if (!soundPlaying()) {
        call();
        return;
    }
    hold().held.push_back(std::move(call));
}

SoundCall::SoundCall() : counted_(onApplicationThread()) {
    if (counted_) {
        ++hold().calls;
    }
}

SoundCall::~SoundCall() {
    if (counted_) {
        --hold().calls;
        releaseWhenDone();
    }
}

void setPhraseOpen(bool open) {
    if (onApplicationThread()) {
        hold().phrase = open;
        releaseWhenDone();
    }
}

} // namespace platform::qt
