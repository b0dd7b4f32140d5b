#pragma once
// Zazuvur's linking chamber and its way in (world 1, zone 06): the sphere
// room ("w1_z06_n010") with the Dozivaz panel, the bridge, the lever and the
// sphere's two states; the lever and chamber door seen from node 20
// ("w1_z06_n020"), open by the game state or for who comes from the
// chamber; the elevator ("w1_z06_n040"), there for who comes up from node
// 50; and the wall button ("w1_z06_n050"). None writes a variable.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/object/ai_object.h"
#include "core/object/base_ref.h"
#include "game/ages/zazuvur/night_references.h"
#include "render/hierarchy/hotspot_hierarchy.h"
#include "render/panorama/cube_node.h"
#include "render/video/video_surface.h"

namespace vt {

struct TVBehaviourContext;

// The sphere room. The Dozivaz panel and the sphere's state are shown on
// the first frame after activation, each by a one-shot frame handler.
class w1_z06_n010 final : public TVAIObject {
public:
    static constexpr std::string_view kKey = "w1_z06_n010";
    static constexpr std::size_t kSides = 2;
    // The lever's state video at this frame.
    static constexpr std::uint32_t kLeverFrame = 1;

    explicit w1_z06_n010(const TVBehaviourContext& context);
    void BindReferences() override;
    void Activate() override;

private:
    bool Bool(const std::unique_ptr<TVVariableRef>& variable) const;
    bool AnyProgress() const;
    void ShowDozivazOnce();
    void ApplySphereOnce();
    void SetSpherePivoted(bool pivoted);

    const TVBehaviourContext& m_context;
    std::unique_ptr<TVVariableRef> m_firstTimeInNode;
    // Tested in this order, up to the first that is true.
    std::array<std::unique_ptr<TVVariableRef>, 4> m_progress;
    std::unique_ptr<TVVariableRef> m_bridgeAt200;
    std::unique_ptr<TVVariableRef> m_spherePivoted;
    std::unique_ptr<TVVideoSurfaceRef> m_dozivazPanel;
    std::unique_ptr<TVBaseRef> m_dozivazVideo;
    std::unique_ptr<TVVideoSurfaceRef> m_bridgePanel;
    // [0] with the sphere pivoted, [1] without.
    std::vector<std::unique_ptr<TVBaseRef>> m_bridgeVideo;
    std::unique_ptr<TVHotspotRef> m_hotspotToOutside;
    std::vector<std::unique_ptr<TVHotspotRef>> m_bookHotspots;
    std::unique_ptr<TVVideoSurfaceRef> m_leverPanel;
    std::unique_ptr<TVBaseRef> m_leverVideo;
    std::vector<std::unique_ptr<TVVideoSurfaceRef>> m_flyByPanel;
    std::vector<std::unique_ptr<TVBaseRef>> m_flyByVideo;
    std::vector<std::unique_ptr<TVVideoSurfaceRef>> m_flyByTransitionPanel;
    std::vector<std::unique_ptr<TVBaseRef>> m_flyByTransitionVideo;
    std::unique_ptr<TVCubeNodeRef> m_layerDefault;
    // [0] the sphere not pivoted, [1] pivoted.
    std::array<std::string, 2> m_layerState;
    NightRefList m_unused;
};

// The lever and the chamber door.
class w1_z06_n020 final : public TVAIObject {
public:
    static constexpr std::string_view kKey = "w1_z06_n020";

    explicit w1_z06_n020(const TVBehaviourContext& context);
    void BindReferences() override;
    void SetActive(bool active) override;
    void Activate() override;
    // A chamber video still playing turns the door's open state over; the
    // variable is only looked up, nothing written back.
    void Deactivate() override;

    bool Opened() const { return m_opened; }

private:
    const TVBehaviourContext& m_context;
    std::unique_ptr<TVVideoSurfaceRef> m_leverPanel;
    std::vector<std::unique_ptr<TVBaseRef>> m_leverVideo;
    std::vector<std::unique_ptr<TVVariableRef>> m_leverKeyFrames;
    std::unique_ptr<TVVideoSurfaceRef> m_chamberPanel;
    // [1] shown when open, [0] otherwise.
    std::vector<std::unique_ptr<TVBaseRef>> m_chamberVideo;
    std::unique_ptr<TVVariableRef> m_chamberOpened;
    std::unique_ptr<TVHotspotRef> m_toN010;
    bool m_opened = false;
    NightRefList m_unused;
};

// The elevator and its call button.
class w1_z06_n040 final : public TVAIObject {
public:
    static constexpr std::string_view kKey = "w1_z06_n040";

    explicit w1_z06_n040(const TVBehaviourContext& context);
    void BindReferences() override;
    void Activate() override;
    void Tick() override {}

private:
    void UpdateElevatorState();

    const TVBehaviourContext& m_context;
    std::unique_ptr<TVVideoSurfaceRef> m_buttonPanel;
    std::unique_ptr<TVBaseRef> m_buttonVideo;
    std::unique_ptr<TVVideoSurfaceRef> m_elevatorPanel;
    // [1] for who comes up from node 50, [0] otherwise.
    std::vector<std::unique_ptr<TVBaseRef>> m_elevatorVideo;
    std::unique_ptr<TVHotspotRef> m_toN050;
    NightRefList m_unused;
};

// The wall button.
class w1_z06_n050 final : public TVAIObject {
public:
    static constexpr std::string_view kKey = "w1_z06_n050";

    explicit w1_z06_n050(const TVBehaviourContext& context);
    void BindReferences() override;
    void Activate() override;

private:
    std::unique_ptr<TVVideoSurfaceRef> m_panel;
    std::unique_ptr<TVBaseRef> m_video;
    NightRefList m_unused;
};

}  // namespace vt
