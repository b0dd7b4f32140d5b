#pragma once
// The fruit tree of Vorer's forest and the two omnis under it.
//
//   w2_z12_n200    the tree, the fruit and the omnis as the saved scene
//                  leaves them: until the predator's first visit the fruit
//                  lies where it was pushed (or has been taken), and while
//                  the omnis stay they idle, omni 1 only while the fruit
//                  hangs in the tree
//   w2_z12_n210    the neighbouring node: binds its members, does nothing
//   w2_z12_timer   the scene's timer: binds its members, does nothing
//
// No variable is written; a saved fruit place outside 0..1 is held within it
// and logged once.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "core/hierarchy/hierarchy_rail.h"
#include "core/script/command_block.h"
#include "game/ages/vorer/forest_node.h"
#include "render/hierarchy/hierarchy_link.h"
#include "render/hierarchy/hotspot_hierarchy.h"
#include "render/video/video_surface.h"

namespace vt {

class w2_z12_n200 final : public ForestNode {
public:
    static constexpr std::string_view kKey = "w2_z12_n200";
    static constexpr std::size_t kOmni1Videos = 4;
    static constexpr std::size_t kOmni2Videos = 3;
    static constexpr std::size_t kFruitVideos = 3;

    explicit w2_z12_n200(const TVBehaviourContext& context);
    void BindReferences() override;
    void Activate() override;

    // Stop handlers of the omnis' videos, tagged with the video's index.
    void OnOmni1Stopped(TVBase* video, std::uint32_t index);
    void OnOmni2Stopped(TVBase* video, std::uint32_t index);

    bool Left() const { return m_left; }
    bool FruitOnGround() const { return m_fruitOnGround; }
    float FruitPosition() const { return m_fruitPosition; }

private:
    template <typename Ref, std::size_t N>
    using Refs = std::array<std::unique_ptr<Ref>, N>;

    void ShowFruit(bool shown);
    void EnableGrab(bool enabled);

    std::unique_ptr<TVVariableRef> m_predFirstTimeName;
    std::unique_ptr<TVVariableRef> m_n200ActionStartName;
    std::unique_ptr<TVVariableRef> m_n200LeaveName;
    std::unique_ptr<TVVariableRef> m_n200FruitOmniName;
    std::unique_ptr<TVVariableRef> m_n200FruitOnGroundName;
    std::unique_ptr<TVVariableRef> m_posFruitName;
    std::unique_ptr<TVVideoSurfaceRef> m_panelOmni1;
    Refs<TVBaseRef, kOmni1Videos> m_videoOmni1;
    std::unique_ptr<TVVideoSurfaceRef> m_panelOmni2;
    Refs<TVBaseRef, kOmni2Videos> m_videoOmni2;
    std::unique_ptr<TVVideoSurfaceRef> m_panelTree;
    std::unique_ptr<TVBaseRef> m_videoTree;
    std::unique_ptr<TVVideoSurfaceRef> m_panelFruit;
    Refs<TVBaseRef, kFruitVideos> m_videoFruit;
    std::unique_ptr<TVRailRef> m_rail;
    std::unique_ptr<TVLinkNodeRef> m_hotspot;

    bool m_left = false;
    bool m_fruitOnGround = false;
    float m_fruitPosition = 0;
};

class w2_z12_n210 final : public ForestNode {
public:
    static constexpr std::string_view kKey = "w2_z12_n210";

    explicit w2_z12_n210(const TVBehaviourContext& context);
    void BindReferences() override;

private:
    std::unique_ptr<TVVariableRef> m_predFirstTimeName;
    std::unique_ptr<TVVariableRef> m_omniLeave;
    std::unique_ptr<TVVideoSurfaceRef> m_panelOmni1;
    std::unique_ptr<TVBaseRef> m_videoOmni1;
    std::unique_ptr<TVVideoSurfaceRef> m_panelOmni2;
    std::unique_ptr<TVBaseRef> m_videoOmni2;
    std::unique_ptr<TVVideoSurfaceRef> m_panelPred;
    std::unique_ptr<TVBaseRef> m_videoPred;
    std::unique_ptr<TVVariableRef> m_predKeyFrame;
    std::unique_ptr<TVVariableRef> m_omni2KeyFrame;
    std::unique_ptr<TVVariableRef> m_vegetOmni2KeyFrame;
    std::unique_ptr<TVVariableRef> m_vegetPredKeyFrame;
    std::unique_ptr<TVCommandBlockRef> m_commandBlockVeget;
    std::unique_ptr<TVHotspotRef> m_hotspot;
    std::uint32_t m_posYaw = 0;
    std::uint32_t m_posPitch = 0;
};

class w2_z12_timer final : public ForestNode {
public:
    static constexpr std::string_view kKey = "w2_z12_timer";

    explicit w2_z12_timer(const TVBehaviourContext& context);
    void BindReferences() override;

private:
    std::unique_ptr<TVVariableRef> m_n200LeaveName;
    std::unique_ptr<TVVariableRef> m_n200ActionStartName;
    std::uint32_t m_time = 0;
};

}  // namespace vt
