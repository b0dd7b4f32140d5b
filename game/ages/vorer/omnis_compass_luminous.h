#pragma once
// The last nodes of Vorer's south forest.
//
//   w2_z05_n130  the compass
//   w2_z05_n140  an omni idling at random, entering again whenever its
//                panel is in view and its entry has ended
//   w2_z05_n150  after the age key is won and the final joyride made, a
//                second omni and the idling one
//   w2_z05_n160  before the final joyride the joyride-gone layer and, while
//                the key is not won, the idling omni; after it only the way
//                to node 170 closed
//   w2_z05_n170  the luminous plant, which tells whether the age key was
//                won, the joyride node's camera limits (put back as found
//                when left), its two transition panels and the idling omni
//   w2_z05_n171  the luminous warming (LuminousWarmingBase): its win panel
//
// The idling omni draws its next idle video from its four (n160 from the
// three after the entry video). No variable is written.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/hierarchy/hierarchy_rail.h"
#include "core/loading/node_location.h"
#include "game/ages/vorer/forest_node.h"
#include "game/interface/node_transitions.h"
#include "render/hierarchy/hierarchy_link.h"
#include "render/hierarchy/hotspot_hierarchy.h"
#include "render/panorama/cube_node.h"
#include "render/video/video_surface.h"

namespace vt {

// A node with the omni that idles at random: its panel and four videos, the
// first its entry.
class OmniIdleNode : public ForestNode {
public:
    static constexpr std::size_t kIdleVideos = 4;

    void OnIdleStopped(TVBase* video, std::uint32_t tag);
    void OnOmniInView(TVBase* panel, std::uint32_t tag);

protected:
    enum class Entry { Once, WheneverSeen };
    OmniIdleNode(const TVBehaviourContext& context, Entry entry, bool optimised);
    void BindOmniIdleSet();
    // Shows the entry video and starts listening.
    void StartOmniIdle();
    // The index of the next idle video.
    virtual std::size_t NextIdle();

private:
    std::unique_ptr<TVVideoSurfaceRef> m_omni6_panel;
    std::array<std::unique_ptr<TVBaseRef>, kIdleVideos> m_omni6_panel_state;
    Entry m_entry;
    bool m_optimised;
};

class w2_z05_n130 final : public ForestNode {
public:
    static constexpr std::string_view kKey = "w2_z05_n130";

    explicit w2_z05_n130(const TVBehaviourContext& context);
    void BindReferences() override;
    void Activate() override;

private:
    std::unique_ptr<TVVideoSurfaceRef> m_boussole_panel;
    std::unique_ptr<TVBaseRef> m_boussole_panel_video;
};

class w2_z05_n140 final : public OmniIdleNode {
public:
    static constexpr std::string_view kKey = "w2_z05_n140";

    explicit w2_z05_n140(const TVBehaviourContext& context);
    void BindReferences() override;
    void Activate() override;
};

class w2_z05_n150 final : public OmniIdleNode {
public:
    static constexpr std::string_view kKey = "w2_z05_n150";

    explicit w2_z05_n150(const TVBehaviourContext& context);
    void BindReferences() override;
    void Activate() override;

private:
    std::unique_ptr<TVVideoSurfaceRef> m_omni_panel;
    std::unique_ptr<TVBaseRef> m_omni_panel_state;
    std::unique_ptr<TVVariableRef> m_finalJoyRideDone_variable;
    std::unique_ptr<TVVariableRef> m_AgeKeyWinState;
};

class w2_z05_n160 final : public OmniIdleNode {
public:
    static constexpr std::string_view kKey = "w2_z05_n160";

    explicit w2_z05_n160(const TVBehaviourContext& context);
    void BindReferences() override;
    void Activate() override;

protected:
    // One of the idle videos after the entry video.
    std::size_t NextIdle() override;

private:
    std::unique_ptr<TVVariableRef> m_finalJoyRideDone_variable;
    std::unique_ptr<TVVariableRef> m_AgeKeyWinState;
    std::unique_ptr<TVCubeNodeRef> m_layerDefault;
    std::unique_ptr<TVHotspotRef> m_w2_z05_n170_hs;
    std::string m_layerJoyrideGone;
};

class w2_z05_n170 final : public OmniIdleNode {
public:
    static constexpr std::string_view kKey = "w2_z05_n170";
    static constexpr TVNodeLocation kArrivalFrom{2, 5, 260};
    static constexpr TVTransitionDestination kToAgeKey{2, 5, 170};
    static constexpr TVTransitionDestination kToJoyride{2, 2, 50};
    static constexpr float kTransitionSpeed = 0.5f;
    static constexpr TVTransitionGroups kTransitionGroups{2, 3};

