// Serves the keys "w1_z04_n110a", "w1_z04_n120" and "w1_z04_n122".
#include "game/ages/zazuvur/garden_microscope_fireflies.h"

#include <algorithm>

#include "core/log.h"
#include "core/math/math_matrix.h"
#include "core/math/program_random.h"
#include "core/script/engine_procedures.h"
#include "game/kit/behaviour_context.h"
#include "render/hierarchy/hierarchy_node.h"
#include "render/hierarchy/hierarchy_root.h"
#include "render/mesh/scene_graph_resources.h"
#include "render/render_procedures.h"
#include "render/video/video_procedures.h"

namespace vt {

namespace {

// Brings three garden objects into their saved state whenever their nodes are activated: a
// microscope, a door with two leaves and a door with fireflies. BindReferences fills the
// references first; Activate then reads the state variables and sets pictures and hotspots from
// them. The firefly door does part of its work later: Activate stores whether the butterflies are
// out and subscribes to the tick, and the first Tick arranges the glows from that stored flag. The
// helpers at the top look up array elements and give null for one that is missing.
TVBase* ResolvedElement(const std::vector<std::unique_ptr<TVBaseRef>>& videos, std::size_t i)
{
    TVBaseRef* video = Element(videos, i);
    return video != nullptr ? video->Resolve() : nullptr;
}

// The typed counterpart of ResolvedElement: Get() gives the object as a T, so callers need no
// cast. A missing element gives null.
template <typename T>
T* TypedElement(const std::vector<std::unique_ptr<TVTypedRef<T>>>& references, std::size_t i)
{
    TVTypedRef<T>* reference = Element(references, i);
    return reference != nullptr ? reference->Get() : nullptr;
}

// Copy i of a clip group as the drawable it is; null for a copy that could
// not be made (the group stands in for it) or past the group's end.
TVNodeDrawable* CopyOf(TVClipGroup* group, std::size_t i)
{
    return dynamic_cast<TVNodeDrawable*>(GetClipGroupChild(group, static_cast<std::int32_t>(i)));
}

// The first scene node of that name in the trees of the drawable's parts,
// the drawable's own first, then its hierarchy nodes depth-first.
TVSceneNode* FindInParts(TVNodeDrawable& actor, std::string_view name)
{
    // Used as a stack: the part pushed last is searched next, which makes the walk depth-first
    // without recursion.
    std::vector<TVNodeDrawable*> pending{&actor};
    while (!pending.empty()) {
        TVNodeDrawable* part = pending.back();
        pending.pop_back();
        if (TVSceneNode* own = part->AttachedNode())
            if (TVSceneNode* found = own->FindNode(name))
                return found;
        // Children are pushed from last to first so that the first one is popped first: with
        // children A and B, B goes in before A, and A's whole subtree is searched before B. The
        // test-then-decrement form also ends at once for a count of zero, where an unsigned index
        // must not go below it.
        for (std::size_t i = part->GetChildCount(); i-- > 0;)
            if (auto* child = dynamic_cast<TVHierarchyNode*>(part->GetChild(i)))
                pending.push_back(child);
    }
    return nullptr;
}

// Walks up the parents from the node to the root. A node counts as lying below itself, and a null
// node lies below nothing.
bool LiesBelow(const TVSceneNode* node, const TVSceneNode* ancestor)
{
    for (const TVSceneNode* above = node; above != nullptr; above = above->Parent())
        if (above == ancestor)
            return true;
    return false;
}

// A random point within the clip: a draw of 0.5 on a clip of length 4 starts it at 2. Each call
// takes one draw from the shared generator, so adding or reordering calls changes the later draws.
float StartAt(TVProgramRandom& random, const TVAnimClip* clip)
{
    return static_cast<float>(random.NextFloat()) * GetAnimClipLength(clip);
}

}  // namespace

// --- the microscope -----------------------------------------------------------------------

w1_z04_n110a::w1_z04_n110a(const TVBehaviourContext& context) : TVAIObject(context.scene), m_context(context) {}

void w1_z04_n110a::BindReferences()
{
    BindRef(m_microscopePanel, "m_microscope_panel");
    BindRef(m_microscopePanelState, "m_microscope_panel_state");
    // One key frame variable per lens state; Activate uses the saved state directly as the index,
    // after checking it against kLensStates.
    m_microscopePanelStateKf = BindArrayOf<TVVariableRef>(*this, "m_microscope_panel_state_kf", kLensStates);
    BindRef(m_leverPanel, "m_lever_panel");
    BindRef(m_leverPanelState, "m_lever_panel_state");
    BindRef(m_leverPanelStateKf, "m_lever_panel_state_kf");
    BindRef(m_lensStateVariable, "m_lensState_variable");
    BindRef(m_hotspotTo112, "m_hotspotTo112");
    BindRef(m_hotspotTo113, "m_hotspotTo113");
    BindRef(m_hotspotTo114, "m_hotspotTo114");
    BindUnusedRefs(*this, m_unused, {"m_microscopeRail", "m_microscopeHotspot"});
    m_microscopeSubnode = GetMemberString("m_microscopeSubnode");
    ReadArray<std::uint8_t>(m_vertexForLensState, "m_vertexForLensState");
    ReadMember(m_railContextualState, "m_railContextualState", 0u);
    ReadMember(m_railGrabState, "m_railGrabState", 0u);
}

// Reads the saved lens state before anything that depends on it: the picture here and the hotspots
// in UpdateLensHotspots both go by m_lensState.
void w1_z04_n110a::Activate()
{
    // Not the final word on this hotspot: UpdateLensHotspots sets it again at the end, so with
    // lens state 0 it finishes disabled.
    GeometryEnable(Typed(m_hotspotTo112), true);
    m_lensState = GetVariableU8(Typed(m_lensStateVariable), m_context.warnings);
    // A savegame's byte may hold any state; only three have a picture.
    if (m_lensState < kLensStates) {
        PanelSetStateVideoFromVariable(Typed(m_microscopePanel), Resolved(m_microscopePanelState),
                                       TypedElement(m_microscopePanelStateKf, m_lensState));
    } else {
        PanelSetStateVideo(Typed(m_microscopePanel), Resolved(m_microscopePanelState));
        TVLog::WarningLine(Name() + ": the saved lens state " + std::to_string(m_lensState) +
                           " is none of 0, 1 and 2; the microscope shows its picture's start and opens no close-up");
    }
    static_cast<void>(GetVariableU32(Typed(m_leverPanelStateKf), m_context.warnings));
    PanelSetStateVideo(Typed(m_leverPanel), Resolved(m_leverPanelState));
    UpdateLensHotspots();
}

// The three tests exclude each other, so at most one close-up is open. A state outside the range,
// such as 7, fails them all and closes all three.
void w1_z04_n110a::UpdateLensHotspots()
{
    GeometryEnable(Typed(m_hotspotTo112), m_lensState == 1);
    GeometryEnable(Typed(m_hotspotTo113), m_lensState == 0);
    GeometryEnable(Typed(m_hotspotTo114), m_lensState == 2);
}

// --- the door towards the lamp -----------------------------------------------------------

w1_z04_n120::w1_z04_n120(const TVBehaviourContext& context) : TVAIObject(context.scene), m_context(context) {}

void w1_z04_n120::BindReferences()
{
    BindRef(m_hotspotTo130, "m_hotspotTo130");
    BindRef(m_doorOpenVariable, "m_doorOpen_variable");
    m_doorPanel = BindArrayOf<TVVideoSurfaceRef>(*this, "m_door_panel", kLeaves);
    // Entry i is the video of leaf i in m_doorPanel, so both arrays need the same length and
    // order.
    m_doorPanelState = BindArrayOf<TVBaseRef>(*this, "m_door_panel_state", kLeaves);
    BindUnusedRefs(*this, m_unused, {"m_doorHotspot"});
}

// The saved door variable decides only whether the way to node 130 can be taken.
void w1_z04_n120::Activate()
{
    GeometryEnable(Typed(m_hotspotTo130), GetVariableBool(Typed(m_doorOpenVariable), m_context.warnings));
    // The leaves stand at their start whether the door is open or not.
    for (std::size_t i = 0; i < kLeaves; ++i)
        PanelSetStateVideo(TypedElement(m_doorPanel, i), ResolvedElement(m_doorPanelState, i));
}

// --- the door of node 122 and its fireflies --------------------------------------------------

w1_z04_n122::w1_z04_n122(const TVBehaviourContext& context) : TVAIObject(context.scene), m_context(context) {}

void w1_z04_n122::BindReferences()
{
    BindRef(m_doorPanel, "m_door_panel");
    BindRef(m_doorPanelState, "m_door_panel_state");
    BindRef(m_doorPanelStateKfOpen, "m_door_panel_state_kf_open");
    BindRef(m_butterflysOutVariable, "m_butterflysOut_variable");
    BindRef(m_rail, "m_rail");
    BindRef(m_railHotspot, "m_railHotspot");
    BindRef(m_multiActor, "m_multiActor");
    BindRef(m_multiActorLuci, "m_multiActorLuci");
    BindRef(m_clip, "m_clip");
    // Entry i belongs to carrier i. The length of these two arrays is why SetupFireflies caps the
    // number that fly at kMaxFireflies.
    m_clipFlyIn = BindArrayOf<TVAnimClipRef>(*this, "m_clip_fly_in", kMaxFireflies);
    m_clipFlyOut = BindArrayOf<TVAnimClipRef>(*this, "m_clip_fly_out", kMaxFireflies);
    BindRef(m_glowAi, "m_glowAi");
    ReadMember(m_luciScalingFactor, "m_luci_scaling_factor", 0.0f);
}

// Settles the door at once and leaves the glows to the next Tick. m_butterfliesOut must be set
// here, since SetupFireflies reads the field and not the variable.
void w1_z04_n122::Activate()
{
    SubscribeTick();
    m_butterfliesOut = GetVariableBool(Typed(m_butterflysOutVariable), m_context.warnings);
    TVVideoSurface* door = Typed(m_doorPanel);
    TVBase* video = Resolved(m_doorPanelState);
    if (m_butterfliesOut) {
        // The rail's hotspot is enabled in both branches; only the rail itself differs, disabled
        // while the butterflies are out.
        EnableObject(Typed(m_railHotspot), true);
        EnableObject(Typed(m_rail), false);
        PanelSetStateVideoFromVariable(door, video, Typed(m_doorPanelStateKfOpen));
    } else {
        PanelSetStateVideo(door, video);
        EnableObject(Typed(m_railHotspot), true);
        EnableObject(Typed(m_rail), true);
    }
}

// Runs once per activation: it drops its own subscription first, and Activate subscribes again on
// the next visit.
void w1_z04_n122::Tick()
{
    UnsubscribeTick();
    SetupFireflies();
}

// The caller passes the flag that belongs to its message. The flags are not cleared on activation,
// so a warning appears once in the object's lifetime and not at every visit.
void w1_z04_n122::Warn(bool& once, const std::string& text) const
{
    if (once)
        return;
    once = true;
    TVLog::WarningLine(Name() + ": " + text);
}

// With the butterflies out, it takes the glows off their render layer and stops there. Otherwise
// it pairs carrier i with glow i and flight path i, sets up each pair, and assigns the layers
// last.
void w1_z04_n122::SetupFireflies()
{
    TVInstancedClipGroup* glows = Typed(m_multiActorLuci);
    if (m_butterfliesOut) {
        for (std::uint32_t i = 0, n = GetClipGroupCount(glows); i < n; ++i)
            if (TVNodeDrawable* glow = CopyOf(glows, i))
                glow->SetRenderLayer(TVDrawable::kNoLayer);
        return;
    }
    TVInstancedClipGroup* carriers = Typed(m_multiActor);
    const std::size_t carrierCount = GetClipGroupCount(carriers);
    // All glows play this one clip, so looping is set once, outside the loop.
    AnimClipSetLooping(Typed(m_clip), true);
    // Only carriers with a glow and a flight path of their own fly.
    const std::size_t flying = std::min({carrierCount, std::size_t{GetClipGroupCount(glows)}, kMaxFireflies});
    // With 12 carriers and 11 glows, flying is 10 and the warning names 12 and 10. Spare glows
    // without a carrier raise no warning.
    if (flying < carrierCount)
        Warn(m_warnedCount, std::to_string(carrierCount) + " carriers, but glows and flight paths for " +
                                std::to_string(flying) + "; the others stay as they are");
    for (std::size_t i = 0; i < flying; ++i) {
        AnimClipSetLooping(TypedElement(m_clipFlyIn, i), true);
        AnimClipSetLooping(TypedElement(m_clipFlyOut, i), false);
        TVNodeDrawable* carrier = CopyOf(carriers, i);
        TVNodeDrawable* glow = CopyOf(glows, i);
        // A pair with either copy missing is skipped but keeps its index, so later carriers still
        // get their own clips.
        if (carrier != nullptr && glow != nullptr)
            SetupFirefly(i, *carrier, *glow);
    }
    SetFireflyLayers();
}

// Hangs the glow below the carrier's box so that it moves with the carrier, then starts both
// animations. If the glow cannot be moved, visibility and animations are still set.
void w1_z04_n122::SetupFirefly(std::size_t i, TVNodeDrawable& carrier, TVNodeDrawable& glow)
{
    const float s = m_luciScalingFactor;
    TVSceneNode* node = glow.CarrierNode();
    // Replaces the local matrix instead of multiplying it, so a repeated visit does not shrink the
    // glow further: a factor of 0.5 stays 0.5 and does not become 0.25. The matrix holds no
    // translation, which puts the glow at the origin of its parent, the box.
    if (node != nullptr)
        node->SetLocalMatrix(MatScaling({s, s, s, 1}));
    TVSceneNode* box = FindInParts(carrier, kBoxNode);
    if (box == nullptr) {
        Warn(m_warnedBox, "a carrier has no \"" + std::string(kBoxNode) + "\"; its glow stays where it is");
    } else if (node != nullptr && LiesBelow(box, node)) {
        // Asked before the glow leaves its parent, so that it stays in place.
        Warn(m_warnedTree, "a carrier's box lies in its own glow's tree; the glow stays where it is");
    } else if (node != nullptr) {
        // Held while it changes parents: its old parent may hold the last reference.
        const TVResourceRef<TVSceneNode> held(node);
        // Taken off the old parent before being added to the box, so that the node never hangs in
        // two places. A node without a parent goes straight to the box.
        if (TVSceneNode* parent = node->Parent())
            parent->RemoveChild(*node);
        box->AddChild(held);
        // The world matrix depends on the chain of parents, which has just changed.
        node->UpdateWorldMatrix();
    }
    // The carrier only lends its motion; the glow is what the player sees.
    GeometrySetVisibility(&carrier, false);
    GeometrySetVisibility(&glow, true);
    TVAnimClip* flyIn = TypedElement(m_clipFlyIn, i);
    // The random start keeps the fireflies out of step. The cast gives null for a copy that is not
    // a root node.
    AnimApplyTransition(dynamic_cast<TVRootNode*>(&carrier), flyIn, StartAt(m_context.random, flyIn), 0,
                        kFadeSeconds);
    TVAnimClip* clip = Typed(m_clip);
    AnimApplyTransition(dynamic_cast<TVRootNode*>(&glow), clip, StartAt(m_context.random, clip), 0, kFadeSeconds);
}

// Puts the fireflies and the door into different layer groups. It runs after the loop even if no
// pair could be set up.
void w1_z04_n122::SetFireflyLayers()
{
    TVInstancedClipGroup* carriers = Typed(m_multiActor);
    // Covers the whole group, including carriers beyond the number that fly.
    for (std::uint32_t i = 0, n = GetClipGroupCount(carriers); i < n; ++i)
        AtlasNodeSetLayerIndex(CopyOf(carriers, i), kFireflyGroup);
    // An m_glowAi that resolves to nothing is passed over silently; only an object of the wrong
    // type is reported.
    if (TVBase* found = Resolved(m_glowAi)) {
        if (auto* glowAi = dynamic_cast<TVAIBugGlows*>(found))
            glowAi->SetLayerGroup(kFireflyGroup);
        else
            Warn(m_warnedGlowAi, "m_glowAi names " + found->Name() + ", which is not the glows' behaviour");
    }
    AtlasNodeSetLayerIndex(Typed(m_doorPanel), kDoorGroup);
}

}  // namespace vt
