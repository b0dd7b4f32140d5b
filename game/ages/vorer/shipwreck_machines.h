#pragma once
// The shipwreck's crate and cannonball machines. Four shared game-state
// variables say where the crate is (0 below, 1 on the elevator, 2 above),
// how many cannonballs are in the crate and in the elevator's basket (0 to
// 4), and whether the elevator is up; each node rebuilds what it shows from
// them every time it is activated, and does nothing else: no events, no
// writes, nothing kept between activations.
//
//   w2_z01_n040  the cannonballs and the crate
//   w2_z01_n050  the deck layers and the crate
//   w2_z01_n070  the winch, lever, locks, counterweights and the crate
//   w2_z01_n080  cannonballs put into and taken out of the crate
//   w2_z01_n100  the winch, lever, locks, crate and the bridge's layers
//
// Every member the node data names is bound, also those no step uses, so
// that each line is accepted. A state value that indexes no entry of an
// array (negative, or past its end) shows nothing from that array: the panel
// keeps what the earlier steps left, and the value is logged once.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/hierarchy/hierarchy_clip.h"
#include "core/hierarchy/hierarchy_rail.h"
#include "core/object/base_ref.h"
#include "game/ages/vorer/vorer_node.h"
#include "render/hierarchy/hierarchy_link.h"
#include "render/hierarchy/hotspot_hierarchy.h"
#include "render/panorama/cube_node.h"
#include "render/video/video_surface.h"

namespace vt {

// What the shipwreck's nodes share over every Vorer node's reads: the
// checked look-up of a state value in an array, and the panel and layer
// steps.
class ShipwreckNode : public VorerNode {
protected:
    explicit ShipwreckNode(const TVBehaviourContext& context);

    template <typename Ref, std::size_t N>
    using Refs = std::array<std::unique_ptr<Ref>, N>;

    // Whether an array of `size` has the entry `value`; a value without one
    // is logged once per `state` and object.
    bool HasEntry(std::int32_t value, std::size_t size, std::string_view state);
    // Shows the entry `value` of `videos` on the panel; a value without one
    // leaves the panel as it is.
    template <std::size_t N>
    void ShowEntry(const std::unique_ptr<TVVideoSurfaceRef>& panel, const Refs<TVBaseRef, N>& videos,
                   std::int32_t value, std::string_view state)
    {
        if (HasEntry(value, N, state))
            Show(panel, Target(videos[static_cast<std::size_t>(value)]));
    }

    // GeometrySetVisibility false, CubeLayerSetState.
    static void Hide(const std::unique_ptr<TVVideoSurfaceRef>& panel);
    void SetLayer(const std::unique_ptr<TVCubeNodeRef>& cube, const std::string& state) const;
};

class w2_z01_n040 final : public ShipwreckNode {
public:
    static constexpr std::string_view kKey = "w2_z01_n040";
    static constexpr std::size_t kBallMoves = 4;
    static constexpr std::size_t kCrateStates = 5;
    static constexpr std::size_t kCratePositions = 2;
    // The balls state that empties the cannonball panel.
    static constexpr std::int32_t kAllBallsIn = 4;

    explicit w2_z01_n040(const TVBehaviourContext& context);
    void BindReferences() override;
    void Activate() override;

private:
    void ShowBalls(std::int32_t balls);

    Refs<TVLinkNodeRef, kBallMoves> m_tobox_hs;
    Refs<TVRailRef, kBallMoves> m_tobox_rail;
    std::unique_ptr<TVLinkNodeRef> m_frombox_hs;
    std::unique_ptr<TVRailRef> m_frombox_rail;
    Refs<TVLinkNodeRef, kCratePositions> m_crate_hs;
    Refs<TVRailRef, kCratePositions> m_crate_rail;
    std::unique_ptr<TVVideoSurfaceRef> m_boulet040_panel;
    Refs<TVBaseRef, kBallMoves> m_boulet040_panel_state_static;
    Refs<TVBaseRef, kBallMoves> m_boulet040_panel_state_in;
    Refs<TVBaseRef, kBallMoves> m_boulet040_panel_state_out;
    Refs<TVVariableRef, kBallMoves> m_boulet040_panel_state_in_maxkf;
    Refs<TVVariableRef, kBallMoves> m_boulet040_panel_state_out_maxkf;
    std::unique_ptr<TVVideoSurfaceRef> m_box040_panel;
    Refs<TVBaseRef, kCrateStates> m_box040_panel_state;
    Refs<TVVariableRef, kCrateStates> m_box040_panel_state_halfIn_maxkf;
    Refs<TVVariableRef, kCrateStates> m_box040_panel_state_out_maxkf;
    Refs<TVVariableRef, kCrateStates> m_box040_panel_state_halfOut_maxkf;
    std::unique_ptr<TVVariableRef> m_crateState_variable;
    std::unique_ptr<TVVariableRef> m_ballsState_variable;
    std::unique_ptr<TVHandRef> m_hand;
    std::unique_ptr<TVAnimClipRef> m_railGrabStartClip;
    std::unique_ptr<TVAnimClipRef> m_railGrabEndClip;
};

class w2_z01_n050 final : public ShipwreckNode {
public:
    static constexpr std::string_view kKey = "w2_z01_n050";
    static constexpr std::size_t kCrateStates = 2;

