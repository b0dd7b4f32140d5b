#pragma once
// Vudurir's zone 05 beside the falls: Zizurodo at node 030 ("w4_z05_n030")
// and in his live-action scene ("w4_z05_n130"), Dozivaz's lever
// ("w4_z05_n050"), the lever, trap door, falls and vortex ("w4_z05_n060"),
// the luminous panel beside the age key ("w4_z05_n121") and the pinhole
// camera, whose projection turns with the saved position of the pinhole
// ("w4_z05_stenope").

#include <cstddef>
#include <string>
#include <string_view>

#include "game/ages/vudurir/vudurir_behaviour.h"

namespace vt {

class w4_z05_n030 final : public VudurirBehaviour {
public:
    static constexpr std::string_view kKey = "w4_z05_n030";

    explicit w4_z05_n030(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

private:
    Ref m_zizurodoPanel;
    Ref m_zizurodoPanelState;
    Ref m_zizurodoHere;
    Ref m_keySolved;
};

class w4_z05_n050 final : public VudurirBehaviour {
public:
    static constexpr std::string_view kKey = "w4_z05_n050";

    explicit w4_z05_n050(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

private:
    Ref m_lever;
    Ref m_leverVideo;
    Ref m_rail;
};

class w4_z05_n060 final : public VudurirBehaviour {
public:
    static constexpr std::string_view kKey = "w4_z05_n060";

    explicit w4_z05_n060(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

private:
    void Disable(TVBaseRef& hotspot) const;

    Ref m_lever;
    Ref m_leverVideo;
    Ref m_trapPanel;
    Ref m_trapClosedVideo;
    Ref m_trapOpenVideo;
    Ref m_fallsPanel;
    Ref m_fallsVideo;
    Ref m_vortexPanel;
    Ref m_vortexVideo;
    Ref m_toN040;
    Ref m_toN070;
    Ref m_toN080;
    Ref m_toN090;
    Ref m_trapVariable;
    Ref m_irrigationClosed;
    std::string m_filledHead;
};

class w4_z05_n121 final : public VudurirBehaviour {
public:
    static constexpr std::string_view kKey = "w4_z05_n121";

    explicit w4_z05_n121(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

private:
    Ref m_winPanel;
    Ref m_winVideo;
};

class w4_z05_n130 final : public VudurirBehaviour {
public:
    static constexpr std::string_view kKey = "w4_z05_n130";
    static constexpr float kFirstVisitFieldOfView = 71.0f;

    explicit w4_z05_n130(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;
    void Stop() override;

private:
    Ref m_zizurodoPanel;
    RefList m_zizurodoPanelState;
    Ref m_zizurodoHere;
    Ref m_firstTime;
    Ref m_keySolved;
    Ref m_toN131;
};

class w4_z05_stenope final : public VudurirBehaviour {
public:
    static constexpr std::string_view kKey = "w4_z05_stenope";

    explicit w4_z05_stenope(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

    // The projection's yaw at pinhole position p (0..1): linear from the
    // start yaw to the middle one over the first half, on to the end yaw
    // over the second.
    static float YawAt(float p, float start, float mid, float end);
    // The position last read, in 0..1.
    float Position() const { return m_position; }

private:
    // The saved position in 0..1: a value outside, or no number, would turn
    // the projector past its ends and run the rail off its range.
    float ReadPosition() const;

    Ref m_positionVariable;
    Ref m_irrigationClosed;
    Ref m_panel;
    Ref m_video;
    Ref m_rail;
    float m_pitch = 0.0f;
    float m_yawStart = 0.0f;
    float m_yawMid = 0.0f;
    float m_yawEnd = 0.0f;
    float m_position = 0.0f;
};

}  // namespace vt
