// Render tasks: the record at each file version, render states inline and in
// files, effects inline and shared by name, objects of the wrong class, the
// draw protocol with its passes, visibility of tasks that share a primitive,
// and copies.
#include "render/mesh/render_task.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "core/camera/camera.h"
#include "core/file/archive_fs.h"
#include "core/file/game_strings.h"
#include "core/hierarchy/transform_state.h"
#include "core/loading/class_catalog.h"
#include "core/loading/class_registry.h"
#include "core/log.h"
#include "core/object/scene.h"
#include "render/frame/render_state_cache.h"
#include "render/material/effect.h"
#include "render/mesh/geometric_instance.h"
#include "render/mesh/indexed_triangle_list.h"
#include "render/mesh/interleaved_primitive.h"
#include "testkit/m4b_writer.h"
#include "testkit/mesh_writer.h"
#include "testkit/object_stream_writer.h"
#include "testkit/support/temp_dir.h"

namespace vt {
namespace {

using testkit::InlineObject;
using testkit::RenderTaskData;

// Counts the protocol's calls, in order.
class ProbePrimitive final : public TVPrimitive {
public:
    // The visibility test counts on this box of plus and minus 1 around the origin: moved to z =
    // -10 it spans -11 to -9.
    explicit ProbePrimitive(TVPrimitiveContext& context) : TVPrimitive(context) { SetLocalBounds({{-1, -1, -1}, {1, 1, 1}}); }
    void LoadFromStream(TVStream&) override {}
    void BeginDraw() override { calls += "b"; }
    void Draw() override { calls += "d"; }
    void EndDraw() override { calls += "e"; }
    std::string calls;
};

// A material of `passes` passes (0: it always asks for another).
class PassesMaterial final : public TVInternalEffect {
public:
    PassesMaterial(TVMaterialContext& context, std::uint32_t passes) : TVInternalEffect(context), m_passes(passes)
    {
        RegisterParameters();
    }
    // Takes over the pass count but not the update count: `updates` is absent from the list, so
    // its initializer starts a clone at 0.
    PassesMaterial(const PassesMaterial& source) : TVInternalEffect(source), m_passes(source.m_passes)
    {
        RegisterParameters();
    }
    std::unique_ptr<TVInternalEffect> Clone() const override { return std::make_unique<PassesMaterial>(*this); }
    // Tells whether another pass follows the given one. With two passes, pass 0 gives 1 < 2 and
    // goes on, pass 1 gives 2 < 2 and stops. With 0 the answer stays true, so the end has to come
    // from the caller's own limit.
    bool BeginPass(std::uint32_t pass) override { return m_passes == 0 || pass + 1 < m_passes; }
    void Update() override { ++updates; }
    int updates = 0;

private:
    void RegisterParameters() override {}
    std::uint32_t m_passes;
};

InlineObject Cube()
{
    testkit::InterleavedData data;
    const Vector3 corners[] = {{-1, -1, -1}, {1, -1, -1}, {-1, 1, -1}, {1, 1, 1}};
    testkit::SetColouredVertices(data, corners, {});
    data.indices = {0, 1, 2, 1, 3, 2};
    return {"ares::InterleavedPrimitive", testkit::InterleavedPrimitiveRecord(data)};
}

// An effect record with just its name set, the part by which other tasks refer to it. It has the
// layout of version 14, so it belongs in a file read at that version and not in Read(), where
// inner objects read as version 0.
InlineObject Effect(std::string name)
{
    testkit::EffectRecord record;
    record.name = std::move(name);
    return {"ares::Effect", testkit::WriteEffectRecord(record, 14)};
}

class RenderTaskTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(TVLog::Open(logDir.Path()));
        TVLog::SetLevel(3);
        primitives.SetCache(&cache);
        primitives.SetTransforms(&transforms);
        TVClassCatalog catalog;
        OfferPrimitiveClasses(catalog, primitives);
        OfferMaterialClasses(catalog, materials);
        FillClassRegistry(registry, catalog, true);
    }
    void TearDown() override { TVLog::Close(); }

