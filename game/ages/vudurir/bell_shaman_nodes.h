#pragma once
// Vudurir's zone 03, the shamans' village: the bell that plays itself on each
// ring ("w4_z03_bell"), the nodes a shaman may stand at ("w4_z03_n010" who
// greets, "w4_z03_n020" who rings the bells with a rope and counts the rings,
// "w4_z03_n090" who feeds the butterflies from a bowl), a pair of panels on
// a rail ("w4_z03_n021") and the temple's way in, open only to the player
// whose personality test chose this temple's guide ("w4_z03_temple").

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/ages/vudurir/vudurir_behaviour.h"

namespace vt {

class w4_z03_bell final : public VudurirBehaviour {
public:
    static constexpr std::string_view kKey = "w4_z03_bell";

    explicit w4_z03_bell(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

private:
    void OnRing();

    Ref m_bellPanel;
    Ref m_bellVideo;
    Ref m_ringBellAi;
};

class w4_z03_n010 final : public VudurirBehaviour {
public:
    static constexpr std::string_view kKey = "w4_z03_n010";

    explicit w4_z03_n010(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

private:
    Ref m_shamanPanel;
    Ref m_shamanPanelState;
    Ref m_isShaman;
    Ref m_moveShamanToNode20;
};

class w4_z03_n020 final : public VudurirBehaviour {
public:
    static constexpr std::string_view kKey = "w4_z03_n020";
    static constexpr std::size_t kHalves = 2;
    static constexpr std::size_t kBells = 2;
    // Where the shaman's textures pass a pull of the rope.
    static constexpr std::array<std::uint32_t, 5> kRingFrames = {42, 250, 420, 570, 770};
    // The rings that come back to the first.
    static constexpr std::int32_t kRingCycle = 5;

    explicit w4_z03_n020(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

private:
    void OnRingFrame(TVBase* texture, std::int32_t frame);
    std::uint32_t KeyFrame(const RefList& frames, std::size_t which) const;

    Ref m_isShaman;
    Ref m_corde;
    Ref m_cordeStatic;
    RefList m_shamanPanel;
    RefList m_shamanPanelState;
    RefList m_bellPanel;
    RefList m_bellVideo;
    // The start frames of the second to fifth ring.
    std::array<RefList, 4> m_clocheKf;
};

class w4_z03_n021 final : public VudurirBehaviour {
public:
    static constexpr std::string_view kKey = "w4_z03_n021";

    explicit w4_z03_n021(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

private:
    RefList m_panel;
    RefList m_video;
    Ref m_rail;
};

class w4_z03_n090 final : public VudurirBehaviour {
public:
    static constexpr std::string_view kKey = "w4_z03_n090";
    static constexpr std::size_t kHotspots = 3;

    explicit w4_z03_n090(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

private:
    RefList m_shamanPanel;
    RefList m_shamanPanelState;
    RefList m_hotSpot;
    Ref m_panelBol;
    Ref m_stateBol;
    Ref m_isShaman;
    Ref m_isShamanFirstTime;
};

class w4_z03_temple final : public VudurirBehaviour {
public:
    static constexpr std::string_view kKey = "w4_z03_temple";

    explicit w4_z03_temple(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

private:
    Ref m_testDone;
    Ref m_testResult;
    Ref m_subNodeHotspot;
    std::int8_t m_guideAtNode = 0;
};

}  // namespace vt
