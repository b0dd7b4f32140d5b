// Serves the keys "w2_instrument_music", "w2_z03_n070", "w2_z03_n050" and
// "w2_z03_n073".
#include "game/ages/vorer/zone03_wheels_plan_sounds.h"

#include <cmath>
#include <string>

#include "app/model/config.h"
#include "core/clock/clock.h"
#include "core/math/frame_fraction.h"
#include "core/math/program_random.h"
#include "core/object/state_variable.h"
#include "core/script/engine_procedures.h"
#include "game/kit/behaviour_context.h"
#include "render/render_procedures.h"
#include "render/video/video_procedures.h"

namespace vt {

// --- w2_instrument_music: the instrument's wheels ---------------------------------------

w2_instrument_music::w2_instrument_music(const TVBehaviourContext& context) : VorerNode(context) {}

// Of the members bound here, Activate uses the rails, the position variables, the panels, the
// videos and the text widgets; the rest are only read in.
void w2_instrument_music::BindReferences()
{
    ReadArray<float>(m_posWheel, "m_posWheel");
    BindRefArray<TVRailRef>(m_rail, "m_rail");
    BindRefArray<TVLinkNodeRef>(m_hotspotRail, "m_hotspotRail");
    BindRefArray<TVTypedRef<TVSoundObject>>(m_soundWheel, "m_soundWheel");
    // Seven by three values fill one flat array of 21 elements, so both extents must stay in step
    // with the size declared for it.
    ReadArray2D<std::uint16_t>(m_resultatOmni, kOmniResults, kWheels, "m_resultatOmni");
    // These are references to state variables, not strings: WheelPosition reads the current
    // position through them, while m_posWheel holds plain floats that no step here reads.
    BindRefArray<TVVariableRef>(m_posWheelName, "m_posWheelName");
    BindRefArray<TVVideoSurfaceRef>(m_panelWheel, "m_panelWheel");
    BindRefArray<TVBaseRef>(m_videoWheel, "m_videoWheel");
    ReadMember(m_shortNoteMin, "m_shortNoteMin", 0);
    ReadMember(m_shortNoteMax, "m_shortNoteMax", 0);
    ReadMember(m_longNoteMin, "m_longNoteMin", 0);
    ReadMember(m_longNoteMax, "m_longNoteMax", 0);
    ReadMember(m_deplacementTolerence, "m_deplacementTolerence", 0.0f);
    ReadMember(m_timeCursorStop, "m_timeCursorStop", 0);
    ReadMember(m_timeBeforeReset, "m_timeBeforeReset", 0);
    ReadMember(m_isDebug, "m_isDebug", false);
    BindRefArray<TVWidgetRef>(m_widgetText, "m_widgetText");
}

float w2_instrument_music::WheelPosition(std::size_t wheel)
{
    const float saved = F32(m_posWheelName[wheel]);
    const float position = ClampFraction(saved);
    // NaN compares unequal to everything, so this one test catches it as well as values out of
    // range; exactly 0 or 1 passes without a report.
    if (position != saved)
        ReportOnce("wheel position", "the wheel position " + std::to_string(saved) +
                                         " is outside 0..1; its rail is put at " + std::to_string(position));
    return position;
}

void w2_instrument_music::Activate()
{
    for (std::size_t i = 0; i < kWheels; ++i) {
        Show(m_panelWheel[i], Target(m_videoWheel[i]));
        RailSetPosition(Target(m_rail[i]), WheelPosition(i));
        // Hidden whatever m_isDebug says, since the flag is not consulted here.
        SetWidgetVisible(Target(m_widgetText[i]), false);
    }
}

// --- w2_z03_n070: the wheels and the plan ------------------------------------------------

w2_z03_n070::w2_z03_n070(const TVBehaviourContext& context) : VorerNode(context) {}

void w2_z03_n070::BindReferences()
{
    BindRef(m_plan_derouleVariable, "m_plan_derouleVariable");
    BindRefArray<TVVariableRef>(m_posWheelName, "m_posWheelName");
    BindRefArray<TVVideoSurfaceRef>(m_panelWheel, "m_panelWheel");
    BindRefArray<TVBaseRef>(m_videoWheel, "m_videoWheel");
    BindRef(m_h_to_w2_z03_n100, "m_h_to_w2_z03_n100");
    BindRef(m_plan_panel, "m_plan_panel");
    BindRef(m_plan_panel_state, "m_plan_panel_state");
    BindRef(m_plan_panel_state_kf, "m_plan_panel_state_kf");
    BindRef(m_plan_rail, "m_plan_rail");
    BindRef(m_plan_hotspot, "m_plan_hotspot");
    ReadMember(m_plan_fps, "m_plan_fps", 0u);
}

// The wheels are set first and do not depend on the plan; the plan's variable then picks one of
// two set-ups, and is not read again until the next activation.
void w2_z03_n070::Activate()
{
    // The videos' fraction rule reads a position outside 0..1 within it.
    for (std::size_t i = 0; i < kWheels; ++i) {
        Show(m_panelWheel[i], Target(m_videoWheel[i]));
        VideoGotoFraction(Target(m_videoWheel[i]), F32(m_posWheelName[i]));
    }
    TVBase* plan = Target(m_plan_panel_state);
    // A true value takes the plan's state from its key frame variable and closes both the plan's
    // hotspot and the way to n100. The other branch leaves those two as they are and disables the
    // panel instead.
    if (Bool(m_plan_derouleVariable)) {
        PanelSetStateVideoFromVariable(Target(m_plan_panel), plan, Target(m_plan_panel_state_kf));
        EnableObject(Target(m_plan_hotspot), false);
        GeometryEnable(Target(m_h_to_w2_z03_n100), false);
    } else {
        PanelSetStateVideo(Target(m_plan_panel), plan);
        EnableObject(Target(m_plan_panel), false);
    }
    // Placed after the branch so that the rate applies to the plan's video in both cases.
    VideoSetFPS(plan, static_cast<float>(m_plan_fps));
}

// --- w2_z03_n050: the plants ----------------------------------------------------------------

w2_z03_n050::w2_z03_n050(const TVBehaviourContext& context) : VorerNode(context) {}

void w2_z03_n050::BindReferences()
{
    BindRefArray<TVVideoSurfaceRef>(m_plante_panel, "m_plante_panel");
    BindRefArray<TVBaseRef>(m_plante_panel_state, "m_plante_panel_state");
    BindRefArray<TVVariableRef>(m_plante_panel_state_kf, "m_plante_panel_state_kf");
    BindRefArray<TVRailRef>(m_plante_rail, "m_plante_rail");
    BindRefArray<TVLinkNodeRef>(m_plante_hotspot, "m_plante_hotspot");
    BindRef(m_h_to_w2_z03_n100, "m_h_to_w2_z03_n100");
}

// Needs no variable: unlike in n070, the way to n100 is shut at every activation. The plants' key
// frame variables and rails play no part.
void w2_z03_n050::Activate()
{
    for (std::size_t i = 0; i < kPlants; ++i)
        Show(m_plante_panel[i], Target(m_plante_panel_state[i]));
    // Only the second plant's hotspot is disabled; the first one's is left as it is.
    EnableObject(Target(m_plante_hotspot[1]), false);
    GeometryEnable(Target(m_h_to_w2_z03_n100), false);
}

// --- w2_z03_n073: the puzzle's sounds ---------------------------------------------------------

w2_z03_n073::w2_z03_n073(const TVBehaviourContext& context) : VorerNode(context) {}

void w2_z03_n073::BindReferences()
{
    // Index i here matches m_timers[i], which decides when that sound plays.
    BindRefArray<TVTypedRef<TVSoundObject>>(m_sounds, "m_sounds");
    BindRef(m_puzzle_over_variable, "m_puzzle_over_variable");
}

float w2_z03_n073::DrawPeriod()
{
    return kShortestGap + kGapSpread * static_cast<float>(m_context.random.NextFloat());
}

void w2_z03_n073::Activate()
{
    // Tick does not look at this variable, so a change made while the sounds run goes unnoticed
    // until the next activation.
    if (Bool(m_puzzle_over_variable))
        return;
    // One record however often the node activates it: the event keeps one
    // per object and method.
    SubscribeTick();
    // Every timer gets its own draw, so the sounds do not start in unison, and none is due before
    // its first period has passed. Activating again restarts all the waits.
    for (Timer& timer : m_timers)
        timer = {0.0f, DrawPeriod(), true};
}

void w2_z03_n073::Tick()
{
    const auto delta = static_cast<float>(m_context.clock.Step());
    // Without a settings object, sounds count as on. When they are off the timers still run and
    // SoundPlay is still called, with false.
    const bool soundsOn = m_context.settings == nullptr || m_context.settings->Sounds();
    for (std::size_t i = 0; i < kSounds; ++i) {
        Timer& timer = m_timers[i];
        if (!timer.active)
            continue;
        timer.elapsed += delta;
        // A timer fires once elapsed reaches the period, and at most once a tick: a single step of
        // 30 seconds plays the sound once, not several times.
        if (timer.elapsed < timer.period)
            continue;
        SoundPlay(Target(m_sounds[i]), soundsOn);
        timer.period = DrawPeriod();
        // The excess is dropped, not carried over: a period of 6.0 reached at 6.02 restarts from
        // 0, so real gaps run slightly longer than the drawn ones.
        timer.elapsed = 0.0f;
    }
}

}  // namespace vt
