// TrackMouseEvent: one WM_MOUSELEAVE per request when the mouse leaves, one
// WM_MOUSEHOVER per request when it rests.
#include <QCursor>

#include "platform/win/WindowTable.h"

namespace win {
namespace {

// Used when the hover time asked for is HOVER_DEFAULT or 0.
constexpr uint32_t kDefaultHoverMs = 400;

// The cursor position in the widget's coordinates, each half cut to 16 bits by MAKELONG, so
// GET_X_LPARAM reads -5 back as -5. Gives 0 when the window has no widget.
LPARAM CursorLParam(const detail::WindowRecord& rec) {
    if (!rec.widget) return 0;
    const QPoint p = rec.widget->mapFromGlobal(QCursor::pos());
    return MAKELONG(p.x(), p.y());
}

void HoverElapsed(HWND hWnd) {
    auto* rec = detail::Find(hWnd);
    // Hover fires once per request. Clearing the flag first means a further WM_MOUSEHOVER needs
    // another TrackMouseEvent, and nothing is sent if the mouse has left.
    if (!rec || !rec->tracking.hoverArmed) return;
    rec->tracking.hoverArmed = false;
    if (rec->tracking.mouseInside) SendMessageA(hWnd, WM_MOUSEHOVER, 0, CursorLParam(*rec));
}

// One single-shot timer per window, made on first use; starting it again restarts the count. The
// lambda keeps the handle, not the record, and looks the window up again when it fires.
void StartHoverTimer(detail::WindowRecord& rec) {
    auto& tr = rec.tracking;
    if (!tr.hoverTimer) {
        tr.hoverTimer = std::make_unique<QTimer>();
        tr.hoverTimer->setSingleShot(true);
        const HWND h = rec.handle;
        QObject::connect(tr.hoverTimer.get(), &QTimer::timeout,
                         [h] { detail::Guarded("mouse hover", [&] { HoverElapsed(h); }); });
    }
    tr.hoverTimer->start(static_cast<int>(tr.hoverMs));
}

bool MouseIsInside(const detail::WindowRecord& rec) {
    // Until the first mouse move is seen, the widget's own under-mouse state decides.
    if (rec.tracking.mouseInside) return true;
    return rec.widget && rec.widget->underMouse();
}

// Cancelling leaves mouseInside as it is, and succeeds even when nothing was armed.
BOOL Cancel(detail::WindowRecord& rec, uint32_t flags) {
    auto& tr = rec.tracking;
    if (flags & TME_LEAVE) tr.leaveArmed = false;
    if (flags & TME_HOVER) {
        tr.hoverArmed = false;
        if (tr.hoverTimer) tr.hoverTimer->stop();
    }
    return TRUE;
}

}  // namespace

BOOL TrackMouseEvent(TRACKMOUSEEVENT* tme) {
    if (!tme) return FALSE;
    auto* rec = detail::Find(tme->hwndTrack);
    if (!rec) return FALSE;
    // TME_QUERY is tested before TME_CANCEL, so a request carrying both throws.
    if (tme->dwFlags & TME_QUERY) throw Unsupported("TrackMouseEvent: TME_QUERY");
    if (tme->dwFlags & TME_CANCEL) return Cancel(*rec, tme->dwFlags);
    auto& tr = rec->tracking;
    if (tme->dwFlags & TME_HOVER) {
        tr.hoverMs = tme->dwHoverTime == HOVER_DEFAULT || tme->dwHoverTime == 0 ? kDefaultHoverMs : tme->dwHoverTime;
        tr.hoverArmed = true;
        StartHoverTimer(*rec);
    }
    if (tme->dwFlags & TME_LEAVE) {
        if (MouseIsInside(*rec)) {
            tr.leaveArmed = true;
        } else {
            // Asked while the mouse is elsewhere: the platform answers at once.
            tr.leaveArmed = false;
            PostMessageA(rec->handle, WM_MOUSELEAVE, 0, 0);
        }
    }
    return TRUE;
}

namespace detail {

void TrackingMouseMoved(WindowRecord& rec) { rec.tracking.mouseInside = true; }

// Leaving always disarms hover. WM_MOUSELEAVE is sent at once, and only if a request armed it.
void TrackingMouseLeft(WindowRecord& rec) {
    auto& tr = rec.tracking;
    tr.mouseInside = false;
    tr.hoverArmed = false;
    if (tr.hoverTimer) tr.hoverTimer->stop();
    if (!tr.leaveArmed) return;
    tr.leaveArmed = false;
    SendMessageA(rec.handle, WM_MOUSELEAVE, 0, 0);
}

void StopTracking(WindowRecord& rec) {
    rec.tracking.leaveArmed = false;
    rec.tracking.hoverArmed = false;
    if (rec.tracking.hoverTimer) {
        rec.tracking.hoverTimer->stop();
        rec.tracking.hoverTimer.release()->deleteLater();  // it may be firing now
    }
}

}  // namespace detail
}  // namespace win
