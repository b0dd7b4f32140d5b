#pragma once
// Zone 02 of Zazuvur by day: the planetarium lever ("w5_z02_n020"), the room
// of the sound puzzle with Davur and the signal device ("w5_z02_n030"), a
// lever that never moves ("w5_z02_n060"), the map ("w5_z02_n070"), the
// elevator stop ("w5_z02_n130") and the furniture with three drawers
// ("w5_z02_n140"). Each shows, when its node has loaded, what the game's
// variables say; the sound-puzzle room switches the signal device off once
// the puzzle is over, which is the only variable any of them writes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/ages/zazuvur/day_node.h"

namespace vt {

class TVBase;
struct TVBehaviourContext;

class w5_z02_n020 final : public ZazuvurDayNode {
public:
    static constexpr std::string_view kKey = "w5_z02_n020";

    explicit w5_z02_n020(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

private:
    Ref m_leverPanel;
    Ref m_leverPanelState;
    Ref m_planetariumPanel;
    Ref m_planetariumPanelState;
    Ref m_leverRail;
};

class w5_z02_n030 final : public ZazuvurDayNode {
public:
    static constexpr std::string_view kKey = "w5_z02_n030";
    static constexpr std::size_t kDavurVideos = 6;
    static constexpr std::size_t kHotspots = 4;
    static constexpr std::size_t kSignals = 2;
    // Davur's state before any is shown.
    static constexpr std::uint32_t kNoDavur = 6;

    explicit w5_z02_n030(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;
    // The first frame after the load, once.
    void Tick() override;
    void Stop() override;

    // The game was started or loaded straight into this node.
    bool FromNowhere() const { return m_fromNowhere; }
    std::uint32_t DavurState() const { return m_davurState; }

private:
    // Davur on exactly one of his panels, showing his video k (0 .. 5).
    void ShowDavur(std::uint32_t k);
    void SwitchDeviceOff();

    Ref m_statusVariable;
    Ref m_soundPuzzleCompleted;
    std::array<Ref, 4> m_davurPanels;  // m_davurPanel, 2, 3, 4
    RefList m_davurVideos;
    RefList m_hotspots;
    Ref m_soundDeviceRes;
    RefList m_signalFrontPannels;
    RefList m_signalFrontPannelsState;
    RefList m_signalBackPannels;
    RefList m_signalBackPannelsState;
    Ref m_sliderPannel;
    Ref m_sliderVideo;
    Ref m_sliderRail;
    Ref m_sliderPositionVariable;

    bool m_fromNowhere = false;
    std::uint32_t m_davurState = kNoDavur;
};

class w5_z02_n060 final : public ZazuvurDayNode {
public:
    static constexpr std::string_view kKey = "w5_z02_n060";

    explicit w5_z02_n060(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

private:
    Ref m_leverPanel;
    Ref m_leverPanelState;
    Ref m_leverRail;
};

class w5_z02_n070 final : public ZazuvurDayNode {
public:
    static constexpr std::string_view kKey = "w5_z02_n070";
    static constexpr std::size_t kMapPanels = 4;

    explicit w5_z02_n070(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

private:
    RefList m_mapPanel;
    RefList m_mapPanelVideo;
    Ref m_mapRail;
};

class w5_z02_n130 final : public ZazuvurDayNode {
public:
    static constexpr std::string_view kKey = "w5_z02_n130";

    explicit w5_z02_n130(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

    // Kept from the game state when the node loads with the door open.
    std::int32_t TimerValue() const { return m_timerValue; }
    std::uint32_t TimerCount() const { return m_timerCount; }

private:
    Ref m_leverPanel;
    Ref m_leverPanelState;
    Ref m_rail;
    Ref m_elevatorPanel;
    Ref m_elevatorPanelState;
    Ref m_elevatorPanelStateKf;
    Ref m_doorOpenedVariable;
    Ref m_timerValueVariable;
    Ref m_hToW5Z01N290;

    std::int32_t m_timerValue = 0;
    std::uint32_t m_timerCount = 0;
};

// The drawers' flags follow their videos: each stop of a drawer's video
// turns its flag over. Nothing writes them back.
class w5_z02_n140 final : public ZazuvurDayNode {
public:
    static constexpr std::string_view kKey = "w5_z02_n140";
    static constexpr std::size_t kDrawers = 3;

    explicit w5_z02_n140(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

    bool DrawerOpen(std::size_t drawer) const { return m_open.at(drawer); }

private:
    void OnDrawerStopped(TVBase* sender, std::uint32_t drawer);

    std::array<Ref, kDrawers> m_videos;
    std::array<Ref, kDrawers> m_openVariables;
    std::array<bool, kDrawers> m_open{};
};

}  // namespace vt
