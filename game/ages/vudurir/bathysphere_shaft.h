#pragma once
// Vudurir's zone 06 shaft: the door reachable only with the shaft empty
// ("w4_z06_n030"), the shaft from above ("w4_z06_n070"), the pump room with
// its portholes ("w4_z06_n080"), the gear room ("w4_z06_n110"), inside the
// bathysphere ("w4_z06_n250") and the drain ("w4_z06_n290"). Each shows,
// when its node has loaded, what the shared bathysphere variables say: the
// bathysphere up or down, its door, the water level 0..5, the drain and the
// inflows from zones 05 and 02.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/ages/vudurir/vudurir_behaviour.h"

namespace vt {

// A node of the shaft: the shared variables, bound by every class but the
// door's, and read from their cells each time.
class TVVudurirShaftNode : public VudurirBehaviour {
public:
    static constexpr std::size_t kLevels = 6;  // 0..5

protected:
    explicit TVVudurirShaftNode(const TVBehaviourContext& context);
    void BindShaftVariables();

    bool BathysphereUp() const { return ReadBool(*m_bathyState); }
    bool DoorOpen() const { return ReadBool(*m_bathydoorState); }
    std::uint8_t WaterLevel() const { return ReadU8(*m_waterLevel); }
    bool DrainOpen() const { return ReadBool(*m_drainState); }
    bool InflowZ02() const { return ReadBool(*m_irrigationZ02); }
    bool Inflow() const { return ReadBool(*m_irrigationZ05) || InflowZ02(); }
    // Kept as the game keeps it, never used.
    bool BathyWater() const { return ReadBool(*m_bathyWater); }

    // The rail at its end: time 1 and its last point.
    void RailToEnd(TVBaseRef& rail) const;

    Ref m_waterLevel;

private:
    Ref m_bathyState;
    Ref m_bathydoorState;
    Ref m_drainState;
    Ref m_irrigationZ05;
    Ref m_irrigationZ02;
    Ref m_bathyWater;
};

class w4_z06_n030 final : public TVVudurirShaftNode {
public:
    static constexpr std::string_view kKey = "w4_z06_n030";

    explicit w4_z06_n030(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

private:
    Ref m_doorPanel;
    Ref m_doorPanelState;
};

class w4_z06_n070 final : public TVVudurirShaftNode {
public:
    static constexpr std::string_view kKey = "w4_z06_n070";

    explicit w4_z06_n070(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

private:
    Ref m_hotspotPrec;
    Ref m_hotspotNext;
    Ref m_layerDefault;
    std::vector<std::string> m_state;
    RefList m_waterGeometry;
    Ref m_doorPanel;
    Ref m_doorPanelState;
    Ref m_evacuationPanel;
    Ref m_evacuationPanelState;
};

class w4_z06_n080 final : public TVVudurirShaftNode {
public:
    static constexpr std::string_view kKey = "w4_z06_n080";
    static constexpr std::size_t kPortholes = 5;
    static constexpr std::size_t kPortholePictures = 11;

    explicit w4_z06_n080(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

private:
    RefList m_portePanel;
    RefList m_portePanelState;
    Ref m_porteRail;
    RefList m_barrePanel;
    RefList m_barrePanelState;
    Ref m_barreRail;
    Ref m_pompePanel;
    Ref m_pompePanelState;
    RefList m_chutePanel;
    RefList m_chutePanelState;
    RefList m_hublotPanel;
    RefList m_hublotPanelState;
};

class w4_z06_n110 final : public TVVudurirShaftNode {
public:
    static constexpr std::string_view kKey = "w4_z06_n110";
    static constexpr std::size_t kBathyPictures = 11;
    static constexpr std::size_t kWheelRails = 4;

    explicit w4_z06_n110(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

private:
    TVBaseRef& Bathy(std::size_t side, std::size_t picture) const
    {
        return *m_bathyStates[side * kBathyPictures + picture];
    }
    void ShowBathy(std::size_t side, std::size_t picture, bool play) const;

    RefList m_bathy;
    RefList m_bathyStates;
    Ref m_engrenage;
    RefList m_engrenageState;
    Ref m_rouePanel;
    Ref m_rouePanelState;
    RefList m_roueRail;
    Ref m_porte;
    Ref m_porteState;
    Ref m_hTo120;
    Ref m_hTo060;
    Ref m_hTo290;
    Ref m_hTo300;
    Ref m_evacuationSound;
};

class w4_z06_n250 final : public TVVudurirShaftNode {
public:
    static constexpr std::string_view kKey = "w4_z06_n250";

    explicit w4_z06_n250(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;
    // Registered as the game registers it; leaving changes nothing.
    void Stop() override {}

private:
    Ref m_bathyPanel;
    RefList m_bathyPanelState;
    Ref m_engr2;
    Ref m_engr2State;
    Ref m_engr3;
    RefList m_engr3State;
    Ref m_engr4;
    RefList m_engr4State;
    Ref m_porte;
    RefList m_porteState;
    Ref m_manetteBathy;
    Ref m_manetteBathyState;
    Ref m_manetteBathyRail;
    Ref m_manettePorte;
    Ref m_manettePorteState;
    Ref m_manettePorteRail;
    RefList m_nextNodeHotspot;
    Ref m_evacuation;
    Ref m_evacuationState;
    Ref m_ecoulement;
    Ref m_ecoulementState;
};

class w4_z06_n290 final : public TVVudurirShaftNode {
public:
    static constexpr std::string_view kKey = "w4_z06_n290";
    static constexpr std::size_t kWaters = 5;  // levels 1..5

    explicit w4_z06_n290(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

private:
    Ref m_drainPanel;
    Ref m_drainPanelState;
    Ref m_hotspotPrec;
    Ref m_layerDefault;
    std::vector<std::string> m_state;
    RefList m_waterGeometry;
};

}  // namespace vt
