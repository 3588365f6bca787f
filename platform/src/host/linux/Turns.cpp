#include "host/Turns.h"

#include <errno.h>
#include <sched.h>
#include <time.h>

namespace host {

void SleepFor(DWORD milliseconds) {
    if (milliseconds == 0) {
        sched_yield();
        return;
    }
    timespec wait{time_t(milliseconds / 1000), long(milliseconds % 1000) * 1000000L};
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
}

// The loop spins, as it does on Windows: events reach the queue from the
// X server whatever the program does.
void PolledIdle() {}

}  // namespace host
