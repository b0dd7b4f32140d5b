/*
 * Runs the animation of one hierarchy, holding the top node and the clips as children and mixing
 * the clips into the tree's channel binders. ApplyTransition binds a clip to the channels and
 * gives its player to the mixer; each update then advances the mixer and fires events for the
 * steps it reports. Handlers of those events may change or free the node, so the firing loop works
 * from a copy and learns of the destruction through a chain of stack frames. The start clip is
 * tried once, on the first update after a load.
 */
#include "render/hierarchy/hierarchy_root.h"

#include "core/clock/clock.h"
#include "core/file/stream.h"
#include "core/file/string_forms.h"
#include "core/log.h"
#include "core/object/scene.h"
#include "render/mesh/scene_graph_resources.h"

namespace vt {

namespace {

// The least a clip record takes: name count, loop flag, pack length and count.
constexpr std::uint64_t kMinClipSize = 4 + 1 + 8;

}  // namespace

TVRootNode::TVRootNode(TVEventRegistry& events, const TVClock* clock)
    : TVHierarchyNode(events), m_clock(clock), m_first(events), m_second(events)
{
    // Dotted paths reach the top node and the clips.
    SetPathContainer(true);
}

TVRootNode::TVRootNode(TVEventRegistry& events, const TVHierarchyContext& context, TVClassRegistry* registry)
    : TVHierarchyNode(events, &context, registry), m_clock(context.clock), m_first(events), m_second(events)
{
    SetPathContainer(true);
}

TVRootNode::~TVRootNode()
{
    // Each firing loop still on the stack is marked, nested ones included, so that none touches
    // the node afterwards.
    for (FiringFrame* frame = m_firingFrame; frame; frame = frame->outer)
        frame->destroyed = true;
    // The players' bindings leave the hierarchy's binders before the nodes go.
    m_mixer.Clear();
    // Whoever holds the carrier still must not reach the frames that die
    // with the tree, nor the tree a carrier it no longer hangs below.
    if (m_carrier) {
        // Removing a child shifts the rest down, so the first is taken until none is left.
        while (TVSceneNode* frame = m_carrier->Child(0))
            m_carrier->RemoveChild(*frame);
        if (TVSceneNode* parent = m_carrier->Parent())
            parent->RemoveChild(*m_carrier);
    }
}

namespace {

void HangTreeBelow(TVBase& object, TVSceneNode& carrier)
{
    // Frames hold world matrices, so each hangs directly below the carrier; nesting them would
    // apply a parent's matrix twice.
    if (auto* node = dynamic_cast<TVNodeDrawable*>(&object))
        node->HangFrameBelow(carrier);
    for (TVBase* child : object.Children())
        if (dynamic_cast<TVHierarchyNode*>(child) != nullptr)
            HangTreeBelow(*child, carrier);
}

}  // namespace

TVSceneNode* TVRootNode::CarrierNode()
{
    // A root with geometry of its own needs no carrier. Otherwise one is made at the first call
    // and kept for later ones.
    if (TVSceneNode* own = AttachedNode())
        return own;
    if (!m_carrier) {
        m_carrier = MakeResource<TVSceneNode>();
        HangTreeBelow(*this, *m_carrier);
    }
    return m_carrier.Get();
}

// The root record is not known byte by byte: this layout is ours, made of the
// fields a root node has, and testkit/animation_writer.cpp writes it.
void TVRootNode::LoadFromStream(TVStream& stream)
{
    stream.Skip(4);
    std::string name = ReadStringField(stream, TVStringField::NodeObjectName);
    const Matrix local = ReadNodeMatrix(stream);
    const auto form = static_cast<HierarchyForm>(stream.ReadU8());
    std::unique_ptr<TVHierarchyNode> top;
    std::string linkPath;
    switch (form) {
    case HierarchyForm::None: break;
    case HierarchyForm::Inline:
        top = std::make_unique<TVHierarchyNode>(Events(), Context(), Registry());
        // ReadBody is called directly because an inline body lacks the 4 leading bytes that
        // LoadFromStream skips.
        top->ReadBody(stream);
        break;
    case HierarchyForm::Linked: linkPath = ReadStringField(stream, TVStringField::NodeObjectPath); break;
    default: stream.Fail("unknown hierarchy form " + std::to_string(static_cast<unsigned>(form)));
    }
    const std::uint32_t count = stream.ReadU32();
    // A clip takes at least 13 bytes (4 + 1 + 8), so 5 clips need 65; this is checked before
    // reserve allocates.
    stream.RequireRecords(count, kMinClipSize);
    std::vector<std::unique_ptr<TVAnimClip>> clips;
    clips.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        auto clip = std::make_unique<TVAnimClip>(Events());
        clip->LoadFromStream(stream);
        clips.push_back(std::move(clip));
    }
    std::string startClip = ReadStringField(stream, TVStringField::NodeObjectPath);

