#pragma once
// What the tests of the hierarchy family share: the render contexts with every
// class the program registers, and small geometry files made with the
// testkit writers: quads of one colour each, lit by an ambient light of their
// own tree, in external object files of version 14 under "/node".

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/math/math_matrix.h"
#include "render/mesh/scene_graph_resources.h"
#include "testkit/effect_record_writer.h"
#include "testkit/mesh_writer.h"
#include "testkit/object_stream_writer.h"
#include "tests/render/render_contexts_fixture.h"

namespace vt::testing {

inline constexpr std::int32_t kGeometryVersion = 14;

// Upright at `at`, facing the view camera at rest (at the origin, looking
// along +Y with +Z up): local x stays x, local y becomes +Z, local +Z points
// back at the camera.
inline Matrix Facing(const Vector3& at)
{
    return MatMake(1, 0, 0, 0,   //
                   0, 0, 1, 0,   //
                   0, -1, 0, 0,  //
                   at.x, at.y, at.z, 1);
}

// A render task drawing a quad in the plane z = 0 around `centre`, facing +Z,
// with an untextured effect of one colour (red in the top byte, alpha in the
// low one), or, when `colour` is 0, naming the effect `effect` another task
// of the file shares.
inline testkit::InlineObject QuadTask(std::string name, Vector3 centre, std::string effect, std::uint32_t colour,
                                      float half = 0.5f, std::int32_t version = kGeometryVersion)
{
    testkit::TriangleListData quad;
    quad.name = name + "_quad";
    const float x = centre.x, y = centre.y, z = centre.z;
    quad.positions = {{x - half, y + half, z}, {x - half, y - half, z}, {x + half, y - half, z}, {x + half, y + half, z}};
    quad.indices = {0, 1, 2, 0, 2, 3};
    testkit::RenderTaskData task;
    task.name = std::move(name);
    task.primitive = testkit::InlineObject{"ares::IndexedTriangleList", testkit::TriangleListRecord(version, quad)};
    if (colour != 0) {
        testkit::EffectRecord record;
        record.name = std::move(effect);
        record.effectTypeId = testkit::effect_ids::kUntextured;
        record.parameters = {testkit::ColorParameter(testkit::effect_ids::kEmissive, 0x000000FF),
                             testkit::ColorParameter(testkit::effect_ids::kDiffuse, colour),
                             testkit::ColorParameter(testkit::effect_ids::kAmbient, colour)};
        task.effect = testkit::InlineObject{"ares::Effect", testkit::WriteEffectRecord(record, version)};
    } else {
        task.effectSharedName = std::move(effect);
    }
    return testkit::TaskObject(version, task);
}

// A node holding the tasks in one level, with an ambient light below it.
inline testkit::SceneNodeRecord TaskNode(std::string name, std::vector<testkit::InlineObject> tasks,
                                         const Matrix& local = kIdentityMatrix, std::int32_t version = kGeometryVersion)
{
    testkit::SceneNodeRecord node;
    node.name = name;
    node.matrix = MatValues(local);
    const testkit::InlineObject levels[] = {testkit::LevelObject(version, name + "_lod", tasks)};
    node.object = testkit::InstanceObject(version, name + "_instance", true, levels);
    testkit::SceneNodeRecord fill;
    fill.name = name + "_fill";
    testkit::LightData light;
    light.name = name + "_fill_light";
    light.ambient = {1, 1, 1, 1};
    light.diffuse = {0, 0, 0, 0};
    fill.object = testkit::InlineObject{"atlas::Light", testkit::SceneLightRecord(fill.name, light)};
    node.children.push_back(std::move(fill));
    return node;
}

// An external object file of the node.
inline testkit::M4BFile GeometryFile(std::string path, const testkit::SceneNodeRecord& node)
{
    return {std::move(path),
            testkit::ExternalObjectFile(kGeometryVersion, "atlas::Node",
                                        testkit::WriteSceneNodeRecord(node, kGeometryVersion)),
            {},
            {}};
}

class HierarchyContextsTest : public RenderContextsTest {
protected:
    // The scene-graph node of an external object file, through the registry.
    TVResourceRef<TVSceneNode> LoadGeometry(std::string_view file)
    {
        const TVResourceRef<TVResource> object = registry->ReadObjectFile(file);
        return TVResourceRef<TVSceneNode>(dynamic_cast<TVSceneNode*>(object.Get()));
    }
    const TVHierarchyContext& Context() const { return render->Hierarchies(); }
};

}  // namespace vt::testing
