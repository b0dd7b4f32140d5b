// The window starts the sound output with the rest of the program: in the
// widget tests it plays through SDL's dummy driver, so that no sound card is
// needed and none is tried (a test's environment may still choose another).
// The test list passes one environment entry per program, the offscreen
// platform, so this one is set here.

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class SoundDriverEnvironment final : public ::testing::Environment {
public:
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 0); }
};

[[maybe_unused]] ::testing::Environment* const kSoundDriver =
    ::testing::AddGlobalTestEnvironment(new SoundDriverEnvironment);

}  // namespace
