#pragma once
// Vudurir's personality test in the sample installation, loaded by the node
// loader: the palm node w4_z03_n060 with the hand lines ("aihandlines"): its
// background, its glow and the six lines in four lengths each, as quad
// widgets; the guide node w4_z03_n070 and its adjacent node w4_z03_n080 with
// the three guides ("aiguidesmanager"), one place each: per kind ("fire",
// "water", "wind") a body, a flash flare and a hotspot (quad widgets), a
// fade interpolator and sparks (the wind's orbital system too, with its
// force), and the glow cue ("aigeometryfader") the flares top. The lines read the test's variables the Vudurir tab's personality
// dialog writes; the savegame stores the fire and water guides' places and
// leaves the wind's to be drawn (SampleVudurirGuidePlaces).
//
// Into each node's files, in load order:
//   personality_<widget>.bin   the palm's background, glow and
//                              "hand_line_<r>_<c>"; the guides' widgets
//   personality_<fade>.bin     the guides' fades
//   personality_<system>.bin   the guides' particle systems
//   ai/<key>/<key>.ai          the behaviour's member lines

#include <string>
#include <string_view>
#include <vector>

#include "testkit/m4b_writer.h"
#include "testkit/object_stream_writer.h"
#include "testkit/savegame_writer.h"

namespace vt::testkit {

inline constexpr std::string_view kSampleHandLinesNode = "w4_z03_n060";
inline constexpr std::string_view kSampleGuideNode = "w4_z03_n070";
inline constexpr std::string_view kSampleGuideAdjacentNode = "w4_z03_n080";

std::vector<std::string_view> SampleVudurirPersonalityNodeNames();
// The object items AddSampleVudurirPersonalityNode adds to any of the nodes, in load order.
std::vector<std::string> SampleVudurirPersonalityItems();
// Adds nothing to a node not listed.
void AddSampleVudurirPersonalityNode(std::vector<M4BFile>& nodeFiles, const std::string& nodeName);
// The shared objects every guide names, loaded in world 4: the two flare
// interpolators ("i_guide_flare_fade_in", "i_guide_flare_fade_out") and the
// guides' sound blocks ("snd_w4_guides_<kind>_guide_loop", "..._loop_stop",
// the water guide's "..._hide"), each a command block that leaves a mark.
std::vector<SpecialRule> SampleVudurirGuideSharedRules();
void AddSampleVudurirGuideSharedObjects(M4BFolder& shared);
// The guides' three stored places.
std::vector<SaveGroup> SampleVudurirGuidePlaces();

}  // namespace vt::testkit
