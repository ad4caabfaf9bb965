/*
 * Asks an X11 window manager for a frame by writing the _MOTIF_WM_HINTS property on a top-level
 * window. The two builders return five words: flags, functions, decorations and two zero fields.
 * The Ask functions intern the atom and replace the property. When the program is not running on
 * an X11 connection, nothing is written.
 */
#include "platform/forms/detail/FrameHints.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>
#include <cstring>

namespace forms::detail {
namespace {

// These flags state which of the following words the window manager should read.
constexpr uint32_t kHintsFunctions = 1u << 0;
constexpr uint32_t kHintsDecorations = 1u << 1;
constexpr uint32_t kFunctionResize = 1u << 1;
constexpr uint32_t kFunctionMove = 1u << 2;
constexpr uint32_t kFunctionClose = 1u << 5;
constexpr uint32_t kDecorMenu = 1u << 4;
constexpr uint32_t kDecorBorder = 1u << 1;
constexpr uint32_t kDecorResizeEdges = 1u << 2;
constexpr uint32_t kDecorTitle = 1u << 3;
constexpr const char* kHintsAtom = "_MOTIF_WM_HINTS";
// Each element of the hints is written as a 32-bit item, and there are hints.size() of them.
constexpr uint8_t kFormat32 = 32;

void WriteHints(QWidget* top, const FrameHints& hints) {
    // Qt gives no X11 interface when the application runs on another platform. That case returns
    // quietly.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!top || !x11 || !x11->connection()) return;
    xcb_connection_t* c = x11->connection();
    // winId creates the native window if it does not exist yet, so the property has a window to go
    // on.
    const auto window = static_cast<xcb_window_t>(top->winId());
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(kHintsAtom)), kHintsAtom);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    if (!reply) return;
    const xcb_atom_t atom = reply->atom;
    // The xcb reply is allocated with malloc and must be released with free.
    std::free(reply);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atom, atom, kFormat32, static_cast<uint32_t>(hints.size()),
                        hints.data());
    // Flushing sends the request now instead of leaving it buffered until the next round trip.
    xcb_flush(c);
}

}  // namespace

FrameHints HintsWithoutControlBox(bool sizable) {
    // No close function and no menu decoration means the window gets no close box. For example,
    // with sizable false, only move is allowed, and only the border and title are drawn.
    const uint32_t functions = kFunctionMove | (sizable ? kFunctionResize : 0);
    const uint32_t decorations = kDecorBorder | kDecorTitle | (sizable ? kDecorResizeEdges : 0);
    return {kHintsFunctions | kHintsDecorations, functions, decorations, 0, 0};
}

FrameHints HintsForDialog(bool sizable) {
    // The dialog adds close and the window menu, but sets no minimise or maximise bits.
    const uint32_t functions = kFunctionMove | kFunctionClose | (sizable ? kFunctionResize : 0);
    const uint32_t decorations = kDecorBorder | kDecorTitle | kDecorMenu | (sizable ? kDecorResizeEdges : 0);
    return {kHintsFunctions | kHintsDecorations, functions, decorations, 0, 0};
}

void AskForFrameWithoutButtons(QWidget* top, bool sizable) { WriteHints(top, HintsWithoutControlBox(sizable)); }
void AskForDialogFrame(QWidget* top, bool sizable) { WriteHints(top, HintsForDialog(sizable)); }

}  // namespace forms::detail
