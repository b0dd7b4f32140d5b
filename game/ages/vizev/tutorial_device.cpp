// Serves the keys "w3_tutorial_device", "w3_circuit_book_open", "w3_rockship"
// and "w3_z02_tutor_state".
#include "game/ages/vizev/tutorial_device.h"

#include <array>
#include <string>

#include "core/hierarchy/hierarchy_rail.h"
#include "core/loading/node_loader.h"
#include "core/log.h"
#include "game/kit/behaviour_context.h"
#include "game/kit/checked_cast.h"
#include "render/frame/drawable.h"
#include "render/render_procedures.h"
#include "render/video/animated_texture.h"
#include "render/video/video_procedures.h"

namespace vt {

// --- the tutorial device ---------------------------------------------------------

w3_tutorial_device::w3_tutorial_device(const TVBehaviourContext& context)
    : VizevNodeBehaviour(context),
      m_statuetteRow(std::make_unique<TElmosFade>(context.scene, context.clock)),
      m_stoneRow(std::make_unique<TElmosFade>(context.scene, context.clock))
{
    // The initialiser list has already built both rows, so StatuetteRow() and StoneRow() can hand
    // out references before BindMembers gives the rows their geometries and timing.
    SubscribeStart();
    SubscribeStop();
}

// Fills the references that Start and OnDescendStopped dereference without a check, so it has to
// run before either of them.
void w3_tutorial_device::BindMembers()
{
    m_pierreCharged = Bind("m_n052_pierre_charged");
    m_statuetteCharged = Bind("m_n052_statuette_charged");
    m_manivellePanel = Bind("m_manivelle_panel");
    m_manivellePanelVideo = Bind("m_manivelle_panel_video");
    m_manivelleRail = Bind("m_manivelle_rail");
    m_soclePanel = Bind("m_socle_panel");
    m_soclePanelVideoMonte = Bind("m_socle_panel_video_monte");
    m_soclePanelVideoDescend = Bind("m_socle_panel_video_descend");
    m_socleRail = Bind("m_socle_rail");
    m_energyTransfer = Bind("m_energy_transfer");
    ReadUnusedNumbers({"m_delay1_final", "m_delay2_final", "m_Last_ID", "m_energy_fade_method", "m_TimerLength"});
    ReadUnusedFloats({"m_shake_time", "m_shakeAmplitude", "m_shakeFrequency", "m_shakeTheta", "m_shakeChaos"});
    BindUnusedArray("m_sounds", kSounds);
    BindUnused({"m_choc_command_block"});

    const auto geometry = [this](std::string_view member) { return GetMemberAs<TVDrawable>(*this, member); };
    // These drawables are not the state variables bound above, close as the names are:
    // m_pierre_charged is the stone's geometry, while m_n052_pierre_charged holds the flag that
    // Start reads.
    const std::array<TVDrawable*, 2> statuette = {geometry("m_statuette_charged_glow"),
                                                  geometry("m_statuette_charged_lo")};
    const std::array<TVDrawable*, 1> stone = {geometry("m_pierre_charged")};
    m_statuetteRow->SetGeometries(statuette);
    m_stoneRow->SetGeometries(stone);
    // One member sets both the duration and the delay of both rows. A missing member counts as 0
    // and a negative one is raised to 0, so 500 gives 500 ms for each and -200 gives 0.
    const std::uint32_t speed = MillisecondsOf(MemberOr<std::int32_t>("m_energy_fade_speed", 0));
    for (TElmosFade* row : {m_statuetteRow.get(), m_stoneRow.get()}) {
        row->SetDuration(speed);
        row->SetDelay(speed);
    }
    // Resolves m_soclePanelVideoDescend, so it must stay after the binding of that member.
    SubscribeDescendStop();
}

// Two cases end without a subscription: a member that resolves to nothing is warned about, and one
// that resolves to something other than an animated texture is passed over silently.
void w3_tutorial_device::SubscribeDescendStop()
{
    // Only an animated texture signals its stop; the subscription goes with
    // the behaviour.
    if (m_soclePanelVideoDescend->Resolve() == nullptr) {
        TVLog::WarningLine(Name() + ": \"" + m_soclePanelVideoDescend->Name() +
                           "\" names no descending pedestal; its stop goes unheard");
        return;
    }
    if (auto* descend = As<TVAnimatedTexture>(*m_soclePanelVideoDescend))
        descend->AddStopHandler<&w3_tutorial_device::OnDescendStopped>(this);
}

// The pedestal begins on its descending video; when that video signals its stop, OnDescendStopped
// puts the rising one on the same panel.
void w3_tutorial_device::Start()
{
    Show(*m_manivellePanel, *m_manivellePanelVideo);
    Show(*m_soclePanel, *m_soclePanelVideoDescend);
    GeometrySetVisibility(As<TVDrawable>(*m_energyTransfer), false);
    // The level of a charged row equals the number of geometries given to it in BindMembers: 2 for
    // the statuette's glow and lo, 1 for the stone. The statuette's variable must be an S32 and
    // the stone's a Bool; a missing cell or one of another kind reads as 0, which leaves that row
    // at level 0.
    m_statuetteRow->SetLevel(ReadState(*m_statuetteCharged, TVValueKind::S32) != 0 ? 2 : 0);
    m_stoneRow->SetLevel(ReadState(*m_pierreCharged, TVValueKind::Bool) != 0 ? 1 : 0);
    ResetRail(*m_manivelleRail);
    ResetRail(*m_socleRail);
}

// Puts a rail back at the start of its first point; a member that names no rail is skipped without
// a warning.
void w3_tutorial_device::ResetRail(TVBaseRef& rail) const
{
    if (auto* r = As<TVRail>(rail)) {
        r->SetCurrentPoint(0);
        r->SetPosition(0.0f);
    }
}

void w3_tutorial_device::OnDescendStopped(TVBase*)
{
    GeometrySetVisibility(As<TVDrawable>(*m_energyTransfer), false);
    Show(*m_soclePanel, *m_soclePanelVideoMonte);
    // Sets a fixed frame, so the pedestal looks the same after each descent, whatever frame the
    // rising video had reached before.
    BaseVideoGotoFrame(m_soclePanelVideoMonte->Resolve(), 1);
}

// --- the circuit book ------------------------------------------------------------

w3_circuit_book_open::w3_circuit_book_open(const TVBehaviourContext& context) : VizevNodeBehaviour(context)
{
    SubscribeStart();
}

void w3_circuit_book_open::BindMembers()
{
    m_bookPanel = Bind("m_bookPanel");
    m_bookPanelStateOpen = Bind("m_bookPanelStateOpen");
    m_bookPanelStateClose = Bind("m_bookPanelStateClose");
    m_bookSubNodeW = MemberOr<std::int32_t>("m_bookSubNodeW", 0);
    m_bookSubNodeZ = MemberOr<std::int32_t>("m_bookSubNodeZ", 0);
    m_bookSubNodeN = MemberOr<std::int32_t>("m_bookSubNodeN", 0);
    ReadUnusedFloats({"m_bookLookAtPitch", "m_bookLookAtYaw", "m_bookLookAtSpeed"});
}

// All three numbers of the previous location must match the book's sub-node. Without a node loader
// the answer is no, so Start shows the book open.
bool w3_circuit_book_open::BackFromTheBook() const
{
    if (m_context.nodes == nullptr)
        return false;
    const TVNodeLocation previous = m_context.nodes->Previous();
    return previous.world == m_bookSubNodeW && previous.zone == m_bookSubNodeZ && previous.node == m_bookSubNodeN;
}

void w3_circuit_book_open::Start()
{
    // Only the closing video is told to play here; the open state is just put on the panel.
    if (BackFromTheBook()) {
        Show(*m_bookPanel, *m_bookPanelStateClose);
        VideoPlayRangeOrWhole(m_bookPanelStateClose->Resolve(), true);
    } else {
        Show(*m_bookPanel, *m_bookPanelStateOpen);
    }
}

// --- the rock ship -----------------------------------------------------------------

w3_rockship::w3_rockship(const TVBehaviourContext& context) : VizevNodeBehaviour(context)
{
    SubscribeStart();
}

void w3_rockship::BindMembers()
{
    m_rockshipPanel = Bind("m_rockship_panel");
    m_rockShipState = BindArray("m_RockShipState", kLevels);
    m_rockshipLevel = Bind("m_rockship_level");
    m_bridgePanel = Bind("m_bridgePanel");
    m_bridgePanelState = Bind("m_bridgePanelState");
}

// Level 0 is out of range, and it is also what ReadState gives for a missing or wrongly typed
// variable, so both end in the warning. The early return skips the bridge as well as the ship's
// panel.
void w3_rockship::Start()
{
    const int level = ReadState(*m_rockshipLevel, TVValueKind::S8);
    if (level < 1 || level > static_cast<int>(kLevels)) {
        TVLog::WarningLine(Name() + ": the rock ship has no level " + std::to_string(level) +
                           "; its panel stays as loaded");
        return;
    }
    // Levels count from 1 and the list from 0: level 1 takes entry 0 and level 9 takes entry 8.
    TVBaseRef& state = *m_rockShipState[static_cast<std::size_t>(level - 1)];
    Show(*m_rockshipPanel, state);
    BaseVideoSetLooping(state.Resolve(), true);
    VideoPlayRangeOrWhole(state.Resolve(), true);
    if (level == kBridgeLevel)
        Show(*m_bridgePanel, *m_bridgePanelState);
}

// --- the tutorial lever -------------------------------------------------------------

w3_z02_tutor_state::w3_z02_tutor_state(const TVBehaviourContext& context) : VizevNodeBehaviour(context)
{
    SubscribeStart();
}

void w3_z02_tutor_state::BindMembers()
{
    m_leverPanel = Bind("m_leverPanel");
    m_leverPanelStates = BindArray("m_leverPanelStates", kLeverPositions);
    m_leverPosVariable = Bind("m_leverPosVariable");
    m_stElmoGeometry = Bind("m_stElmoGeometry");
    ReadUnusedFloats({"m_crystalDecayRate"});
    BindUnused({"m_crystalPowerVariable"});
}

// Positions count from 0, so 0 and 1 index the list directly, while -1 or 2 is warned about. A
// missing variable reads as 0 and therefore shows the first position.
void w3_z02_tutor_state::Start()
{
    const int position = ReadState(*m_leverPosVariable, TVValueKind::S8);
    if (position >= 0 && static_cast<std::size_t>(position) < kLeverPositions)
        Show(*m_leverPanel, *m_leverPanelStates[static_cast<std::size_t>(position)]);
    else
        TVLog::WarningLine(Name() + ": the lever has no position " + std::to_string(position) + "; it stays as loaded");
    // Runs for a bad position too, since the warning above does not return: the glow is made
    // transparent and hidden either way.
    auto* glow = As<TVDrawable>(*m_stElmoGeometry);
    GeometrySetVertexDiffuseAlpha(glow, 0.0f);
    GeometrySetVisibility(glow, false);
}

}  // namespace vt
