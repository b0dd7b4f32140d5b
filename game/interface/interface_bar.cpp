// Serves "aigameinterfacebar", "aiusercontrols" and "aiorbitalboundingvolumes".

#include "game/interface/interface_bar.h"

#include "core/camera/camera_controller.h"
#include "core/clock/clock.h"
#include "core/services/sound_services.h"
#include "game/interface/list_size.h"
#include "game/kit/behaviour_context.h"
#include "game/kit/checked_cast.h"
#include "render/render_procedures.h"

namespace vt {

namespace {

// "<list>.item[i]." + field.
std::string ItemMember(std::string_view list, std::size_t index, std::string_view field)
{
    // For example, "m_cursorActionAnim", 5 and "m_sound" give
    // "m_cursorActionAnim.item[5].m_sound".
    return std::string(list) + ".item[" + std::to_string(index) + "]." + std::string(field);
}

// Reads one list of the behaviour into records, in file order, so a record's position is the index
// that PlayCursorAction and kStartTransitions use. A state that is not given reads as 0.
std::vector<TVCursorAnim> BindCursorAnims(const TVAIObject& behaviour, std::string_view list)
{
    std::vector<TVCursorAnim> anims(ReadListSize(behaviour, std::string(list) + ".size"));
    for (std::size_t i = 0; i < anims.size(); ++i) {
        TVCursorAnim& anim = anims[i];
        anim.startState = behaviour.MemberOr<std::int32_t>(ItemMember(list, i, "m_startState"), 0);
        anim.endState = behaviour.MemberOr<std::int32_t>(ItemMember(list, i, "m_endState"), 0);
        behaviour.BindRef(anim.handAnim, ItemMember(list, i, "m_handAnim"));
        behaviour.BindRef(anim.sound, ItemMember(list, i, "m_sound"));
    }
    return anims;
}

// The record must come from BindCursorAnims, which binds the sound reference dereferenced here. A
// reference that yields no sound object plays nothing.
void PlaySoundOf(const TVCursorAnim& anim)
{
    if (auto* sound = CheckedCast<TVSoundObject>(anim.sound->Resolve(), anim.sound->Name()))
        sound->Play();
}

}  // namespace

// --- aigameinterfacebar ------------------------------------------------------

TVAIGameInterfaceBar::TVAIGameInterfaceBar(const TVBehaviourContext& context)
    : TVAIObject(context.scene), m_current(context, *this)
{
}

void TVAIGameInterfaceBar::BindMembers()
{
    BindRef(m_frame, "m_frame");
    BindRef(m_zipWidget, "m_zipWidget");
    BindRef(m_counter, "m_counter");
    BindRefArray<TVDrawableRef>(m_buttonWidget, "m_buttonWidget");
    // Emptied first, so that binding a second time replaces the names and does not append them
    // again.
    m_forcedFixedNodes.clear();
    const std::uint32_t count = ReadListSize(*this, "m_forceFixedNode.size");
    for (std::uint32_t i = 0; i < count; ++i)
        m_forcedFixedNodes.push_back(GetMemberString(ItemMember("m_forceFixedNode", i, "m_node")));
    SetWidgetVisible(m_counter->Get(), false);
}

void TVAIGameInterfaceBar::SetFrameVisible(bool visible)
{
    // Before BindMembers there is nothing to switch.
    if (!m_frame)
        return;
    SetWidgetVisible(m_frame->Get(), visible);
    // These two are hidden whichever value is passed, so showing the frame again does not bring
    // them back.
    SetWidgetVisible(m_buttonWidget[2]->Get(), false);
    SetWidgetVisible(m_zipWidget->Get(), false);
}

// --- aiusercontrols ----------------------------------------------------------

TVAIUserControls::TVAIUserControls(const TVBehaviourContext& context)
    : TVAIObject(context.scene), m_context(context), m_current(context, *this)
{
}

void TVAIUserControls::Create(std::string_view name)
{
    TVAIObject::Create(name);
    SubscribeStart();
    SubscribeTick();
    SubscribeStop();
}

void TVAIUserControls::BindMembers()
{
    // The pending step points into m_transitions, which is replaced below; left in place, the
    // delayed call would read a destroyed record.
    CancelPendingStep();
    ReadMember(m_freeLookInertiaLevel, "m_freeLookInertiaLevel", 0.0f);
    BindRef(m_resCursorActor, "m_resCursorActor");
    m_transitions = BindCursorAnims(*this, "m_cursorTransitionAnim");
    m_actions = BindCursorAnims(*this, "m_cursorActionAnim");
}

// State 0 means that no cursor state has been taken yet: the hand gets its start action and the
// camera its speed. With a later state, the transition that led to it is replayed and the camera
// is left alone.
void TVAIUserControls::Start()
{
    if (m_cursorState == 0) {
        if (kStartAction < m_actions.size())
            AnimApplyTransition(m_resCursorActor ? m_resCursorActor->Get() : nullptr,
                                m_actions[kStartAction].handAnim->Get(), 0, 0, kBlend);
        // The factor is the inverse of the level, so 4 gives 0.25; level 0 gives 0 and avoids the
        // division.
        if (m_context.cameras != nullptr)
            m_context.cameras->SetSpeedFactor(m_freeLookInertiaLevel != 0 ? 1.0f / m_freeLookInertiaLevel : 0.0f);
        return;
    }
    // States 2 to 10 map to slots 0 to 8: state 5 is slot 3, which names transition 15. A state
    // below 2 wraps to a huge slot in the cast, and the test below turns it away before the table
    // is read.
    const auto slot = static_cast<std::size_t>(m_cursorState - 2);
    if (m_cursorState < 2 || slot >= kStartTransitions.size())
        return;
    // Those records are counted on; a shorter list has nothing to replay.
    if (const std::size_t index = kStartTransitions[slot]; index < m_transitions.size())
        Play(m_transitions[index], false);
}

void TVAIUserControls::Tick() { SetCursorState(kNormalState); }

void TVAIUserControls::Stop() { CancelPendingStep(); }

// A request made while busy is dropped, not queued. Only an action with a clip sets the busy flag,
// which the delayed EndCursorAction clears after the clip's length; without a clip the sound still
// plays and the next action may follow at once.
void TVAIUserControls::PlayCursorAction(std::size_t index)
{
    if (m_busy || index >= m_actions.size())
        return;
    const TVCursorAnim& action = m_actions[index];
    if (TVAnimClip* clip = action.handAnim->Get()) {
        m_busy = true;
        m_context.clock.AddDelayedCall<&TVAIUserControls::EndCursorAction>(clip->Length(), *this);
        AnimApplyTransition(m_resCursorActor ? m_resCursorActor->Get() : nullptr, clip, 0, 0, kBlend);
    }
    PlaySoundOf(action);
}

// Plays the direct transition if the list has one, otherwise goes through the normal state in two
// steps. Without a direct 3 to 4, it plays 3 to 1 now and 1 to 4 later. If either half is missing
// too, nothing plays and the state stays as it was, so the same request is tried afresh next time.
void TVAIUserControls::SetCursorState(std::int32_t state)
{
    if (state == m_cursorState && !m_reapply)
        return;
    // A step left from an earlier change must go first, or its delayed call would run in the
    // middle of this one.
    CancelPendingStep();
    // State 0 has no transitions of its own here and is looked up as state 1.
    const std::int32_t from = m_cursorState < 2 ? kNormalState : m_cursorState;
    if (const TVCursorAnim* direct = FindTransition(from, state)) {
        m_cursorState = state;
        Play(*direct, true);
    } else {
        const TVCursorAnim* toNormal = FindTransition(from, kNormalState);
        const TVCursorAnim* fromNormal = FindTransition(kNormalState, state);
        if (toNormal != nullptr && fromNormal != nullptr) {
            // The final state is recorded before the second half has played, so repeating the
            // request returns at the top and does not cancel the step still waiting.
            m_cursorState = state;
            Play(*toNormal, true);
            m_pending = fromNormal;
            const TVAnimClip* clip = toNormal->handAnim->Get();
            // A clip of 2 seconds starts the second half after 0.4 seconds, blending over the rest
            // of the first; a missing clip makes the delay 0.
            const double length = clip != nullptr ? clip->Length() : 0.0;
            m_context.clock.AddDelayedCall<&TVAIUserControls::RunPendingStep>(kViaNormalDelay * length, *this);
        }
    }
    m_reapply = false;
}

// The first matching record wins when a pair is listed twice. The pointer refers into
// m_transitions and holds only until BindMembers fills the list again.
const TVCursorAnim* TVAIUserControls::FindTransition(std::int32_t from, std::int32_t to) const
{
    for (const TVCursorAnim& anim : m_transitions)
        if (anim.startState == from && anim.endState == to)
            return &anim;
    return nullptr;
}

void TVAIUserControls::Play(const TVCursorAnim& anim, bool blend)
{
    TVRootNode* hand = m_resCursorActor ? m_resCursorActor->Get() : nullptr;
    TVAnimClip* clip = anim.handAnim->Get();
    if (blend)
        AnimApplyTransition(hand, clip, 0, 0, kBlend);
    else
        AnimApply(hand, clip);
    PlaySoundOf(anim);
}

void TVAIUserControls::RunPendingStep()
{
    const TVCursorAnim* step = m_pending;
    // Cleared before playing, so HasPendingStep is already false while the step starts.
    m_pending = nullptr;
    if (step != nullptr)
        Play(*step, true);
}

// Drops both the record and the clock's call, which would otherwise still fire on this object;
// does no harm when nothing is pending.
void TVAIUserControls::CancelPendingStep()
{
    m_pending = nullptr;
    m_context.clock.RemoveDelayedCall<&TVAIUserControls::RunPendingStep>(*this);
}

// --- aiorbitalboundingvolumes ------------------------------------------------

TVAIOrbitalBoundingVolumes::TVAIOrbitalBoundingVolumes(const TVBehaviourContext& context)
    : TVAIObject(context.scene), m_current(context, *this)
{
}

void TVAIOrbitalBoundingVolumes::BindMembers()
{
    m_volumes.clear();
    const std::uint32_t count = ReadListSize(*this, "bounding_volumes.size");
    for (std::uint32_t i = 0; i < count; ++i) {
        // The reference is good for this pass only, since the next emplace_back may move the
        // elements.
        TVBoundingVolume& volume = m_volumes.emplace_back();
        volume.modelName = GetMemberString(ItemMember("bounding_volumes", i, "m_modelName"));
        volume.radius = MemberOr<float>(ItemMember("bounding_volumes", i, "m_boundingSphereRadius"), 0.0f);
        volume.centreOffset = MemberOr<Vector3>(ItemMember("bounding_volumes", i, "m_boundingCenterOffset"), {});
    }
}

// Names are compared exactly, including case. Both outputs are written on either path, so the
// caller need not preset them.
void TVAIOrbitalBoundingVolumes::GetVolume(std::string_view modelName, float& radius, Vector3& centreOffset) const
{
    for (const TVBoundingVolume& volume : m_volumes)
        if (volume.modelName == modelName) {
            radius = volume.radius;
            centreOffset = volume.centreOffset;
            return;
        }
    radius = kUnknownRadius;
    centreOffset = {};
}

}  // namespace vt
