/*
 * Fills the fixed capability record and answers which formats can back a resource. The two stand
 * apart: FullCaps takes one input, the texture size limit, and IsFormatSupported is a plain table
 * that does not look at the record.
 */
#include "platform/gfx/caps.h"

namespace vt::gfx {

Caps FullCaps(std::uint32_t maxTextureSize)
{
    Caps caps;
    caps.devCaps = DevCaps::HwTransformAndLight;
    caps.caps2 = Caps2Flags::DynamicTextures | Caps2Flags::CanAutoGenMipMap;
    caps.primitiveMiscCaps = PrimitiveMiscCaps::MaskZ | PrimitiveMiscCaps::CullNone | PrimitiveMiscCaps::CullCW |
                             PrimitiveMiscCaps::CullCCW | PrimitiveMiscCaps::ColorWriteEnable |
                             PrimitiveMiscCaps::BlendOp | PrimitiveMiscCaps::TssArgTemp |
                             PrimitiveMiscCaps::PerStageConstant | PrimitiveMiscCaps::SeparateAlphaBlend;
    caps.rasterCaps = RasterCaps::MipMapLodBias | RasterCaps::ScissorTest;
    caps.srcBlendCaps = 0x3FFF;  // every factor
    caps.destBlendCaps = 0x3FFF;
    caps.textureCaps = TextureCaps::Projected;
    caps.textureAddressCaps = AddressCaps::Wrap | AddressCaps::Mirror | AddressCaps::Clamp | AddressCaps::Border |
                              AddressCaps::IndependentUV | AddressCaps::MirrorOnce;
    // TextureOpCap gives operation n bit n - 1, so with Lerp at 26 the expression sets bits 0 to
    // 25, one for each operation up to Lerp.
    caps.textureOpCaps = (1u << Value(TextureOp::Lerp)) - 1;  // operations 1 to 26
    // The low 16 bits hold a count, the number of texture coordinate sets, and the flag lies above
    // them.
    caps.fvfCaps = kMaxTextureStages | FvfCaps::DoNotStripElements;
    caps.maxTextureWidth = maxTextureSize;
    caps.maxTextureHeight = maxTextureSize;
    caps.maxTextureBlendStages = kMaxTextureStages;
    caps.maxSimultaneousTextures = kMaxTextureStages;
    caps.maxActiveLights = kMaxLights;
    caps.maxVertexBlendMatrices = 4;
    // This is the highest index, not a count, hence one less than the array size.
    caps.maxVertexBlendMatrixIndex = kMaxWorldMatrices - 1;
    caps.maxStreams = kMaxStreams;
    caps.maxPrimitiveCount = 0xFFFFFF;
    caps.maxVertexIndex = 0xFFFFFF;
    caps.pixelShaderVersion = PixelShaderVersion(2, 0);
    caps.vertexShaderVersion = 0xFFFE0000u;  // no vertex shaders: the fixed-function path transforms
    caps.pixelShader1xMaxValue = 8.0f;
    return caps;
}

bool IsFormatSupported(std::uint32_t usage, ResourceType type, Format format)
{
    const bool colour = format == Format::A8R8G8B8 || format == Format::X8R8G8B8 || format == Format::A8 ||
                        format == Format::L8 || format == Format::A8L8;
    const bool depth = format == Format::D24S8 || format == Format::D24X8 || format == Format::D16;
    // Depth usage is tested first, so a request carrying both usage bits is judged as a depth one.
    // A depth format without that usage fails the colour test below.
    if (usage & Usage::DepthStencil)
        return depth && (type == ResourceType::Surface || type == ResourceType::Texture);
    if (usage & Usage::RenderTarget)
        return (format == Format::A8R8G8B8 || format == Format::X8R8G8B8) &&
               (type == ResourceType::Surface || type == ResourceType::Texture);
    if (type == ResourceType::Texture || type == ResourceType::Surface)
        return colour;
    return false;
}

}  // namespace vt::gfx
