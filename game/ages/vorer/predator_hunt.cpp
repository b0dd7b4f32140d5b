// Serves the keys "w2_z05_n040", "w2_z05_n060", "w2_z05_n080" and
// "w2_z05_n08x".
#include "game/ages/vorer/predator_hunt.h"

#include <string>

#include "core/camera/mouse_input.h"
#include "core/loading/node_loader.h"
#include "core/math/program_random.h"
#include "core/script/engine_procedures.h"
#include "render/frame/hand_click_overlay.h"
#include "render/render_contexts.h"
#include "render/video/video_procedures.h"

namespace vt {

namespace {

// In the order A to D, so that entry i belongs to m_posOmniName[i] in both the clearing and its
// close-up. The order matters: ShowSavedLayout gives omni 0 a look of its own.
constexpr std::string_view kOmniPositionMembers[] = {"m_posOmniName[eOmniA]", "m_posOmniName[eOmniB]",
                                                     "m_posOmniName[eOmniC]", "m_posOmniName[eOmniD]"};

// The hand-click overlay's hand hidden and the mouse look paused, or both
// back.
void FreezeView(const TVBehaviourContext& context, bool frozen)
{
    // Each half has its own null test, so a context lacking the renderer can still pause the mouse
    // look, and the other way round.
    if (context.render != nullptr)
        context.render->HandClickOverlay().SetHandShown(!frozen);
    if (context.input != nullptr)
        context.input->SetMotionPaused(frozen);
}

}  // namespace

// --- w2_z05_n040: the predator's arrival ------------------------------------------------

w2_z05_n040::w2_z05_n040(const TVBehaviourContext& context) : ForestNode(context) {}

void w2_z05_n040::BindReferences()
{
    BindRef(m_isPredArriveN40Name, "m_isPredArriveN40Name");
    BindRef(m_isComm2PuzzleFinishName, "m_isComm2PuzzleFinishName");
    BindRef(m_panelPred, "m_panelPred");
    BindRefArray<TVBaseRef>(m_videoPred, "m_videoPred");
    BindRef(m_h_to_w2_z05_n090_fakegeo, "m_h_to_w2_z05_n090_fakegeo");
    BindRef(m_h_to_w2_z05_n090, "m_h_to_w2_z05_n090");
}

// A finished puzzle leaves the node untouched, with the link to n090 as it was. Otherwise the
// link's geometry is disabled and the predator either idles at once or waits to be seen.
void w2_z05_n040::Activate()
{
    if (Bool(m_isComm2PuzzleFinishName))
        return;
    GeometryEnable(Target(m_h_to_w2_z05_n090), false);
    // Every clip reports to the same handler, so whichever plays first, its stop starts the
    // idling. The waits are set before any clip is played.
    for (std::size_t i = 0; i < kVideos; ++i)
        VideoWaitSignalStop(Target(m_videoPred[i]),
                            TVNotifyEvent::Bind<&w2_z05_n040::OnPredatorStopped>(this, static_cast<std::uint32_t>(i)));
    // Already arrived: clip 1 plays without waiting for the player's look. Otherwise clip 0 is
    // held at frame 1 until OnPredatorInView starts it.
    if (Bool(m_isPredArriveN40Name)) {
        ShowAndPlay(Target(m_panelPred), Target(m_videoPred[1]));
        return;
    }
    PanelSetStateVideoAtFrame(Target(m_panelPred), Target(m_videoPred[0]), 1);
    if (TVVideoSurface* panel = Target(m_panelPred))
        panel->SubscribeInView<&w2_z05_n040::OnPredatorInView>(this);
}

void w2_z05_n040::OnPredatorInView(TVBase* panel, std::uint32_t)
{
    // One sighting is enough: left joined, the event would start the arrival clip again whenever
    // the panel came back into view.
    if (auto* surface = dynamic_cast<TVVideoSurface*>(panel))
        surface->UnsubscribeInView<&w2_z05_n040::OnPredatorInView>(this);
    VideoPlay(Target(m_videoPred[0]));
}

void w2_z05_n040::OnPredatorStopped(TVBase*, std::uint32_t)
{
    // The draw picks clip 2 or clip 3, whose stops lead back here. Clips 0 and 1 are never picked,
    // so they serve only as openings.
    const bool first = m_context.random.NextFloat() < kFirstIdleChance;
    ShowAndPlay(Target(m_panelPred), Target(m_videoPred[first ? 2 : 3]));
}

// --- w2_z05_n060: three variables -------------------------------------------------------

w2_z05_n060::w2_z05_n060(const TVBehaviourContext& context) : ForestNode(context) {}

void w2_z05_n060::BindReferences()
{
    BindRef(m_isPredArriveN40Name, "m_isPredArriveN40Name");
    BindRef(m_isPredIntroPlayed, "m_isPredIntroPlayed");
    BindRef(m_isComm2PuzzleFinishName, "m_isComm2PuzzleFinishName");
}

void w2_z05_n060::Activate()
{
    // The order of the tests counts: the loader is tested for null before Previous() is called on
    // it.
    if (Bool(m_isComm2PuzzleFinishName) || m_context.nodes == nullptr ||
        m_context.nodes->Previous().zone != kForestZone)
        return;
    // Where the game would record the arrival; nothing is written here.
    Target(m_isPredArriveN40Name);
    Target(m_isPredIntroPlayed);
}

// --- w2_z05_n080: the clearing ----------------------------------------------------------

w2_z05_n080::w2_z05_n080(const TVBehaviourContext& context) : ForestNode(context) {}

void w2_z05_n080::BindReferences()
{
    BindRef(m_isPredArriveN40Name, "m_isPredArriveN40Name");
    BindRef(m_isComm2PuzzleFinishName, "m_isComm2PuzzleFinishName");
    BindRef(m_isPredIntroPlayed, "m_isPredIntroPlayed");
    BindRef(m_posPredName, "m_posPredName");
    for (std::size_t i = 0; i < kOmnis; ++i)
        BindRef(m_posOmniName[i], kOmniPositionMembers[i]);
    BindRef(m_posNoOmniName, "m_posNoOmniName");
    BindRef(m_isBackSubNodeName, "m_isBackSubNodeName");
    BindRef(m_lastPosOmniShowName, "m_lastPosOmniShowName");
    BindRef(m_panelFruitLeft, "m_panelFruitLeft");
    BindRef(m_videoFruitLeftPred, "m_videoFruitLeftPred");
    BindRef(m_videoFruitLeftPredMiss, "m_videoFruitLeftPredMiss");
    BindRef(m_videoFruitLeftBCD, "m_videoFruitLeftBCD");
    BindRef(m_panelFruitRight, "m_panelFruitRight");
    BindRef(m_videoFruitRightPred, "m_videoFruitRightPred");
    BindRef(m_videoFruitRightPredMiss, "m_videoFruitRightPredMiss");
    BindRef(m_panelPlant, "m_panelPlant");
    BindRef(m_videoPlantGrow, "m_videoPlantGrow");
    BindRef(m_videoPlantExplode, "m_videoPlantExplode");
    BindRef(m_panelPred, "m_panelPred");
    BindRef(m_panelPredCine, "m_panelPredCine");
    BindRef(m_videoPredCine, "m_videoPredCine");
    BindRefArray<TVBaseRef>(m_videoPredWait, "m_videoPredWait");
    BindRefArray<TVBaseRef>(m_videoPredWaitBreaker, "m_videoPredWaitBreaker");
    // A flat table with the nest moved from as its row and the nest moved to as its column. With
    // five nests, the move from 2 to 4 is entry 2 * 5 + 4 = 14.
    BindRefArray2D<TVBaseRef>(m_videoPredMove, kNests, kNests, "m_videoPredMove");
    BindRef(m_videoPredTryEscapeLeft, "m_videoPredTryEscapeLeft");
    BindRef(m_videoPredTryEscapeRight, "m_videoPredTryEscapeRight");
    BindRef(m_videoPredFallRight, "m_videoPredFallRight");
    BindRef(m_videoPredEscapeLeft, "m_videoPredEscapeLeft");
    BindRef(m_videoPredEscapeRight, "m_videoPredEscapeRight");
    BindRef(m_videoPredFallLeft, "m_videoPredFallLeft");
    BindRefArray<TVVideoSurfaceRef>(m_panelOmni, "m_panelOmni");
    BindRefArray<TVVideoSurfaceRef>(m_panelOmniCine, "m_panelOmniCine");
    BindRef(m_predArriveKf, "m_predArriveKf");
    BindRef(m_panelOmniBCD, "m_panelOmniBCD");
    BindRefArray<TVBaseRef>(m_videoOmniCine, "m_videoOmniCine");
    BindRefArray3D<TVBaseRef>(m_videoOmniMove, kNests, kNests, kOmnis, "m_videoOmniMove");
    BindRef(m_videoOmniAThrow, "m_videoOmniAThrow");
    BindRefArray<TVBaseRef>(m_videoOmniBCDThrow, "m_videoOmniBCDThrow");
    BindRef(m_kfOmniAThrow, "m_kfOmniAThrow");
    BindRefArray<TVVariableRef>(m_kfOmniBCDThrow, "m_kfOmniBCDThrow");
    BindRefArray<TVVideoSurfaceRef>(m_panelNid, "m_panelNid");
    // One row for each nest and one column for each look; ShowNest relies on this layout for the
    // open and the close videos alike.
    BindRefArray2D<TVBaseRef>(m_videoNidOpen, kNests, kNestLooks, "m_videoNidOpen");
    BindRefArray2D<TVBaseRef>(m_videoNidClose, kNests, kNestLooks, "m_videoNidClose");
    ReadMember(m_addTimeBeforePlantExplosion, "m_addTimeBeforePlantExplosion", 0);
    ReadMember(m_timeBeforeCloseNid, "m_timeBeforeCloseNid", 0.0f);
    ReadMember(m_cinePitch, "m_cinePitch", 0.0f);
    ReadMember(m_cineYaw, "m_cineYaw", 0.0f);
    BindRef(m_videoFruitLeftPred_kf, "m_videoFruitLeftPred_kf");
}

// Positions come from game-state variables and are used as array indices, so each one read from
// there passes through here first: 0 to 4 are accepted, while 5 is reported and its part of the
// layout skipped.
bool w2_z05_n080::IsNest(std::uint32_t position, std::string_view what)
{
    if (position < kNests)
        return true;
    ReportOnce(what, "the saved nest " + std::to_string(position) + " of " + std::string(what) +
                         " is none of the five: it is left out");
    return false;
}

// The nest isn't checked here. Callers pass a loop index below kNests or a position IsNest has
// accepted, and looks from 0 to 2.
void w2_z05_n080::ShowNest(std::uint32_t nest, std::size_t look, bool open)
{
    const auto& videos = open ? m_videoNidOpen : m_videoNidClose;
    PanelSetStateVideo(Target(m_panelNid[nest]), Target(videos[nest * kNestLooks + look]));
}

void w2_z05_n080::JoinFirstFrame(FirstFrame step)
{
    // Subscribes only when no step is pending. Two omnis saved at the same last-seen nest would
    // ask twice, and still make one subscription; the later step replaces the earlier.
    if (m_firstFrame == FirstFrame::None)
        SubscribeTick();
    m_firstFrame = step;
}

void w2_z05_n080::PlayPredator(TVBase* video)
{
    ShowAndPlay(Target(m_panelPred), video);
}

void w2_z05_n080::Activate()
{
    // A finished hunt returns before the plant and the stop waits are set up, so OnIdleStopped
    // never runs for it.
    m_huntOver = Bool(m_isComm2PuzzleFinishName);
    if (m_huntOver) {
        ShowFallen();
        return;
    }
    if (Bool(m_isPredIntroPlayed))
        ShowSavedLayout();
    else
        ShowStartLayout();
    PanelSetStateVideo(Target(m_panelPlant), Target(m_videoPlantGrow));
    // Waits are set for all five nests, not just the predator's, because a move changes its nest
    // while the node stays active.
    for (std::size_t p = 0; p < kNests; ++p) {
        VideoWaitSignalStop(Target(m_videoPredWait[p]), TVNotifyEvent::Bind<&w2_z05_n080::OnIdleStopped>(this, 0));
        VideoWaitSignalStop(Target(m_videoPredWaitBreaker[p]),
                            TVNotifyEvent::Bind<&w2_z05_n080::OnIdleStopped>(this, 0));
    }
}

void w2_z05_n080::ShowFallen()
{
    // The variable supplies the frame at which the fall is shown. If it has no target, the
    // predator's panel isn't set, but the nests are still opened.
    if (TVStateVariable* frame = Target(m_videoFruitLeftPred_kf))
        PanelSetStateVideoFromVariable(Target(m_panelPred), Target(m_videoPredFallLeft), frame);
    for (std::uint32_t n = 0; n < kNests; ++n)
        ShowNest(n, 0, true);
}

// Takes the positions from the constants and reads no saved one. All nests are shown closed, the
// cinematic clips are put on their own panels, and the first tick then turns the view and freezes
// it.
void w2_z05_n080::ShowStartLayout()
{
    m_predator = kStartPredator;
    m_emptyNest = kStartEmptyNest;
    m_omni = kStartOmniNests;
    for (std::uint32_t n = 0; n < kNests; ++n)
        ShowNest(n, 0, false);
    JoinFirstFrame(FirstFrame::Introduction);
    for (std::size_t i = 0; i < kOmnis; ++i)
        PanelSetStateVideo(Target(m_panelOmniCine[i]), Target(m_videoOmniCine[i]));
    PanelSetStateVideo(Target(m_panelPredCine), Target(m_videoPredCine));
}

void w2_z05_n080::ShowSavedLayout()
{
    for (std::size_t i = 0; i < kOmnis; ++i)
        m_omni[i] = U32(m_posOmniName[i]);
    m_emptyNest = U32(m_posNoOmniName);
    m_predator = U32(m_posPredName);

    const bool back = Bool(m_isBackSubNodeName);
    // Only a return from a close-up needs the nest seen last.
    const std::uint32_t last = back ? U32(m_lastPosOmniShowName) : 0;
    for (std::size_t i = 0; i < kOmnis; ++i) {
        const std::uint32_t p = m_omni[i];
        // A bad position drops this omni alone; the others are still placed.
        if (!IsNest(p, "an omni"))
            continue;
        if (back && last == p) {
            // The nest just looked at becomes the goal of the predator's next move, read in
            // OnIdleStopped. The cast loses nothing, as p is below five here.
            m_target = static_cast<std::uint8_t>(p);
            // Omni 0 has look 1 and the rest share look 2. With a last nest of 3 and omni 2 saved
            // there, nest 3 gets its close video with look 2, while the other omnis' nests get
            // their open videos.
            ShowNest(p, i == 0 ? 1 : 2, false);
            JoinFirstFrame(FirstFrame::Return);
        } else {
            ShowNest(p, 0, true);
        }
    }
    if (IsNest(m_emptyNest, "the empty nest"))
        ShowNest(m_emptyNest, 0, false);
    // This wait starts the predator's chain: its stop brings OnIdleStopped.
    if (IsNest(m_predator, "the predator"))
        PlayPredator(Target(m_videoPredWait[m_predator]));
}

void w2_z05_n080::Tick()
{
    // Runs for one tick only. The step is copied and cleared before it is used, so a later
    // JoinFirstFrame finds None and can subscribe again.
    UnsubscribeTick();
    const FirstFrame step = m_firstFrame;
    m_firstFrame = FirstFrame::None;
    if (step == FirstFrame::Introduction && m_context.render != nullptr)
        m_context.render->HandClickOverlay().SetHandShown(false);
    // Both steps turn the view; only the introduction also hides the hand and pauses the mouse
    // look.
    CameraSetPitch(m_context.cameras, m_cinePitch);
    CameraSetYaw(m_context.cameras, m_cineYaw);
    if (step == FirstFrame::Introduction && m_context.input != nullptr)
        m_context.input->SetMotionPaused(true);
}

void w2_z05_n080::OnIdleStopped(TVBase*, std::uint32_t)
{
    if (!IsNest(m_predator, "the predator"))
        return;
    // The first stop to find the marker unset plays the move to m_target. The marker then sends
    // later stops to the waits below.
    if (m_moveMarker != kMovePlayed) {
        m_moveMarker = kMovePlayed;
        // The move has no stop handler: the predator rests at its new place
        // until the node's data plays a wait.
        PlayPredator(Target(m_videoPredMove[m_predator * kNests + m_target]));
        // Must follow the lookup above: updated earlier, the row would be the target's, and a move
        // from 1 to 3 would read entry 18 instead of 8.
        m_predator = m_target;
        return;
    }
    // The cast truncates, so only a product below 1 picks the breaker: 0.9 becomes 0 and does, 1.2
    // becomes 1 and gives the ordinary wait. Larger odds make breakers rarer.
    const bool breaker = static_cast<std::int32_t>(m_context.random.NextFloat() * kBreakerOdds) < 1;
    PlayPredator(Target((breaker ? m_videoPredWaitBreaker : m_videoPredWait)[m_predator]));
}

// --- w2_z05_n08x: a close-up of the clearing --------------------------------------------

w2_z05_n08x::w2_z05_n08x(const TVBehaviourContext& context) : ForestNode(context) {}

void w2_z05_n08x::BindReferences()
{
    BindRefArray<TVVideoSurfaceRef>(m_panelOmni, "m_panelOmni");
    BindRefArray2D<TVBaseRef>(m_videoOmni, kOmnis, kLooks, "m_videoOmni");
    for (std::size_t i = 0; i < kOmnis; ++i)
        BindRef(m_posOmniName[i], kOmniPositionMembers[i]);
    BindRef(m_isBackSubNodeName, "m_isBackSubNodeName");
    BindRef(m_lastPosOmniShowName, "m_lastPosOmniShowName");
    BindRef(m_lastPosPredName, "m_lastPosPredName");
}

void w2_z05_n08x::Activate()
{
    // Joined before the search, which can return early or match no omni: the view is frozen on the
    // first tick either way.
    SubscribeTick();
    const std::uint32_t last = U32(m_lastPosOmniShowName);
    const std::uint32_t predator = U32(m_lastPosPredName);
    Target(m_isBackSubNodeName);
    for (std::size_t o = 0; o < kOmnis; ++o) {
        // The first omni saved at the last-seen nest wins and ends the loop, so a duplicate
        // position still shows one omni. With no match no panel is set.
        if (U32(m_posOmniName[o]) != last)
            continue;
        // Look 1 is for a predator last at the same nest. With both at 2 and omni C saved there,
        // the video is entry 2 * kLooks + 1.
        const std::size_t look = predator == last ? 1 : 0;
        PanelSetStateVideo(Target(m_panelOmni[o]), Target(m_videoOmni[o * kLooks + look]));
        return;
    }
}

void w2_z05_n08x::Tick()
{
    // The freeze is a lasting state, so one tick is enough to set it.
    UnsubscribeTick();
    FreezeView(m_context, true);
}

// Gives back the hand and the mouse look, which would otherwise stay frozen in the next node.
void w2_z05_n08x::Deactivate()
{
    FreezeView(m_context, false);
}

}  // namespace vt
