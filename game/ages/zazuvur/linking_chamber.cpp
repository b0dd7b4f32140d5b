// Serves the keys "w1_z06_n010", "w1_z06_n020", "w1_z06_n040" and
// "w1_z06_n050".
#include "game/ages/zazuvur/linking_chamber.h"

#include "core/loading/node_loader.h"
#include "core/object/scene.h"
#include "core/script/engine_procedures.h"
#include "game/kit/behaviour_context.h"
#include "render/render_procedures.h"
#include "render/video/video_procedures.h"

namespace vt {

namespace {

// A context without a node tracker counts as having come from elsewhere. The chamber door then
// opens by its variable alone, and the elevator takes its state 0.
bool CameFrom(const TVBehaviourContext& context, TVNodeLocation node)
{
    return context.nodes != nullptr && context.nodes->Previous() == node;
}

}  // namespace

// --- the sphere room ---------------------------------------------------------------

w1_z06_n010::w1_z06_n010(const TVBehaviourContext& context) : TVAIObject(context.scene), m_context(context) {}

void w1_z06_n010::BindReferences()
{
    BindRef(m_firstTimeInNode, "m_firstTimeInNode_variable");
    BindRef(m_progress[0], "m_beenToVorer_variable");
    BindRef(m_progress[1], "m_beenToVizev_variable");
    BindRef(m_progress[2], "m_splinter_cell_resolved_variable");
    BindRef(m_progress[3], "m_totem_resolved_variable");
    BindRef(m_bridgeAt200, "m_bridge_at_200_variable");
    BindRef(m_spherePivoted, "m_spherePivoted_variable");
    BindRef(m_dozivazPanel, "m_ach_panel");
    BindRef(m_dozivazVideo, "m_ach_panel_state");
    BindRef(m_bridgePanel, "m_bridge_panel");
    m_bridgeVideo = BindArrayOf<TVBaseRef>(*this, "m_bridge_panel_state", 2);
    BindRef(m_hotspotToOutside, "m_hotspotToOutside");
    m_bookHotspots = BindArrayOf<TVHotspotRef>(*this, "m_book_hotspots", kSides);
    BindRef(m_leverPanel, "m_lever_panel");
    BindRef(m_leverVideo, "m_lever_panel_state");
    m_flyByPanel = BindArrayOf<TVVideoSurfaceRef>(*this, "m_flyBy_panel", kSides);
    m_flyByVideo = BindArrayOf<TVBaseRef>(*this, "m_flyBy_panel_state", kSides);
    m_flyByTransitionPanel = BindArrayOf<TVVideoSurfaceRef>(*this, "m_flyBy_transition_panel", kSides);
    m_flyByTransitionVideo = BindArrayOf<TVBaseRef>(*this, "m_flyBy_transition_panel_state", kSides);
    BindRef(m_layerDefault, "m_layer_default");
    // These are plain strings read from the lines, not references to objects. SetSpherePivoted
    // hands one of them to the cube node as the layer state to show.
    for (std::size_t i = 0; i < m_layerState.size(); ++i)
        m_layerState[i] = GetMemberString(ElementName("m_layer_state", {i}));
    BindUnusedRefs(*this, m_unused,
                   {"m_last_node_variable", "m_lever_rail", "m_lever_hotspot", "m_sphere_panel", "m_mask_layer"});
    // BindUnusedRefs takes single members, so these two-element arrays are bound as arrays and
    // their references moved over one by one; a unique_ptr cannot be copied into the list.
    for (std::string_view member : {"m_sphere_panel_state", "m_sphereMove_sound"})
        for (auto& reference : BindArrayOf<TVBaseRef>(*this, member, 2))
            m_unused.push_back(std::move(reference));
}

// The variables this room tests are all read through here. A missing reference reaches the read as
// nil, and what the read has to report goes to the context's warnings.
bool w1_z06_n010::Bool(const std::unique_ptr<TVVariableRef>& variable) const
{
    return GetVariableBool(Typed(variable), m_context.warnings);
}

bool w1_z06_n010::AnyProgress() const
{
    for (const auto& flag : m_progress)
        if (Bool(flag))
            return true;
    return false;
}

void w1_z06_n010::Activate()
{
    // Three outcomes for the Dozivaz panel. First visit with all four progress flags false:
    // nothing is put on it. First visit with one flag true: its video is put up on the next frame.
    // Later visits: the video is put up at once and sent to the frame equal to its frame count, so
    // it stands at its end instead of starting over.
    if (Bool(m_firstTimeInNode)) {
        if (AnyProgress())
            Scene().FrameEvent().Add<&w1_z06_n010::ShowDozivazOnce>(this);
    } else {
        TVBase* video = Resolved(m_dozivazVideo);
        PanelSetStateVideo(Typed(m_dozivazPanel), video);
        VideoGotoFrame(video, GetVideoFrameCount(video));
    }
    // The sphere is set up on both kinds of visit, so this stands outside the branch above. When
    // both handlers are added, the Dozivaz one goes in first.
    Scene().FrameEvent().Add<&w1_z06_n010::ApplySphereOnce>(this);
    for (std::size_t i = 0; i < kSides; ++i) {
        TVVideoSurface* panel = At(m_flyByTransitionPanel, i);
        PanelSetStateVideo(panel, ResolvedAt(m_flyByTransitionVideo, i));
        // Giving a panel its state video also makes it visible, so the hiding has to follow it.
        // The other way round, both transition panels would show as soon as the room is entered.
        GeometrySetVisibility(panel, false);
    }
}

void w1_z06_n010::ShowDozivazOnce()
{
    // The handler takes itself off before doing its work. Left in place, it would put the state
    // video up again on each later frame. The frame event must therefore allow removal from inside
    // a running handler.
    Scene().FrameEvent().Remove<&w1_z06_n010::ShowDozivazOnce>(this);
    PanelSetStateVideo(Typed(m_dozivazPanel), Resolved(m_dozivazVideo));
}

// The sphere's state is read when the frame comes, not at activation.
void w1_z06_n010::ApplySphereOnce()
{
    Scene().FrameEvent().Remove<&w1_z06_n010::ApplySphereOnce>(this);
    SetSpherePivoted(Bool(m_spherePivoted));
}

// A bridge standing at node 200 is out of the chamber's view either way.
void w1_z06_n010::SetSpherePivoted(bool pivoted)
{
    // The lever looks the same in both sphere states: its video is held at frame 1 whatever
    // pivoted says.
    PanelSetStateVideoAtFrame(Typed(m_leverPanel), Resolved(m_leverVideo), kLeverFrame);
    // The cube node is called directly, not through an engine procedure that accepts nil, so a
    // missing one has to be tested for here.
    if (TVCubeNode* cube = Typed(m_layerDefault))
        cube->SetLayerState(m_layerState[pivoted ? 1 : 0]);
    // The way outside and the book hotspots are opposites. Pivoted closes this one and opens the
    // books below; not pivoted does the reverse, so the player is not offered both at once.
    GeometryEnable(Typed(m_hotspotToOutside), !pivoted);
    // The two arrays are indexed in opposite senses: pivoted picks layer state 1 but bridge video
    // 0. Keep that in mind before sharing one index between them. With the bridge at node 200 its
    // panel is left without a new state.
    if (!Bool(m_bridgeAt200))
        PanelSetStateVideo(Typed(m_bridgePanel), ResolvedAt(m_bridgeVideo, pivoted ? 0 : 1));
    for (std::size_t i = 0; i < kSides; ++i) {
        TVVideoSurface* panel = At(m_flyByPanel, i);
        // Looping is set before play, so the fly-by repeats from its first run. The other branch
        // does not load a video at all; it shuts the book hotspot and hides the panel on that
        // side.
        if (pivoted) {
            TVBase* video = ResolvedAt(m_flyByVideo, i);
            PanelSetStateVideo(panel, video);
            VideoSetLooping(video, true);
            GeometrySetVisibility(panel, true);
            VideoPlay(video);
            EnableObject(At(m_bookHotspots, i), true);
        } else {
            EnableObject(At(m_bookHotspots, i), false);
            GeometrySetVisibility(panel, false);
        }
    }
}

// --- the chamber door ----------------------------------------------------------------

namespace {

// World, zone and node, compared whole with the previous location: {1, 6, 10} is the sphere room
// "w1_z06_n010".
constexpr TVNodeLocation kSphereRoom{1, 6, 10};
constexpr TVNodeLocation kBelowTheElevator{1, 6, 50};

}  // namespace

// The context is kept by reference, not copied, so it must outlive this behaviour; Activate reads
// its warnings and its node tracker long after construction.
w1_z06_n020::w1_z06_n020(const TVBehaviourContext& context) : TVAIObject(context.scene), m_context(context) {}

void w1_z06_n020::BindReferences()
{
    BindRef(m_leverPanel, "m_lever_panel");
    m_leverVideo = BindArrayOf<TVBaseRef>(*this, "m_lever_panel_state", 2);
    m_leverKeyFrames = BindArray2DOf<TVVariableRef>(*this, "m_lever_panel_state_kf", 2, 2);
    BindRef(m_chamberPanel, "m_linking_chamber_panel");
    m_chamberVideo = BindArrayOf<TVBaseRef>(*this, "m_linking_chamber_panel_state", 2);
    BindRef(m_chamberOpened, "m_linking_chamber_openedVariable");
    BindRef(m_toN010, "m_h_to_w1_z06_n010");
    BindUnusedRefs(*this, m_unused, {"m_lever_rail", "m_lever_hotspot", "m_last_node_variable"});
}

// Made active, the door looks its variable up and writes nothing to it.
void w1_z06_n020::SetActive(bool active)
{
    TVAIObject::SetActive(active);
    if (active)
        Resolved(m_chamberOpened);
}

void w1_z06_n020::Activate()
{
    PanelSetStateVideo(Typed(m_leverPanel), ResolvedAt(m_leverVideo, 0));
    // The key frames are read and kept nowhere; the read is what reports a
    // variable of another type.
    for (const auto& keyFrame : m_leverKeyFrames)
        GetVariableU32(Typed(keyFrame), m_context.warnings);
    // The variable is asked first, and the previous node counts when it is false. Coming from node
    // 10 with the variable false still gives m_opened true, so video 1 is shown and the way back
    // to the sphere room is enabled. The value is worked out afresh at each activation, replacing
    // whatever Deactivate left in it.
    m_opened = GetVariableBool(Typed(m_chamberOpened), m_context.warnings) || CameFrom(m_context, kSphereRoom);
    PanelSetStateVideo(Typed(m_chamberPanel), ResolvedAt(m_chamberVideo, m_opened ? 1 : 0));
    GeometryEnable(Typed(m_toN010), m_opened);
}

void w1_z06_n020::Deactivate()
{
    // A single test covers both videos, so even two playing at once turn the state over one time,
    // not twice. The new value is what Opened() reports until the next Activate.
    if (IsVideoPlaying(ResolvedAt(m_chamberVideo, 0)) || IsVideoPlaying(ResolvedAt(m_chamberVideo, 1)))
        m_opened = !m_opened;
    Resolved(m_chamberOpened);
}

// --- the elevator ----------------------------------------------------------------------

w1_z06_n040::w1_z06_n040(const TVBehaviourContext& context) : TVAIObject(context.scene), m_context(context) {}

void w1_z06_n040::BindReferences()
{
    BindRef(m_buttonPanel, "m_button_panel");
    BindRef(m_buttonVideo, "m_button_panel_state");
    BindRef(m_elevatorPanel, "m_elevator_panel");
    m_elevatorVideo = BindArrayOf<TVBaseRef>(*this, "m_elevator_panel_state", 2);
    BindRef(m_toN050, "m_h_to_w1_z06_n050");
    // "m_timer_length" changes nothing.
    BindUnusedRefs(*this, m_unused,
                   {"m_last_node_variable", "m_linking_chamber_opened_variable", "m_linking_chamber_sound"});
}

void w1_z06_n040::Activate()
{
    UpdateElevatorState();
    PanelSetStateVideo(Typed(m_buttonPanel), Resolved(m_buttonVideo));
    // Tick is overridden with an empty body, so this subscription adds no work of the behaviour's
    // own to a frame.
    SubscribeTick();
}

void w1_z06_n040::UpdateElevatorState()
{
    // One flag drives both the picture and the way down, which keeps them in step. With node 50 as
    // the previous node, video 1 is shown and the hotspot to node 50 is enabled; from anywhere
    // else, video 0 is shown and the hotspot is off.
    const bool up = CameFrom(m_context, kBelowTheElevator);
    PanelSetStateVideo(Typed(m_elevatorPanel), ResolvedAt(m_elevatorVideo, up ? 1 : 0));
    GeometryEnable(Typed(m_toN050), up);
}

// --- the wall button -------------------------------------------------------------------

w1_z06_n050::w1_z06_n050(const TVBehaviourContext& context) : TVAIObject(context.scene) {}

void w1_z06_n050::BindReferences()
{
    BindRef(m_panel, "m_wall_button_panel");
    BindRef(m_video, "m_wall_button_panel_state");
    BindUnusedRefs(*this, m_unused, {"m_transition_panel", "m_transition_panel_state"});
}

// No variable and no previous node is read here, so the same state goes up at each visit, and the
// constructor keeps nothing of the context.
void w1_z06_n050::Activate()
{
    PanelSetStateVideo(Typed(m_panel), Resolved(m_video));
}

}  // namespace vt
