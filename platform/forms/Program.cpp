#include "platform/forms/Program.h"

#include <malloc.h>

#include <QApplication>

#include "platform/forms/Form.h"
#include "platform/forms/Globals.h"

namespace forms {

namespace {

// Drawing surfaces and window images of a few hundred kilobytes come and go
// with every paint. Left to its defaults the allocator maps each afresh and
// hands it back when freed, so every paint touches new pages; kept in the
// heap, the next surface reuses pages already in use.
void KeepDrawingMemory() {
    constexpr int kMapAbove = 32 << 20;
    constexpr int kTrimAbove = 64 << 20;
    mallopt(M_MMAP_THRESHOLD, kMapAbove);
    mallopt(M_TRIM_THRESHOLD, kTrimAbove);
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
