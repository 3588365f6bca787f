// Every window and SDL service of the graphics tests lives on SDL's offscreen
// driver: nothing appears on a display, and none is needed.
#include <gtest/gtest.h>

#include <PlatformSeam.h>

namespace {

class COffscreenHost : public ::testing::Environment {
public:
    void SetUp() override { seam::UseHost(seam::Host::OFFSCREEN); }
};

const ::testing::Environment* const g_OffscreenHost =
    ::testing::AddGlobalTestEnvironment(new COffscreenHost);

}  // namespace
