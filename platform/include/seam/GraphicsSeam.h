// Test seam of the Direct3D 8 and D3DX 8 stand-in.
//
// Failure points (seam::FailCall names), each failing with the given result:
//   "Direct3DCreate8"              Direct3DCreate8 gives null (result unused)
//   "GetAdapterDisplayMode"        IDirect3D8::GetAdapterDisplayMode
//   "CreateDevice.HAL.HW"          IDirect3D8::CreateDevice, per device type
//   "CreateDevice.HAL.SW"            (HAL, REF) and vertex processing
//   "CreateDevice.REF.HW"            (HW = D3DCREATE_HARDWARE_VERTEXPROCESSING,
//   "CreateDevice.REF.SW"             SW = software or mixed)
//   "CheckDeviceFormat"            IDirect3D8::CheckDeviceFormat
//   "CheckDeviceFormat.HAL"          the same, asked only for that device type
//   "CheckDeviceFormat.REF"
//   "Reset.<format number>"        IDirect3DDevice8::Reset with that back-buffer
//                                  format, e.g. "Reset.21"; the device stays as it was
//   "CreateTexture"                IDirect3DDevice8::CreateTexture
//   "D3DXCreateTextureFromFileExA" before the file is read
//   "D3DXSaveSurfaceToFileA"       before the file is written
#pragma once

#include <functional>

namespace seam {

// One presented back buffer: `pixels` rows of `pitch` bytes in the
// back buffer's D3DFORMAT (21 A8R8G8B8, 22 X8R8G8B8, 23 R5G6B5, ...). Valid
// only during the call.
struct PresentedFrame {
    const void* pixels;
    int pitch;
    int width;
    int height;
    int format;
};

// Called from every Present, before the frame goes to the window; an empty
// function stops the observation.
void ObservePresentedFrames(std::function<void(const PresentedFrame&)> observer);

// The desktop display mode the adapter reports from now on (format as a
// D3DFORMAT number, e.g. 23 for a 16-bit desktop), instead of the real one.
// Width 0 goes back to the real desktop.
void SetDesktopMode(int width, int height, int refreshRate, int format);

// Off: every quad goes through the general triangle rasteriser, so tests can
// compare it with the sprite fast path. On by default.
void UseSpriteFastPath(bool on);

// The sprite fast path's loop for keyed textures comes in vector widths,
// narrowest first; this processor runs the first SpriteSpanVariants() of
// them, and the widest by default. Tests choose each in turn to compare it
// with the general path; -1 goes back to the widest.
int SpriteSpanVariants();
void UseSpriteSpanVariant(int index);

}  // namespace seam
