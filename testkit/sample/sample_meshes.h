#pragma once
// The 3-D content every node of the sample installation shows, made with the
// mesh, effect and animation writers and drawn through the hierarchies that
// hold it:
// - a root node ("skeleton") whose frame carries a skinned strip and whose
//   looping clip swings the strip's tip, copied twice by an instanced clip
//   group ("skeleton_copies");
// - a link node ("zone_link") that brings in the hierarchy of the zone
//   "zone_a", which carries a textured, lit quad, copied twice by a link clip
//   group ("link_copies");
// - a hierarchy loader ("two_material_mesh") drawing a quad of two materials;
// - a hotspot hierarchy ("hotspots") with two hotspots, translucent quads.
// Each stands in view of the camera at rest; copies stand where their source
// does until a behaviour moves them.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/math/math_matrix.h"
#include "testkit/m4b_writer.h"

namespace vt::testkit {

struct SampleMeshes {
    // Resources for the node's object list, as it names them ("/node/...",
    // without ".bin"), in the order to load them: each copy group after the
    // hierarchy it copies.
    std::vector<std::string> objects;
};
// The files of the sample's 3-D content, added to the files of the node of
// that name ("w1_z01_n010"; the clip groups find their sources by the node's
// dotted paths).
SampleMeshes AddSampleMeshes(std::vector<M4BFile>& nodeFiles, std::string_view nodeName);

// A geometry file at `path` holding the quad of two materials (with its fill
// light) under a node of that name and local matrix, for more hierarchies of
// the same look.
M4BFile SampleTwoMaterialGeometry(std::string_view path, std::string_view nodeName, const Matrix& matrix);

// Where the sample places its quads: upright, facing the view camera at rest,
// which stands at the origin looking along +Y with +Z up, six units ahead.
// 0 the lit quad, 1 the skinned strip, 2 the quad of two materials, 3 and 4
// the hotspots.
Matrix SampleMeshPlacement(std::size_t index);

// The names of the sample's parts, for tests.
inline constexpr std::string_view kSampleLitMeshFile = "geometry/lit_mesh.bin";
inline constexpr std::string_view kSampleSkinnedMeshFile = "geometry/skinned_mesh.bin";
inline constexpr std::string_view kSampleTwoMaterialMeshFile = "geometry/two_material_mesh.bin";
inline constexpr std::string_view kSampleHotspotArchive = "hotspots.m4b";
inline constexpr std::string_view kSampleZone = "zone_a";
inline constexpr std::string_view kSampleSkeleton = "skeleton";
inline constexpr std::string_view kSampleSkeletonCopies = "skeleton_copies";
inline constexpr std::string_view kSampleZoneLink = "zone_link";
inline constexpr std::string_view kSampleLinkCopies = "link_copies";
inline constexpr std::string_view kSampleLoadedMesh = "two_material_mesh";
inline constexpr std::string_view kSampleHotspots = "hotspots";
inline constexpr std::array<std::string_view, 2> kSampleHotspotNames = {"hotspot_left", "hotspot_right"};
inline constexpr std::string_view kSampleBoneNames[2] = {"bone_base", "bone_tip"};
inline constexpr std::string_view kSampleClipName = "sway";
// The hotspots' colour, half transparent (red in the top byte, alpha in the
// low one).
inline constexpr std::uint32_t kSampleHotspotColour = 0xFFB00080;

}  // namespace vt::testkit
