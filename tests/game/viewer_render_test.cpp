// The viewer engine with the renderer's classes on a headless device: the
// program's start-up on the sample installation, the edition switched in,
// the first sample node loaded through the node loader, and its frame drawn
// by the render layers as the viewer draws it: the panorama, the meshes of
// the node's hierarchies and hotspots, the particles and the title panel's
// text, each switched by its display toggle; the hotspot under its point; the
// LayerSetState script command; and the tear-down in the program's order.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <array>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <tuple>

#include "app/model/config.h"
#include "app/model/services.h"
#include "app/model/sound_setup.h"
#include "core/animation/interpolator_object.h"
#include "core/hierarchy/hierarchy_rail.h"
#include "core/script/command_block.h"
#include "core/services/sound_services.h"
#include "app/model/startup.h"
#include "core/loading/node_loader.h"
#include "core/script/command_block.h"
#include "game/interface/actor_groups_and_spawns.h"
#include "game/interface/particle_emit_actors.h"
#include "game/viewer_engine.h"
#include "platform/gfx/context.h"
#include "platform/gfx/device.h"
#include "render/frame/render_layers.h"
#include "render/hierarchy/clip_group.h"
#include "render/hierarchy/hierarchy_link.h"
#include "render/hierarchy/hierarchy_root.h"
#include "render/hierarchy/hotspot_hierarchy.h"
#include "render/texture/picture_texture.h"
#include "render/video/animated_texture.h"
#include "render/video/video.h"
#include "render/video/video_surface.h"
#include "render/mesh/scene_graph_resources.h"
#include "render/panorama/cube_layers.h"
#include "render/panorama/cube_node.h"
#include "render/panorama/lightset.h"
#include "render/particles/particle_desc.h"
#include "render/particles/particle_renderers.h"
#include "render/particles/particle_stream.h"
#include "render/particles/particle_system.h"
#include "render/render_contexts.h"
#include "testkit/image_writer.h"
#include "testkit/sample/sample_installation.h"
#include "testkit/sample/sample_interface.h"
#include "testkit/sample/sample_meshes.h"
#include "testkit/sample/sample_panorama.h"
#include "testkit/sample/sample_particle_actors.h"
#include "testkit/sample/sample_particles.h"
#include "testkit/sample/sample_videos.h"
#include "tests/game/support/sample_engine_fixture.h"

