// The window's own frame scroll bars, shown as Qt scroll bars along the
// right and bottom edges. The bars never move themselves: a user action
// becomes WM_VSCROLL / WM_HSCROLL and the window's procedure sets the
// position, as with the platform's bars.
#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWheelEvent>
#include <algorithm>

#include "platform/win/WindowTable.h"

namespace win {
namespace detail {
namespace {

int32_t MaxPos(const ScrollBarState& s) {
    return std::max(s.min, s.max - std::max<int32_t>(static_cast<int32_t>(s.page) - 1, 0));
}

int32_t ClampPos(const ScrollBarState& s, int32_t pos) { return std::clamp(pos, s.min, MaxPos(s)); }

bool Scrollable(const ScrollBarState& s) {
    return s.max > s.min && static_cast<int64_t>(s.page) <= static_cast<int64_t>(s.max) - s.min;
}

UINT MessageOf(int bar) { return bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL; }

// Shows the state on the Qt bar, touching only what differs: a list filled
// row by row sets its range once per row.
void SyncBar(ScrollBarState& s) {
    if (!s.bar) return;
    QScrollBar& bar = *s.bar;
    const QSignalBlocker block(&bar);
    const int top = MaxPos(s);
    if (bar.minimum() != s.min || bar.maximum() != top) bar.setRange(s.min, top);
    const int page = static_cast<int>(std::max<uint32_t>(s.page, 1));
    if (bar.pageStep() != page) bar.setPageStep(page);
    if (bar.value() != s.pos) bar.setValue(s.pos);
    if (bar.sliderPosition() != s.pos) bar.setSliderPosition(s.pos);
    bar.setEnabled(s.enabled);
    bar.setVisible(s.visible);
}

void Send(HWND hWnd, int bar, int code, int pos) {
    Guarded("scroll bar", [&] { SendMessageA(hWnd, MessageOf(bar), MAKELONG(code, pos), 0); });
}

int CodeOf(int action) {
    switch (action) {
        case QAbstractSlider::SliderSingleStepAdd: return SB_LINEDOWN;
        case QAbstractSlider::SliderSingleStepSub: return SB_LINEUP;
        case QAbstractSlider::SliderPageStepAdd: return SB_PAGEDOWN;
        case QAbstractSlider::SliderPageStepSub: return SB_PAGEUP;
        case QAbstractSlider::SliderToMinimum: return SB_TOP;
        case QAbstractSlider::SliderToMaximum: return SB_BOTTOM;
        default: return -1;
    }
}

// Wheel turns over a bar go to the window as WM_MOUSEWHEEL.
class BarWheelFilter : public QObject {
public:
    BarWheelFilter(HWND hWnd, QObject* parent) : QObject(parent), hWnd_(hWnd) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Wheel) return false;
        auto* wheel = static_cast<QWheelEvent*>(event);
        const QPoint g = wheel->globalPosition().toPoint();
        const WPARAM wParam = MAKELONG(0, wheel->angleDelta().y());
        Guarded("wheel", [&] { SendMessageA(hWnd_, WM_MOUSEWHEEL, wParam, MAKELONG(g.x(), g.y())); });
        return true;
    }

private:
    HWND hWnd_;
};

QColor SysQColor(int index) {
    const COLORREF c = GetSysColor(index);
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// The classic look, with its checked track drawn a band at a time. Qt hands
// a patterned fill of more than about a hundred lines to helper threads,
// starting them the first time (a bar's track first drawn costs milliseconds
// on the drawing thread) and waiting for them at every fill; a band of fewer
// lines is filled at once. The bands share the painter's pattern origin, so
// the track looks as drawn whole.
class BandedTrackStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const bool track = element == CE_ScrollBarAddPage || element == CE_ScrollBarSubPage;
        const QRect r = option->rect;
        if (!track || !painter || r.height() <= kBand)
            return QProxyStyle::drawControl(element, option, painter, widget);
        for (int top = r.top(); top <= r.bottom(); top += kBand) {
            painter->save();
            painter->setClipRect(QRect(r.left(), top, r.width(), kBand), Qt::IntersectClip);
            QProxyStyle::drawControl(element, option, painter, widget);
            painter->restore();
        }
    }

private:
    static constexpr int kBand = 64;
};

// The drawing style of the classic look, one for every bar; made again if
// the application (which owns it) was replaced.
QStyle* ClassicStyle() {
    static QPointer<QStyle> style;
    if (!style) {
        if (QStyle* classic = QStyleFactory::create(QStringLiteral("Windows"))) style = new BandedTrackStyle(classic);
        if (style) style->setParent(qApp);
    }
    return style;
}

}  // namespace

