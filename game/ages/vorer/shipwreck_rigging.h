#pragma once
// More of the shipwreck, each node acting when it is activated:
//
//   w2_z01_n170     the rigging: one arrangement when the player has just
//                   come up from node w2_z01_n171, the other otherwise, with
//                   the matching way onwards open; sails and ropes move only
//                   at the highest animation level
//   w2_z01_n140     the trap, shown opening or closing by the trap's state,
//                   and the chime, always moving
//   w2_z01_n150     the scavenger, there on the first visit and by chance
//                   after, blocking the way to w2_z01_n160
//   w2_z01_tangage  the ship's rocking: a looping interpolator from
//                   activation to deactivation, its value turned into the
//                   rocking angle
//
// None of them writes a game-state variable.

#include <array>
#include <cstddef>
#include <memory>
#include <string_view>

#include "core/animation/interpolator_object.h"
#include "core/loading/node_location.h"
#include "core/math/math_vector.h"
#include "game/ages/vorer/shipwreck_machines.h"

namespace vt {

class w2_z01_n170 final : public ShipwreckNode {
public:
    static constexpr std::string_view kKey = "w2_z01_n170";
    static constexpr std::size_t kRopes = 5;
    static constexpr std::size_t kRopeStates = 2;
    static constexpr std::size_t kLatchStates = 2;
    static constexpr std::size_t kWinchStates = 3;
    static constexpr std::size_t kWeights = 2;
    static constexpr std::size_t kWeightStates = 3;
    static constexpr std::size_t kPulleys = 2;
    static constexpr std::size_t kPulleyStates = 2;
    static constexpr std::size_t kFirstSailStates = 4;
    static constexpr std::size_t kSails = 9;
    static constexpr std::size_t kSailStates = 3;
    // Where the player comes from for the raised arrangement.
    static constexpr TVNodeLocation kArrivalFrom{2, 1, 171};

    explicit w2_z01_n170(const TVBehaviourContext& context);
    void BindReferences() override;
    void Activate() override;

    bool Arrived() const { return m_arrived; }

private:
    void ShowArrival(bool animate);
    void ShowStay(bool animate);
    // VideoSetLooping true then VideoPlay, at the highest animation level only.
    static void LoopAndPlay(TVBase* video, bool animate);

    TVBase* Rope(std::size_t rope, std::size_t state) const;
    TVBase* Weight(std::size_t weight, std::size_t state) const;
    TVBase* Pulley(std::size_t pulley, std::size_t state) const;
    TVBase* Sail(std::size_t sail, std::size_t state) const;

    std::unique_ptr<TVLinkNodeRef> m_winch_hs;
    std::unique_ptr<TVRailRef> m_winch_rail;
    Refs<TVVideoSurfaceRef, kRopes> m_corde_panel;
    std::unique_ptr<TVVideoSurfaceRef> m_loquet_panel;
    std::unique_ptr<TVVideoSurfaceRef> m_winch_panel;
    Refs<TVVideoSurfaceRef, kWeights> m_poids_panel;
    Refs<TVVideoSurfaceRef, kPulleys> m_roulette_panel;
    std::unique_ptr<TVVideoSurfaceRef> m_voile1_panel;
    Refs<TVVideoSurfaceRef, kSails> m_voile_panel;
    Refs<TVVideoSurfaceRef, kRopes> m_rope_panel;
    Refs<TVBaseRef, kRopes * kRopeStates> m_corde_panel_video;
    Refs<TVBaseRef, kLatchStates> m_loquet_panel_video;
    Refs<TVBaseRef, kWinchStates> m_winch_panel_state;
    Refs<TVBaseRef, kWeights * kWeightStates> m_poids_panel_video;
    Refs<TVBaseRef, kPulleys * kPulleyStates> m_roulette_panel_video;
    Refs<TVBaseRef, kFirstSailStates> m_voile1_panel_video;
    Refs<TVBaseRef, kSails * kSailStates> m_voile_panel_video;
    Refs<TVBaseRef, kRopes> m_rope_panel_video;
    std::unique_ptr<TVHotspotRef> m_h_to_w2_z01_n160;
    std::unique_ptr<TVHotspotRef> m_h_to_w2_z01_n171;
    bool m_arrived = false;
};

class w2_z01_n140 final : public ShipwreckNode {
public:
    static constexpr std::string_view kKey = "w2_z01_n140";
    static constexpr std::string_view kTrapPath = "global.state.dozivaz_general.shipwreck_piege_ouvert";

    explicit w2_z01_n140(const TVBehaviourContext& context);
    void BindReferences() override;
    void Activate() override;

private:
    std::unique_ptr<TVVideoSurfaceRef> m_piege_panel;
    std::unique_ptr<TVVideoSurfaceRef> m_chime_panel;
    std::unique_ptr<TVBaseRef> m_piegeOuvre_panel_video;
    std::unique_ptr<TVBaseRef> m_piegeFerme_panel_video;
    std::unique_ptr<TVBaseRef> m_chime_panel_video;
    // Made afresh by each activation.
    std::unique_ptr<TVVariableRef> m_trap;
};

class w2_z01_n150 final : public ShipwreckNode {
public:
    static constexpr std::string_view kKey = "w2_z01_n150";
    static constexpr std::size_t kScavengerVideos = 4;

    explicit w2_z01_n150(const TVBehaviourContext& context);
    void BindReferences() override;
    void Activate() override;

private:
    std::unique_ptr<TVVideoSurfaceRef> m_scav3_panel;
    Refs<TVBaseRef, kScavengerVideos> m_scav3_panel_video;
    std::unique_ptr<TVHotspotRef> m_hotspotTo160;
    std::unique_ptr<TVVariableRef> m_firstTimeInNode_variable;
    float m_purcentOfScavThere = 0;
};

class w2_z01_tangage final : public ShipwreckNode {
public:
    static constexpr std::string_view kKey = "w2_z01_tangage";
    // The rocking's largest angle, 20 degrees, whatever the data says.
    static constexpr float kMaxAngle = 0.34906584f;

    explicit w2_z01_tangage(const TVBehaviourContext& context);
    void BindReferences() override;
    void Activate() override;
    void Deactivate() override;

    // What goes to the ship's rocking: the axis, around the vertical by the
    // yaw (zero once deactivated), and the angle of the last value.
    const Vector3& RockingAxis() const { return m_rockingAxis; }
    float RockingAngle() const { return m_rockingAngle; }

private:
    void OnValue(TVInterpolatorValueKind kind, const void* value);

    std::unique_ptr<TVInterpolatorRef> m_interpolator;
    float m_maxAngle = 0;
    float m_yawAxeRotation = 0;
    Vector3 m_rockingAxis{};
    float m_rockingAngle = 0;
};

}  // namespace vt
