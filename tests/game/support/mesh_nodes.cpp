/*
 * Builds mesh content from plain values, in layers: user arrays and positions go into a triangle
 * list, lists go into render tasks, and tasks go into one level of a geometric instance that hangs
 * on a scene node. The resources are returned as references for the caller to attach.
 * InstancedClipGroup differs: it loads its group from a record written in memory and gives it to
 * the scene, which owns it from then on.
 */
#include "tests/game/support/mesh_nodes.h"

#include <gtest/gtest.h>

#include <numeric>

#include "core/file/stream.h"
#include "core/object/scene.h"
#include "render/mesh/geometric_instance.h"
#include "render/mesh/render_task.h"
#include "testkit/mesh_writer.h"

namespace vt::gametest {

TVResourceRef<TVUserArray> UserArray(std::uint32_t key, std::uint32_t kind, std::uint32_t count,
                                     std::span<const std::byte> bytes)
{
    auto array = MakeResource<TVUserArray>();
    array->SetKey(key);
    array->Assign(kind, count, bytes);
    return array;
}

TVResourceRef<TVUserArray> FloatArray(std::uint32_t key, std::span<const float> values)
{
    // The count is in elements and the span in bytes: three floats give a count of 3 over 12
    // bytes.
    return UserArray(key, TVUserArray::kWordKind, static_cast<std::uint32_t>(values.size()), std::as_bytes(values));
}

TVResourceRef<TVIndexedTriangleList> TriangleMesh(TVPrimitiveContext& primitives, std::span<const Vector3> positions,
                                                  std::vector<TVResourceRef<TVUserArray>> userArrays)
{
    TVTriangleListParts parts;
    parts.positions = MakeResource<TVArrayVertexPos>(primitives.VertexBuffers());
    parts.positions->Allocate(static_cast<std::uint32_t>(positions.size()));
    for (std::uint32_t i = 0; i < positions.size(); ++i)
        parts.positions->SetPosition(i, positions[i]);
    parts.positions->Upload();
    // The division drops an incomplete last triangle: 7 positions give the 6 indices 0 to 5, and
    // the seventh position is stored but not drawn. Indices are 16 bits wide, so a list can
    // address at most 65536 positions.
    std::vector<std::uint16_t> indices(positions.size() / 3 * 3);
    std::iota(indices.begin(), indices.end(), std::uint16_t{0});
    parts.indices = MakeResource<TVArrayVertexIndex>(primitives.Device());
    parts.indices->SetData(std::as_bytes(std::span<const std::uint16_t>(indices)));
    parts.userArrays = std::move(userArrays);
    auto list = MakeResource<TVIndexedTriangleList>(primitives);
    // Assemble reports a problem as text, and an empty text means success. A failure marks the
    // test but the list is still returned.
    EXPECT_EQ(list->Assemble(std::move(parts)), "");
    return list;
}

TVResourceRef<TVSceneNode> MeshNode(TVPrimitiveContext& primitives, std::string name, const Matrix& local,
                                    std::span<const TVResourceRef<TVIndexedTriangleList>> meshes)
{
    auto level = MakeResource<TVGeometricInstanceLOD>();
    for (const TVResourceRef<TVIndexedTriangleList>& mesh : meshes) {
        auto task = MakeResource<TVRenderTask>(primitives);
        task->SetPrimitive(mesh);
        level->AddTask(task);
    }
    auto instance = MakeResource<TVGeometricInstance>();
    instance->AddLevel(level);
    // EmptyNode supplies the name and matrix, so the geometry is all that sets the two kinds of
    // node apart.
    TVResourceRef<TVSceneNode> node = EmptyNode(std::move(name), local);
    node->SetGeometry(instance);
    return node;
}

TVResourceRef<TVSceneNode> EmptyNode(std::string name, const Matrix& local)
{
    auto node = MakeResource<TVSceneNode>();
    node->SetName(std::move(name));
    node->SetMatrix(local);
    return node;
}

TVInstancedClipGroup& InstancedClipGroup(TVScene& scene, const TVClock& clock, const TVHierarchyContext& context,
                                         std::string_view name, std::uint32_t count, std::string_view sourcePath)
{
    auto group = std::make_unique<TVInstancedClipGroup>(scene.Events(), &scene, &clock, &context);
    // The name, count and source path reach the group through the record, so no setter is called
    // for them.
    TVStream stream = TVStream::FromBytes(testkit::ClipGroupRecord(name, count, sourcePath), std::string(name));
    group->LoadFromStream(stream);
    // AddObject hands back the object just given to it as a base reference, so the cast restores
    // the type made above.
    return static_cast<TVInstancedClipGroup&>(*scene.AddObject(std::move(group), TVSceneList::Node));
}

}  // namespace vt::gametest
