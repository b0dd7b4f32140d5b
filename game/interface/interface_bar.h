#pragma once
// Serves "aigameinterfacebar" (the in-game bar: journal, amulet, snapshot
// lens, zip mode), "aiusercontrols" (the hand cursor's states and
// animations) and "aiorbitalboundingvolumes" (bounding spheres per model for
// the orbital actors): three global interface behaviours that other code
// reaches through the current instance of each (current_instance.h).
//
// Everything here runs on the main thread.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/hierarchy/hierarchy_clip.h"
#include "core/math/math_vector.h"
#include "core/object/ai_object.h"
#include "core/object/base_ref.h"
#include "game/interface/current_instance.h"
#include "render/frame/drawable.h"
#include "render/hierarchy/hierarchy_root.h"

namespace vt {

struct TVBehaviourContext;

inline constexpr std::string_view kGameInterfaceBarKey = "aigameinterfacebar";
inline constexpr std::string_view kUserControlsKey = "aiusercontrols";
inline constexpr std::string_view kOrbitalBoundingVolumesKey = "aiorbitalboundingvolumes";

class TVAIGameInterfaceBar final : public TVAIObject {
public:
    explicit TVAIGameInterfaceBar(const TVBehaviourContext& context);

    // The frame and the widgets SetFrameVisible switches, the forced fixed
    // nodes; then the counter is hidden.
    void BindMembers() override;

    // The frame shown or hidden; the third button and the zip widget hidden.
    void SetFrameVisible(bool visible);
    // The node names of "m_forceFixedNode", in file order.
    const std::vector<std::string>& ForcedFixedNodes() const { return m_forcedFixedNodes; }

private:
    std::unique_ptr<TVDrawableRef> m_frame;
    std::unique_ptr<TVDrawableRef> m_zipWidget;
    std::unique_ptr<TVDrawableRef> m_counter;
    std::array<std::unique_ptr<TVDrawableRef>, 4> m_buttonWidget;
    std::vector<std::string> m_forcedFixedNodes;
    TVCurrentInstanceMembership<TVAIGameInterfaceBar> m_current;
};

// One cursor animation: from a state to a state (transitions), or an action
// by its index; either part may be missing.
struct TVCursorAnim {
    std::int32_t startState = 0;
    std::int32_t endState = 0;
    std::unique_ptr<TVAnimClipRef> handAnim;
    std::unique_ptr<TVBaseRef> sound;
};

class TVAIUserControls final : public TVAIObject {
public:
    // The normal cursor; states below it count as it.
    static constexpr std::int32_t kNormalState = 1;
    // Blend of every animated cursor change, in seconds.
    static constexpr float kBlend = 0.25f;
    // The second half of a change through the normal state starts after this
    // part of the first half's clip.
    static constexpr double kViaNormalDelay = 0.2;
    // The action Start plays in state 0, and the transitions it replays for
    // states 2 to 10.
    static constexpr std::size_t kStartAction = 5;
    static constexpr std::array<std::size_t, 9> kStartTransitions = {7, 8, 9, 15, 18, 11, 12, 17, 20};

    explicit TVAIUserControls(const TVBehaviourContext& context);

    // Start at node loaded, Tick every frame, Stop at node leaving.
    void Create(std::string_view name) override;
    void BindMembers() override;
    void Start() override;
    void Tick() override;
    void Stop() override;

    // Unless busy: the action's clip on the hand (and busy for its length),
    // its sound. An index beyond the actions does nothing.
    void PlayCursorAction(std::size_t index);
    void EndCursorAction() { m_busy = false; }
    void SetCursorState(std::int32_t state);

    std::int32_t CursorState() const { return m_cursorState; }
    bool Busy() const { return m_busy; }
    bool HasPendingStep() const { return m_pending != nullptr; }
    std::size_t TransitionCount() const { return m_transitions.size(); }
    std::size_t ActionCount() const { return m_actions.size(); }

private:
    const TVCursorAnim* FindTransition(std::int32_t from, std::int32_t to) const;
    void Play(const TVCursorAnim& anim, bool blend);
    void RunPendingStep();
    void CancelPendingStep();

    const TVBehaviourContext& m_context;
    std::int32_t m_cursorState = 0;
    bool m_busy = false;
    bool m_reapply = false;
    const TVCursorAnim* m_pending = nullptr;
    float m_freeLookInertiaLevel = 0;
    std::unique_ptr<TVRootNodeRef> m_resCursorActor;
    std::vector<TVCursorAnim> m_transitions;
    std::vector<TVCursorAnim> m_actions;
    TVCurrentInstanceMembership<TVAIUserControls> m_current;
};

struct TVBoundingVolume {
    std::string modelName;
    float radius = 0;
    Vector3 centreOffset{};
};

class TVAIOrbitalBoundingVolumes final : public TVAIObject {
public:
    // What a model without a volume gets.
    static constexpr float kUnknownRadius = 1000.0f;

    explicit TVAIOrbitalBoundingVolumes(const TVBehaviourContext& context);

    void BindMembers() override;

    // The first volume of that model; none gives kUnknownRadius about the
    // model's origin.
    void GetVolume(std::string_view modelName, float& radius, Vector3& centreOffset) const;

private:
    std::vector<TVBoundingVolume> m_volumes;
    TVCurrentInstanceMembership<TVAIOrbitalBoundingVolumes> m_current;
};

}  // namespace vt
