#pragma once
// The subclassing core: objects subscribe to single messages of a window of
// this process; the window gets the one shared procedure, which dispatches
// each subscribed message to its handlers, newest first, and runs the
// window's previous procedure before, after or not at all as the first
// subscriber's Response says. All bookkeeping lives in the window's
// properties:
//   h          the previous window procedure
//   "C"h       subscriptions on the window over all messages
//   h#m C      handlers of message m
//   h#m#n      the n-th handler of message m (no reference taken)
// where h and m are signed decimal numbers.
#include <cstdint>
#include <string>

#include "platform/win/Window.h"
#include "winsupport/Pewterkit.h"

namespace Pewterkit::core {

void AttachMessage(_Windows* winObject, int32_t hWnd, int32_t Message);
void DetachMessage(_Windows* winObject, int32_t hWnd, int32_t Message);
int32_t CurrentMessage();
int32_t CallOldWindowProc(int32_t hWnd, int32_t Message, int32_t wParam, int32_t lParam);

// The procedure every subclassed window gets.
win::LRESULT SharedWindowProc(win::HWND hWnd, win::UINT Message, win::WPARAM wParam, win::LPARAM lParam);

// A handler object that ends drops its entry from the thread's handler table.
void ForgetHandler(_Windows* winObject);

// Property names, for tests of the bookkeeping.
std::string PrevProcName(int32_t hWnd);
std::string SubscriptionCountName(int32_t hWnd);
std::string HandlerCountName(int32_t hWnd, int32_t Message);
std::string HandlerName(int32_t hWnd, int32_t Message, int32_t n);

}  // namespace Pewterkit::core
