// The window table: handles, creation and destruction, window longs,
// classes, geometry and state.
//
// Sections: the table (detail), the Qt side (AttachWidget, backing image),
// handles and processes, classes and creation, window longs, hierarchy and
// geometry, test switches.
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <deque>
#include <iterator>
#include <map>
#include <memory>
#include <thread>
#include <unordered_map>
#include <unistd.h>

#include "platform/vb/Ascii.h"
#include "platform/win/HandleTable.h"
#include "platform/win/SparePixels.h"
#include "platform/win/TestHooks.h"
#include "platform/win/WindowTable.h"

namespace win {
namespace detail {
namespace {

// Window handles: even numbers from here on, never reused while running.
constexpr HWND kFirstWindowHandle = 0x00010010;
constexpr HWND kWindowHandleStep = 4;
// The module instance the system's code sees for its own windows.
constexpr HINSTANCE kModuleInstance = 0x00400000;

struct Table {
    HandleTable<HWND, std::unique_ptr<WindowRecord>> windows{kFirstWindowHandle, kWindowHandleStep};
    // The window of each widget attached, so that a lookup by widget reads one
    // entry instead of every window. An entry can outlive its widget (the
    // record's pointer then reads null) and its address be taken by another:
    // a lookup checks the record still holds that very widget.
    std::unordered_map<const QWidget*, HWND> byWidget;
    bool refuseProcChanges = false;
    bool ownImageEveryWindow = false;
};

Table& Windows() {
    static Table t;
    return t;
}

struct ClassRecord {
    LONG proc = 0;
    HINSTANCE instance = 0;
    HCURSOR cursor = 0;
};

std::map<std::string, ClassRecord>& Classes() {
    static std::map<std::string, ClassRecord> c;
    return c;
}

}  // namespace

WindowRecord* Find(HWND hWnd) {
    auto* rec = Windows().windows.Find(hWnd);
    return rec ? rec->get() : nullptr;
}

WindowRecord* FindByWidget(const QWidget* widget) {
    if (!widget) return nullptr;
    auto& t = Windows();
    const auto it = t.byWidget.find(widget);
    if (it == t.byWidget.end()) return nullptr;
    auto* rec = Find(it->second);
    return rec && rec->widget.data() == widget ? rec : nullptr;
}

WindowRecord& NewRecord() {
    auto& t = Windows();
    auto rec = std::make_unique<WindowRecord>();
    rec->processId = GetCurrentProcessId();
    rec->instance = kModuleInstance;
    auto& ref = *rec;
    ref.handle = t.windows.Insert(std::move(rec));
    return ref;
}

namespace {

// The memory of closed windows' backings, kept for the next backings that
// fit in it: a sheet opened again and again draws on memory already in use.
// A window of no size yet gets an image of its own: its pixel is nothing to
// keep. Never destroyed: a backing may outlive every other static.
constexpr size_t kSpareImages = 16;
constexpr size_t kSpareBytes = 32 << 20;

QImage TakeSpare(QSize size) {
    static auto* spare = new SparePixels(kSpareImages, kSpareBytes);
    if (size == QSize(1, 1)) return QImage(size, QImage::Format_RGB32);
    return spare->Take(size);
}

}  // namespace

void Erase(HWND hWnd) {
    auto& t = Windows();
    auto* found = Find(hWnd);
    if (!found) return;
    auto& rec = *found;
    if (rec.bridge) {
        // The bridge may be on the stack (a procedure destroyed its own window).
        if (rec.widget) rec.widget->removeEventFilter(rec.bridge.get());
        rec.bridge.release()->deleteLater();
    }
    for (auto& bar : rec.bars) {
        if (bar.bar) bar.bar->deleteLater();
    }
    if (const auto it = t.byWidget.find(rec.attached); it != t.byWidget.end() && it->second == hWnd)
        t.byWidget.erase(it);
    t.windows.Erase(hWnd);
}

std::vector<HWND> ChildrenOf(HWND hWnd) {
    std::vector<HWND> out;
    Windows().windows.ForEach([&](HWND h, std::unique_ptr<WindowRecord>& rec) {
        if (rec->parent == hWnd && h != hWnd) out.push_back(h);
    });
    std::sort(out.begin(), out.end());  // creation order
    return out;
}

RECT ClientRect(const WindowRecord& rec) {
    RECT rc;
    if (!rec.widget) return rc;
    rc.right = rec.widget->width();
    rc.bottom = rec.widget->height();
    if (rec.bars[SB_VERT].visible) rc.right = std::max(0, rc.right - GetSystemMetrics(SM_CXVSCROLL));
    if (rec.bars[SB_HORZ].visible) rc.bottom = std::max(0, rc.bottom - GetSystemMetrics(SM_CYHSCROLL));
    return rc;
}

namespace {

QSize BackingSize(const WindowRecord& rec) {
    const RECT rc = ClientRect(rec);
    return QSize(std::max(1, rc.right), std::max(1, rc.bottom));
}

}  // namespace

void NoteBackingSize(WindowRecord& rec) {
    if (!rec.widget || rec.painting != Painting::OwnerDrawn) return;
    const QSize size = BackingSize(rec);
    if (rec.backing.size() == size) return;
    rec.invalid = true;
    rec.invalidRect = RECT{0, 0, size.width(), size.height()};
}

namespace {

// A client area that shrinks (a scroll bar came) keeps drawing on the memory
// it has, seen as an image of the new size over the old rows: a new image
// would take fresh pages from the system, each written once by the fill and
// again by the copy of what was drawn. An image less than half used gives its
// memory back instead.
bool KeepsMemory(const QImage& old, QSize size) {
    const QSize had = old.size();
    if (old.isNull() || size.width() > had.width() || size.height() > had.height()) return false;
    return 2 * qsizetype(size.width()) * size.height() >= qsizetype(had.width()) * had.height();
}

QImage Shrunk(QImage&& old, QSize size) {
    auto* owner = new QImage(std::move(old));
    uchar* rows = owner->bits();
    return QImage(
        rows, size.width(), size.height(), owner->bytesPerLine(), owner->format(),
        [](void* image) { delete static_cast<QImage*>(image); }, owner);
}

}  // namespace

void ResizeBacking(WindowRecord& rec) {
    if (!rec.widget || rec.painting != Painting::OwnerDrawn || !KeepsOwnImage(rec)) return;
    const QSize size = BackingSize(rec);
    if (rec.backing.size() == size) return;
    if (KeepsMemory(rec.backing, size)) {
        rec.backing = Shrunk(std::move(rec.backing), size);
        rec.invalid = true;
        rec.invalidRect = RECT{0, 0, size.width(), size.height()};
        return;
    }
    QImage next = TakeSpare(size);
    next.fill(rec.widget->palette().color(QPalette::Window));
    if (!rec.backing.isNull()) {
        for (int y = 0; y < std::min(size.height(), rec.backing.height()); ++y) {
            const int bytes = std::min(size.width(), rec.backing.width()) * 4;
            std::copy_n(rec.backing.constScanLine(y), bytes, next.scanLine(y));
        }
    }
    rec.backing = std::move(next);
    rec.invalid = true;
    rec.invalidRect = RECT{0, 0, size.width(), size.height()};
}

bool KeepsOwnImage(const WindowRecord& rec) { return rec.ownImage || Windows().ownImageEveryWindow; }

namespace {

// The memory of the paints under way, one block per depth of paints inside
// paints. Every window painting on the same memory means a screen shown for
// the first time draws on pages already in use instead of taking a fresh
// window-sized image from the system (a fault on each page's first touch).
struct PaintBlock {
    std::unique_ptr<uchar[]> bytes;
    size_t size = 0;
};

struct PaintMemory {
    std::deque<PaintBlock> levels;
    size_t depth = 0;
};

PaintMemory& Memory() {
    static PaintMemory memory;
    return memory;
}

size_t ImageBytes(QSize size) { return size_t(std::max(0, size.width())) * size_t(std::max(0, size.height())) * 4; }

// A paint's drawing memory: an image of `size` whose rows lie packed from the
// start of memory all windows' paints share, so that a small window touches
// only the first pages of it, the ones every paint uses. It grows to the
// largest client painted, and at once to the top-level window the painting
// one sits in: the windows of a new window painting one after the other,
// each larger than the last, would otherwise take fresh memory each time. A
// paint inside another gets memory of its own depth.
class SharedPaint {
public:
    SharedPaint(QSize size, QSize topLevel);
    ~SharedPaint();
    SharedPaint(const SharedPaint&) = delete;
    SharedPaint& operator=(const SharedPaint&) = delete;
    QImage& Image() { return view_; }

private:
    QImage view_;
};

SharedPaint::SharedPaint(QSize size, QSize topLevel) {
    auto& memory = Memory();
    if (memory.levels.size() <= memory.depth) memory.levels.emplace_back();
    PaintBlock& level = memory.levels[memory.depth++];
    if (level.size < ImageBytes(size)) {
        level.size = std::max(ImageBytes(size), ImageBytes(topLevel));
        // Left as the system gives it: a page is touched first by the paint.
        level.bytes = std::make_unique_for_overwrite<uchar[]>(level.size);
    }
    view_ = QImage(level.bytes.get(), size.width(), size.height(), qsizetype(size.width()) * 4, QImage::Format_RGB32);
}

SharedPaint::~SharedPaint() {
    view_ = QImage();
    --Memory().depth;
}

// Something is drawn on the window outside a paint: from now on it keeps an
// image of its own. One that has shown a paint gets that paint again on its
// new image first, so that the drawing lands on what the window shows.
void TakeOwnImage(HWND hWnd) {
    auto* rec = Find(hWnd);
    rec->ownImage = true;
    ResizeBacking(*rec);
    if (!rec->painted || !rec->widget || !rec->widget->isVisible()) return;
    SendMessageA(hWnd, WM_PAINT, 0, 0);
    if ((rec = Find(hWnd))) rec->invalid = false;
}

}  // namespace

bool PaintShared(HWND hWnd, QRect area, const std::function<void(const QImage&)>& show) {
    auto* rec = Find(hWnd);
    if (!rec || !rec->widget) return false;
    const QSize client = BackingSize(*rec);
    area &= QRect(QPoint(0, 0), client);
    SharedPaint memory(client, rec->widget->window()->size());
    QImage& image = memory.Image();
    // What another window painted there last must not show through.
    if (!rec->paintsWholeClient) {
        const QRgb fill = rec->widget->palette().color(QPalette::Window).rgb();
        for (int y = area.top(); y <= area.bottom(); ++y)
            std::fill_n(reinterpret_cast<QRgb*>(image.scanLine(y)) + area.left(), area.width(), fill);
    }
    rec->paintTarget = &image;
    rec->invalidRect = RECT{area.left(), area.top(), area.right() + 1, area.bottom() + 1};
    rec->invalid = true;
    rec->painted = true;
    Guarded("window message", [&] { SendMessageA(hWnd, WM_PAINT, 0, 0); });
    if (!(rec = Find(hWnd))) return false;
    rec->paintTarget = nullptr;
    rec->invalid = false;
    show(image);
    return true;
}

void ReleaseHandle(HWND hWnd) {
    auto* rec = Find(hWnd);
    if (!rec || rec->destroying) return;
    rec->destroying = true;
    SendMessageA(hWnd, WM_DESTROY, 0, 0);
    for (HWND child : ChildrenOf(hWnd)) ReleaseHandle(child);
    SendMessageA(hWnd, WM_NCDESTROY, 0, 0);
    rec = Find(hWnd);
    if (!rec) return;
    KillWindowTimers(hWnd);
    StopTracking(*rec);
    ForgetToolWindow(hWnd);
    Erase(hWnd);
}

bool RefuseProcChanges() { return Windows().refuseProcChanges; }

}  // namespace detail

using detail::Find;

// ---- the Qt side -----------------------------------------------------------------

HostWidget::HostWidget(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

HWND AttachWidget(QWidget* widget, const AttachOptions& options) {
    if (!widget) return 0;
    if (auto* existing = detail::FindByWidget(widget)) return existing->handle;
    auto& rec = detail::NewRecord();
    rec.widget = widget;
    rec.attached = widget;
    detail::Windows().byWidget[widget] = rec.handle;
    rec.painting = options.painting;
    rec.paintsWholeClient = options.paintsWholeClient;
    rec.className = options.className;
    rec.proc = options.procId ? options.procId : AddressOf(&DefWindowProcA);
    rec.parent = HandleOf(widget->parentWidget());
    widget->setMouseTracking(true);
    rec.bridge = std::make_unique<detail::EventBridge>(rec.handle, widget);
    detail::NoteBackingSize(rec);
    return rec.handle;
}

QWidget* WidgetOf(HWND hWnd) {
    auto* rec = Find(hWnd);
    return rec ? rec->widget.data() : nullptr;
}

HWND HandleOf(const QWidget* widget) {
    auto* rec = detail::FindByWidget(widget);
    return rec ? rec->handle : 0;
}

QImage* BackingImage(HWND hWnd) {
    auto* rec = Find(hWnd);
    if (!rec || rec->painting != Painting::OwnerDrawn) return nullptr;
    if (rec->paintTarget) return rec->paintTarget;
    if (!detail::KeepsOwnImage(*rec)) {
        detail::TakeOwnImage(hWnd);
        if (!(rec = Find(hWnd))) return nullptr;
    }
    detail::ResizeBacking(*rec);
    return &rec->backing;
}

bool HasBacking(HWND hWnd) {
    auto* rec = Find(hWnd);
    return rec && rec->painting == Painting::OwnerDrawn;
}

void FlushBacking(HWND hWnd) {
    auto* rec = Find(hWnd);
    // A paint under way shows what it drew when it ends. A window without an
    // image of its own has nothing drawn to show: whatever draws on it
    // outside a paint gives it an image first, and what it paints Qt shows.
    if (rec && rec->widget && !rec->paintTarget && detail::KeepsOwnImage(*rec)) rec->widget->update();
}

RECT TakeUpdateRect(HWND hWnd) {
    auto* rec = Find(hWnd);
    if (!rec || !rec->invalid) return RECT{};
    rec->invalid = false;
    return rec->invalidRect;
}

// ---- handles and processes ------------------------------------------------------------

BOOL IsWindow(HWND hWnd) { return Find(hWnd) ? TRUE : FALSE; }

uint32_t GetCurrentProcessId() { return static_cast<uint32_t>(::getpid()); }

uint32_t GetCurrentThreadId() {
    return static_cast<uint32_t>(std::hash<std::thread::id>{}(std::this_thread::get_id()) & 0x7FFFFFFFu);
}

uint32_t GetWindowThreadProcessId(HWND hWnd, uint32_t* processId) {
    auto* rec = Find(hWnd);
    if (!rec) {
        if (processId) *processId = 0;
        return 0;
    }
    if (processId) *processId = rec->processId;
    return GetCurrentThreadId();
}

// ---- classes and creation ----------------------------------------------------------------

BOOL RegisterClassA(const WNDCLASSA& wc) {
    if (!wc.lpszClassName || !*wc.lpszClassName) return FALSE;
    auto key = vb::AsciiLower(wc.lpszClassName);
    auto& classes = detail::Classes();
    if (classes.count(key)) return FALSE;
    classes[key] = {wc.lpfnWndProc, wc.hInstance, wc.hCursor};
    return TRUE;
}

namespace {

HWND CreateToolTipWindow(uint32_t exStyle, uint32_t style, HINSTANCE instance) {
    auto& rec = detail::NewRecord();
    rec.className = TOOLTIPS_CLASSA;
    rec.style = style | WS_POPUP;
    rec.exStyle = exStyle;
    rec.instance = instance;
    rec.proc = AddressOf(&detail::ToolTipProc);
    rec.toolTip = std::make_unique<detail::ToolTipState>();
    rec.toolTip->backColor = GetSysColor(COLOR_INFOBK);
    rec.toolTip->textColor = GetSysColor(COLOR_INFOTEXT);
    return rec.handle;
}

int32_t OrDefault(int32_t v, int32_t fallback) { return v == CW_USEDEFAULT ? fallback : v; }

}  // namespace

HWND CreateWindowExA(uint32_t exStyle, const char* className, const char* windowName, uint32_t style, int32_t x,
                     int32_t y, int32_t width, int32_t height, HWND parent, int32_t menu, HINSTANCE instance,
                     void* param) {
    const std::string cls = vb::AsciiLower(className ? className : "");
    if (cls == TOOLTIPS_CLASSA) return CreateToolTipWindow(exStyle, style, instance);
    auto& classes = detail::Classes();
    auto it = classes.find(cls);
    if (it == classes.end()) throw Unsupported("CreateWindowExA: unknown window class \"" + cls + "\"");
    QWidget* parentWidget = WidgetOf(parent);
    auto* widget = new HostWidget(parentWidget);
    constexpr int kDefaultSize = 100;
    widget->setGeometry(OrDefault(x, 0), OrDefault(y, 0), OrDefault(width, kDefaultSize),
                        OrDefault(height, kDefaultSize));
    widget->setEnabled((style & WS_DISABLED) == 0);
    AttachOptions options;
    options.procId = it->second.proc;
    options.className = cls;
    const HWND h = AttachWidget(widget, options);
    auto* rec = Find(h);
    rec->ownsWidget = true;
    rec->parent = parent;
    rec->style = style;
    rec->exStyle = exStyle;
    rec->instance = instance ? instance : it->second.instance;
    rec->id = menu;
    rec->text = windowName ? windowName : "";
    widget->setWindowTitle(QString::fromStdString(rec->text));
    if (it->second.cursor) SetWindowCursor(h, it->second.cursor);
    SendMessageA(h, WM_CREATE, 0, 0);
    if (style & WS_VSCROLL) ShowScrollBar(h, SB_VERT, TRUE);
    if (style & WS_HSCROLL) ShowScrollBar(h, SB_HORZ, TRUE);
    if (style & WS_VISIBLE) widget->show();
    return h;
}

BOOL DestroyWindow(HWND hWnd) {
    auto* rec = Find(hWnd);
    if (!rec) return FALSE;
    QPointer<QWidget> widget = rec->widget;
    const bool owns = rec->ownsWidget;
    detail::ReleaseHandle(hWnd);
    if (owns && widget) {
        widget->hide();
        widget->deleteLater();
    }
    return TRUE;
}

// ---- window longs ---------------------------------------------------------------------------

LONG GetWindowLongA(HWND hWnd, int index) {
    auto* rec = Find(hWnd);
    if (!rec) return 0;
    switch (index) {
        case GWL_WNDPROC: return rec->proc;
        case GWL_HINSTANCE: return rec->instance;
        case GWL_HWNDPARENT: return rec->parent;
        case GWL_ID: return rec->id;
        case GWL_USERDATA: return rec->userData;
        case GWL_EXSTYLE: return static_cast<LONG>(rec->exStyle);
        case GWL_STYLE: {
            uint32_t style = rec->style;
            if (IsWindowVisible(hWnd)) style |= WS_VISIBLE;
            if (!IsWindowEnabled(hWnd)) style |= WS_DISABLED;
            if (rec->bars[SB_VERT].visible) style |= WS_VSCROLL;
            if (rec->bars[SB_HORZ].visible) style |= WS_HSCROLL;
            return static_cast<LONG>(style);
        }
        default: throw Unsupported("GetWindowLongA: index " + std::to_string(index));
    }
}

LONG SetWindowLongA(HWND hWnd, int index, LONG value) {
    auto* rec = Find(hWnd);
    if (!rec) return 0;
    switch (index) {
        case GWL_WNDPROC: {
            if (detail::RefuseProcChanges()) return 0;
            const LONG previous = rec->proc;
            rec->proc = value;
            return previous;
        }
        case GWL_USERDATA: return std::exchange(rec->userData, value);
        case GWL_ID: return std::exchange(rec->id, value);
        default: throw Unsupported("SetWindowLongA: index " + std::to_string(index));
    }
}

// ---- hierarchy and geometry -----------------------------------------------------------------------

HWND GetParent(HWND hWnd) {
    auto* rec = Find(hWnd);
    if (!rec) return 0;
    if (!rec->widget) return rec->parent;
    // The nearest ancestor widget that has a handle: the forms runtime may
    // put plain container widgets in between.
    for (QWidget* w = rec->widget->parentWidget(); w; w = w->parentWidget()) {
        if (const HWND h = HandleOf(w)) return h;
    }
    return 0;
}

HWND SetParent(HWND hWnd, HWND newParent) {
    auto* rec = Find(hWnd);
    if (!rec) return 0;
    // The parent a caller sees is the nearest ancestor with a handle, which
    // the forms runtime may reach through plain container widgets; setting
    // that same parent again only recomputes the frame and must not pull the
    // window out of its container.
    const HWND previous = GetParent(hWnd);
    if (newParent == previous) {
        detail::LayoutScrollBars(*rec);
        return previous;
    }
    QWidget* parentWidget = newParent ? WidgetOf(newParent) : nullptr;
    if (newParent && !parentWidget) return 0;
    if (rec->widget) {
        // Whether the window itself is shown, not whether its (maybe not yet
        // shown) form is: a moved window keeps its own state.
        const bool shown = !rec->widget->isHidden();
        rec->widget->setParent(parentWidget);
        rec->widget->setVisible(shown);
    }
    rec->parent = newParent;
    return previous;
}

BOOL SetWindowPos(HWND hWnd, HWND insertAfter, int32_t x, int32_t y, int32_t cx, int32_t cy, UINT flags) {
    auto* rec = Find(hWnd);
    if (!rec) return FALSE;
    QWidget* w = rec->widget;
    if (!w) return TRUE;
    if (!(flags & SWP_NOMOVE)) w->move(x, y);
    if (!(flags & SWP_NOSIZE)) w->resize(std::max(0, cx), std::max(0, cy));
    if (!(flags & SWP_NOZORDER)) {
        if (insertAfter == HWND_BOTTOM)
            w->lower();
        else if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST)
            w->raise();
    }
    if (flags & SWP_FRAMECHANGED) detail::LayoutScrollBars(*rec);
    return TRUE;
}

BOOL GetClientRect(HWND hWnd, RECT* rc) {
    auto* rec = Find(hWnd);
    if (!rec || !rc) return FALSE;
    *rc = detail::ClientRect(*rec);
    return TRUE;
}

BOOL GetWindowRect(HWND hWnd, RECT* rc) {
    auto* rec = Find(hWnd);
    if (!rec || !rc) return FALSE;
    *rc = RECT{};
    if (QWidget* w = rec->widget) {
        const QRect frame = w->isWindow() ? w->frameGeometry() : QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
        *rc = RECT{frame.left(), frame.top(), frame.left() + frame.width(), frame.top() + frame.height()};
    }
    return TRUE;
}

BOOL MoveWindow(HWND hWnd, int32_t x, int32_t y, int32_t width, int32_t height, BOOL repaint) {
    auto* rec = Find(hWnd);
    if (!rec) return FALSE;
    if (QWidget* w = rec->widget) {
        w->setGeometry(x, y, std::max(0, width), std::max(0, height));
        if (repaint) InvalidateRect(hWnd, nullptr, TRUE);
    }
    return TRUE;
}

BOOL ClientToScreen(HWND hWnd, POINT* pt) {
    auto* rec = Find(hWnd);
    if (!rec || !pt) return FALSE;
    if (QWidget* w = rec->widget) {
        const QPoint g = w->mapToGlobal(QPoint(pt->x, pt->y));
        *pt = POINT{g.x(), g.y()};
    }
    return TRUE;
}

BOOL ScreenToClient(HWND hWnd, POINT* pt) {
    auto* rec = Find(hWnd);
    if (!rec || !pt) return FALSE;
    if (QWidget* w = rec->widget) {
        const QPoint l = w->mapFromGlobal(QPoint(pt->x, pt->y));
        *pt = POINT{l.x(), l.y()};
    }
    return TRUE;
}

BOOL InvalidateRect(HWND hWnd, const RECT* rc, BOOL erase) {
    auto* rec = Find(hWnd);
    if (!rec) return FALSE;
    const RECT all = detail::ClientRect(*rec);
    const RECT add = rc ? *rc : all;
    if (!rec->invalid) {
        rec->invalidRect = add;
    } else {
        rec->invalidRect =
            RECT{std::min(rec->invalidRect.left, add.left), std::min(rec->invalidRect.top, add.top),
                 std::max(rec->invalidRect.right, add.right), std::max(rec->invalidRect.bottom, add.bottom)};
    }
    rec->invalid = true;
    // During the window's own paint the area is painted already (and asking
    // Qt for another paint would paint it again and again).
    if (rec->widget && !rec->paintTarget) rec->widget->update();
    return TRUE;
}

BOOL ValidateRect(HWND hWnd, const RECT* rc) {
    auto* rec = Find(hWnd);
    if (!rec) return FALSE;
    if (!rec->invalid) return TRUE;
    const RECT& bad = rec->invalidRect;
    const bool covers =
        !rc || (rc->left <= bad.left && rc->top <= bad.top && rc->right >= bad.right && rc->bottom >= bad.bottom);
    if (covers) rec->invalid = false;
    return TRUE;
}

void KeepOwnImage(HWND hWnd) {
    auto* rec = Find(hWnd);
    if (!rec || rec->painting != Painting::OwnerDrawn || detail::KeepsOwnImage(*rec)) return;
    // One that has painted already takes its image now, painted again onto
    // it; one that has not is given its image when it first paints or draws,
    // at the size it has then.
    if (rec->painted)
        detail::TakeOwnImage(hWnd);
    else
        rec->ownImage = true;
}

BOOL UpdateWindow(HWND hWnd) {
    auto* rec = Find(hWnd);
    if (!rec) return FALSE;
    // A hidden window is painted when it is shown, not before: a form that
    // refreshes its controls while it is built draws each of them once.
    if (rec->widget && !rec->widget->isVisible()) return TRUE;
    if (rec->invalid && rec->painting == Painting::OwnerDrawn && !detail::KeepsOwnImage(*rec)) {
        // Painted by Qt's own paint, on the memory every paint shares; a
        // window Qt does not paint yet (not exposed) still gets its paint now.
        if (rec->widget) rec->widget->repaint();
        if ((rec = Find(hWnd)) && rec->invalid) {
            const RECT bad = rec->invalidRect;
            detail::PaintShared(hWnd, QRect(QPoint(bad.left, bad.top), QPoint(bad.right - 1, bad.bottom - 1)),
                                [](const QImage&) {});
        }
        return TRUE;
    }
    if (rec->invalid && rec->painting == Painting::OwnerDrawn) {
        detail::ResizeBacking(*rec);
        SendMessageA(hWnd, WM_PAINT, 0, 0);
        if ((rec = Find(hWnd))) {
            rec->invalid = false;
            // Shown now, not later: callers may block the loop (a timed wait).
            if (rec->widget && rec->widget->isVisible()) rec->widget->repaint();
        }
    }
    return TRUE;
}

BOOL ShowWindow(HWND hWnd, int cmdShow) {
    auto* rec = Find(hWnd);
    if (!rec) return FALSE;
    const BOOL wasVisible = IsWindowVisible(hWnd);
    if (QWidget* w = rec->widget) w->setVisible(cmdShow != SW_HIDE);
    return wasVisible;
}

BOOL IsWindowVisible(HWND hWnd) {
    auto* rec = Find(hWnd);
    return rec && rec->widget && rec->widget->isVisible() ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hWnd) {
    auto* rec = Find(hWnd);
    if (!rec) return FALSE;
    return !rec->widget || rec->widget->isEnabled() ? TRUE : FALSE;
}

BOOL EnableWindow(HWND hWnd, BOOL enable) {
    auto* rec = Find(hWnd);
    if (!rec) return FALSE;
    const BOOL wasDisabled = IsWindowEnabled(hWnd) ? FALSE : TRUE;
    if (rec->widget) rec->widget->setEnabled(enable != FALSE);
    return wasDisabled;
}

BOOL BringWindowToTop(HWND hWnd) {
    auto* rec = Find(hWnd);
    if (!rec) return FALSE;
    if (QWidget* w = rec->widget) {
        w->raise();
        if (w->isWindow()) w->activateWindow();
    }
    return TRUE;
}

HWND GetActiveWindow() { return HandleOf(QApplication::activeWindow()); }

BOOL SetWindowTextA(HWND hWnd, const std::string& text) {
    auto* rec = Find(hWnd);
    if (!rec) return FALSE;
    rec->text = text;
    if (rec->widget) rec->widget->setWindowTitle(QString::fromStdString(text));
    return TRUE;
}

std::string GetWindowTextA(HWND hWnd) {
    auto* rec = Find(hWnd);
    return rec ? rec->text : std::string();
}

// ---- test switches --------------------------------------------------------------------------------

namespace testhooks {

void RefuseProcChanges(bool refuse) { detail::Windows().refuseProcChanges = refuse; }

void OwnImageEveryWindow(bool own) { detail::Windows().ownImageEveryWindow = own; }

void MarkForeign(HWND hWnd) {
    if (auto* rec = Find(hWnd)) rec->processId = GetCurrentProcessId() + 1;
}

}  // namespace testhooks
}  // namespace win
