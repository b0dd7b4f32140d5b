#pragma once
// The statuette nodes of the Vizev's zones 05 and 06 and the splinter cell
// lights. In these zones a statuette moves between the Nara container and the
// rock container by a selector on a rail and a tray; the Nara may be intact or
// broken. Each node, when loaded, shows that situation from the game state
// (panels, layers, rails, lights) and changes no variable.
//
// "w3_splinter_cell_lights": the 36 lights of the splinter cell, its four
// pairs of side glows and the tuning glow, each pulsing by a copy of one
// reference pack interpolator (animation 0 dark, 2 lit), out of phase. It
// knows the power the three Vizev consoles deliver, read once at bind, and
// lights as many lights as that power allows when a statuette node asks.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "core/animation/interpolator.h"
#include "game/ages/vizev/elmos_fade.h"
#include "game/ages/vizev/vizev_node_behaviour.h"
#include "game/interface/node_transitions.h"

namespace vt {

class TVInterpolatorObject;

class w3_splinter_cell_lights final : public VizevNodeBehaviour {
public:
    static constexpr std::string_view kKey = "w3_splinter_cell_lights";
    static constexpr std::size_t kLights = 36;
    static constexpr std::size_t kSidePairs = 4;
    static constexpr std::int32_t kDark = 0;
    static constexpr std::int32_t kLit = 2;

    explicit w3_splinter_cell_lights(const TVBehaviourContext& context);
    ~w3_splinter_cell_lights() override;

    void BindMembers() override;
    void Start() override;
    void Tick() override;

    void LightsOff();
    void LightsOn(std::uint32_t count);
    std::int8_t TotalPower() const { return m_totalPower; }

    // The animation a copy plays; -1 for none (no copy, or not of a pack).
    std::int32_t LightAnimation(std::size_t light) const;
    std::int32_t SideAnimation(std::size_t pair) const;
    bool SideOn(std::size_t pair) const { return m_sideOn[pair]; }

private:
    using Copy = std::unique_ptr<TVInterpolatorObject>;

    void MakeCopies();
    void SetAnimation(const Copy& copy, std::int32_t animation) const;
    static std::int32_t AnimationOf(const Copy& copy);
    void OnLightValue(TVInterpolatorValueKind kind, const void* value, std::uint32_t light);
    void OnSideValue(TVInterpolatorValueKind kind, const void* value, std::uint32_t pair);
    void SetAlpha(TVBaseRef& drawable, float alpha) const;

    RefList m_lights;
    RefList m_sideGlows;
    std::unique_ptr<TVBaseRef> m_tuningGlow;
    std::unique_ptr<TVBaseRef> m_referenceInterpolator;
    std::array<Copy, kLights> m_lightCopies;
    std::array<Copy, kSidePairs> m_sideCopies;
    std::array<bool, kSidePairs> m_sideOn{};
    std::uint32_t m_referenceDuration = 0;
    std::int8_t m_totalPower = 0;
};

// What the seven statuette nodes share: the situation's variables and the
// selector on its rail. It has no hooks of its own.
class TVizevStatuetteNode : public VizevNodeBehaviour {
public:
    void BindMembers() override;

protected:
    using VizevNodeBehaviour::VizevNodeBehaviour;

public:

    bool NaraBroken() const { return Flag(*m_naraStateVariable); }
    bool SelectorAtOne() const { return Flag(*m_selecteurPositionVariable); }
    bool TrayAtOne() const { return Flag(*m_bacStatuettePositionVariable); }
    bool Flag(TVBaseRef& variable) const { return ReadState(variable, TVValueKind::Bool) != 0; }

    // The panel shows states[1] when `one`, else states[0].
    void ShowBy(TVBaseRef& panel, const RefList& states, bool one) const;
    // The string member naming the layer of the Nara's state and the
    // elevator's flag.
    static std::string_view NaraLayerMember(bool naraBroken, bool elevatorFlag);

protected:
    // The selector's panel, frame and rail by its position.
    void ShowSelector() const;
    // The rail at a control point and a time, in the order given.
    void RailToPointThenTime(TVBaseRef& rail, std::size_t point, float time) const;
    void RailToTimeThenPoint(TVBaseRef& rail, float time, std::size_t point) const;
    // The tray and figure lights by the tray and the statuette; none with a
    // broken Nara.
    void ShowTrayLights(const RefList& trayLights, const RefList& figureLights) const;
    void HideAll(const RefList& drawables) const;
    // The splinter cell lights "m_lights_string" names; nil (warned) when it
    // names none.
    void BindCellLights();
    w3_splinter_cell_lights* CellLights() const;
    static int PowerOf(const w3_splinter_cell_lights* lights);

