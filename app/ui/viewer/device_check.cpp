/*
 * Condenses a device's capabilities into a mask where a set bit marks a failed test, and turns
 * such a mask into text. CheckDeviceCaps fills bits 0 to 19 from the capability fields and bits 20
 * to 23 by asking the callback about formats. Both text functions print the mask through Hex8, so
 * the log and the dialog show the same digits. The default light stands apart from the mask.
 */
#include "app/ui/viewer/device_check.h"

#include <array>

namespace vt {

using namespace gfx;

std::uint32_t CheckDeviceCaps(const Caps& caps, const TVFormatCheck& formatUsable)
{
    // An entry's index is its bit number, so removing or reordering one would change the meaning
    // of reported masks; the two constant entries keep places 4 and 5. Entry 15 compares a masked
    // count as a number, unlike the flag tests around it.
    const bool checks[] = {
        caps.maxTextureWidth >= 1024,                                               // 0
        caps.maxTextureHeight >= 512,                                               // 1
        caps.maxTextureBlendStages >= 5,                                            // 2
        (caps.caps2 & Caps2Flags::DynamicTextures) != 0,                            // 3
        true,                                                                       // 4: never tested
        true,                                                                       // 5: never tested
        (caps.primitiveMiscCaps & PrimitiveMiscCaps::CullCW) != 0,                  // 6
        (caps.primitiveMiscCaps & PrimitiveMiscCaps::BlendOp) != 0,                 // 7
        (caps.srcBlendCaps & BlendCaps::One) != 0,                                  // 8
        (caps.srcBlendCaps & BlendCaps::SrcAlpha) != 0,                             // 9
        (caps.destBlendCaps & BlendCaps::Zero) != 0,                                // 10
        (caps.destBlendCaps & BlendCaps::One) != 0,                                 // 11
        (caps.destBlendCaps & BlendCaps::InvSrcAlpha) != 0,                         // 12
        (caps.textureAddressCaps & AddressCaps::Wrap) != 0,                         // 13
        (caps.textureAddressCaps & AddressCaps::Clamp) != 0,                        // 14
        (caps.fvfCaps & FvfCaps::TexCoordCountMask) >= 3,                           // 15
        (caps.textureOpCaps & TextureOpCap(TextureOp::Disable)) != 0,               // 16
        (caps.textureOpCaps & TextureOpCap(TextureOp::SelectArg1)) != 0,            // 17
        (caps.textureOpCaps & TextureOpCap(TextureOp::SelectArg2)) != 0,            // 18
        (caps.textureOpCaps & TextureOpCap(TextureOp::Modulate)) != 0,              // 19
    };
    // With 4 blend stages and no dynamic textures, bits 2 and 3 fail: 4 + 8 gives 0xC, shown as
    // "#0000000C".
    std::uint32_t mask = 0;
    for (std::uint32_t bit = 0; bit < std::size(checks); ++bit)
        if (!checks[bit])
            mask |= 1u << bit;

    // Each row carries its own bit, so the order of these rows is free.
    struct FormatTest {
        std::uint32_t bit;
        std::uint32_t usage;
        ResourceType type;
        Format format;
    };
    const FormatTest formats[] = {
        {20, Usage::None, ResourceType::Texture, Format::X8R8G8B8},
        {21, Usage::None, ResourceType::Texture, Format::A8R8G8B8},
        {22, Usage::Dynamic, ResourceType::Texture, Format::A8R8G8B8},
        {23, Usage::RenderTarget, ResourceType::Surface, Format::A8R8G8B8},
    };
    // Without a callback all four formats count as missing, which adds 0xF00000 to the mask.
    for (const FormatTest& test : formats)
        if (!formatUsable || !formatUsable(test.usage, test.type, test.format))
            mask |= 1u << test.bit;
    return mask;
}

namespace {

// Takes the lowest four bits first and fills from the right, so leading zeros stay: 0x2A becomes
// "0000002A".
std::string Hex8(std::uint32_t value)
{
    std::array<char, 8> digits{};
    constexpr char kDigits[] = "0123456789ABCDEF";
    for (int i = 7; i >= 0; --i) {
        digits[static_cast<std::size_t>(i)] = kDigits[value & 0xF];
        value >>= 4;
    }
    // The array has no terminating zero, so the length must be passed.
    return std::string(digits.data(), digits.size());
}

}  // namespace

std::string MissingFeatureText(std::uint32_t mask)
{
    return "Missing feature: #" + Hex8(mask);
}

std::string SoftwareFallbackText(std::uint32_t mask)
{
    return "This application requires somes features not available on your computer.\r\nSwitching to software "
           "mode.\r\n Error #" +
           Hex8(mask) + ".";
}

// Being directional, the light shines the same way everywhere, here along negative x, with white
// diffuse and ambient parts and a black specular one.
Light DefaultSceneLight()
{
    Light light;
    light.type = LightType::Directional;
    light.diffuse = {1, 1, 1, 1};
    light.specular = {0, 0, 0, 1};
    light.ambient = {1, 1, 1, 1};
    light.position = {0, 0, 0};
    light.direction = {-1, 0, 0};
    light.range = 1e15f;
    light.falloff = 1;
    light.attenuation0 = 0;
    light.attenuation1 = 1;
    light.attenuation2 = 0;
    light.theta = 0.524f;
    light.phi = 0.785f;
    return light;
}

}  // namespace vt
