#pragma once
// The shell's document launcher: a document or address opened with the
// desktop's default program. Nothing goes through a command shell: the target
// is handed over whole as a URL, so spaces, quotes or ";" in a typed address
// or a path are never read as commands.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/win/Types.h"

namespace shell {

inline constexpr int SW_SHOWNORMAL = 1;

// Results at or below 32 are failures.
inline constexpr int32_t SE_ERR_FNF = 2;         // no such file, or an address that is not one
inline constexpr int32_t SE_ERR_NOASSOC = 31;    // no program opens it
inline constexpr int32_t kLaunchSucceeded = 42;  // any value above 32

// Opens `file` with the default program: an address with a scheme
// ("http://...", "mailto:...") as it is, anything else as a local file
// (relative to `directory` when that is given), which must exist. Only the
// default verb ("" or "open") and no parameters are supported; others throw
// win::Unsupported. `hwnd` and `showCmd` have no meaning here. The desktop's
// opener is waited for (a few seconds at most, the window kept painting):
// when it finds no program that starts for the target, the result is
// SE_ERR_NOASSOC.
int32_t ShellExecuteA(win::HWND hwnd, const std::string& operation, const std::string& file,
                      const std::string& parameters, const std::string& directory, int showCmd);

// Opens `file` as ShellExecuteA does, without waiting for the desktop's
// opener: the call returns at once, and `finished` is called later from the
// event loop with the opener's verdict (a result as ShellExecuteA gives),
// however long the opener takes, while the windows go on working. A target
// that names nothing gives SE_ERR_FNF at once and `finished` is not called;
// where nothing has to be waited for (no opener, launches recorded),
// `finished` is called before the return. `finished` may be called after its
// window has gone: it must own what it uses.
int32_t ShellExecuteNotify(const std::string& file, const std::string& directory,
                           std::function<void(int32_t result)> finished);

// A desktop helper program (an opener, a mail launcher) started and waited
// for: it hands its work over and ends, and its status says whether that
// worked. One still running after the grace period has become the program it
// started; it is left to run and cleans up after itself when it ends.
struct HelperRun {
    bool started = false;
    bool running = false;  // still running when the wait ended
    bool crashed = false;  // ended abnormally (a signal)
    int status = 0;        // its exit status when it ended normally
};

// Starts `program` with `args` (handed over as they are, no shell) and waits
// up to `graceMs` for it to end, letting the windows' events run meanwhile.
// With `forwardOutput` its standard output goes to the program's own;
// otherwise, and always for its errors, its output is not kept.
HelperRun RunHelper(const std::string& program, const std::vector<std::string>& args, int graceMs, bool forwardOutput);

namespace testhooks {
// While set, launches are recorded (as the URL that would be opened) and
// answer success instead of starting a program.
void RecordLaunches(bool record);
const std::vector<std::string>& Launched();
void ClearLaunched();
// Openers started by ShellExecuteNotify whose verdict has not been given yet.
int PendingOpeners();
}  // namespace testhooks

}  // namespace shell
