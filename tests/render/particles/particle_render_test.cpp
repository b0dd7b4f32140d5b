// Particle systems among the renderer's classes: loaded through the class
// registry, kind 1's quads drawn on the headless device, kind 2's slots
// carrying the sample meshes (and letting go of one that dies first), the
// particle references resolving through the scene, and the commands acting
// from a script.
#include <gtest/gtest.h>

#include "core/object/ai_object.h"
#include "core/script/script_engine.h"
#include "render/hierarchy/hierarchy_loader.h"
#include "render/mesh/render_task.h"
#include "render/mesh/scene_graph_resources.h"
#include "render/particles/emitter_shape.h"
#include "render/particles/particle_context.h"
#include "render/particles/particle_desc.h"
#include "render/particles/particle_forces.h"
#include "render/particles/particle_modifiers.h"
#include "render/particles/particle_procedures.h"
#include "render/particles/particle_refs.h"
#include "render/particles/particle_renderers.h"
#include "render/particles/particle_stream.h"
#include "render/particles/particle_system.h"
#include "testkit/animation_writer.h"
#include "testkit/object_stream_writer.h"
#include "testkit/particle_writer.h"
#include "testkit/sample/sample_meshes.h"
#include "tests/render/render_contexts_fixture.h"

namespace vt {
namespace {

using testkit::ParticleSystemData;

class ParticleRenderTest : public testing::RenderContextsTest {
protected:
    // The record is loaded under data.name, which is also what Path needs to name the system or
    // its parts. The cast gives null for an object of another type.
    TVParticleSystem* LoadSystem(const ParticleSystemData& data)
    {
        return dynamic_cast<TVParticleSystem*>(
            LoadBytes(testkit::ObjectRecord(TVParticleSystem::kTypeId, testkit::ParticleSystemRecord(data)), data.name));
    }
    // Three hierarchy loaders, each drawing the sample's quad of two
    // materials where the sample puts its own.
    void LoadMeshes()
    {
        // Each name needs two files, the geometry and the loader object whose record holds the
        // geometry's path, and all of them are mounted together before the first Load.
        std::vector<testkit::M4BFile> nodeFiles;
        const std::string names[] = {"quad_a", "quad_b", "quad_c"};
        for (const std::string& name : names) {
            nodeFiles.push_back(testkit::SampleTwoMaterialGeometry("geometry/" + name + ".bin", name,
                                                                   testkit::SampleMeshPlacement(2)));
            nodeFiles.push_back({"objects/" + name + ".bin",
                                 testkit::ObjectRecord(THierarchyLoader::kTypeId,
                                                       testkit::HierarchyLoaderRecord("/node/geometry/" + name + ".bin")),
                                 {},
                                 {}});
        }
        MountNode(std::move(nodeFiles));
        for (const std::string& name : names)
            meshes.push_back(dynamic_cast<TVNodeDrawable*>(Load("/node/objects/" + name)));
        for (TVNodeDrawable* mesh : meshes) {
            ASSERT_NE(mesh, nullptr);
            ASSERT_NE(mesh->AttachedNode(), nullptr);
        }
    }
    static std::size_t Lit(const testing::Picture& picture)
    {
        return static_cast<std::size_t>(std::count_if(picture.texels.begin(), picture.texels.end(),
                                                       [](std::uint32_t t) { return (t & 0xFFFFFF) != 0; }));
    }
    // Pixels something covered: a mesh drawn through the system is lit by
    // the frame's lights, not its own, and may be dark.
    std::size_t Covered()
    {
        const testing::Picture picture = Frame(kClear);
        return static_cast<std::size_t>(std::count_if(picture.texels.begin(), picture.texels.end(),
                                                       [](std::uint32_t t) { return t != kClear; }));
    }
    // Opaque blue in the picture's ARGB order. Covered compares whole pixels with it, so a black
    // mesh pixel still counts as covered.
    static constexpr std::uint32_t kClear = 0xFF0000FF;
    // Path("drops", "hand") gives the node's name followed by ".drops.hand"; without a part it
    // names the object itself.
    std::string Path(std::string_view object, std::string_view part = {}) const
    {
        std::string path = std::string(kNode) + "." + std::string(object);
        if (!part.empty())
            path += "." + std::string(part);
        return path;
    }

