#pragma once
// The screens of this library join the main window's screen table here. The
// program calls it once at start-up, before the main window is made; tests
// that host the main window with the real screens call it too.

namespace screens {

void RegisterScreens();

}  // namespace screens
