#include "platform/forms/Program.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include <QApplication>

#include "platform/forms/Form.h"
#include "platform/forms/Globals.h"

namespace forms {

namespace {

// The stretch of heap below its first large page (see KeepDrawingMemory),
// held where the compiler must assume it is used, so the allocation stays.
void* volatile setAside = nullptr;

// TK_HEAP_STEP=off in the environment leaves the allocator as it is (to
// weigh the step). Without transparent huge pages ("never") the step could
// only cost: thousands of small pages faulted in for nothing, so it is left.
bool HeapStepWanted() {
    if (const char* wanted = std::getenv("TK_HEAP_STEP"); wanted && std::string_view(wanted) == "off") return false;
    std::ifstream mode("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string modes;
    std::getline(mode, modes);
    // The mode in force is the one in brackets; a kernel without the file
    // has no such pages either.
    return !modes.empty() && modes.find("[never]") == std::string::npos;
}

// Drawing surfaces and window images of a few hundred kilobytes come and go
// with every paint. Left to its defaults the allocator maps each afresh and
// hands it back when freed, so every paint touches new pages; kept in the
// heap, the next surface reuses pages already in use.
//
// The first windows draw several megabytes of fresh images; on 4 KB pages
// that is thousands of page faults, a fifth of the start. So the heap grows
// by one large step at once and the kernel is asked to back it with 2 MB
// pages where it can (it may not; then nothing changes).
void KeepDrawingMemory() {
    if (!HeapStepWanted()) return;
    constexpr int kMapAbove = 32 << 20;
    constexpr int kTrimAbove = 64 << 20;
    constexpr int kHeapStep = 32 << 20;
    constexpr uintptr_t kLargePage = 2 << 20;
    constexpr uintptr_t kPrefault = 8 << 20;
    mallopt(M_MMAP_THRESHOLD, kMapAbove);
    mallopt(M_TRIM_THRESHOLD, kTrimAbove);
    mallopt(M_TOP_PAD, kHeapStep);
    // More than the heap holds yet, so the heap grows by the step now.
    void* first = std::malloc(kLargePage);
    const auto start = reinterpret_cast<uintptr_t>(first);
    const auto end = reinterpret_cast<uintptr_t>(sbrk(0));
    const uintptr_t from = (start + kLargePage - 1) & ~(kLargePage - 1);
    if (!first || end <= from || end - from > static_cast<uintptr_t>(kHeapStep) + kLargePage) {
        std::free(first);
        return;
    }
    madvise(reinterpret_cast<void*>(from), end - from, MADV_HUGEPAGE);
    // The first windows use more than this at once; faulted in now, these
    // pages are large ones before the database locks small stretches of the
    // heap in memory, which would leave the rest of their 2 MB to small pages.
    const uintptr_t prefault = std::min<uintptr_t>(end - from, kPrefault);
    madvise(reinterpret_cast<void*>(from), prefault, MADV_POPULATE_WRITE);
    // The stretch below the first large page is set aside for the run,
    // untouched, so that the drawing memory starts on a large page instead of
    // filling that stretch 4 KB at a time first.
    if (from > start)
        setAside = std::realloc(first, from - start);
    else
        std::free(first);
}

}  // namespace

int RunProgram(int argc, char** argv, const std::function<void()>& start, const std::function<void()>& finish) {
    KeepDrawingMemory();
    QApplication app(argc, argv);
    // The program ends when its last form unloads, not when a window closes
    // (a message box shown before the main window must not end it).
    QApplication::setQuitOnLastWindowClosed(false);

    start();

    int status = 0;
    if (!Forms().empty()) {
        WhenAllFormsUnloaded([] { QCoreApplication::quit(); });
        status = QApplication::exec();
    }
    WhenAllFormsUnloaded({});
    if (finish) finish();
    return status;
}

}  // namespace forms
