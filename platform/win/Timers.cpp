// Timers on Qt's event loop: thread timers with callbacks and window timers
// that deliver WM_TIMER.
#include <QElapsedTimer>
#include <QTimer>
#include <chrono>
#include <map>
#include <thread>

#include "platform/win/WindowTable.h"

namespace win {
namespace {

// Thread timers get ids from here; the platform's are large numbers too.
constexpr int32_t kFirstThreadTimerId = 0x7F00;

struct TimerRecord {
    std::unique_ptr<QTimer> timer;
    TimerProcFn callback;
};

struct TimerTable {
    std::map<std::pair<HWND, int32_t>, TimerRecord> timers;
    int32_t nextThreadId = kFirstThreadTimerId;
};

TimerTable& Timers() {
    static TimerTable t;
    return t;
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
    auto& t = Timers();
    auto it = t.timers.find({hWnd, id});
    if (it == t.timers.end()) return;
    TimerProcFn callback = it->second.callback;  // the callback may kill its timer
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

}  // namespace

int32_t SetTimer(HWND hWnd, int32_t idEvent, uint32_t elapseMs, TimerProcFn callback) {
    if (hWnd && !IsWindow(hWnd)) return 0;
    auto& t = Timers();
    int32_t id = idEvent;
    if (!hWnd) id = t.nextThreadId++;
    auto key = std::make_pair(hWnd, id);
    if (auto it = t.timers.find(key); it != t.timers.end()) {
        Retire(it->second);
        t.timers.erase(it);
    }
    TimerRecord rec;
    rec.timer = std::make_unique<QTimer>();
    rec.timer->setInterval(static_cast<int>(std::min<uint32_t>(elapseMs, 0x7FFFFFFF)));
    rec.callback = std::move(callback);
    QObject::connect(rec.timer.get(), &QTimer::timeout,
                     [hWnd, id] { detail::Guarded("timer", [&] { Fire(hWnd, id); }); });
    rec.timer->start();
    t.timers[key] = std::move(rec);
    return hWnd ? (id ? id : 1) : id;
}

int32_t SetTimer(HWND hWnd, int32_t idEvent, uint32_t elapseMs, TIMERPROC callback) {
    TimerProcFn fn;
    if (callback) fn = callback;
    return SetTimer(hWnd, idEvent, elapseMs, std::move(fn));
}

BOOL KillTimer(HWND hWnd, int32_t idEvent) {
    auto& t = Timers();
    auto it = t.timers.find({hWnd, idEvent});
    if (it == t.timers.end()) return FALSE;
    Retire(it->second);
    t.timers.erase(it);
    return TRUE;
}

uint32_t GetTickCount() { return static_cast<uint32_t>(Clock().elapsed()); }

void Sleep(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

namespace detail {

void KillWindowTimers(HWND hWnd) {
    auto& t = Timers();
    for (auto it = t.timers.begin(); it != t.timers.end();) {
        if (it->first.first == hWnd) {
            Retire(it->second);
            it = t.timers.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace detail
}  // namespace win
