#pragma once
// The set-up of the game's scripted node transitions, for the age behaviours
// that make them in code: NodeTransitioner prepares the full-screen panel
// (transparent, alpha-blended, in front of everything) and keeps the
// destination; TransitionBehaviour (no class key of its own; the age
// behaviour that makes one names it) holds the panel and the transition's
// parameters, switches layer groups off and watches a panel-state texture.
// Neither moves the player: node changes are the node loader's.

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "core/animation/interpolator_object.h"
#include "core/object/ai_object.h"
#include "core/object/base_ref.h"
#include "render/frame/drawable.h"
#include "render/video/video_surface.h"

namespace vt {

class TVRenderLayers;
struct TVBehaviourContext;

// The node a transition leads to.
struct TVTransitionDestination {
    std::uint32_t world = 0;
    std::uint32_t zone = 0;
    std::uint32_t node = 0;
};

// The layer groups a transition switches off, first to last inclusive.
struct TVTransitionGroups {
    std::uint8_t first = 1;
    std::uint8_t last = 4;
};

class NodeTransitioner {
public:
    // Copies the references (each watches its target itself); a missing
    // interpolator is kept as an empty reference, a missing end one not at
    // all. Then: the panel transparent, blended by source alpha, the
    // interpolators not looping, the panel in layer group 0. What resolves
    // to nothing is left alone.
    NodeTransitioner(const TVVideoSurfaceRef& panel, const TVBaseRef& video, const TVInterpolatorRef* interpolator,
                     const TVInterpolatorRef* endInterpolator, TVTransitionDestination destination,
                     float speedFactor, std::uint8_t optionFlag);

    // The panel into that layer group.
    void SetPanelVisible(std::int32_t group);
    void SetDestination(TVTransitionDestination destination) { m_destination = destination; }
    void SetMode(TVTransitionGroups groups) { m_groups = groups; }

    const TVTransitionDestination& Destination() const { return m_destination; }
    const TVTransitionGroups& Groups() const { return m_groups; }
    float SpeedFactor() const { return m_speedFactor; }
    std::uint8_t OptionFlag() const { return m_optionFlag; }
    TVInterpolatorRef& Interpolator() { return m_interpolator; }
    TVInterpolatorRef* EndInterpolator() { return m_endInterpolator.get(); }
    TVVideoSurfaceRef& Panel() { return m_panel; }

private:
    TVVideoSurfaceRef m_panel;
    TVBaseRef m_video;
    TVInterpolatorRef m_interpolator;
    std::unique_ptr<TVInterpolatorRef> m_endInterpolator;
    TVTransitionDestination m_destination;
    float m_speedFactor;
    std::uint8_t m_optionFlag;
    TVTransitionGroups m_groups;
};

class TransitionBehaviour final : public TVAIObject {
public:
    static constexpr std::string_view kDefaultInterpolator = "global.transition_interpolator";
    static constexpr std::string_view kEndInterpolatorPath = "global.transition_end_interpolator";
    static constexpr std::string_view kCanTransitVariable = "global.state.game.can_transit";

    // The layers ClearSwitches switches; null: it switches nothing.
    TransitionBehaviour(TVScene& scene, TVRenderLayers* layers);
    ~TransitionBehaviour() override;

    // The transition and end interpolators looked up by their paths.
    void Create(std::string_view name) override;
    // The members; one made in code keeps the defaults.
    void BindReferences() override;
    // Makes the transitioner from the members.
    void Activate() override;

    void SetPanel(TVDrawable* drawable);
    void SetSpeedFactor(float factor) { m_speedFactor = factor; }
    // Replaces the transition interpolator object.
    void SetEndValue(TVBase* object);
    // Stops watching the last texture's stop; watches this one's (nil: none)
    // and sends its videos to frame 1.
    void SetInterpolator(TVBase* panelStateTexture);
    void SetDestination(TVTransitionDestination destination);
    // The SetPanel drawable into layer group 0.
    void HidePanel();
    // Layer groups first..last are no longer drawn.
    void ClearSwitches();
    void SetMode(TVTransitionGroups groups);
    // The transitioner's panel into that group, or the SetPanel drawable
    // while there is no transitioner.
    void SetPanelVisible(std::int32_t group);

    NodeTransitioner* Transitioner() const { return m_transitioner.get(); }
    TVBase* WatchedTexture() const { return m_watched[kTexture]; }
    TVBase* TransitionInterpolator() const { return m_watched[kTransitionInterpolator]; }
    TVBase* EndInterpolatorObject() const { return m_watched[kEndInterpolator]; }
    const TVTransitionDestination& Destination() const { return m_destination; }
    float SpeedFactor() const { return m_speedFactor; }

private:
    // The watched texture's videos have all stopped: the transition's
    // owner drives what follows, so nothing happens here.
    void OnAllVideosStopped(TVBase* /*texture*/) {}
    // The scene's objects the behaviour points at, each forgotten when it dies.
    enum Slot : std::uint32_t { kPanel, kTexture, kTransitionInterpolator, kEndInterpolator, kSlotCount };
    void Watch(Slot slot, TVBase* object);
    void OnWatchedDestroyed(std::uint32_t slot);

    TVRenderLayers* m_layers;
    std::unique_ptr<TVVideoSurfaceRef> m_panelRef;
    std::unique_ptr<TVInterpolatorRef> m_interpolatorRef;
    std::unique_ptr<TVBaseRef> m_video;
    std::unique_ptr<TVDrawableRef> m_hotspot;
    std::unique_ptr<TVVariableRef> m_canTransit;
    TVTransitionDestination m_destination;
    float m_speedFactor = 1.0f;
    TVTransitionGroups m_groups;
    std::unique_ptr<NodeTransitioner> m_transitioner;
    std::array<TVBase*, kSlotCount> m_watched{};
};

// A transition behaviour made in code, named, over the context's layers.
std::unique_ptr<TransitionBehaviour> MakeTransitionBehaviour(const TVBehaviourContext& context,
                                                             std::string_view name);

}  // namespace vt
