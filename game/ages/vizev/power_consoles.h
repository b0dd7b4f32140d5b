#pragma once
// The Vizev power consoles "w3_z02_n070" (the garden console), "w3_z02_n230"
// (the docking station's) and "w3_z04_n130" (the nearest island's), with
// their bases PowerConsoleBase (variables, switch, cover, button, lever and
// the four gauge rows) and PowerConsoleLeverBase (the rock ship and its level
// meter), which have no keys.
//
// A console changes no variable: when its node has loaded it shows what the
// game state says, every panel, gauge row and the lever at once. The saved
// numbers may be anything a savegame holds, so each one that places or
// indexes something is checked first: a lever state or a rock-ship level
// without an entry leaves its panels (and the lever's rail) as the node
// loaded them, with a warning; the meter's index is held to its frames; the
// gauge rows take any level.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/object/base_ref.h"
#include "game/ages/vizev/elmos_fade.h"
#include "game/ages/vizev/vizev_node_behaviour.h"

namespace vt {

struct TVBehaviourContext;

// How a console is built: its lever's states, the length of its elmos,
// top-light and bottom-light rows, and of its connection-light row, of which
// its lines may name more entries than the row holds.
struct TPowerConsoleShape {
    std::size_t leverStates = 0;
    std::size_t rowLength = 0;
    std::size_t connectionRow = 0;
    std::size_t connectionEntries = 0;
};

class PowerConsoleBase : public VizevNodeBehaviour {
public:
    ~PowerConsoleBase() override;

    // The base's members, the lever base's, the console's own, then the four
    // rows get their geometries, speeds and sounds.
    void BindMembers() final;

    const TPowerConsoleShape& Shape() const { return m_shape; }
    TElmosFade& TopLights() { return *m_topLights; }
    TElmosFade& BottomLights() { return *m_bottomLights; }
    TElmosFade& Elmos() { return *m_elmos; }
    TElmosFade& ConnectionLights() { return *m_connectionLights; }

protected:
    PowerConsoleBase(const TVBehaviourContext& context, const TPowerConsoleShape& shape);

    virtual void BindLeverMembers() {}
    virtual void BindOwnMembers() {}

    // The parts of Start every console shares.
    void ShowCover();
    void ShowGauges();
    void ShowButton();
    void ShowSwitch();
    void ShowLever();

private:
    void BindBaseMembers();
    void BindConsoleMembers();
    void ConfigureRows();
    void ConfigureRow(TElmosFade& row, std::string_view geometries, std::size_t bound, std::size_t length,
                      std::string_view speed, TVSoundObject* sound) const;

    TPowerConsoleShape m_shape;
    std::unique_ptr<TElmosFade> m_topLights;
    std::unique_ptr<TElmosFade> m_bottomLights;
    std::unique_ptr<TElmosFade> m_elmos;
    std::unique_ptr<TElmosFade> m_connectionLights;

    std::unique_ptr<TVBaseRef> m_powerLevelVariable;
    std::unique_ptr<TVBaseRef> m_instantPowerLevelVariable;
    std::unique_ptr<TVBaseRef> m_consoleIsOnVariable;
    std::unique_ptr<TVBaseRef> m_shiftCounterVariable;
    std::unique_ptr<TVBaseRef> m_leverStateVariable;
    std::unique_ptr<TVBaseRef> m_switchPanel;
    RefList m_switchPanelVideo;
    std::unique_ptr<TVBaseRef> m_coverPanel;
    std::unique_ptr<TVBaseRef> m_coverPanelVideo;
    std::unique_ptr<TVBaseRef> m_leverPanel;
    std::unique_ptr<TVBaseRef> m_leverRail;
    RefList m_leverPanelVideoStartStop;
    std::unique_ptr<TVBaseRef> m_buttonPanel;
    std::unique_ptr<TVBaseRef> m_buttonPanelStatePush;
};

class PowerConsoleLeverBase : public PowerConsoleBase {
public:
    // The tables of the rock ship's levels 1 to 9 and the meter's frames.
    static constexpr std::size_t kRockshipLevels = 9;
    static constexpr std::size_t kMeterFrames = 17;

protected:
    using PowerConsoleBase::PowerConsoleBase;

    void BindLeverMembers() override;
    // The rock ship cycling from its level's cycle key frame to its position
    // key frame, and the meter at the level's frame; gives the level as saved.
    int ShowRockship();

private:
    std::unique_ptr<TVBaseRef> m_rockshipLevelVariable;
    std::unique_ptr<TVBaseRef> m_rockshipPanel;
    std::unique_ptr<TVBaseRef> m_rockshipPanelVideo;
    RefList m_cycleKeyFramesUp;
    RefList m_positionKeyFramesUp;
    std::unique_ptr<TVBaseRef> m_rockshipMeterPanel;
    std::unique_ptr<TVBaseRef> m_rockshipMeterPanelVideo;
    RefList m_meterKeyFrames;
};

// The garden console.
class w3_z02_n070 final : public PowerConsoleLeverBase {
public:
    static constexpr std::string_view kKey = "w3_z02_n070";
    static constexpr TPowerConsoleShape kShape{3, 4, 3, 4};

    explicit w3_z02_n070(const TVBehaviourContext& context);
    void Start() override;
};

// The docking station's console, which also retracts the three bridges at
// rock-ship level 2.
class w3_z02_n230 final : public PowerConsoleLeverBase {
public:
    static constexpr std::string_view kKey = "w3_z02_n230";
    static constexpr TPowerConsoleShape kShape{3, 7, 5, 5};
    static constexpr std::size_t kBridges = 3;
    static constexpr int kBridgesRetractedLevel = 2;

    explicit w3_z02_n230(const TVBehaviourContext& context);
    void Start() override;

private:
    void BindOwnMembers() override;

    RefList m_bridgePanel;
    RefList m_bridgePanelVideoRetract;
};

// The nearest island's console: no rock ship, a second cover.
class w3_z04_n130 final : public PowerConsoleBase {
public:
    static constexpr std::string_view kKey = "w3_z04_n130";
    static constexpr TPowerConsoleShape kShape{4, 34, 5, 5};

    explicit w3_z04_n130(const TVBehaviourContext& context);
    void Start() override;

private:
    void BindOwnMembers() override;

    std::unique_ptr<TVBaseRef> m_cover2Panel;
    std::unique_ptr<TVBaseRef> m_cover2PanelVideoOpen;
};

}  // namespace vt
