#pragma once
// Vudurir's zone 02 nodes beside the irrigation: the arrival node
// ("w4_z02_n010", bound and idle), a wheel ("w4_z02_n110"), three views of
// device 2's cart ("w4_z02_n201" its hook as a panorama layer,
// "w4_z02_n210" with the right trap, "w4_z02_n220" alone), a chest that
// opens once the player has been in its sub-node ("w4_z02_n241") and a bed
// of small flowers that open and close at random for as long as the node
// is shown ("w4_z02_small_flowers").

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/ages/vudurir/vudurir_behaviour.h"

namespace vt {

class w4_z02_n010 final : public VudurirBehaviour {
public:
    static constexpr std::string_view kKey = "w4_z02_n010";

    explicit w4_z02_n010(const TVBehaviourContext& context);
    void BindMembers() override;
};

class w4_z02_n110 final : public VudurirBehaviour {
public:
    static constexpr std::string_view kKey = "w4_z02_n110";
    static constexpr std::size_t kWheelStates = 3;

    explicit w4_z02_n110(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

private:
    Ref m_wheelPanel;
    RefList m_wheelPanelState;
    Ref m_rightWheelPanel;
    Ref m_rightWheelPanelState;
    Ref m_wheelState;
};

class w4_z02_n201 final : public VudurirBehaviour {
public:
    static constexpr std::string_view kKey = "w4_z02_n201";

    explicit w4_z02_n201(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

private:
    Ref m_chariotState;
    Ref m_river3State;
    Ref m_layerDefault;
    // Left, centre, right; with stream 3 running and dry.
    std::string m_layers[3];
    std::string m_dryLayers[3];
};

class w4_z02_n210 final : public VudurirBehaviour {
public:
    static constexpr std::string_view kKey = "w4_z02_n210";
    static constexpr std::size_t kCartViews = 6;
    static constexpr std::size_t kTrapViews = 3;

    explicit w4_z02_n210(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

private:
    Ref m_chariotPanel;
    RefList m_chariotPanelState;
    Ref m_rightTrapPanel;
    RefList m_rightTrapPanelState;
    Ref m_chariotState;
    Ref m_trapState;
};

class w4_z02_n220 final : public VudurirBehaviour {
public:
    static constexpr std::string_view kKey = "w4_z02_n220";
    static constexpr std::size_t kCartViews = 6;

    explicit w4_z02_n220(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

private:
    Ref m_chariotPanel;
    RefList m_chariotPanelState;
    Ref m_chariotState;
};

class w4_z02_n241 final : public VudurirBehaviour {
public:
    static constexpr std::string_view kKey = "w4_z02_n241";

    explicit w4_z02_n241(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;
    void Stop() override;

    bool CameFromSubnode() const { return m_cameFromSubnode; }

private:
    Ref m_chestRail;
    Ref m_subnodeHotspot;
    Ref m_chestPanel;
    Ref m_chestPanelState;
    Ref m_chestPanelStateKf;
    std::string m_subnodeName;
    bool m_cameFromSubnode = false;
};

class w4_z02_small_flowers final : public VudurirBehaviour {
public:
    static constexpr std::string_view kKey = "w4_z02_small_flowers";
    static constexpr std::size_t kAnimations = 3;
    static constexpr float kClosingFps = 15.0f;

    explicit w4_z02_small_flowers(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

    std::size_t Animation() const { return m_animation; }
    bool Opening() const { return m_opening; }

private:
    // m_fpsMin plus a draw below the bounds' difference; m_fpsMin itself
    // when the bounds are equal or crossed.
    float DrawFps() const;
    std::uint32_t KeyFrame(std::size_t animation, std::size_t which) const;
    void Open();
    void OnFlowersStopped(TVBase* texture, std::uint32_t tag);

    Ref m_flowerPanel;
    Ref m_flowerPanelState;
    RefList m_flowerPanelStateKf;
    std::int32_t m_fpsMin = 0;
    std::int32_t m_fpsMax = 0;
    std::size_t m_animation = 0;
    bool m_opening = false;
};

}  // namespace vt
