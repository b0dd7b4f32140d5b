#pragma once
// The meshes every node of the sample installation shows, made with the mesh,
// effect and animation writers: a textured, lit quad, a skinned strip whose
// tip a looping clip swings, and a quad of two materials, each placed in view
// of the camera at rest.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/math/math_matrix.h"
#include "testkit/m4b_writer.h"

namespace vt::testkit {

struct SampleMeshes {
    // Resources for the node's object list, as it names them ("/node/...",
    // without ".bin"): the skinned mesh's animated hierarchy and the clip
    // group that plays it.
    std::vector<std::string> objects;
    // The mesh drawables (type 3) that put the three geometry files into the
    // node, to be listed after `objects`, in the order of geometryFiles.
    std::vector<std::string> drawables;
    // The geometry files ("atlas::Node" in external object files of version
    // 14), archive paths below the node's archive: a textured, lit mesh; a
    // skinned mesh whose two bones the clip moves; a mesh of two render
    // tasks, one per material.
    std::vector<std::string> geometryFiles;
};
// The files of the sample meshes, added to the files of the node of that name
// ("w1_z01_n010"; the clip group finds the hierarchy by the node's dotted
// path). The node loader loads the objects once the object list names them,
// the hierarchy first; a mesh drawable loads the geometry files.
SampleMeshes AddSampleMeshes(std::vector<M4BFile>& nodeFiles, std::string_view nodeName);

// Where the sample's drawables place the geometry files (in the order of
// geometryFiles): upright quads facing the view camera at rest, which stands
// at the origin looking along +Y with +Z up, six units ahead and below the
// middle of the view.
Matrix SampleMeshPlacement(std::size_t index);

// The names of the parts of the sample meshes, for tests.
inline constexpr std::string_view kSampleLitMeshFile = "geometry/lit_mesh.bin";
inline constexpr std::string_view kSampleSkinnedMeshFile = "geometry/skinned_mesh.bin";
inline constexpr std::string_view kSampleTwoMaterialMeshFile = "geometry/two_material_mesh.bin";
inline constexpr std::string_view kSampleSkeletonObject = "objects/skeleton.bin";
inline constexpr std::string_view kSampleClipGroupObject = "objects/skeleton_copies.bin";
inline constexpr std::string_view kSampleBoneNames[2] = {"bone_base", "bone_tip"};
inline constexpr std::string_view kSampleClipName = "sway";

}  // namespace vt::testkit