    // The task read in place from its record of that version; the trailer
    // after it must be the next thing left. (Objects inside read as version
    // 0 in place: only records without versioned objects are read so.)
    TVResourceRef<TVRenderTask> Read(std::int32_t version, const RenderTaskData& data)
    {
        TVStreamWriter out;
        out.WriteBytes(testkit::RenderTaskRecord(version, data));
        // A reader that takes a byte too few or too many leaves the stream off this mark, and the
        // check below fails even if the task's fields look right.
        out.WriteU32(0xC0FFEE42);
        TVStream stream = out.ToStream("task.bin");
        auto task = MakeResource<TVRenderTask>(primitives, &registry);
        task->LoadFromStream(stream, version);
        EXPECT_EQ(stream.ReadU32(), 0xC0FFEE42u) << "version " << version;
        return task;
    }
    // The task of an external file of that version, read as the registry
    // reads it: the objects inside read by the same version.
    TVResourceRef<TVRenderTask> ReadFromFile(std::int32_t version, const RenderTaskData& data)
    {
        const std::string folder = "/file" + std::to_string(++m_files);
        Mount(folder, {{"task.bin", testkit::ExternalObjectFile(version, "ares::RenderTask",
                                                                testkit::RenderTaskRecord(version, data)),
                        {}, {}}});
        TVStreamWriter reference;
        testkit::WriteExternalObject(reference, folder + "/task.bin");
        TVStream stream = reference.ToStream("reference.bin");
        auto object = registry.ReadObjectReference(stream);
        auto* task = dynamic_cast<TVRenderTask*>(object.Get());
        // A mismatch is recorded but does not stop the test, and the caller then gets an empty
        // reference; check it before use.
        EXPECT_NE(task, nullptr);
        return TVResourceRef<TVRenderTask>(task);
    }
    // Writes an archive of the files and mounts it on the folder.
    void Mount(std::string_view folder, std::vector<testkit::M4BFile> contents)
    {
        testkit::M4BFolder root;
        for (auto& file : contents)
            root.AddFile(file.name, std::move(file.bytes));
        const auto path = logDir.Path() / (std::string(folder.substr(1)) + ".m4b");
        const auto bytes = testkit::WriteFolderTableArchive(root);
        // The stream is a temporary, closed at the end of this statement, so the archive is
        // complete on disk before it is mounted.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        ASSERT_TRUE(files.MountExternal(path, folder));
    }
    // Closes the log first, so that what was written is in the file when it is read back. Nothing
    // here opens it again: call this at the end of a test, once the work that logs is done.
    static bool Logged(std::string_view text)
    {
        TVLog::Close();
        std::ifstream in(TVLog::FilePath());
        const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return log.find(text) != std::string::npos;
    }

    // Members die in reverse order, so the contexts and the registry go before the cache,
    // transforms, scene and file system they were built on. The directory goes last, after `files`
    // has let go of the archives in it.
    testkit::TempDir logDir;
    TVEventRegistry events;
    TVScene scene{events};
    TM4BFileSystem files;
    TVClassRegistry registry{scene, files};
    TVRenderStateCache cache;
    TVTransformState transforms;
    TVMaterialContext materials{cache, transforms};
    TVPrimitiveContext primitives;

private:
    int m_files = 0;
};

TEST_F(RenderTaskTest, EachVersionReadsItsFields)
{
    RenderTaskData data;
    data.name = "task";
    data.enabled = false;
    data.primitive = Cube();
    data.extra = 77;
    // The same data goes in at each version, so the expected values show what a version leaves
    // out: a field its record lacks falls back to a default. At 3 the task is enabled although the
    // data says false; at 5 the name arrives while the extra value 77 still reads as 0.
    struct Case {
        std::int32_t version;
        const char* name;
        bool enabled;
        std::uint32_t extra;
    } cases[] = {
        {3, "", true, 0},        // no name, no enabled byte, no check byte
        {4, "", false, 0},
        {5, "task", false, 0},
        {8, "task", false, 77},
        {14, "task", false, 77},
    };
    for (const Case& c : cases) {
        auto task = Read(c.version, data);
        EXPECT_EQ(task->Name(), c.name) << c.version;
        EXPECT_EQ(task->IsEnabled(), c.enabled) << c.version;
        EXPECT_EQ(task->IsActive(), c.enabled) << c.version;
        EXPECT_EQ(task->ExtraValue(), c.extra) << c.version;
        EXPECT_NE(dynamic_cast<TVInterleavedPrimitive*>(task->Primitive()), nullptr) << c.version;
    }
    // The serial numbers count up through the context.
    const std::uint32_t first = Read(14, data)->Serial();
    // The temporary reference to the first task is gone when the second is read, so a step of
    // exactly one also shows that a released number is not handed out again.
    EXPECT_EQ(Read(14, data)->Serial(), first + 1);
}

