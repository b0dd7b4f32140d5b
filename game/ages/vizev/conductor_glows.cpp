// Serves the key "w3_z02_n202".
#include "game/ages/vizev/conductor_glows.h"

#include <string>
#include <vector>

#include "core/animation/interpolator_object.h"
#include "core/clock/clock.h"
#include "core/object/scene.h"
#include "game/kit/behaviour_context.h"
#include "game/kit/checked_cast.h"
#include "game/kit/interpolator_value.h"
#include "render/frame/drawable.h"
#include "render/render_procedures.h"
#include "render/video/video_procedures.h"

namespace vt {

namespace {

// Each glow's member and the member of its fade's duration, in the order of
// w3_z02_n202::Glow.
struct GlowMembers {
    // The fade durations are looked up by these names in BindMembers. The first three speeds also
    // time the conductor rows, so one number in the node's data sets the pace of both a row and
    // its cables.
    std::string_view glow;
    std::string_view speed;
};
constexpr GlowMembers kGlowMembers[w3_z02_n202::kGlows] = {
    {"m_glowGardenCables", "m_garden_fade_speed"},
    {"m_glowDockingCables", "m_docking_fade_speed"},
    {"m_glowNearestCables", "m_nearest_fade_speed"},
    {"m_glowFuse", "m_fuse_fade_speed"},
    {"m_glowMusicalInstrument", "m_muse_fade_speed"},
    {"m_glowElevator", "m_elevator_fade_speed"},
    {"m_glowFigurines", "m_figurines_fade_speed"},
};

// The nearest console's powers, one per conductor lit.
constexpr int kNearestPowers[w3_z02_n202::kNearestConductors + 1] = {0, 15, 18, 21, 24, 26, 29, 34};

}  // namespace

// The index in the table is the number of conductors to light: 24 stands at index 4 and lights
// four, 0 lights none. The match is exact, so 20 gives no target rather than the next lower one.
std::optional<int> w3_z02_n202::NearestTarget(int power)
{
    for (std::size_t target = 0; target < std::size(kNearestPowers); ++target)
        if (kNearestPowers[target] == power)
            return static_cast<int>(target);
    return std::nullopt;
}

// The fades and rows are made here but get their durations in BindMembers, once the node's members
// can be read.
w3_z02_n202::w3_z02_n202(const TVBehaviourContext& context)
    : VizevNodeBehaviour(context),
      m_gardenRow(std::make_unique<TElmosFade>(context.scene, context.clock)),
      m_dockingRow(std::make_unique<TElmosFade>(context.scene, context.clock)),
      m_nearestRow(std::make_unique<TElmosFade>(context.scene, context.clock))
{
    // Each a ramp from 0 to 1 run once, its glow's alpha.
    for (std::size_t i = 0; i < kGlows; ++i) {
        m_fades[i] = std::make_unique<TVInterpolatorObject>(context.scene.Events(), &context.clock);
        m_fades[i]->SetKinds(0, 0);
        m_fades[i]->Interpolator()->SetRange(0.0, 1.0);
        m_fades[i]->SetLooping(false);
        // The index travels with the handler as its tag, so one method serves all the glows and
        // finds its geometry at the same index in m_glows.
        m_fades[i]->AddValueHandler<&w3_z02_n202::OnGlowValue>(this, static_cast<std::uint32_t>(i));
    }
    SubscribeStart();
    SubscribeTick();
}

w3_z02_n202::~w3_z02_n202()
{
    // A light-up still waiting would call into a freed behaviour.
    m_context.clock.RemoveDelayedCall<&w3_z02_n202::LightUp>(*this);
}

void w3_z02_n202::BindMembers()
{
    for (std::size_t i = 0; i < kGlows; ++i)
        m_glows[i] = Bind(kGlowMembers[i].glow);
    m_cablePanel = BindArray("m_cable_panel", kCablePanels);
    m_cablePanelState = BindArray("m_cable_panel_state", kCablePanels);
    m_gardenPowerVariable = Bind("m_gardenPower_variable");
    m_dockingPowerVariable = Bind("m_dockingPower_variable");
    m_nearestPowerVariable = Bind("m_nearestPower_variable");
    m_gardenConsoleOnVariable = Bind("m_gardenConsoleOn_variable");
    m_dockingConsoleOnVariable = Bind("m_dockingConsoleOn_variable");
    m_nearestConsoleOnVariable = Bind("m_nearestConsoleOn_variable");
    m_fuseStateVariable = Bind("m_fuseState_variable");
    m_selectorStateVariable = Bind("m_selectorState_variable");
    m_timeToStart = MemberOr<std::int32_t>("m_timeToStart", 0);

    // The rows ignore a new delay or duration while they are fading, so they are set up here,
    // before LightUp starts them.
    ConfigureRow(*m_gardenRow, "m_glowGardenConductor", kGardenConductors,
                 MemberOr<std::int32_t>("m_garden_fade_speed", 0));
    ConfigureRow(*m_dockingRow, "m_glowDockingConductor", kDockingConductors,
                 MemberOr<std::int32_t>("m_docking_fade_speed", 0));
    ConfigureRow(*m_nearestRow, "m_glowNearestConductor", kNearestConductors,
                 MemberOr<std::int32_t>("m_nearest_fade_speed", 0));
    for (std::size_t i = 0; i < kGlows; ++i) {
        m_fades[i]->Interpolator()->SetDuration(MillisecondsOf(MemberOr<std::int32_t>(kGlowMembers[i].speed, 0)));
        // Leaves each ramp at its beginning, ready for the single Start that FadeIn gives it.
        m_fades[i]->Rewind();
    }
}

// Delay and duration get the same value, so the next conductor begins as the one before it reaches
// full alpha. At a speed of 500, a climb from 0 to 3 takes about 1.5 seconds.
void w3_z02_n202::ConfigureRow(TElmosFade& row, std::string_view conductors, std::size_t count,
                               std::int32_t speed) const
{
    std::vector<TVBase*> objects(count);
    BindObjectArrays(objects, conductors);
    std::vector<TVDrawable*> geometries(count);
    for (std::size_t i = 0; i < count; ++i)
        geometries[i] = CheckedCast<TVDrawable>(objects[i], Name() + "." + ElementName(conductors, {i}));
    // An entry of another class goes into the row as null, if the cast yields null; the row skips
    // null geometries but still counts them as a step.
    row.SetDelay(MillisecondsOf(speed));
    row.SetDuration(MillisecondsOf(speed));
    row.SetGeometries(geometries);
    // Must follow SetGeometries, because it walks the row's geometries to make them dark and
    // hidden. It also makes level 0 the point from which FadeTo climbs.
    row.SetLevel(0);
}

// Only the single glows are darkened here; the conductor rows were already set dark in
// ConfigureRow.
void w3_z02_n202::Start()
{
    for (std::unique_ptr<TVBaseRef>& glow : m_glows)
        GeometrySetVertexDiffuseAlpha(As<TVDrawable>(*glow), 0.0f);
    // One light-up per load, even should the node report its load twice.
    m_context.clock.RemoveDelayedCall<&w3_z02_n202::LightUp>(*this);
    // The clock takes seconds and the member is in milliseconds: 1500 becomes 1.5. Dividing by
    // 1000.0 keeps the fraction that an integer division would drop.
    m_context.clock.AddDelayedCall<&w3_z02_n202::LightUp>(MillisecondsOf(m_timeToStart) / 1000.0, *this);
}

// The three rows are not advanced here, since each hooks its own update to the scene's frame
// event.
void w3_z02_n202::Tick()
{
    for (std::unique_ptr<TVInterpolatorObject>& fade : m_fades)
        fade->Update();
}

bool w3_z02_n202::ConsoleOn(std::unique_ptr<TVBaseRef>& console) const
{
    return ReadState(*console, TVValueKind::Bool) != 0;
}

// The variables are read when the delay has run out, not in Start, so the lights follow their
// values at that moment.
void w3_z02_n202::LightUp()
{
    for (std::size_t i = 0; i < kCablePanels; ++i) {
        Show(*m_cablePanel[i], *m_cablePanelState[i]);
        VideoPlayRangeOrWhole(m_cablePanelState[i]->Resolve(), true);
    }
    const bool gardenOn = ConsoleOn(m_gardenConsoleOnVariable);
    if (gardenOn) {
        const int power = ReadState(*m_gardenPowerVariable, TVValueKind::S8);
        // The power is used directly as the number of conductors. FadeTo clamps it to the row, so
        // with four garden conductors a power of 6 lights four and -3 lights none.
        m_gardenRow->FadeTo(power);
        if (power > 0)
            FadeIn(Glow::GardenCables);
    }
    const bool dockingOn = ConsoleOn(m_dockingConsoleOnVariable);
    if (dockingOn) {
        const int power = ReadState(*m_dockingPowerVariable, TVValueKind::S8);
        m_dockingRow->FadeTo(power);
        // A console that is on with no power, or with a negative one, leaves its cables dark.
        if (power > 0)
            FadeIn(Glow::DockingCables);
    }
    const bool nearestOn = ConsoleOn(m_nearestConsoleOnVariable);
    if (nearestOn) {
        const int power = ReadState(*m_nearestPowerVariable, TVValueKind::S8);
        // A power outside the table leaves the row at level 0, yet the cables below still fade in
        // if it is positive: 20 lights the cables but no conductor.
        if (const std::optional<int> target = NearestTarget(power))
            m_nearestRow->FadeTo(*target);
        if (power > 0)
            FadeIn(Glow::NearestCables);
    }
    // One console being on is enough, and its power is not looked at here. The fuse must be set as
    // well, or this whole group stays dark.
    if ((gardenOn || dockingOn || nearestOn) && ReadState(*m_fuseStateVariable, TVValueKind::Bool) != 0) {
        FadeIn(Glow::Fuse);
        FadeIn(Glow::MusicalInstrument);
        // The instrument lights with the fuse whatever the selector says; the elevator and
        // figurines need the selector variable to be false.
        if (ReadState(*m_selectorStateVariable, TVValueKind::Bool) == 0) {
            FadeIn(Glow::Elevator);
            FadeIn(Glow::Figurines);
        }
    }
}

void w3_z02_n202::FadeIn(Glow glow)
{
    // This only sets the ramp going. Tick then advances it, and OnGlowValue puts the values on the
    // glow as alpha.
    m_fades[static_cast<std::size_t>(glow)]->Start();
}

// The tag is the glow's index, as given in the constructor. A glow not yet bound, or one that
// resolves to nothing, is skipped, so the other fades carry on.
void w3_z02_n202::OnGlowValue(TVInterpolatorValueKind kind, const void* value, std::uint32_t glow)
{
    // Start warned once of a glow of another class; each frame leaves it out.
    if (auto* geometry = dynamic_cast<TVDrawable*>(m_glows[glow] != nullptr ? m_glows[glow]->Resolve() : nullptr))
        geometry->SetVertexDiffuseAlpha(static_cast<float>(InterpolatorValue(kind, value)));
}

}  // namespace vt
