#pragma once
// The Vizev elevator's nodes: the cab's control panel ("w3_ascenseur",
// "w3_z01_n200"), the cab standing at a level ("w3_ascenseur_static",
// "w3_z01_n100"), the call-button nodes of the upper, middle and lower levels
// ("w3_z01_n190", "w3_z02_n020", "w3_z05_n020") and the upper shaft where the
// cab can be blocked ("w3_z01_n080").
//
// The elevator's position is one u8 variable: 2 the upper level (zone 01),
// 1 the middle (zone 02), 0 the lower (zone 05). A node only compares it with
// its own level, so any saved number is safe: one that names no level shows
// the cab nowhere.

#include <cstdint>
#include <memory>
#include <string_view>

#include "game/ages/vizev/vizev_node_behaviour.h"

namespace vt {

inline constexpr int kElevatorLowerLevel = 0;
inline constexpr int kElevatorMiddleLevel = 1;
inline constexpr int kElevatorUpperLevel = 2;

// The cab's control lever at its neutral key frame.
class ElevatorControlPanel : public VizevNodeBehaviour {
public:
    static constexpr std::size_t kJoyrides = 2;

    void BindMembers() final;
    void Start() final;

protected:
    explicit ElevatorControlPanel(const TVBehaviourContext& context);

private:
    std::unique_ptr<TVBaseRef> m_asccontrolePanel;
    std::unique_ptr<TVBaseRef> m_asccontrolePanelState;
    std::unique_ptr<TVBaseRef> m_asccontrolePanelStateKfNeutral;
};

class w3_ascenseur final : public ElevatorControlPanel {
public:
    static constexpr std::string_view kKey = "w3_ascenseur";
    explicit w3_ascenseur(const TVBehaviourContext& context) : ElevatorControlPanel(context) {}
};

class w3_z01_n200 final : public ElevatorControlPanel {
public:
    static constexpr std::string_view kKey = "w3_z01_n200";
    explicit w3_z01_n200(const TVBehaviourContext& context) : ElevatorControlPanel(context) {}
};

// The cab, shown only while the elevator stands at this node's level.
class w3_ascenseur_static final : public VizevNodeBehaviour {
public:
    static constexpr std::string_view kKey = "w3_ascenseur_static";

    explicit w3_ascenseur_static(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

private:
    std::unique_ptr<TVBaseRef> m_elevatorPanel;
    std::unique_ptr<TVBaseRef> m_elevatorPanelState;
    std::unique_ptr<TVBaseRef> m_globalElevatorStateVariable;
    std::int32_t m_elevatorPresentLevel = 0;
};

// The cab seen standing at the upper level.
class w3_z01_n100 final : public VizevNodeBehaviour {
public:
    static constexpr std::string_view kKey = "w3_z01_n100";

    explicit w3_z01_n100(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

private:
    std::unique_ptr<TVBaseRef> m_ascenseurPanel;
    std::unique_ptr<TVBaseRef> m_ascenseurPanelVideoStatic;
    std::unique_ptr<TVBaseRef> m_globalElevatorState;
};

// A call-button node of the upper or lower level: the cab's doors at their
// key frames while the cab is here, else the way into it closed.
class ElevatorCallNode : public VizevNodeBehaviour {
public:
    static constexpr std::size_t kDoors = 2;

    void BindMembers() final;
    void Start() final;

protected:
    ElevatorCallNode(const TVBehaviourContext& context, std::string_view cabHotspot, int level);

private:
    std::string_view m_cabHotspotMember;
    int m_level;
    std::unique_ptr<TVBaseRef> m_elevatorStateVariable;
    std::unique_ptr<TVBaseRef> m_callbuttonPanel;
    std::unique_ptr<TVBaseRef> m_callbuttonPanelState;
    std::unique_ptr<TVBaseRef> m_cabHotspot;
    RefList m_ascenseurPanel;
    RefList m_ascenseurPanelState;
    RefList m_ascenseurPanelStateKf;
};

class w3_z01_n190 final : public ElevatorCallNode {
public:
    static constexpr std::string_view kKey = "w3_z01_n190";
    explicit w3_z01_n190(const TVBehaviourContext& context)
        : ElevatorCallNode(context, "m_h_to_w3_z01_n200", kElevatorUpperLevel)
    {
    }
};

class w3_z05_n020 final : public ElevatorCallNode {
public:
    static constexpr std::string_view kKey = "w3_z05_n020";
    explicit w3_z05_n020(const TVBehaviourContext& context)
        : ElevatorCallNode(context, "m_h_to_w3_z05_n010", kElevatorLowerLevel)
    {
    }
};

// The middle level's call-button node: the cab's two halves at the end of
// their descent while the cab is here.
class w3_z02_n020 final : public VizevNodeBehaviour {
public:
    static constexpr std::string_view kKey = "w3_z02_n020";

    explicit w3_z02_n020(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

private:
    void ShowDescended(TVBaseRef& panel, TVBaseRef& video, TVBaseRef& endKeyFrame) const;

    std::unique_ptr<TVBaseRef> m_callbuttonPanel;
    std::unique_ptr<TVBaseRef> m_callbuttonPanelVideo;
    std::unique_ptr<TVBaseRef> m_ascenseur01Panel;
    std::unique_ptr<TVBaseRef> m_ascenseur02Panel;
    std::unique_ptr<TVBaseRef> m_ascenseur01PanelDescendVideo;
    std::unique_ptr<TVBaseRef> m_ascenseur02PanelDescendVideo;
    std::unique_ptr<TVBaseRef> m_ascenseur01PanelDescendVideoKfEnd;
    std::unique_ptr<TVBaseRef> m_ascenseur02PanelDescendVideoKfEnd;
    std::unique_ptr<TVBaseRef> m_hToW3Z02N010;
    std::unique_ptr<TVBaseRef> m_globalElevatorState;
};

// The upper shaft: blocked at the top, the cab's four parts show their
// blocked state and the way on to n081 closes; else the way to n250 does.
class w3_z01_n080 final : public VizevNodeBehaviour {
public:
    static constexpr std::string_view kKey = "w3_z01_n080";
    static constexpr std::size_t kCabParts = 4;
    static constexpr std::size_t kPartStates = 2;

    explicit w3_z01_n080(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

private:
    std::unique_ptr<TVBaseRef> m_elevatorBlockedUpVariable;
    std::unique_ptr<TVBaseRef> m_callbuttonPanel;
    std::unique_ptr<TVBaseRef> m_callbuttonPanelState;
    RefList m_ascenseurPanel;
    // [j][k], row by row: state k of cab part j.
    RefList m_ascenseurPanelState;
    std::unique_ptr<TVBaseRef> m_hToW3Z01N250;
    std::unique_ptr<TVBaseRef> m_hToW3Z01N081;
};

}  // namespace vt
