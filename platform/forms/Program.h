#pragma once
// Runs the program: makes the application object, hands over to the entry
// routine (the start-up), and then lets the windows' events run until the
// last form has unloaded.
#include <functional>

namespace forms {

// `start` runs once the runtime is ready; when it leaves no form shown the
// program ends at once (with status 1 when forms were loaded but none shown,
// a start that failed after its message). `finish` runs after the event loop, while the
// runtime still exists (to release objects that draw through it).
// Returns the program's exit status.
int RunProgram(int argc, char** argv, const std::function<void()>& start, const std::function<void()>& finish = {});

}  // namespace forms
