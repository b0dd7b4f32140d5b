// Serves the keys "w2_z05_n090" and "w2_z05_n110".
#include "game/ages/vorer/age_key_creatures.h"

#include <limits>

#include "core/clock/clock.h"
#include "core/loading/node_loader.h"
#include "core/math/program_random.h"
#include "core/script/engine_procedures.h"
#include "render/video/video_procedures.h"

namespace vt {

namespace {

// Runs two creatures, with an omni beside them, as a loop between video ends and random pauses.
// Activate hooks handlers to the creature videos' ends and starts the videos; when one stops, its
// handler starts a countdown, Tick advances the countdowns by the frame's step, and one that runs
// out fires the event whose handler plays the video again. The creature's index travels as the tag
// through both kinds of event, so one handler serves both creatures. References must be bound
// before Activate, and the tick joined before a countdown can move.
constexpr std::uint32_t kFirstFrame = 1;
// Frame steps summed lose a little to rounding (ten steps of 0.1 s make
// less than a second); a pause is whole milliseconds, so a microsecond
// short counts as over.
constexpr double kStepRounding = 1e-6;

}  // namespace

// Starting a running countdown throws away the time it had gathered. Nothing fires from here: a
// duration of 0 fires on the next Advance.
void BehaviourTimer::Start(double seconds)
{
    duration = seconds;
    elapsed = 0;
    running = true;
}

// Time past the end is dropped, not carried over: at 0.48 of 0.5 s a step of 0.05 reaches 0.53,
// fires once, and the extra 0.03 is lost.
void BehaviourTimer::Advance(double step)
{
    if (!running)
        return;
    elapsed += step;
    if (elapsed + kStepRounding < duration)
        return;
    // Both resets come before Fire, since after it they would wipe out a countdown that a handler
    // had just started.
    elapsed = 0;
    running = false;
    event->Fire();
}

double DrawPause(TVProgramRandom& random, std::uint32_t minimum, std::uint32_t maximum)
{
    // The span counts both ends, so it may need all 33 bits; the widest is
    // a draw over the generator's whole state.
    std::uint64_t draw = 0;
    if (maximum > minimum) {
        const std::uint64_t span = std::uint64_t{maximum} - minimum + 1;
        draw = span > std::numeric_limits<std::uint32_t>::max()
                   ? static_cast<std::uint64_t>(random.NextFloat() * 4294967296.0)
                   : random.Next(static_cast<std::uint32_t>(span));
    }
    return static_cast<double>(std::uint64_t{minimum} + draw) / 1000.0;
}

// --- the countdowns ---------------------------------------------------------------------

KeyCreaturesNode::KeyCreaturesNode(const TVBehaviourContext& context, std::size_t timers)
    : ForestNode(context), m_timers(timers)
{
    // Advance calls through the event without testing it, so each timer needs one before the first
    // tick.
    for (BehaviourTimer& timer : m_timers)
        timer.event = std::make_unique<TVTagEvent>(&Events());
}

void KeyCreaturesNode::Tick()
{
    const double step = m_context.clock.Step();
    for (BehaviourTimer& timer : m_timers)
        timer.Advance(step);
}

void KeyCreaturesNode::StartTimer(std::size_t index, std::uint32_t minimum, std::uint32_t maximum)
{
    TimerAt(index).Start(DrawPause(m_context.random, minimum, maximum));
}

// Without a node loader the answer is no, so the omni still waits to be seen.
bool KeyCreaturesNode::JumpedIn() const
{
    return m_context.nodes != nullptr && m_context.nodes->NodeJumpLoad();
}

// --- w2_z05_n090: the creatures' full cycle and the omni's introduction ---------------

w2_z05_n090::w2_z05_n090(const TVBehaviourContext& context) : KeyCreaturesNode(context, 2 * kCreatures) {}

void w2_z05_n090::BindReferences()
{
    BindRefArray<TVVideoSurfaceRef>(m_mainagekey_panel, "m_mainagekey_panel");
    BindRef(m_omni02_panel, "m_omni02_panel");
    BindRefArray<TVBaseRef>(m_mainagekey_panel_state, "m_mainagekey_panel_state");
    BindRefArray<TVBaseRef>(m_omni02_panel_state, "m_omni02_panel_state");
    BindRefArray<TVVariableRef>(m_mainagekey_panel_state_kf, "m_mainagekey_panel_state_kf");
    BindRef(m_firstTimeIn090_variable, "m_firstTimeIn090_variable");
    BindRef(m_hs_to_w2_z05_n100, "m_hs_to_w2_z05_n100");
    ReadMember(m_timePauseMin, "m_timePauseMin", 0);
    ReadMember(m_timePauseMax, "m_timePauseMax", 0);
    ReadMember(m_timeComebackMin, "m_timeComebackMin", 0);
    ReadMember(m_timeComebackMax, "m_timeComebackMax", 0);
}

void w2_z05_n090::Activate()
{
    if (Bool(m_firstTimeIn090_variable)) {
        GeometryEnable(Target(m_hs_to_w2_z05_n100), false);
        if (TVVideoSurface* panel = Target(m_omni02_panel); panel != nullptr && !JumpedIn())
            panel->SubscribeInView<&w2_z05_n090::OnOmniInView>(this);
        PanelSetStateVideo(Target(m_omni02_panel), Target(m_omni02_panel_state[0]));
        // The tag is the video's place in the introduction, which tells OnOmniStopped whether to
        // play the second video or to open the hotspot.
        for (std::size_t k = 0; k < kOmniVideos; ++k)
            VideoWaitSignalStop(Target(m_omni02_panel_state[k]),
                                TVNotifyEvent::Bind<&w2_z05_n090::OnOmniStopped>(this, static_cast<std::uint32_t>(k)));
    }
    SubscribeTick();
    for (std::size_t i = 0; i < kCreatures; ++i) {
        const auto tag = static_cast<std::uint32_t>(i);
        VideoWaitSignalStop(Target(m_mainagekey_panel_state[i]),
                            TVNotifyEvent::Bind<&w2_z05_n090::OnCreatureStopped>(this, tag));
        TimerAt(kPauseTimer + i).event->Add<&w2_z05_n090::OnPauseOver>(this, tag);
        TimerAt(kComebackTimer + i).event->Add<&w2_z05_n090::OnComebackOver>(this, tag);
        PanelSetStateVideo(Target(m_mainagekey_panel[i]), Target(m_mainagekey_panel_state[i]));
        ComeOut(i);
    }
}

void w2_z05_n090::ComeOut(std::size_t creature)
{
    VideoPlayFromToVariable(Target(m_mainagekey_panel_state[creature]), kFirstFrame,
                            Target(m_mainagekey_panel_state_kf[creature]));
}

void w2_z05_n090::OnOmniInView(TVBase* panel, std::uint32_t)
{
    // Leaving the event first makes the introduction start once; a later look at the panel does
    // not restart it.
    if (auto* surface = dynamic_cast<TVVideoSurface*>(panel))
        surface->UnsubscribeInView<&w2_z05_n090::OnOmniInView>(this);
    VideoPlay(Target(m_omni02_panel_state[0]));
}

void w2_z05_n090::OnOmniStopped(TVBase*, std::uint32_t tag)
{
    if (tag == 0)
        ShowAndPlay(Target(m_omni02_panel), Target(m_omni02_panel_state[1]));
    else
        GeometryEnable(Target(m_hs_to_w2_z05_n100), true);
}

// The flag tells which way the video that just ended was going. It starts false, so the first
// stop, at the key frame, starts the pause timer and sets it; the stop after hiding finds it true,
// starts the comeback timer and clears it. Each stop must flip it exactly once, or the two pauses
// swap.
void w2_z05_n090::OnCreatureStopped(TVBase*, std::uint32_t creature)
{
    if (m_out[creature])
        StartTimer(kComebackTimer + creature, m_timeComebackMin, m_timeComebackMax);
    else
        StartTimer(kPauseTimer + creature, m_timePauseMin, m_timePauseMax);
    m_out[creature] = !m_out[creature];
}

// Plays the same video backwards, from the key frame to the first; its end comes back through
// OnCreatureStopped.
void w2_z05_n090::OnPauseOver(std::uint32_t creature)
{
    VideoPlayFromVariableTo(Target(m_mainagekey_panel_state[creature]), Target(m_mainagekey_panel_state_kf[creature]),
                            kFirstFrame);
}

void w2_z05_n090::OnComebackOver(std::uint32_t creature)
{
    ComeOut(creature);
}

// --- w2_z05_n110: the creatures replayed beside an idle omni ---------------------------

w2_z05_n110::w2_z05_n110(const TVBehaviourContext& context) : KeyCreaturesNode(context, kCreatures) {}

void w2_z05_n110::BindReferences()
{
    BindRefArray<TVVideoSurfaceRef>(m_mainagekey_panel, "m_mainagekey_panel");
    BindRef(m_omni00_panel, "m_omni00_panel");
    BindRefArray<TVBaseRef>(m_mainagekey_panel_state, "m_mainagekey_panel_state");
    BindRef(m_omni00_panel_state, "m_omni00_panel_state");
    ReadMember(m_timeComebackMin, "m_timeComebackMin", 0);
    ReadMember(m_timeComebackMax, "m_timeComebackMax", 0);
}

void w2_z05_n110::Activate()
{
    if (TVVideoSurface* panel = Target(m_omni00_panel); panel != nullptr && !JumpedIn())
        panel->SubscribeInView<&w2_z05_n110::OnOmniInView>(this);
    PanelSetStateVideo(Target(m_omni00_panel), Target(m_omni00_panel_state));
    SubscribeTick();
    for (std::size_t i = 0; i < kCreatures; ++i) {
        const auto tag = static_cast<std::uint32_t>(i);
        VideoWaitSignalStop(Target(m_mainagekey_panel_state[i]),
                            TVNotifyEvent::Bind<&w2_z05_n110::OnCreatureStopped>(this, tag));
        // There is one timer per creature here, so the creature's index is also the timer's.
        TimerAt(i).event->Add<&w2_z05_n110::OnReplay>(this, tag);
        ShowAndPlay(Target(m_mainagekey_panel[i]), Target(m_mainagekey_panel_state[i]));
    }
}

void w2_z05_n110::OnOmniInView(TVBase* panel, std::uint32_t)
{
    if (auto* surface = dynamic_cast<TVVideoSurface*>(panel))
        surface->UnsubscribeInView<&w2_z05_n110::OnOmniInView>(this);
    VideoPlay(Target(m_omni00_panel_state));
}

void w2_z05_n110::OnCreatureStopped(TVBase*, std::uint32_t creature)
{
    StartTimer(creature, m_timeComebackMin, m_timeComebackMax);
}

void w2_z05_n110::OnReplay(std::uint32_t creature)
{
    VideoPlay(Target(m_mainagekey_panel_state[creature]));
}

}  // namespace vt
