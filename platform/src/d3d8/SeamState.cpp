/*
 * Keeps the settings made through the seam in variables of this file, where the device code reads
 * them back through the d3d8 functions. Each setter replaces the earlier value. Until one is
 * called, the fast path is on and no mode, span variant or observer is chosen.
 */
#include "d3d8/SeamState.h"

#include <utility>

#include "raster/RasterEngine.h"

namespace {

std::function<void(const seam::PresentedFrame&)>& Observer() {
    static std::function<void(const seam::PresentedFrame&)> observer;
    return observer;
}

D3DDISPLAYMODE g_ChosenMode = {};
bool g_FastPath = true;
int g_SpanVariant = -1;

}  // namespace

namespace seam {

void ObservePresentedFrames(std::function<void(const PresentedFrame&)> observer) {
    Observer() = std::move(observer);
}

void SetDesktopMode(int width, int height, int refreshRate, int format) {
    // Zero and negative sizes become 0; a width of 0 makes ChosenDesktopMode report that no mode
    // is chosen.
    g_ChosenMode.Width = width > 0 ? static_cast<UINT>(width) : 0;
    g_ChosenMode.Height = height > 0 ? static_cast<UINT>(height) : 0;
    g_ChosenMode.RefreshRate = refreshRate > 0 ? static_cast<UINT>(refreshRate) : 0;
    g_ChosenMode.Format = static_cast<D3DFORMAT>(format);
}

void UseSpriteFastPath(bool on) { g_FastPath = on; }

int SpriteSpanVariants() { return raster::RunnableSpriteSpanVariants(); }

void UseSpriteSpanVariant(int index) { g_SpanVariant = index; }

}  // namespace seam

namespace d3d8 {

bool ChosenDesktopMode(D3DDISPLAYMODE* mode) {
    if (g_ChosenMode.Width == 0) return false;
    *mode = g_ChosenMode;
    return true;
}

bool SpriteFastPathOn() { return g_FastPath; }

int SpriteSpanVariant() { return g_SpanVariant; }

void NotifyPresentedFrame(const seam::PresentedFrame& frame) {
    // Calling an empty std::function would throw.
    if (Observer()) Observer()(frame);
}

}  // namespace d3d8
