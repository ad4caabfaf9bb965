// Timers on Qt's event loop: thread timers with callbacks and window timers
// that deliver WM_TIMER.
#include <QElapsedTimer>
#include <QTimer>
#include <ctime>
#include <chrono>
#include <limits>
#include <map>
#include <thread>

#include "platform/win/HandleTable.h"
#include "platform/win/WindowTable.h"

namespace win {
namespace {

// Thread timers get ids from here; the platform's are large numbers too.
constexpr int32_t kFirstThreadTimerId = 0x7F00;

struct TimerRecord {
    std::unique_ptr<QTimer> timer;
    TimerProcFn callback;
};

// A window's timers carry the ids its owner chose; thread timers get theirs
// from the handle table.
struct TimerTable {
    std::map<std::pair<HWND, int32_t>, TimerRecord> window;
    HandleTable<int32_t, TimerRecord> thread{kFirstThreadTimerId};
};

TimerTable& Timers() {
    static TimerTable t;
    return t;
}

TimerRecord* FindTimer(HWND hWnd, int32_t id) {
    auto& t = Timers();
    if (!hWnd) return t.thread.Find(id);
    auto it = t.window.find({hWnd, id});
    return it == t.window.end() ? nullptr : &it->second;
}

QElapsedTimer& Clock() {
    static QElapsedTimer c = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return c;
}

void Fire(HWND hWnd, int32_t id) {
    auto* rec = FindTimer(hWnd, id);
    if (!rec) return;
    TimerProcFn callback = rec->callback;  // the callback may kill its timer
    if (callback) {
        callback(hWnd, WM_TIMER, id, GetTickCount());
    } else if (hWnd) {
        SendMessageA(hWnd, WM_TIMER, id, 0);
    }
}

void Retire(TimerRecord& rec) {
    // The timer may be firing right now: stop it and let the loop delete it.
    rec.timer->stop();
    rec.timer.release()->deleteLater();
}

// Stores the timer under its id: a window's own id (replacing the timer it
// had under that id) or a fresh thread timer id.
std::pair<int32_t, TimerRecord*> StoreTimer(HWND hWnd, int32_t idEvent, TimerRecord rec) {
    auto& t = Timers();
    if (!hWnd) {
        const int32_t id = t.thread.Insert(std::move(rec));
        return {id, t.thread.Find(id)};
    }
    auto [it, added] = t.window.try_emplace({hWnd, idEvent});
    if (!added) Retire(it->second);
    it->second = std::move(rec);
    return {idEvent, &it->second};
}

}  // namespace

int32_t SetTimer(HWND hWnd, int32_t idEvent, uint32_t elapseMs, TimerProcFn callback) {
    if (hWnd && !IsWindow(hWnd)) return 0;
    TimerRecord made;
    made.timer = std::make_unique<QTimer>();
    made.timer->setInterval(static_cast<int>(std::min<uint32_t>(elapseMs, 0x7FFFFFFF)));
    made.callback = std::move(callback);
    const auto [stored, rec] = StoreTimer(hWnd, idEvent, std::move(made));
    const int32_t id = stored;  // a plain copy: older compilers cannot capture a structured binding
    QObject::connect(rec->timer.get(), &QTimer::timeout,
                     [hWnd, id] { detail::Guarded("timer", [&] { Fire(hWnd, id); }); });
    rec->timer->start();
    return hWnd ? (id ? id : 1) : id;
}

int32_t SetTimer(HWND hWnd, int32_t idEvent, uint32_t elapseMs, TIMERPROC callback) {
    TimerProcFn fn;
    if (callback) fn = callback;
    return SetTimer(hWnd, idEvent, elapseMs, std::move(fn));
}

BOOL KillTimer(HWND hWnd, int32_t idEvent) {
    auto* rec = FindTimer(hWnd, idEvent);
    if (!rec) return FALSE;
    Retire(*rec);
    auto& t = Timers();
    if (hWnd) {
        t.window.erase({hWnd, idEvent});
    } else {
        t.thread.Erase(idEvent);
    }
    return TRUE;
}

uint32_t GetTickCount() { return static_cast<uint32_t>(Clock().elapsed()); }

void Sleep(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

uint64_t GetThreadTimeMicroseconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000000U + static_cast<uint64_t>(ts.tv_nsec) / 1000U;
}

namespace detail {

void KillWindowTimers(HWND hWnd) {
    auto& t = Timers();
    // Keys sort by window first: its timers lie side by side.
    auto it = t.window.lower_bound({hWnd, std::numeric_limits<int32_t>::min()});
    while (it != t.window.end() && it->first.first == hWnd) {
        Retire(it->second);
        it = t.window.erase(it);
    }
}

}  // namespace detail
}  // namespace win