namespace vt {
namespace {

constexpr std::uint32_t kWidth = gametest::SampleEngineFixture::kViewWidth;
constexpr std::uint32_t kHeight = gametest::SampleEngineFixture::kViewHeight;
constexpr std::string_view kNode = "w1_z01_n010";

struct Frame {
    std::vector<std::uint32_t> texels;
    std::uint32_t At(std::uint32_t x, std::uint32_t y) const { return texels[y * kWidth + x]; }
    // VT_SCREENSHOTS names a folder for pictures of the frames, to look at.
    void Save(const char* name) const
    {
        const char* folder = std::getenv("VT_SCREENSHOTS");
        if (folder == nullptr)
            return;
        testkit::PngPicture picture;
        picture.width = kWidth;
        picture.height = kHeight;
        for (const std::uint32_t texel : texels)
            for (const int shift : {16, 8, 0, 24})
                picture.rows.push_back(static_cast<std::uint8_t>(texel >> shift));
        const std::vector<std::byte> png = testkit::WritePng(picture);
        std::ofstream(std::filesystem::path(folder) / (std::string(name) + ".png"), std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
};

bool Near(std::uint32_t a, std::uint32_t b, int tolerance)
{
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

class ViewerRenderTest : public gametest::SampleEngineFixture {
protected:
    void SetUp() override
    {
        SampleEngineFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        engine->NodeLoader().SetNode(1, 1, 10);
        engine->NodeLoader().LoadNode();
        ASSERT_EQ(engine->NodeLoader().CurrentNodeName(), kNode);
    }

    // One tick of the program without the frame: the clock, the scene, the
    // camera, the videos; the clock's "now" moves on by `seconds`.
    void Tick(double seconds = 0)
    {
        now += std::chrono::duration_cast<TVClock::TimePoint::duration>(std::chrono::duration<double>(seconds));
        services.clock->Tick();
        services.scene->Update();
        services.cameraController->Update();
        render->AdvanceVideos(*services.scene, services.clock->Step());
    }
    // The frame as the viewer draws it.
    Frame Draw()
    {
        context->MakeCurrent();
        device->BeginScene();
        device->Clear({}, gfx::ClearFlags::Target | gfx::ClearFlags::ZBuffer | gfx::ClearFlags::Stencil, 0, 1.0f, 0);
        render->SetLightsetsEnabled(services.config->Lightsets());
        render->BeginFrame();
        services.cameraController->UseViewCamera(true);
        layers->DrawAll();
        device->EndScene();
        Frame frame;
        frame.texels.resize(static_cast<std::size_t>(kWidth) * kHeight);
        std::span<std::byte> bytes(reinterpret_cast<std::byte*>(frame.texels.data()), frame.texels.size() * 4);
        EXPECT_TRUE(device->ReadSurface(device->GetBackBuffer(), bytes, kWidth * 4));
        return frame;
    }
    std::pair<std::uint32_t, std::uint32_t> PixelOf(const Vector3& world)
    {
        const Vector3 ndc = services.cameraController->GetViewCamera().ProjectPoint(Vec3ToVec4(world));
        return {static_cast<std::uint32_t>((ndc.x + 1) / 2 * kWidth), static_cast<std::uint32_t>((1 - ndc.y) / 2 * kHeight)};
    }
    TVBase* Object(std::string_view name)
    {
        return services.scene->ResolvePath(std::string(kNode) + "." + std::string(name));
    }
    // The node drawable that draws one of the sample's quads: the linked zone's
    // top node, the skeleton's frame, the loader.
    TVNodeDrawable* Quad(std::string_view name)
    {
        if (name == testkit::kSampleZoneLink) {
            auto* link = dynamic_cast<TVLinkNode*>(Object(name));
            auto* zone = link ? dynamic_cast<TVRootNode*>(link->LinkedObject()) : nullptr;
            return zone ? zone->Top() : nullptr;
        }
        if (name == testkit::kSampleSkeleton) {
            auto* root = dynamic_cast<TVRootNode*>(Object(name));
            return root ? root->Top() : nullptr;
        }
        return dynamic_cast<TVNodeDrawable*>(Object(name));
    }
    // Pixels that differ between two frames, inside and outside a box of
    // the interface plane.
    // Pixels that differ inside the box, and outside it and the others.
    using Box = float[4];
    static std::pair<std::size_t, std::size_t> Differences(const Frame& a, const Frame& b, const Box& box,
                                                           std::initializer_list<const Box*> others = {})
    {
        const auto within = [](const Box& r, float u, float v) {
            return u >= r[0] && u < r[0] + r[2] && v >= r[1] && v < r[1] + r[3];
        };
        std::size_t inside = 0, outside = 0;
        for (std::uint32_t y = 0; y < kHeight; ++y)
            for (std::uint32_t x = 0; x < kWidth; ++x) {
                if (a.At(x, y) == b.At(x, y))
                    continue;
                const float u = (static_cast<float>(x) + 0.5f) / kWidth, v = (static_cast<float>(y) + 0.5f) / kHeight;
                if (within(box, u, v))
                    ++inside;
                else if (std::none_of(others.begin(), others.end(), [&](const Box* r) { return within(*r, u, v); }))
                    ++outside;
            }
        return {inside, outside};
    }
};

TEST_F(ViewerRenderTest, TheSampleNodeDrawsItsPanoramaMeshesAndTitle)
{
    Tick();
    const Frame frame = Draw();
    frame.Save("viewer-render-sample-node");

    // The panorama: at the left edge of the view, clear of meshes and
    // panels, one of the default cube's tile pictures shows.
    std::vector<std::uint32_t> tiles;
    for (std::uint32_t face = 0; face < 6; ++face)
        for (std::uint32_t column = 0; column < testkit::kSamplePanoramaSlicing; ++column)
            for (std::uint32_t row = 0; row < testkit::kSamplePanoramaSlicing; ++row)
                tiles.push_back(testkit::SamplePanoramaTileColour(kNode, face, column, row));
    const std::uint32_t edge = frame.At(20, kHeight / 2);
    EXPECT_TRUE(std::any_of(tiles.begin(), tiles.end(), [edge](std::uint32_t tile) { return Near(edge, tile, 3); }))
        << std::hex << edge;

    // The textured quad of the linked zone in place, lit by its own light.
    TVNodeDrawable* lit = Quad(testkit::kSampleZoneLink);
    ASSERT_NE(lit, nullptr);
    ASSERT_NE(lit->AttachedNode(), nullptr);
    const Matrix world = lit->AttachedNode()->GetWorldMatrix();
    const std::pair<Vector3, std::uint32_t> quarters[] = {
        {{-0.5f, 0.5f, 0}, 0xFFFF0000}, {{0.5f, 0.5f, 0}, 0xFF00FF00},
        {{-0.5f, -0.5f, 0}, 0xFF0000FF}, {{0.5f, -0.5f, 0}, 0xFFFFFFFF},
    };
    for (const auto& [point, colour] : quarters) {
        const auto [x, y] = PixelOf(Vec3TransformPoint(point, world));
        EXPECT_TRUE(Near(frame.At(x, y), colour, 8)) << std::hex << frame.At(x, y) << " at " << std::dec << x << "," << y;
    }
    // The loader's quad of two materials and the skeleton's skinned strip,
    // in the ambient colours of their materials under their fill lights.
    const std::tuple<std::string_view, Vector3, std::uint32_t> others[] = {
        {testkit::kSampleLoadedMesh, {-0.5f, 0, 0}, 0xFFFF0000},
        {testkit::kSampleLoadedMesh, {0.5f, 0, 0}, 0xFF0000FF},
        {testkit::kSampleSkeleton, {0, 0.5f, 0}, 0xFF30C030},
    };
    for (const auto& [name, point, colour] : others) {
        TVNodeDrawable* quad = Quad(name);
        ASSERT_NE(quad, nullptr) << name;
        ASSERT_NE(quad->AttachedNode(), nullptr) << name;
        const auto [x, y] = PixelOf(Vec3TransformPoint(point, quad->AttachedNode()->GetWorldMatrix()));
        EXPECT_TRUE(Near(frame.At(x, y), colour, 8)) << name << ": " << std::hex << frame.At(x, y);
    }

    // The hotspots, translucent over the panorama, and the left one under
    // its point.
    auto* hotspots = dynamic_cast<THotspotHierarchy*>(Object(testkit::kSampleHotspots));
    ASSERT_NE(hotspots, nullptr);
    ASSERT_EQ(hotspots->HotspotCount(), 2u);
    auto* left = dynamic_cast<TVHotspotNode*>(Object(testkit::kSampleHotspotNames[0]));
    ASSERT_NE(left, nullptr);
    const auto [hx, hy] = PixelOf(left->GetPosition());
    const TVCamera& camera = services.cameraController->GetViewCamera();
    EXPECT_EQ(hotspots->HitTest(camera, static_cast<float>(hx), static_cast<float>(hy), kWidth, kHeight),
              left);
    EXPECT_EQ(hotspots->HitTest(camera, kWidth / 2.0f, 5, kWidth, kHeight), nullptr);

    // The meshes off: the quads' places show the panorama, the hotspots' too,
    // and nothing of the title panel changes.
    services.config->Meshes = false;
    const Frame noMeshes = Draw();
    const auto [qx, qy] = PixelOf(Vec3TransformPoint({0.5f, -0.5f, 0}, world));
    EXPECT_FALSE(Near(noMeshes.At(qx, qy), 0xFFFFFFFF, 8));
    EXPECT_NE(noMeshes.At(hx, hy), frame.At(hx, hy));
    services.config->Meshes = true;

    // The title: drawn in white inside its rectangle, nowhere else but in
    // the badge, the image widget showing the sign.
    services.config->Panels = false;
    const Frame noPanels = Draw();
    services.config->Panels = true;
    const auto [inside, outside] =
        Differences(frame, noPanels, testkit::kSampleTitleRect, {&testkit::kSampleBadgeRect});
    EXPECT_GT(inside, 200u);
    EXPECT_EQ(outside, 0u);
    const auto [badge, notBadge] = Differences(frame, noPanels, testkit::kSampleBadgeRect, {&testkit::kSampleTitleRect});
    EXPECT_GT(badge, 200u);
    EXPECT_EQ(notBadge, 0u);
    const float (&b)[4] = testkit::kSampleBadgeRect;
    EXPECT_TRUE(Near(frame.At(static_cast<std::uint32_t>((b[0] + b[2] / 4) * kWidth),
                              static_cast<std::uint32_t>((b[1] + b[3] / 4) * kHeight)),
                     testkit::kSampleSignTopLeft, 8));
    std::size_t white = 0;
    for (std::uint32_t y = 0; y < kHeight; ++y)
        for (std::uint32_t x = 0; x < kWidth; ++x)
            if (frame.At(x, y) != noPanels.At(x, y) && frame.At(x, y) == 0xFFFFFFFFu)
                ++white;
    EXPECT_GT(white, 100u);
}

// The node's panels, their sources and the quality stamps, loaded by the
// real loader; their videos advanced by the renderer's per-tick step (a
// fixed step, not the running clock's).
TEST_F(ViewerRenderTest, TheSampleNodesPanelsShowTheirSourcesAndPlayByTheRule)
{
    for (const auto& [panel, source] : testkit::kSamplePanels) {
        auto* surface = dynamic_cast<TVVideoSurface*>(Object(panel));
        ASSERT_NE(surface, nullptr) << panel;
        EXPECT_EQ(surface->CurrentSource(), Object(source)) << panel;
    }
    // The common list's quality table switches the spare panel off: what it
    // is given to show hides it instead.
    auto* spare = dynamic_cast<TVVideoSurface*>(Object(testkit::kSampleQualityPanel));
    auto* sign = dynamic_cast<TVVideoSurface*>(Object("sign_panel"));
    ASSERT_NE(spare, nullptr);
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(spare->QualityOff(), 2);
    EXPECT_EQ(sign->QualityOff(), 0);
    spare->SetSource(Object(testkit::kSampleClip));
    EXPECT_FALSE(spare->IsVisible());
    EXPECT_EQ(spare->CurrentSource(), Object(testkit::kSampleSign));

    // The animated texture of unequal lengths loops: it stops once both of
    // its videos have, each counted once.
    auto* pair = dynamic_cast<TVAnimatedTexture*>(Object(testkit::kSamplePair));
    ASSERT_NE(pair, nullptr);
    ASSERT_EQ(pair->VideoCount(), 2u);
    EXPECT_EQ(pair->Video(0)->FrameCount(), testkit::kSampleShortFrames);
    EXPECT_EQ(pair->Video(1)->FrameCount(), testkit::kSampleLongFrames);
    struct Stops final : TVEventTarget {
        explicit Stops(TVEventRegistry& registry) : TVEventTarget(&registry) {}
        void OnStop(TVBase*) { ++count; }
        int count = 0;
    } pairStops(*services.eventRegistry), silentStops(*services.eventRegistry);
    pair->AddStopHandler<&Stops::OnStop>(&pairStops);
    pair->Play();
    const double frame = 1.0 / testkit::kSamplePairFps;
    for (std::uint32_t tick = 1; tick <= 2 * testkit::kSampleLongFrames; ++tick) {
        render->AdvanceVideos(*services.scene, frame);
        EXPECT_EQ(pairStops.count, static_cast<int>(tick / testkit::kSampleLongFrames)) << tick;
    }
    EXPECT_TRUE(pair->Video(0)->IsPlaying());

    // The video without frames stops at the next tick.
    auto* silent = dynamic_cast<TVVideo*>(Object(testkit::kSampleSilentVideo));
    ASSERT_NE(silent, nullptr);
    EXPECT_EQ(silent->FrameCount(), 0u);
    silent->Stopped().Add<&Stops::OnStop>(&silentStops);
    silent->Play();
    EXPECT_EQ(silentStops.count, 0);
    render->AdvanceVideos(*services.scene, frame);
    EXPECT_EQ(silentStops.count, 1);
    EXPECT_FALSE(silent->IsPlaying());

    // Turned to the right, the view shows the sign panel's picture, its
    // top-left quarter where it belongs, and the panel comes into view.
    services.cameraController->SetYaw(270);
    Tick();
    const Frame turned = Draw();
    turned.Save("viewer-render-sample-panels");
    const Vector3 topLeft{testkit::kSampleSignPanelPosition[0], testkit::kSampleSignPanelPosition[1] + 0.5f,
                          testkit::kSampleSignPanelPosition[2] + 0.375f};
    const auto [x, y] = PixelOf(topLeft);
    EXPECT_TRUE(Near(turned.At(x, y), testkit::kSampleSignTopLeft, 8)) << std::hex << turned.At(x, y);
    visibility.UpdateFrame();
    EXPECT_TRUE(sign->InView());
    EXPECT_FALSE(spare->InView() && !spare->IsVisible());
}

// The node's video block, run by the node loader when the node loaded: it
// plays a range of the clip and waits on its stop, which reaches it from the
// tick's advance.
TEST_F(ViewerRenderTest, TheSampleNodesVideoBlockPlaysARangeAndWaitsOnItsStop)
{
    TVScriptEngine& scripts = engine->Scripts();
    auto* clip = dynamic_cast<TVVideo*>(Object(testkit::kSampleClip));
    ASSERT_NE(clip, nullptr);
    const auto [start, end] = testkit::kSampleClipRange;
    EXPECT_TRUE(clip->IsPlaying());
    EXPECT_FALSE(clip->Looping());
    EXPECT_EQ(clip->RangeStart(), start);
    EXPECT_EQ(clip->RangeEnd(), end);
    EXPECT_EQ(clip->CurrentFrame(), start);
    EXPECT_FALSE(scripts.GlobalString("sample_videos").has_value());
    const double frame = 1.0 / testkit::kSampleClipFps;
    for (std::uint32_t shown = start + 1; shown <= end; ++shown) {
        render->AdvanceVideos(*services.scene, frame);
        EXPECT_EQ(clip->CurrentFrame(), shown);
        EXPECT_FALSE(scripts.GlobalString("sample_videos").has_value()) << shown;
    }
    render->AdvanceVideos(*services.scene, frame);
    EXPECT_FALSE(clip->IsPlaying());
    EXPECT_EQ(scripts.GlobalString("sample_videos").value_or(""), "stopped");

    // Backwards through the command table, then looping, by the same rule.
    struct Stops final : TVEventTarget {
        explicit Stops(TVEventRegistry& registry) : TVEventTarget(&registry) {}
        void OnStop(TVBase*) { ++count; }
        int count = 0;
    } stops(*services.eventRegistry);
    clip->Stopped().Add<&Stops::OnStop>(&stops);
    const std::string path = "'" + std::string(kNode) + "." + std::string(testkit::kSampleClip) + "'";
    ASSERT_TRUE(scripts.RunScriptChunk("VideoPlayRange(" + path + ", " + std::to_string(end) + ", " +
                                       std::to_string(start) + ")"))
        << scripts.LastError();
    for (std::uint32_t shown = end - 1; shown >= start; --shown) {
        render->AdvanceVideos(*services.scene, frame);
        EXPECT_EQ(clip->CurrentFrame(), shown);
    }
    render->AdvanceVideos(*services.scene, frame);
    EXPECT_EQ(stops.count, 1);
    ASSERT_TRUE(scripts.RunScriptChunk("VideoSetLooping(" + path + ", true) VideoPlayRange(" + path + ", 1, 2)"))
        << scripts.LastError();
    for (int tick = 0; tick < 4; ++tick)
        render->AdvanceVideos(*services.scene, frame);
    // 1 -> 2, stop and 1, 2, stop and 1.
    EXPECT_EQ(stops.count, 3);
    EXPECT_TRUE(clip->IsPlaying());
    EXPECT_EQ(clip->CurrentFrame(), 1u);
}

TEST_F(ViewerRenderTest, LayerSetStateSwitchesTheLightSetStateOfThePanorama)
{
    auto* cube = dynamic_cast<TVCubeNode*>(
        services.scene->ResolvePath(std::string(kNode) + "." + std::string(testkit::kSampleDefaultCube)));
    ASSERT_NE(cube, nullptr);
    ASSERT_NE(cube->CurrentLayer(), nullptr);
    EXPECT_EQ(cube->CurrentLayer()->Name(), testkit::kSampleDayState);
    Tick();
    const std::uint32_t day = Draw().At(20, kHeight / 2);

    ASSERT_TRUE(engine->Scripts().RunScriptChunk("LayerSetState('" + std::string(testkit::kSampleNightState) + "')"));
    EXPECT_EQ(cube->CurrentLayer()->Name(), testkit::kSampleNightState);
    const std::uint32_t night = Draw().At(20, kHeight / 2);
    // Every channel times the night's grey.
    for (int shift = 0; shift < 24; shift += 8) {
        const double expected = ((day >> shift) & 0xFF) * testkit::kSampleNightGrey / 255.0;
        EXPECT_NEAR(static_cast<double>((night >> shift) & 0xFF), expected, 3.0) << shift;
    }

    // Named by its path, the cube takes the state too.
    const std::string path = std::string(kNode) + "." + std::string(testkit::kSampleDefaultCube);
    ASSERT_TRUE(engine->Scripts().RunScriptChunk("LayerSetState('" + path + "', '" +
                                                 std::string(testkit::kSampleDayState) + "')"));
    EXPECT_EQ(cube->CurrentLayer()->Name(), testkit::kSampleDayState);
}

// A yaw a script gives turns the view the way the game's yaws turn: 90 looks
// along -X at the left face, 270 along +X at the right one; turned a little
// further left and up, the centre shows each face's top-left tile.
TEST_F(ViewerRenderTest, AScriptedYawFacesTheFaceItNames)
{
    struct Case {
        const char* chunk;
        std::uint32_t face;
    };
    const Case cases[] = {
        {"CameraSetYaw(110) CameraSetPitch(20)", 2},  // left
        {"CameraSetYaw(290) CameraSetPitch(20)", 3},  // right
        {"CameraSetYaw(200) CameraSetPitch(20)", 0},  // back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chunk);
        ASSERT_TRUE(engine->Scripts().RunScriptChunk(c.chunk));
        Tick();
        const std::uint32_t centre = Draw().At(kWidth / 2, kHeight / 2);
        EXPECT_TRUE(Near(centre, testkit::SamplePanoramaTileColour(kNode, c.face, 0, 0), 8)) << std::hex << centre;
    }
}

TEST_F(ViewerRenderTest, TheScriptedNodeShowsWhatItsBlocksDoThroughTheCommandTable)
{
    // The whole table with the 3-D device.
    const std::vector<std::string>& names = engine->CommandNames();
    for (const char* name : {"CameraSetYaw", "RailSetPosition", "LightsetPlay", "GeometrySetVisibility",
                             "SoundWaitSignalStop", "HotspotEnable", "LayerSetState", "GetVariableU32"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    // The node's sound, as the scene's sound lookup finds it: one that plays
    // until the test says it has ended.
    class EndlessSound final : public TVSoundObject {
    public:
        explicit EndlessSound(TVEventRegistry& events) : TVSoundObject(events) {}
        void Play() override {}
        void Stop() override {}
        void Restart() override {}
        void FadeVolume(bool, float, float) override {}
        bool IsPlaying() const override { return true; }
    } ambient(*services.eventRegistry);
    const std::string ambientName = "ambient_" + std::string(testkit::kSampleScriptedNode);
    TVSceneServices sceneServices;
    sceneServices.findSound = [&](std::string_view name) -> TVBase* { return name == ambientName ? &ambient : nullptr; };
    services.scene->SetServices(sceneServices);

    const std::string node(testkit::kSampleScriptedNode);
    TVNodeLoader& loader = engine->NodeLoader();
    loader.SetNode(1, 2, 10);
    loader.LoadNode();
    ASSERT_EQ(loader.CurrentNodeName(), node);
    TVScene& scene = *services.scene;
    auto find = [&](std::string_view name) { return scene.ResolvePath(node + "." + std::string(name)); };

    // The camera turned after the load's reset.
    EXPECT_FLOAT_EQ(services.cameraController->Yaw(), testkit::kSampleScriptedYaw);
    auto* rail = dynamic_cast<TVRail*>(find(testkit::kSampleRail));
    ASSERT_NE(rail, nullptr);
    EXPECT_FLOAT_EQ(rail->Position(), 1.0f);
    // The rail moved its grip, the right hotspot, to its end, and may be
    // dragged over all of it.
    auto* grip = dynamic_cast<TVHotspotNode*>(find(testkit::kSampleHotspotNames[1]));
    ASSERT_NE(grip, nullptr);
    EXPECT_EQ(rail->Follower(), grip);
    const float (&end)[3] = testkit::kSampleRailEnd;
    EXPECT_EQ(grip->GetPosition(), (Vector3{end[0], end[1], end[2]}));
    EXPECT_EQ(rail->SegmentValues(0)[0], 1.0f);
    EXPECT_EQ(rail->RangeUpper(), 1.0f);
    EXPECT_EQ(rail->RangeLower(), 0.0f);
    auto* light = dynamic_cast<TVLightset*>(find(testkit::kSampleLightset));
    ASSERT_NE(light, nullptr);
    ASSERT_NE(light->Source(), nullptr);
    EXPECT_EQ(light->Source(), find(testkit::kSampleLightsetSource));
    EXPECT_TRUE(light->Source()->IsPlaying());
    auto* hidden = dynamic_cast<TVDrawable*>(find(testkit::kSampleHiddenDrawable));
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->IsVisible());

    // The block waits on the node's sound and goes on when it has played.
    auto* block = dynamic_cast<TVCommandBlock*>(find(testkit::SampleInitBlockName(node)));
    auto* sound = dynamic_cast<TVSoundObject*>(scene.ResolvePath("shared.sound.ambient_" + node));
    ASSERT_NE(block, nullptr);
    ASSERT_NE(sound, nullptr);
    ASSERT_TRUE(sound->IsPlaying());
    EXPECT_TRUE(block->IsPaused());
    TVScriptEngine& scripts = engine->Scripts();
    EXPECT_EQ(scripts.GlobalString("sample_trace").value_or(""), " w1_z01_n010:begin " + node + ":begin");
    sound->Listeners().Fire(sound);
    EXPECT_FALSE(block->IsPaused());
    EXPECT_EQ(scripts.GlobalString("sample_trace").value_or(""),
              " w1_z01_n010:begin " + node + ":begin " + node + ":resumed");
    EXPECT_TRUE(sound->Listeners().Empty());

    // Every load ran the shared block; leaving the node runs its clean-up.
    EXPECT_EQ(scripts.GlobalString("sample_marks").value_or(""), " shared_init shared_deinit shared_init");
    loader.SetNode(1, 1, 10);
    loader.LoadNode();
    EXPECT_EQ(scripts.GlobalString("sample_marks").value_or(""),
              " shared_init shared_deinit shared_init shared_deinit " + node + "_deinit shared_init");
    InstallSceneSoundServices(*services.scene, *services.sound, services.installation.get());
}

}  // namespace
}  // namespace vt

namespace vt {
namespace {

// The sample node's particle systems through the real loader: loaded with
// the node, started by its init block as the loader runs it, moving frame
// after frame, the smoke's quads in the
// frame, the drops carrying the meshes the node's init block hangs on them.
TEST_F(ViewerRenderTest, TheSampleNodesParticlesMoveAndDraw)
{
    const auto find = [this](std::string_view name) {
        return services.scene->ResolvePath(std::string(kNode) + "." + std::string(name));
    };
    auto* smoke = dynamic_cast<TVParticleSystem*>(find(testkit::kSampleSmokeSystem));
    auto* drops = dynamic_cast<TVParticleSystem*>(find(testkit::kSampleDropsSystem));
    ASSERT_NE(smoke, nullptr);
    ASSERT_NE(drops, nullptr);

    // The loader ran the node's init block: it hung the meshes on the drops'
    // slots and started both.
    ASSERT_NE(dynamic_cast<TVCommandBlock*>(find(testkit::SampleParticlesInitBlockName(kNode))), nullptr);
    EXPECT_TRUE(smoke->Started());
    EXPECT_TRUE(drops->Started());
    auto* renderer = dynamic_cast<TVParticleRenderer*>(&drops->Desc().Renderer());
    ASSERT_NE(renderer, nullptr);
    ASSERT_EQ(renderer->AttachedCount(), 2u);
    TVNodeDrawable* carried = Quad(testkit::kSampleDropMeshes[0]);
    ASSERT_NE(carried, nullptr);
    ASSERT_NE(carried->AttachedNode(), nullptr);
    EXPECT_EQ(carried->AttachedNode()->Parent(), renderer->Slot(0));

    services.config->Particles = false;
    Tick(0.05);
    const Frame before = Draw();
    services.config->Particles = true;
    for (int i = 0; i < 20; ++i)
        Tick(0.05);
    EXPECT_GT(smoke->LiveCount(), 5u);
    EXPECT_LE(smoke->LiveCount(), 48u);
    EXPECT_EQ(drops->LiveCount(), 2u);
    const Frame shown = Draw();
    shown.Save("viewer-render-particles");

    // The smoke: pixels brighter than the frame without particles, near its disc.
    const auto [sx, sy] = PixelOf(testkit::SampleSmokeOrigin());
    std::size_t brighter = 0;
    for (std::uint32_t y = sy > 80 ? sy - 80 : 0; y < std::min(kHeight, sy + 20); ++y)
        for (std::uint32_t x = sx > 40 ? sx - 40 : 0; x < std::min(kWidth, sx + 40); ++x)
            if ((shown.At(x, y) & 0xFF) > (before.At(x, y) & 0xFF))
                ++brighter;
    EXPECT_GT(brighter, 50u);

    // The drops' meshes stand where their particles are.
    const Vector3 drop = drops->FindStream(particle_stream::kPosition)->As<Vector3>()[0];
    const Matrix world = carried->AttachedNode()->GetWorldMatrix();
    EXPECT_NEAR(world.m[3][0], drop.x, 1e-4);
    EXPECT_NEAR(world.m[3][2], drop.z, 1e-4);
    const auto [dx, dy] = PixelOf(drop);
    EXPECT_NE(shown.At(dx, dy), before.At(dx, dy)) << "a mesh on the drop";

    // Moving on moves them.
    const Vector3 earlier = drop;
    Tick(0.05);
    const Vector3 later = drops->FindStream(particle_stream::kPosition)->As<Vector3>()[0];
    EXPECT_NE(earlier.z, later.z);

    // Particles off: the meshes that ride them go too.
    services.config->Particles = false;
    Tick(0.05);
    const Vector3 hidden = drops->FindStream(particle_stream::kPosition)->As<Vector3>()[0];
    const auto [hx, hy] = PixelOf(hidden);
    EXPECT_EQ(Draw().At(hx, hy), before.At(hx, hy));
    services.config->Particles = true;
}

TEST_F(ViewerRenderTest, TheSampleSwarmFollowsItsParticlesLeavesTheTurnedViewAndADeathBurstsAClone)
{
    engine->NodeLoader().SetNode(1, 1, 20);
    engine->NodeLoader().LoadNode();
    const std::string node(testkit::kSampleSwarmNode);
    ASSERT_EQ(engine->NodeLoader().CurrentNodeName(), node);
    const auto find = [&](std::string_view name) { return services.scene->ResolvePath(node + "." + std::string(name)); };
    auto* swarm = dynamic_cast<TVParticleSystem*>(find(testkit::kSampleSwarmSystem));
    auto* bugs = dynamic_cast<TVAIOrbitalBugs*>(find(testkit::kSampleSwarmBehaviour));
    auto* copies = dynamic_cast<TVClipGroup*>(find(testkit::kSampleSwarmBugs));
    auto* groups = dynamic_cast<TVAIOrbitalActorGroups*>(find(testkit::kSampleGroupsBehaviour));
    auto* sparks = dynamic_cast<TVAIPSSpawnOnDeath*>(find(testkit::kSampleSparksBehaviour));
    ASSERT_TRUE(swarm && bugs && copies && groups && sparks);
    EXPECT_EQ(bugs->AttachedActors(), static_cast<std::uint32_t>(testkit::kSampleSwarmSlots));
    EXPECT_EQ(groups->AttachedActors(), 5u);
    // The depth-writing panel stands in group 3: the swarm draws below it.
    EXPECT_EQ(swarm->GetLayerGroup(), 2);
    EXPECT_FLOAT_EQ(bugs->Groups()[0].radius, testkit::kSampleSwarmRadius);

    const auto carrier = [&](std::uint32_t i) { return dynamic_cast<TVRootNode*>(copies->GetChild(i))->CarrierNode(); };
    for (int i = 0; i < 5; ++i)
        Tick(0.05);
    Draw();
    auto* renderer = dynamic_cast<TVParticleRenderer*>(&swarm->Desc().Renderer());
    ASSERT_NE(renderer, nullptr);
    for (std::uint32_t i = 0; i < 3; ++i) {
        ASSERT_EQ(carrier(i)->Parent(), renderer->Slot(i)) << i;
        const Vector3 at = swarm->FindStream(particle_stream::kPosition)->As<Vector3>()[i];
        const Matrix world = carrier(i)->GetWorldMatrix();
        EXPECT_NEAR(world.m[3][0], at.x, 1e-4) << i;
        EXPECT_NEAR(world.m[3][2], at.z, 1e-4) << i;
    }
    EXPECT_EQ(dynamic_cast<TVRootNode*>(copies->GetChild(3))->CarrierNode()->Parent(), nullptr);

    // The view turned away: every bug leaves; turned back: they return.
    services.cameraController->SetYaw(180);
    Tick(0.05);
    Draw();
    for (std::uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(carrier(i)->Parent(), nullptr) << i;
    services.cameraController->SetYaw(0);
    Tick(0.05);
    Draw();
    for (std::uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(carrier(i)->Parent(), renderer->Slot(i)) << i;

    // A drop reaching the floor bursts a clone of the sparks.
    const TVSpawnOnDeathEntry& entry = *sparks->Entries().at(0);
    ASSERT_EQ(entry.CloneCount(), testkit::kSampleSparkClones);
    bool burst = false;
    for (int i = 0; i < 100 && !burst; ++i) {
        Tick(0.05);
        for (std::size_t c = 0; c < entry.CloneCount(); ++c)
            burst = burst || entry.Clone(c)->LiveCount() > 0;
    }
    EXPECT_TRUE(burst);
    Draw();
}

}  // namespace
}  // namespace vt
