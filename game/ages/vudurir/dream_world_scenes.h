#pragma once
// The staged scenes of Vudurir's dream world: the dream world itself
// ("w4_dreamworld": the light guide, the background, the five travellers and
// their particles, the memories' animations) and the final confrontation
// ("w4_dreamworld_final_part_a": the light guide, Revavo and Viduzi with
// their cores, the black holes, the swooshes and the white flash). At every
// node load everything starts hidden, its interpolators stopped and its
// animations rewound: the node's command blocks and scripts reveal and
// animate the scene afterwards. The two characters' cores are left running
// while hidden, so their particles are under way when a script shows them.

#include <array>
#include <cstddef>
#include <string_view>

#include "game/ages/vudurir/vudurir_behaviour.h"

namespace vt {

// What both scenes share: the light guide (its drawable and mask, four spark
// systems, the two nodes its orbitals turn about) and the small steps the
// set-up is written in.
class DreamSceneBehaviour : public VudurirBehaviour {
protected:
    using VudurirBehaviour::VudurirBehaviour;

    void BindLightGuide();
    void HideLightGuide() const;

    // Hidden, and its particles no longer simulated.
    void HideAndHalt(TVBaseRef& system) const;
    void HideSystem(TVBaseRef& system) const { SetVisible(system, false); }
    // The scene node a node drawable draws, hidden.
    void HideNode(TVBaseRef& drawable) const;
    void StopInterpolator(TVBaseRef& interpolator) const;
    // The clip applied to the animation object, its time at 0, stopped.
    void Rewind(TVBaseRef& animation, TVBaseRef& clip) const;
    // Running while hidden: simulated, added over what lies behind, orbiting
    // far out.
    void PrepareCore(TVBaseRef& system) const;

private:
    Ref m_lightGuide;
    Ref m_lightGuideMask;
    std::array<Ref, 4> m_sparks;
    std::array<Ref, 2> m_orbitalPositions;
};

class w4_dreamworld final : public DreamSceneBehaviour {
public:
    static constexpr std::string_view kKey = "w4_dreamworld";

    // The set-up runs on the first frame of each node load, once.
    explicit w4_dreamworld(const TVBehaviourContext& context);
    void BindMembers() override;
    void Tick() override;

private:
    struct Traveller {
        Ref drawable;
        RefList systems;
        RefList emitDummies;
    };
    enum TravellerIndex : std::size_t { kQtips, kBlueGeo, kTeleport, kExploRect, kJauneBaveux, kTravellers };

    Ref m_lightGuideInterpolator;
    Ref m_backgroundFade;
    Ref m_memory01Interpolator;
    Ref m_memory02Interpolator;
    Ref m_background;
    Ref m_memoriesAnimMac;
    Ref m_memories02AnimMac;
    std::array<Traveller, kTravellers> m_travellers;
    Ref m_hotspotTeleport;
};

class w4_dreamworld_final_part_a final : public DreamSceneBehaviour {
public:
    static constexpr std::string_view kKey = "w4_dreamworld_final_part_a";
    static constexpr std::size_t kSwooshes = 5;

    explicit w4_dreamworld_final_part_a(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;
    // Hides Revavo's core once more on the first frame, then leaves the
    // frame event.
    void Tick() override;
    void Stop() override {}

private:
    Ref m_lightGuideInterpolator;
    Ref m_lightGuideSparkInterpolator;
    Ref m_revavoInterpolator;
    Ref m_background;
    Ref m_whiteFlash;
    Ref m_revavoAnim;
    Ref m_revavoBody;
    Ref m_revavoCore;
    Ref m_viduziCore;
    Ref m_revavoAppear;
    Ref m_revavoLoiter;
    Ref m_viduziAnim;
    Ref m_viduziDie;
    Ref m_blackHoleGood;
    Ref m_blackHoleGoodClip;
    Ref m_blackHoleBad;
    RefList m_swooshes;
};

}  // namespace vt
