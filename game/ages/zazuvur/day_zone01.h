#pragma once
// Zone 01 of Zazuvur by day: the opening on a black screen, Davur's cube
// layer, the elevator call at the cliff top and its lever at the cliff
// foot, the dragonfly, the geckos, Viduzi's greeting, the garden lever and
// its glows, the birds, the bridge lever and the day cabin. Each shows the
// game state as it stands when its node has loaded; none writes a variable.
//
// All but the cabin look their members up once, when the node's members are
// bound, each through the class check: a member naming an object of another
// class is nil, with a warning, and the step that needed it does nothing.
// Variables are read from their cells, a missing one as false or 0.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/object/ai_object.h"
#include "core/object/base_ref.h"
#include "core/object/watch_ptr.h"
#include "game/ages/zazuvur/joyride_elevators.h"
#include "game/ages/zazuvur/night_references.h"
#include "render/video/video_surface.h"

namespace vt {

struct TVBehaviourContext;

template <std::size_t N>
using DayWatches = std::array<TVWatchPtr, N>;

// What the zone's day nodes share but the cabin: the context, and the
// set-up waiting for the node-loaded event.
class DayZone01Node : public TVAIObject {
public:
    void Create(std::string_view name) override;

protected:
    explicit DayZone01Node(const TVBehaviourContext& context);

    const TVBehaviourContext& m_context;
};

// The opening: the scene hidden and the sounds paused from the node's load
// until `m_startIntroTime` ms after its first frame, or until the player
// leaves.
class w5_z01_n010 final : public DayZone01Node {
public:
    static constexpr std::string_view kKey = "w5_z01_n010";
    static constexpr std::size_t kHiddenGeometries = 3;

    explicit w5_z01_n010(const TVBehaviourContext& context);
    void Create(std::string_view name) override;
    void BindMembers() override;
    void Start() override;
    void Tick() override;
    void Stop() override;

private:
    void ShowScene(bool on);
    void RevealScene() { ShowScene(true); }

    DayWatches<kHiddenGeometries> m_geoToHide;
    TVWatchPtr m_defaultCube;
    std::int32_t m_startIntroTime = 0;
    float m_min_pitch = 0, m_max_pitch = 0, m_min_yaw = 0, m_max_yaw = 0;
};

// Davur's cube layer: one state while he is in, another once he has left.
class w5_z01_n020 final : public DayZone01Node {
public:
    static constexpr std::string_view kKey = "w5_z01_n020";

    explicit w5_z01_n020(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

private:
    TVWatchPtr m_layer_default;
    TVWatchPtr m_davur_left_variable;
    std::array<std::string, 2> m_layer_state;
};

// The elevator call at the cliff top: the lever is blocked while the door is
// open or the garden's row 5 has no power; the way into the cabin is shut
// while the door is closed.
class w5_z01_n040 final : public DayZone01Node {
public:
    static constexpr std::string_view kKey = "w5_z01_n040";

    explicit w5_z01_n040(const TVBehaviourContext& context);
    void Create(std::string_view name) override;
    void BindMembers() override;
    void Start() override;
    std::int32_t TimerValue() const { return m_timerValue; }

private:
    DayWatches<2> m_elevator_panel;
    DayWatches<4> m_elevator_panel_state;  // [i][j]
    TVWatchPtr m_h_to_w5_z01_n290;
    TVWatchPtr m_door_openedVariable;
    TVWatchPtr m_timer_valueVariable;
    TVWatchPtr m_power_puzzle_row5Variable;
    TVWatchPtr m_power_glow;
    TVWatchPtr m_lever_panel;
    TVWatchPtr m_lever_panel_state;
    TVWatchPtr m_rail;
    std::int32_t m_timer_length = 0;
    std::int32_t m_timerValue = 0;
    std::int32_t m_timerCounter = 0;
};

// Viduzi's whereabouts are read here; nothing is shown. Its start does
// nothing; it is only there, as in the game.
class w5_z01_n050 final : public DayZone01Node {
public:
    static constexpr std::string_view kKey = "w5_z01_n050";

    explicit w5_z01_n050(const TVBehaviourContext& context);
    void BindMembers() override;
};

// The dragonfly: its first video plays, two of them loop.
class w5_z01_n050_libellule final : public DayZone01Node {
public:
    static constexpr std::string_view kKey = "w5_z01_n050_libellule";
    static constexpr std::size_t kPanels = 5;

    explicit w5_z01_n050_libellule(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

private:
    DayWatches<kPanels> m_libellule_panel;
    DayWatches<kPanels> m_libellule_panel_state;
    std::array<std::int32_t, 3> m_unusedNumbers{};
    std::uint32_t m_state = 0;
};

// A gecko that is there with probability `m_GeckoHereRandom` at each visit;
// the one of node 110 only while a water clap is open.
class DayGecko : public DayZone01Node {
public:
    void BindMembers() override;
    void Start() override;
    bool GeckoShown() const { return m_shown; }

protected:
    DayGecko(const TVBehaviourContext& context, bool needsOpenClap);

private:
    const bool m_needsOpenClap;
    TVWatchPtr m_clap1Open_variable;
    TVWatchPtr m_clap2Open_variable;
    TVWatchPtr m_GeckoPanel;
    TVWatchPtr m_GeckoWaitVideo;
    float m_GeckoHereRandom = 0;
    float m_TransitionSpeed = 0;
    bool m_shown = false;
};

class w5_z01_n110 final : public DayGecko {
public:
    static constexpr std::string_view kKey = "w5_z01_n110";
    explicit w5_z01_n110(const TVBehaviourContext& context) : DayGecko(context, true) {}
};

class w5_z01_n160 final : public DayGecko {
public:
    static constexpr std::string_view kKey = "w5_z01_n160";
    explicit w5_z01_n160(const TVBehaviourContext& context) : DayGecko(context, false) {}
};

// Viduzi's greeting at the first visit while both claps are shut.
class w5_z01_n130 final : public DayZone01Node {
public:
    static constexpr std::string_view kKey = "w5_z01_n130";

