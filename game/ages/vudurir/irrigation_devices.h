#pragma once
// Vudurir's irrigation network as the nodes that show it: device 3's cart
// and gears ("w4_z01_n070"), device 1 and the wheels of streams 7 to 9
// ("w4_z02_n160"), device 2's cart, traps, rope and jacks ("w4_z02_n190",
// "w4_z02_n200", "w4_z02_n290", "w4_z02_n300") and device 4's wheel beside
// the age key ("w4_z05_n120").
//
// The whole network is fourteen game-state variables, which the base binds
// for every node: a state per device (device 2 has a second for its block)
// and a flag per stream. The base keeps a copy of each, refreshed whenever
// the variable changes; a node reads the copies when it has loaded, so a
// change shows the next time a node of the family loads. The network's
// numbers mean what they mean on the Vudurir tab (vudurir_irrigation.h); a
// number outside them changes nothing of what it would choose, with a
// warning, and streams that disagree with the devices are shown as they are.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/model/state_rules/vudurir_irrigation.h"
#include "game/ages/vudurir/vudurir_behaviour.h"

namespace vt {

class TVValue;

class TVudurirIrrigationNode : public VudurirBehaviour {
public:
    // The copies, as the children read them.
    std::uint8_t Device1() const { return m_device1; }
    std::uint8_t Device2() const { return m_device2; }
    std::uint8_t Device2Block() const { return m_device2Block; }
    std::uint8_t Device3() const { return m_device3; }
    std::uint8_t Device4() const { return m_device4; }
    // Stream 1 to 9.
    bool Stream(int number) const;

    // Binds the fourteen variables and hears each one's changes; a member
    // naming no variable (or one without a cell) is heard of never and
    // reads 0.
    void BindMembers() override;
    // Every copy read afresh.
    void Start() override;
    void Stop() override {}

protected:
    // Start on the node-loaded event, Stop on the node-leaving one.
    explicit TVudurirIrrigationNode(const TVBehaviourContext& context);

    // The variables themselves, for the steps that read one directly.
    TVBaseRef& Device3Variable() { return *m_variables[kDevice3]; }
    TVBaseRef& Device4Variable() { return *m_variables[kDevice4]; }

private:
    enum Variable : std::size_t { kDevice1, kDevice2, kDevice2Block, kDevice3, kDevice4, kStream1, kVariableCount };
    static constexpr std::size_t kDeviceVariables = kStream1;

    const TVValue* CopyCell(std::size_t variable) const;
    void ReadCopy(std::size_t variable);
    void OnStateChanged(TVValue* cell);

    std::array<Ref, kDeviceVariables + vudurir_irrigation::kStreamCount> m_variables;
    std::uint8_t m_device1 = 0;
    std::uint8_t m_device2 = 0;
    std::uint8_t m_device2Block = 0;
    std::uint8_t m_device3 = 0;
    std::uint8_t m_device4 = 0;
    std::array<bool, vudurir_irrigation::kStreamCount> m_streams{};
};

// Device 3: the cart on its rail at the handle's point, the gear train and
// water flow of the side the handle feeds, and the panorama's water of
// streams 1 to 3.
class w4_z01_n070 final : public TVudurirIrrigationNode {
public:
    static constexpr std::string_view kKey = "w4_z01_n070";
    static constexpr std::size_t kSideVideos = 3;
    static constexpr std::size_t kRunning = 0;
    static constexpr std::size_t kStill = 2;

    explicit w4_z01_n070(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

private:
    void PlaceCart();

    RefList m_engInterDroitVideo;
    RefList m_engInterGaucheVideo;
    RefList m_fluxDroitVideo;
    RefList m_fluxGaucheVideo;
    Ref m_chariotPanel;
    Ref m_engInterDroitPanel;
    Ref m_engInterGauchePanel;
    Ref m_fluxDroitPanel;
    Ref m_fluxGauchePanel;
    Ref m_roueAubePanel;
    Ref m_transmissionPanel;
    Ref m_chariotVideo;
    Ref m_roueAubeVideo;
    Ref m_transmissionVideoLoop;
    Ref m_rChariot;
    Ref m_layerDefault;
    std::string m_layerR1offR2onR3on;
    std::string m_layerR1onR2onR3off;
    std::string m_layerR1onR2onR3on;
    Ref m_rightWaterSound;
    Ref m_leftWaterSound;
    Ref m_leftMechSound;
    Ref m_rightMechSound;
};

// Device 1's three parts, and with stream 7 the wheels, water and sound of
// stream 9.
class w4_z02_n160 final : public TVudurirIrrigationNode {
public:
    static constexpr std::string_view kKey = "w4_z02_n160";
    static constexpr std::size_t kWheels = 4;