    explicit w2_z05_n170(const TVBehaviourContext& context);
    ~w2_z05_n170() override;
    void BindReferences() override;
    void Activate() override;
    // Arrived from node 260: the view turned within the node's limits.
    void Start() override;
    // The camera limits as they were found.
    void Deactivate() override;

    bool Won() const { return m_won; }
    const NodeTransitioner* AgeKeyTransition() const { return m_toAgeKey.get(); }
    const NodeTransitioner* JoyrideTransition() const { return m_toJoyride.get(); }

private:
    struct Limits {
        float pitchMin = 0, pitchMax = 0, yawMin = 0, yawMax = 0;
    };
    void MakeTransitions();
    void ShowPlant();

    std::unique_ptr<TVVideoSurfaceRef> m_luminou_panel;
    std::unique_ptr<TVBaseRef> m_luminou_panel_texture;
    std::unique_ptr<TVBaseRef> m_luminou_panel_texture_fin;
    std::unique_ptr<TVVariableRef> m_AgeKeyWinState;
    std::unique_ptr<TVVariableRef> m_AgeKeyGoneState;
    std::unique_ptr<TVVideoSurfaceRef> m_transitionagekey_panel;
    std::unique_ptr<TVBaseRef> m_transitionagekey_panel_state;
    std::unique_ptr<TVVideoSurfaceRef> m_joyride_panel;
    std::unique_ptr<TVBaseRef> m_joyride_panel_state;
    float m_minPitch = 0, m_maxPitch = 0, m_minYaw = 0, m_maxYaw = 0;
    float m_yaw = 0, m_pitch = 0;
    std::unique_ptr<TVVariableRef> m_finalJoyRideDone_variable;
    std::unique_ptr<TVLinkNodeRef> m_lever_geo;

    Limits m_found;
    bool m_active = false;
    bool m_won = false;
    std::unique_ptr<NodeTransitioner> m_toAgeKey;
    std::unique_ptr<NodeTransitioner> m_toJoyride;
};

class LuminousWarmingBase : public ForestNode {
public:
    static constexpr std::size_t kPreviousNodes = 3;

    explicit LuminousWarmingBase(const TVBehaviourContext& context);
    void BindReferences() override;
    void Activate() override;

private:
    std::unique_ptr<TVVariableRef> m_AgeKeyWinState;
    std::uint32_t m_nbrWarming = 0;
    std::unique_ptr<TVLinkNodeRef> m_WarmingHotspot;
    std::unique_ptr<TVRailRef> m_WarmingRail;
    std::unique_ptr<TVLinkNodeRef> m_FaceHotspot;
    std::uint32_t m_maxToleranceAngle = 0;
    std::unique_ptr<TVVideoSurfaceRef> m_luminouReset_panel;
    std::unique_ptr<TVBaseRef> m_luminouReset_panel_video;
    std::unique_ptr<TVVideoSurfaceRef> m_luminouWin1_panel;
    std::unique_ptr<TVBaseRef> m_luminouWin1_panel_video;
    std::unique_ptr<TVVideoSurfaceRef> m_luminouWait_panel;
    std::unique_ptr<TVBaseRef> m_luminouWait_panel_video;
    std::array<std::uint32_t, kPreviousNodes> m_prevNode{};
    float m_railSensibility = 0;
    std::unique_ptr<TVLinkNodeRef> m_FakeRailHotspot;
};

class w2_z05_n171 final : public LuminousWarmingBase {
public:
    static constexpr std::string_view kKey = "w2_z05_n171";
    using LuminousWarmingBase::LuminousWarmingBase;
};

}  // namespace vt
