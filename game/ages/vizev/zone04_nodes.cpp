// Serves the keys "w3_z04_n100", "w3_z04_n110", "w3_z04_n150", "w3_z04_n160",
// "w3_z04_n170" and "w3_z04_n180".
#include "game/ages/vizev/zone04_nodes.h"

#include <string>

#include "core/loading/node_loader.h"
#include "game/kit/behaviour_context.h"
#include "render/frame/drawable.h"
#include "render/panorama/cube_node.h"
#include "render/render_procedures.h"
#include "render/video/video_procedures.h"

namespace vt {

namespace {

// Brings the panels, hotspots and cube layer of six nodes in line with saved progress at the
// moment each node starts. The flag bound under this name is the main input: three nodes read it
// through a shared base class, the winches and the layer node bind it for themselves, and the book
// node looks at the previously visited node instead. The flag is only read here, so a change made
// while a node is showing has no effect until Start runs again. BindMembers has to run before
// Start, which dereferences the bound references without checking them.
constexpr std::string_view kRoadRockFree = "m_blockingroad_rock_free";

}  // namespace

// --- the road nodes ------------------------------------------------------------------

FloatingRockNode::FloatingRockNode(const TVBehaviourContext& context) : VizevNodeBehaviour(context)
{
    SubscribeStart();
}

void FloatingRockNode::BindRock()
{
    m_rockPanel = Bind("m_rocheflottante_panel");
    m_rockVideo = Bind("m_rocheflottante_panel_video");
    m_roadRockFree = Bind(kRoadRockFree);
}

bool FloatingRockNode::ShowFreedRock() const
{
    // Zero leaves the rock's panel untouched, as it was loaded. The result is returned so that a
    // caller can act on the same reading without binding the flag again.
    const bool free = ReadState(*m_roadRockFree, TVValueKind::Bool) != 0;
    if (free)
        Show(*m_rockPanel, *m_rockVideo);
    return free;
}

w3_z04_n100::w3_z04_n100(const TVBehaviourContext& context) : FloatingRockNode(context) {}

void w3_z04_n100::BindMembers()
{
    BindRock();
    m_slingshotPanel = Bind("m_slingshot_rock_panel");
    m_slingshotVideo = Bind("m_slingshot_rock_panel_video");
}

void w3_z04_n100::Start()
{
    // The result is ignored on purpose of the flow here: the slingshot is shown and played whether
    // or not the rock is free.
    ShowFreedRock();
    Show(*m_slingshotPanel, *m_slingshotVideo);
    TVBase* slingshot = m_slingshotVideo->Resolve();
    // Looping is switched on before playback begins, so the video repeats from its first run.
    BaseVideoSetLooping(slingshot, true);
    VideoPlayRangeOrWhole(slingshot, true);
}

w3_z04_n110::w3_z04_n110(const TVBehaviourContext& context) : FloatingRockNode(context) {}

void w3_z04_n110::BindMembers()
{
    BindRock();
    m_wayOn = Bind("m_h_to_w3_z04_n120");
}

void w3_z04_n110::Start()
{
    // The way on is only ever disabled here; with the rock free it keeps its loaded state and is
    // not explicitly enabled.
    if (!ShowFreedRock())
        Enable(*m_wayOn, false);
}

w3_z04_n160::w3_z04_n160(const TVBehaviourContext& context) : FloatingRockNode(context) {}

void w3_z04_n160::BindMembers()
{
    BindRock();
}

void w3_z04_n160::Start()
{
    ShowFreedRock();
}

// --- the book --------------------------------------------------------------------------

w3_z04_n150::w3_z04_n150(const TVBehaviourContext& context) : VizevNodeBehaviour(context)
{
    SubscribeStart();
}

void w3_z04_n150::BindMembers()
{
    m_bookPanel = Bind("m_book_panel");
    m_bookOpen = Bind("m_book_panel_state_open");
    m_bookClose = Bind("m_book_panel_state_close");
}

void w3_z04_n150::Start()
{
    // Whether the player comes from the book's node decides, not the node
    // this behaviour is loaded in.
    const bool fromBook = m_context.nodes != nullptr && m_context.nodes->Previous() == kBookNode;
    // A missing node loader also ends up here. The open state is shown without being played,
    // whereas the return from the book's node shows the closing video and starts it.
    if (!fromBook) {
        Show(*m_bookPanel, *m_bookOpen);
        return;
    }
    Show(*m_bookPanel, *m_bookClose);
    VideoPlayRangeOrWhole(m_bookClose->Resolve(), true);
}

// --- the winches -----------------------------------------------------------------------

w3_z04_n170::w3_z04_n170(const TVBehaviourContext& context) : VizevNodeBehaviour(context)
{
    SubscribeStart();
}

void w3_z04_n170::BindMembers()
{
    for (std::size_t i = 0; i < kWinches; ++i) {
        // Member names count from 1 and the arrays from 0: i = 0 binds "m_treuil1_panel",
        // "m_treuil1_panel_video_tourne" and "m_treuil1_panel_video_tourne_lkf".
        const std::string winch = "m_treuil" + std::to_string(i + 1) + "_panel";
        m_winchPanels[i] = Bind(winch);
        m_turningVideos[i] = Bind(winch + "_video_tourne");
        m_turningLastFrames[i] = Bind(winch + "_video_tourne_lkf");
    }
    m_blockedVideo = Bind("m_treuil1_panel_video_bloque");
    m_handlePanel = Bind("m_manette_panel");
    m_handleVideo = Bind("m_manette_panel_video_active");
    m_roadRockFree = Bind(kRoadRockFree);
    m_wheelRockFree = Bind("m_blockingwheel_rock_free");
    BindUnused({"m_roche_panel", "m_roche_panel_video_deprise"});
}

void w3_z04_n170::Start()
{
    Show(*m_handlePanel, *m_handleVideo);
    // All winches get their turning video first, and the cases below only adjust that: they either
    // move the videos to another frame or replace the first winch's video.
    for (std::size_t i = 0; i < kWinches; ++i)
        Show(*m_winchPanels[i], *m_turningVideos[i]);
    AtlasNodeSetLayerIndex(As<TVDrawable>(*m_handlePanel), kHandleLayer);
    // With the road rock free, each video jumps to its own stored frame and the wheel flag is
    // never consulted, so the blocked video cannot replace winch 1.
    if (ReadState(*m_roadRockFree, TVValueKind::Bool) != 0) {
        for (std::size_t i = 0; i < kWinches; ++i)
            BaseVideoGotoFrame(m_turningVideos[i]->Resolve(), KeyFrame(*m_turningLastFrames[i]));
        return;
    }
    // With both flags 0, index 0, which is winch 1, changes to the blocked video. With only the
    // wheel flag set, all three keep their turning videos without a jump.
    if (ReadState(*m_wheelRockFree, TVValueKind::Bool) == 0)
        Show(*m_winchPanels[0], *m_blockedVideo);
}

// --- the rock's layer --------------------------------------------------------------------

w3_z04_n180::w3_z04_n180(const TVBehaviourContext& context) : VizevNodeBehaviour(context)
{
    SubscribeStart();
}

void w3_z04_n180::BindMembers()
{
    m_roadRockFree = Bind(kRoadRockFree);
    m_layerDefault = Bind("m_layerDefault");
    m_layerUp = MemberOr<std::string>("m_layerUp", {});
}

void w3_z04_n180::Start()
{
    if (ReadState(*m_roadRockFree, TVValueKind::Bool) == 0)
        return;
    // A reference that does not resolve to a cube node gives null, and the layer change is
    // skipped.
    if (auto* cube = As<TVCubeNode>(*m_layerDefault))
        cube->SetLayerState(m_layerUp);
}

}  // namespace vt
