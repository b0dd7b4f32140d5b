#pragma once
// The camoudile area of Vorer (zone 07): scavengers that land beside a dead
// omni, wait, tear at it, look round and fly off again, for ever and at
// random, and the predator resting.
//
//   ScavengerAnimationBase  the scavengers' sequence: thirteen steps, each a
//                           panel and its video, the end of one choosing the
//                           next; the predator eating beside them
//   w2_z07_n010, w2_z07_n020, w2_z07_n021
//                           the same sequence in three nodes, started on the
//                           first frame from the saved predator and
//                           scavenger states (or the flying loop alone on a
//                           first visit)
//   w2_z07_n060             the predator arriving or resting, breathing once
//                           the first visit is over; its geometries go to
//                           the geometry-set effect at each node load
//
// No variable is written. A saved step outside 1..13 starts nothing; a step
// whose video names nothing never ends, so its branch of the sequence halts
// there.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "core/animation/interpolator_object.h"
#include "game/ages/vorer/forest_node.h"
#include "game/interface/fader_markers_sets.h"
#include "render/video/video_surface.h"

namespace vt {

class ScavengerAnimationBase : public ForestNode {
public:
    static constexpr std::uint32_t kSteps = 13;
    static constexpr std::uint32_t kFlyingStep = 1;
    // The predator state in which it eats beside the scavengers.
    static constexpr std::uint32_t kPredatorEating = 2;
    // The eating loop's video optimisation.
    static constexpr std::uint32_t kEatingOptimization = 3;

    void BindReferences() override;
    // The sequence's handlers: the flying loop's frames, every step's end.
    void Activate() override;

    // Step n (1..13) shown on its panel and played; any other n nothing.
    void PlayStep(std::uint32_t step);
    void ShowEating();

    void OnFlyingFrame(TVBase* video, std::int32_t frame);
    void OnStepStopped(TVBase* video, std::uint32_t tag);

    std::uint32_t PredatorState() const { return m_predatorState; }

protected:
    explicit ScavengerAnimationBase(const TVBehaviourContext& context);
    // The node's first frame: the dead omni and the sequence from the saved
    // states.
    void StartFromSavedStates();

private:
    struct PanelVideo {
        std::unique_ptr<TVVideoSurfaceRef> panel;
        std::unique_ptr<TVBaseRef> video;
    };
    // The step a video's end belongs to: the lowest step whose video it is,
    // kSteps + 1 for the last leaving video alone, 0 for none.
    std::uint32_t StepOf(const TVBase* video);
    void Hide(const std::unique_ptr<TVVideoSurfaceRef>& panel);
    void Play(const PanelVideo& scene);
    PanelVideo& StepScene(std::uint32_t step) { return m_steps[step - 1]; }

    PanelVideo m_running;
    PanelVideo m_eating;
    std::array<PanelVideo, kSteps> m_steps;
    PanelVideo m_leave3;
    std::unique_ptr<TVVariableRef> m_PredatorStates;
    std::unique_ptr<TVVariableRef> m_FirstTimeIn;
    std::unique_ptr<TVVariableRef> m_LeaveZone;
    PanelVideo m_omniDead;
    std::array<std::unique_ptr<TVVariableRef>, 2> m_ScavengerStates;

    std::uint32_t m_predatorState = 0;
};

// What the three sequence nodes share: the sequence's handlers and a hook on
// the first frame.
class ScavengerAnimationNode : public ScavengerAnimationBase {
public:
    void Activate() override;
    // Runs once, then leaves the frame event.
    void Tick() override;

protected:
    using ScavengerAnimationBase::ScavengerAnimationBase;
};

class w2_z07_n010 final : public ScavengerAnimationNode {
public:
    static constexpr std::string_view kKey = "w2_z07_n010";
    explicit w2_z07_n010(const TVBehaviourContext& context) : ScavengerAnimationNode(context) {}
};

class w2_z07_n020 final : public ScavengerAnimationNode {
public:
    static constexpr std::string_view kKey = "w2_z07_n020";
    explicit w2_z07_n020(const TVBehaviourContext& context) : ScavengerAnimationNode(context) {}
};

class w2_z07_n021 final : public ScavengerAnimationNode {
public:
    static constexpr std::string_view kKey = "w2_z07_n021";
    explicit w2_z07_n021(const TVBehaviourContext& context) : ScavengerAnimationNode(context) {}
};

class w2_z07_n060 final : public GeometrySetBehaviour {
public:
    static constexpr std::string_view kKey = "w2_z07_n060";
    static constexpr std::uint32_t kBreathingOptimization = 3;

    explicit w2_z07_n060(const TVBehaviourContext& context);
    ~w2_z07_n060() override;

    void BindReferences() override;
    // Joins the node-loaded event; the pictures wait for it.
    void Activate() override;
    // Each node load: the geometries to the effect, the predator's pictures,
    // and its breathing once the first visit is over.
    void Start() override;

private:
    bool Flag(const std::unique_ptr<TVVariableRef>& variable) const;

    std::unique_ptr<TVVideoSurfaceRef> m_PredatorStartingPanel;
    std::unique_ptr<TVBaseRef> m_PredatorStartingVideo;
    std::unique_ptr<TVVideoSurfaceRef> m_PredatorEndPanel;
    std::unique_ptr<TVBaseRef> m_PredatorEndVideo;
    std::unique_ptr<TVBaseRef> m_PredatorBreathingVideo;
    std::unique_ptr<TVVariableRef> m_FirstTimeInNode;
    std::unique_ptr<TVVariableRef> m_LeaveToZone12;
    std::array<std::unique_ptr<TVInterpolatorRef>, 2> m_interpolator;
};

}  // namespace vt
