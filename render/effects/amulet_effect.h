#pragma once
// The amulet's vision: the frame blurred, drained of colour and dimmed, in one
// pass of a pixel shader over the frame:
//   blurred = frame x (1 - blur alpha) + the mean of n neighbours x blur alpha,
//             the neighbours one texel right, left, below and above, in that
//             order, n = the number of blur passes (0 to 4; 0: no blur)
//   grey    = the luminance of blurred (0.299 r + 0.587 g + 0.114 b)
//   colour  = (grey + (blurred - grey) x saturation) x fade factor, alpha 1
// With saturation 1, fade 1 and no blur the frame passes unchanged.
//
// The setters are taken in the order the procedures list them: blur alpha,
// fade factor, saturation, number of blur passes; each takes one value.

#include <cstdint>
#include <memory>

#include "render/effects/chain_effect.h"

namespace vt {

namespace gfx {
class PixelShader;
}

class TVAmuletEffect final : public TVChainEffect {
public:
    static constexpr std::uint32_t kMaxBlurTaps = 4;

    explicit TVAmuletEffect(const TVScreenEffectDeps& deps);
    ~TVAmuletEffect() override;

    // 0..1; NaN reads as 0.
    void SetBlurAlpha(float alpha);
    // 0 black .. 1 unchanged; above 1 brightens; NaN reads as 1.
    void SetFadeFactor(float factor);
    // 0 grey .. 1 the frame's colours; NaN reads as 1.
    void SetSaturation(float saturation);
    // Taken into 0..kMaxBlurTaps.
    void SetNumberOfBlurPasses(std::int32_t passes);

    float BlurAlpha() const { return m_blurAlpha; }
    float FadeFactor() const { return m_fadeFactor; }
    float Saturation() const { return m_saturation; }
    std::uint32_t BlurPasses() const { return m_blurPasses; }

    // False when the device refused the pass's shader (logged once): the
    // effect then copies the frame as it is.
    bool HasShader() const { return m_shader != nullptr; }

    void Draw() override;

private:
    std::unique_ptr<gfx::PixelShader> m_shader;
    float m_blurAlpha = 0.0f;
    float m_fadeFactor = 1.0f;
    float m_saturation = 1.0f;
    std::uint32_t m_blurPasses = 0;
};

}  // namespace vt
