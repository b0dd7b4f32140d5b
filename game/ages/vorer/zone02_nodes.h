#pragma once
// Vorer's zone 02 nodes. Each but the electric sound rebuilds what its node
// shows from the game state when activated (the two mailbox nodes one frame
// later) and does nothing afterwards:
//
//   w2_z02_n010           fog horn, linking book on its podium, mailbox
//   w2_z02_n012           linking book close-up and the fly-by view
//   w2_z02_n020           mailbox
//   w2_z02_n070           the rock that can be pulled and the crab
//   w2_z02_n190           parasail, plant and the panorama layers after the
//                         joyride
//   w2_z02_n230           the plan
//   w2_z02_breaking_wall  the wall that can be broken
//   w2_z02_electricsnd    an electric sound at random intervals, as long as
//                         the object lives
//
// Every member the node data names is bound, also those no step uses. None
// of them writes a variable.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/hierarchy/hierarchy_rail.h"
#include "core/object/base_ref.h"
#include "core/services/sound_services.h"
#include "game/ages/vorer/vorer_node.h"
#include "render/hierarchy/hierarchy_link.h"
#include "render/hierarchy/hotspot_hierarchy.h"
#include "render/panorama/cube_node.h"
#include "render/video/video_surface.h"

namespace vt {

class w2_z02_n010 final : public VorerNode {
public:
    static constexpr std::string_view kKey = "w2_z02_n010";
    // The fog horn's rail: every segment's second word, then its first.
    static constexpr float kFogHornWord2 = 0.0f;
    static constexpr float kFogHornSensitivity = 0.1f;
    // The nodes (of world 2, zone 2) after which the podium shows the book's picture.
    static constexpr std::uint16_t kBookFromFirst = 11;
    static constexpr std::uint16_t kBookFromLast = 13;

    explicit w2_z02_n010(const TVBehaviourContext& context);
    void BindReferences() override;
    // The fog horn now, the mailbox and the book at the next frame.
    void Activate() override;

private:
    void OnFirstFrame();
    bool BookPictureShown() const;

    std::unique_ptr<TVVideoSurfaceRef> m_foghorn_panel;
    std::unique_ptr<TVVideoSurfaceRef> m_linkingbook_panel;
    std::unique_ptr<TVVideoSurfaceRef> m_mailbox_panel;
    std::unique_ptr<TVBaseRef> m_foghorn_panel_video;
    std::unique_ptr<TVBaseRef> m_linkingbook_panel_video;
    std::unique_ptr<TVBaseRef> m_linkingbook_panel_texture;
    std::unique_ptr<TVBaseRef> m_mailbox_panel_video;
    std::unique_ptr<TVVariableRef> m_mailbox_last_frame;
    std::unique_ptr<TVLinkNodeRef> m_fogHornHotspot;
    std::unique_ptr<TVLinkNodeRef> m_mailboxHotspot;
    std::unique_ptr<TVRailRef> m_fogHornRail;
    std::unique_ptr<TVRailRef> m_mailboxRail;
    std::unique_ptr<TVHotspotRef> m_h_to_w2_z02_n011;
    std::unique_ptr<TVHotspotRef> m_h_to_w2_z02_n012;
    std::unique_ptr<TVVariableRef> m_podiumup_variable;
    std::unique_ptr<TVVariableRef> m_mailBox_open_variable;
    std::unique_ptr<TVVariableRef> m_last_node_variable;
};

class w2_z02_n012 final : public VorerNode {
public:
    static constexpr std::string_view kKey = "w2_z02_n012";
    static constexpr std::size_t kFlybyStates = 2;

    explicit w2_z02_n012(const TVBehaviourContext& context);
    void BindReferences() override;
    void Activate() override;

private:
    std::unique_ptr<TVRailRef> m_rail_book;
    std::unique_ptr<TVLinkNodeRef> m_hotspotRailBook;
    std::unique_ptr<TVVideoSurfaceRef> m_linking_book_panel;
    std::unique_ptr<TVVideoSurfaceRef> m_flyby_panel;
    std::unique_ptr<TVVideoSurfaceRef> m_flyby_fullscreen_panel;
    std::unique_ptr<TVBaseRef> m_linking_book_panel_state;
    std::array<std::unique_ptr<TVBaseRef>, kFlybyStates> m_flyby_panel_state;
    std::unique_ptr<TVBaseRef> m_flyby_fullscreen_panel_state;
    std::unique_ptr<TVVariableRef> m_linking_book_panel_state_kf;
    std::unique_ptr<TVHotspotRef> m_h_to_w4_z01_n010;
};

class w2_z02_n020 final : public VorerNode {
public:
    static constexpr std::string_view kKey = "w2_z02_n020";

    explicit w2_z02_n020(const TVBehaviourContext& context);
    void BindReferences() override;
    // The mailbox at the next frame.
    void Activate() override;

private:
    void OnFirstFrame();

    std::unique_ptr<TVVideoSurfaceRef> m_mailbox_panel;
    std::unique_ptr<TVBaseRef> m_mailbox_panel_video;
    std::unique_ptr<TVVariableRef> m_mailbox_last_frame;
    std::unique_ptr<TVLinkNodeRef> m_mailboxHotspot;
    std::unique_ptr<TVRailRef> m_mailboxRail;
    std::unique_ptr<TVHotspotRef> m_h_to_w2_z02_n021;
    std::unique_ptr<TVVariableRef> m_mailBox_open_variable;
};

class w2_z02_n070 final : public VorerNode {
public:
    static constexpr std::string_view kKey = "w2_z02_n070";
    static constexpr std::size_t kRockStates = 2;
    // The crab state that has left the rock free; every other keeps it.
    static constexpr std::uint32_t kCrabGone = 3;

