#pragma once
// The particles that carry actors and burst where they die, in the sample
// node kSampleSwarmNode, made with the particle, animation, video and object
// writers:
//   a swarm: "aiorbitalbugs" hangs 5 copies of a small quad model
//   ("swarm_bugs") on a system of 3 slots orbiting in front of the view, with
//   an orbit point on a depth-writing panel and one on a link node; the
//   common bounding volumes give the model a sphere, so the bugs detach as
//   the view turns away and return when it comes back;
//   two actor groups: "aiorbitalactorgroups" hangs 3 and 2 more copies on a
//   system of 10 slots orbiting the up axis;
//   spawn on death: "aipsspawnondeath" bursts one of 3 clones of a spark
//   template wherever a falling drop of its source dies at the floor plane,
//   and runs a command block each time.
// Items are at the root of the node's archive, in load order.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "testkit/m4b_writer.h"

namespace vt::testkit {

inline constexpr std::string_view kSampleSwarmNode = "w1_z01_n020";
inline constexpr std::string_view kSampleSwarmSystem = "swarm_system";
inline constexpr std::string_view kSampleSwarmModel = "swarm_model";
inline constexpr std::string_view kSampleSwarmBugs = "swarm_bugs";
inline constexpr std::uint32_t kSampleSwarmBugCount = 5;
inline constexpr std::int32_t kSampleSwarmSlots = 3;
inline constexpr std::string_view kSampleSwarmBehaviour = "swarm";
inline constexpr std::string_view kSampleGroupsSystem = "swarm_groups_system";
inline constexpr std::string_view kSampleGroupsBehaviour = "swarm_groups";
inline constexpr std::string_view kSampleDeathSource = "spawn_drops";
inline constexpr std::string_view kSampleSparks = "sparks";
inline constexpr std::uint32_t kSampleSparkClones = 3;
inline constexpr std::string_view kSampleSparksBehaviour = "sparks_on_death";
// What a registry of the engine core's classes alone loads of it: the
// command block the deaths run.
inline constexpr std::size_t kSampleParticleActorCoreObjects = 1;
// The radius the common bounding volumes give the swarm's model.
inline constexpr float kSampleSwarmRadius = 0.3f;

// The model's key in the bounding volumes: "shared." and its name.
std::string SampleSwarmVolumeName();
// The items AddSampleParticleActors adds, in load order.
std::vector<std::string> SampleParticleActorItems();
// Adds them to the files of the swarm node.
void AddSampleParticleActors(std::vector<M4BFile>& nodeFiles, const std::string& nodeName);

}  // namespace vt::testkit