    // The node changes only from here on, when the whole record has been read.
    SetName(std::move(name));
    SetLocalMatrix(local);
    if (top)
        Attach(std::move(top));
    m_linkPath = std::move(linkPath);
    for (auto& clip : clips)
        AddClip(std::move(clip));
    m_startClip = std::move(startClip);
    // Lets the next update try the start clip of this record.
    m_startClipTried = false;
}

std::unique_ptr<TVHierarchyNode> TVRootNode::CloneNode() const
{
    auto copy = Context() != nullptr ? std::make_unique<TVRootNode>(Events(), *Context(), Registry())
                                     : std::make_unique<TVRootNode>(Events(), m_clock);
    // The constructor with a context took the context's clock; the copy is to run on the same
    // clock as its source.
    copy->m_clock = m_clock;
    CopyNodeFieldsTo(*copy);
    copy->m_linkPath = m_linkPath;
    copy->m_startClip = m_startClip;
    // CloneSubtree copies hierarchy nodes alone, so the clips are copied here. Name, pack and loop
    // flag carry over, players and their progress do not.
    for (std::size_t i = 0; i < ClipCount(); ++i) {
        const TVAnimClip* clip = Clip(i);
        auto clipCopy = std::make_unique<TVAnimClip>(Events());
        clipCopy->SetName(clip->Name());
        clipCopy->SetPack(clip->PackRef());
        clipCopy->SetLooping(clip->IsLooping());
        copy->AddClip(std::move(clipCopy));
    }
    return copy;
}

void TVRootNode::Attach(const TVHierarchyNode& hierarchy) { Attach(hierarchy.CloneTree(TVCopyEffects::Own)); }

void TVRootNode::Attach(std::unique_ptr<TVHierarchyNode> hierarchy)
{
    // The players are bound to binders of the old tree, so the mixer is emptied before that tree
    // is removed.
    m_mixer.Clear();
    m_mixer.SetTargets({});
    if (TVHierarchyNode* old = Top())
        Children().Remove(old);
    if (!hierarchy)
        return;
    // The fixed name replaces the source's, so that a path reaches the top node whatever it was
    // called before.
    hierarchy->SetName(std::string(kTopNodeName));
    AddNode(std::move(hierarchy));
}

TVHierarchyNode* TVRootNode::Top() const
{
    for (TVBase* child : Children())
        if (auto* node = dynamic_cast<TVHierarchyNode*>(child))
            return node;
    return nullptr;
}

bool TVRootNode::ResolveLink(const TVScene& scene)
{
    if (m_linkPath.empty())
        return false;
    auto* hierarchy = dynamic_cast<TVHierarchyNode*>(scene.ResolvePath(m_linkPath));
    // A path that leads back to this node is refused, as the node would attach a copy of itself.
    if (!hierarchy || hierarchy == this)
        return false;
    // Of another root only the tree below it is taken, without its clips or its own matrix. A root
    // that has no tree gives false.
    if (auto* root = dynamic_cast<TVRootNode*>(hierarchy)) {
        hierarchy = root->Top();
        if (!hierarchy)
            return false;
    }
    Attach(*hierarchy);
    return true;
}

void TVRootNode::RefreshTargets()
{
    m_animatedNodes.clear();
    if (TVHierarchyNode* top = Top())
        top->CollectAnimatedNodes(m_animatedNodes);
    m_targets.assign(m_animatedNodes.begin(), m_animatedNodes.end());
    m_mixer.SetTargets(m_targets);
}

void TVRootNode::SetClipTime(float time)
{
    // Each player gets the same time, whichever clip it plays.
    for (std::size_t i = 0; i < m_mixer.PlayerCount(); ++i)
        m_mixer.Player(i)->SetTime(time);
}

