#pragma once
// The haze: the frame seen through a pale mist. One pass copies the frame to
// the screen with the mist mixed in on the first texture stage:
//   mixed:    colour = frame x (1 - opacity) + mist x opacity
//   additive: colour = frame + mist x opacity (saturating), a glow
// The mist is a light grey; the frame's alpha passes through.

#include <cstdint>

#include "render/effects/chain_effect.h"

namespace vt {

class TVHazeEffect final : public TVChainEffect {
public:
    // The mist's colour, A8R8G8B8.
    static constexpr std::uint32_t kMistColour = 0xFFC8C8C8;

    explicit TVHazeEffect(const TVScreenEffectDeps& deps) : TVChainEffect(deps) {}

    void SetAdditive(bool additive) { m_additive = additive; }
    // Taken into 0..1.
    void SetOpacity(float opacity);
    bool Additive() const { return m_additive; }
    float Opacity() const { return m_opacity; }

    void Draw() override;

private:
    bool m_additive = false;
    float m_opacity = 0.0f;
};

}  // namespace vt
