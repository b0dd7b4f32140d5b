#pragma once
// The cliff elevator's cabin of Zazuvur by night ("w1_z01_n290") and the base
// it shares with its day twin. On activation the cabin works out at which of
// its three stops it stands (from the node the player came from, else from
// the two elevator variables), shows its levers, rails, the glow of that stop
// and the joyride panels, starts the glow animation and lets the exterior
// lightset follow its interpolator. The ride itself (camera shake, arrival
// and impact sounds, glow change) is part of the cabin's interface; the
// node's data drives the videos and the node change. Nothing writes a
// variable.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/animation/interpolator_object.h"
#include "core/hierarchy/hierarchy_rail.h"
#include "core/object/ai_object.h"
#include "core/services/sound_services.h"
#include "game/ages/zazuvur/night_references.h"
#include "render/hierarchy/hierarchy_link.h"
#include "render/panorama/lightset.h"
#include "render/video/video_surface.h"

namespace vt {

struct TVBehaviourContext;

class JoyrideElevatorBase : public TVAIObject {
public:
    // 0 = zone 2 node 130, 1 = zone 1 node 40 (the cliff top), 2 = zone 1
    // node 190 (the cliff foot).
    static constexpr std::size_t kStops = 3;
    static constexpr std::int32_t kGlowLoop = 3;

    void Create(std::string_view name) override;
    void BindReferences() override;
    void Activate() override;
    void Deactivate() override;

    virtual void StartRide();
    // Nothing calls it.
    virtual void RideReserved() = 0;
    // Shows the joyride panels of `CurrentStop()` for `row`.
    virtual void ShowJoyridePanels(std::uint32_t row) = 0;
    // Nothing calls it.
    virtual bool CanRide() = 0;

    std::uint32_t StandingStop() const { return m_stop; }
    std::uint32_t CurrentStop() const { return m_currentStop; }
    bool GlowSwitchPending() const { return m_glowSwitchPending; }
    // The serial of the ride's camera move, 0 when none is held.
    std::uint64_t CameraMoveSerial() const { return m_cameraMove; }

    void OnGlowValue(TVInterpolatorValueKind kind, const void* value);
    void OnExteriorLightsetValue(TVInterpolatorValueKind kind, const void* value);

protected:
    explicit JoyrideElevatorBase(const TVBehaviourContext& context);

    const TVBehaviourContext& m_context;

private:
    bool CameFrom(std::uint8_t world, std::uint8_t zone, std::uint16_t node) const;
    bool CameFromEither(std::uint8_t zone, std::uint16_t node) const;
    void SetupElevatorStop();
    void StandAt(std::uint32_t stop);
    void ResetRide();
    void ShowStopGlow() const;
    void PlayArriveSound();
    void Play(const std::unique_ptr<TVTypedRef<TVSoundObject>>& sound) const;
    void RemoveCameraMove();

    std::vector<std::unique_ptr<TVVideoSurfaceRef>> m_lever_panel;
    std::vector<std::unique_ptr<TVBaseRef>> m_lever_panel_state;
    std::unique_ptr<TVVariableRef> m_lever_panel_state_kf;
    std::vector<std::unique_ptr<TVRailRef>> m_rail;
    std::unique_ptr<TVVariableRef> m_elevator_at_n040Variable;
    std::unique_ptr<TVVariableRef> m_elevator_at_n190Variable;
    std::vector<std::unique_ptr<TVLinkNodeRef>> m_glow;
    std::unique_ptr<TVInterpolatorRef> m_glow_interpolator;
    std::unique_ptr<TVInterpolatorRef> m_exterior_lightset_interpolator;
    std::unique_ptr<TVLightsetRef> m_exterior_lightset;
    std::unique_ptr<TVTypedRef<TVSoundObject>> m_sndImpactEnd;
    std::unique_ptr<TVTypedRef<TVSoundObject>> m_sndElevator_Arrive;
    std::uint32_t m_time_arrive = 0;
    float m_shake_time = 0;
    float m_shakeAmplitude = 0;
    float m_shakeFrequency = 0;
    float m_shakeTheta = 0;
    float m_shakeChaos = 0;
    NightRefList m_unused;
    std::vector<float> m_unusedNumbers;

    std::uint32_t m_stop = 0;
    std::uint32_t m_currentStop = 0;
    // The controller frees a move once its time is up; the serial then names
    // nothing, where the move's address might name a later one.
    std::uint64_t m_cameraMove = 0;
    bool m_glowSwitchPending = false;
    std::int32_t m_glowAnimation = 0;
};

class w1_z01_n290 final : public JoyrideElevatorBase {
public:
    static constexpr std::string_view kKey = "w1_z01_n290";
    static constexpr std::size_t kJoyridePanels = 4;
    static constexpr std::size_t kJoyrideRows = 2;

    explicit w1_z01_n290(const TVBehaviourContext& context);
    void BindReferences() override;
    void RideReserved() override {}
    void ShowJoyridePanels(std::uint32_t row) override;
    bool CanRide() override { return true; }

private:
    std::vector<std::unique_ptr<TVVideoSurfaceRef>> m_joyride_panel;
    std::vector<std::unique_ptr<TVBaseRef>> m_joyride_panel_state;       // [row][panel]
    std::vector<std::unique_ptr<TVVariableRef>> m_joyride_panel_state_kf;  // [row][panel]
    NightRefList m_unused;
    std::vector<std::uint32_t> m_unusedNumbers;
};

}  // namespace vt
