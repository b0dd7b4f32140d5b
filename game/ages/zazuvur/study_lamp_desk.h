#pragma once
// The study of Zazuvur by night: its locked door ("w1_z03_n010"), the node
// behind it ("w1_z03_n060"), the oil lamp whose light follows its lever on
// the rail ("w1_z03_oil_lamp_effect") and the desk under it with the flame,
// the lamp's handle, the linking book and its fly-by ("w1_z03_n090"), and the
// lamp's click interpolator ("w1_z03_lampe_livre"). Each shows the saved
// state when its node is activated; none writes a variable.

#include <memory>
#include <string_view>
#include <vector>

#include "core/animation/interpolator_object.h"
#include "core/hierarchy/hierarchy_rail.h"
#include "core/object/ai_object.h"
#include "game/ages/zazuvur/night_references.h"
#include "game/kit/saved_fraction.h"
#include "render/hierarchy/hierarchy_link.h"
#include "render/hierarchy/hotspot_hierarchy.h"
#include "render/panorama/lightset.h"
#include "render/video/video_surface.h"

namespace vt {

struct TVBehaviourContext;

// The door shut and locked, or unlocked with its panels out of the way.
class w1_z03_n010 final : public TVAIObject {
public:
    static constexpr std::string_view kKey = "w1_z03_n010";

    explicit w1_z03_n010(const TVBehaviourContext& context);
    void BindReferences() override;
    void Activate() override;

private:
    const TVBehaviourContext& m_context;
    std::vector<std::unique_ptr<TVVideoSurfaceRef>> m_doorPanel;
    std::vector<std::unique_ptr<TVBaseRef>> m_doorPanelState;
    std::unique_ptr<TVVideoSurfaceRef> m_lockPanel;
    std::vector<std::unique_ptr<TVBaseRef>> m_lockPanelState;
    std::unique_ptr<TVHotspotRef> m_hToW3Z04N010;
    std::unique_ptr<TVVariableRef> m_doorUnlockedVariable;
    NightRefList m_unused;
};

// Only looks at the door once, in the first frame, and does nothing with it.
class w1_z03_n060 final : public TVAIObject {
public:
    static constexpr std::string_view kKey = "w1_z03_n060";

    explicit w1_z03_n060(const TVBehaviourContext& context);
    void BindReferences() override;
    void Activate() override;
    void Tick() override;

private:
    const TVBehaviourContext& m_context;
    std::unique_ptr<TVVariableRef> m_doorOpenVariable;
};

// The lamp's two lightsets at the lever's position, and its lit video once
// the node has loaded.
class w1_z03_oil_lamp_effect : public TVAIObject {
public:
    static constexpr std::string_view kKey = "w1_z03_oil_lamp_effect";
    // At this position and above the lamp is lit.
    static constexpr float kLitPosition = 0.1f;

    explicit w1_z03_oil_lamp_effect(const TVBehaviourContext& context);
    void Create(std::string_view name) override;
    void BindReferences() override;
    void Activate() override;
    void Start() override;

protected:
    // The lever's saved position, held to 0..1.
    float Position(std::string_view step);
    void PlayLightsets() const;
    void SetLampIntensity(float p) const;

    const TVBehaviourContext& m_context;

private:
    TVSavedFractionReader m_fractions{std::string(kKey)};
    std::unique_ptr<TVVariableRef> m_lampCurrentRailPositionVariable;
    std::vector<std::unique_ptr<TVLightsetRef>> m_lampLightSet;
    std::unique_ptr<TVVideoSurfaceRef> m_lampPanel;
    std::unique_ptr<TVBaseRef> m_lampPanelState;
};

// The desk: the lever, flame, handle and light at the saved position, the
// flame burning with the lamp fully up, the book open or shut.
class w1_z03_n090 final : public w1_z03_oil_lamp_effect {
public:
    static constexpr std::string_view kKey = "w1_z03_n090";
    // From this position on the flame burns.
    static constexpr float kBurningPosition = 0.95f;
    static constexpr float kRailSensitivity = 0.4f;

    explicit w1_z03_n090(const TVBehaviourContext& context);
    void BindReferences() override;
    void Activate() override;
    void Tick() override;

private:
    void UpdateLamp();
    bool CameFromTheBook() const;

    std::unique_ptr<TVRailRef> m_rail;
    std::unique_ptr<TVVideoSurfaceRef> m_flamePanel;
    std::unique_ptr<TVVideoSurfaceRef> m_manettePanel;
    std::unique_ptr<TVVideoSurfaceRef> m_linkingBookPanel;
    std::unique_ptr<TVVideoSurfaceRef> m_flybyPanel;
    std::unique_ptr<TVVideoSurfaceRef> m_flybyFSPanel;
    std::unique_ptr<TVBaseRef> m_flamePanelState;
    std::unique_ptr<TVBaseRef> m_manettePanelState;
    std::unique_ptr<TVBaseRef> m_linkingBoolPanelState;
    std::unique_ptr<TVBaseRef> m_flybyPanelState;
    std::unique_ptr<TVBaseRef> m_flybyFSPanelState;
    std::unique_ptr<TVVariableRef> m_flamePanelStateKf;
    std::unique_ptr<TVVariableRef> m_bookOpenVariable;
    std::unique_ptr<TVLinkNodeRef> m_hotspotRailBook;
    std::unique_ptr<TVLinkNodeRef> m_hToW4Z01N010;
    std::unique_ptr<TVVariableRef> m_linkingBoolPanelStateKf;
    NightRefList m_unused;
};

// Stops the lamp's click interpolator when the node is left.
class w1_z03_lampe_livre final : public TVAIObject {
public:
    static constexpr std::string_view kKey = "w1_z03_lampe_livre";

    explicit w1_z03_lampe_livre(const TVBehaviourContext& context);
    void BindReferences() override;
    void Activate() override;
    void Deactivate() override;

private:
    std::unique_ptr<TVInterpolatorRef> m_clickInterpolator;
    NightRefList m_unused;
};

}  // namespace vt