    // Plain pointers to drawables the scene holds: once RemoveObject has freed one, its entry here
    // must not be followed any more.
    std::vector<TVNodeDrawable*> meshes;
};

ParticleSystemData Quads()
{
    ParticleSystemData data;
    data.name = "smoke";
    data.shape.position = {0, 6, 0};  // ahead of the view camera at rest
    data.width = data.height = 1;
    // The record keeps red in the low byte, while pictures are read as ARGB: the first test
    // expects 0xFFFF0000 for this colour.
    data.colour = 0xFF0000FF;         // opaque red
    // With one and zero the quad replaces what is behind it, so its pixel can be compared with the
    // colour alone.
    data.sourceBlend = 1;             // one
    data.destinationBlend = 0;        // zero
    return data;
}

TEST_F(ParticleRenderTest, KindOnesQuadsDrawFacingTheCameraUnlessParticlesAreOff)
{
    TVParticleSystem* smoke = LoadSystem(Quads());
    ASSERT_NE(smoke, nullptr);
    EXPECT_TRUE(smoke->IsVisible());
    EXPECT_FALSE(smoke->Started()) << "until it is activated";
    smoke->SetActive(true);
    smoke->SetTargetPartCount(1);
    smoke->Emit(1);
    Tick(0.01);
    const testing::Picture shown = Frame();
    EXPECT_TRUE(testing::NearArgb(At(shown, {0, 6, 0}), 0xFFFF0000, 2));
    // A unit quad six units ahead covers a block of pixels, not the frame.
    EXPECT_GT(Lit(shown), 20u);
    EXPECT_LT(Lit(shown), testing::kBackBufferWidth * testing::kBackBufferHeight / 2);

    particlesShown = false;
    EXPECT_EQ(Lit(Frame()), 0u);
    particlesShown = true;
    // The blend mode has to change along with the opacity: under one and zero the quad would
    // overwrite the frame whatever its alpha. With a source alpha of 0 the sum is colour x 0 +
    // background x 1, so the frame stays black.
    SetTiledGeometryOpacity(dynamic_cast<TVTilingRenderer*>(&smoke->Desc().Renderer()), 0);
    smoke->SetBlendMode(gfx::Value(gfx::Blend::SrcAlpha), gfx::Value(gfx::Blend::InvSrcAlpha));
    Tick(0.01);
    EXPECT_EQ(Lit(Frame()), 0u) << "an opacity of 0 under alpha blending";
}

ParticleSystemData Drops()
{
    ParticleSystemData data;
    data.name = "drops";
    data.kind = 2;
    // The maximum sets the number of mesh slots too, so the valid slots are 0 to 3.
    data.maxCount = 4;
    data.meshByte = 0;  // the system draws the attached tasks
    // Type 4 is the hand repulsor, the type TVForceRef::Get casts to. It is force 0 of the system,
    // and tests that push a drag force get that one as force 1.
    data.forces = {{4, "hand", {0, 0, 0}, {}, 1, 1, 1}};
    return data;
}

TEST_F(ParticleRenderTest, KindTwoCarriesAttachedMeshesOnLiveSlotsOnly)
{
    LoadMeshes();
    TVParticleSystem* drops = LoadSystem(Drops());
    ASSERT_NE(drops, nullptr);
    auto* renderer = dynamic_cast<TVParticleRenderer*>(&drops->Desc().Renderer());
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->SlotCount(), 4u);
    // One quad; the others out of the frame.
    TVNodeDrawable* carried = meshes[2];
    meshes[0]->SetRenderLayer(TVDrawable::kNoLayer);
    meshes[1]->SetRenderLayer(TVDrawable::kNoLayer);
    const std::size_t alone = Covered();
    ASSERT_GT(alone, 0u);

    // Attaching takes the mesh off its own render layer, so from here only the system can draw it,
    // and a slot without a particle leaves the frame bare.
    ParticleRendererSet(renderer, 0, carried);
    EXPECT_EQ(carried->StoredRenderLayer(), TVDrawable::kNoLayer) << "drawn through the system only";
    const std::size_t empty = Covered();
    EXPECT_EQ(empty, 0u) << "slot 0 has no particle yet";

    drops->SetActive(true);
    drops->SetTargetPartCount(1);
    drops->Emit(1);
    Tick(0.01);
    // A particle at the origin adds no offset, so the mesh covers at least the pixels it did by
    // itself.
    EXPECT_GE(Covered(), alone) << "where the mesh stood, on the particle at the origin";
    EXPECT_GT(renderer->TasksDrawn(), 0u);

