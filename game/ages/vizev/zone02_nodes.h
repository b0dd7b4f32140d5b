#pragma once
// The Vizev's middle level (zone 02): the trap ("w3_z02_n060"), the unlock
// panel ("w3_z02_n201"), the rockship hotspot ("w3_z02_n210"), the crystal
// and magnet machine ("w3_z02_n104") and the rockship window between zones
// 02 and 04 ("w3_z02_n500"), which alone also has a Stop: leaving its node
// gives the camera back its full angles.

#include <cstddef>
#include <memory>
#include <string_view>

#include "game/ages/vizev/vizev_node_behaviour.h"

namespace vt {

// A node whose one panel shows its state ("w3_z02_n060", "w3_z02_n201").
class ZoneTwoPanelNode : public VizevNodeBehaviour {
public:
    void Start() final;

protected:
    ZoneTwoPanelNode(const TVBehaviourContext& context, std::string_view panel, std::string_view state);
    void BindPanel();

private:
    std::string_view m_panelMember;
    std::string_view m_stateMember;
    std::unique_ptr<TVBaseRef> m_panel;
    std::unique_ptr<TVBaseRef> m_state;
};

class w3_z02_n060 final : public ZoneTwoPanelNode {
public:
    static constexpr std::string_view kKey = "w3_z02_n060";

    explicit w3_z02_n060(const TVBehaviourContext& context);
    void BindMembers() override;
};

class w3_z02_n201 final : public ZoneTwoPanelNode {
public:
    static constexpr std::string_view kKey = "w3_z02_n201";

    explicit w3_z02_n201(const TVBehaviourContext& context);
    void BindMembers() override;
};

// The way to the rock ship, open only at its level 2.
class w3_z02_n210 final : public VizevNodeBehaviour {
public:
    static constexpr std::string_view kKey = "w3_z02_n210";
    static constexpr int kOpenLevel = 2;

    explicit w3_z02_n210(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

private:
    std::unique_ptr<TVBaseRef> m_rockshipHotspot;
    std::unique_ptr<TVBaseRef> m_rockshipLevel;
};

// The crystal and magnet machine: the lever shows the state of its saved
// position; a position without one leaves the lever as loaded, warned.
class w3_z02_n104 final : public VizevNodeBehaviour {
public:
    static constexpr std::string_view kKey = "w3_z02_n104";
    static constexpr std::size_t kLeverPositions = 2;
    static constexpr std::size_t kRockSounds = 6;

    explicit w3_z02_n104(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

private:
    void ShowLever();

    std::unique_ptr<TVBaseRef> m_wheelPanel;
    std::unique_ptr<TVBaseRef> m_wheelPanelState;
    std::unique_ptr<TVBaseRef> m_cylinderPanel;
    std::unique_ptr<TVBaseRef> m_cylinderPanelState;
    std::unique_ptr<TVBaseRef> m_rockPanel;
    std::unique_ptr<TVBaseRef> m_rockState;
    std::unique_ptr<TVBaseRef> m_leverPanel;
    RefList m_leverRailStateStartStop;
    std::unique_ptr<TVBaseRef> m_leverPosVariable;
    std::unique_ptr<TVBaseRef> m_crystalGeo;
};

// The rockship window: the view and its limits, the window's videos, and
// the way out on the side where the rock ship is not.
class w3_z02_n500 final : public VizevNodeBehaviour {
public:
    static constexpr std::string_view kKey = "w3_z02_n500";
    static constexpr std::size_t kWindowPanels = 4;
    static constexpr int kZoneTwo = 2;

    explicit w3_z02_n500(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;
    void Stop() override;

private:
    void SetView() const;

    RefList m_windowPanels;
    RefList m_windowVideoZ02ToZ04;
    std::unique_ptr<TVBaseRef> m_leverPanel;
    std::unique_ptr<TVBaseRef> m_leverVideo;
    std::unique_ptr<TVBaseRef> m_exitZone2Hotspot;
    std::unique_ptr<TVBaseRef> m_exitZone4Hotspot;
    std::unique_ptr<TVBaseRef> m_rockshipZoneVariable;
    std::unique_ptr<TVBaseRef> m_stelmosGeoToHide;
    float m_MinPitch = 0;
    float m_MaxPitch = 0;
    float m_MinYaw = 0;
    float m_MaxYaw = 0;
    float m_initialYaw = 0;
    float m_initialPitch = 0;
};

}  // namespace vt