TEST_F(RenderTaskTest, ANonZeroCheckByteIsLogged)
{
    RenderTaskData data;
    data.checkByte = 1;
    // Version 4, because a record of version 3 has no check byte. The byte is reported and no
    // more: Read() still finds its trailer, so the load went through.
    Read(4, data);
    EXPECT_TRUE(Logged("WARNING: Something's wrong"));
}

TEST_F(RenderTaskTest, RenderStatesAreNamedInlineOrInAFileAndAMissingFileIsPassedOver)
{
    RenderTaskData data;
    data.renderState = true;
    data.renderStateName = "glass";
    EXPECT_EQ(Read(5, data)->RenderStateName(), "ares::RenderState glass");
    EXPECT_EQ(Read(4, data)->RenderStateName(), "ares::RenderState");

    TVStreamWriter file;
    testkit::WriteGameFileHeader(file, 14);
    WriteString(file, "ares::RenderState");
    WriteString(file, "shared_glass");
    Mount("/states", {{"glass.bin", file.Take(), {}, {}}});
    data.renderStateFile = "/states/glass.bin";
    // The inline name is still "glass", so this result shows that the name comes from the file
    // once a path is given.
    EXPECT_EQ(Read(8, data)->RenderStateName(), "ares::RenderState shared_glass");
    data.renderStateFile = "/states/missing.bin";
    EXPECT_EQ(Read(8, data)->RenderStateName(), "");
}

TEST_F(RenderTaskTest, ObjectsOfAnotherClassAreReleasedAndLogged)
{
    RenderTaskData data;
    data.name = "odd";
    data.primitive = InlineObject{"ares::Light", testkit::LightRecord({})};
    data.effect = Cube();
    // A light stands where a primitive belongs and a primitive where an effect belongs. Both can
    // be read, so the load goes on and the slots stay null; in the next test an unregistered class
    // makes the load throw instead.
    auto task = Read(14, data);
    EXPECT_EQ(task->Primitive(), nullptr);
    EXPECT_EQ(task->Effect(), nullptr);
    EXPECT_TRUE(Logged("its primitive is an object of another class"));
}

TEST_F(RenderTaskTest, AnEffectCutShortOrOfAnUnregisteredClassFailsTheRecord)
{
    // The record up to the effect, then what the effect's place holds.
    RenderTaskData data;
    data.primitive = Cube();
    std::vector<std::byte> head = testkit::RenderTaskRecord(14, data);
    // The version 14 record ends with one presence byte for the effect, one check byte and four
    // bytes of extra value. Cutting these 6 bytes leaves the stream exactly where the effect's
    // presence byte is expected.
    head.resize(head.size() - 1 - 1 - 4);  // no effect, check byte, extra value
    struct Case {
        const char* what;
        std::function<void(TVStreamWriter&)> effect;
    };
    // The second case announces a name of 8 characters and supplies one; the fourth gives an
    // effect a body of two bytes. The third fails on its class name rather than on a length.
    const Case cases[] = {
        {"nothing after the presence byte", [](TVStreamWriter& w) { w.WriteU8(1); }},
        {"a name cut short", [](TVStreamWriter& w) { w.WriteU8(1); w.WriteU32(8); w.WriteU8('s'); }},
        {"an inline object of no registered class",
         [](TVStreamWriter& w) { testkit::WriteInlineObject(w, "ares::Unknown", {}); }},
        {"an inline effect cut short", [](TVStreamWriter& w) {
             testkit::WriteInlineObject(w, "ares::Effect", testkit::BytesOf("st"));
         }},
    };
    for (const Case& c : cases) {
        TVStreamWriter out;
        out.WriteBytes(head);
        c.effect(out);
        TVStream stream = out.ToStream("task.bin");
        auto task = MakeResource<TVRenderTask>(primitives, &registry);
        EXPECT_THROW(task->LoadFromStream(stream, 14), TVStreamError) << c.what;
    }
}

