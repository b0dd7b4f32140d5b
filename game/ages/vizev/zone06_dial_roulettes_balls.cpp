// Serves the keys "w3_z06_n071", "w3_z06_n080" and "w3_z06_n091".
#include "game/ages/vizev/zone06_dial_roulettes_balls.h"

#include <array>
#include <string>

#include "core/camera/camera_controller.h"
#include "core/hierarchy/hierarchy_rail.h"
#include "core/log.h"
#include "game/kit/behaviour_context.h"
#include "render/video/video_procedures.h"

namespace vt {

// --- the lever and dial ----------------------------------------------------------------

w3_z06_n071::w3_z06_n071(const TVBehaviourContext& context) : VizevNodeBehaviour(context)
{
    // Start is the only event this node needs: it changes its own panels and rail but no camera
    // limits, so it has nothing to give back on leaving. The roulette node below subscribes to
    // Stop for that reason.
    SubscribeStart();
}

void w3_z06_n071::BindMembers()
{
    m_leverPanel = Bind("m_lever_panel");
    m_leverState = Bind("m_lever_panel_state");
    m_dialPanel = Bind("m_cadran_panel");
    m_dialState = Bind("m_cadran_panel_state");
    m_rail = Bind("m_rail");
    ReadUnusedFloats({"m_railSensitivity"});
    ReadUnusedNumbers({"m_last_frame_before_auto"});
    BindUnused({"m_cadran_decrinque_snd"});
}

void w3_z06_n071::Start()
{
    Show(*m_dialPanel, *m_dialState);
    Show(*m_leverPanel, *m_leverState);
    // The rail goes back to point 0 and position 0 on every Start, whatever it held before, as no
    // saved lever position is read. A reference that is not a rail is skipped.
    if (auto* rail = As<TVRail>(*m_rail)) {
        rail->SetCurrentPoint(0);
        rail->SetPosition(0.0f);
    }
}

// --- the roulettes ---------------------------------------------------------------------

w3_z06_n080::w3_z06_n080(const TVBehaviourContext& context) : VizevNodeBehaviour(context)
{
    SubscribeStart();
    SubscribeStop();
}

void w3_z06_n080::BindMembers()
{
    m_states = BindArray("m_rouletteState_variable", kRoulettes);
    m_rails = BindArray("m_rouletteRail", kRoulettes);
    m_leverPanels = BindArray("m_manette_panel", kRoulettes);
    m_leverVideos = BindArray("m_manette_panel_video", kRoulettes);
    m_roulettePanels = BindArray("m_roulette_panel", kRoulettes);
    m_rouletteVideos = BindArray("m_roulette_panel_video", kRoulettes);
    m_roulettePanels2 = BindArray("m_roulette_panel_part2", kRoulettes);
    m_rouletteVideos2 = BindArray("m_roulette_panel_video_part2", kRoulettes);
    // Two-dimensional members are stored flat, row by row: position p of roulette i sits at i *
    // kPositions + p. The string arrays below use kStrings as their row width in the same way.
    m_rouletteFrames = BindArray2D("m_roulette_panel_video_kf", kRoulettes, kPositions);
    m_rouletteFrames2 = BindArray2D("m_roulette_panel_video_kf_part2", kRoulettes, kPositions);
    m_stringPanels = BindArray2D("m_corde_panel", kRoulettes, kStrings);
    m_stringVideos = BindArray2D("m_corde_panel_video", kRoulettes, kStrings);
    // The vector gets its full size first, so that the binding below has a slot for each element.
    // Roulette i, string c, position p sits at (i * kStrings + c) * kPositions + p; for i = 1, c =
    // 0, p = 2 that is kStrings * kPositions + 2.
    m_stringFrames.resize(kRoulettes * kStrings * kPositions);
    BindRefArray3D<TVBaseRef>(m_stringFrames, kRoulettes, kStrings, kPositions, "m_corde_panel_video_kf");
    m_buttonPanel = Bind("m_bouton_ascenseur_panel");
    m_buttonState = Bind("m_bouton_ascenseur_panel_state");
    m_MinPitch = MemberOr<float>("m_MinPitch", 0.0f);
    m_MaxPitch = MemberOr<float>("m_MaxPitch", 0.0f);
    m_MinYaw = MemberOr<float>("m_MinYaw", 0.0f);
    m_MaxYaw = MemberOr<float>("m_MaxYaw", 0.0f);
    ReadUnusedNumberArray("m_goodCombo", kRoulettes);
    ReadUnusedFloats({"m_reverseMultiplier"});
    BindUnused({"m_isInstrumentTuned_variable", "m_ascenseur_panel", "m_ascenseur_panel_video"});
}

void w3_z06_n080::Start()
{
    Show(*m_buttonPanel, *m_buttonState);
    if (TVCameraController* cameras = m_context.cameras) {
        // These limits act on the shared camera and outlast the node unless Stop resets them.
        cameras->SetPitchMin(m_MinPitch);
        cameras->SetPitchMax(m_MaxPitch);
        cameras->SetYawLimits(m_MinYaw, m_MaxYaw);
    }
    for (std::size_t i = 0; i < kRoulettes; ++i)
        ShowRoulette(i);
}

void w3_z06_n080::ShowRoulette(std::size_t i) const
{
    // The saved position is used as an index further down, so it must pass the kPositions check
    // before any frame array is touched.
    const auto position = static_cast<std::size_t>(ReadState(*m_states[i], TVValueKind::U8));
    Show(*m_leverPanels[i], *m_leverVideos[i]);
    Show(*m_roulettePanels[i], *m_rouletteVideos[i]);
    Show(*m_roulettePanels2[i], *m_rouletteVideos2[i]);
    // StringsOf(i) sets how many strings are visited, but the row width stays kStrings. Using the
    // count as the stride would address another roulette's strings.
    for (std::size_t c = 0; c < StringsOf(i); ++c)
        Show(*m_stringPanels[i * kStrings + c], *m_stringVideos[i * kStrings + c]);
    // The frames of both roulette parts and of the strings come from the same position, which
    // keeps them in step. All panels were shown above, so a position out of range only leaves
    // their videos on the current frames.
    if (position < kPositions) {
        BaseVideoGotoFrame(m_rouletteVideos[i]->Resolve(), KeyFrame(*m_rouletteFrames[i * kPositions + position]));
        BaseVideoGotoFrame(m_rouletteVideos2[i]->Resolve(), KeyFrame(*m_rouletteFrames2[i * kPositions + position]));
        for (std::size_t c = 0; c < StringsOf(i); ++c)
            BaseVideoGotoFrame(m_stringVideos[i * kStrings + c]->Resolve(),
                               KeyFrame(*m_stringFrames[(i * kStrings + c) * kPositions + position]));
    } else {
        TVLog::WarningLine(Name() + ": roulette " + std::to_string(i) + " has no frames for position " +
                           std::to_string(position) + "; its frames stay");
    }
    // The rail is placed even when the position has no frames; PlaceRail copes by asking the rail
    // which point it ended up on.
    PlaceRail(i, position);
}

void w3_z06_n080::PlaceRail(std::size_t i, std::size_t position) const
{
    auto* rail = As<TVRail>(*m_rails[i]);
    if (rail == nullptr)
        return;
    rail->SetCurrentPoint(position);
    // The point is read back from the rail instead of reusing the argument, so the time belongs to
    // the point the rail really holds. A point without a time counts as 0.
    const float time = rail->PointTime(rail->CurrentPoint()).value_or(0.0f);
    rail->SetPosition(time);
    // The cursor range begins at the current point's time, which makes the position just set its
    // lower end.
    rail->SetCursorRange(time, kRangeEnd);
}

void w3_z06_n080::Stop()
{
    // Only the limits are reset. Start does not save or change the view angles, so there are none
    // to restore.
    if (m_context.cameras != nullptr)
        m_context.cameras->ResetAngleLimits();
}

// --- the ball panels -------------------------------------------------------------------

w3_z06_n091::w3_z06_n091(const TVBehaviourContext& context) : VizevNodeBehaviour(context)
{
    SubscribeStart();
}

// Turns a ball's stored value into its column in the frame table by a linear search. The order of
// kValueOf must match the second dimension of m_ballFrames: 2 gives 3 and 20 gives 4, so the list
// is not in ascending order.
std::size_t w3_z06_n091::ValueIndex(int value)
{
    constexpr std::array<int, kValues> kValueOf = {1, 10, 100, 2, 20, 200};
    for (std::size_t k = 0; k < kValues; ++k)
        if (kValueOf[k] == value)
            return k;
    // A value not in the list, such as 0 or 5, shares index 0 with the value 1, so the caller can
    // use the result without a range check.
    return 0;
}

void w3_z06_n091::BindMembers()
{
    m_ballPanels = BindArray("m_ball_panel", kBalls);
    m_ballStates = BindArray("m_ball_panel_state", kBalls);
    m_solutions = BindArray("m_goodSolution_variable", kBalls);
    m_ballFrames = BindArray2D("m_ball_panel_state_kf", kBalls, kValues);
    // Each pass builds the element name for one row i and binds that row as an array of kBalls
    // entries.
    for (std::size_t i = 0; i < kSolutions; ++i)
        BindUnusedArray(TVAIObject::ElementName("m_possibleSolutions_variable", {i}), kBalls);
    BindUnused({"m_isRevavoKeyVisited_variable", "m_numGoodSolutionsByPlayer_variable"});
}

void w3_z06_n091::Start()
{
    for (std::size_t b = 0; b < kBalls; ++b) {
        Show(*m_ballPanels[b], *m_ballStates[b]);
        // Each ball shows the frame of its own solution value. For ball 2 with value 20, k is 4
        // and the frame is element 2 * kValues + 4.
        const std::size_t k = ValueIndex(ReadState(*m_solutions[b], TVValueKind::U8));
        BaseVideoGotoFrame(m_ballStates[b]->Resolve(), KeyFrame(*m_ballFrames[b * kValues + k]));
    }
}

}  // namespace vt
