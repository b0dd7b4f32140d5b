#pragma once
// Vudurir's zone 01 wheels and fly-by, and zone 02's big flowers: the water
// wheel's sounds ("w4_z01_irri3snd") and the two wheel nodes ("w4_z01_n050",
// "w4_z01_n060") follow the wheel state, 0 to 2 (the left wheel turns for 0
// and 1, the right one for 1 and 2); "w4_z01_n010" loops the small fly-by
// and keeps, never run, the transition from Vudurir to Zazuvur;
// "w4_z02_big_flowers" lets three flowers charge, spit a burst of particles
// and charge again, each at a speed of its own drawn afresh every charge.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "game/ages/vudurir/vudurir_behaviour.h"

namespace vt {

class TransitionBehaviour;

class w4_z01_irri3snd final : public VudurirBehaviour {
public:
    static constexpr std::string_view kKey = "w4_z01_irri3snd";

    explicit w4_z01_irri3snd(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

private:
    Ref m_roueAubeSound;
    Ref m_leftMechSound;
    Ref m_rightMechSound;
    Ref m_wheelState;
};

class w4_z01_n050 final : public VudurirBehaviour {
public:
    static constexpr std::string_view kKey = "w4_z01_n050";

    explicit w4_z01_n050(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

private:
    Ref m_leftWheelPanel;
    Ref m_leftWheelState;
    Ref m_wheelState;
};

class w4_z01_n060 final : public VudurirBehaviour {
public:
    static constexpr std::string_view kKey = "w4_z01_n060";
    static constexpr std::size_t kWheelStates = 3;

    explicit w4_z01_n060(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

private:
    Ref m_wheelPanel;
    RefList m_wheelPanelState;
    Ref m_rightWheelPanel;
    Ref m_rightWheelState;
    Ref m_wheelState;
};

class w4_z01_n010 final : public VudurirBehaviour {
public:
    static constexpr std::string_view kKey = "w4_z01_n010";
    static constexpr std::string_view kTransitionName = "vudurir_to_zazuvur";

    explicit w4_z01_n010(const TVBehaviourContext& context);
    ~w4_z01_n010() override;
    void BindMembers() override;
    void Start() override;

    const TransitionBehaviour* Transition() const { return m_transition.get(); }

private:
    Ref m_smallFlyByPanel;
    Ref m_smallFlyByState;
    Ref m_bigFlyByPanel;
    Ref m_bigFlyByState;
    std::unique_ptr<TransitionBehaviour> m_transition;
};

class w4_z02_big_flowers final : public VudurirBehaviour {
public:
    static constexpr std::string_view kKey = "w4_z02_big_flowers";
    static constexpr std::size_t kFlowers = 3;
    static constexpr float kSpitFps = 15.0f;

    explicit w4_z02_big_flowers(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

    bool Charging(std::size_t flower) const { return flower < kFlowers && m_charging[flower]; }

private:
    // A charging speed: m_fpsMin plus a draw below the bounds' difference;
    // m_fpsMin itself when the bounds are equal or crossed.
    float DrawFps() const;
    std::uint32_t ChargedFrame(std::size_t flower) const;
    void Charge(std::size_t flower);
    void OnFlowerStopped(TVBase* texture, std::uint32_t flower);
    void OnChargingFrame(TVBase* texture, std::int32_t frame);

    RefList m_flowerPanel;
    RefList m_flowerState;
    RefList m_flowerKeyFrame;
    RefList m_chargingSound;
    RefList m_particleSystem;
    std::int32_t m_fpsMin = 0;
    std::int32_t m_fpsMax = 0;
    std::int32_t m_startChargingFrame = 0;
    Ref m_spittingSound;
    std::array<bool, kFlowers> m_charging{};
};

}  // namespace vt
