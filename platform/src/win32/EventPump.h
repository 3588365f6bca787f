// The event pump: SDL's events turned into the window messages of our
// windows, the way Windows' own input reaches a program's message queue.
#pragma once

namespace win32 {

// Moves every waiting SDL event into the message queue as window messages,
// updating the key state on the way.
void PumpEvents();

// The input devices' share of the pump. A device that has read its state
// since the last pass (its `lastRead` is that pass's PumpCount) pumps again;
// one that has not uses the last pass, unless events were injected since.
// So the keyboard and the pads read in one frame take one pass between them
// (the run loop's, when it has pumped), while a device read twice always
// sees what came in between.
void PumpEventsForRead(unsigned long lastRead);
unsigned long PumpCount();

// Says that the seam has injected input (events, virtual controllers) that
// the next pump must deliver.
void InputInjected();

// Blocks until an SDL event may be waiting (or a short while has passed).
void WaitForEvent();

}  // namespace win32
