// clsTimer: starting, restarting and stopping, and the table of 100 running
// timers per thread.
#include "tests/winsupport/PewterkitTestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace {

using namespace Pewterkit;

constexpr int kPatienceMs = 30000;  // for what a busy machine does late

void RunEventsFor(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

struct FiredCounter {
    explicit FiredCounter(const com::Ptr<_clsTimer>& timer) : sink(com::EventSink::Create()) {
        sink->On(dispid::Fired, [this] { ++fired; });
        connection = com::EventConnection::Connect(timer.Get(), DIID_clsTimerEvents, sink.Get());
    }
    int fired = 0;
    com::Ptr<com::EventSink> sink;
    com::EventConnection connection;
};

TEST(Timers, IntervalStartsRestartsAndStops) {
    auto timer = New<_clsTimer>();
    FiredCounter counter(timer);
    constexpr int kIntervalMs = 20;
    timer->Interval(kIntervalMs);
    timer->Interval(kIntervalMs);  // the same value: nothing new
    EXPECT_EQ(timer->Interval(), kIntervalMs);
    // A busy machine fires it late, never early: one timer fires at most once
    // per interval (less a little slack), where two would fire twice as often.
    QElapsedTimer clock;
    clock.start();
    RunEventsFor(150);
    while (counter.fired < 2 && clock.elapsed() < kPatienceMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const int whileRunning = counter.fired;
    const qint64 ran = clock.elapsed();
    EXPECT_GE(whileRunning, 2);
    EXPECT_LE(whileRunning, ran / (kIntervalMs * 3 / 4) + 1);  // one timer, not two

    timer->Interval(0);
    EXPECT_EQ(timer->Interval(), 0);
    const int atStop = counter.fired;
    RunEventsFor(80);
    EXPECT_EQ(counter.fired, atStop);

    timer->Interval(-5);  // stopped already: nothing
    EXPECT_EQ(timer->Interval(), 0);
    timer->PulseTimer();  // any caller may pulse it
    EXPECT_EQ(counter.fired, atStop + 1);
}

TEST(Timers, TheHundredAndFirstRunningTimerIsRefused) {
    std::vector<com::Ptr<_clsTimer>> running;
    for (int i = 0; i < 100; ++i) {
        running.push_back(New<_clsTimer>());
        running.back()->Interval(60000);
    }
    auto extra = New<_clsTimer>();
    pktest::ExpectLibraryError([&] { extra->Interval(60000); }, 13651, "No more than 10 timers allowed per class");
    EXPECT_EQ(extra->Interval(), 60000);  // holds the value; Fired does not come
    extra->Interval(0);

    running[5]->Interval(0);  // a slot comes free
    auto again = New<_clsTimer>();
    again->Interval(60000);
    again->Interval(0);
    for (auto& t : running) t->Interval(0);
}

}  // namespace
