#pragma once
// The chest of the Vizev's zone 03 with its bolt, seen from outside
// ("w3_z03_n050") and opened ("w3_z03_n053"), and the prison door of zone 05
// ("w3_z05_n030").
//
// The bolt's position is a saved f32 fraction; a savegame or the state tab
// may hold anything there, so it is read into 0..1 (NaN as 0, warned once)
// before a video goes to it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "core/loading/node_location.h"
#include "game/ages/vizev/vizev_node_behaviour.h"
#include "game/kit/saved_fraction.h"

namespace vt {

// What both chest nodes share: the bolt's variable, read as a fraction.
class ChestNode : public VizevNodeBehaviour {
protected:
    // `key` names the chest in the bolt's warning.
    ChestNode(const TVBehaviourContext& context, std::string_view key);

    void BindBolt();
    // The bolt video at the saved fraction of its range.
    void ShowBoltAt(TVBaseRef& boltVideo);

private:
    std::unique_ptr<TVBaseRef> m_boulonPositionVariable;
    TVSavedFractionReader m_fractions;
};

class w3_z03_n050 final : public ChestNode {
public:
    static constexpr std::string_view kKey = "w3_z03_n050";
    static constexpr std::size_t kChestPanels = 2;
    static constexpr std::size_t kInsidePanels = 3;
    // Coming from the opened chest, the lid is shown open.
    static constexpr TVNodeLocation kOpenedChest{3, 3, 53};

    explicit w3_z03_n050(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

private:
    bool ComesFromOpenedChest() const;

    RefList m_panel;
    RefList m_panelState;
    RefList m_panelInsideChest;
    RefList m_panelStatesInsideChest;
    std::int32_t m_defaultLayer = 0;
};

class w3_z03_n053 final : public ChestNode {
public:
    static constexpr std::string_view kKey = "w3_z03_n053";
    static constexpr std::size_t kPanels = 2;

    explicit w3_z03_n053(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

private:
    RefList m_panel;
    RefList m_panelState;
    std::unique_ptr<TVBaseRef> m_indicePanel;
    std::unique_ptr<TVBaseRef> m_indicePanelState;
    std::int32_t m_defaultLayerIndex = 0;
};

// The prison door: closed, its two leaves and the way through closed; open,
// the opened door.
class w3_z05_n030 final : public VizevNodeBehaviour {
public:
    static constexpr std::string_view kKey = "w3_z05_n030";
    static constexpr std::size_t kDoorPanels = 3;

    explicit w3_z05_n030(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

private:
    RefList m_prisondoorPanel;
    RefList m_prisondoorPanelState;
    std::unique_ptr<TVBaseRef> m_hToW3Z05N040;
    std::unique_ptr<TVBaseRef> m_doorOpenedVariable;
};

}  // namespace vt