    explicit w5_z01_n130(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

private:
    TVWatchPtr m_yee_panel;
    TVWatchPtr m_yee_panel_state;
    TVWatchPtr m_firstTimeInNode_variable;
    TVWatchPtr m_clap1Open_variable;
    TVWatchPtr m_clap2Open_variable;
    TVWatchPtr m_hotspots;
};

// The garden lever: once pulled its glows are out and it is blocked.
class w5_z01_n140_manette final : public DayZone01Node {
public:
    static constexpr std::string_view kKey = "w5_z01_n140_manette";
    static constexpr std::size_t kGlows = 4;

    explicit w5_z01_n140_manette(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

private:
    TVWatchPtr m_lever_panel;
    TVWatchPtr m_lever_panel_state;
    TVWatchPtr m_lever_rail;
    TVWatchPtr m_lever_pulled_variable;
    DayWatches<kGlows> m_res_ptr_glows;
    bool m_pulled = false;
};

// Four birds, each arriving (phase 0), staying (phase 1) and leaving
// (phase 2) on a panel of its own per phase; a bird that left comes back
// after a random time between `m_min_time` and `m_max_time` seconds. With
// both water claps shut they arrive at each visit and leave at once; with a
// clap open none arrives.
class w5_z01_n140_piaf final : public DayZone01Node {
public:
    static constexpr std::string_view kKey = "w5_z01_n140_piaf";
    static constexpr std::size_t kBirds = 4;
    static constexpr std::size_t kPhases = 3;
    static constexpr double kLeaveChance = 0.3;

    explicit w5_z01_n140_piaf(const TVBehaviourContext& context);
    ~w5_z01_n140_piaf() override;
    void BindMembers() override;
    void Start() override;

    // The stop of the animated texture a bird's phase plays; the tag is the
    // bird.
    void BirdVideoEnded(TVBase* sender, std::uint32_t bird);

private:
    bool ClapsShut() const;
    void PlayPhase(std::size_t bird, std::size_t phase) const;
    void BirdReturns(std::size_t bird) const;
    TVWatchPtr& Panel(std::size_t bird, std::size_t phase) { return m_piaf_panel[bird * kPhases + phase]; }
    const TVWatchPtr& Panel(std::size_t bird, std::size_t phase) const { return m_piaf_panel[bird * kPhases + phase]; }
    const TVWatchPtr& Video(std::size_t bird, std::size_t phase) const
    {
        return m_piaf_panel_state[bird * kPhases + phase];
    }

    DayWatches<kBirds * kPhases> m_piaf_panel;        // [b][k]
    DayWatches<kBirds * kPhases> m_piaf_panel_state;  // [b][k]
    // The textures whose stop this behaviour hears, to be left at its end.
    DayWatches<kBirds * kPhases> m_subscribed;
    DayWatches<2> m_clap_stateVariable;
    std::int32_t m_min_time = 0;
    std::int32_t m_max_time = 0;
    std::int32_t m_piaf_state_opt = 0;
    bool m_clapsShut = false;
};

// The elevator lever at the cliff foot: by day it is always blocked.
class w5_z01_n190 final : public DayZone01Node {
public:
    static constexpr std::string_view kKey = "w5_z01_n190";

    explicit w5_z01_n190(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

private:
    TVWatchPtr m_lever_panel;
    TVWatchPtr m_lever_panel_state;
    TVWatchPtr m_rail;
    float m_railSensitivity = 0;
};

// The bridge lever: it only moves by the delta around its middle.
class w5_z01_n200 final : public DayZone01Node {
public:
    static constexpr std::string_view kKey = "w5_z01_n200";
    static constexpr float kMiddle = 0.5f;

    explicit w5_z01_n200(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

private:
    TVWatchPtr m_LeverPanel;
    TVWatchPtr m_LeverVideo;
    TVWatchPtr m_LeverGrabGeometry;
    float m_LeverBlockedDelta = 0;
};

// The cabin by day: the joyride panels show their row's videos, frames kept,
// at the first two stops and nothing at the cliff foot; a ride is possible
// to another of the first two stops.
class w5_z01_n290 final : public JoyrideElevatorBase {
public:
    static constexpr std::string_view kKey = "w5_z01_n290";
    static constexpr std::size_t kJoyridePanels = 4;
    static constexpr std::size_t kJoyrideRows = 2;
    static constexpr std::size_t kTransitions = 2;

    explicit w5_z01_n290(const TVBehaviourContext& context);
    void BindReferences() override;
    void RideReserved() override {}
    void ShowJoyridePanels(std::uint32_t row) override;
    bool CanRide() override;

private:
    std::vector<std::unique_ptr<TVVideoSurfaceRef>> m_transition_panel;
    std::vector<std::unique_ptr<TVBaseRef>> m_transition_panel_state;
    std::vector<std::unique_ptr<TVVideoSurfaceRef>> m_joyride_panel;
    std::vector<std::unique_ptr<TVBaseRef>> m_joyride_panel_state;  // [row][panel]
    std::vector<std::uint32_t> m_unusedNumbers;
};

}  // namespace vt