    explicit w2_z01_n050(const TVBehaviourContext& context);
    void BindReferences() override;
    void Activate() override;

private:
    std::unique_ptr<TVHotspotRef> m_hs_w2_z01_n030;
    std::unique_ptr<TVVideoSurfaceRef> m_box_panel;
    Refs<TVBaseRef, kCrateStates> m_box_panel_state;
    std::unique_ptr<TVCubeNodeRef> m_layer;
    std::string m_layerPontHaut;
    std::string m_layerPontBas;
    std::unique_ptr<TVVariableRef> m_crateState_variable;
    std::unique_ptr<TVVariableRef> m_elevatorState_variable;
};

class w2_z01_n070 final : public ShipwreckNode {
public:
    static constexpr std::string_view kKey = "w2_z01_n070";
    static constexpr std::size_t kCratePositions = 2;
    static constexpr std::size_t kLocks = 4;
    static constexpr std::size_t kCounterweights = 3;
    static constexpr std::size_t kCounterweightStates = 4;
    static constexpr std::size_t kCrateStates = 5;
    // The elevator balls state without cannonballs shown in the crate.
    static constexpr std::int32_t kNoCrateBalls = 4;

    explicit w2_z01_n070(const TVBehaviourContext& context);
    void BindReferences() override;
    void Activate() override;

private:
    std::unique_ptr<TVLinkNodeRef> m_winch_hs;
    std::unique_ptr<TVLinkNodeRef> m_lock_hs;
    std::unique_ptr<TVLinkNodeRef> m_lever_hs;
    std::unique_ptr<TVRailRef> m_winch_rail;
    std::unique_ptr<TVRailRef> m_lever_rail;
    Refs<TVLinkNodeRef, kCratePositions> m_crate_hs;
    Refs<TVRailRef, kCratePositions> m_crate_rail;
    std::unique_ptr<TVVideoSurfaceRef> m_lever_panel;
    std::unique_ptr<TVBaseRef> m_lever_panel_state;
    std::unique_ptr<TVVariableRef> m_lever_panel_state_kf_down;
    Refs<TVVideoSurfaceRef, kLocks> m_lock_panel;
    Refs<TVBaseRef, kLocks> m_lock_panel_state;
    std::unique_ptr<TVVideoSurfaceRef> m_winch_panel;
    std::unique_ptr<TVBaseRef> m_winch_panel_state;
    Refs<TVVideoSurfaceRef, kCounterweights> m_counterweights_panel;
    // Counterweight by counterweight, each state by state.
    Refs<TVBaseRef, kCounterweights * kCounterweightStates> m_counterweights_panel_state;
    std::unique_ptr<TVVideoSurfaceRef> m_box_panel;
    Refs<TVBaseRef, kCrateStates> m_box_panel_state;
    Refs<TVVariableRef, kCrateStates> m_box_panel_state_halfIn_maxkf;
    Refs<TVVariableRef, kCrateStates> m_box_panel_state_out_maxkf;
    Refs<TVVariableRef, kCrateStates> m_box_panel_state_halfOut_maxkf;
    std::unique_ptr<TVVideoSurfaceRef> m_crateBalls_panel;
    Refs<TVBaseRef, kCrateStates> m_crateBalls_panel_state;
    std::unique_ptr<TVVariableRef> m_crateState_variable;
    std::unique_ptr<TVVariableRef> m_elevatorBallsState_variable;
    std::unique_ptr<TVVariableRef> m_ballsState_variable;
    std::unique_ptr<TVBaseRef> m_transitionTo_w2_z01_n100_res;
};

class w2_z01_n080 final : public ShipwreckNode {
public:
    static constexpr std::string_view kKey = "w2_z01_n080";
    static constexpr std::size_t kBallMoves = 4;
    // The balls state from which a cannonball can only be taken back.
    static constexpr std::int32_t kTakeBack = 4;

