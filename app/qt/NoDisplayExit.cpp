// SPDX-License-Identifier: MIT
#include "app/qt/NoDisplayExit.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>

namespace app::qt {
namespace {

// Owns copies of the strings, since the pointers in a QMessageLogContext need not outlive the
// handler call.
struct Held {
    QtMsgType type;
    int line;
    QByteArray category;
    QByteArray file;
    QByteArray function;
    QString text;
};

QtMessageHandler previous = nullptr;
QList<Held> held;

// The rebuilt context only borrows the message's bytes, so `message` must outlive the call.
void passOn(const Held& message) {
    const QMessageLogContext context(message.file.constData(), message.line, message.function.constData(),
                                     message.category.constData());
    previous(message.type, context, message.text);
}

// What Qt's platform plugins say when the display they were to use is not there.
bool noDisplay(const Held& message) {
    return message.text.contains(QLatin1String("could not connect to display")) ||
           message.text.contains(QLatin1String("Failed to create wl_display"));
}

// An empty variable reads the same as an unset one: "DISPLAY is not set", otherwise "DISPLAY=:0".
QByteArray described(const char* name) {
    const QByteArray value = qgetenv(name);
    return value.isEmpty() ? QByteArray(name) + " is not set" : QByteArray(name) + "=" + value;
}

// Non-fatal messages are only queued; a fatal one decides, by what was queued before it, between
// the one-line exit and a full replay.
void handler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    Held message{type, context.line, context.category, context.file, context.function, text};
    if (type != QtFatalMsg) {
        held << message;
        return;
    }
    for (const Held& earlier : std::as_const(held)) {
        if (noDisplay(earlier)) {
            std::fprintf(stderr, "pelmar-clock: no display to show the tray icon on (%s, %s)\n",
                         described("DISPLAY").constData(), described("WAYLAND_DISPLAY").constData());
            std::fflush(stderr);
            // Returning from a fatal message would let Qt abort; _Exit ends here with status 1,
            // running no destructors or atexit handlers, hence the flush first.
            std::_Exit(1);
        }
    }
    for (const Held& earlier : std::as_const(held))
        passOn(earlier);
    held.clear();
    passOn(message);
}

} // namespace

NoDisplayExit::NoDisplayExit() {
    previous = qInstallMessageHandler(handler);
}

NoDisplayExit::~NoDisplayExit() {
    // Restored before the replay, so a message raised meanwhile cannot append to `held` during the
    // loop.
    qInstallMessageHandler(previous);
    for (const Held& message : std::as_const(held))
        passOn(message);
    held.clear();
}

} // namespace app::qt
