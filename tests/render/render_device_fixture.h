#pragma once
// One headless device shared by the renderer's pixel tests (a small back
// buffer on Mesa's surfaceless EGL platform), returned to its defaults before
// each test, with the read-back and comparison helpers those tests share.
// Tests skip when the machine has no EGL display.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/gfx/device.h"
#include "testkit/support/near_argb.h"

namespace vt::testing {

inline constexpr std::uint32_t kBackBufferWidth = 64;
inline constexpr std::uint32_t kBackBufferHeight = 32;

// A8R8G8B8 texels, top row first.
struct Picture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint32_t> texels;
    std::uint32_t At(std::uint32_t x, std::uint32_t y) const { return texels[y * width + x]; }
};

class RenderDeviceTest : public ::testing::Test {
protected:
    void SetUp() override;

    gfx::Device& device() { return *m_device; }
    gfx::HeadlessContext& context();
    Picture ReadBackBuffer();

private:
    gfx::Device* m_device = nullptr;
};

using testkit::NearArgb;

}  // namespace vt::testing
