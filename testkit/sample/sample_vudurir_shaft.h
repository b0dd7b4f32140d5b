#pragma once
// Vudurir's shaft and zone 02 view nodes of the sample installation:
// w4_z06_n070, n080, n110 and n250 (the shaft from above, the pump room, the
// gear room, inside the bathysphere), w4_z02_n210 (the cart and the right
// trap, with the small flowers "w4_z02_small_flowers"), w4_z02_n241 (the
// chest) and its sub-node w4_z02_n242, each with the panels, videos, rails,
// animated texture and key-frame variables its lines name, loaded by the
// node loader.
//
// Into each node's files, in load order:
//   video/vudurir_shaft.bik.alt  the timing of every video
//                                (kSampleShaftFrames frames)
//   shaft_<video>.bin            the node's videos and the flowers' texture
//   shaft_<panel>.bin            its panels, each showing the node's still
//   shaft_<rail>.bin             the rails (three points at 0, 0.5 and 1)
//   shaft_<kf>.bin               the key frames (s32)
//   ai/<key>/<key>.ai            each behaviour's member lines
// The lines take the bathysphere's and the irrigation's variables from the
// Vudurir tab's slots; the inflow from zone 02 is stream 7. The water
// surfaces are panels; the hotspots are not in the sample, so the lines do
// not name them. Level 5's layer state is the panorama's night layer, the
// others the day layer. The only sound is the gear room's drain
// (SampleVudurirShaftSounds).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "testkit/m4b_writer.h"

namespace vt::testkit {

inline constexpr std::uint32_t kSampleShaftFrames = 20;
inline constexpr std::string_view kSampleVudurirChestNode = "w4_z02_n241";
inline constexpr std::string_view kSampleVudurirChestSubnode = "w4_z02_n242";

std::vector<std::string_view> SampleVudurirShaftNodeNames();
// The object items AddSampleVudurirShaftNode adds to any of the nodes, in load order.
std::vector<std::string> SampleVudurirShaftItems();
void AddSampleVudurirShaftNode(std::vector<M4BFile>& nodeFiles, const std::string& nodeName);
std::vector<std::string> SampleVudurirShaftSounds(std::string_view nodeName);

}  // namespace vt::testkit
