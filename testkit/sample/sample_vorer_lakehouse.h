#pragma once
// Vorer's lakehouse close-up nodes of the sample installation, which follow
// the live variables (the canvas lifted and the notebook open are the saved
// game's to set):
//   w2_z06_n090  the canvas: its panel, the swaying and lifting videos, its
//                rail and grab node, the ways to n092 and n094 (the node's
//                left and right hotspots), the lifted frame's key
//   w2_z06_n120  the chest: its panel and video, a rail of
//                kSampleChestRailPoints points, the way to n121 (the right
//                hotspot), the open frame's key
//   w2_z06_n170  the telescope and the notebook: their panels and videos,
//                the notebook's rail, the way to n171 (the left hotspot),
//                the risen frame's key
//   w2_z06_n180  the telescope view: the zoom-in and zoom-back interpolators
//                (kSampleTelescopeFov to kSampleTelescopeZoomedFov), the
//                lens and highlight link nodes, the view's limits
// Their plain neighbours w2_z06_n093 and w2_z06_n121 are nodes of the
// sample with nothing of their own. Written with the sample's node content
// writer (sample_node_content.h), item prefix "vorer_lake_", and loaded by
// the node loader.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "testkit/m4b_writer.h"

namespace vt::testkit {

inline constexpr std::string_view kSampleLakehouseCanvasNode = "w2_z06_n090";
inline constexpr std::string_view kSampleLakehouseChestNode = "w2_z06_n120";
inline constexpr std::string_view kSampleLakehouseTelescopeNode = "w2_z06_n170";
inline constexpr std::string_view kSampleLakehouseTelescopeViewNode = "w2_z06_n180";
inline constexpr std::uint32_t kSampleLakehouseVideoFrames = 30;
inline constexpr std::uint32_t kSampleCanvasLiftedFrame = 21;
inline constexpr std::uint32_t kSampleChestOpenFrame = 26;
inline constexpr std::uint32_t kSampleTelescopeRisenFrame = 12;
inline constexpr std::size_t kSampleChestRailPoints = 5;
inline constexpr float kSampleTelescopeFov = 90.0f;
inline constexpr float kSampleTelescopeZoomedFov = 30.0f;
inline constexpr std::uint32_t kSampleTelescopeZoomMilliseconds = 400;
// The telescope view's limits: pitch, then yaw.
inline constexpr float kSampleTelescopeLimits[] = {-15.0f, 15.0f, 60.0f, 120.0f};

std::vector<std::string_view> SampleVorerLakehouseNodeNames();
// The object items AddSampleVorerLakehouseNode adds to any of the nodes, in load order.
std::vector<std::string> SampleVorerLakehouseItems();
// The files of the node `nodeName` (one of SampleVorerLakehouseNodeNames) into its files.
void AddSampleVorerLakehouseNode(std::vector<M4BFile>& nodeFiles, const std::string& nodeName);

}  // namespace vt::testkit
