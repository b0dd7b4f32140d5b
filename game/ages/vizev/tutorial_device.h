#pragma once
// Four small Vizev machines that show their state when their node has
// loaded: the charging device of the tutorial ("w3_tutorial_device", with its
// crank, its pedestal and the charged stone's and statuette's glows), the
// circuit book ("w3_circuit_book_open"), open, or closing when the player
// comes back from its own sub-node, the rock ship at its level
// ("w3_rockship") and the tutorial lever with its St. Elmo glow
// ("w3_z02_tutor_state"). None changes a variable.
//
// The saved numbers that index something are checked: a rock-ship level or
// a lever position without an entry leaves its panel as the node loaded it,
// with a warning.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "game/ages/vizev/elmos_fade.h"
#include "game/ages/vizev/vizev_node_behaviour.h"

namespace vt {

class w3_tutorial_device final : public VizevNodeBehaviour {
public:
    static constexpr std::string_view kKey = "w3_tutorial_device";
    static constexpr std::size_t kSounds = 5;

    explicit w3_tutorial_device(const TVBehaviourContext& context);

    void BindMembers() override;
    void Start() override;
    // Leaving the node stops nothing: the device keeps no timer.
    void Stop() override {}

    TElmosFade& StatuetteRow() { return *m_statuetteRow; }
    TElmosFade& StoneRow() { return *m_stoneRow; }

private:
    void SubscribeDescendStop();
    // The pedestal has come down: the beam goes, the pedestal waits to rise.
    void OnDescendStopped(TVBase* sender);
    void ResetRail(TVBaseRef& rail) const;

    std::unique_ptr<TElmosFade> m_statuetteRow;
    std::unique_ptr<TElmosFade> m_stoneRow;

    std::unique_ptr<TVBaseRef> m_pierreCharged;
    std::unique_ptr<TVBaseRef> m_statuetteCharged;
    std::unique_ptr<TVBaseRef> m_manivellePanel;
    std::unique_ptr<TVBaseRef> m_manivellePanelVideo;
    std::unique_ptr<TVBaseRef> m_manivelleRail;
    std::unique_ptr<TVBaseRef> m_soclePanel;
    std::unique_ptr<TVBaseRef> m_soclePanelVideoMonte;
    std::unique_ptr<TVBaseRef> m_soclePanelVideoDescend;
    std::unique_ptr<TVBaseRef> m_socleRail;
    std::unique_ptr<TVBaseRef> m_energyTransfer;
};

class w3_circuit_book_open final : public VizevNodeBehaviour {
public:
    static constexpr std::string_view kKey = "w3_circuit_book_open";

    explicit w3_circuit_book_open(const TVBehaviourContext& context);

    void BindMembers() override;
    void Start() override;

private:
    bool BackFromTheBook() const;

    std::unique_ptr<TVBaseRef> m_bookPanel;
    std::unique_ptr<TVBaseRef> m_bookPanelStateOpen;
    std::unique_ptr<TVBaseRef> m_bookPanelStateClose;
    std::int32_t m_bookSubNodeW = 0;
    std::int32_t m_bookSubNodeZ = 0;
    std::int32_t m_bookSubNodeN = 0;
};

// The rock ship loops the video of its level; at level 2 the bridge shows
// its state too.
class w3_rockship final : public VizevNodeBehaviour {
public:
    static constexpr std::string_view kKey = "w3_rockship";
    static constexpr std::size_t kLevels = 9;
    static constexpr int kBridgeLevel = 2;

    explicit w3_rockship(const TVBehaviourContext& context);

    void BindMembers() override;
    void Start() override;

private:
    std::unique_ptr<TVBaseRef> m_rockshipPanel;
    RefList m_rockShipState;
    std::unique_ptr<TVBaseRef> m_rockshipLevel;
    std::unique_ptr<TVBaseRef> m_bridgePanel;
    std::unique_ptr<TVBaseRef> m_bridgePanelState;
};

// The tutorial lever at its saved position; the St. Elmo glow hidden.
class w3_z02_tutor_state final : public VizevNodeBehaviour {
public:
    static constexpr std::string_view kKey = "w3_z02_tutor_state";
    static constexpr std::size_t kLeverPositions = 2;

    explicit w3_z02_tutor_state(const TVBehaviourContext& context);

    void BindMembers() override;
    void Start() override;

private:
    std::unique_ptr<TVBaseRef> m_leverPanel;
    RefList m_leverPanelStates;
    std::unique_ptr<TVBaseRef> m_leverPosVariable;
    std::unique_ptr<TVBaseRef> m_stElmoGeometry;
};

}  // namespace vt
