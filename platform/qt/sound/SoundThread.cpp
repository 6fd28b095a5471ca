// SPDX-License-Identifier: MIT
#include "platform/qt/sound/SoundThread.h"

#include "platform/qt/app/QuitSignals.h"

#include <QCoreApplication>
#include <QThread>

namespace platform::qt {
namespace {

// What the application's thread runs while it waits for the sound: everything but what the
// user or a timer asks for. Wakes only when something comes (the job's end among it).
constexpr QEventLoop::ProcessEventsFlags kServeWindow =
    QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers | QEventLoop::X11ExcludeTimers |
    QEventLoop::WaitForMoreEvents;

bool onApplicationThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

} // namespace

SoundThread::SoundThread() : thread_([this] { loop(); }) {}

SoundThread::~SoundThread() {
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void SoundThread::run(const std::function<void()>& job) {
    Job queued{&job};
    const bool serving = onApplicationThread();
    {
        const std::lock_guard lock(mutex_);
        jobs_.push_back(&queued);
    }
    changed_.notify_all();
    if (serving) {
        waitServingWindow(queued);
        return;
    }
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return queued.done; });
}

void SoundThread::waitServingWindow(const Job& job) {
    auto done = [&] {
        const std::lock_guard lock(mutex_);
        return job.done;
    };
    while (!done()) {
        QCoreApplication::processEvents(kServeWindow);
        // The signal's descriptor may have been read here first: the job's waits then hear of
        // it from us.
        if (quitRequested() && interrupt_) {
            interrupt_();
        }
    }
}

void SoundThread::whenIdle(std::chrono::milliseconds after, std::function<void()> idle) {
    {
        const std::lock_guard lock(mutex_);
        idle_ = std::move(idle);
        idleAt_ = std::chrono::steady_clock::now() + after;
    }
    changed_.notify_all();
}

void SoundThread::loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (!jobs_.empty()) {
            Job* job = jobs_.front();
            jobs_.pop_front();
            // Whatever was to run once idle counts from the end of this one, if it is armed again.
            idle_ = nullptr;
            lock.unlock();
            (*job->work)();
            lock.lock();
            job->done = true;
            changed_.notify_all();
            // Wakes a caller waiting on the application's event loop; nothing for others.
            if (QCoreApplication* app = QCoreApplication::instance()) {
                QMetaObject::invokeMethod(
                    app, [] {}, Qt::QueuedConnection);
            }
            continue;
        }
        if (stop_) {
            return;
        }
        if (idle_ && std::chrono::steady_clock::now() >= idleAt_) {
            const std::function<void()> idle = std::exchange(idle_, nullptr);
            lock.unlock();
            idle();
            lock.lock();
            continue;
        }
        if (idle_) {
            changed_.wait_until(lock, idleAt_);
        } else {
            changed_.wait(lock);
        }
    }
}

} // namespace platform::qt
