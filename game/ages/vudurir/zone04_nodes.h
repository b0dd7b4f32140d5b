#pragma once
// Vudurir's zone 04 from the mouth to the dream world's entrance: the mouth
// ("w4_z04_mouth", bound and idle), the first live-action scene played full
// screen through a transition object, Revavo at the bathysphere or Zezuzu
// ("w4_z04_n020"), the shaman and the two-leaf door ("w4_z04_n050"), the
// shaman on his way ("w4_z04_n090"), the shaman after the guides' puzzle
// ("w4_z04_n200") and the entrance, which limits the camera while the player
// stands there ("w4_z04_n230").

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "game/ages/vudurir/vudurir_behaviour.h"

namespace vt {

class TransitionBehaviour;

class w4_z04_mouth final : public VudurirBehaviour {
public:
    static constexpr std::string_view kKey = "w4_z04_mouth";

    explicit w4_z04_mouth(const TVBehaviourContext& context);
    void BindMembers() override;
};

class w4_z04_n020 final : public VudurirBehaviour {
public:
    static constexpr std::string_view kKey = "w4_z04_n020";
    static constexpr std::size_t kHotspots = 3;
    static constexpr float kRevavoPitch = -9.9f;
    static constexpr float kRevavoYaw = 357.8f;
    static constexpr float kSceneSpeed = 0.5f;

    explicit w4_z04_n020(const TVBehaviourContext& context);
    ~w4_z04_n020() override;
    void BindMembers() override;
    void Start() override;
    void Stop() override;

    // The scene's transition object; nil before a scene is prepared.
    TransitionBehaviour* Transition() const { return m_transition.get(); }

private:
    void PrepareScene(TVBaseRef& panel, TVBaseRef& video, std::string_view name, bool turnCamera);

    Ref m_revavoPanel;
    Ref m_revavoPanelState;
    Ref m_shamanPanel;
    Ref m_shamanPanelState;
    RefList m_hotSpots;
    Ref m_bathysphereBroken;
    Ref m_shamanHere;
    Ref m_shamanFirstTime;
    std::unique_ptr<TransitionBehaviour> m_transition;
    // A scene paused the mouse and switched groups off: leaving undoes it.
    bool m_sceneShown = false;
};

class w4_z04_n050 final : public VudurirBehaviour {
public:
    static constexpr std::string_view kKey = "w4_z04_n050";
    static constexpr std::size_t kLeaves = 2;
    static constexpr std::size_t kLeafViews = 3;
    static constexpr std::size_t kHotspots = 4;

    explicit w4_z04_n050(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;
    void Stop() override;

private:
    Ref m_shamanPart1Panel;
    Ref m_shamanPart1PanelState;
    Ref m_dreamSolved;
    Ref m_shamanFirstTime;
    Ref m_doorOpen;
    RefList m_doorPanel;
    RefList m_doorPanelState;
    RefList m_hotSpots;
    // The lower pitch limit found at Start; none before one.
    bool m_remembered = false;
    float m_pitchMin = 0.0f;
};

class w4_z04_n090 final : public VudurirBehaviour {
public:
    static constexpr std::string_view kKey = "w4_z04_n090";
    static constexpr std::int32_t kPart1Group = 3;

    explicit w4_z04_n090(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

private:
    Ref m_panelPart1;
    Ref m_panelPart2;
    Ref m_videoPart1;
    Ref m_videoPart2Loop;
    Ref m_toN091;
    Ref m_toN092;
    Ref m_shamanHere;
    Ref m_shamanFirstTime;
};

class w4_z04_n200 final : public VudurirBehaviour {
public:
    static constexpr std::string_view kKey = "w4_z04_n200";
    static constexpr std::size_t kHotspots = 4;

    explicit w4_z04_n200(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

private:
    Ref m_shamanPanel;
    Ref m_shamanPanelState;
    RefList m_hotSpots;
    Ref m_guidesSolved;
    Ref m_shamanFirstTime;
    Ref m_layerDefault;
    std::string m_maskLowered;
};

class w4_z04_n230 final : public VudurirBehaviour {
public:
    static constexpr std::string_view kKey = "w4_z04_n230";

    explicit w4_z04_n230(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;
    void Stop() override;

private:
    Ref m_dreamFinished;
    Ref m_layerDefault;
    std::string m_maskLowered;
    float m_minPitch = 0.0f;
    float m_maxPitch = 0.0f;
    float m_minYaw = 0.0f;
    float m_maxYaw = 0.0f;
};

}  // namespace vt
