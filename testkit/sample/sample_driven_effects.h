#pragma once
// The sample's node of driven effects (kSampleDrivenNode), which brings its
// own object list: the sample meshes and particles, then
// - three video state machines on panels: "machine" (node 0 stays at its
//   idle loop with weight 0.6 or turns with 0.4, node 1 pauses
//   kSampleMachinePause ms), "machine_save" (the same, starting at the node
//   its u32 variable "machine_node" holds, 1) and "machine_kf" (type 3:
//   node 0 stays, each video played between the frames of "kf_first" and
//   "kf_last");
// - a colour controller of each variant, driven by the looping ramp "glow":
//   the alpha of the quad of two materials, the blend alpha and the vertex
//   alpha of the skeleton, the smoke's sprites;
// - a sequence fader of the four panels "fader_panel_<i>" on the s32
//   variable "fader_count" (kSampleFaderCount);
// - video markers on "marked_clip" at frames 2 and 5, whose blocks append
//   " marker_2" and " marker_5" to the Lua global "sample_marks";
// - the path "drift" of three waypoints (the skeleton, the quad of two
//   materials, the zone link) moving the panel "drift_panel", for the ages'
//   behaviours to build and run;
// - "w1_z01_drowsy" over the zone link (and the skeleton, which no set
//   takes), played by the interpolator "drowsy_fade".
// Every video's timing is one timing file of kSampleDrivenFrames frames at
// 15 fps.

#include <cstdint>
#include <string_view>
#include <vector>

#include "testkit/sample/sample_nodes.h"

namespace vt::testkit {

inline constexpr std::string_view kSampleDrivenNode = "w1_z01_n310";
inline constexpr std::uint32_t kSampleDrivenFrames = 8;
inline constexpr std::uint32_t kSampleMachinePause = 1500;
inline constexpr std::int32_t kSampleFaderCount = 2;
inline constexpr std::string_view kSampleDriftPath = "drift";

// Gives the node of that name in `nodes`, when there is one, its files.
void AddSampleDrivenEffects(std::vector<SampleNode>& nodes);

}  // namespace vt::testkit
