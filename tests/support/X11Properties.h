#pragma once
// What a window says of itself to the window manager, read back from the X
// server, for the tests that run under a manager (WindowManager.h). A suite
// that includes this links xcb.
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace tktest {

namespace x11detail {

inline xcb_connection_t* Connection() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

inline xcb_atom_t AtomNamed(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(r);
    return atom;
}

// The 32-bit values of a property of `window` (at most 64); none when it has
// no such property.
inline std::vector<uint32_t> Values(xcb_connection_t* c, const QWidget* window, xcb_atom_t property, xcb_atom_t type) {
    const auto w = static_cast<xcb_window_t>(window->winId());
    xcb_get_property_reply_t* r = xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, type, 0, 64), nullptr);
    std::vector<uint32_t> values;
    if (r && r->format == 32) {
        const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(r));
        values.assign(data, data + xcb_get_property_value_length(r) / 4);
    }
    std::free(r);
    return values;
}

}  // namespace x11detail

// Whether `window`'s list of atoms in `property` holds `value`: the type the
// window gives itself (_NET_WM_WINDOW_TYPE) or an action the window manager
// offers on it (_NET_WM_ALLOWED_ACTIONS). False off X.
inline bool HasAtom(const QWidget* window, const char* property, const char* value) {
    xcb_connection_t* c = x11detail::Connection();
    if (!c) return false;
    const std::vector<uint32_t> atoms = x11detail::Values(c, window, x11detail::AtomNamed(c, property), XCB_ATOM_ATOM);
    return std::find(atoms.begin(), atoms.end(), x11detail::AtomNamed(c, value)) != atoms.end();
}

// Whether `window` tells the manager it belongs to another (WM_TRANSIENT_FOR).
inline bool IsTransient(const QWidget* window) {
    xcb_connection_t* c = x11detail::Connection();
    return c && !x11detail::Values(c, window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW).empty();
}

// Every other client of the X server, the window manager among them, waits
// while this lives.
class OthersHeld {
public:
    OthersHeld() : c_(x11detail::Connection()) {
        if (!c_) return;
        xcb_grab_server(c_);
        xcb_flush(c_);
    }
    ~OthersHeld() {
        if (!c_) return;
        xcb_ungrab_server(c_);
        xcb_flush(c_);
    }
    OthersHeld(const OthersHeld&) = delete;
    OthersHeld& operator=(const OthersHeld&) = delete;

private:
    xcb_connection_t* c_;
};

// What a manager can tell a shown `window` while it is still taking it: its
// frame's extents (left, right, top, bottom), then the window at the screen's
// corner, in a ConfigureNotify sent to it (which Qt takes at its word).
inline void ReportWindowInCorner(const QWidget* window, const std::array<uint32_t, 4>& extents) {
    xcb_connection_t* c = x11detail::Connection();
    if (!c) return;
    const auto w = static_cast<xcb_window_t>(window->winId());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, x11detail::AtomNamed(c, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL,
                        32, 4, extents.data());
    xcb_configure_notify_event_t moved{};
    moved.response_type = XCB_CONFIGURE_NOTIFY;
    moved.event = w;
    moved.window = w;
    moved.above_sibling = XCB_NONE;
    moved.width = static_cast<uint16_t>(window->width());
    moved.height = static_cast<uint16_t>(window->height());
    char event[32] = {};  // every event sent is 32 bytes
    std::memcpy(event, &moved, sizeof moved);
    xcb_send_event(c, 0, w, XCB_EVENT_MASK_STRUCTURE_NOTIFY, event);
    xcb_flush(c);
}

}  // namespace tktest
