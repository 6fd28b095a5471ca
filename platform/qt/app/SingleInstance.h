// SPDX-License-Identifier: MIT
#pragma once
// One clock per desktop session: the first start owns a well-known name on the session bus, a
// later start asks it to show its window instead of running a second clock.

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <chrono>
#include <memory>

namespace platform::qt {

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

    /// Starts the claim on a thread of its own: the bus is connected there, so that a slow or
    /// hung bus holds up nothing else. May come before the QApplication is made: the connection
    /// needs none, and calls for the object wait in its thread's queue for the event loop.
    void startClaim();
    /// The claim's outcome, waited for `bound` at most (starting it if need be). Owner,
    /// NoSessionBus and BusSilent: go on and be the clock; the others: end the process. The
    /// name is released by the bus when this process ends, however it ends.
    Claim claim(std::chrono::milliseconds bound);

    /// What a later start hands on with its request, from its own environment: the desktop's
    /// tokens that let the running clock's window take the focus from the launcher, as the
    /// platform data of org.freedesktop.Application does: "activation-token" (Wayland's
    /// XDG_ACTIVATION_TOKEN) and "desktop-startup-id" (X11's DESKTOP_STARTUP_ID), each only when set.
    static QVariantMap platformDataFromEnvironment();

public Q_SLOTS:
    /// Called over the bus by a later start, with its platform data.
    Q_SCRIPTABLE void ShowApp(const QVariantMap& platformData);
    /// Called over the bus by a later start of an earlier version, which hands on nothing.
    Q_SCRIPTABLE void ShowApp();

Q_SIGNALS:
    /// Either token may be empty; neither is ever longer than the limit that ShowApp enforces.
    void showRequested(const QString& activationToken, const QString& startupId);
    /// The answer that came only after claim() had given up named another clock, which has
    /// been asked to show itself: this one is to end.
    void otherClockFound();

private:
    struct Pending;
    std::shared_ptr<Pending> pending_;
};

} // namespace platform::qt
