// Serves the keys "w2_z01_n170", "w2_z01_n140", "w2_z01_n150" and
// "w2_z01_tangage".
#include "game/ages/vorer/shipwreck_rigging.h"

#include <cmath>
#include <numbers>

#include "core/loading/node_loader.h"
#include "core/math/program_random.h"
#include "core/script/engine_procedures.h"
#include "game/interface/options_manager.h"
#include "game/kit/behaviour_context.h"
#include "game/kit/interpolator_value.h"
#include "render/video/video_procedures.h"

namespace vt {

namespace {

// Works wholly in float: 180 gives pi and 20 gives about 0.349, the size of kMaxAngle.
float Radians(float degrees) { return degrees * std::numbers::pi_v<float> / 180.0f; }

}  // namespace

// --- w2_z01_n170: the rigging ------------------------------------------------------------

w2_z01_n170::w2_z01_n170(const TVBehaviourContext& context) : ShipwreckNode(context) {}

// Runs before Activate, whose look-ups all go through the members bound here. Each string has to
// match the name used in the node data, so renaming a member in the code must leave its string
// alone.
void w2_z01_n170::BindReferences()
{
    BindRef(m_winch_hs, "m_winch_hs");
    BindRef(m_winch_rail, "m_winch_rail");
    BindRefArray<TVVideoSurfaceRef>(m_corde_panel, "m_corde_panel");
    BindRef(m_loquet_panel, "m_loquet_panel");
    BindRef(m_winch_panel, "m_winch_panel");
    BindRefArray<TVVideoSurfaceRef>(m_poids_panel, "m_poids_panel");
    BindRefArray<TVVideoSurfaceRef>(m_roulette_panel, "m_roulette_panel");
    BindRef(m_voile1_panel, "m_voile1_panel");
    BindRefArray<TVVideoSurfaceRef>(m_voile_panel, "m_voile_panel");
    BindRefArray<TVVideoSurfaceRef>(m_rope_panel, "m_rope_panel");
    // The member is one flat array, so both dimensions are passed along; their product has to
    // equal its length, here 5 * 2 = 10, and the order has to be the one Rope() reads.
    BindRefArray2D<TVBaseRef>(m_corde_panel_video, kRopes, kRopeStates, "m_corde_panel_video");
    BindRefArray<TVBaseRef>(m_loquet_panel_video, "m_loquet_panel_video");
    BindRefArray<TVBaseRef>(m_winch_panel_state, "m_winch_panel_state");
    BindRefArray2D<TVBaseRef>(m_poids_panel_video, kWeights, kWeightStates, "m_poids_panel_video");
    BindRefArray2D<TVBaseRef>(m_roulette_panel_video, kPulleys, kPulleyStates, "m_roulette_panel_video");
    BindRefArray<TVBaseRef>(m_voile1_panel_video, "m_voile1_panel_video");
    BindRefArray2D<TVBaseRef>(m_voile_panel_video, kSails, kSailStates, "m_voile_panel_video");
    BindRefArray<TVBaseRef>(m_rope_panel_video, "m_rope_panel_video");
    BindRef(m_h_to_w2_z01_n160, "m_h_to_w2_z01_n160");
    BindRef(m_h_to_w2_z01_n171, "m_h_to_w2_z01_n171");
}

// The states of one rope lie next to each other, so Rope(3, 1) reads entry 3 * 2 + 1 = 7. Neither
// index is checked: state 2 of rope 0 would land on entry 2, which is state 0 of rope 1.
TVBase* w2_z01_n170::Rope(std::size_t rope, std::size_t state) const
{
    return Target(m_corde_panel_video[rope * kRopeStates + state]);
}

// Same layout with a stride of three: Weight(1, 2) is entry 5, the last of six.
TVBase* w2_z01_n170::Weight(std::size_t weight, std::size_t state) const
{
    return Target(m_poids_panel_video[weight * kWeightStates + state]);
}

TVBase* w2_z01_n170::Pulley(std::size_t pulley, std::size_t state) const
{
    return Target(m_roulette_panel_video[pulley * kPulleyStates + state]);
}

// Sail(8, 2) is entry 8 * 3 + 2 = 26, the last of 27. The first sail is not in this array; it has
// its own panel and its own four videos.
TVBase* w2_z01_n170::Sail(std::size_t sail, std::size_t state) const
{
    return Target(m_voile_panel_video[sail * kSailStates + state]);
}

void w2_z01_n170::LoopAndPlay(TVBase* video, bool animate)
{
    // Below the highest animation level the video is neither looped nor started here; the callers
    // have already put it on its panel.
    if (!animate)
        return;
    VideoSetLooping(video, true);
    VideoPlay(video);
}

void w2_z01_n170::Activate()
{
    // Read at each activation: the options may have changed in between.
    const bool animate = QualityLevel(m_context.scene) == 0;
    // Without a node loader the previous node is unknown and the stay arrangement is used. The
    // result is stored because Arrived() reports it until the next activation.
    m_arrived = m_context.nodes != nullptr && m_context.nodes->Previous() == kArrivalFrom;
    if (m_arrived)
        ShowArrival(animate);
    else
        ShowStay(animate);
    EnableObject(Target(m_loquet_panel), true);
    // The moving ropes are shown only while they move.
    if (animate)
        for (std::size_t i = 0; i < kRopes; ++i) {
            TVBase* video = Target(m_rope_panel_video[i]);
            Show(m_rope_panel[i], video);
            LoopAndPlay(video, animate);
        }
}

// Sets the same panels, ways onwards and winch hotspot as ShowStay, so switching between the two
// leaves nothing behind from the other arrangement. Here the sails move and the weights stand
// still.
void w2_z01_n170::ShowArrival(bool animate)
{
    for (std::size_t i = 0; i < kRopes; ++i)
        Show(m_corde_panel[i], Rope(i, 1));
    Show(m_loquet_panel, Target(m_loquet_panel_video[0]));
    Show(m_winch_panel, Target(m_winch_panel_state[0]));
    // One index serves weights and pulleys, which works because kWeights and kPulleys are both 2;
    // if either count changes, the loop has to be split.
    for (std::size_t i = 0; i < kWeights; ++i) {
        Show(m_poids_panel[i], Weight(i, 1));
        Show(m_roulette_panel[i], Pulley(i, 1));
    }
    TVBase* firstSail = Target(m_voile1_panel_video[3]);
    Show(m_voile1_panel, firstSail);
    LoopAndPlay(firstSail, animate);
    for (std::size_t i = 0; i < kSails; ++i) {
        TVBase* sail = Sail(i, 2);
        Show(m_voile_panel[i], sail);
        LoopAndPlay(sail, animate);
    }
    // Exactly one of the two ways is open after either arrangement, so both are set each time and
    // not just the one that changes.
    GeometryEnable(Target(m_h_to_w2_z01_n160), false);
    GeometryEnable(Target(m_h_to_w2_z01_n171), true);
    EnableObject(Target(m_winch_hs), false);
}

// The counterpart of ShowArrival: the weights move, the nine sails stand still, and only the first
// sail moves in both, with video 2 here and video 3 there.
void w2_z01_n170::ShowStay(bool animate)
{
    for (std::size_t i = 0; i < kRopes; ++i)
        Show(m_corde_panel[i], Rope(i, 0));
    Show(m_loquet_panel, Target(m_loquet_panel_video[0]));
    Show(m_winch_panel, Target(m_winch_panel_state[0]));
    for (std::size_t i = 0; i < kWeights; ++i) {
        TVBase* weight = Weight(i, 2);
        Show(m_poids_panel[i], weight);
        LoopAndPlay(weight, animate);
        Show(m_roulette_panel[i], Pulley(i, 0));
    }
    TVBase* firstSail = Target(m_voile1_panel_video[2]);
    Show(m_voile1_panel, firstSail);
    LoopAndPlay(firstSail, animate);
    for (std::size_t i = 0; i < kSails; ++i)
        Show(m_voile_panel[i], Sail(i, 0));
    GeometryEnable(Target(m_h_to_w2_z01_n160), true);
    GeometryEnable(Target(m_h_to_w2_z01_n171), false);
    EnableObject(Target(m_winch_hs), true);
}

// --- w2_z01_n140: the trap and the chime ---------------------------------------------------

w2_z01_n140::w2_z01_n140(const TVBehaviourContext& context) : ShipwreckNode(context) {}

void w2_z01_n140::BindReferences()
{
    BindRef(m_piege_panel, "m_piege_panel");
    BindRef(m_chime_panel, "m_chime_panel");
    BindRef(m_piegeOuvre_panel_video, "m_piegeOuvre_panel_video");
    BindRef(m_piegeFerme_panel_video, "m_piegeFerme_panel_video");
    BindRef(m_chime_panel_video, "m_chime_panel_video");
}

void w2_z01_n140::Activate()
{
    // The trap's variable is reached by a fixed path and not bound from the node data, so the
    // reference has to exist before Bool reads it. Assigning it releases the one from the previous
    // activation.
    m_trap = std::make_unique<TVVariableRef>(Scene(), std::string(kTrapPath));
    const bool open = Bool(m_trap);
    TVBase* chime = Target(m_chime_panel_video);
    Show(m_chime_panel, chime);
    // The chime does not depend on the animation level, unlike the moving parts of w2_z01_n170.
    VideoSetLooping(chime, true);
    VideoPlay(chime);
    Show(m_piege_panel, Target(open ? m_piegeFerme_panel_video : m_piegeOuvre_panel_video));
}

// --- w2_z01_n150: the scavenger ------------------------------------------------------------

w2_z01_n150::w2_z01_n150(const TVBehaviourContext& context) : ShipwreckNode(context) {}

void w2_z01_n150::BindReferences()
{
    BindRef(m_scav3_panel, "m_scav3_panel");
    BindRefArray<TVBaseRef>(m_scav3_panel_video, "m_scav3_panel_video");
    BindRef(m_hotspotTo160, "m_hotspotTo160");
    BindRef(m_firstTimeInNode_variable, "m_firstTimeInNode_variable");
    ReadMember(m_purcentOfScavThere, "m_purcentOfScavThere", 0.0f);
}

void w2_z01_n150::Activate()
{
    // The chance is drawn only after the first visit.
    const bool there = Bool(m_firstTimeInNode_variable) ||
                       m_context.random.NextFloat() * 2.0 < static_cast<double>(m_purcentOfScavThere);
    // A first visit decides the test above without drawing, so the shared random sequence does not
    // advance. Otherwise the draw is doubled before comparing: with 0.5 in the data, only draws
    // below 0.25 bring the scavenger. When absent, the panel and the hotspot stay as they are.
    if (!there)
        return;
    TVBase* scavenger = Target(m_scav3_panel_video[0]);
    Show(m_scav3_panel, scavenger);
    VideoPlay(scavenger);
    GeometryEnable(Target(m_hotspotTo160), false);
}

// --- w2_z01_tangage: the ship's rocking ---------------------------------------------------

w2_z01_tangage::w2_z01_tangage(const TVBehaviourContext& context) : ShipwreckNode(context) {}

void w2_z01_tangage::BindReferences()
{
    BindRef(m_interpolator, "m_interpolator");
    ReadMember(m_maxAngle, "m_maxAngle", 0.0f);
    ReadMember(m_yawAxeRotation, "m_yawAxeRotation", 0.0f);
}

void w2_z01_tangage::Activate()
{
    TVInterpolatorObject* interpolator = Target(m_interpolator);
    // Once however often the node activates it: the event keeps one record
    // per object and method, and the object leaves it when it dies.
    if (interpolator != nullptr)
        interpolator->AddValueHandler<&w2_z01_tangage::OnValue>(this);
    m_maxAngle = Radians(m_maxAngle);
    // Converted into a local, so the member stays in degrees and a second activation does not
    // convert it twice.
    const float yaw = Radians(m_yawAxeRotation);
    // A unit vector with no third component: a yaw of 0 gives (0, 1, 0), and 90 degrees gives
    // about (1, 0, 0).
    m_rockingAxis = {std::sin(yaw), std::cos(yaw), 0.0f};
    InterpolatorPlay(interpolator);
    InterpolatorLoop(interpolator, true);
    m_maxAngle = kMaxAngle;
}

// Only the axis is cleared; the last angle stays readable through RockingAngle(), and the handler
// stays registered for the next activation.
void w2_z01_tangage::Deactivate()
{
    m_rockingAxis = {0.0f, 0.0f, 0.0f};
    InterpolatorStop(Target(m_interpolator));
}

void w2_z01_tangage::OnValue(TVInterpolatorValueKind kind, const void* value)
{
    // The untyped value is read according to its kind, then scaled: with kMaxAngle in place, 0.5
    // gives about 0.175 radians, or 10 degrees. Nothing is clamped, so a value beyond 1 would
    // exceed the largest angle.
    m_rockingAngle = static_cast<float>(InterpolatorValue(kind, value)) * m_maxAngle;
}

}  // namespace vt
