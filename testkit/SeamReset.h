// The whole test seam put back as a process starts, in one call, for the
// test fixtures and the benchmarks' devices: no pending failures nor call
// counts, no hooks or observers, the real desktop mode, screen, counter and
// files, the sprite fast path at its widest, the keys and controllers read as
// they are and no virtual controller attached. The host stays as it was
// chosen, since it can be chosen only before video starts.
#pragma once

#include <PlatformSeam.h>

namespace testsupport {

inline void ResetSeam() {
    seam::ClearFailures();
    seam::OnWindowFirstShown(nullptr);
    seam::OnPump(nullptr);
    seam::ObservePresentedFrames(nullptr);
    seam::SetScreenSize(0, 0);
    seam::UseRealCounter();
    seam::ServeFileFromMemory(nullptr, nullptr, 0);
    seam::SetDesktopMode(0, 0, 0, 0);
    seam::UseSpriteFastPath(true);
    seam::UseSpriteSpanVariant(-1);
    seam::ReplaceKeyboardState(nullptr);
    seam::ReplaceJoystickState(nullptr);
    seam::DetachAllJoysticks();
}

}  // namespace testsupport