    std::unique_ptr<TVBaseRef> m_naraStateVariable;
    std::unique_ptr<TVBaseRef> m_selecteurPositionVariable;
    std::unique_ptr<TVBaseRef> m_bacStatuettePositionVariable;
    std::unique_ptr<TVBaseRef> m_statueInNaraContainerVariable;
    std::unique_ptr<TVBaseRef> m_statueInRocContainerVariable;
    std::unique_ptr<TVBaseRef> m_elevatorZ06N070PositionVariable;
    std::unique_ptr<TVBaseRef> m_railPanel;
    std::unique_ptr<TVBaseRef> m_railPanelState;
    RefList m_railPanelStateKf;
    std::unique_ptr<TVBaseRef> m_rail;
    std::unique_ptr<TVBaseRef> m_lightsString;
};

// The prison door and its lever.
class w3_z05_n050 final : public TVizevStatuetteNode {
public:
    static constexpr std::string_view kKey = "w3_z05_n050";
    explicit w3_z05_n050(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

private:
    RefList m_prisonDoorPanel;
    RefList m_prisonDoorPanelState;
    std::unique_ptr<TVBaseRef> m_leverPanel;
    std::unique_ptr<TVBaseRef> m_leverPanelState;
    std::unique_ptr<TVBaseRef> m_mecanismePanel;
    std::unique_ptr<TVBaseRef> m_mecanismePanelState;
    std::unique_ptr<TVBaseRef> m_mecanismePanelStateKfUnlock;
    std::unique_ptr<TVBaseRef> m_doorOpenedVariable;
    std::unique_ptr<TVBaseRef> m_breakerOkVariable;
    std::unique_ptr<TVBaseRef> m_hToW3Z05N030;
};

// The seat with the flap, the way back to the door and the tray lights.
class w3_z05_n070 final : public TVizevStatuetteNode {
public:
    static constexpr std::string_view kKey = "w3_z05_n070";
    static constexpr float kFullRange = 1.0f;
    static constexpr float kShortRange = 0.1f;
    explicit w3_z05_n070(const TVBehaviourContext& context);
    ~w3_z05_n070() override;
    void BindMembers() override;
    void Start() override;

private:
    bool ComesFromTheTray() const;

    float m_initPitch = 0, m_initYaw = 0, m_minPitch = 0, m_maxPitch = 0, m_minYaw = 0, m_maxYaw = 0;
    float m_minYawBavetteBasse = 0, m_maxYawBavetteBasse = 0;
    std::unique_ptr<TVBaseRef> m_sliderPanel;
    std::unique_ptr<TVBaseRef> m_sliderPanelState;
    std::unique_ptr<TVBaseRef> m_boutonSiegePanel;
    RefList m_boutonSiegePanelState;
    std::unique_ptr<TVBaseRef> m_breakerPanel;
    std::unique_ptr<TVBaseRef> m_breakerPanelState;
    RefList m_prisonDoorPanel;
    RefList m_prisonDoorPanelState;
    RefList m_prisonLockPanel;
    RefList m_prisonLockPanelState;
    std::unique_ptr<TVBaseRef> m_layerDefault;
    std::string m_layerBavetteHaute;
    std::string m_layerBavetteBasse;
    std::unique_ptr<TVBaseRef> m_hToW3Z05N050;
    std::unique_ptr<TVBaseRef> m_bavettePositionVariable;
    std::unique_ptr<TVBaseRef> m_breakerOkVariable;
    std::unique_ptr<TVBaseRef> m_prisonDoorOpenedVariable;
    RefList m_bacLight;
    RefList m_figBacLight;
};

// The tray seen from the slider.
class w3_z05_n080 final : public TVizevStatuetteNode {
public:
    static constexpr std::string_view kKey = "w3_z05_n080";
    static constexpr float kFullRange = 1.0f;
    static constexpr float kShortRange = 0.55f;
    static constexpr int kFullRangePower = 11;
    static constexpr std::size_t kTrayPoint = 2;
    explicit w3_z05_n080(const TVBehaviourContext& context);
    ~w3_z05_n080() override;
    void BindMembers() override;
    void Start() override;

private:
    float m_minPitch = 0, m_maxPitch = 0, m_minYaw = 0, m_maxYaw = 0;
    std::unique_ptr<TVBaseRef> m_sliderPanel;
    std::unique_ptr<TVBaseRef> m_sliderPanelState;
    std::unique_ptr<TVBaseRef> m_lateralButtonPanel;
    std::unique_ptr<TVBaseRef> m_lateralButtonPanelState;
    RefList m_bacLight;
    RefList m_figBacLight;
};

// The zone-06 nodes with the Nara's layers.
class NaraLayerNode : public TVizevStatuetteNode {
public:
    void BindMembers() override;

protected:
    using TVizevStatuetteNode::TVizevStatuetteNode;
    // The layer by the Nara and the elevator; the hotspot, when the class
    // has one, off while the Nara is intact.
    void ShowNaraLayer() const;