    explicit w4_z02_n160(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

private:
    Ref m_eauDroitePanel;
    Ref m_irrig1DroitePanel;
    Ref m_irrig1GauchePanel;
    Ref m_irrig1MilieuPanel;
    Ref m_eauDroiteVideoLoop;
    RefList m_irrig1DroiteVideo;
    RefList m_irrig1GaucheVideo;
    RefList m_irrig1MilieuVideo;
    RefList m_rWheel;
    Ref m_layerDefault;
    std::string m_layerR7offR8offR9off;
    std::string m_layerR7onR8onR9on;
    std::string m_layerR7onR8onR9off;
    Ref m_waterFx;
    Ref m_waterR9Sound;
};

// Device 2's cart from node 190, and its traps and rope at the block.
class w4_z02_n190 final : public TVudurirIrrigationNode {
public:
    static constexpr std::string_view kKey = "w4_z02_n190";

    explicit w4_z02_n190(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

private:
    std::array<Ref, vudurir_irrigation::kCarriageStates> m_chariotTextures;
    Ref m_chariotPanel;
    Ref m_leftTrapPanel;
    Ref m_ropePanel;
    Ref m_rightTrapPanel;
    RefList m_leftTrapState;
    RefList m_ropeState;
    RefList m_rightTrapState;
};

// Device 2's three jacks, its trap doors and, while stream 3 runs, the water
// of streams 4 and 6.
class w4_z02_n200 final : public TVudurirIrrigationNode {
public:
    static constexpr std::string_view kKey = "w4_z02_n200";
    static constexpr std::size_t kJackPictures = 16;

    explicit w4_z02_n200(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

private:
    void ShowJacks();
    void ShowTrapsAndWater();

    Ref m_cric1Panel;
    Ref m_cric2Panel;
    Ref m_cric3Panel;
    RefList m_cric1Video;
    RefList m_cric2Video;
    RefList m_cric3Video;
    RefList m_cric2Static;
    Ref m_riviereDroitePanel;
    Ref m_riviereDroiteVideoLoop;
    Ref m_trappeDroitePanel;
    Ref m_trappeGauchePanel;
    RefList m_trappeDroiteVideo;
    RefList m_trappeGaucheVideo;
    RefList m_rPoignee;
    Ref m_waterLeftR4Fx;
    Ref m_waterRightR6Fx;
    Ref m_waterRightR6Sound;
};

// Device 2's cart from node 290: its travel video at the carriage's
// position and the rope at the block.
class w4_z02_n290 final : public TVudurirIrrigationNode {
public:
    static constexpr std::string_view kKey = "w4_z02_n290";
    static constexpr float kCartFps = 24.0f;

    explicit w4_z02_n290(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

private:
    Ref m_chariotPanel;
    Ref m_chariotVideo;
    Ref m_rRailDroite;
    Ref m_rRailGauche;
    Ref m_ropePanel;
    RefList m_ropeState;
};

// Device 2's cart and hook from node 300, the traps at the block, and the
// way to node 290 open while the cart is on the front side.
class w4_z02_n300 final : public TVudurirIrrigationNode {
public:
    static constexpr std::string_view kKey = "w4_z02_n300";

    explicit w4_z02_n300(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

private:
    void ShowCart();

    Ref m_chariotPanel;
    Ref m_crochetPanel;
    Ref m_leftTrapPanel;
    Ref m_rightTrapPanel;
    RefList m_chariotVideo;
    RefList m_crochetVideo;
    RefList m_leftTrapStatic;
    RefList m_rightTrapStatic;
    Ref m_hToN290;
    Ref m_rChariot;
};

// Device 4's wheel assembly and the age key beside it.
class w4_z05_n120 final : public TVudurirIrrigationNode {
public:
    static constexpr std::string_view kKey = "w4_z05_n120";
    static constexpr std::size_t kWheelRails = 4;
    static constexpr std::size_t kWaterVideos = 3;

    explicit w4_z05_n120(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

private:
    void ShowKey();
    void ShowWheels();

    Ref m_rouePanel;
    Ref m_rouePanelD;
    Ref m_rouePanelG;
    RefList m_roueVideo;
    RefList m_roueVideoD;
    RefList m_roueVideoG;
    Ref m_keyPanel;
    Ref m_keyTexture;
    Ref m_keyTextureFin;
    Ref m_isAgeKeySuccess;
    Ref m_ageKeyGone;
    Ref m_hToN121;
    Ref m_waterSfx;
    Ref m_mistSfx;
    RefList m_waterVideo;
    RefList m_rWheel;
};

}  // namespace vt
