#pragma once
// The garden of Zazuvur by night, zone 04: the microscope whose lens picks
// its picture and the close-up it opens ("w1_z04_n110a"), the door towards
// the lamp ("w1_z04_n120") and the door of node 122 with its fireflies
// ("w1_z04_n122"), glows carried along flight paths while the butterflies are
// in. Each shows the saved state when its node is activated; none writes a
// variable.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/hierarchy/hierarchy_clip.h"
#include "core/hierarchy/hierarchy_rail.h"
#include "core/object/ai_object.h"
#include "game/ages/zazuvur/night_references.h"
#include "game/interface/billboards.h"
#include "render/hierarchy/clip_group.h"
#include "render/hierarchy/hierarchy_link.h"
#include "render/hierarchy/hotspot_hierarchy.h"
#include "render/video/video_surface.h"

namespace vt {

struct TVBehaviourContext;
class TVNodeDrawable;

// The microscope: lens 0, 1 or 2 shows its frame and opens the close-up of
// node 113, 112 or 114.
class w1_z04_n110a final : public TVAIObject {
public:
    static constexpr std::string_view kKey = "w1_z04_n110a";
    static constexpr std::size_t kLensStates = 3;

    explicit w1_z04_n110a(const TVBehaviourContext& context);
    void BindReferences() override;
    void Activate() override;

private:
    void UpdateLensHotspots();

    const TVBehaviourContext& m_context;
    std::unique_ptr<TVVideoSurfaceRef> m_microscopePanel;
    std::unique_ptr<TVBaseRef> m_microscopePanelState;
    std::vector<std::unique_ptr<TVVariableRef>> m_microscopePanelStateKf;
    std::unique_ptr<TVVideoSurfaceRef> m_leverPanel;
    std::unique_ptr<TVBaseRef> m_leverPanelState;
    std::unique_ptr<TVVariableRef> m_leverPanelStateKf;
    std::unique_ptr<TVVariableRef> m_lensStateVariable;
    std::unique_ptr<TVHotspotRef> m_hotspotTo112;
    std::unique_ptr<TVHotspotRef> m_hotspotTo113;
    std::unique_ptr<TVHotspotRef> m_hotspotTo114;
    NightRefList m_unused;
    std::string m_microscopeSubnode;
    std::vector<std::uint8_t> m_vertexForLensState = std::vector<std::uint8_t>(kLensStates);
    std::uint32_t m_railContextualState = 0;
    std::uint32_t m_railGrabState = 0;
    std::uint8_t m_lensState = 0;
};

// The door towards node 130: its way through open with the door.
class w1_z04_n120 final : public TVAIObject {
public:
    static constexpr std::string_view kKey = "w1_z04_n120";
    static constexpr std::size_t kLeaves = 2;

    explicit w1_z04_n120(const TVBehaviourContext& context);
    void BindReferences() override;
    void Activate() override;
    void Deactivate() override {}

private:
    const TVBehaviourContext& m_context;
    std::unique_ptr<TVHotspotRef> m_hotspotTo130;
    std::unique_ptr<TVVariableRef> m_doorOpenVariable;
    std::vector<std::unique_ptr<TVVideoSurfaceRef>> m_doorPanel;
    std::vector<std::unique_ptr<TVBaseRef>> m_doorPanelState;
    NightRefList m_unused;
};

// The door of node 122 and its fireflies: with the butterflies out the door
// stands open and no glow is drawn; with them in, each glow rides its
// carrier's box along the carrier's flight path, out of step with the others.
class w1_z04_n122 final : public TVAIObject {
public:
    static constexpr std::string_view kKey = "w1_z04_n122";
    // Flight paths are provided for this many carriers.
    static constexpr std::size_t kMaxFireflies = 10;
    static constexpr std::string_view kBoxNode = "firefly_box01";
    static constexpr std::int32_t kFireflyGroup = 4;
    static constexpr std::int32_t kDoorGroup = 3;
    static constexpr float kFadeSeconds = 1.0f;

    explicit w1_z04_n122(const TVBehaviourContext& context);
    void BindReferences() override;
    void Activate() override;
    // The set-up, in the first frame after each activation.
    void Tick() override;

private:
    void SetupFireflies();
    void SetupFirefly(std::size_t i, TVNodeDrawable& carrier, TVNodeDrawable& glow);
    void SetFireflyLayers();
    void Warn(bool& once, const std::string& text) const;

    const TVBehaviourContext& m_context;
    std::unique_ptr<TVVideoSurfaceRef> m_doorPanel;
    std::unique_ptr<TVBaseRef> m_doorPanelState;
    std::unique_ptr<TVVariableRef> m_doorPanelStateKfOpen;
    std::unique_ptr<TVVariableRef> m_butterflysOutVariable;
    std::unique_ptr<TVRailRef> m_rail;
    std::unique_ptr<TVLinkNodeRef> m_railHotspot;
    std::unique_ptr<TVInstancedClipGroupRef> m_multiActor;
    std::unique_ptr<TVInstancedClipGroupRef> m_multiActorLuci;
    std::unique_ptr<TVAnimClipRef> m_clip;
    std::vector<std::unique_ptr<TVAnimClipRef>> m_clipFlyIn;
    std::vector<std::unique_ptr<TVAnimClipRef>> m_clipFlyOut;
    std::unique_ptr<TVBaseRef> m_glowAi;
    float m_luciScalingFactor = 0;
    bool m_butterfliesOut = false;
    bool m_warnedCount = false;
    bool m_warnedBox = false;
    bool m_warnedTree = false;
    bool m_warnedGlowAi = false;
};

}  // namespace vt
