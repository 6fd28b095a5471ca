// SPDX-License-Identifier: MIT
// The one pending operation, over an event loop the test drains by hand.
#include "platform/shared/DeferredOperation.h"

#include <QStringList>
#include <QTest>
#include <deque>
#include <memory>
#include <stdexcept>

namespace {

/// A queue of posted calls, run in order only when the test says so.
struct ManualLoop {
    // Calls wait here until drain; tests may also push their own or look at the size.
    std::deque<std::function<void()>> queued;
    platform::DeferredOperation::Post post() {
        // Captures this, so the loop must stay in place and outlive the use of the function; each
        // test declares it before the DeferredOperation.
        return [this](std::function<void()> call) { queued.push_back(std::move(call)); };
    }
    void drain() {
        // Tests the queue again after each call, so calls posted during the drain run in the same
        // drain.
        while (!queued.empty()) {
            auto call = std::move(queued.front());
            // Taken off before it runs, so the queue holds only calls still to come, even if this
            // one posts another or throws.
            queued.pop_front();
            call();
        }
    }
};

} // namespace

// Each test makes its own loop and DeferredOperation, requests operations that leave a trace in a
// list or counter, and drains the loop to see what ran.
class TestDeferredOperation : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void laterRequestReplacesPendingOne();
    void runsBehindWhatWasQueuedBefore();
    void exceptionIsSwallowedAndNothingStaysPending();
    void operationMayRequestTheNext();
    void cancelledRequestDoesNotRun();
    void callsQueuedByAGoneObjectDoNothing();
};

void TestDeferredOperation::laterRequestReplacesPendingOne() {
    ManualLoop loop;
    platform::DeferredOperation deferred(loop.post());
    QStringList ran;
    deferred.request([&] { ran << QStringLiteral("hide"); });
    deferred.request([&] { ran << QStringLiteral("show"); });
    QVERIFY(ran.isEmpty()); // never inside the request
    QVERIFY(deferred.pending());
    loop.drain();
    QCOMPARE(ran, QStringList{QStringLiteral("show")});
    QVERIFY(!deferred.pending());
}

void TestDeferredOperation::runsBehindWhatWasQueuedBefore() {
    ManualLoop loop;
    platform::DeferredOperation deferred(loop.post());
    QStringList ran;
    deferred.request([&] { ran << QStringLiteral("first request"); });
    // Pushed straight into the loop, between two requests. The second request must go behind it:
    // reusing the first one's place in the queue would run the operation too early.
    loop.queued.push_back([&] { ran << QStringLiteral("queued between"); });
    deferred.request([&] { ran << QStringLiteral("operation"); });
    loop.drain();
    QCOMPARE(ran, (QStringList{QStringLiteral("queued between"), QStringLiteral("operation")}));
}

void TestDeferredOperation::exceptionIsSwallowedAndNothingStaysPending() {
    ManualLoop loop;
    platform::DeferredOperation deferred(loop.post());
    int runs = 0;
    deferred.request([&] {
        ++runs;
        throw std::runtime_error("no window");
    });
    // drain catches nothing, so an exception let through by the DeferredOperation would leave the
    // test here.
    loop.drain();
    QCOMPARE(runs, 1);
    QVERIFY(!deferred.pending());
    deferred.request([&] { runs += 10; });
    loop.drain();
    // 1 + 10: the later request ran once and the throwing one did not run again.
    QCOMPARE(runs, 11);
}

void TestDeferredOperation::operationMayRequestTheNext() {
    ManualLoop loop;
    platform::DeferredOperation deferred(loop.post());
    QStringList ran;
    deferred.request([&] {
        ran << QStringLiteral("first");
        // Made while the first operation is still running, so finishing the first must not clear
        // this new request.
        deferred.request([&] { ran << QStringLiteral("second"); });
    });
    loop.drain();
    QCOMPARE(ran, (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
    QVERIFY(!deferred.pending());
}

void TestDeferredOperation::cancelledRequestDoesNotRun() {
    ManualLoop loop;
    platform::DeferredOperation deferred(loop.post());
    int runs = 0;
    deferred.request([&] { ++runs; });
    deferred.cancel();
    QVERIFY(!deferred.pending());
    // The loop offers no way to withdraw a call, so cancelling must work even if the posted call
    // still runs.
    loop.drain();
    QCOMPARE(runs, 0);
}

void TestDeferredOperation::callsQueuedByAGoneObjectDoNothing() {
    ManualLoop loop;
    int runs = 0;
    {
        platform::DeferredOperation deferred(loop.post());
        deferred.request([&] { ++runs; });
    }
    // Shows that a call really outlived its object; with an empty queue the zero below would prove
    // nothing.
    QCOMPARE(loop.queued.size(), std::size_t(1));
    loop.drain();
    QCOMPARE(runs, 0);
}

QTEST_APPLESS_MAIN(TestDeferredOperation)
#include "test_deferred_operation.moc"
