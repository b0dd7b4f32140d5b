// The program in a real window goes to the sample's node of mesh effects:
// the pool ripples on the device as its behaviour works it out, the glows
// fade towards their targets, the billboard faces the camera and the
// insects' glows are drawn from their holder in front of their heads.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QTest>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "end_to_end_support.h"

#include "app/model/services.h"
#include "app/ui/main_window.h"
#include "app/ui/viewer/viewer_runtime.h"
#include "core/loading/node_loader.h"
#include "core/object/scene.h"
#include "game/interface/billboards.h"
#include "game/interface/geometry_fader.h"
#include "game/interface/vertex_ripple.h"
#include "platform/gfx/buffer.h"
#include "render/hierarchy/node_drawable.h"
#include "render/mesh/indexed_triangle_list.h"
#include "render/mesh/render_task.h"
#include "render/mesh/scene_graph_resources.h"
#include "testkit/sample/sample_mesh_effects.h"
#include "testkit/support/temp_dir.h"

namespace vt {
namespace {

using namespace e2e;

// What the node shows, read off its objects.
struct EffectsView {
    // Set when the pool's scene node has a local matrix exactly equal to the identity.
    bool poolFolded = false;
    std::size_t poolVerticesMoved = 0;
    bool poolUploaded = false;
    std::uint64_t poolTasksDrawn = 0;
    // Starts below zero, so a fader that is not found fails the check for an alpha above zero,
    // just as one faded out does.
    float fixedAlpha = -1;
    bool followingColoured = false;
    bool billboardFaces = false;
    std::size_t glows = 0;
    std::uint64_t glowTasksDrawn = 0;
};

// The steps only gather what they see into `view`, and the expectations run after the program has
// ended. Most objects are looked up with a dynamic_cast and skipped when absent, which leaves the
// defaults of EffectsView in place, and those defaults fail the expectations.
TEST(EndToEnd, TheMeshEffectsNodeRipplesFadesTurnsAndGathersGlows)
{
    testkit::TempDir dir;
    PrepareMachine(dir);
    win::TVMessageBoxRecorder boxes;
    Script script;
    TVMainWindow* shown = nullptr;
    EffectsView view;
    // Zero means that the node has not been seen settled yet.
    std::uint64_t framesAtLoad = 0;
    const std::string node(testkit::kSampleMeshEffectsNode);

    // `shown` is still null here and is captured by reference, so these helpers may be called only
    // from steps, once the window exists.
    auto runtime = [&]() -> TVViewerRuntime& { return *shown->Runtime(); };
    auto find = [&](std::string_view name) {
        return shown->EngineServices().scene->ResolvePath(node + "." + std::string(name));
    };

    // The start node must have finished its fade before the next step chooses another one.
    script.Add("a new game starts at the start node", [&] {
        TVNodeLoader* nodes = runtime().NodeLoader();
        return nodes != nullptr && nodes->CurrentNodeName() == "w6_z01_n021" && !nodes->IsFading();
    });
    script.Add("to the node of mesh effects", [&] {
        return ChooseNode(*shown, QStringLiteral("Vorer"), QStringLiteral("Camoudile area"), QStringLiteral("50"));
    });
    script.Add("a second of the node's frames", [&] {
        TVNodeLoader* nodes = runtime().NodeLoader();
        if (nodes->CurrentNodeName() != node || nodes->IsFading())
            return false;
        // Taken once, at the first pass after the fade, because later passes find it non-zero. If
        // the counter stood at 200 then, the step keeps returning false until 230 frames have been
        // drawn, which gives the behaviours time to run.
        if (framesAtLoad == 0)
            framesAtLoad = runtime().FramesDrawn();
        if (runtime().FramesDrawn() < framesAtLoad + 30)
            return false;

        auto* water = dynamic_cast<TVNodeDrawable*>(find(testkit::kSampleWater));
        auto* ripple = dynamic_cast<TVAIRipple*>(find("water_ripple"));
        if (water != nullptr && ripple != nullptr && water->AttachedNode() != nullptr && ripple->MeshCount() == 1) {
            const TVSceneNode* pool = water->AttachedNode()->Child(0);
            view.poolFolded = pool != nullptr && pool->GetLocalMatrix() == kIdentityMatrix;
            std::vector<TVRenderTask*> tasks;
            pool->Geometry()->CollectRenderTasks(tasks);
            auto* grid = dynamic_cast<TVIndexedTriangleList*>(tasks.at(0)->Primitive());
            // Rest positions and current positions share their index, so vertex v is compared with
            // its own place at rest. A shift of 1e-4 or less counts as not moved.
            const std::vector<Vector3>& rest = grid->PositionCache()->rest;
            for (std::uint32_t v = 0; v < grid->VertexCount(); ++v)
                view.poolVerticesMoved += Vec3Distance(grid->Positions()->Position(v), rest[v]) > 1e-4f ? 1 : 0;
            // The sizes are compared before the bytes, so that memcmp stays within both buffers.
            // Equal bytes mean that the device buffer holds the positions as they now stand in
            // memory, not an earlier state of the ripple.
            const gfx::VertexBuffer* buffer = grid->Positions()->DeviceBuffer();
            view.poolUploaded = buffer != nullptr && buffer->Contents().size() == grid->Positions()->Copy().size() &&
                                std::memcmp(buffer->Contents().data(), grid->Positions()->Copy().data(),
                                            buffer->Contents().size()) == 0;
            view.poolTasksDrawn = water->TasksDrawn();
        }
        if (auto* fixed = dynamic_cast<TVAIGeometryFader*>(find("fixed_glow_fader")))
            view.fixedAlpha = fixed->CurrentAlpha();
        if (auto* following = dynamic_cast<TVAIGeometryFader*>(find("following_glow_fader"))) {
            // Compared exactly, without a tolerance: the multipliers have to be the sample's
            // colour itself, not a value on the way to it.
            const Vector3 m = following->ColourMultipliers();
            view.followingColoured = m.x == testkit::kSampleGlowColour.x && m.y == testkit::kSampleGlowColour.y &&
                                     m.z == testkit::kSampleGlowColour.z;
        }
        if (auto* billboard = dynamic_cast<TVNodeDrawable*>(find(testkit::kSampleBillboard));
            billboard != nullptr && billboard->AttachedNode() != nullptr) {
            // Row 1 of the matrix is the facing direction and row 3 the position. The camera is
            // taken to be at the origin, so the negated position points towards it. With a
            // position of (0, 4, 0) the direction to the camera is (0, -1, 0), and row 1 has to
            // match that within 1e-4.
            const Matrix& m = billboard->AttachedNode()->GetLocalMatrix();
            const Vector3 f{m.m[1][0], m.m[1][1], m.m[1][2]};
            const Vector3 toCamera = Vec3Normalize({-m.m[3][0], -m.m[3][1], -m.m[3][2]});
            view.billboardFaces = Vec3Distance(f, toCamera) < 1e-4f;
        }
        if (auto* glows = dynamic_cast<TVAIBugGlows*>(find("insect_glows"))) {
            view.glows = glows->GlowCount();
            // The count is read from the holder, since the glows are drawn through it and not by
            // the insects.
            view.glowTasksDrawn = glows->GlowHolder()->TasksDrawn();
        }
        Screenshot(*shown, "mesh-effects");
        boxes.QueueAnswer(win::TVMessageResult::No);  // do not save when quitting
        return true;
    });

    RunScript(dir, boxes, script, shown);
    EXPECT_TRUE(view.poolFolded);
    // A grid of n cells a side has (n + 1) squared vertices, and more than half of them must have
    // moved. With 4 cells that is 25 vertices, halved to 12 by integer division, so at least 13.
    EXPECT_GT(view.poolVerticesMoved, (testkit::kSampleWaterCells + 1) * (testkit::kSampleWaterCells + 1) / 2);
    EXPECT_TRUE(view.poolUploaded);
    EXPECT_GT(view.poolTasksDrawn, 0u);
    EXPECT_GT(view.fixedAlpha, 0) << "the view at rest lies within the glow's outer bound";
    EXPECT_TRUE(view.followingColoured);
    EXPECT_TRUE(view.billboardFaces);
    EXPECT_EQ(view.glows, testkit::kSampleInsectCount);
    EXPECT_GT(view.glowTasksDrawn, 0u);
    // The behaviours found everything their lines name.
    EXPECT_EQ(LoggedProblemsNaming(dir, {node}), std::vector<std::string>{});
}

}  // namespace
}  // namespace vt
