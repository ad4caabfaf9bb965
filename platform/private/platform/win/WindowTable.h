#pragma once
// Internal: the window table and what each window record holds. Only the
// window layer's own sources include this.
#include <QImage>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/Host.h"

namespace win::detail {

struct ScrollBarState {
    int32_t min = 0;
    int32_t max = 0;
    uint32_t page = 0;
    int32_t pos = 0;
    int32_t trackPos = 0;
    bool visible = false;
    bool enabled = true;
    QPointer<QScrollBar> bar;  // created when first shown
};

struct TrackingState {
    bool leaveArmed = false;
    bool hoverArmed = false;
    uint32_t hoverMs = 400;
    bool mouseInside = false;
    std::unique_ptr<QTimer> hoverTimer;
};

struct ToolRecord {
    HWND owner = 0;
    int32_t id = 0;
    uint32_t flags = 0;
    RECT rect;
    std::string text;
    LPARAM lParam = 0;
};

struct ToolTipState {
    std::vector<ToolRecord> tools;
    bool active = true;
    COLORREF backColor = 0;
    COLORREF textColor = 0;
    int32_t delayInitial = 500;
    int32_t delayAutoPop = 5000;
    int32_t delayReshow = 100;
    RECT margin;
    int32_t maxTipWidth = -1;
};

// Turns the Qt events of one widget into messages for its window.
class EventBridge : public QObject {
public:
    EventBridge(HWND hWnd, QWidget* widget);
    ~EventBridge() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool onMouse(QEvent* event);
    bool onWheel(QEvent* event);
    bool onKey(QEvent* event);
    bool openContextMenu();
    bool onPaint(const QRegion& region);
    void onResize();
    void applyTrackLimits();
    void onActivation(bool active);
    bool dispatch(UINT msg, WPARAM wParam, LPARAM lParam);
    HWND hWnd_;
    QPointer<QWidget> widget_;
    QMetaObject::Connection destroyed_;
};

struct WindowRecord {
    HWND handle = 0;
    QPointer<QWidget> widget;
    const QWidget* attached = nullptr;  // the widget's address, kept after it dies
    bool ownsWidget = false;
    Painting painting = Painting::OwnerDrawn;
    std::string className;
    LONG proc = 0;
    HWND parent = 0;
    HINSTANCE instance = 0;
    LONG id = 0;
    LONG userData = 0;
    uint32_t style = 0;
    uint32_t exStyle = 0;
    uint32_t processId = 0;
    std::string text;
    std::map<std::string, int32_t> props;  // key: lower-cased name
    QImage backing;                        // only for a window that keeps an image of its own
    // Drawn on outside a paint: what was drawn must stay until the next
    // paint, so the window keeps an image of its own from then on.
    bool ownImage = false;
    bool painted = false;            // has shown a paint
    bool paintsWholeClient = false;  // its paint fills the client itself (see AttachOptions)
    QImage* paintTarget = nullptr;   // the memory the paint under way draws on
    bool invalid = true;
    QSize lastSize;  // the size WM_SIZE last announced
    RECT invalidRect;
    ScrollBarState bars[2];
    TrackingState tracking;
    std::unique_ptr<ToolTipState> toolTip;
    std::unique_ptr<EventBridge> bridge;
    bool destroying = false;
};

// Runs work that Qt calls (a slot, a timer, a posted message) so that an
// exception from a window procedure is reported instead of crossing Qt.
template <class F>
void Guarded(const char* what, F&& work) {
    try {
        work();
    } catch (const std::exception& e) {
        qWarning("%s failed: %s", what, e.what());
    } catch (...) {
        qWarning("%s failed", what);
    }
}

// Lookup; nullptr for a handle that is not (or no longer) a window.
WindowRecord* Find(HWND hWnd);
WindowRecord* FindByWidget(const QWidget* widget);
// A new record with a fresh handle.
WindowRecord& NewRecord();
// Frees the handle (the record must no longer be used).
void Erase(HWND hWnd);
std::vector<HWND> ChildrenOf(HWND hWnd);

// Layout of the frame scroll bars after a size or visibility change.
void LayoutScrollBars(WindowRecord& rec);
// The backing image follows the client size only when something draws on or
// shows it: a window that is sized several times while a form is built, or
// never painted, then costs no image per size. A size change alone marks the
// whole client invalid.
void NoteBackingSize(WindowRecord& rec);
void ResizeBacking(WindowRecord& rec);
// Whether the window paints on an image of its own (see ownImage) rather than
// on the memory every window's paint shares.
bool KeepsOwnImage(const WindowRecord& rec);

// The window's procedure paints `area` (client coordinates) on the memory
// every paint shares, filled first with the window's colour; `show` is then
// given the picture, which is not kept. Returns false when the window went
// away while it painted.
bool PaintShared(HWND hWnd, QRect area, const std::function<void(const QImage&)>& show);
// The client rectangle (the widget less the frame bars).
RECT ClientRect(const WindowRecord& rec);

// Dispatch of a message that came from a Qt event: returns whether the
// procedure chain reached DefWindowProcA (so Qt's own handling may run).
bool DispatchFromEvent(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Mouse tracking hooks called by the event bridge.
void TrackingMouseMoved(WindowRecord& rec);
void TrackingMouseLeft(WindowRecord& rec);
void StopTracking(WindowRecord& rec);

// Timers of a dying window.
void KillWindowTimers(HWND hWnd);

// Tool-tip windows.
LRESULT ToolTipProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
void ForgetToolWindow(HWND tool);

// Scroll bars of a new widget.
void AttachScrollBar(WindowRecord& rec, int bar);

// Destroys the record's handle: messages, then erase. The widget is left alone.
void ReleaseHandle(HWND hWnd);

// The top-level window the program last activated that still shows
// (nullptr when none), for a message box with no owner shown while no
// window is active.
QWidget* LastActiveWindow();

}  // namespace win::detail
