// SPDX-License-Identifier: MIT
// Prints an xdg-activation token of the compositor (WAYLAND_DISPLAY), as a launcher hands one to
// the program it starts (XDG_ACTIVATION_TOKEN): a token for no surface and no input event.
//   wayland_token
#include "xdg-activation-v1-client-protocol.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <wayland-client.h>

namespace {

// Asks the compositor for one activation token and prints it. main binds the activation global
// through the registry, commits a token request and dispatches events until tokenDone has stored
// the answer. The callbacks hand their results to main through these three variables, so the
// listeners need no user data.
xdg_activation_v1* activation = nullptr;
std::string token;
bool done = false;

void global(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    if (std::strcmp(interface, xdg_activation_v1_interface.name) == 0)
        activation = static_cast<xdg_activation_v1*>(
            wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1));
}

void globalRemove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener registryListener = {global, globalRemove};

void tokenDone(void*, xdg_activation_token_v1*, const char* value) {
    // The string is valid only while the event is being dispatched, so it is copied before done
    // ends the loop in main.
    token = value;
    done = true;
}

const xdg_activation_token_v1_listener tokenListener = {tokenDone};

} // namespace

int main() {
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fputs("wayland_token: no Wayland display\n", stderr);
        return 1;
    }
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, nullptr);
    // Globals are announced through events; this waits until the compositor has sent them, so that
    // activation is settled before it is tested.
    wl_display_roundtrip(display);
    if (!activation) {
        std::fputs("wayland_token: the compositor offers no xdg_activation_v1\n", stderr);
        return 1;
    }
    xdg_activation_token_v1* request = xdg_activation_v1_get_activation_token(activation);
    xdg_activation_token_v1_add_listener(request, &tokenListener, nullptr);
    // This only queues the request; wl_display_dispatch below flushes it before waiting for the
    // answer.
    xdg_activation_token_v1_commit(request);
    while (!done && wl_display_dispatch(display) != -1) {
    }
    if (!done) {
        std::fputs("wayland_token: the compositor sent no token\n", stderr);
        return 1;
    }
    std::printf("%s\n", token.c_str());
    xdg_activation_token_v1_destroy(request);
    xdg_activation_v1_destroy(activation);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return 0;
}
