#pragma once
// The lever nodes of Zazuvur by night: the observatory iris ("w1_z01_n020"),
// the elevator call lever at the cliff top ("w1_z01_n040") and the lever at
// the cliff foot ("w1_z01_n190"), the library lever ("w1_z01_n250") and the
// dome lever ("w1_z02_n060"). When its node is activated each shows its
// lever ready on its rail and its machine as the game state and the node the
// player came from say; none writes a variable, none handles the lever's
// drag.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

#include "core/animation/interpolator_object.h"
#include "core/hierarchy/hierarchy_rail.h"
#include "core/object/ai_object.h"
#include "game/ages/zazuvur/night_references.h"
#include "render/hierarchy/hierarchy_link.h"
#include "render/hierarchy/hotspot_hierarchy.h"
#include "render/video/video_surface.h"

namespace vt {

struct TVBehaviourContext;
struct TVNodeLocation;

// The lever: its state video on its panel, every segment of its rail at the
// behaviour's drag sensitivity, the rail back at its first point.
class LeverPanelBase : public TVAIObject {
public:
    void BindReferences() override;
    void Activate() override;

protected:
    explicit LeverPanelBase(const TVBehaviourContext& context);
    // Whether the player came from the node at (world, zone, node).
    bool CameFrom(std::uint8_t world, std::uint8_t zone, std::uint16_t node) const;
    bool Bool(const std::unique_ptr<TVVariableRef>& variable) const;
    std::uint32_t U32(const std::unique_ptr<TVVariableRef>& variable) const;
    // Moves the lever's state video to its pulled frame.
    void ShowLeverPulled() const;
    // The members the lines carry that no step uses.
    void BindUnused(std::initializer_list<std::string_view> members);
    void ReadUnusedNumbers(std::initializer_list<std::string_view> members);

    const TVBehaviourContext& m_context;

private:
    std::unique_ptr<TVVideoSurfaceRef> m_leverPanel;
    // Bound as a variable, but it names the lever's video: used unchecked.
    std::unique_ptr<TVVariableRef> m_leverPanelState;
    std::unique_ptr<TVRailRef> m_rail;
    std::unique_ptr<TVLinkNodeRef> m_railHotspot;
    float m_railSensitivity = 0;
    NightRefList m_unused;
    std::vector<std::uint32_t> m_unusedNumbers;
};

// The observatory iris, open or shut; the way in stays shut with it.
class w1_z01_n020 final : public LeverPanelBase {
public:
    static constexpr std::string_view kKey = "w1_z01_n020";
    static constexpr std::size_t kBarWidgets = 3;

    explicit w1_z01_n020(const TVBehaviourContext& context);
    void Create(std::string_view name) override;
    void BindReferences() override;
    void Activate() override;

private:
    std::unique_ptr<TVVideoSurfaceRef> m_irisPanel;
    std::unique_ptr<TVBaseRef> m_irisPanelState;
    std::unique_ptr<TVVariableRef> m_irisPanelStateKf;
    std::unique_ptr<TVVariableRef> m_irisOpenVariable;
    std::unique_ptr<TVHotspotRef> m_hToW1Z02N010;
    std::vector<std::unique_ptr<TVWidgetListRef>> m_gameInterfaceBarWidgets;
};

// The call lever at the cliff top: the elevator away, here with its doors
// shut, or here with its doors open.
class w1_z01_n040 final : public LeverPanelBase {
public:
    static constexpr std::string_view kKey = "w1_z01_n040";
    static constexpr std::size_t kPanels = 2;

    explicit w1_z01_n040(const TVBehaviourContext& context);
    void BindReferences() override;
    void Activate() override;

private:
    void ShowDoors(bool open) const;

    std::unique_ptr<TVVideoSurfaceRef> m_elevatorComingPanel;
    std::unique_ptr<TVBaseRef> m_elevatorComingPanelState;
    std::vector<std::unique_ptr<TVVideoSurfaceRef>> m_elevatorPanel;
    std::vector<std::unique_ptr<TVBaseRef>> m_elevatorPanelState;       // 2 x 2
    std::vector<std::unique_ptr<TVVariableRef>> m_elevatorPanelStateKf;  // 2 x 2
    std::unique_ptr<TVHotspotRef> m_hToW1Z01N290;
    std::unique_ptr<TVVariableRef> m_elevatorAtN040Variable;
    std::unique_ptr<TVVariableRef> m_doorOpenedVariable;
    std::unique_ptr<TVVariableRef> m_timerValueVariable;
};

// The lever at the cliff foot: the doors open only for who leaves the cab.
class w1_z01_n190 final : public LeverPanelBase {
public:
    static constexpr std::string_view kKey = "w1_z01_n190";
    static constexpr std::size_t kPanels = 2;

    explicit w1_z01_n190(const TVBehaviourContext& context);
    void BindReferences() override;
    void Activate() override;
    void Deactivate() override;

private:
    std::vector<std::unique_ptr<TVVideoSurfaceRef>> m_elevatorPanel;
    std::vector<std::unique_ptr<TVBaseRef>> m_elevatorPanelState;
    std::vector<std::unique_ptr<TVVariableRef>> m_elevatorPanelStateKf;  // 2 x 2
    std::unique_ptr<TVHotspotRef> m_hToW1Z01N290;
    std::unique_ptr<TVInterpolatorRef> m_interpolatorFlashingLight;
};

// The library lever: the mechanism at rest, the way on shut.
class w1_z01_n250 final : public LeverPanelBase {
public:
    static constexpr std::string_view kKey = "w1_z01_n250";

    explicit w1_z01_n250(const TVBehaviourContext& context);
    void BindReferences() override;
    void Activate() override;

private:
    std::unique_ptr<TVVideoSurfaceRef> m_bibliothequePanel;
    std::vector<std::unique_ptr<TVBaseRef>> m_bibliothequePanelState;
    std::unique_ptr<TVHotspotRef> m_hToW1Z07N030;
};

// The dome lever: the dome open or shut.
class w1_z02_n060 final : public LeverPanelBase {
public:
    static constexpr std::string_view kKey = "w1_z02_n060";

    explicit w1_z02_n060(const TVBehaviourContext& context);
    void Create(std::string_view name) override;
    void BindReferences() override;
    void Activate() override;

private:
    std::unique_ptr<TVVariableRef> m_domeDoorOpenVariable;
    std::unique_ptr<TVVideoSurfaceRef> m_domePanel;
    std::vector<std::unique_ptr<TVBaseRef>> m_domePanelState;
};

}  // namespace vt
