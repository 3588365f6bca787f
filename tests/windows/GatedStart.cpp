// The game's own entry point, entered by all copies at the same moment: the
// Wine check starts several copies, each naming how many there are, and the
// last to arrive lets them all go together, so that their starts meet
// inside the program rather than in Wine's slower start-up before it.
#include <windows.h>

#include <cstdlib>

const DWORD GATE_TIMEOUT_MS = 30000;

int main(int argc, char** argv) {
    const LONG copies = argc > 1 ? std::atol(argv[1]) : 1;
    // Made anew for each group of copies, since none of them outlives its group.
    HANDLE gate = CreateEventA(nullptr, TRUE, FALSE, "TovakStartGate");
    HANDLE arrivals = CreateSemaphoreA(nullptr, 0, copies, "TovakStartArrivals");
    LONG before = 0;
    ReleaseSemaphore(arrivals, 1, &before);
    // A copy that never arrives holds the others back only so long.
    if (before + 1 >= copies)
        SetEvent(gate);
    else
        WaitForSingleObject(gate, GATE_TIMEOUT_MS);
    CloseHandle(arrivals);
    CloseHandle(gate);
    char cmdLine[] = "";
    return WinMain(GetModuleHandleA(nullptr), nullptr, cmdLine, SW_SHOWDEFAULT);
}