void AttachScrollBar(WindowRecord& rec, int bar) {
    auto& s = rec.bars[bar];
    if (s.bar || !rec.widget) return;
    auto* qbar = new QScrollBar(bar == SB_VERT ? Qt::Vertical : Qt::Horizontal, rec.widget);
    qbar->setTracking(false);
    qbar->setFocusPolicy(Qt::NoFocus);
    ClassicScrollBarLook(qbar);
    qbar->installEventFilter(new BarWheelFilter(rec.handle, qbar));
    const HWND h = rec.handle;
    QObject::connect(qbar, &QAbstractSlider::actionTriggered, [h, bar](int action) {
        const int code = CodeOf(action);
        if (code < 0) return;
        Send(h, bar, code, 0);
        Send(h, bar, SB_ENDSCROLL, 0);
    });
    QObject::connect(qbar, &QAbstractSlider::sliderMoved, [h, bar](int pos) {
        if (auto* r = Find(h)) r->bars[bar].trackPos = pos;
        Send(h, bar, SB_THUMBTRACK, pos);
    });
    QObject::connect(qbar, &QAbstractSlider::sliderReleased, [h, bar, qbar] {
        const int pos = qbar->sliderPosition();
        if (auto* r = Find(h)) r->bars[bar].trackPos = pos;
        Send(h, bar, SB_THUMBPOSITION, pos);
        Send(h, bar, SB_ENDSCROLL, 0);
    });
    // Whatever Qt did to the slider, it shows the position the window set.
    QObject::connect(qbar, &QAbstractSlider::valueChanged, [h, bar](int) {
        if (auto* r = Find(h)) {
            auto& st = r->bars[bar];
            if (st.bar && !st.bar->isSliderDown()) SyncBar(st);
        }
    });
    s.bar = qbar;
    SyncBar(s);
}

void LayoutScrollBars(WindowRecord& rec) {
    if (!rec.widget) return;
    const int w = rec.widget->width();
    const int h = rec.widget->height();
    const int vw = GetSystemMetrics(SM_CXVSCROLL);
    const int hh = GetSystemMetrics(SM_CYHSCROLL);
    const bool vert = rec.bars[SB_VERT].visible;
    const bool horz = rec.bars[SB_HORZ].visible;
    if (auto* v = rec.bars[SB_VERT].bar.data()) v->setGeometry(w - vw, 0, vw, h - (horz ? hh : 0));
    if (auto* b = rec.bars[SB_HORZ].bar.data()) b->setGeometry(0, h - hh, w - (vert ? vw : 0), hh);
    for (auto& s : rec.bars) SyncBar(s);
    NoteBackingSize(rec);
}

}  // namespace detail

void ClassicScrollBarLook(QScrollBar* bar) {
    if (!bar) return;
    if (QStyle* style = detail::ClassicStyle()) bar->setStyle(style);
    QPalette p = bar->palette();
    p.setColor(QPalette::Button, detail::SysQColor(COLOR_BTNFACE));      // the thumb and the arrows' faces
    p.setColor(QPalette::Light, detail::SysQColor(COLOR_BTNHIGHLIGHT));  // raised edges, track checks
    p.setColor(QPalette::Midlight, detail::SysQColor(COLOR_3DLIGHT));
    p.setColor(QPalette::Mid, detail::SysQColor(COLOR_BTNSHADOW));
    p.setColor(QPalette::Dark, detail::SysQColor(COLOR_BTNSHADOW));
    p.setColor(QPalette::Shadow, detail::SysQColor(COLOR_3DDKSHADOW));
    p.setColor(QPalette::Window, detail::SysQColor(COLOR_SCROLLBAR));  // the track
    p.setColor(QPalette::Base, detail::SysQColor(COLOR_SCROLLBAR));
    p.setColor(QPalette::ButtonText, detail::SysQColor(COLOR_BTNTEXT));  // the arrows
    p.setColor(QPalette::Disabled, QPalette::ButtonText, detail::SysQColor(COLOR_GRAYTEXT));
    bar->setPalette(p);
}

using detail::Find;
using detail::ScrollBarState;

