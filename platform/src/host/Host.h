// The host behind the Win32 stand-in: SDL video, the event pump and the
// keyboard state it keeps. The other parts of the stand-in (d3d8, dinput8,
// d3dx8) reach windows and input only through here.
#pragma once

#include <SDL.h>

#include <windef.h>

namespace host {

// Initialises SDL's video (and events) on first use, with the host chosen
// through the seam (a real window by default, or SDL's offscreen driver).
// False when SDL cannot start.
bool EnsureVideo();

// The SDL window behind a live window handle, or null.
SDL_Window* SdlWindow(HWND hWnd);

// The active window (the one that has input focus), or null.
HWND ActiveWindow();

// Moves every waiting SDL event into the message queue as window messages,
// updating the key state below on the way.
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

// SDL_NUM_SCANCODES entries, nonzero while the key is down, kept from the
// key events the pump has seen (real or injected). All keys are cleared when
// our window loses focus.
const Uint8* KeyScancodes();

// True when windows and message boxes appear on a real display (the window
// host chosen and SDL video started).
bool HasDisplay();

// Records the window that has input focus (null for none); used by the
// Win32 stand-in as focus moves. Losing it forgets the keys held.
void SetActiveWindow(HWND hWnd);

// Blocks until an SDL event may be waiting (or a short while has passed).
void WaitForEvent();

// The primary screen's size: the seam's, else the display's.
void ScreenSize(int* width, int* height);

// Runs the seam's hook for a window shown for the first time.
void WindowFirstShown(HWND hWnd);

}  // namespace host
