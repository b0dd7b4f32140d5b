/*
 * Checks the mask that reports which features a graphics device lacks, one bit for each, and the
 * texts that show this mask to the user. The tests start from full capabilities and take one away
 * at a time.
 */
#include "app/ui/viewer/device_check.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

using namespace gfx;

// Accepts each format, so a bit in the mask can come from the capabilities alone.
bool AllFormats(std::uint32_t, ResourceType, Format)
{
    return true;
}

TEST(DeviceCheck, TheDevicesOwnCapabilitiesLackNothing)
{
    EXPECT_EQ(CheckDeviceCaps(FullCaps(2048), AllFormats), 0u);
}

TEST(DeviceCheck, EachMissingFeatureSetsItsBit)
{
    const struct {
        void (*strip)(Caps&);
        std::uint32_t bit;
    } cases[] = {
        {[](Caps& c) { c.maxTextureWidth = 512; }, 0},
        {[](Caps& c) { c.maxTextureHeight = 256; }, 1},
        {[](Caps& c) { c.maxTextureBlendStages = 4; }, 2},
        {[](Caps& c) { c.caps2 &= ~Caps2Flags::DynamicTextures; }, 3},
        {[](Caps& c) { c.primitiveMiscCaps &= ~PrimitiveMiscCaps::CullCW; }, 6},
        {[](Caps& c) { c.destBlendCaps &= ~BlendCaps::InvSrcAlpha; }, 12},
        {[](Caps& c) { c.fvfCaps = 2; }, 15},
        {[](Caps& c) { c.textureOpCaps &= ~TextureOpCap(TextureOp::Modulate); }, 19},
    };
    // Fresh capabilities for each case and a comparison with the whole mask also prove that no
    // other bit was set.
    for (const auto& c : cases) {
        Caps caps = FullCaps(2048);
        c.strip(caps);
        EXPECT_EQ(CheckDeviceCaps(caps, AllFormats), 1u << c.bit) << c.bit;
    }
    // The format tests come last: a device that cannot make render targets.
    const auto noRenderTargets = [](std::uint32_t usage, ResourceType, Format) { return usage != Usage::RenderTarget; };
    EXPECT_EQ(CheckDeviceCaps(FullCaps(2048), noRenderTargets), 1u << 23);
    // Without a format check all four format tests count as failed: 0xF00000 is bits 20 to 23.
    EXPECT_EQ(CheckDeviceCaps(FullCaps(2048), {}), 0xF00000u);
}

TEST(DeviceCheck, TheFallbackTextsCarryTheMaskInUpperCaseHex)
{
    EXPECT_EQ(MissingFeatureText(8), "Missing feature: #00000008");
    EXPECT_EQ(MissingFeatureText(0xABCDEF), "Missing feature: #00ABCDEF");
    const std::string dialog = SoftwareFallbackText(8);
    EXPECT_EQ(dialog.substr(0, 20), "This application req");
    EXPECT_NE(dialog.find("\r\nSwitching to software mode.\r\n"), std::string::npos);
    // The ending is 17 characters long, its leading space and final full stop included.
    EXPECT_EQ(dialog.substr(dialog.size() - 17), " Error #00000008.");
}

}  // namespace
}  // namespace vt