    explicit w2_z01_n080(const TVBehaviourContext& context);
    void BindReferences() override;
    void Activate() override;

private:
    Refs<TVLinkNodeRef, kBallMoves> m_tobox_hs;
    Refs<TVRailRef, kBallMoves> m_tobox_rail;
    std::unique_ptr<TVLinkNodeRef> m_frombox_hs;
    std::unique_ptr<TVRailRef> m_frombox_rail;
    std::unique_ptr<TVVideoSurfaceRef> m_boulet080_panel;
    std::unique_ptr<TVVideoSurfaceRef> m_box080_panel;
    std::unique_ptr<TVVideoSurfaceRef> m_crateBalls080_panel;
    Refs<TVBaseRef, kBallMoves> m_boulet080_panel_state_in;
    Refs<TVBaseRef, kBallMoves> m_boulet080_panel_state_out;
    Refs<TVVariableRef, kBallMoves> m_boulet080_panel_state_in_maxkf;
    Refs<TVVariableRef, kBallMoves> m_boulet080_panel_state_out_maxkf;
    std::unique_ptr<TVBaseRef> m_box080_panel_state_out;
    Refs<TVBaseRef, kBallMoves> m_crateBalls080_panel_state;
    std::unique_ptr<TVVariableRef> m_ballsState_variable;
    std::unique_ptr<TVVariableRef> m_crateState_variable;
    std::unique_ptr<TVVariableRef> m_elevatorBallsState_variable;
    std::unique_ptr<TVHandRef> m_hand;
    std::unique_ptr<TVAnimClipRef> m_railGrabStartClip;
    std::unique_ptr<TVAnimClipRef> m_railGrabEndClip;
};

class w2_z01_n100 final : public ShipwreckNode {
public:
    static constexpr std::string_view kKey = "w2_z01_n100";
    static constexpr std::size_t kCratePositions = 2;
    static constexpr std::size_t kLocks = 4;
    static constexpr std::size_t kCrateStates = 3;
    static constexpr std::size_t kTransitions = 2;
    // With the crate above and this many balls in the basket, the machine is done.
    static constexpr std::int32_t kMachineDone = 2;

    explicit w2_z01_n100(const TVBehaviourContext& context);
    void BindReferences() override;
    void Activate() override;

private:
    std::unique_ptr<TVLinkNodeRef> m_winch_hs;
    std::unique_ptr<TVLinkNodeRef> m_lock_hs;
    Refs<TVLinkNodeRef, kCratePositions> m_crate_hs;
    Refs<TVRailRef, kCratePositions> m_crate_rail;
    std::unique_ptr<TVLinkNodeRef> m_lever_hs;
    std::unique_ptr<TVRailRef> m_lever_rail;
    std::unique_ptr<TVHotspotRef> m_node050_hs;
    std::unique_ptr<TVVideoSurfaceRef> m_lever_panel;
    std::unique_ptr<TVBaseRef> m_lever_panel_state;
    std::unique_ptr<TVVariableRef> m_lever_panel_state_kf_down;
    Refs<TVVideoSurfaceRef, kLocks> m_lock_panel;
    Refs<TVBaseRef, kLocks> m_lock_panel_state;
    std::unique_ptr<TVVideoSurfaceRef> m_box_panel;
    Refs<TVBaseRef, kCrateStates> m_box_panel_state;
    Refs<TVVariableRef, 2> m_box_panel_state_outStart_maxkf;
    Refs<TVVariableRef, 2> m_box_panel_state_halfIn_maxkf;
    Refs<TVVariableRef, kCrateStates> m_box_panel_state_out_maxkf;
    Refs<TVVariableRef, kCrateStates> m_box_panel_state_halfOut_maxkf;
    std::unique_ptr<TVVideoSurfaceRef> m_fullscreen_panel;
    std::unique_ptr<TVBaseRef> m_fullscreen_panel_state;
    std::unique_ptr<TVVariableRef> m_crateState_variable;
    std::unique_ptr<TVVariableRef> m_elevatorBallsState_variable;
    std::unique_ptr<TVVariableRef> m_elevatorState_variable;
    std::unique_ptr<TVCubeNodeRef> m_layer_default;
    std::string m_bridgeDownTextureSet;
    std::string m_bridgeUpTextureSet;
    Refs<TVBaseRef, kTransitions> m_transitionTo_w2_z01_n070_res;
};

}  // namespace vt
