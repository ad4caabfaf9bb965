#pragma once
// Reads, at idle, the pool rows the screens read first for the week shown
// (the week's standings, running standings, picks and games, and the member
// list), so that their pages are read from the file and decrypted before the
// user's first click asks for them rather than during it. Then it touches,
// in slices too, as much fresh memory as a screen's first fill of the pool's
// members takes, and hands it back to the allocator, which keeps it: a first
// fill then lands on pages already touched, as a repeat does, where each
// fresh page would cost it a page fault.
//
// Warming is only an optimisation. It starts a short while after the main
// window has painted with the pool open, never before; it reads in slices,
// each a look-up of the next key and one statement reading a span of keys
// sized from the last slice's processor time to stay well within a frame, and
// the events are served between them; no statement or read stays open between
// two slices (each resumes after the last key it read), so another copy of
// the program may write to the pool meanwhile. Nobody asked for these reads,
// so none of them waits for another copy's lock: a slice that finds the pool
// locked is put off to a later turn, and the window goes on serving its
// events. It stops without a word, writing nothing, when the pool it started
// on closes or another opens, and on any other error.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/WarmMemory.h"

namespace dao {
class Database;
}  // namespace dao

class clsPoolWarmUp {
public:
    // How long a slice that found the pool locked by another copy is put off:
    // long enough not to spin while that copy writes, short against a write.
    static constexpr uint32_t kLockedRetryMs = 50;

    // How long after the paint the first slice comes: past the events the
    // paint queued, and well under the time a user takes to click.
    static constexpr uint32_t kStartDelayMs = 100;

    // How a warm-up runs; the default is the program's. Benchmarks that weigh
    // a first click without it, or with the rows warmed at once, ask for
    // another when they make it.
    struct Options {
        // Off: nothing is ever read.
        bool On = true;
        uint32_t StartDelayMs = kStartDelayMs;
        // How long a locked slice is put off (0: until the events have next
        // been served).
        uint32_t LockedRetryMs = kLockedRetryMs;
    };

    clsPoolWarmUp();
    explicit clsPoolWarmUp(Options options) : options_(options) {}
    ~clsPoolWarmUp();
    clsPoolWarmUp(const clsPoolWarmUp&) = delete;
    clsPoolWarmUp& operator=(const clsPoolWarmUp&) = delete;

    // The processor time a slice aims at; the rows per slice follow from the
    // last slice's time.
    static constexpr double kSliceAimMs = 3;
    // The memory touched ahead of a screen's first fill: what the fullest
    // screens' first fill takes, a little more than this for each member
    // beside this for the screen, up to the most kept.
    static constexpr size_t kMemoryPerMember = 1792;
    static constexpr size_t kMemoryPerScreen = size_t{1} << 20;
    static constexpr size_t kMostMemory = size_t{16} << 20;
    // A pool has just opened: nothing is read before the window next paints.
    void HoldUntilPainted();
    // The window has painted: a warm-up held for it starts shortly.
    void Painted();
    // The week whose rows to warm; another week starts the warm-up again.
    void Week(int32_t WeekID);
    // Stops at once; nothing is read until the week is set again.
    void Stop();

    // True while slices are left to run (or wait for their start).
    bool Running() const { return running_; }
    // Runs the next slice now (the timer's turn); false once none is left. A
    // slice that finds the pool locked reads nothing and is left to run again.
    bool RunSlice();

    // What the warm-up under way, or the last one, has cost.
    struct Cost {
        int32_t Slices = 0;
        // Slices put off because another copy held the pool locked.
        int32_t Postponed = 0;
        int32_t Rows = 0;
        double TotalMs = 0;
        double LongestMs = 0;
    };
    const Cost& LastCost() const { return cost_; }

private:
    // One run of rows read in key order: a table, the columns the screens
    // read of it, the rows wanted and their key (none: one statement reads
    // them all), and how far the slices have read.
    struct Step {
        std::string Table;
        std::string Columns;
        std::string Where;
        std::string Key;
        bool Started = false;
        int64_t LastKey = 0;
    };
    void Begin();
    void Arm(uint32_t delayMs);
    void Disarm();
    void Plan(dao::Database& db);
    // Reads one slice of the current step; true when the step is done.
    bool ReadSlice(dao::Database& db, Step& step);
    void Measured(double ms, int32_t rows);
    // Touches the next slice of memory; true once all of it is touched.
    bool TouchSlice();

    Options options_;
    int32_t week_ = 0;
    bool held_ = false;
    bool running_ = false;
    bool delayed_ = false;
    // The last slice found the pool locked and read nothing.
    bool locked_ = false;
    int32_t timer_ = 0;
    // The pool the warm-up began on; another (or none) ends it.
    std::weak_ptr<dao::Database> database_;
    bool planned_ = false;
    std::vector<Step> steps_;
    size_t next_ = 0;
    // The memory to touch once the rows are read (sized from the members'
    // keys), and the memory being touched.
    size_t memoryBytes_ = 0;
    std::unique_ptr<win::WarmMemory> memory_;
    // The keys a slice reads, from the first one after the last read.
    int32_t span_ = 0;
    int32_t lastRows_ = 0;
    Cost cost_;
};
