#pragma once
// 3-D content built in code for behaviour tests that deform, turn or take
// apart meshes: triangle lists of given positions with keyed user arrays,
// scene nodes ("atlas::Node") drawing them, and instanced clip groups that
// copy a hierarchy. The primitive context the lists are made with is the
// test's and must outlive them (declare it before the bed).
//
//   TVPrimitiveContext primitives;
//   gametest::BehaviourTestBed bed;
//   auto mesh = gametest::TriangleMesh(primitives, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
//   node.Objects([&](NodeBuilder& b) { b.NodeDrawable("water").AttachNode(gametest::MeshNode("w", kIdentityMatrix, {mesh})); });

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/math/math_matrix.h"
#include "core/math/math_vector.h"
#include "core/object/resource.h"
#include "render/hierarchy/clip_group.h"
#include "render/mesh/indexed_triangle_list.h"
#include "render/mesh/scene_graph_resources.h"

namespace vt {
class TVClock;
class TVScene;
struct TVHierarchyContext;
}  // namespace vt

namespace vt::gametest {

// A user array of that key, kind and element count over the bytes.
TVResourceRef<TVUserArray> UserArray(std::uint32_t key, std::uint32_t kind, std::uint32_t count,
                                     std::span<const std::byte> bytes);
// One f32 per vertex, of the word kind.
TVResourceRef<TVUserArray> FloatArray(std::uint32_t key, std::span<const float> values);

// A list of the positions, one triangle per three of them, with the arrays.
TVResourceRef<TVIndexedTriangleList> TriangleMesh(TVPrimitiveContext& primitives, std::span<const Vector3> positions,
                                                  std::vector<TVResourceRef<TVUserArray>> userArrays = {});
inline TVResourceRef<TVIndexedTriangleList> TriangleMesh(TVPrimitiveContext& primitives,
                                                         std::initializer_list<Vector3> positions,
                                                         std::vector<TVResourceRef<TVUserArray>> userArrays = {})
{
    return TriangleMesh(primitives, std::span<const Vector3>(positions.begin(), positions.size()), std::move(userArrays));
}

// A node of that name and local matrix whose geometric instance draws each
// mesh with a render task of its own (one level).
TVResourceRef<TVSceneNode> MeshNode(TVPrimitiveContext& primitives, std::string name, const Matrix& local,
                                    std::span<const TVResourceRef<TVIndexedTriangleList>> meshes);
// A node without geometry.
TVResourceRef<TVSceneNode> EmptyNode(std::string name, const Matrix& local);

// An instanced clip group in the scene's node list: `count` copies of the
// hierarchy node at `sourcePath`, drawn with the context.
TVInstancedClipGroup& InstancedClipGroup(TVScene& scene, const TVClock& clock, const TVHierarchyContext& context,
                                         std::string_view name, std::uint32_t count, std::string_view sourcePath);

}  // namespace vt::gametest
