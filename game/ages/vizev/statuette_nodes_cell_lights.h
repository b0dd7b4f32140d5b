#pragma once
// "w3_splinter_cell_lights": the 36 lights of the splinter cell, its four
// pairs of side glows and the tuning glow, each pulsing by a copy of one
// reference pack interpolator (animation 0 dark, 2 lit), out of phase. It
// knows the power the three Vizev consoles deliver, read once at bind, and
// lights as many lights as that power allows when a statuette node asks.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "core/animation/interpolator.h"
#include "game/ages/vizev/vizev_node_behaviour.h"

namespace vt {

class TVInterpolatorObject;

class w3_splinter_cell_lights final : public VizevNodeBehaviour {
public:
    static constexpr std::string_view kKey = "w3_splinter_cell_lights";
    static constexpr std::size_t kLights = 36;
    static constexpr std::size_t kSidePairs = 4;
    static constexpr std::int32_t kDark = 0;
    static constexpr std::int32_t kLit = 2;

    explicit w3_splinter_cell_lights(const TVBehaviourContext& context);
    ~w3_splinter_cell_lights() override;

    void BindMembers() override;
    void Start() override;
    void Tick() override;

    void LightsOff();
    void LightsOn(std::uint32_t count);
    std::int8_t TotalPower() const { return m_totalPower; }

    // The animation a copy plays; -1 for none (no copy, or not of a pack).
    std::int32_t LightAnimation(std::size_t light) const;
    std::int32_t SideAnimation(std::size_t pair) const;
    bool SideOn(std::size_t pair) const { return m_sideOn[pair]; }

private:
    using Copy = std::unique_ptr<TVInterpolatorObject>;

    void MakeCopies();
    void SetAnimation(const Copy& copy, std::int32_t animation) const;
    static std::int32_t AnimationOf(const Copy& copy);
    void OnLightValue(TVInterpolatorValueKind kind, const void* value, std::uint32_t light);
    void OnSideValue(TVInterpolatorValueKind kind, const void* value, std::uint32_t pair);
    void SetAlpha(TVBaseRef& drawable, float alpha) const;

    RefList m_lights;
    RefList m_sideGlows;
    std::unique_ptr<TVBaseRef> m_tuningGlow;
    std::unique_ptr<TVBaseRef> m_referenceInterpolator;
    std::array<Copy, kLights> m_lightCopies;
    std::array<Copy, kSidePairs> m_sideCopies;
    std::array<bool, kSidePairs> m_sideOn{};
    std::uint32_t m_referenceDuration = 0;
    std::int8_t m_totalPower = 0;
};

}  // namespace vt
