#pragma once
// The bridge levers of Zazuvur by night ("w1_z01_n200", "w1_z01_n210",
// "w1_z01_n230"): when their own node has loaded, the lever stands in the
// middle of its rail and may travel only towards the bridge's other side
// (and a margin past the middle), the crossing on the bridge's side is the
// one open, and the bridge panel shows where the bridge is. None writes a
// variable.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/hierarchy/hierarchy_rail.h"
#include "core/object/ai_object.h"
#include "game/ages/zazuvur/night_references.h"
#include "render/hierarchy/hotspot_hierarchy.h"
#include "render/video/video_surface.h"

namespace vt {

struct TVBehaviourContext;

class BridgeLeverBase : public TVAIObject {
public:
    void BindReferences() override;
    void Activate() override;
    void Start() override;

protected:
    BridgeLeverBase(const TVBehaviourContext& context, std::uint16_t node);
    // The bridge panel's members; called last by BindReferences.
    virtual void BindBridgeMembers();
    // The bridge where it is now.
    virtual void ShowBridge();
    // 1 unless the bridge is at the right.
    std::uint8_t BridgeAtLeftFromVariable() const;

    std::uint8_t m_bridgeAtLeft = 1;

private:
    void ResetLever();
    void UpdateLeverRange();

    const TVBehaviourContext& m_context;
    std::uint16_t m_node;
    std::unique_ptr<TVRailRef> m_leverGrabGeometry;
    std::unique_ptr<TVVideoSurfaceRef> m_leverPanel;
    std::unique_ptr<TVBaseRef> m_leverVideo;
    float m_leverBlockedDelta = 0;
    std::unique_ptr<TVHotspotRef> m_hotspotToRight;
    std::unique_ptr<TVHotspotRef> m_hotspotToLeft;
    std::unique_ptr<TVVariableRef> m_bridgeAtRightVariable;
    std::unique_ptr<TVVideoSurfaceRef> m_bridgePanel;
    std::vector<std::unique_ptr<TVBaseRef>> m_bridgePanelState;
    NightRefList m_unused;
};

// Its bridge has three panels; the two ends show it.
class w1_z01_n200 final : public BridgeLeverBase {
public:
    static constexpr std::string_view kKey = "w1_z01_n200";
    static constexpr std::size_t kBridgePanels = 3;

    explicit w1_z01_n200(const TVBehaviourContext& context);

private:
    void BindBridgeMembers() override;
    void ShowBridge() override;

    std::vector<std::unique_ptr<TVVideoSurfaceRef>> m_BridgePanel;
    std::vector<std::unique_ptr<TVBaseRef>> m_BridgeVideo;  // 3 x 2
};

class w1_z01_n210 final : public BridgeLeverBase {
public:
    static constexpr std::string_view kKey = "w1_z01_n210";
    explicit w1_z01_n210(const TVBehaviourContext& context);
};

class w1_z01_n230 final : public BridgeLeverBase {
public:
    static constexpr std::string_view kKey = "w1_z01_n230";
    explicit w1_z01_n230(const TVBehaviourContext& context);
};

}  // namespace vt
