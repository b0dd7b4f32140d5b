// Serves the keys "w5_z01_n010" to "w5_z01_n290" of zone 01 by day.
#include "game/ages/zazuvur/day_zone01.h"

#include <initializer_list>
#include <span>

#include "core/camera/camera_controller.h"
#include "core/clock/clock.h"
#include "core/hierarchy/hierarchy_rail.h"
#include "core/loading/node_loader.h"
#include "core/math/program_random.h"
#include "core/object/scene.h"
#include "core/object/state_variable.h"
#include "core/object/value.h"
#include "core/script/engine_procedures.h"
#include "core/services/sound_services.h"
#include "game/ages/zazuvur/watched_members.h"
#include "game/kit/behaviour_context.h"
#include "game/kit/checked_cast.h"
#include "render/frame/drawable.h"
#include "render/panorama/cube_node.h"
#include "render/render_procedures.h"
#include "render/video/animated_texture.h"
#include "render/video/video_procedures.h"

namespace vt {

namespace {

// The cursor range of a blocked lever: it may only be nudged.
constexpr float kBlockedUpper = 0.1f;
constexpr float kBlockedLower = 0.0f;

// The object members the lines carry that no step uses: looked up like the
// others, so every line is accepted, and let go.
void ReadUnusedObjects(const TVAIObject& behaviour, std::initializer_list<std::string_view> members)
{
    for (std::string_view member : members)
        static_cast<void>(behaviour.GetMemberObject(member));
}

void ReadUnusedObjectArray(const TVAIObject& behaviour, std::string_view member, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        static_cast<void>(behaviour.GetMemberObject(TVAIObject::ElementName(member, {i})));
}

void ReadUnusedNumberArray(const TVAIObject& behaviour, std::string_view member, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        static_cast<void>(behaviour.MemberOr<std::int32_t>(TVAIObject::ElementName(member, {i}), 0));
}

// Null both when the watch holds no state variable and when the variable has no cell, so callers
// hand the result straight to the value readers.
const TVValue* CellOf(const TVWatchPtr& variable)
{
    const TVStateVariable* held = Held<TVStateVariable>(variable);
    return held != nullptr ? held->Value() : nullptr;
}

bool Bool(const TVWatchPtr& variable)
{
    return GetBoolValue(CellOf(variable));
}

// The panel takes the video as its source and keeps the video's frame.
void Show(const TVWatchPtr& panel, const TVWatchPtr& video)
{
    // The surface is looked up at each call, so a panel that is gone is passed over.
    if (TVVideoSurface* surface = Held<TVVideoSurface>(panel))
        surface->SetSource(video.Get());
}

void SetVisible(const TVWatchPtr& geometry, bool visible)
{
    GeometrySetVisibility(Held<TVDrawable>(geometry), visible);
}

void PlayWhole(const TVWatchPtr& video)
{
    VideoPlayRangeOrWhole(video.Get(), true);
}

// Puts the lever back at its start, both the position along the rail and the current point. The
// Start methods call it before BlockRail, because position 0 lies inside the blocked range of 0 to
// 0.1.
void ResetRail(const TVWatchPtr& watch)
{
    if (TVRail* rail = Held<TVRail>(watch)) {
        rail->SetPosition(0.0f);
        rail->SetCurrentPoint(0);
    }
}

void BlockRail(const TVWatchPtr& watch)
{
    // The upper bound is passed before the lower one; keep that order when changing the constants.
    CursorRailSetRange(Held<TVRail>(watch), kBlockedUpper, kBlockedLower);
}

// The panel and its video have the same member names in each node that calls this, but the rail
// does not: it is "m_rail" in n040 and n190 and "m_lever_rail" in n140_manette, so the caller
// passes it.
void BindLever(const TVAIObject& behaviour, TVWatchPtr& panel, TVWatchPtr& video, TVWatchPtr& rail,
               std::string_view railMember)
{
    Watch<TVVideoSurface>(panel, behaviour, "m_lever_panel");
    Watch<TVBase>(video, behaviour, "m_lever_panel_state");
    Watch<TVRail>(rail, behaviour, railMember);
}

}  // namespace

DayZone01Node::DayZone01Node(const TVBehaviourContext& context) : TVAIObject(context.scene), m_context(context) {}

// Subscribes the node to the start event, which leads to Start. A subclass that overrides Create
// must call this one, or its Start loses that subscription.
void DayZone01Node::Create(std::string_view name)
{
    TVAIObject::Create(name);
    SubscribeStart();
}

// --- the opening ---------------------------------------------------------------------

w5_z01_n010::w5_z01_n010(const TVBehaviourContext& context) : DayZone01Node(context) {}

// The opening also needs the first frame, to begin its delay, and the stop event, to undo what
// Start did to the camera and the scene.
void w5_z01_n010::Create(std::string_view name)
{
    DayZone01Node::Create(name);
    SubscribeTick();
    SubscribeStop();
}

void w5_z01_n010::BindMembers()
{
    // The geometry list is what ShowScene switches, and the four angles become the camera limits
    // in Start. The reads after them only look the members up and drop the results.
    WatchArray<TVDrawable>(m_geoToHide, *this, "m_geoToHide");
    m_startIntroTime = MemberOr<std::int32_t>("m_startIntroTime", 0);
    m_min_pitch = MemberOr<float>("m_min_pitch", 0.0f);
    m_max_pitch = MemberOr<float>("m_max_pitch", 0.0f);
    m_min_yaw = MemberOr<float>("m_min_yaw", 0.0f);
    m_max_yaw = MemberOr<float>("m_max_yaw", 0.0f);
    ReadUnusedObjects(*this, {"m_viduzi_panel", "m_PictureDeviceWidget", "m_waterfall_panel", "m_waterfall_panel_state"});
    ReadUnusedObjectArray(*this, "m_viduzi_panel_state", 3);
    for (std::string_view pair : {"m_transition_panel", "m_transition_panel_state", "m_other_game_interface_bar_widgets",
                                  "m_sound"})
        ReadUnusedObjectArray(*this, pair, 2);
    static_cast<void>(MemberOr<std::int32_t>("m_timer_length", 0));
    static_cast<void>(MemberOr<std::int32_t>("m_viduziPauseTime", 0));
    ReadUnusedNumberArray(*this, "m_marker_start_transition_frames", 3);
    ReadUnusedNumberArray(*this, "m_marker_before_enter_camera_frames", 4);
    ReadUnusedNumberArray(*this, "m_marker_inside_camera_frames", 4);
}

// Switches the listed geometry, the default cube and all sounds together, so picture and sound
// cannot get out of step. Start calls it with false and Stop with true. The sound service is
// optional, and its check comes last so that without it the picture is still switched.
void w5_z01_n010::ShowScene(bool on)
{
    for (const TVWatchPtr& geometry : m_geoToHide)
        SetVisible(geometry, on);
    SetVisible(m_defaultCube, on);
    if (m_context.sound == nullptr)
        return;
    if (on)
        m_context.sound->ResumeAll();
    else
        m_context.sound->PauseAll();
}

void w5_z01_n010::Start()
{
    // The cube is found by path, the current node's name, a dot and the default cube's name, and
    // not through a member. It has to be resolved before ShowScene(false), which would otherwise
    // have no cube to hide.
    if (m_context.nodes != nullptr)
        m_defaultCube.Reset(CheckedCast<TVCubeNode>(
            m_context.scene.ResolvePath(m_context.nodes->CurrentNodeName() + "." + std::string(TVCubeNode::kDefaultCubeName)),
            Name() + ": the default cube"));
    ShowScene(false);
    if (TVCameraController* cameras = m_context.cameras) {
        // The view is turned to pitch 0 and yaw 0 first, then held within the limits read from the
        // node data. Stop lifts these limits again.
        cameras->SetPitch(0.0f);
        cameras->SetYaw(0.0f);
        cameras->SetPitchMin(m_min_pitch);
        cameras->SetPitchMax(m_max_pitch);
        cameras->SetYawLimits(m_min_yaw, m_max_yaw);
    }
}

// The delay counts from the first frame, not from the load, which may take
// long.
void w5_z01_n010::Tick()
{
    // Dropping the subscription at once makes this run for one frame only; otherwise each further
    // frame would add another delayed call.
    UnsubscribeTick();
    // The member is divided by 1000 in floating point, so 2500 gives a delay of 2.5; an integer
    // division would lose the half.
    const float delay = static_cast<float>(m_startIntroTime) / 1000.0f;
    m_context.clock.AddDelayedCall<&w5_z01_n010::RevealScene>(delay, *this);
}

// Takes back what Start set up: the angle limits go, and geometry, cube and sound return. It does
// not depend on the delayed reveal having run, so a player who leaves early does not carry the
// hidden scene or the muted sounds along.
void w5_z01_n010::Stop()
{
    if (m_context.cameras != nullptr)
        m_context.cameras->ResetAngleLimits();
    ShowScene(true);
}

// --- Davur's layer -------------------------------------------------------------------

w5_z01_n020::w5_z01_n020(const TVBehaviourContext& context) : DayZone01Node(context) {}

void w5_z01_n020::BindMembers()
{
    Watch<TVCubeNode>(m_layer_default, *this, "m_layer_default");
    Watch<TVStateVariable>(m_davur_left_variable, *this, "m_davur_left_variable");
    // The two layer states are plain strings, copied here by index; Start picks between them.
    for (std::size_t i = 0; i < m_layer_state.size(); ++i)
        m_layer_state[i] = GetStringValue(GetMember(ElementName("m_layer_state", {i})));
}

void w5_z01_n020::Start()
{
    if (TVCubeNode* cube = Held<TVCubeNode>(m_layer_default))
        cube->SetLayerState(m_layer_state[Bool(m_davur_left_variable) ? 1 : 0]);
}

// --- the elevator call at the cliff top ----------------------------------------------

w5_z01_n040::w5_z01_n040(const TVBehaviourContext& context) : DayZone01Node(context) {}

void w5_z01_n040::Create(std::string_view name)
{
    DayZone01Node::Create(name);
    // It does nothing; it is only there, as in the game.
    SubscribeStop();
}

void w5_z01_n040::BindMembers()
{
    WatchArray<TVVideoSurface>(m_elevator_panel, *this, "m_elevator_panel");
    // Two videos per panel, stored flat: the one for the closed door at i * 2 and the one for the
    // open door right after it.
    WatchArray2D<TVBase>(m_elevator_panel_state, 2, *this, "m_elevator_panel_state");
    Watch<TVBase>(m_h_to_w5_z01_n290, *this, "m_h_to_w5_z01_n290");
    Watch<TVStateVariable>(m_door_openedVariable, *this, "m_door_openedVariable");
    Watch<TVStateVariable>(m_timer_valueVariable, *this, "m_timer_valueVariable");
    Watch<TVStateVariable>(m_power_puzzle_row5Variable, *this, "m_power_puzzle_row5Variable");
    Watch<TVDrawable>(m_power_glow, *this, "m_power_glow");
    BindLever(*this, m_lever_panel, m_lever_panel_state, m_rail, "m_rail");
    ReadUnusedObjects(*this, {"m_last_node_variable"});
    m_timer_length = MemberOr<std::int32_t>("m_timer_length", 0);
}

// Shows the elevator as the door and power variables have it. The rail is reset first and blocked
// afterwards, so the lever stays free only when the door is closed and the row 5 variable is true.
void w5_z01_n040::Start()
{
    ResetRail(m_rail);
    Show(m_lever_panel, m_lever_panel_state);
    const std::size_t door = Bool(m_door_openedVariable) ? 1 : 0;
    // With the door open, panel 1 takes element 1 * 2 + 1 = 3; with it closed, element 2.
    for (std::size_t i = 0; i < m_elevator_panel.size(); ++i)
        Show(m_elevator_panel[i], m_elevator_panel_state[i * 2 + door]);
    if (door == 1) {
        // With the door open, the timer value is taken over from the game's variable while the
        // counter starts again at 0.
        m_timerValue = GetS32Value(CellOf(m_timer_valueVariable));
        m_timerCounter = 0;
        BlockRail(m_rail);
    } else {
        // With the door closed there is no way into the cabin, so the object leading to n290 is
        // disabled.
        EnableObject(m_h_to_w5_z01_n290.Get(), false);
    }
    // Tested apart from the door, since missing power blocks the lever in either case. Blocking
    // twice sets the same range again and does no harm.
    if (!Bool(m_power_puzzle_row5Variable)) {
        BlockRail(m_rail);
        SetVisible(m_power_glow, false);
    }
}

// --- Viduzi's whereabouts ------------------------------------------------------------

w5_z01_n050::w5_z01_n050(const TVBehaviourContext& context) : DayZone01Node(context) {}

void w5_z01_n050::BindMembers()
{
    // Both members are looked up and let go; this node keeps no state of its own from them.
    ReadUnusedObjects(*this, {"m_viduziInStudy_variable", "m_viduziInGarden_variable"});
}

// --- the dragonfly -------------------------------------------------------------------

w5_z01_n050_libellule::w5_z01_n050_libellule(const TVBehaviourContext& context) : DayZone01Node(context) {}

void w5_z01_n050_libellule::BindMembers()
{
    WatchArray<TVVideoSurface>(m_libellule_panel, *this, "m_libellule_panel");
    WatchArray<TVBase>(m_libellule_panel_state, *this, "m_libellule_panel_state");
    std::size_t i = 0;
    // The index advances with the list, so a name added here needs another element in
    // m_unusedNumbers.
    for (std::string_view member : {"m_libellule_time_max", "m_libellule_time_min", "m_libellule_panel_state_opt"})
        m_unusedNumbers[i++] = MemberOr<std::int32_t>(member, 0);
    m_state = 0;
}

void w5_z01_n050_libellule::Start()
{
    // Videos 0 and 3 are set to loop, but only video 0 is put on a panel and played here.
    BaseVideoSetLooping(m_libellule_panel_state[0].Get(), true);
    BaseVideoSetLooping(m_libellule_panel_state[3].Get(), true);
    Show(m_libellule_panel[0], m_libellule_panel_state[0]);
    PlayWhole(m_libellule_panel_state[0]);
}

// --- the geckos ----------------------------------------------------------------------

DayGecko::DayGecko(const TVBehaviourContext& context, bool needsOpenClap)
    : DayZone01Node(context), m_needsOpenClap(needsOpenClap)
{
}

void DayGecko::BindMembers()
{
    Watch<TVVideoSurface>(m_GeckoPanel, *this, "m_GeckoPanel");
    Watch<TVBase>(m_GeckoWaitVideo, *this, "m_GeckoWaitVideo");
    m_GeckoHereRandom = MemberOr<float>("m_GeckoHereRandom", 0.0f);
    ReadUnusedObjects(*this, {"m_GeckoFuitVideo"});
    // Geckos that do not depend on the claps stop here, so their node data need not carry the clap
    // and transition members. Start tests the same flag before it reads the clap variables.
    if (!m_needsOpenClap)
        return;
    Watch<TVStateVariable>(m_clap1Open_variable, *this, "m_clap1Open_variable");
    Watch<TVStateVariable>(m_clap2Open_variable, *this, "m_clap2Open_variable");
    ReadUnusedObjects(*this, {"m_viduziInStudy_variable", "m_viduziInGarden_variable", "m_TransitionPanel",
                              "m_TransitionVideo"});
    m_TransitionSpeed = MemberOr<float>("m_TransitionSpeed", 0.0f);
}

// A probability that is not a number never lets the gecko show.
void DayGecko::Start()
{
    // Looping is set before the gecko's presence is decided, so the video is ready whichever way
    // the draw goes.
    BaseVideoSetLooping(m_GeckoWaitVideo.Get(), true);
    m_shown = false;
    // One open clap is enough. With both shut the method returns before the draw, so no random
    // number is used up and m_shown stays false.
    if (m_needsOpenClap && !Bool(m_clap1Open_variable) && !Bool(m_clap2Open_variable))
        return;
    // The comparison is strict: with a probability of 0.3 a draw of 0.25 shows the gecko and a
    // draw of 0.5 does not.
    m_shown = m_context.random.NextFloat() < m_GeckoHereRandom;
    if (m_shown) {
        Show(m_GeckoPanel, m_GeckoWaitVideo);
        PlayWhole(m_GeckoWaitVideo);
    }
}

// --- Viduzi's greeting ---------------------------------------------------------------

w5_z01_n130::w5_z01_n130(const TVBehaviourContext& context) : DayZone01Node(context) {}

void w5_z01_n130::BindMembers()
{
    Watch<TVVideoSurface>(m_yee_panel, *this, "m_yee_panel");
    Watch<TVBase>(m_yee_panel_state, *this, "m_yee_panel_state");
    Watch<TVStateVariable>(m_firstTimeInNode_variable, *this, "m_firstTimeInNode_variable");
    Watch<TVStateVariable>(m_clap1Open_variable, *this, "m_clap1Open_variable");
    Watch<TVStateVariable>(m_clap2Open_variable, *this, "m_clap2Open_variable");
    Watch<TVBase>(m_hotspots, *this, "m_hotspots");
}

void w5_z01_n130::Start()
{
    // The greeting needs both claps shut and the first-time variable true; in any other case the
    // panel is left alone and the hotspots stay as they are.
    if (Bool(m_clap1Open_variable) || Bool(m_clap2Open_variable) || !Bool(m_firstTimeInNode_variable))
        return;
    Show(m_yee_panel, m_yee_panel_state);
    // The hotspots are switched off along with the greeting, so the player cannot use them while
    // it is on show.
    EnableObject(m_hotspots.Get(), false);
}

// --- the garden lever ----------------------------------------------------------------

w5_z01_n140_manette::w5_z01_n140_manette(const TVBehaviourContext& context) : DayZone01Node(context) {}

void w5_z01_n140_manette::BindMembers()
{
    BindLever(*this, m_lever_panel, m_lever_panel_state, m_lever_rail, "m_lever_rail");
    Watch<TVStateVariable>(m_lever_pulled_variable, *this, "m_lever_pulled_variable");
    WatchArray<TVDrawable>(m_res_ptr_glows, *this, "m_res_ptr_glows");
    ReadUnusedObjects(*this, {"m_interpolator"});
}

void w5_z01_n140_manette::Start()
{
    // The variable is read once into m_pulled, and the rest of the set-up goes by that copy.
    m_pulled = Bool(m_lever_pulled_variable);
    ResetRail(m_lever_rail);
    Show(m_lever_panel, m_lever_panel_state);
    if (!m_pulled)
        return;
    // A lever already pulled loses its glows and is blocked. It stands at the start of its rail
    // all the same, because the reset above is done in both cases.
    for (const TVWatchPtr& glow : m_res_ptr_glows)
        SetVisible(glow, false);
    BlockRail(m_lever_rail);
}

// --- the birds -----------------------------------------------------------------------

w5_z01_n140_piaf::w5_z01_n140_piaf(const TVBehaviourContext& context) : DayZone01Node(context) {}

// Removes the stop handlers that BindMembers added, since a texture that outlives this behaviour
// would still hold a handler bound to it. The textures are watched, so one that has already gone
// is skipped.
w5_z01_n140_piaf::~w5_z01_n140_piaf()
{
    for (const TVWatchPtr& texture : m_subscribed)
        if (auto* held = Held<TVAnimatedTexture>(texture))
            held->RemoveStopHandler<&w5_z01_n140_piaf::BirdVideoEnded>(this);
}

// Only an animated texture says when all its videos have ended; a plain
// video named here still plays, but its bird goes no further.
void w5_z01_n140_piaf::BindMembers()
{
    WatchArray2D<TVVideoSurface>(m_piaf_panel, kPhases, *this, "m_piaf_panel");
    WatchArray2D<TVBase>(m_piaf_panel_state, kPhases, *this, "m_piaf_panel_state");
    WatchArray<TVStateVariable>(m_clap_stateVariable, *this, "m_clap_stateVariable");
    m_min_time = MemberOr<std::int32_t>("m_min_time", 0);
    m_max_time = MemberOr<std::int32_t>("m_max_time", 0);
    m_piaf_state_opt = MemberOr<std::int32_t>("m_piaf_state_opt", 0);
    for (std::size_t bird = 0; bird < kBirds; ++bird)
        for (std::size_t phase = 0; phase < kPhases; ++phase) {
            // Both grids are stored flat, bird after bird: bird 1 in phase 2 is at kPhases + 2.
            const std::size_t at = bird * kPhases + phase;
            auto* texture = CheckedCast<TVAnimatedTexture>(
                m_piaf_panel_state[at].Get(), Name() + "." + ElementName("m_piaf_panel_state", {bird, phase}));
            // Remembers exactly the textures that got a handler, so that the destructor takes it
            // off the same ones.
            m_subscribed[at].Reset(texture);
            // The handler carries the bird's number but not the phase, which BirdVideoEnded finds
            // by comparing the sender with the bird's videos.
            if (texture != nullptr)
                texture->AddStopHandler<&w5_z01_n140_piaf::BirdVideoEnded>(this, static_cast<std::uint32_t>(bird));
        }
}

bool w5_z01_n140_piaf::ClapsShut() const
{
    return !Bool(m_clap_stateVariable[0]) && !Bool(m_clap_stateVariable[1]);
}

// Starts each bird in phase 0 when both claps are shut. The later phases follow only from the end
// of an earlier video, so a bird not started here stays out for the visit.
void w5_z01_n140_piaf::Start()
{
    m_clapsShut = ClapsShut();
    if (!m_clapsShut)
        return;
    for (std::size_t bird = 0; bird < kBirds; ++bird) {
        Show(Panel(bird, 0), Video(bird, 0));
        PlayWhole(Video(bird, 0));
    }
}

// The panel gets its source before it is made visible, so it does not appear with an old picture.
// Making it visible is needed because BirdVideoEnded hides a panel when its phase ends.
void w5_z01_n140_piaf::PlayPhase(std::size_t bird, std::size_t phase) const
{
    Show(Panel(bird, phase), Video(bird, phase));
    SetVisible(Panel(bird, phase), true);
    PlayWhole(Video(bird, phase));
}

// One texture may stand for several phases; the first that names it is the
// one that ended.
void w5_z01_n140_piaf::BirdVideoEnded(TVBase* sender, std::uint32_t bird)
{
    if (sender == nullptr || bird >= kBirds)
        return;
    std::size_t phase = 0;
    while (phase < kPhases && Video(bird, phase).Get() != sender)
        ++phase;
    // The sender is none of this bird's videos, so there is no phase to go on from.
    if (phase == kPhases)
        return;
    // The claps are read again at each video's end, so a clap moved during the visit counts from
    // the next phase on.
    m_clapsShut = ClapsShut();
    // A single draw serves both branches: it takes part in the choice of the next phase after
    // phases 0 and 1, and sets the length of the absence after phase 2.
    const double r = m_context.random.NextFloat();
    if (phase < 2) {
        const std::size_t next = r < kLeaveChance || m_clapsShut ? 2 : 1;
        // The old panel is hidden before the next phase plays. When phase 1 follows itself both
        // are the same panel, and the reverse order would leave the playing bird hidden.
        SetVisible(Panel(bird, phase), false);
        PlayPhase(bird, next);
        return;
    }
    SetVisible(Panel(bird, 2), false);
    // The draw is spread evenly between the two times: 0.5 with 4 and 10 gives 0.5 * 6 + 4 = 7.
    // Both are widened to double before the subtraction, so the difference cannot overflow 32
    // bits.
    const double delay = r * (static_cast<double>(m_max_time) - static_cast<double>(m_min_time)) +
                         static_cast<double>(m_min_time);
    // The bird's number is captured by value because the call comes long after this method has
    // returned.
    m_context.clock.AddDelayedCall(delay, this, [this, bird] { BirdReturns(bird); });
}

// Closes the circle: phase 0 plays once more, and its end leads back to BirdVideoEnded.
void w5_z01_n140_piaf::BirdReturns(std::size_t bird) const
{
    PlayPhase(bird, 0);
}

// --- the elevator lever at the cliff foot --------------------------------------------

w5_z01_n190::w5_z01_n190(const TVBehaviourContext& context) : DayZone01Node(context) {}

void w5_z01_n190::BindMembers()
{
    BindLever(*this, m_lever_panel, m_lever_panel_state, m_rail, "m_rail");
    m_railSensitivity = MemberOr<float>("m_railSensitivity", 0.0f);
}

// The lever at the cliff foot is blocked on each start, whatever the game state; the reset comes
// first so that it stands inside the blocked range.
void w5_z01_n190::Start()
{
    ResetRail(m_rail);
    Show(m_lever_panel, m_lever_panel_state);
    BlockRail(m_rail);
}

// --- the bridge lever ----------------------------------------------------------------

w5_z01_n200::w5_z01_n200(const TVBehaviourContext& context) : DayZone01Node(context) {}

void w5_z01_n200::BindMembers()
{
    Watch<TVVideoSurface>(m_LeverPanel, *this, "m_LeverPanel");
    Watch<TVBase>(m_LeverVideo, *this, "m_LeverVideo");
    Watch<TVRail>(m_LeverGrabGeometry, *this, "m_LeverGrabGeometry");
    m_LeverBlockedDelta = MemberOr<float>("m_LeverBlockedDelta", 0.0f);
}

void w5_z01_n200::Start()
{
    TVRail* rail = Held<TVRail>(m_LeverGrabGeometry);
    // This lever rests at the middle of its rail and not at 0, so it sets its own position instead
    // of using ResetRail.
    if (rail != nullptr)
        rail->SetPosition(kMiddle);
    Show(m_LeverPanel, m_LeverVideo);
    // The play is the same to both sides of the middle: a delta of 0.05 leaves a range 0.1 wide,
    // and a delta of 0 holds the lever still.
    CursorRailSetRange(rail, kMiddle + m_LeverBlockedDelta, kMiddle - m_LeverBlockedDelta);
}

// --- the cabin by day ----------------------------------------------------------------

w5_z01_n290::w5_z01_n290(const TVBehaviourContext& context) : JoyrideElevatorBase(context) {}

void w5_z01_n290::BindReferences()
{
    // The base binds its own references first; what follows adds the panels, videos and numbers
    // that this cabin has besides.
    JoyrideElevatorBase::BindReferences();
    m_transition_panel = BindArrayOf<TVVideoSurfaceRef>(*this, "m_transition_panel", kTransitions);
    m_transition_panel_state = BindArrayOf<TVBaseRef>(*this, "m_transition_panel_state", kTransitions);
    m_joyride_panel = BindArrayOf<TVVideoSurfaceRef>(*this, "m_joyride_panel", kJoyridePanels);
    // Stored flat, row after row, which is the order ShowJoyridePanels counts in.
    m_joyride_panel_state = BindArray2DOf<TVBaseRef>(*this, "m_joyride_panel_state", kJoyrideRows, kJoyridePanels);
    for (std::string_view member : {"m_world_to_go", "m_zone_to_go", "m_node_to_go",
                                    "m_forward_lightset_marker_frames_nb", "m_backward_lightset_marker_frames_nb"}) {
        // Each pass appends kTransitions numbers to one vector. The span is made after the resize,
        // which may move the storage, and begins at the old size, so it covers only the new
        // elements.
        const std::size_t at = m_unusedNumbers.size();
        m_unusedNumbers.resize(at + kTransitions);
        ReadArray<std::uint32_t>(std::span(m_unusedNumbers).subspan(at), member);
    }
}

// The row the base asks for plays no part by day: each of the first two
// stops has its row, the cliff foot none.
void w5_z01_n290::ShowJoyridePanels(std::uint32_t)
{
    const std::uint32_t row = CurrentStop();
    // A stop without a row leaves the panels with the source they had.
    if (row >= kJoyrideRows)
        return;
    for (std::size_t p = 0; p < kJoyridePanels; ++p) {
        TVVideoSurfaceRef* panel = Element(m_joyride_panel, p);
        // Row 1, panel 0 is element kJoyridePanels, the first one after the whole of row 0.
        TVBaseRef* video = Element(m_joyride_panel_state, row * kJoyridePanels + p);
        // A missing panel is skipped, while a missing video clears the panel's source, so no
        // picture from another stop is left on it.
        if (TVVideoSurface* surface = panel != nullptr ? panel->Get() : nullptr)
            surface->SetSource(video != nullptr ? video->Resolve() : nullptr);
    }
}

bool w5_z01_n290::CanRide()
{
    // A ride needs a standing stop of 0 or 1 that differs from the current stop: standing 0 with
    // current 1 can ride, 1 with 1 cannot, and 2 never can.
    return StandingStop() < 2 && StandingStop() != CurrentStop();
}

}  // namespace vt