TEST_F(RenderTaskTest, EffectsSharedByNameReachEveryTaskOfTheLoad)
{
    // The second task names the first one's effect; the third names one that
    // only a later task brings; the fourth names none that exists.
    auto task = [](std::string name, std::optional<InlineObject> effect, std::string shared) {
        RenderTaskData data;
        data.name = std::move(name);
        data.primitive = Cube();
        data.effect = std::move(effect);
        data.effectSharedName = std::move(shared);
        return testkit::TaskObject(14, data);
    };
    // Task 2 asks for wood, which arrives with task 3, so names can't be settled on the spot: they
    // have to be resolved after the later tasks are read. Task 4 stays without an effect, and the
    // load still succeeds.
    const InlineObject tasks[] = {task("a", Effect("stone"), ""), task("b", {}, "stone"), task("c", {}, "wood"),
                                  task("d", Effect("wood"), ""), task("e", {}, "glass")};
    Mount("/lod", {{"lod.bin",
                    testkit::ExternalObjectFile(14, "atlas::GeometricInstanceLOD",
                                                testkit::GeometricInstanceLODRecord(14, "lod", tasks)),
                    {},
                    {}}});
    TVStreamWriter reference;
    testkit::WriteExternalObject(reference, "/lod/lod.bin");
    TVStream stream = reference.ToStream("reference.bin");
    auto object = registry.ReadObjectReference(stream);
    auto* lod = dynamic_cast<TVGeometricInstanceLOD*>(object.Get());
    ASSERT_NE(lod, nullptr);
    ASSERT_EQ(lod->TaskCount(), 5u);
    ASSERT_NE(lod->Task(0)->Effect(), nullptr);
    EXPECT_EQ(lod->Task(0)->Effect()->Name(), "stone");
    EXPECT_EQ(lod->Task(1)->Effect(), lod->Task(0)->Effect());
    ASSERT_NE(lod->Task(2)->Effect(), nullptr);
    EXPECT_EQ(lod->Task(2)->Effect(), lod->Task(3)->Effect());
    EXPECT_EQ(lod->Task(4)->Effect(), nullptr);
    EXPECT_TRUE(Logged("No object \"glass\" is shared in /lod/lod.bin"));
}

TEST_F(RenderTaskTest, EveryPassOfTheEffectDrawsThePrimitive)
{
    struct Case {
        std::uint32_t passes;
        std::string calls;
    } cases[] = {
        {1, "bde"},
        {2, "bdebde"},
        {0, [] {
             // With 0 passes the material asks for more without end, and the draw loop has to stop
             // at kMaxPasses. The string is built from that constant, so the test follows when it
             // changes.
             std::string s;
             for (std::uint32_t i = 0; i < TVRenderTask::kMaxPasses; ++i)
                 s += "bde";
             return s;
         }()},
    };
    for (const Case& c : cases) {
        auto probe = MakeResource<ProbePrimitive>(primitives);
        auto effect = MakeResource<TVEffect>(materials);
        effect->SetMaterial(std::make_unique<PassesMaterial>(materials, c.passes));
        TVRenderTask task(primitives);
        task.SetPrimitive(probe);
        task.SetEffect(effect.Get());
        const Matrix world = MatTranslation({1, 2, 3});
        task.SetWorldMatrix(world);
        task.Draw();
        EXPECT_EQ(probe->calls, c.calls) << c.passes;
        EXPECT_EQ(transforms.World(), world);
        // The current primitive is the task's while it draws only.
        EXPECT_EQ(materials.CurrentPrimitive(), nullptr);
    }
}

TEST_F(RenderTaskTest, AnEffectSharedByTasksAnimatesOnceAFrameAndOnlyWhenDrawn)
{
    auto effect = MakeResource<TVEffect>(materials);
    auto material = std::make_unique<PassesMaterial>(materials, 1);
    PassesMaterial* animated = material.get();
    effect->SetMaterial(std::move(material));
    TVRenderTask first(primitives), second(primitives);
    for (TVRenderTask* task : {&first, &second}) {
        task->SetPrimitive(MakeResource<ProbePrimitive>(primitives));
        task->SetEffect(effect.Get());
    }
    materials.BeginFrame();
    first.Draw();
    second.Draw();
    EXPECT_EQ(animated->updates, 1);
    // Two frames begin but one draw follows: the count goes from 1 to 2, not 3, so a frame without
    // a draw is not made up for later.
    materials.BeginFrame();
    materials.BeginFrame();
    second.Draw();
    EXPECT_EQ(animated->updates, 2);
}

