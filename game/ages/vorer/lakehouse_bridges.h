#pragma once
// The nodes around Vorer's lakehouse where the bridge can be lowered, each a
// bridge mechanism: when its node has loaded it runs the node data's block
// for the bridge up or down, then shows its own parts in that state.
//
//   w2_z06_n010  the bone mechanism beside the bridge: the counterweight
//                swings while the bridge is down, the fourteen bread-box
//                lids show raised, the handle shows, and each of the five
//                bones stands at its saved place, video and rail
//   w2_z06_n020, w2_z06_n040
//                the crossing between nodes 020 and 030, open only while
//                the bridge is down
//   w2_z06_n050  the bridge's pull handle
//   w2_z06_n060  the block alone
//
// The puzzle itself (symbols, winning numbers, blocking positions, winning
// combinations) is run by the node data's rails and blocks; its members are
// bound so that every line is accepted, and only the look is set up here.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "core/hierarchy/hierarchy_rail.h"
#include "game/ages/vorer/bridge_mechanisms.h"
#include "render/hierarchy/hierarchy_link.h"
#include "render/hierarchy/hotspot_hierarchy.h"
#include "render/video/video_surface.h"

namespace vt {

// Where a bone's rail stands for a bone at frame `frame` of a video of
// `frameCount` frames: the fraction of the video, and the rail's start for a
// frame past the end or a video without frames.
float BoneRailPosition(std::uint32_t frame, std::uint32_t frameCount);

// What every lakehouse node does: Activate joins Start to the node-loaded
// event for the object's life; Start runs the bridge's block, then the
// node's own part.
class LakehouseBridgeNode : public BridgeMechanismBase {
public:
    void Activate() override;
    void Start() override;

protected:
    using BridgeMechanismBase::BridgeMechanismBase;
    virtual void ShowNode() {}
};

class w2_z06_n010 final : public LakehouseBridgeNode {
public:
    static constexpr std::string_view kKey = "w2_z06_n010";
    static constexpr std::size_t kBones = 5;
    static constexpr std::size_t kLids = 14;
    static constexpr std::size_t kSymbols = 8;
    static constexpr std::size_t kBridgePanels = 2;
    static constexpr std::size_t kWinningCombinations = 3;
    static constexpr std::size_t kCounterweightFrames = 3;
    // The counterweight's key frame from which it swings while the bridge is down.
    static constexpr std::size_t kSwingKeyFrame = 2;
    // The video manager keeps the swinging counterweight.
    static constexpr std::uint32_t kSwingOptimizationType = 3;

    explicit w2_z06_n010(const TVBehaviourContext& context);
    void BindReferences() override;

private:
    void ShowNode() override;
    void ShowCounterweight(bool bridgeDown);
    void ShowBones();

    template <typename Ref, std::size_t N>
    using Refs = std::array<std::unique_ptr<Ref>, N>;

    std::array<std::uint32_t, kSymbols> m_SymbolStop{};
    Refs<TVVideoSurfaceRef, kBones> m_BonesPanel;
    Refs<TVBaseRef, kBones> m_BonesVideo;
    Refs<TVRailRef, kBones> m_BonesGrabGeometry;
    Refs<TVLinkNodeRef, kBones> m_BonesGrabHotspot;
    float m_BonesBlockingRailMax = 0;
    std::unique_ptr<TVRailRef> m_HandleGrabGeometry;
    std::unique_ptr<TVLinkNodeRef> m_HandleGrabHotspot;
    float m_HandleBlockingPos = 0;
    float m_HandleBlockingPosAlreadyWin = 0;
    std::array<std::uint32_t, kBones> m_WinningNumber{};
    Refs<TVVideoSurfaceRef, kBridgePanels> m_BridgePanel;
    std::unique_ptr<TVBaseRef> m_BridgeVideoLoose;
    std::unique_ptr<TVBaseRef> m_BridgeVideoWin;
    std::uint32_t m_WinningDelta = 0;
    std::unique_ptr<TVVideoSurfaceRef> m_HandlePanel;
    std::unique_ptr<TVBaseRef> m_HandleVideoWin;
    Refs<TVVariableRef, kBones> m_BonesGlobalState;
    Refs<TVCommandBlockRef, kWinningCombinations> m_WinningCombination;
    Refs<TVVideoSurfaceRef, kLids> m_BoiteAPainPanels;
    Refs<TVBaseRef, kLids> m_BoiteAPainBloque;
    Refs<TVBaseRef, kLids> m_BoiteAPainLeve;
    std::unique_ptr<TVHotspotRef> m_h_to_w2_z06_n011;
    std::unique_ptr<TVVideoSurfaceRef> m_contrepoid_panel;
    std::unique_ptr<TVBaseRef> m_contrepoid_panel_state;
    Refs<TVVariableRef, kCounterweightFrames> m_contrepoid_panel_state_kf;
};

// The way from node 020 to node 030.
class w2_z06_n020 final : public LakehouseBridgeNode {
public:
    static constexpr std::string_view kKey = "w2_z06_n020";

    explicit w2_z06_n020(const TVBehaviourContext& context);
    void BindReferences() override;

private:
    void ShowNode() override;

    std::unique_ptr<TVHotspotRef> m_MovingFromZ6N20ToZ6N30;
};

// The way back from node 030 to node 020.
class w2_z06_n040 final : public LakehouseBridgeNode {
public:
    static constexpr std::string_view kKey = "w2_z06_n040";

    explicit w2_z06_n040(const TVBehaviourContext& context);
    void BindReferences() override;

private:
    void ShowNode() override;

    std::unique_ptr<TVHotspotRef> m_MovingFromZ6N30ToZ6N20;
};

class w2_z06_n050 final : public LakehouseBridgeNode {
public:
    static constexpr std::string_view kKey = "w2_z06_n050";
    static constexpr std::size_t kBridgeParts = 2;

    explicit w2_z06_n050(const TVBehaviourContext& context);
    void BindReferences() override;

private:
    void ShowNode() override;

    std::unique_ptr<TVVideoSurfaceRef> m_ManettePanel;
    std::unique_ptr<TVBaseRef> m_ManetteVideo;
    std::unique_ptr<TVRailRef> m_ManetteGeometry;
    std::unique_ptr<TVLinkNodeRef> m_ManetteHotspot;
    float m_ManetteBlockingPos = 0;
    float m_BridgeWinningPos = 0;
    std::unique_ptr<TVCommandBlockRef> m_PullDownBridgeCommandBlock;
    std::array<std::unique_ptr<TVVideoSurfaceRef>, kBridgeParts> m_BridgePanel;
    std::array<std::unique_ptr<TVBaseRef>, kBridgeParts> m_BridgeVideo;
};

class w2_z06_n060 final : public LakehouseBridgeNode {
public:
    static constexpr std::string_view kKey = "w2_z06_n060";

    explicit w2_z06_n060(const TVBehaviourContext& context);
};

}  // namespace vt