namespace {

bool ValidBar(int bar) { return bar == SB_HORZ || bar == SB_VERT; }

void SetVisible(detail::WindowRecord& rec, int bar, bool visible) {
    auto& s = rec.bars[bar];
    if (s.visible == visible && (s.bar || !visible)) return;
    s.visible = visible;
    if (visible) detail::AttachScrollBar(rec, bar);
    detail::LayoutScrollBars(rec);
    if (rec.widget) InvalidateRect(rec.handle, nullptr, TRUE);
}

}  // namespace

int32_t SetScrollInfo(HWND hWnd, int bar, const SCROLLINFO* si, BOOL redraw) {
    auto* rec = Find(hWnd);
    if (!rec || !si || !ValidBar(bar)) return 0;
    auto& s = rec->bars[bar];
    if (si->fMask & SIF_RANGE) {
        s.min = si->nMin;
        s.max = std::max(si->nMin, si->nMax);
    }
    if (si->fMask & SIF_PAGE) s.page = si->nPage;
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(s.max) - s.min + 1);
    s.page = std::min(s.page, span);
    if (si->fMask & SIF_POS) s.pos = si->nPos;
    s.pos = detail::ClampPos(s, s.pos);
    if (si->fMask & (SIF_RANGE | SIF_PAGE)) {
        // A bar that cannot scroll goes away (or is disabled when asked to stay).
        if (si->fMask & SIF_DISABLENOSCROLL) {
            s.enabled = detail::Scrollable(s);
        } else {
            SetVisible(*rec, bar, detail::Scrollable(s));
        }
    }
    detail::SyncBar(s);
    return s.pos;
}

BOOL GetScrollInfo(HWND hWnd, int bar, SCROLLINFO* si) {
    auto* rec = Find(hWnd);
    if (!rec || !si || !ValidBar(bar)) return FALSE;
    const auto& s = rec->bars[bar];
    if (si->fMask & SIF_RANGE) {
        si->nMin = s.min;
        si->nMax = s.max;
    }
    if (si->fMask & SIF_PAGE) si->nPage = s.page;
    if (si->fMask & SIF_POS) si->nPos = s.pos;
    if (si->fMask & SIF_TRACKPOS) si->nTrackPos = s.bar && s.bar->isSliderDown() ? s.trackPos : s.pos;
    return TRUE;
}

int32_t SetScrollPos(HWND hWnd, int bar, int32_t pos, BOOL redraw) {
    auto* rec = Find(hWnd);
    if (!rec || !ValidBar(bar)) return 0;
    auto& s = rec->bars[bar];
    const int32_t previous = s.pos;
    s.pos = detail::ClampPos(s, pos);
    detail::SyncBar(s);
    return previous;
}

int32_t GetScrollPos(HWND hWnd, int bar) {
    auto* rec = Find(hWnd);
    return rec && ValidBar(bar) ? rec->bars[bar].pos : 0;
}

BOOL ShowScrollBar(HWND hWnd, int bar, BOOL show) {
    auto* rec = Find(hWnd);
    if (!rec) return FALSE;
    if (bar == SB_BOTH) {
        SetVisible(*rec, SB_HORZ, show != FALSE);
        SetVisible(*rec, SB_VERT, show != FALSE);
        return TRUE;
    }
    if (!ValidBar(bar)) return FALSE;
    SetVisible(*rec, bar, show != FALSE);
    return TRUE;
}

BOOL EnableScrollBar(HWND hWnd, UINT bar, UINT arrows) {
    auto* rec = Find(hWnd);
    if (!rec) return FALSE;
    if (arrows != ESB_ENABLE_BOTH && arrows != ESB_DISABLE_BOTH) throw Unsupported("EnableScrollBar: one-arrow states");
    const bool enable = arrows == ESB_ENABLE_BOTH;
    auto apply = [&](int b) {
        rec->bars[b].enabled = enable;
        detail::SyncBar(rec->bars[b]);
    };
    if (bar == static_cast<UINT>(SB_BOTH)) {
        apply(SB_HORZ);
        apply(SB_VERT);
    } else if (ValidBar(static_cast<int>(bar))) {
        apply(static_cast<int>(bar));
    } else {
        return FALSE;
    }
    return TRUE;
}

BOOL IsScrollBarVisible(HWND hWnd, int bar) {
    auto* rec = Find(hWnd);
    return rec && ValidBar(bar) && rec->bars[bar].visible ? TRUE : FALSE;
}

BOOL IsScrollBarEnabled(HWND hWnd, int bar) {
    auto* rec = Find(hWnd);
    return rec && ValidBar(bar) && rec->bars[bar].enabled ? TRUE : FALSE;
}

}  // namespace win
