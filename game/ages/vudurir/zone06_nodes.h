#pragma once
// Vudurir's zone 06 beside the shaft and the workshop: the drawbridge seen
// from its two ends with the winch ("w4_z06_n010", "w4_z06_n020",
// "w4_z06_n140"), the memories door ("w4_z06_n060"), the trap door to node
// 190 with its handle and Dozivaz's scene ("w4_z06_n160", "w4_z06_n161"),
// Viduzi and the memory globe ("w4_z06_n200"), the masks and the final
// levers ("w4_z06_n210"), a look at the globe with the yaw held
// ("w4_z06_n220"), Revavo after the explosion ("w4_z06_n230") and the crank
// ("w4_z06_n240"). Each shows, when its node has loaded, what the game state
// says; only the trap door's node owns an object, its transition.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "game/ages/vudurir/vudurir_behaviour.h"

namespace vt {

class TransitionBehaviour;

// A node of the zone: the steps its classes share.
class TVVudurirZone06Node : public VudurirBehaviour {
protected:
    explicit TVVudurirZone06Node(const TVBehaviourContext& context);

    // Show on the panel when it exists, with a warning when it does not.
    void ShowOn(TVBaseRef& panel, TVBaseRef& source) const;
    void Disable(TVBaseRef& hotspot) const;
    void Disable(RefList& hotspots, std::initializer_list<std::size_t> which) const;
    // The drawable's own visible flag, which the node data set.
    void SetGlobeVisible(TVBaseRef& globe, bool visible) const;
    void StartInterpolator(TVBaseRef& interpolator) const;
    static void ToFraction(TVBaseRef& video, float t);
    std::int32_t ReadS32(TVBaseRef& variable) const;
};

class w4_z06_n010 final : public TVVudurirZone06Node {
public:
    static constexpr std::string_view kKey = "w4_z06_n010";

    explicit w4_z06_n010(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

private:
    Ref m_bridgeUp;
    Ref m_pontPanel;
    RefList m_pontPanelState;
};

class w4_z06_n020 final : public TVVudurirZone06Node {
public:
    static constexpr std::string_view kKey = "w4_z06_n020";

    explicit w4_z06_n020(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

private:
    Ref m_pontPanel;
    Ref m_pontDescendVideo;
    Ref m_bobinePanel;
    Ref m_bobinePanelState;
    Ref m_bobineRail;
    Ref m_toN140;
    Ref m_bridgeUp;
    Ref m_bathyState;
    Ref m_bathyPanel;
    RefList m_bathyPanelState;
};

class w4_z06_n140 final : public TVVudurirZone06Node {
public:
    static constexpr std::string_view kKey = "w4_z06_n140";

    explicit w4_z06_n140(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

private:
    Ref m_bridgeUp;
    Ref m_layerDefault;
    Ref m_toN020;
    std::string m_bridgeDown;
    std::string m_bridgeRaised;
};

class w4_z06_n060 final : public TVVudurirZone06Node {
public:
    static constexpr std::string_view kKey = "w4_z06_n060";

    explicit w4_z06_n060(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

private:
    Ref m_dreamworldVisited;
    Ref m_puzzleSolved;
    Ref m_doorHotspot;
    RefList m_puzzleHotspot;
    std::array<std::string, 2> m_state;
    Ref m_animRoot;
    Ref m_animClip;
};

class w4_z06_n160 final : public TVVudurirZone06Node {
public:
    static constexpr std::string_view kKey = "w4_z06_n160";
    static constexpr std::string_view kTransitionName = "tr_to_w4_z06_n190";

    explicit w4_z06_n160(const TVBehaviourContext& context);
    ~w4_z06_n160() override;
    void BindMembers() override;
    void Start() override;

    TransitionBehaviour& Transition() const { return *m_transition; }

private:
    Ref m_trappePanel;
    Ref m_trappeVideo;
    Ref m_poigneePanel;
    Ref m_poigneePanelState;
    Ref m_leverPulled;
    Ref m_layer;
    std::array<std::string, 2> m_state;
    std::unique_ptr<TransitionBehaviour> m_transition;
};

class w4_z06_n161 final : public TVVudurirZone06Node {
public:
    static constexpr std::string_view kKey = "w4_z06_n161";

    explicit w4_z06_n161(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

private:
    Ref m_achPanel;
    RefList m_achPanelState;
    Ref m_cinematicPlayed;
    Ref m_leverPulled;
};

class w4_z06_n200 final : public TVVudurirZone06Node {
public:
    static constexpr std::string_view kKey = "w4_z06_n200";
    static constexpr std::size_t kViduziVideos = 5;

    explicit w4_z06_n200(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

private:
    Ref m_yeePanel;
    RefList m_yeePanelState;
    Ref m_visits;
    Ref m_firstTime;
    Ref m_viduziDead;
    Ref m_dreamState;
    Ref m_globe;
    Ref m_globeInterpolator;
};

class w4_z06_n210 final : public TVVudurirZone06Node {
public:
    static constexpr std::string_view kKey = "w4_z06_n210";
    static constexpr std::size_t kLiveVideos = 6;
    static constexpr std::size_t kBulbs = 4;
    static constexpr std::int32_t kBulbLayer = 3;
    // The final puzzle's state that hides the globe.
    static constexpr std::int32_t kFinalGlobeGone = 2;
    static constexpr std::array<std::string_view, 3> kSounds{
        "shared.sound.Amb_TO_Kitchen_RT_LP", "shared.sound.Amb_TO_Night_Ins_Far_LP",
        "shared.sound.Amb_TO_Wind_Night_LP"};

    explicit w4_z06_n210(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;
    void Tick() override;

private:
    RefList m_livePanel;
    RefList m_livePanelState;
    RefList m_railPanel;
    RefList m_railPanelState;
    RefList m_rail;
    RefList m_hotSpots;
    Ref m_firstTime;
    Ref m_viduziDead;
    Ref m_finalPuzzle;
    Ref m_black;
    Ref m_globe;
    Ref m_globeInterpolator;
    RefList m_bulbs;
    // Kept as the game keeps them, never played.
    RefList m_ambience;
};

class w4_z06_n220 final : public TVVudurirZone06Node {
public:
    static constexpr std::string_view kKey = "w4_z06_n220";
    static constexpr float kYawMin = 90.0f;
    static constexpr float kYawMax = 270.0f;

    explicit w4_z06_n220(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;
    void Stop() override;

private:
    Ref m_dreamState;
    Ref m_globe;
    Ref m_globeInterpolator;
};

class w4_z06_n230 final : public TVVudurirZone06Node {
public:
    static constexpr std::string_view kKey = "w4_z06_n230";
    static constexpr std::size_t kHotspots = 4;

    explicit w4_z06_n230(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

private:
    Ref m_firstTime;
    Ref m_explosion;
    Ref m_personalityDone;
    Ref m_revavoPanel;
    Ref m_revavoPanelState;
    RefList m_hotSpots;
    float m_minPitch = 0.0f;
};

class w4_z06_n240 final : public TVVudurirZone06Node {
public:
    static constexpr std::string_view kKey = "w4_z06_n240";
    static constexpr float kCrankPitch = 90.0f;

    explicit w4_z06_n240(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

private:
    Ref m_manivellePanel;
    Ref m_manivelleVideo;
    Ref m_railPoignee;
};

}  // namespace vt
