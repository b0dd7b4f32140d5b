// Serves the keys "w2_z07_n010", "w2_z07_n020", "w2_z07_n021" and
// "w2_z07_n060".
#include "game/ages/vorer/scavenger_animations.h"

#include <set>

#include "core/math/program_random.h"
#include "core/script/engine_procedures.h"
#include "game/ages/vorer/ref_targets.h"
#include "render/render_procedures.h"
#include "render/video/video_procedures.h"

namespace vt {

namespace {

// The steps' panels and videos by step, in binding order.
constexpr std::string_view kStepPanels[] = {
    "m_ScavengerFlyingPanel",      "m_ScavengerLandingPanel",    "m_ScavengerLandingPanel2",
    "m_ScavengerWaitingPanel",     "m_ScavengerGoEatingPanel",   "m_ScavengerStartEatingPanel",
    "m_ScavengerStopEatingPanel",  "m_ScavengerDechiqStartPanel", "m_ScavengerDechiqStopPanel",
    "m_ScavengerStartLookPanel",   "m_ScavengerStopLookPanel",   "m_ScavengerLeavePanel",
    "m_ScavengerLeavePanel2",
};
constexpr std::string_view kStepVideos[] = {
    "m_ScavengerFlyingVideo",      "m_ScavengerLandingVideo",    "m_ScavengerLandingVideo2",
    "m_ScavengerWaitingVideo",     "m_ScavengerGoEatingVideo",   "m_ScavengerStartEatingVideo",
    "m_ScavengerStopEatingVideo",  "m_ScavengerDechiqStartVideo", "m_ScavengerDechiqStopVideo",
    "m_ScavengerStartLookVideo",   "m_ScavengerStopLookVideo",   "m_ScavengerLeaveVideo",
    "m_ScavengerLeaveVideo2",
};
// Step n sits at index n - 1 in both lists. BindReferences reads kSteps entries from each, so a
// shorter list would be read past its end and a longer one would leave names unbound; a new step
// needs a name in both.
static_assert(std::size(kStepPanels) == ScavengerAnimationBase::kSteps);
static_assert(std::size(kStepVideos) == ScavengerAnimationBase::kSteps);

// The steps the table names; the last leaving video answers as step 14.
constexpr std::uint32_t kLanding = 2;
constexpr std::uint32_t kLanding2 = 3;
constexpr std::uint32_t kWaiting = 4;
constexpr std::uint32_t kGoEating = 5;
constexpr std::uint32_t kStartEating = 6;
constexpr std::uint32_t kStopEating = 7;
constexpr std::uint32_t kTearStart = 8;
constexpr std::uint32_t kTearStop = 9;
constexpr std::uint32_t kStartLook = 10;
constexpr std::uint32_t kStopLook = 11;
constexpr std::uint32_t kLeave = 12;
constexpr std::uint32_t kLeave2 = 13;
constexpr std::uint32_t kLeave3 = 14;

// Chances of the sequence's draws.
constexpr double kLandChance = 0.4;
constexpr double kWaitAgainWhilePredatorEats = 0.7;
constexpr double kGoEatingChance = 0.5;
constexpr double kWaitAgainChance = 0.8;
constexpr double kLookAfterEatingChance = 0.55;
constexpr double kLookAfterTearingChance = 0.4;
// Leaving the zone: the eating scene, else where the scavenger picks up.
constexpr double kLeavingEatingChance = 0.2;
// Cumulative as well: 55% go eating, 15% leave, 20% pick up at the end of tearing and the last 10%
// keep flying.
constexpr double kLeavingGoEating = 0.55;
constexpr double kLeavingLeave = 0.7;
constexpr double kLeavingTearStop = 0.9;

}  // namespace

// --- ScavengerAnimationBase ---------------------------------------------------------------

ScavengerAnimationBase::ScavengerAnimationBase(const TVBehaviourContext& context) : ForestNode(context) {}

void ScavengerAnimationBase::BindReferences()
{
    BindRef(m_running.panel, "m_RunningPanel");
    BindRef(m_running.video, "m_RunningVideo");
    BindRef(m_eating.panel, "m_EatingPanel");
    BindRef(m_eating.video, "m_EatingVideo");
    for (std::size_t i = 0; i < kSteps; ++i) {
        BindRef(m_steps[i].panel, kStepPanels[i]);
        BindRef(m_steps[i].video, kStepVideos[i]);
    }
    BindRef(m_leave3.panel, "m_ScavengerLeavePanel3");
    BindRef(m_leave3.video, "m_ScavengerLeaveVideo3");
    BindRef(m_PredatorStates, "m_PredatorStates");
    BindRef(m_FirstTimeIn, "m_FirstTimeIn");
    BindRef(m_LeaveZone, "m_LeaveZone");
    BindRef(m_omniDead.panel, "m_OmniDeadPanel");
    BindRef(m_omniDead.video, "m_OmniDeadStatic");
    BindRefArray<TVVariableRef>(m_ScavengerStates, "m_ScavengerStates");
}

void ScavengerAnimationBase::Activate()
{
    // Flying is followed by its frames rather than by its end; the loop below therefore begins at
    // kLanding and leaves step 1 out.
    VideoWaitSignalFrameChange(Target(StepScene(kFlyingStep).video),
                               TVNotifyIntEvent::Bind<&ScavengerAnimationBase::OnFlyingFrame>(this));
    // A video two steps share is heard once: its end answers as the lower
    // step (StepOf), not as both.
    std::set<const TVBase*> heard;
    // insert().second is true only the first time a video is met. Two subscriptions on one video
    // would run OnStepStopped twice for a single end and move the sequence on twice.
    const auto hear = [this, &heard](TVBase* video) {
        if (video != nullptr && heard.insert(video).second)
            VideoWaitSignalStop(video, TVNotifyEvent::Bind<&ScavengerAnimationBase::OnStepStopped>(this));
    };
    for (std::uint32_t step = kLanding; step <= kSteps; ++step)
        hear(Target(StepScene(step).video));
    hear(Target(m_leave3.video));
}

void ScavengerAnimationBase::Hide(const std::unique_ptr<TVVideoSurfaceRef>& panel)
{
    GeometrySetVisibility(Target(panel), false);
}

void ScavengerAnimationBase::Play(const PanelVideo& scene)
{
    TVBase* video = Target(scene.video);
    PanelSetStateVideo(Target(scene.panel), video);
    VideoPlay(video);
}

void ScavengerAnimationBase::PlayStep(std::uint32_t step)
{
    // StepScene subtracts 1 from an unsigned number without a check, so a saved 0 would index far
    // outside the array. Step 14 is refused too: its scene is m_leave3, outside m_steps.
    if (step < 1 || step > kSteps)
        return;
    if (step == kFlyingStep)
        VideoSetLooping(Target(StepScene(kFlyingStep).video), true);
    // The second landing and second leaving steps clear their predecessor's panel here; the panels
    // of waiting, going to eat and the second leaving step are hidden by OnStepStopped instead.
    if (step == kLanding2)
        Hide(StepScene(kLanding).panel);
    if (step == kLeave2)
        Hide(StepScene(kLeave).panel);
    Play(StepScene(step));
}

void ScavengerAnimationBase::ShowEating()
{
    // Set together with the picture so that the waiting draw in OnStepStopped takes the predator's
    // branch, even after StartFromSavedStates has reset the state to 0.
    m_predatorState = kPredatorEating;
    Hide(m_omniDead.panel);
    TVBase* video = Target(m_eating.video);
    PanelSetStateVideo(Target(m_eating.panel), video);
    VideoSetLooping(video, true);
    VideoSetOptimizationType(video, kEatingOptimization);
    VideoPlay(video);
}

std::uint32_t ScavengerAnimationBase::StepOf(const TVBase* video)
{
    // Target gives null for an empty reference, so without this test a null video would match the
    // first step that names nothing.
    if (video == nullptr)
        return 0;
    for (std::uint32_t step = kLanding; step <= kSteps; ++step)
        if (Target(StepScene(step).video) == video)
            return step;
    return Target(m_leave3.video) == video ? kLeave3 : 0;
}

void ScavengerAnimationBase::OnFlyingFrame(TVBase* video, std::int32_t frame)
{
    // The sign is tested before the cast, which would turn -1 into 4294967295. Only the frame
    // equal to the count brings a draw, and at 0.4 a landing takes 2.5 draws on average.
    if (frame < 0 || static_cast<std::uint32_t>(frame) != GetVideoFrameCount(video))
        return;
    // The loop itself never stops; only a landing leaves it.
    if (m_context.random.NextFloat() < kLandChance)
        PlayStep(kLanding);
}

void ScavengerAnimationBase::OnStepStopped(TVBase* video, std::uint32_t)
{
    const auto draw = [this] { return m_context.random.NextFloat(); };
    switch (StepOf(video)) {
    case kLanding: PlayStep(kLanding2); break;
    case kLanding2: PlayStep(kWaiting); break;
    case kWaiting: {
        Hide(StepScene(kWaiting).panel);
        // One draw serves whichever branch is taken. With r = 0.75 the scavenger leaves if the
        // predator state is not 0, since 0.75 is past 0.7, but waits again if it is 0, since 0.75
        // lies between 0.5 and 0.8.
        const double r = draw();
        // Beside the eating predator a scavenger never goes eating itself.
        if (m_predatorState != 0)
            PlayStep(r < kWaitAgainWhilePredatorEats ? kWaiting : kLeave);
        else
            PlayStep(r < kGoEatingChance ? kGoEating : r < kWaitAgainChance ? kWaiting : kLeave);
        break;
    }
    // From here the steps circle among tearing, looking and eating: none of the cases that follow
    // this one leads back to waiting or on to leaving. Tearing is entered at its stop step, whose
    // end draws between a look and another tear.
    case kGoEating:
        Hide(StepScene(kGoEating).panel);
        PlayStep(kTearStop);
        break;
    case kStartEating: PlayStep(kStopEating); break;
    case kStopEating: PlayStep(draw() < kLookAfterEatingChance ? kStartLook : kTearStart); break;
    case kTearStart: PlayStep(kTearStop); break;
    case kTearStop: PlayStep(draw() < kLookAfterTearingChance ? kStartLook : kTearStart); break;
    case kStartLook: PlayStep(kStopLook); break;
    case kStopLook: PlayStep(kStartEating); break;
    case kLeave: PlayStep(kLeave2); break;
    case kLeave2:
        Hide(StepScene(kLeave2).panel);
        // Played directly because PlayStep takes 1 to 13 only; its end comes back from StepOf as
        // kLeave3 and restarts the flying loop.
        Play(m_leave3);
        break;
    case kLeave3: PlayStep(kFlyingStep); break;
    default: break;
    }
}

void ScavengerAnimationBase::StartFromSavedStates()
{
    PanelSetStateVideo(Target(m_omniDead.panel), Target(m_omniDead.video));
    // The first visit outranks everything saved: the leaving flag and the predator and scavenger
    // states are not even read.
    if (Bool(m_FirstTimeIn)) {
        PlayStep(kFlyingStep);
        return;
    }
    const bool leaving = Bool(m_LeaveZone);
    m_predatorState = U32(m_PredatorStates);
    const std::uint32_t first = U32(m_ScavengerStates[0]);
    const std::uint32_t second = U32(m_ScavengerStates[1]);
    if (!leaving) {
        if (m_predatorState == kPredatorEating)
            ShowEating();
        // The two saved steps start side by side, one per scavenger, and each goes on by itself
        // because OnStepStopped finds the step from the video that ended. Saved values 4 and 0
        // give one waiting scavenger and no second.
        PlayStep(first);
        PlayStep(second);
        return;
    }
    // When leaving, the saved predator state is dropped and the scene is drawn afresh; ShowEating
    // sets the state again if the eating scene comes up.
    m_predatorState = 0;
    if (m_context.random.NextFloat() <= kLeavingEatingChance) {
        ShowEating();
        PlayStep(kFlyingStep);
        return;
    }
    // A second, independent draw, reached 80% of the time. Overall that makes about 44% going to
    // eat, 12% leaving, 16% at the end of tearing and 8% flying, besides the 20% flying beside the
    // eating predator.
    const double r2 = m_context.random.NextFloat();
    PlayStep(r2 <= kLeavingGoEating   ? kGoEating
             : r2 <= kLeavingLeave    ? kLeave
             : r2 <= kLeavingTearStop ? kTearStop
                                      : kFlyingStep);
}

// --- the three sequence nodes ----------------------------------------------------------------

void ScavengerAnimationNode::Activate()
{
    // Only the handlers are set up now; the saved states are read in Tick, so a video started
    // there already has its end handler.
    SubscribeTick();
    ScavengerAnimationBase::Activate();
}

void ScavengerAnimationNode::Tick()
{
    UnsubscribeTick();
    StartFromSavedStates();
}

// --- w2_z07_n060: the resting predator ------------------------------------------------------

w2_z07_n060::w2_z07_n060(const TVBehaviourContext& context) : GeometrySetBehaviour(context, "m_geo") {}

w2_z07_n060::~w2_z07_n060() = default;

void w2_z07_n060::BindReferences()
{
    GeometrySetBehaviour::BindReferences();
    BindRef(m_PredatorStartingPanel, "m_PredatorStartingPanel");
    BindRef(m_PredatorStartingVideo, "m_PredatorStartingVideo");
    BindRef(m_PredatorEndPanel, "m_PredatorEndPanel");
    BindRef(m_PredatorEndVideo, "m_PredatorEndVideo");
    BindRef(m_PredatorBreathingVideo, "m_PredatorBreathingVideo");
    BindRef(m_FirstTimeInNode, "m_FirstTimeInNode");
    BindRef(m_LeaveToZone12, "m_LeaveToZone12");
    BindRefArray<TVInterpolatorRef>(m_interpolator, "m_interpolator");
}

bool w2_z07_n060::Flag(const std::unique_ptr<TVVariableRef>& variable) const
{
    return GetVariableBool(vorer::Target(variable), m_context.warnings);
}

void w2_z07_n060::Activate()
{
    SubscribeStart();
}

void w2_z07_n060::Start()
{
    // The base's activation is run from here rather than from Activate, which only subscribes, so
    // it is repeated with the pictures at each start.
    GeometrySetBehaviour::Activate();
    using vorer::Target;
    PanelSetStateVideo(Target(m_PredatorStartingPanel), Target(m_PredatorStartingVideo));
    PanelSetStateVideo(Target(m_PredatorEndPanel), Target(m_PredatorEndVideo));
    // Either flag keeps the two pictures just set; otherwise the end panel's picture is replaced
    // by the looping breathing video.
    if (Flag(m_FirstTimeInNode) || Flag(m_LeaveToZone12))
        return;
    TVBase* breathing = Target(m_PredatorBreathingVideo);
    PanelSetStateVideo(Target(m_PredatorEndPanel), breathing);
    VideoSetOptimizationType(breathing, kBreathingOptimization);
    VideoSetLooping(breathing, true);
    VideoPlay(breathing);
}

}  // namespace vt
