// The node transitions of the age behaviours: NodeTransitioner and
// TransitionBehaviour (no class key).

#include "game/interface/node_transitions.h"

#include "core/object/scene.h"
#include "core/object/state_variable.h"
#include "core/script/engine_procedures.h"
#include "game/kit/behaviour_context.h"
#include "render/frame/render_layers.h"
#include "render/render_contexts.h"
#include "render/render_procedures.h"
#include "render/video/video_procedures.h"

namespace vt {

namespace {

// Direct3D's blend factors.
constexpr std::uint32_t kSourceAlpha = 5;
// With this pair the panel's colour counts by its alpha and the picture behind by the rest: alpha
// 0.25 gives a quarter panel and three quarters background, alpha 0 leaves the background
// unchanged.
constexpr std::uint32_t kInverseSourceAlpha = 6;

// Gives null for a null object as well as for one that is no drawable. The watch slots store plain
// TVBase pointers, so the panel has to be cast back before use.
TVDrawable* AsDrawable(TVBase* object) { return dynamic_cast<TVDrawable*>(object); }

}  // namespace

// --- NodeTransitioner ----------------------------------------------------------

NodeTransitioner::NodeTransitioner(const TVVideoSurfaceRef& panel, const TVBaseRef& video,
                                   const TVInterpolatorRef* interpolator, const TVInterpolatorRef* endInterpolator,
                                   TVTransitionDestination destination, float speedFactor, std::uint8_t optionFlag)
    : m_panel(panel),
      m_video(video),
      m_interpolator(interpolator != nullptr ? *interpolator : TVInterpolatorRef(panel.Scene(), {})),
      m_endInterpolator(endInterpolator != nullptr ? std::make_unique<TVInterpolatorRef>(*endInterpolator) : nullptr),
      m_destination(destination),
      m_speedFactor(speedFactor),
      m_optionFlag(optionFlag)
{
    TVVideoSurface* surface = m_panel.Get();
    WidgetSetAlpha(surface, 0.0f);
    GeometrySetBlendMode(surface, kSourceAlpha, kInverseSourceAlpha);
    InterpolatorLoop(m_interpolator.Get(), false);
    if (m_endInterpolator)
        InterpolatorLoop(m_endInterpolator->Get(), false);
    AtlasNodeSetLayerIndex(surface, 0);
}

void NodeTransitioner::SetPanelVisible(std::int32_t group) { AtlasNodeSetLayerIndex(m_panel.Get(), group); }

// --- TransitionBehaviour --------------------------------------------------------

TransitionBehaviour::TransitionBehaviour(TVScene& scene, TVRenderLayers* layers)
    : TVAIObject(scene),
      m_layers(layers),
      m_panelRef(std::make_unique<TVVideoSurfaceRef>(scene, std::string())),
      m_interpolatorRef(std::make_unique<TVInterpolatorRef>(scene, std::string(kDefaultInterpolator))),
      m_video(std::make_unique<TVBaseRef>(scene, std::string())),
      m_hotspot(std::make_unique<TVDrawableRef>(scene, std::string())),
      m_canTransit(std::make_unique<TVVariableRef>(scene, std::string(kCanTransitVariable)))
{
}

// Emptying the slots removes the destroy subscriptions; otherwise a scene object dying later would
// call into a behaviour that is gone.
TransitionBehaviour::~TransitionBehaviour()
{
    for (std::uint32_t slot = 0; slot < kSlotCount; ++slot)
        Watch(static_cast<Slot>(slot), nullptr);
}

// Resets the groups to 1..4 and the speed to 1, then fills two watch slots by path. These slots
// are separate from m_interpolatorRef, which is what Activate hands to the transitioner.
void TransitionBehaviour::Create(std::string_view name)
{
    TVAIObject::Create(name);
    m_groups = {};
    m_speedFactor = 1.0f;
    Watch(kTransitionInterpolator, Scene().ResolvePath(kDefaultInterpolator));
    Watch(kEndInterpolator, Scene().ResolvePath(kEndInterpolatorPath));
}

void TransitionBehaviour::BindReferences()
{
    BindRef(m_panelRef, "m_panel");
    BindRef(m_interpolatorRef, "m_interpolator", kDefaultInterpolator);
    BindRef(m_video, "m_video");
    BindRef(m_hotspot, "m_hotspot");
    ReadMember(m_destination.world, "m_dest_world", 0);
    ReadMember(m_destination.zone, "m_dest_zone", 0);
    ReadMember(m_destination.node, "m_dest_node", 0);
    ReadMember(m_speedFactor, "m_speed_factor", 1.0f);
    BindRef(m_canTransit, "m_can_transit_variable", kCanTransitVariable);
}

// The transitioner gets copies of the destination and speed factor. SetDestination and SetMode
// forward later changes to it, SetSpeedFactor does not, so the speed has to be set before this
// call.
void TransitionBehaviour::Activate()
{
    // The end interpolator is left out: the transitioner gets none.
    m_transitioner = std::make_unique<NodeTransitioner>(*m_panelRef, *m_video, m_interpolatorRef.get(), nullptr,
                                                        m_destination, m_speedFactor, 1);
    // The constructor takes no groups, so those chosen by an earlier SetMode are passed on here.
    m_transitioner->SetMode(m_groups);
}

void TransitionBehaviour::SetPanel(TVDrawable* drawable) { Watch(kPanel, drawable); }

// Despite its name this fills the transition interpolator's slot; the end interpolator's slot is
// filled in Create. The transitioner's own reference is not touched.
void TransitionBehaviour::SetEndValue(TVBase* object) { Watch(kTransitionInterpolator, object); }

// Takes a panel-state texture, not an interpolator. Passing the same texture again drops its stop
// subscription and adds it anew, so it is not subscribed twice, and rewinds its videos.
void TransitionBehaviour::SetInterpolator(TVBase* panelStateTexture)
{
    // Has to come before Watch, which overwrites the slot and with it the pointer to the old
    // texture. A texture that has died is already null here.
    if (TVBase* old = m_watched[kTexture])
        old->UnsubscribeVideoStop(TVNotifyEvent::Bind<&TransitionBehaviour::OnAllVideosStopped>(this));
    Watch(kTexture, panelStateTexture);
    if (panelStateTexture == nullptr)
        return;
    panelStateTexture->SubscribeVideoStop(TVNotifyEvent::Bind<&TransitionBehaviour::OnAllVideosStopped>(this));
    VideoGotoFrame(panelStateTexture, 1);
}

void TransitionBehaviour::SetDestination(TVTransitionDestination destination)
{
    m_destination = destination;
    if (m_transitioner)
        m_transitioner->SetDestination(destination);
}

// Acts on the SetPanel drawable even when a transitioner exists, unlike SetPanelVisible.
void TransitionBehaviour::HidePanel() { AtlasNodeSetLayerIndex(AsDrawable(m_watched[kPanel]), 0); }

void TransitionBehaviour::ClearSwitches()
{
    if (m_layers == nullptr)
        return;
    // The counter is wider than the 8-bit bounds, so a last group of 255 still ends the loop. A
    // first above last switches nothing.
    for (std::int32_t group = m_groups.first; group <= m_groups.last; ++group)
        m_layers->SetGroupFlag(group, false);
}

void TransitionBehaviour::SetMode(TVTransitionGroups groups)
{
    m_groups = groups;
    if (m_transitioner)
        m_transitioner->SetMode(groups);
}

void TransitionBehaviour::SetPanelVisible(std::int32_t group)
{
    if (m_transitioner)
        m_transitioner->SetPanelVisible(group);
    else
        AtlasNodeSetLayerIndex(AsDrawable(m_watched[kPanel]), group);
}

// Keeps the rule that a filled slot has a destroy subscription carrying its own number. If one
// object sits in kPanel and kTexture, clearing kPanel drops both subscriptions and the loop
// restores the one for kTexture.
void TransitionBehaviour::Watch(Slot slot, TVBase* object)
{
    TVBase* old = m_watched[slot];
    if (old == object)
        return;
    // Stored before the loop below, so that the slot being replaced no longer matches the old
    // object and is not subscribed to it again.
    m_watched[slot] = object;
    if (old != nullptr) {
        // One removal drops every slot's watch of that object; the slots that
        // still hold it watch it anew.
        old->UnsubscribeDestroy<&TransitionBehaviour::OnWatchedDestroyed>(this);
        for (std::uint32_t other = 0; other < kSlotCount; ++other)
            if (m_watched[other] == old)
                old->SubscribeDestroy<&TransitionBehaviour::OnWatchedDestroyed>(this, other);
    }
    if (object != nullptr)
        object->SubscribeDestroy<&TransitionBehaviour::OnWatchedDestroyed>(this, slot);
}

// Only forgets the pointer, as the object is going away. An object held in two slots is reported
// once for each, by slot number.
void TransitionBehaviour::OnWatchedDestroyed(std::uint32_t slot)
{
    if (slot < kSlotCount)
        m_watched[slot] = nullptr;
}

std::unique_ptr<TransitionBehaviour> MakeTransitionBehaviour(const TVBehaviourContext& context, std::string_view name)
{
    // Without a render context the layers are null: ClearSwitches then does nothing, while the
    // panel and texture calls still work.
    TVRenderLayers* layers = context.render != nullptr ? context.render->Services().layers : nullptr;
    auto behaviour = std::make_unique<TransitionBehaviour>(context.scene, layers);
    // Activate is left to the caller; until it runs, SetPanelVisible acts on the SetPanel
    // drawable.
    behaviour->Create(name);
    return behaviour;
}

}  // namespace vt
