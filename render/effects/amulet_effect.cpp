/*
 * Draws the captured frame through a pixel shader that mixes it with neighbouring texels, then
 * desaturates and scales it. The constructor assembles the shader once; the setters only store
 * sanitised values, which Draw turns into constants c0 to c7, so their order does not matter.
 * Without a shader or a usable frame texture, Draw falls back to CopyFrame.
 */
#include "render/effects/amulet_effect.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "core/log.h"
#include "platform/gfx/device.h"
#include "platform/gfx/pixel_shader.h"
#include "platform/gfx/pixel_shader_assembler.h"
#include "render/frame/render_state_cache.h"

namespace vt {

namespace {

// c0: saturation, fade factor, -, 1; c1: the luminance weights; c2..c5: the
// neighbours' offsets; c6, c7.x: the weights of the frame and its neighbours.
constexpr const char* kAmuletShader = R"(ps_2_0
dcl t0.xy
dcl_2d s0
texld r0, t0, s0
add r1, t0, c2
texld r1, r1, s0
add r2, t0, c3
texld r2, r2, s0
add r3, t0, c4
texld r3, r3, s0
add r4, t0, c5
texld r4, r4, s0
mul r5, r0, c6.x
mad r5, r1, c6.y, r5
mad r5, r2, c6.z, r5
mad r5, r3, c6.w, r5
mad r5, r4, c7.x, r5
dp3 r6, r5, c1
lrp r7, c0.x, r5, r6
mul r7, r7, c0.y
mov r7.w, c0.w
mov oC0, r7
)";

// Replaces NaN alone; infinities pass through. It must run before a clamp, since comparisons with
// NaN are false and std::max would hand the NaN on.
float Finite(float value, float fallback)
{
    return std::isnan(value) ? fallback : value;
}

}  // namespace

TVAmuletEffect::TVAmuletEffect(const TVScreenEffectDeps& deps) : TVChainEffect(deps)
{
    if (deps.device == nullptr)
        return;
    gfx::ShaderAssemblyError error;
    std::string compileError;
    if (const auto code = gfx::AssemblePixelShader(kAmuletShader, &error))
        m_shader = deps.device->CreatePixelShader(*code, &compileError);
    else
        compileError = error.Text();
    // Both failures end here, with the assembler's or the device's text; a null device returned
    // earlier, unlogged.
    if (!m_shader)
        TVLog::ErrorLine("Amulet effect: the pass's pixel shader cannot be made: " + compileError);
}

TVAmuletEffect::~TVAmuletEffect() = default;

void TVAmuletEffect::SetBlurAlpha(float alpha)
{
    m_blurAlpha = std::clamp(Finite(alpha, 0.0f), 0.0f, 1.0f);
}

void TVAmuletEffect::SetFadeFactor(float factor)
{
    m_fadeFactor = std::max(Finite(factor, 1.0f), 0.0f);
}

void TVAmuletEffect::SetSaturation(float saturation)
{
    m_saturation = Finite(saturation, 1.0f);
}

void TVAmuletEffect::SetNumberOfBlurPasses(std::int32_t passes)
{
    // Clamped while still signed: -1 becomes 0, whereas cast first it would be 4294967295 and Draw
    // would write past the end of tap.
    m_blurPasses = static_cast<std::uint32_t>(std::clamp<std::int32_t>(passes, 0, kMaxBlurTaps));
}

void TVAmuletEffect::Draw()
{
    if (!m_shader || FrameTexture() == nullptr || FrameTexture()->Width() == 0 || FrameTexture()->Height() == 0) {
        CopyFrame();
        return;
    }
    using namespace gfx;
    TVRenderStateCache& cache = *Deps().cache;
    cache.ResetStages();
    cache.SetFilters(Value(TextureFilter::Point), Value(TextureFilter::Point), Value(TextureFilter::None));
    // A neighbour beyond the border reads the edge texel instead of wrapping to the opposite side.
    cache.SetAddress(Value(TextureAddress::Clamp), Value(TextureAddress::Clamp), Value(TextureAddress::Clamp));
    cache.SetTexCoordIndex(0);
    cache.SetTextureTransformFlags(TextureTransformFlags::Disable);
    cache.NextStage();
    cache.SetBlend(Value(Blend::One), Value(Blend::Zero), Value(BlendOp::Add));

    const float du = 1.0f / static_cast<float>(FrameTexture()->Width());
    const float dv = 1.0f / static_cast<float>(FrameTexture()->Height());
    // Without passes every tap weighs 0, so blur must be 0 too or the frame would darken. Alpha
    // 0.6 with 3 passes weighs the frame 0.4, right, left and below 0.2 each, above 0.
    const float blur = m_blurPasses > 0 ? m_blurAlpha : 0.0f;
    std::array<float, 4> tap{};
    for (std::uint32_t i = 0; i < m_blurPasses; ++i)
        tap[i] = blur / static_cast<float>(m_blurPasses);
    const std::array<float, 32> constants = {
        m_saturation, m_fadeFactor, 0, 1,        // c0
        0.299f, 0.587f, 0.114f, 0,               // c1
        du, 0, 0, 0,                             // c2: right
        -du, 0, 0, 0,                            // c3: left
        0, dv, 0, 0,                             // c4: below
        0, -dv, 0, 0,                            // c5: above
        1 - blur, tap[0], tap[1], tap[2],        // c6
        tap[3], 0, 0, 0,                         // c7
    };
    Device& device = *Deps().device;
    device.SetPixelShader(m_shader.get());
    device.SetPixelShaderConstantF(0, constants.data(), 8);
    Pass().Draw(FrameTexture()->DeviceTexture());
    // The shader was set past the state cache, so it is taken off here, or later draws could still
    // run through it.
    device.SetPixelShader(nullptr);
}

}  // namespace vt
