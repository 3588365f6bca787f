#include "host/Turns.h"

#include <emscripten.h>
#include <emscripten/threading.h>

namespace host {
namespace {

// While the game stands still there is nothing to hurry for: the page turns
// a hundred times a second, and a frozen page costs next to nothing.
const DWORD IDLE_MILLISECONDS = 10;

// One turn of the page's event loop through a message to itself: a timer
// would do, but browsers hold back timers set from timers to 4 ms or more,
// time a frame cannot spare.
EM_ASYNC_JS(void, TakeOneTurn, (), {
    await new Promise(function(resolve) {
        var channel = new MessageChannel();
        channel.port1.onmessage = function() { resolve(); };
        channel.port2.postMessage(0);
    });
});

}  // namespace

// On the page's own thread (the ASYNCIFY build) the program's stack is put
// aside while the page's event loop runs. On a worker the page runs beside
// the program, but the calls it queues for the worker (SDL's events among
// them) wait until the worker takes them, which its sleep does.
void SleepFor(DWORD milliseconds) {
    if (!emscripten_is_main_runtime_thread())
        emscripten_thread_sleep(milliseconds);
    else if (milliseconds == 0)
        TakeOneTurn();
    else
        emscripten_sleep(milliseconds);
}

void PolledIdle() { SleepFor(IDLE_MILLISECONDS); }

}  // namespace host