TEST_F(RenderTaskTest, ADisabledTaskNeverDrawsAndAHiddenOneNotWhileHidden)
{
    RenderTaskData data;
    data.enabled = false;
    auto disabled = Read(14, data);
    auto probe = MakeResource<ProbePrimitive>(primitives);
    disabled->SetPrimitive(probe);
    // The record's disabled state wins: SetActive(true) leaves IsActive() false, and Draw() does
    // not touch the primitive.
    disabled->SetActive(true);
    disabled->Draw();
    EXPECT_FALSE(disabled->IsActive());
    EXPECT_EQ(probe->calls, "");

    TVRenderTask shown(primitives);
    shown.SetPrimitive(probe);
    shown.SetShown(false);
    shown.Draw();
    EXPECT_EQ(probe->calls, "");
    shown.SetShown(true);
    shown.Draw();
    EXPECT_EQ(probe->calls, "bde");
}

TEST_F(RenderTaskTest, TasksSharingAPrimitiveEachTestTheirOwnBox)
{
    TVCamera camera;
    // The eye is at the origin and looks down -z, with depths from 1 to 100 in view. The front box
    // at z -11 to -9 lies inside; the back box at 9 to 11 is behind the eye.
    camera.LookAt({0, 0, 0}, {0, 0, -1}, {0, 1, 0});
    camera.SetPerspective(1, 90, 1, 100);
    camera.UpdateFrustum();
    auto shared = MakeResource<ProbePrimitive>(primitives);
    TVRenderTask front(primitives), back(primitives);
    for (TVRenderTask* task : {&front, &back}) {
        task->SetPrimitive(shared);
        task->SetTrackBounds(true);
    }
    front.SetWorldMatrix(MatTranslation({0, 0, -10}));
    back.SetWorldMatrix(MatTranslation({0, 0, 10}));
    EXPECT_TRUE(front.IsDirty());
    front.UpdateVisibility(camera);
    // Both tasks are updated before either is checked. If the result were kept on the shared
    // primitive, this second update would overwrite the first and `front` would come out hidden.
    back.UpdateVisibility(camera);
    EXPECT_TRUE(front.IsVisible());
    EXPECT_FALSE(back.IsVisible());
    EXPECT_FALSE(front.IsDirty());
    // The distance is that of the box before the matrix changed.
    front.SetWorldMatrix(kIdentityMatrix);
    // This is the way from the eye at the origin to the box centre at z = -10. No
    // UpdateVisibility() has run since the matrix became the identity, so the old value stands.
    EXPECT_FLOAT_EQ(front.Distance(), 10);
}

TEST_F(RenderTaskTest, ACopyClonesATriangleListAndSharesTheRest)
{
    RenderTaskData data;
    data.name = "copied";
    data.matrix = MatTranslation({1, 0, 0});
    data.effect = Effect("stone");
    // Read from a file at version 14, since the effect and the triangle list further down have
    // versioned records, which Read() would take as version 0.
    auto interleaved = ReadFromFile(14, [&] {
        RenderTaskData d = data;
        d.primitive = Cube();
        return d;
    }());
    testkit::TriangleListData quad;
    quad.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    quad.indices = {0, 1, 2};
    RenderTaskData listData = data;
    listData.primitive = InlineObject{"ares::IndexedTriangleList", testkit::TriangleListRecord(14, quad)};
    auto listed = ReadFromFile(14, listData);
    ASSERT_TRUE(interleaved && listed);
    ASSERT_NE(listed->Primitive(), nullptr);
    ASSERT_NE(listed->Effect(), nullptr);

    for (TVRenderTask* source : {interleaved.Get(), listed.Get()}) {
        source->SetWorldMatrix(MatTranslation({0, 5, 0}));
        const TVRenderTask copy(*source);
        EXPECT_EQ(copy.Name(), "copied");
        // A copy keeps the serial number of its source instead of drawing a new one from the
        // context.
        EXPECT_EQ(copy.Serial(), source->Serial());
        EXPECT_EQ(copy.WorldMatrix(), source->WorldMatrix());
        EXPECT_EQ(copy.Effect(), source->Effect());
        EXPECT_EQ(copy.MatrixObject(), source->MatrixObject());
        EXPECT_EQ(copy.Owner(), nullptr);
        EXPECT_TRUE(copy.IsVisible());
        const bool isList = dynamic_cast<TVIndexedTriangleList*>(source->Primitive()) != nullptr;
        // For a triangle list the two pointers must differ, for the interleaved primitive they
        // must be the same, so one line checks both cloning and sharing.
        EXPECT_EQ(copy.Primitive() == source->Primitive(), !isList);
    }
}

}  // namespace
}  // namespace vt
