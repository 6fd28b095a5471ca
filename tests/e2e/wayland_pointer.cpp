// SPDX-License-Identifier: MIT
// A pointer device for a headless wlroots compositor, for tests.
//
//   wayland_pointer
//       Connects to $WAYLAND_DISPLAY, adds a virtual pointer to its seat, prints "ready" once the
//       compositor has it, then holds it until killed or the compositor goes away.
//
// A headless compositor has no input devices, so its seat offers clients no pointer, and a click
// made with the compositor's own cursor commands (sway's `seat - cursor press`) reaches nobody.
// While this device exists the seat has a pointer, and those commands land where the cursor is.

#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <cstdio>
#include <cstring>
#include <wayland-client.h>

namespace {

struct Globals {
    wl_seat* seat = nullptr;
    zwlr_virtual_pointer_manager_v1* pointers = nullptr;
};

void announced(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    auto* globals = static_cast<Globals*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && globals->seat == nullptr)
        globals->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        globals->pointers = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
}

void withdrawn(void*, wl_registry*, uint32_t) {}

const wl_registry_listener kRegistryListener = {announced, withdrawn};

} // namespace

int main() {
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "wayland_pointer: cannot connect to the compositor\n");
        return 1;
    }
    Globals globals;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, &globals);
    wl_display_roundtrip(display);
    if (globals.seat == nullptr || globals.pointers == nullptr) {
        std::fprintf(stderr, "wayland_pointer: the compositor offers no %s\n",
                     globals.seat == nullptr ? "seat" : "virtual pointers");
        return 1;
    }
    zwlr_virtual_pointer_v1* pointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(globals.pointers, globals.seat);
    // Once the compositor has answered the roundtrip, it has added the device to the seat.
    if (pointer == nullptr || wl_display_roundtrip(display) < 0) {
        std::fprintf(stderr, "wayland_pointer: no virtual pointer\n");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    while (wl_display_dispatch(display) >= 0) {
    }
    return 0;
}
