// SPDX-License-Identifier: MIT
#pragma once
// One clock per desktop session: the first start owns a well-known name on the session bus, a
// later start asks it to show its window instead of running a second clock.

#include <QObject>
#include <QString>
#include <chrono>
#include <memory>

namespace platform {

class SingleInstance : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.example.pelmar_clock.Clock")
public:
    enum class Claim {
        /// This process owns the session's name: it is the clock.
        Owner,
        /// Another clock owns the name and has been asked to show its window.
        OtherShown,
        /// Another clock owns the name but did not answer in time.
        OtherSilent,
        /// No session bus: nothing to tell whether another clock runs, so this one does.
        NoSessionBus,
        /// The session bus did not answer in time: this one runs, and ends should the answer
        /// come later and name another clock (otherClockFound).
        BusSilent,
    };

    /// The bus name and object path the clock is found under.
    static QString serviceName();
    static QString objectPath();

    explicit SingleInstance(QObject* parent = nullptr);
    ~SingleInstance() override;

    /// Needs a QCoreApplication. Starts the claim on a thread of its own: the bus is connected
    /// there, so that a slow or hung bus holds up nothing else; the clock is built meanwhile.
    void startClaim();
    /// The claim's outcome, waited for `bound` at most (starting it if need be). Owner,
    /// NoSessionBus and BusSilent: go on and be the clock; the others: end the process. The
    /// name is released by the bus when this process ends, however it ends.
    Claim claim(std::chrono::milliseconds bound);

public Q_SLOTS:
    /// Called over the bus by a later start.
    Q_SCRIPTABLE void ShowApp();

Q_SIGNALS:
    void showRequested();
    /// The answer that came only after claim() had given up named another clock, which has
    /// been asked to show itself: this one is to end.
    void otherClockFound();

private:
    struct Pending;
    std::shared_ptr<Pending> pending_;
};

} // namespace platform