    // Moving the particle moves the mesh.
    drops->FindStream(particle_stream::kPosition)->As<Vector3>()[0] = {100, 0, 0};
    // The slot follows its particle on the next Tick; 100 units along x is out of view, so the
    // count falls back to zero.
    Tick(0.01);
    EXPECT_EQ(Covered(), empty);

    testkit::LogCapture caseLog;
    // Slot 4 is one past the last and -1 one before the first: both are logged and refused, and
    // the count of attached meshes stays 1.
    ParticleRendererSet(renderer, 4, meshes[1]);
    ParticleRendererSet(renderer, -1, meshes[1]);
    EXPECT_EQ(caseLog.Count("no particle slot"), 2u) << caseLog.Text();
    EXPECT_EQ(renderer->AttachedCount(), 1u);
}

// The game frees a node's actors before a shared system that carries them.
TEST_F(ParticleRenderTest, AnAttachedMeshFreedFirstLeavesTheRenderer)
{
    LoadMeshes();
    TVParticleSystem* drops = LoadSystem(Drops());
    auto* renderer = dynamic_cast<TVParticleRenderer*>(&drops->Desc().Renderer());
    ParticleRendererSet(renderer, 0, meshes[0]);
    ParticleRendererSet(renderer, 1, meshes[1]);
    ASSERT_EQ(renderer->AttachedCount(), 2u);
    const std::size_t tasksBefore = renderer->Tasks().size();
    // The renderer has to drop the drawable, its tasks and its node during this call, since the
    // next lines look at all three without a Tick between.
    scene.RemoveObject(meshes[0], TVSceneList::Node);
    EXPECT_EQ(renderer->AttachedCount(), 1u);
    // Attached counts through the meshes still held, not through slots: the mesh of slot 1 moves
    // up to index 0. Slot(0) below still means the first slot, now without a child.
    EXPECT_EQ(renderer->Attached(0), meshes[1]);
    EXPECT_LT(renderer->Tasks().size(), tasksBefore);
    EXPECT_EQ(renderer->Slot(0)->ChildCount(), 0u);
    // What still reaches the attached drawables finds only the living one.
    drops->SetLayerGroup(2);
    drops->SetBlendMode(5, 2);
    drops->SetAlpha(0.5f);
    drops->SetActive(true);
    // Two particles fill slots 0 and 1, so the update and the draw pass over the emptied slot as
    // well as the one with a mesh.
    drops->Emit(2);
    Tick(0.01);
    Frame();
    EXPECT_EQ(meshes[1]->GetLayerGroup(), 2);
}

TEST_F(ParticleRenderTest, ReferencesResolveThroughTheSystemAndFollowItsLife)
{
    ParticleSystemData data = Drops();
    data.forces.push_back({3, "drag", {}, {}, 0, 0, 0, 1});
    ASSERT_NE(LoadSystem(data), nullptr);

    TVForceRef hand(scene, Path("drops", "hand"));
    TVForceRef drag(scene, Path("drops", "drag"));
    TVEmitterRef emitter(scene, Path("drops", "emitter"));
    TVParticleRendererRef renderer(scene, Path("drops", "renderer"));
    TVParticleSystemRef system(scene, Path("drops"));
    ASSERT_NE(hand.Get(), nullptr);
    // GetForce gives a force of any type, while Get also casts to the hand repulsor and throws
    // when the type is another.
    EXPECT_NE(drag.GetForce(), nullptr);
    EXPECT_THROW(drag.Get(), TVInvalidCastError) << "a drag force is no hand repulsor";
    EXPECT_NE(emitter.Get(), nullptr);
    EXPECT_NE(renderer.Get(), nullptr);
    EXPECT_THROW(renderer.GetTiling(), TVInvalidCastError);
    TVForceRef notAPart(scene, Path("drops"));
    EXPECT_THROW(notAPart.Resolve(), TVInvalidCastError);

    // The system (and its parts) go: every reference forgets; it returns: found anew.
    scene.RemoveObject(system.Get(), TVSceneList::Node);
    // Cached shows the kept pointer without a new lookup, so null here proves that the removal
    // itself cleared it. Get searches again and, with nothing at the path, returns null without
    // throwing.
    EXPECT_EQ(hand.Cached(), nullptr);
    EXPECT_EQ(emitter.Cached(), nullptr);
    EXPECT_EQ(renderer.Cached(), nullptr);
    EXPECT_EQ(hand.Get(), nullptr);
    TVParticleSystem* again = LoadSystem(data);
    EXPECT_EQ(hand.Get(), again->Desc().Force(0));
    EXPECT_EQ(emitter.Get(), &again->Desc().Shape());

    // A copy watches too; a renamed reference lets go of the old target.
    TVEmitterRef copy(emitter);
    // The new name takes emitter off the old shape, so when the system goes only copy is left to
    // be told, through a watch of its own.
    emitter.SetName(Path("drops", "hand"));
    scene.RemoveObject(again, TVSceneList::Node);
    EXPECT_EQ(copy.Cached(), nullptr);
}

class Binder final : public TVAIObject {
public:
    using TVAIObject::TVAIObject;
    std::unique_ptr<TVForceRef> hand;
    std::unique_ptr<TVHandRepulsorRef> fallback;
    std::unique_ptr<TVEmitterRef> emitters[2];
    std::unique_ptr<TVParticleRendererRef> renderer;
    std::unique_ptr<TVParticleSystemRef> system;
};

TEST_F(ParticleRenderTest, TheBehavioursBindersMakeParticleReferences)
{
    ASSERT_NE(LoadSystem(Drops()), nullptr);
    Binder binder(scene);
    // Lines are name, type and value. They have to be loaded before the bind calls, which look the
    // paths up by name; the second emitter's path leads nowhere on purpose.
    binder.LoadMemberText("m_hand, string, " + Path("drops", "hand") + "\n" +  //
                          "m_emitters[0], string, " + Path("drops", "emitter") + "\n" +
                          "m_emitters[1], string, " + Path("none", "emitter") + "\n" +
                          "m_renderer, string, " + Path("drops", "renderer") + "\n");
    BindForceRef(binder, binder.hand, "m_hand");
    // No member text has this name, so the path given as the last argument is used; m_system below
    // works the same way.
    BindForceRef(binder, binder.fallback, "m_missing", Path("drops", "hand"));
    BindEmitterRefArray(binder, binder.emitters, "m_emitters");
    BindRendererRef(binder, binder.renderer, "m_renderer");
    binder.BindRef(binder.system, "m_system", Path("drops"));
    EXPECT_NE(binder.hand->Get(), nullptr);
    EXPECT_EQ(binder.fallback->Get(), binder.hand->Get());
    EXPECT_NE(binder.emitters[0]->Get(), nullptr);
    EXPECT_EQ(binder.emitters[1]->Get(), nullptr);
    EXPECT_NE(binder.renderer->Get(), nullptr);
    EXPECT_NE(binder.system->Get(), nullptr);
}

TEST_F(ParticleRenderTest, TheCommandsActFromAScript)
{
    LoadMeshes();
    ParticleSystemData data = Drops();
    data.forces.push_back({3, "drag", {}, {}, 0, 0, 0, 1});
    TVParticleSystem* drops = LoadSystem(data);
    ASSERT_NE(LoadSystem(Quads()), nullptr);
    TVScriptEngine scripts;
    // Scripts name objects by path strings, and this turns such a string into the object, so it
    // must be set before the first line runs.
    scripts.SetObjectResolver([this](std::string_view path) { return scene.ResolvePath(path); });
    ASSERT_EQ(RegisterCommandRows(scripts, ParticleCommandRows(render->Particles()), true), 20u);
    EXPECT_EQ(RegisterCommandRows(scripts, ParticleCommandRows(render->Particles()), false), 0u)
        << "particle systems are 3-D objects";
    const std::string system = "'" + Path("drops") + "'";
    // Each line runs as a chunk of its own. The ASSERT leaves only the lambda, but the test is
    // still marked as failed, with the line as its message.
    const auto run = [&](const std::string& line) { ASSERT_TRUE(scripts.RunScriptChunk(line)) << line; };

    run("ParticleSystemStart(" + system + ")");
    EXPECT_TRUE(drops->Started());
    // Emission is immediate and apart from the target: two particles live with no Tick, though the
    // target is 3.
    run("ParticleSystemSetTargetPartCount(" + system + ", 3)");
    run("ParticleSystemEmit(" + system + ", 2)");
    EXPECT_EQ(drops->LiveCount(), 2u);
    EXPECT_EQ(drops->TargetCount(), 3);
    // The emit flag and the management switch act on the same state, so one command can undo the
    // other.
    run("ParticleSystemSetEmitFlag(" + system + ", 0)");
    EXPECT_FALSE(drops->Managed());
    run("ParticleSystemEnableManagement(" + system + ", 1)");
    EXPECT_TRUE(drops->Managed());
    run("ParticleSystemEnableForce(" + system + ", 1, 0)");
    EXPECT_FALSE(drops->Desc().Orbital().IsForceEnabled(1));
    run("ParticleRendererSet('" + Path("drops", "renderer") + "', 1, '" + Path(meshes[0]->Name()) + "')");
    auto* renderer = dynamic_cast<TVParticleRenderer*>(&drops->Desc().Renderer());
    EXPECT_EQ(renderer->Slot(1)->ChildCount(), 1u);
    run("EmitterSetValue('" + Path("drops", "hand") + "', 7)");
    EXPECT_EQ(drops->Desc().Force(0)->Value(), 7u);
    // The translation is in the last row, 4, 5, 6, so m[3][1] is 5. UpdateMatrix runs before the
    // check so that the world matrix takes in what the command set.
    run("PSPositionalSetMatrix('" + Path("drops", "hand") + "', 1,0,0,0, 0,1,0,0, 0,0,1,0, 4,5,6,1)");
    drops->Desc().Force(0)->UpdateMatrix();
    EXPECT_EQ(drops->Desc().Force(0)->WorldMatrix().m[3][1], 5.0f);
    run("PSPositionalAttachToObject('" + Path("drops", "emitter") + "', '" + Path(meshes[1]->Name()) + "')");
    EXPECT_EQ(drops->Desc().Shape().GetNode()->Parent(), meshes[1]->AttachedNode());
    run("ParticleSystemSetOrbitAxisFixed(" + system + ", 1)");
    run("ParticleSystemSetOrbitAxis(" + system + ", 0, 0, 1)");
    EXPECT_TRUE(drops->Desc().Orbital().Settings().fixedAxis);
    // capacity has to be a global of the script, as the next chunk reads it. A failing assert
    // there makes RunScriptChunk return false and so fails the test; 4 is maxCount from Drops.
    run("capacity = GetParticleSystemCapacity(" + system + ")");
    run("assert(capacity == 4)");
    run("ShapeForceSetTarget(GetParticleSystemEmitter(" + system + "), " + system + ", 3)");
    EXPECT_EQ(drops->Desc().Shape().Target(), drops);
    EXPECT_EQ(drops->Desc().Shape().TargetValue(), 3u);
    run("SetTiledGeometryOpacity('" + Path("smoke", "renderer") + "', 0.25)");
    run("ParticleSystemStop(" + system + ")");
    EXPECT_FALSE(drops->Started());

    // The capture starts here so that it counts just the bad calls. Each of them must still run as
    // a script line: a wrong index, slot, path or count is no script error.
    testkit::LogCapture caseLog;
    run("ParticleSystemEnableForce(" + system + ", 2, 1)");
    run("ParticleSystemEnableForce(" + system + ", -1, 1)");
    run("ParticleRendererSet('" + Path("drops", "renderer") + "', 9, '" + Path(meshes[0]->Name()) + "')");
    run("ParticleSystemSetEmitDirection(" + system + ")");
    run("ParticleSystemSetEmitDirection(" + system + ")");
    run("ParticleSystemEmit('" + Path("nothing") + "', 3)");
    run("ParticleSystemEmit(" + system + ", -7)");
    EXPECT_EQ(drops->LiveCount(), 2u);
    EXPECT_EQ(caseLog.Count("has no force"), 2u) << caseLog.Text();
    EXPECT_EQ(caseLog.Count("no particle slot 9"), 1u);
    EXPECT_EQ(caseLog.Count("ParticleSystemSetEmitDirection"), 1u) << "logged once";
    // Force 1 was switched off earlier and the refused calls for 2 and -1 added nothing, so only 0
    // remains.
    EXPECT_EQ(drops->Desc().Orbital().EnabledForces(), (std::set<std::uint32_t>{0}));
}

}  // namespace
}  // namespace vt