TVClipPlayer& TVRootNode::ApplyTransition(TVAnimClip& clip, float startTime, float fadeDuration)
{
    // The node list must be current here, or nodes added since the last update would get no
    // binding for this clip.
    RefreshTargets();
    auto player = std::make_unique<TVClipPlayer>(clip, startTime);
    TAnimationPack* pack = clip.Pack();
    for (TVHierarchyNode* node : m_animatedNodes) {
        for (const auto& binder : node->Binders()) {
            const std::string& channel = binder->ChannelName();
            // If clip 0 moves channels A and B and clip 1 has a track for A alone, B gets a hold
            // for clip 1, and binding 1 exists on both.
            TVAnimTrack* track = pack && !channel.empty() ? pack->FindTrack(channel) : nullptr;
            // Every channel gets one binding per clip, so that binding i of
            // each channel belongs to fade timer i.
            if (!track || !binder->Bind(*track, player->Bindings()))
                binder->BindHold(player->Bindings());
        }
    }
    clip.SetPlaying(true);
    TVClipPlayer& added = *player;
    // The player goes to the mixer only when all its bindings are made.
    m_mixer.Add(std::move(player), fadeDuration);
    return added;
}

void TVRootNode::Update()
{
    // The start clip comes before the advance, so it can already move in this update.
    if (!m_startClipTried)
        StartClip();
    // A clip event's handler may free this node.
    if (m_playing && !AdvanceClips())
        return;
    TVHierarchyNode::Update();
}

void TVRootNode::StartClip()
{
    // Set before the checks, so that a missing clip is logged once and not on each frame.
    m_startClipTried = true;
    if (m_startClip.empty() || Top() == nullptr)
        return;
    TVAnimClip* clip = FindClip(m_startClip);
    if (clip == nullptr) {
        TVLog::WarningLine("Root node \"" + Name() + "\": no clip \"" + m_startClip + "\" to start");
        return;
    }
    // It starts at time 0 with no fade.
    ApplyTransition(*clip, 0, 0);
    Play();
}

bool TVRootNode::AdvanceClips()
{
    // The hierarchy may have changed since the last frame; the mixer must not
    // keep nodes that are gone.
    RefreshTargets();
    // Without a clock the step is 0.
    const auto steps = m_mixer.Advance(static_cast<float>(m_clock ? m_clock->Step() : 0.0));
    if (steps.empty())
        return true;
    // Handlers may start clips, run another update or free this node: fire
    // from a copy, and leave as soon as the node is gone.
    const std::vector<TVClipMixer::ClipStep> firing(steps.begin(), steps.end());
    // The frame links to that of an outer loop: if a handler runs Update again, the chain holds
    // both, and the destructor can mark both.
    FiringFrame frame{false, m_firingFrame};
    m_firingFrame = &frame;
    for (const TVClipMixer::ClipStep& step : firing) {
        // A handler may have dropped the player or the clip meanwhile.
        if (!m_mixer.HoldsPlayer(step.player) || !step.player->Clip())
            continue;
        TVAnimClip* clip = step.player->Clip();
        // The clip is marked as stopped before its event fires, so a handler sees it stopped and
        // may start it again.
        if (step.step == TVClipPlayer::Step::Ended)
            clip->SetPlaying(false);
        TVNodeNotifyEvent& event = step.step == TVClipPlayer::Step::Looped ? m_first : m_second;
        event.Fire(clip, static_cast<std::int32_t>(step.step));
        // Checked before any member is read again. The early return leaves m_firingFrame alone, as
        // it died with the node.
        if (frame.destroyed)
            return false;
    }
    m_firingFrame = frame.outer;
    return true;
}

TVAnimClip& TVRootNode::AddClip(std::unique_ptr<TVAnimClip> clip)
{
    // The reference stays valid after the move, since the child list takes over the same object.
    TVAnimClip& added = *clip;
    added.SetOwner(this);
    AddChild(std::move(clip));
    return added;
}

std::size_t TVRootNode::ClipCount() const
{
    std::size_t count = 0;
    for (TVBase* child : Children())
        if (dynamic_cast<TVAnimClip*>(child))
            ++count;
    return count;
}

TVAnimClip* TVRootNode::Clip(std::size_t index) const
{
    // The index counts clips alone: with the children top node, X, Y, Clip(1) is Y.
    for (TVBase* child : Children())
        if (auto* clip = dynamic_cast<TVAnimClip*>(child)) {
            if (index == 0)
                return clip;
            --index;
        }
    return nullptr;
}

TVAnimClip* TVRootNode::FindClip(std::string_view name) const
{
    // Of several clips with the same name, the first in child order is found.
    for (TVBase* child : Children())
        if (auto* clip = dynamic_cast<TVAnimClip*>(child); clip && clip->Name() == name)
            return clip;
    return nullptr;
}

}  // namespace vt
