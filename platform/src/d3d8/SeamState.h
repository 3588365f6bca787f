// What the graphics seam has set, as the device reads it.
#pragma once

#include <d3d8.h>
#include <seam/GraphicsSeam.h>

namespace d3d8 {

// The desktop mode chosen through the seam; false when none is chosen.
bool ChosenDesktopMode(D3DDISPLAYMODE* mode);

bool SpriteFastPathOn();

// The sprite span variant chosen through the seam; -1: the widest that runs.
int SpriteSpanVariant();

void NotifyPresentedFrame(const seam::PresentedFrame& frame);

}  // namespace d3d8
