// SPDX-License-Identifier: MIT
#include "platform/qt/app/TaskbarHint.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <xcb/xcb.h>

namespace platform::qt {
namespace {

// Reads and writes a window's X11 state hints over the xcb connection that Qt already holds; where
// x11Connection() gives null, each entry point gives up early. Atoms are looked up by name on each
// call, and atom-list properties are read through readStates(). A window about to be mapped gets
// its state property rewritten directly, while for a managed one a message goes to the root
// window. An event filter reports changes to the allowed actions, the list that
// windowManagerRefusesMinimise() judges by.
struct Atoms {
    xcb_atom_t state = XCB_ATOM_NONE;
    xcb_atom_t skipTaskbar = XCB_ATOM_NONE;
    xcb_atom_t skipPager = XCB_ATOM_NONE;
};

// Wayland and the offscreen platform have no such protocol; offscreen even reports an x11
// interface without a connection.
xcb_connection_t* x11Connection() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// A blocking round trip to the X server. The 0 asks for the atom to be created if it doesn't
// exist, so XCB_ATOM_NONE comes back only when the request failed. xcb hands over the reply, which
// has to be freed here.
xcb_atom_t intern(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    if (!reply)
        return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

bool atoms(xcb_connection_t* connection, Atoms& out) {
    out.state = intern(connection, "_NET_WM_STATE");
    out.skipTaskbar = intern(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    out.skipPager = intern(connection, "_NET_WM_STATE_SKIP_PAGER");
    return out.state != XCB_ATOM_NONE && out.skipTaskbar != XCB_ATOM_NONE && out.skipPager != XCB_ATOM_NONE;
}

std::vector<xcb_atom_t> readStates(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property) {
    std::vector<xcb_atom_t> states;
    // The length is in 32-bit units, so at most 1024 atoms are read; the first 0 leaves the
    // property in place after reading.
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, window, property, XCB_ATOM_ATOM, 0, 1024);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    if (!reply)
        return states;
    // A property that isn't set answers with type None and format 0, so it yields an empty list,
    // just like a failed request.
    if (reply->type == XCB_ATOM_ATOM && reply->format == 32) {
        const auto* data = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        // The length is in bytes and each atom takes four: 12 bytes are 3 atoms.
        const int count = xcb_get_property_value_length(reply) / 4;
        states.assign(data, data + count);
    }
    std::free(reply);
    return states;
}

bool hasAtom(const std::vector<xcb_atom_t>& atoms, xcb_atom_t atom) {
    return std::find(atoms.begin(), atoms.end(), atom) != atoms.end();
}

} // namespace

bool windowManagerRefusesMinimise(QWidget* window) {
    xcb_connection_t* connection = x11Connection();
    Atoms a;
    if (!window || !connection || !atoms(connection, a))
        return false;
    const xcb_atom_t allowedAtom = intern(connection, "_NET_WM_ALLOWED_ACTIONS");
    const xcb_atom_t minimise = intern(connection, "_NET_WM_ACTION_MINIMIZE");
    const xcb_atom_t supportedAtom = intern(connection, "_NET_SUPPORTED");
    if (allowedAtom == XCB_ATOM_NONE || minimise == XCB_ATOM_NONE || supportedAtom == XCB_ATOM_NONE)
        return false;
    // The window manager announces what it supports on the root window, so a screen is needed to
    // find that window.
    const xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(connection));
    if (!screen.rem)
        return false;
    const auto id = static_cast<xcb_window_t>(window->winId());
    const std::vector<xcb_atom_t> allowed = readStates(connection, id, allowedAtom);
    const std::vector<xcb_atom_t> states = readStates(connection, id, a.state);
    const std::vector<xcb_atom_t> supported = readStates(connection, screen.data->root, supportedAtom);
    // An empty list is a window manager that has not said yet, or does not keep the list at all.
    return !allowed.empty() && !hasAtom(allowed, minimise) && hasAtom(supported, minimise) &&
           hasAtom(states, a.skipTaskbar);
}

AllowedActionsWatch::AllowedActionsWatch(QWidget* window, std::function<void()> changed)
    : window_(window), changed_(std::move(changed)) {
    // Without an X11 connection atom_ stays 0 and no filter is installed; the destructor and the
    // filter both test for that.
    if (xcb_connection_t* connection = x11Connection()) {
        atom_ = intern(connection, "_NET_WM_ALLOWED_ACTIONS");
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
}

AllowedActionsWatch::~AllowedActionsWatch() {
    // The watch may be destroyed after the application object, when there is nothing left to
    // remove the filter from.
    if (atom_ != 0 && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool AllowedActionsWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    // winId() creates the native window if there is none yet, so a widget that isn't created is
    // turned away before the comparison below can do that in the middle of event handling.
    if (atom_ == 0 || eventType != "xcb_generic_event_t" || !window_ ||
        !window_->testAttribute(Qt::WA_WState_Created))
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit only marks events sent by another client; it is masked off to leave the event's
    // type.
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
    if (notify->atom == atom_ && notify->window == static_cast<xcb_window_t>(window_->winId()))
        changed_();
    // False even after a match, so that Qt still handles the event itself.
    return false;
}

void writeSkipTaskbarBeforeMap(QWidget* window, bool skip) {
    xcb_connection_t* connection = x11Connection();
    Atoms a;
    if (!window || !connection || !atoms(connection, a))
        return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    std::vector<xcb_atom_t> states = readStates(connection, id, a.state);
    // Both atoms are removed first in either case, so adding them can't leave duplicates: a list
    // of skipTaskbar and one other state ends as that other state, skipTaskbar, skipPager.
    std::erase_if(states, [&](xcb_atom_t s) { return s == a.skipTaskbar || s == a.skipPager; });
    if (skip) {
        states.push_back(a.skipTaskbar);
        states.push_back(a.skipPager);
    }
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, a.state, XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(states.size()), states.data());
    // xcb buffers its requests; the flush sends the change to the server now instead of at some
    // later request.
    xcb_flush(connection);
}

void requestSkipTaskbar(QWidget* window, bool skip) {
    xcb_connection_t* connection = x11Connection();
    Atoms a;
    if (!window || !connection || !atoms(connection, a))
        return;
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const xcb_screen_iterator_t screen = xcb_setup_roots_iterator(setup);
    if (!screen.rem)
        return;
    // One message carries both atoms, so the window manager changes the two states together.
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = static_cast<xcb_window_t>(window->winId());
    event.type = a.state;
    event.data.data32[0] = skip ? 1 : 0; // _NET_WM_STATE_ADD / _REMOVE
    event.data.data32[1] = a.skipTaskbar;
    event.data.data32[2] = a.skipPager;
    event.data.data32[3] = 1; // from a normal application
    // Sent to the root with the substructure masks, because that is where a window manager
    // listens; sent to the window itself it would not get there.
    xcb_send_event(connection, 0, screen.data->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(connection);
}

} // namespace platform::qt