    explicit w2_z02_n070(const TVBehaviourContext& context);
    void BindReferences() override;
    void Activate() override;

private:
    std::unique_ptr<TVHotspotRef> m_h_to_w2_z02_n071;
    std::unique_ptr<TVVideoSurfaceRef> m_rock_panel;
    std::array<std::unique_ptr<TVBaseRef>, kRockStates> m_rock_panel_state;
    std::unique_ptr<TVVariableRef> m_rock_panel_state_kf;
    std::unique_ptr<TVBaseRef> m_crab_panel_state;
    std::unique_ptr<TVVideoSurfaceRef> m_crab_panel;
    std::unique_ptr<TVRailRef> m_rock_rail;
    std::unique_ptr<TVLinkNodeRef> m_rock_hotspot;
    std::unique_ptr<TVVariableRef> m_rock_pulledVariable;
    std::unique_ptr<TVVariableRef> m_crab_stateVariable;
};

class w2_z02_n190 final : public VorerNode {
public:
    static constexpr std::string_view kKey = "w2_z02_n190";
    static constexpr std::size_t kPlantVideos = 2;
    // The optimisation type of the two moving videos.
    static constexpr std::uint32_t kMovingType = 3;

    explicit w2_z02_n190(const TVBehaviourContext& context);
    // Also reads the two layer states, while the member table lives.
    void BindReferences() override;
    void Activate() override;

    // The layer states before and after the joyride, as read.
    const std::string& LayerBefore() const { return m_layerBefore; }
    const std::string& LayerAfter() const { return m_layerAfter; }

private:
    void SetLayer(const std::string& state) const;

    std::unique_ptr<TVHotspotRef> m_h_to_w2_z12_n010;
    std::unique_ptr<TVHotspotRef> m_h_to_w2_z02_n230;
    std::unique_ptr<TVVideoSurfaceRef> m_parasail_panel;
    std::unique_ptr<TVVideoSurfaceRef> m_plante_panel;
    std::unique_ptr<TVVideoSurfaceRef> m_parasail_shaking_panel;
    std::unique_ptr<TVBaseRef> m_parasail_panel_video;
    std::array<std::unique_ptr<TVBaseRef>, kPlantVideos> m_plante_panel_video;
    std::unique_ptr<TVBaseRef> m_parasail_shaking_panel_video;
    std::unique_ptr<TVCubeNodeRef> m_layer_default;
    std::unique_ptr<TVVariableRef> m_joyrideDoneVariable;
    std::string m_layerBefore;
    std::string m_layerAfter;
};

class w2_z02_n230 final : public VorerNode {
public:
    static constexpr std::string_view kKey = "w2_z02_n230";
    static constexpr std::size_t kPlanPanels = 2;

    explicit w2_z02_n230(const TVBehaviourContext& context);
    void BindReferences() override;
    void Activate() override;

private:
    std::array<std::unique_ptr<TVVideoSurfaceRef>, kPlanPanels> m_plan_panel;
    std::array<std::unique_ptr<TVBaseRef>, kPlanPanels> m_plan_panel_state;
    std::unique_ptr<TVRailRef> m_plan_rail;
    std::unique_ptr<TVLinkNodeRef> m_plan_hotspot;
    std::uint32_t m_plan_fps = 0;
};

class w2_z02_breaking_wall final : public VorerNode {
public:
    static constexpr std::string_view kKey = "w2_z02_breaking_wall";

    explicit w2_z02_breaking_wall(const TVBehaviourContext& context);
    void BindReferences() override;
    void Activate() override;

private:
    std::unique_ptr<TVVideoSurfaceRef> m_wall_panel;
    std::unique_ptr<TVBaseRef> m_wall_panel_video;
    std::unique_ptr<TVVariableRef> m_wall_panel_video_kf;
    std::unique_ptr<TVVariableRef> m_wall_broken_variable;
    std::unique_ptr<TVHotspotRef> m_h_to_w2_z02_n013;
};

class w2_z02_electricsnd final : public VorerNode {
public:
    static constexpr std::string_view kKey = "w2_z02_electricsnd";
    // The data gives the bounds in milliseconds.
    static constexpr float kMillisecondsPerSecond = 1000.0f;

    explicit w2_z02_electricsnd(const TVBehaviourContext& context);
    void BindReferences() override;
    // Joins the frame hook and turns the bounds into seconds; the loader
    // activates a node's objects once.
    void Activate() override;
    // At most one play a frame: when the countdown has run out, the sound
    // plays and a new countdown in [min, max) starts (bounds 0 and 0: every
    // frame; max below min: in (max, min]).
    void Tick() override;

    float MinSeconds() const { return m_min_timer_length; }
    float MaxSeconds() const { return m_max_timer_length; }

private:
    std::unique_ptr<TVTypedRef<TVSoundObject>> m_electric_sound;
    float m_min_timer_length = 0;
    float m_max_timer_length = 0;
    float m_countdown = 0;
};

}  // namespace vt