    std::map<std::string_view, std::string> m_layers;
    std::unique_ptr<TVBaseRef> m_layerDefault;
    std::unique_ptr<TVBaseRef> m_hotspotNode070;
    std::unique_ptr<TVBaseRef> m_selPanel;
    RefList m_selPanelState;
    std::unique_ptr<TVBaseRef> m_conPanel;
    RefList m_conPanelState;
};

class w3_z06_n030 final : public NaraLayerNode {
public:
    static constexpr std::string_view kKey = "w3_z06_n030";
    explicit w3_z06_n030(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;
};

class w3_z06_n040 final : public NaraLayerNode {
public:
    static constexpr std::string_view kKey = "w3_z06_n040";
    explicit w3_z06_n040(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;
};

class w3_z06_n050 final : public NaraLayerNode {
public:
    static constexpr std::string_view kKey = "w3_z06_n050";
    explicit w3_z06_n050(const TVBehaviourContext& context);
    ~w3_z06_n050() override;
    void BindMembers() override;
    void Start() override;
    void Stop() override {}

    TElmosFade& StatuetteRow() { return *m_statuetteRow; }
    TElmosFade& StoneRow() { return *m_stoneRow; }

private:
    std::unique_ptr<TElmosFade> m_statuetteRow;
    std::unique_ptr<TElmosFade> m_stoneRow;
    std::unique_ptr<TVBaseRef> m_n052PierreCharged;
    std::unique_ptr<TVBaseRef> m_n052StatuetteCharged;
};

class w3_z06_n060 final : public NaraLayerNode {
public:
    static constexpr std::string_view kKey = "w3_z06_n060";
    explicit w3_z06_n060(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

private:
    std::unique_ptr<TVBaseRef> m_figDroitPanel;
    std::unique_ptr<TVBaseRef> m_figGauchePanel;
    std::unique_ptr<TVBaseRef> m_figDroitPanelState;
    std::unique_ptr<TVBaseRef> m_figGauchePanelState;
    std::unique_ptr<TVBaseRef> m_figDroitPanelStateKf;
    std::unique_ptr<TVBaseRef> m_figGauchePanelStateKf;
};

// The selector's button.
class w3_z06_n070 final : public TVizevStatuetteNode {
public:
    static constexpr std::string_view kKey = "w3_z06_n070";
    static constexpr std::string_view kRide = "vizev_ride";
    explicit w3_z06_n070(const TVBehaviourContext& context);
    ~w3_z06_n070() override;
    void BindMembers() override;
    void Start() override;

private:
    // The node's ride, kept as the game keeps it; no step starts it.
    std::unique_ptr<TransitionBehaviour> m_ride;
    std::unique_ptr<TVBaseRef> m_selPanel;
    RefList m_selPanelState;
    std::unique_ptr<TVBaseRef> m_boutonPanel;
    std::unique_ptr<TVBaseRef> m_boutonPanelState;
    std::unique_ptr<TVBaseRef> m_boutonR;
};

}  // namespace vt
