#pragma once
// Around Vorer's zone 03, four behaviours, each acting on activation:
//
//   w2_instrument_music  the instrument's three wheels: panels shown, rails
//                        put at the wheel positions of the game state, the
//                        text widgets hidden
//   w2_z03_n070          the same wheels seen from n070 (their videos at the
//                        positions) and the plan, unrolled or rolled up
//   w2_z03_n050          the two plants, and the way to n100 shut
//   w2_z03_n073          nine sounds, each repeated at its own random
//                        interval of 5 to 12 seconds while the node is
//                        shown, unless the puzzle was over at activation
//
// The wheel positions are f32 variables shared by the first two; a saved
// position outside 0..1 (or NaN) would leave a rail where no drag brings it
// back, so the rails take it clamped into 0..1 (NaN as 0), logged once per
// object. Every member the node data names is bound, also those no step
// uses. None of them writes a variable.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "core/hierarchy/hierarchy_rail.h"
#include "core/object/base_ref.h"
#include "core/services/sound_services.h"
#include "game/ages/vorer/vorer_node.h"
#include "render/hierarchy/hierarchy_link.h"
#include "render/hierarchy/hotspot_hierarchy.h"
#include "render/video/video_surface.h"
#include "render/widget/widget.h"

namespace vt {

class w2_instrument_music final : public VorerNode {
public:
    static constexpr std::string_view kKey = "w2_instrument_music";
    static constexpr std::size_t kWheels = 3;
    static constexpr std::size_t kOmniResults = 7;

    explicit w2_instrument_music(const TVBehaviourContext& context);
    void BindReferences() override;
    void Activate() override;

private:
    // The wheel's saved position within 0..1; one the rail cannot take is
    // logged once.
    float WheelPosition(std::size_t wheel);

    std::array<float, kWheels> m_posWheel{};
    std::array<std::unique_ptr<TVRailRef>, kWheels> m_rail;
    std::array<std::unique_ptr<TVLinkNodeRef>, kWheels> m_hotspotRail;
    std::array<std::unique_ptr<TVTypedRef<TVSoundObject>>, kWheels> m_soundWheel;
    std::array<std::uint16_t, kOmniResults * kWheels> m_resultatOmni{};
    std::array<std::unique_ptr<TVVariableRef>, kWheels> m_posWheelName;
    std::array<std::unique_ptr<TVVideoSurfaceRef>, kWheels> m_panelWheel;
    std::array<std::unique_ptr<TVBaseRef>, kWheels> m_videoWheel;
    std::uint16_t m_shortNoteMin = 0;
    std::uint16_t m_shortNoteMax = 0;
    std::uint16_t m_longNoteMin = 0;
    std::uint16_t m_longNoteMax = 0;
    float m_deplacementTolerence = 0;
    std::uint16_t m_timeCursorStop = 0;
    std::uint16_t m_timeBeforeReset = 0;
    bool m_isDebug = false;
    std::array<std::unique_ptr<TVWidgetRef>, kWheels> m_widgetText;
};

class w2_z03_n070 final : public VorerNode {
public:
    static constexpr std::string_view kKey = "w2_z03_n070";
    static constexpr std::size_t kWheels = 3;

    explicit w2_z03_n070(const TVBehaviourContext& context);
    void BindReferences() override;
    void Activate() override;

private:
    std::unique_ptr<TVVariableRef> m_plan_derouleVariable;
    std::array<std::unique_ptr<TVVariableRef>, kWheels> m_posWheelName;
    std::array<std::unique_ptr<TVVideoSurfaceRef>, kWheels> m_panelWheel;
    std::array<std::unique_ptr<TVBaseRef>, kWheels> m_videoWheel;
    std::unique_ptr<TVHotspotRef> m_h_to_w2_z03_n100;
    std::unique_ptr<TVVideoSurfaceRef> m_plan_panel;
    std::unique_ptr<TVBaseRef> m_plan_panel_state;
    std::unique_ptr<TVVariableRef> m_plan_panel_state_kf;
    std::unique_ptr<TVRailRef> m_plan_rail;
    std::unique_ptr<TVLinkNodeRef> m_plan_hotspot;
    std::uint32_t m_plan_fps = 0;
};

class w2_z03_n050 final : public VorerNode {
public:
    static constexpr std::string_view kKey = "w2_z03_n050";
    static constexpr std::size_t kPlants = 2;

    explicit w2_z03_n050(const TVBehaviourContext& context);
    void BindReferences() override;
    void Activate() override;

private:
    std::array<std::unique_ptr<TVVideoSurfaceRef>, kPlants> m_plante_panel;
    std::array<std::unique_ptr<TVBaseRef>, kPlants> m_plante_panel_state;
    std::array<std::unique_ptr<TVVariableRef>, kPlants> m_plante_panel_state_kf;
    std::array<std::unique_ptr<TVRailRef>, kPlants> m_plante_rail;
    std::array<std::unique_ptr<TVLinkNodeRef>, kPlants> m_plante_hotspot;
    std::unique_ptr<TVHotspotRef> m_h_to_w2_z03_n100;
};

class w2_z03_n073 final : public VorerNode {
public:
    static constexpr std::string_view kKey = "w2_z03_n073";
    static constexpr std::size_t kSounds = 9;
    // Each repeat waits kShortestGap + kGapSpread * x seconds, x in [0, 1).
    static constexpr float kShortestGap = 5.0f;
    static constexpr float kGapSpread = 7.0f;

    struct Timer {
        float elapsed = 0;
        float period = 0;
        bool active = false;
    };

    explicit w2_z03_n073(const TVBehaviourContext& context);
    void BindReferences() override;
    // Reads the puzzle-over variable once: unless over, the timers start
    // and the frame hook joins.
    void Activate() override;
    void Tick() override;

    const Timer& TimerOf(std::size_t sound) const { return m_timers[sound]; }

private:
    float DrawPeriod();

    std::array<std::unique_ptr<TVTypedRef<TVSoundObject>>, kSounds> m_sounds;
    std::unique_ptr<TVVariableRef> m_puzzle_over_variable;
    std::array<Timer, kSounds> m_timers{};
};

}  // namespace vt
