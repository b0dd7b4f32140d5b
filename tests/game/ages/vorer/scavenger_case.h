#pragma once
// Vorer's zone 07 scavengers and predator and zone 12 animals for behaviour
// tests, written as zone_case.h describes (videos of kZoneVideoFrames
// frames). The game state is the sample game's: the predator eating
// (state 2), one scavenger waiting (step 4), one flying (step 1), the zone
// neither visited first nor being left; the predator's pictures after its
// first visit; in the forest the herbivores there, the scavenger eating the
// fish, the fruit not on the floor.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tests/game/ages/vorer/zone_case.h"

namespace vt::gametest::vorer {

inline constexpr std::string_view kPredatorStatePath = "global.state.predator_scene.predator_states";
inline constexpr std::string_view kScavengerStatePath = "global.state.predator_scene.scavenger_states";
inline constexpr std::string_view kScavenger2StatePath = "global.state.predator_scene.scavenger2_states";
inline constexpr std::string_view kFirstVisit10Path = "global.state.predator_scene.first_time_in10";
inline constexpr std::string_view kFirstVisit60Path = "global.state.predator_scene.first_time_in60";
inline constexpr std::string_view kLeaveZonePath = "global.state.predator_scene.leave_zone";
inline constexpr std::string_view kQuitPredatorPath = "global.state.predator_scene.quit_predator";
inline constexpr std::string_view kHerbivoresPath = "global.state.z12.herbivores_there";
inline constexpr std::string_view kScavEatingPath = "global.state.z12.isScavEatingFish";
inline constexpr std::string_view kFruitOnFloorPath = "global.state.z12.isFruitOnFloor";
// The link nodes of "m_geo" in w2_z07_n060.
inline constexpr std::string_view kPredatorGeometries[] = {"geo_0", "geo_1"};

// The members of the sequence's steps 1..13, panel and video.
std::string_view StepPanel(std::uint32_t step);
std::string_view StepVideo(std::uint32_t step);

// The case of one class key, in its node (2/7/10, 2/7/20, 2/7/21, 2/7/60,
// 2/12/100, 2/12/130, 2/12/190).
BehaviourCase ScavengerCase(std::string_view key);
std::vector<std::string_view> ScavengerKeys();

bool PlayingNow(BehaviourTestBed& bed, std::string_view videoMember);

// How deep video ends nest: one listener hears each end before the
// behaviour's handler, one after, so an end heard inside another's handler
// shows as a depth of two.
struct EndDepth {
    void Enter(TVBase*);
    void Leave(TVBase*) { --depth; }
    int depth = 0;
    int deepest = 0;
    int ends = 0;
};

// The case loaded on a fresh bed with `depth` around the ends of the node's
// videos `objects` (object names).
std::unique_ptr<BehaviourTestBed> LoadedWatchingEnds(const BehaviourCase& c, const std::vector<std::string>& objects,
                                                     EndDepth& depth);

}  // namespace vt::gametest::vorer
