// Serves the keys "w1_z05_n020", "w1_z05_n050", "w1_z05_n052" and
// "w1_z05_oven".
#include "game/ages/zazuvur/kitchen_oven.h"

#include <span>

#include "app/model/config.h"
#include "core/loading/node_loader.h"
#include "core/script/engine_procedures.h"
#include "core/clock/clock.h"
#include "game/kit/behaviour_context.h"
#include "game/kit/integer_conversion.h"
#include "render/particles/emitter_shape.h"
#include "render/particles/particle_procedures.h"
#include "render/particles/particle_system.h"
#include "render/render_procedures.h"
#include "render/video/video_procedures.h"

namespace vt {

namespace {

// Puts the kitchen's videos, rail and hotspot in their opening state when a node is activated, and
// runs the oven's gas, flames and smoke from saved variables. Each behaviour binds its references
// by member name in BindReferences and uses them in Activate. Only the oven goes on working
// afterwards: Start readies its dials, Activate fills m_burners from the saved delays, and Tick
// counts those delays down and switches the smoke. Dial positions are read from the game state
// whenever they are needed, so m_burners holds the countdowns and smoke flags but no dial value.
bool SoundsOn(const TVBehaviourContext& context)
{
    // A context without settings counts as having the sounds on.
    return context.settings == nullptr || context.settings->Sounds();
}

}  // namespace

// --- the hearth --------------------------------------------------------------------

w1_z05_n020::w1_z05_n020(const TVBehaviourContext& context) : TVAIObject(context.scene), m_context(context)
{
    SubscribeStart();
}

void w1_z05_n020::BindReferences()
{
    BindRef(m_fireStarted, "m_fireStarted_variable");
    BindRef(m_emberPanel, "m_braise_panel");
    BindRef(m_bellowsPanel, "m_soufflet_panel");
    BindRef(m_firePanel, "m_fire_panel");
    BindRef(m_emberVideo, "m_braise_panel_video");
    BindRef(m_bellowsVideo, "m_soufflet_panel_video");
    BindRef(m_fireVideo, "m_fire_panel_video");
    m_fireKeyFrames = BindArrayOf<TVVariableRef>(*this, "m_fire_panel_video_kf", 3);
    BindRef(m_bellowsHotspot, "m_hotspot_soufflet");
    BindUnusedRefs(*this, m_unused, {"m_rail_soufflet", "m_emit_FireBurst_cmd", "m_fireStarted_cmd"});
}

// All three panels get their video whatever the state; the saved flag only picks which video runs.
// The other one stays unplayed, and the bellows video is not started here at all.
void w1_z05_n020::Activate()
{
    TVBase* fire = Resolved(m_fireVideo);
    TVBase* embers = Resolved(m_emberVideo);
    // Set for the fire alone and ahead of the branch, so the rate is in place before the loop
    // starts.
    VideoSetFPS(fire, kFireFps);
    PanelSetStateVideo(Typed(m_firePanel), fire);
    PanelSetStateVideo(Typed(m_emberPanel), embers);
    PanelSetStateVideo(Typed(m_bellowsPanel), Resolved(m_bellowsVideo));
    GeometryEnable(Typed(m_bellowsHotspot), true);
    if (GetVariableBool(Typed(m_fireStarted), m_context.warnings)) {
        VideoSetLooping(fire, true);
        // The loop's bounds are passed as variables, so the frame numbers come from the data and
        // not from this code.
        VideoPlayBetweenVariables(fire, At(m_fireKeyFrames, 1), At(m_fireKeyFrames, 2));
    } else {
        VideoSetLooping(embers, true);
        VideoPlay(embers);
    }
}

// --- the sink --------------------------------------------------------------------

w1_z05_n050::w1_z05_n050(const TVBehaviourContext& context) : TVAIObject(context.scene)
{
    SubscribeStart();
}

void w1_z05_n050::BindReferences()
{
    BindRef(m_faucetPanel, "m_fawcet_panel");
    BindRef(m_sinkPanel, "m_sink_panel");
    BindRef(m_canPanel, "m_can_panel");
    BindRef(m_faucetVideo, "m_fawcet_panel_video");
    BindRef(m_sinkVideo, "m_sink_panel_video");
    BindRef(m_canVideo, "m_can_panel_video");
    BindRef(m_faucetRail, "m_fawcet_rail");
    BindUnusedRefs(*this, m_unused, {"m_fawcet_panel_video_kf", "m_fawcet_hs"});
    // The list takes ownership, so each pointer is moved out of the temporary array.
    for (auto& keyFrame : BindArrayOf<TVBaseRef>(*this, "m_sink_panel_video_kf", 6))
        m_unused.push_back(std::move(keyFrame));
}

void w1_z05_n050::Activate()
{
    PanelSetStateVideo(Typed(m_faucetPanel), Resolved(m_faucetVideo));
    // The rail goes back to 0 together with the video, so the faucet's drag position agrees with
    // the picture.
    RailSetPosition(Typed(m_faucetRail), 0.0f);
    PanelSetStateVideo(Typed(m_sinkPanel), Resolved(m_sinkVideo));
    PanelSetStateVideo(Typed(m_canPanel), Resolved(m_canVideo));
}

// --- the cans ----------------------------------------------------------------------

w1_z05_n052::w1_z05_n052(const TVBehaviourContext& context) : TVAIObject(context.scene)
{
    SubscribeStart();
}

void w1_z05_n052::BindReferences()
{
    // The member names count from 1 and the arrays from 0: i = 0 binds "m_can1_panel" and
    // "m_can1_panel_video".
    for (std::size_t i = 0; i < m_canPanel.size(); ++i) {
        BindRef(m_canPanel[i], "m_can" + std::to_string(i + 1) + "_panel");
        BindRef(m_canVideo[i], "m_can" + std::to_string(i + 1) + "_panel_video");
    }
}

// The game then sets the panels' collision precision, which does nothing.
void w1_z05_n052::Activate()
{
    for (std::size_t i = 0; i < m_canPanel.size(); ++i)
        PanelSetStateVideo(Typed(m_canPanel[i]), Resolved(m_canVideo[i]));
}

// --- the oven ------------------------------------------------------------------------

w1_z05_oven::w1_z05_oven(const TVBehaviourContext& context) : TVAIObject(context.scene), m_context(context)
{
    SubscribeStart();
    // The tick drives the burners' countdowns; the other kitchen behaviours have none and do not
    // subscribe to it.
    SubscribeTick();
}

// The array lengths tell dials from burners. The third dial has a position, a gas sound and a
// flame, but no delays, start sound or smoke, so code that loops over burners must stop at
// kBurners.
void w1_z05_oven::BindReferences()
{
    m_dialRail = BindArrayOf<TVRailRef>(*this, "m_dial_rail", kDials);
    for (auto& hotspot : BindArrayOf<TVBaseRef>(*this, "m_dial_hs", kDials))
        m_unused.push_back(std::move(hotspot));
    m_dialPanel = BindArrayOf<TVVideoSurfaceRef>(*this, "m_dial_panel", kDials);
    m_dialVideo = BindArrayOf<TVBaseRef>(*this, "m_dial_panel_video", kDials);
    m_dialPosition = BindArrayOf<TVVariableRef>(*this, "m_dialPosition_variable", kDials);
    BindUnusedRefs(*this, m_unused, {"m_partNumMax_variable", "m_emitterMaxSpeed_variable", "m_playFire_cmd"});
    m_timeToStart = BindArrayOf<TVVariableRef>(*this, "m_currentTimeToStart_variable", kBurners);
    m_timeToStop = BindArrayOf<TVVariableRef>(*this, "m_currentTimeToStop_variable", kBurners);
    // The delays are the game state's; the lines' own "m_timeToStart",
    // "m_timeToStop" and "m_smokeParticleState" change nothing.
    m_isOnThreshold = MemberOr<float>("m_isOnThreshold", 0.0f);
    m_smoke = BindArrayOf<TVParticleSystemRef>(*this, "m_smokeParticles", kBurners);
    BindEmitterRef(*this, m_smokeEmitter, "m_smokeEmitter");
    m_fireGeo = BindArrayOf<TVLinkNodeRef>(*this, "m_fireGeo", kDials);
    m_startSound = BindArrayOf<TVSoundRef>(*this, "m_ovenStartSound", kBurners);
    m_gasSound = BindArrayOf<TVSoundRef>(*this, "m_ovenGasSound", kDials);
    ReadArray<std::uint32_t>(std::span<std::uint32_t>(m_minSmoke), "m_minSmokeParticles");
    ReadArray<std::uint32_t>(std::span<std::uint32_t>(m_maxSmoke), "m_maxSmokeParticles");
    m_minSmokeSpeed = MemberOr<float>("m_minSpeedSmokePart", 0.0f);
    m_maxSmokeSpeed = MemberOr<float>("m_maxSpeedSmokePart", 0.0f);
    // The location is read at full width and narrowed in Start, where a number that does not fit
    // can still be noticed.
    ReadMember(m_ovenWorld, "m_ovenWorld", 0u);
    ReadMember(m_ovenZone, "m_ovenZone", 0u);
    ReadMember(m_ovenNode, "m_ovenNode", 0u);
    for (auto& hotspot : BindArrayOf<TVBaseRef>(*this, "m_soundHotspots", kDials))
        m_unused.push_back(std::move(hotspot));
}

// Above 0 the level is a straight line in decibels: 0.5 gives -15 and 1 gives 0. Exactly 0 needs
// its own case, since the line alone would leave a closed dial at -30 instead of silent.
float w1_z05_oven::GasLevel(float p)
{
    return p == 0.0f ? kSilentDb : (p - 1.0f) * kGasRangeDb;
}

// Interpolated in double from either end, so a maximum below the minimum
// lowers the count with the dial instead of wrapping around.
std::int64_t w1_z05_oven::SmokeAmount(std::uint32_t min, std::uint32_t max, float p)
{
    // From 10 to 50 at 0.25 this gives 20; from 50 to 10 it gives 40.
    const double low = min;
    return TruncToRange<std::int64_t>(low + (static_cast<double>(max) - low) * static_cast<double>(p));
}

// Reads the variable afresh on each call. The level, smoke and opacity steps do no clamping of
// their own, so they depend on the 0..1 range kept here.
float w1_z05_oven::DialPosition(std::size_t d)
{
    const float saved = GetVariableF32(At(m_dialPosition, d), m_context.warnings);
    return m_fractions.Read(saved, ElementName("m_dialPosition_variable", {d}));
}

std::uint32_t w1_z05_oven::U32(TVVariableRef* variable) const
{
    return GetVariableU32(variable != nullptr ? variable->Get() : nullptr, m_context.warnings);
}

// Made active, the oven looks its delay variables up and writes nothing to
// them: the countdowns live in the behaviour alone.
void w1_z05_oven::SetActive(bool active)
{
    // The base sees both directions; the lookup below is only for becoming active.
    TVAIObject::SetActive(active);
    if (!active)
        return;
    for (const auto* delays : {&m_timeToStart, &m_timeToStop})
        for (const auto& variable : *delays)
            Resolved(variable);
}

void w1_z05_oven::Start()
{
    const TVNodeLocation oven{TruncToRange<std::uint8_t>(m_ovenWorld), TruncToRange<std::uint8_t>(m_ovenZone),
                              TruncToRange<std::uint16_t>(m_ovenNode)};
    // Comparing the narrowed numbers with the full ones rejects a location that does not fit. A
    // world of 300 cannot be held in 8 bits, so oven.world differs from it and the dials are left
    // alone.
    const bool own = m_ovenWorld == oven.world && m_ovenZone == oven.zone && m_ovenNode == oven.node;
    if (!own || m_context.nodes == nullptr || m_context.nodes->Current() != oven)
        return;
    for (std::size_t d = 0; d < kDials; ++d) {
        // Segment -1 stands for every segment of the rail.
        RailSetSegmentValue(At(m_dialRail, d), -1, kDialSensitivity);
        PanelSetStateVideo(At(m_dialPanel, d), ResolvedAt(m_dialVideo, d));
    }
}

// Each sound plays before its level is set: the level goes to the voice the
// play has started.
void w1_z05_oven::Activate()
{
    const bool soundsOn = SoundsOn(m_context);
    std::array<float, kDials> p{};
    for (std::size_t d = 0; d < kDials; ++d) {
        p[d] = DialPosition(d);
        // A closed dial's gas sound is played too, at kSilentDb. The fade time of 0 sets the level
        // at once.
        SoundSetVolumeWithTime(SoundPlay(At(m_gasSound, d), soundsOn), GasLevel(p[d]), 0.0f);
        // The position serves directly as the flame's opacity, so a closed dial hides it.
        WidgetSetAlpha(At(m_fireGeo, d), p[d]);
    }
    // Each activation starts the burners over from the saved delays.
    for (std::size_t b = 0; b < kBurners; ++b) {
        // The reset matters because each branch below sets only its own flags: a countdown left
        // from an earlier activation would otherwise run beside the new one.
        Burner& burner = m_burners[b] = Burner{};
        burner.startLeft = U32(Element(m_timeToStart, b));
        burner.stopLeft = U32(Element(m_timeToStop, b));
        TVSoundObject* start = SoundPlay(At(m_startSound, b), soundsOn);
        // Burner b belongs to dial b, and a dial exactly at the threshold counts as on. With 2000
        // ms left the burner waits without smoke while its sound rises to full over 2 s; with 0
        // left it smokes at once.
        if (p[b] >= m_isOnThreshold) {
            burner.smoking = burner.startLeft == 0;
            burner.starting = burner.startLeft > 0;
            SoundSetVolumeWithTime(start, 0.0f, static_cast<float>(burner.startLeft) / 1000.0f);
        } else {
            // A burner just turned off goes on smoking until its delay ends. With 1500 ms left it
            // smokes, counts down and fades its sound over 1.5 s; with 0 left it does none of
            // this.
            burner.smoking = burner.stopLeft > 0;
            burner.stopping = burner.stopLeft > 0;
            SoundSetVolumeWithTime(start, kSilentDb, static_cast<float>(burner.stopLeft) / 1000.0f);
        }
        // Calls Smoke directly, because StartSmoke returns early once the smoking flag is set.
        if (burner.smoking)
            Smoke(b, p[b]);
    }
}

void w1_z05_oven::Tick()
{
    // The delays are in whole milliseconds, so the step is converted and its fraction cut: 0.0166
    // s counts as 16.
    const std::uint32_t ms = TruncToRange<std::uint32_t>(m_context.clock.Step() * 1000.0);
    for (std::size_t b = 0; b < kBurners; ++b) {
        Burner& burner = m_burners[b];
        if (burner.starting) {
            // Compared before subtracting because the counter is unsigned: taking 16 from 5 would
            // wrap around to a huge delay.
            if (ms >= burner.startLeft) {
                burner.startLeft = 0;
                burner.starting = false;
                StartSmoke(b);
            } else {
                burner.startLeft -= ms;
            }
        }
        // Starting and stopping are never both set: Activate sets at most one of them and the tick
        // only clears them.
        if (burner.stopping) {
            if (ms >= burner.stopLeft) {
                burner.stopLeft = 0;
                burner.stopping = false;
                StopSmoke(b);
            } else {
                burner.stopLeft -= ms;
            }
        }
    }
}

void w1_z05_oven::Smoke(std::size_t b, float p)
{
    TVParticleSystem* smoke = At(m_smoke, b);
    if (smoke == nullptr)
        return;
    ParticleSystemStart(smoke);
    SetSmokeAmount(b, p);
    // There is a single emitter reference for the smoke's speed, so only the first dial sets it.
    if (b == 0)
        SetSmokeSpeed(p);
}

// The dial is read again: the player may have turned it while the burner
// waited.
void w1_z05_oven::StartSmoke(std::size_t b)
{
    if (m_burners[b].smoking)
        return;
    // Set even when the burner has no particle system, so the flag follows the countdown and not
    // the picture.
    m_burners[b].smoking = true;
    if (At(m_smoke, b) != nullptr)
        Smoke(b, DialPosition(b));
}

void w1_z05_oven::StopSmoke(std::size_t b)
{
    if (!m_burners[b].smoking)
        return;
    m_burners[b].smoking = false;
    // Only the target count drops to 0; the particle system itself is not stopped here.
    ParticleSystemSetTargetPartCount(At(m_smoke, b), 0);
}

void w1_z05_oven::SetSmokeAmount(std::size_t b, float p)
{
    ParticleSystemSetTargetPartCount(At(m_smoke, b), SmokeAmount(m_minSmoke[b], m_maxSmoke[b], p));
}

void w1_z05_oven::SetSmokeSpeed(float p)
{
    // From 20 to 60 at 0.5 the speed is 40, and the force gets 40 and 50 as its two values.
    const float speed = m_minSmokeSpeed + (m_maxSmokeSpeed - m_minSmokeSpeed) * p;
    ShapeForceSetTargetValues(m_smokeEmitter ? m_smokeEmitter->Get() : nullptr, speed, speed + kSmokeSpeedSpread);
}

}  // namespace vt
