// Serves the keys "w1_z01_n200", "w1_z01_n210" and "w1_z01_n230".
#include "game/ages/zazuvur/bridge_levers.h"

#include "core/loading/node_loader.h"
#include "core/script/engine_procedures.h"
#include "game/kit/behaviour_context.h"
#include "render/video/video_procedures.h"

namespace vt {

namespace {

// Stands a lever on its rail and shows where the bridge is, for three nodes that share one base
// class. BindReferences fills the lever's references and then hands over to the overridable
// BindBridgeMembers; Activate subscribes, and the real work runs in Start. There ResetLever sets
// the rail and the two crossings and ShowBridge picks the picture, both from one boolean variable
// that is read afresh through BridgeAtLeftFromVariable.
constexpr float kRailMiddle = 0.5f;

// Either wrapper may be null; it then becomes a null argument, so callers can pass an Element
// result without testing it.
void Show(TVVideoSurfaceRef* panel, TVBaseRef* video)
{
    PanelSetStateVideo(panel != nullptr ? panel->Get() : nullptr, video != nullptr ? video->Resolve() : nullptr);
}

}  // namespace

BridgeLeverBase::BridgeLeverBase(const TVBehaviourContext& context, std::uint16_t node)
    : TVAIObject(context.scene), m_context(context), m_node(node)
{
}

void BridgeLeverBase::BindReferences()
{
    BindRef(m_leverGrabGeometry, "m_LeverGrabGeometry");
    BindRef(m_leverPanel, "m_LeverPanel");
    BindRef(m_leverVideo, "m_LeverVideo");
    m_leverBlockedDelta = MemberOr<float>("m_LeverBlockedDelta", 0.0f);
    BindRef(m_hotspotToRight, "m_hotspotToRight");
    BindRef(m_hotspotToLeft, "m_hotspotToLeft");
    BindRef(m_bridgeAtRightVariable, "m_bridgeAtRight_variable");
    BindUnusedRefs(*this, m_unused, {"m_LeverGrabHotspot", "m_handle_glow_interpolator"});
    BindBridgeMembers();
}

// An override replaces these two references. w1_z01_n200 leaves them null, so it has to override
// ShowBridge as well.
void BridgeLeverBase::BindBridgeMembers()
{
    BindRef(m_bridgePanel, "m_bridge_panel");
    m_bridgePanelState = BindArrayOf<TVBaseRef>(*this, "m_bridge_panel_state", 2);
}

// The set-up waits for the node-loaded event; subscribing again on a later
// visit keeps the one subscription.
void BridgeLeverBase::Activate()
{
    SubscribeStart();
}

void BridgeLeverBase::Start()
{
    // The event can come for another node, so the current location must be world 1, zone 1 and
    // this behaviour's node; without a loader nothing is set up.
    if (m_context.nodes == nullptr || m_context.nodes->Current() != TVNodeLocation{1, 1, m_node})
        return;
    ResetLever();
    ShowBridge();
}

std::uint8_t BridgeLeverBase::BridgeAtLeftFromVariable() const
{
    return GetVariableBool(Typed(m_bridgeAtRightVariable), m_context.warnings) ? 0 : 1;
}

void BridgeLeverBase::ResetLever()
{
    Show(m_leverPanel.get(), m_leverVideo.get());
    RailSetPosition(Typed(m_leverGrabGeometry), kRailMiddle);
    UpdateLeverRange();
}

// The lever may go from the middle (and the margin past it) towards the
// bridge's other side only.
void BridgeLeverBase::UpdateLeverRange()
{
    m_bridgeAtLeft = BridgeAtLeftFromVariable();
    const bool atLeft = m_bridgeAtLeft == 1;
    GeometryEnable(Typed(m_hotspotToRight), atLeft);
    GeometryEnable(Typed(m_hotspotToLeft), !atLeft);
    TVRail* rail = Typed(m_leverGrabGeometry);
    // The larger bound is passed first. With a delta of 0.1, a bridge at the left gives 0.6 down
    // to 0.0, and one at the right gives 1.0 down to 0.4.
    if (atLeft)
        CursorRailSetRange(rail, kRailMiddle + m_leverBlockedDelta, 0.0f);
    else
        CursorRailSetRange(rail, 1.0f, kRailMiddle - m_leverBlockedDelta);
}

void BridgeLeverBase::ShowBridge()
{
    m_bridgeAtLeft = BridgeAtLeftFromVariable();
    // The flag is also the index: video 1 shows the bridge at the left, video 0 at the right.
    Show(m_bridgePanel.get(), Element(m_bridgePanelState, m_bridgeAtLeft));
}

// --- the three nodes -------------------------------------------------------------------

w1_z01_n200::w1_z01_n200(const TVBehaviourContext& context) : BridgeLeverBase(context, 200) {}

void w1_z01_n200::BindBridgeMembers()
{
    m_BridgePanel = BindArrayOf<TVVideoSurfaceRef>(*this, "m_BridgePanel", kBridgePanels);
    m_BridgeVideo = BindArray2DOf<TVBaseRef>(*this, "m_BridgeVideo", kBridgePanels, 2);
}

// The panel at the bridge's side shows it; the other keeps what it showed.
void w1_z01_n200::ShowBridge()
{
    m_bridgeAtLeft = BridgeAtLeftFromVariable();
    // The videos lie flat as panel * 2 + side, so the left end uses panel 2 with video 5 and the
    // right end panel 0 with video 0. Panel 1 is not set here.
    if (m_bridgeAtLeft == 1)
        Show(Element(m_BridgePanel, 2), Element(m_BridgeVideo, 2 * 2 + 1));
    else
        Show(Element(m_BridgePanel, 0), Element(m_BridgeVideo, 0));
}

w1_z01_n210::w1_z01_n210(const TVBehaviourContext& context) : BridgeLeverBase(context, 210) {}

w1_z01_n230::w1_z01_n230(const TVBehaviourContext& context) : BridgeLeverBase(context, 230) {}

}  // namespace vt
