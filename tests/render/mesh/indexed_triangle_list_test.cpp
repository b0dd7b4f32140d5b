// The indexed triangle list: its record read through the class registry,
// records whose arrays do not fit together, clones, and pixels of coloured,
// lit and textured, and skinned lists against positions transformed on the
// CPU.
#include "render/mesh/indexed_triangle_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "core/camera/camera.h"
#include "core/file/archive_fs.h"
#include "core/file/stream.h"
#include "core/hierarchy/transform_state.h"
#include "core/loading/class_catalog.h"
#include "core/loading/class_registry.h"
#include "core/object/scene.h"
#include "render/frame/render_state_cache.h"
#include "render/frame/transform_device_adapter.h"
#include "render/mesh/render_task.h"
#include "render/texture/texture.h"
#include "testkit/m4b_writer.h"
#include "testkit/mesh_writer.h"
#include "testkit/object_stream_writer.h"
#include "testkit/support/temp_dir.h"
#include "tests/render/render_state_fixture.h"

namespace vt {
namespace {

using testkit::TriangleListData;

// A quad of four vertices with every kind of array.
TriangleListData FullQuad()
{
    // The quad lies in the plane z = 0 with x and y from -1 to 1. The tests below read these
    // numbers back or spoil one of them, so a change here has to be followed there.
    TriangleListData list;
    list.name = "quad";
    list.positions = {{-1, 1, 0}, {-1, -1, 0}, {1, -1, 0}, {1, 1, 0}};
    list.normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    // Colours are given as red, green, blue, alpha floats; the loaded array returns them packed as
    // ARGB, so vertex 0 reads as 0xFFFF0000.
    list.colors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}};
    // Two triangles share the edge from 0 to 2. With four vertices the largest valid index is 3.
    list.indices = {0, 1, 2, 0, 2, 3};
    // The channel ids 7 and 3 match neither their places 0 and 1 nor ascending order, so a lookup
    // that returned the id itself or sorted the sets would be noticed.
    list.texCoords = {{7, {{0, 1}, {0, 0}, {1, 0}, {1, 1}}}, {3, {{0, 0}, {0, 0}, {0, 0}, {0, 0}}}};
    // Vertices 0 and 1, on the left edge, follow bone 0; vertices 2 and 3 follow bone 1. Two bones
    // make 1 the largest valid blending index.
    list.blendIndices = {{0, 0, 0, 0}, {0, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}};
    list.blendWeights = {{255, 0, 0, 0}, {255, 0, 0, 0}, {255, 0, 0, 0}, {255, 0, 0, 0}};
    list.bones = {{"left", kIdentityMatrix}, {"right", kIdentityMatrix}};
    const float weights[] = {0.5f, 0.5f, 1, 1};
    const auto bytes = std::as_bytes(std::span(weights));
    // The user array has the key 96 and four floats, 16 bytes. The bytes are copied into the
    // record data, since `weights` ends with this function.
    list.userArrays = {{96, 1, 4, {bytes.begin(), bytes.end()}}};
    return list;
}

// The class registry with this family's classes, reading objects from
// external files of any version written into an archive.
class TriangleListLoadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TVClassCatalog catalog;
        OfferPrimitiveClasses(catalog, primitives);
        FillClassRegistry(registry, catalog, true);
    }

    // The object of the external file that a reference names, or null.
    TVResourceRef<TVResource> LoadExternal(std::int32_t version, std::string_view className,
                                           const std::vector<std::byte>& record)
    {
        // The folder keeps its leading slash because it is the mount point as well as the start of
        // the reference's path. The counter keeps several loads in one test apart.
        const std::string folder = "/m" + std::to_string(++m_archives);
        testkit::M4BFolder root;
        root.AddFile("object.bin", testkit::ExternalObjectFile(version, className, record));
        // The slash is cut off for the file name: "/m1" becomes "m1.m4b". Appending a path that
        // begins with a slash would replace the temporary directory instead of extending it.
        const auto path = dir.Path() / (folder.substr(1) + ".m4b");
        const auto bytes = testkit::WriteFolderTableArchive(root);
        // The temporary stream closes the file at the end of the statement, before the archive is
        // mounted on the next one.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        EXPECT_TRUE(files.MountExternal(path, folder));
        TVStreamWriter reference;
        testkit::WriteExternalObject(reference, folder + "/object.bin");
        TVStream stream = reference.ToStream("reference.bin");
        return registry.ReadObjectReference(stream);
    }

    // The order of declaration matters: the scene takes the events, and the registry takes the
    // scene and the file system, so those must be constructed before and destroyed after.
    testkit::TempDir dir;
    TVEventRegistry events;
    TVScene scene{events};
    TM4BFileSystem files;
    TVClassRegistry registry{scene, files};
    TVPrimitiveContext primitives;

private:
    int m_archives = 0;
};

TEST_F(TriangleListLoadTest, EveryArrayArrivesThroughTheRegistry)
{
    auto object = LoadExternal(14, "ares::IndexedTriangleList", testkit::TriangleListRecord(14, FullQuad()));
    // The cast gives a plain pointer; `object` holds the list alive and must stay in scope while
    // `list` is used.
    auto* list = dynamic_cast<TVIndexedTriangleList*>(object.Get());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Name(), "quad");
    EXPECT_EQ(list->Positions()->Name(), "quad_pos");
    EXPECT_EQ(list->VertexCount(), 4u);
    // Six indices, three to a triangle.
    EXPECT_EQ(list->TriangleCount(), 2u);
    EXPECT_EQ(list->Parts().colors->Color(0), 0xFFFF0000u);
    // Channel ids give the coordinate index; an unknown one gives 0.
    EXPECT_EQ(list->FindTexCoordChannel(7), 0u);
    // The id 3 belongs to the second set, so it gives 1. The 0 for the unknown id 42 looks just
    // like the answer for id 7: a caller cannot tell a missing channel by the result.
    EXPECT_EQ(list->FindTexCoordChannel(3), 1u);
    EXPECT_EQ(list->FindTexCoordChannel(42), 0u);
    EXPECT_EQ(list->TexCoordIndexOf(3), 1u);
    // User arrays differ from channels here: an unknown key gives null, not the first array.
    ASSERT_NE(list->FindPartByKey(96), nullptr);
    EXPECT_EQ(list->FindPartByKey(96)->FloatAt(2), 1.0f);
    EXPECT_EQ(list->FindPartByKey(97), nullptr);
    ASSERT_NE(list->FindPart("right"), nullptr);
    EXPECT_EQ(list->FindPart("middle"), nullptr);
    EXPECT_EQ(list->LocalBox(), (TVBox{{-1, -1, 0}, {1, 1, 0}}));
    // Loading leaves the rest positions of the position cache empty.
    EXPECT_EQ(list->GetPositionCache().rest.size(), 0u);
}

TEST_F(TriangleListLoadTest, BeforeVersionFiveNothingIsNamed)
{
    auto object = LoadExternal(4, "ares::IndexedTriangleList", testkit::TriangleListRecord(4, FullQuad()));
    auto* list = dynamic_cast<TVIndexedTriangleList*>(object.Get());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Name(), "");
    EXPECT_EQ(list->Positions()->Name(), "");
    // The missing names shift nothing else: the arrays that follow are still read in full.
    EXPECT_EQ(list->VertexCount(), 4u);
}

TEST_F(TriangleListLoadTest, ArraysThatDoNotFitTogetherFailTheRecord)
{
    // Each case spoils one thing in a fresh copy of the valid quad, so the failure can come from
    // nothing else. The values sit just past the limit where there is one: index 4 with four
    // vertices, blending index 2 with two bones. The huge count of 0x40000000 four-byte floats
    // makes 2^32 bytes, which is 0 in 32-bit arithmetic, so a size check done in 32 bits would let
    // it through.
    struct Case {
        const char* what;
        void (*spoil)(TriangleListData&);
    } cases[] = {
        {"an index past the last vertex", [](TriangleListData& l) { l.indices.back() = 4; }},
        {"fewer normals than positions", [](TriangleListData& l) { l.normals.pop_back(); }},
        {"more colours than positions", [](TriangleListData& l) { l.colors.push_back({}); }},
        {"a short texture-coordinate set", [](TriangleListData& l) { l.texCoords[1].coordinates.pop_back(); }},
        {"a blending index past the last bone", [](TriangleListData& l) { l.blendIndices[1][3] = 2; }},
        {"blending without skinning parameters", [](TriangleListData& l) { l.bones.clear(); }},
        {"nine texture-coordinate sets", [](TriangleListData& l) { l.texCoords.resize(9, l.texCoords[0]); }},
        {"no positions", [](TriangleListData& l) { l.positionObject = testkit::InlineObject{}; }},
        {"positions of another class",
         [](TriangleListData& l) {
             // The same four vectors in a well-formed record, but under the class of normals: what
             // is wrong is the class, not the data.
             l.positionObject = testkit::InlineObject{"ares::ArrayVertexNormal",
                                                      testkit::Vector3ArrayRecord(4, "", l.positions)};
         }},
        {"a user array of a huge count",
         [](TriangleListData& l) { l.userArrays[0].count = 0x40000000; }},
    };
    for (const Case& c : cases) {
        TriangleListData data = FullQuad();
        c.spoil(data);
        // Read in place (outside external files objects read as version 0,
        // so the record is written without names).
        TVIndexedTriangleList list(primitives, &registry);
        // The list starts with contents of its own, to see that they survive. The quad built here
        // has four vertices, as FullQuad has, so the vertex count alone could not tell old from
        // new; its single texture-coordinate set against the two of FullQuad can.
        list.BuildQuad(0, 0, 1, 1);
        TVStream stream = TVStream::FromBytes(testkit::TriangleListRecord(4, data), "list.bin");
        EXPECT_THROW(list.LoadFromStream(stream, 4), TVStreamError) << c.what;
        EXPECT_EQ(list.VertexCount(), 4u) << c.what;
        EXPECT_EQ(list.Parts().texCoords.size(), 1u) << c.what;
        // From a file, the same record is logged and gives nothing.
        EXPECT_EQ(LoadExternal(4, "ares::IndexedTriangleList", testkit::TriangleListRecord(4, data)).Get(), nullptr)
            << c.what;
    }
}

TEST_F(TriangleListLoadTest, AClonePosesAndDeformsApartAndSharesTheRest)
{
    auto object = LoadExternal(14, "ares::IndexedTriangleList", testkit::TriangleListRecord(14, FullQuad()));
    auto* source = dynamic_cast<TVIndexedTriangleList*>(object.Get());
    ASSERT_NE(source, nullptr);
    // The copy constructor makes the clone; no record is read a second time.
    TVIndexedTriangleList clone(*source);
    // These compare pointers. Indices and normals are the same objects in both lists, so a write
    // through one list shows in the other; positions are a separate array, because deforming
    // rewrites them.
    EXPECT_EQ(clone.Indices(), source->Indices());
    EXPECT_EQ(clone.Parts().normals.Get(), source->Parts().normals.Get());
    EXPECT_NE(clone.Positions(), source->Positions());
    EXPECT_EQ(clone.LocalBox(), source->LocalBox());

    // Vertex 0 of the source must still be at (-1, 1, 0). With a shared array it would have moved
    // to (5, 5, 5).
    clone.Positions()->SetPosition(0, {5, 5, 5});
    EXPECT_EQ(source->Positions()->Position(0), (Vector3{-1, 1, 0}));
    // Bones are copied as well: the clone's "left" moves while the source's keeps the identity.
    clone.FindPart("left")->SetPose(MatTranslation({1, 0, 0}));
    EXPECT_EQ(source->FindPart("left")->Pose(), kIdentityMatrix);
}

TEST(TriangleListBuilders, TheGridCoversItsSizeWithTwoTrianglesACell)
{
    TVPrimitiveContext primitives;
    TVIndexedTriangleList grid(primitives);
    // Two by three cells have 3 * 4 = 12 corner vertices and 2 * 3 * 2 = 12 triangles. The size 4
    // by 6 is centred on the origin in the plane y = 0, giving x from -2 to 2 and z from -3 to 3.
    ASSERT_TRUE(grid.BuildGrid(2, 3, 4, 6));
    EXPECT_EQ(grid.VertexCount(), 12u);
    EXPECT_EQ(grid.TriangleCount(), 12u);
    EXPECT_EQ(grid.LocalBox(), (TVBox{{-2, 0, -3}, {2, 0, 3}}));
    // 300 by 300 cells need 301 * 301 = 90601 vertices, more than 16-bit indices can address. The
    // call is refused and the earlier grid of 12 vertices stays.
    EXPECT_FALSE(grid.BuildGrid(300, 300, 1, 1));
    EXPECT_EQ(grid.VertexCount(), 12u);

    TVIndexedTriangleList quad(primitives);
    // The arguments are the low x and z, then the extents along them. Vertex 0 is at low x and
    // high z, 0.5 + 0.25 = 0.75; vertex 2 is the opposite corner, with x = 0.25 + 0.5 = 0.75 and z
    // = 0.5.
    quad.BuildQuad(0.25f, 0.5f, 0.5f, 0.25f);
    EXPECT_EQ(quad.Positions()->Position(0), (Vector3{0.25f, 0, 0.75f}));
    EXPECT_EQ(quad.Positions()->Position(2), (Vector3{0.75f, 0, 0.5f}));
    EXPECT_EQ(quad.TriangleCount(), 2u);
}

TEST(TriangleListPick, TheRayFindsTheNearestQuadAlongTheView)
{
    TVPrimitiveContext primitives;
    TVIndexedTriangleList quad(primitives);
    // A 2 x 2 quad in the plane y = 0, moved 5 units along +Y, turned so it
    // faces the eye at the origin.
    quad.BuildQuad(-1, -1, 2, 2);
    // The ray starts at the origin and runs through the view point, and a miss gives -1. The quad
    // now lies at y = 5: the view point (0.5, 10, 0.5) crosses it half way at (0.25, 5, 0.25),
    // inside; (5, 10, 0) crosses at x = 2.5, outside the range -1 to 1; (0, -10, 0) looks away
    // from it. The box of the quad is flat, so the coarse pick gives 5 as well.
    const Matrix world = MatTranslation({0, 5, 0});
    struct Case {
        Vector3 viewPoint;
        bool precise;
        float distance;
    } cases[] = {
        {{0, 10, 0}, true, 5},
        {{0.5f, 10, 0.5f}, true, Vec3Length({0.25f, 5, 0.25f})},
        {{0, 10, 0}, false, 5},
        {{5, 10, 0}, true, -1},
        {{0, -10, 0}, true, -1},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(quad.Pick(world, c.precise, c.viewPoint), c.distance, 1e-4)
            << c.viewPoint.x << " " << c.viewPoint.y << " " << c.viewPoint.z;
}

// --- pixels ---------------------------------------------------------------------------

class TriangleListPixelTest : public testing::RenderStateTest {
protected:
    void SetUp() override
    {
        RenderStateTest::SetUp();
        // A skip or fatal failure inside the base SetUp returns from that function alone, so it
        // has to be asked for here before the device is touched.
        if (IsSkipped() || HasFatalFailure())
            return;
        primitives = std::make_unique<TVPrimitiveContext>(&device());
        // The list changes render states and the world matrix while it draws and restores them in
        // EndDraw. It must work on the same cache and transforms that the tests set up and check.
        primitives->SetCache(cache.get());
        primitives->SetTransforms(&transforms);
        // Looking down -Z at a 4 x 2 window, as wide as the back buffer is.
        camera.LookAt({0, 0, 5}, {0, 0, 0}, {0, 1, 0});
        // Left, top, right, bottom, then near and far: x from -2 to 2 and y from -1 to 1. The eye
        // is 5 units from z = 0, well between the planes at 0.1 and 100.
        camera.SetOrthoOffCenter(-2, 1, 2, -1, 0.1f, 100);
        camera.UpdateFrustum();
        camera.Apply(transforms);
    }

    // Where a world point lands on the back buffer.
    std::pair<std::uint32_t, std::uint32_t> PixelOf(const Vector3& p) const
    {
        // Projection gives x and y from -1 to 1 with y up, while pixel rows count downwards, hence
        // 1 - y. The point (1, 0.5, 0) projects to (0.5, 0.5) and lands at three quarters of the
        // width and one quarter of the height. The point must lie inside the window: the right or
        // bottom edge itself gives a pixel one past the last, and a negative value has no unsigned
        // counterpart.
        const Vector3 ndc = camera.ProjectPoint(Vec3ToVec4(p));
        return {static_cast<std::uint32_t>((ndc.x + 1) / 2 * testing::kBackBufferWidth),
                static_cast<std::uint32_t>((1 - ndc.y) / 2 * testing::kBackBufferHeight)};
    }
    std::uint32_t At(const testing::Picture& picture, const Vector3& p) const
    {
        const auto [x, y] = PixelOf(p);
        return picture.At(x, y);
    }
    // Stage 0 shows the diffuse colour (times the texture with `textured`).
    void UseDiffuse(bool lit, bool textured = false)
    {
        // Stages are described one after another from the first; NextStage closes stage 0 once its
        // colour, alpha and filters are set. DrawList applies the cache before it draws.
        cache->ResetStages();
        if (textured) {
            cache->SetColorOp2(gfx::TextureArg::Texture, gfx::TextureArg::Diffuse, gfx::Value(gfx::TextureOp::Modulate));
            cache->SetAlphaOp2(gfx::TextureArg::Texture, gfx::TextureArg::Diffuse, gfx::Value(gfx::TextureOp::Modulate));
            // Point sampling without mip levels makes a pixel show one texel unblended, so the
            // expected colours can be worked out exactly.
            cache->SetFilters(gfx::Value(gfx::TextureFilter::Point), gfx::Value(gfx::TextureFilter::Point),
                              gfx::Value(gfx::TextureFilter::None));
        } else {
            cache->SetColorOp1(gfx::TextureArg::Diffuse, gfx::Value(gfx::TextureOp::SelectArg1));
            cache->SetAlphaOp1(gfx::TextureArg::Diffuse, gfx::Value(gfx::TextureOp::SelectArg1));
        }
        cache->NextStage();
        // Unlit, the diffuse input is the vertex colour as stored; lit, it is what the light and
        // the material give. Culling is off so that a triangle's winding cannot hide it.
        cache->SetLighting(lit ? 1 : 0);
        cache->SetCullMode(gfx::Value(gfx::Cull::None));
    }
    // Stage 0 shows the texture factor, unlit, both faces.
    void UseFactor(std::uint32_t colour)
    {
        // A constant colour ignores vertex colours, textures and light. Tests that use it look
        // purely at which pixels are covered.
        cache->ResetStages();
        cache->SetColorOp1(gfx::TextureArg::TFactor, gfx::Value(gfx::TextureOp::SelectArg1));
        cache->SetAlphaOp1(gfx::TextureArg::TFactor, gfx::Value(gfx::TextureOp::SelectArg1));
        cache->NextStage();
        cache->SetTextureFactor(colour);
        cache->SetLighting(0);
        cache->SetCullMode(gfx::Value(gfx::Cull::None));
    }
    // The order matters. The world matrix goes in first, because a skinned list changes it while
    // drawing and EndDraw puts it back. The cache is applied after BeginDraw, so that states
    // chosen there are in force for Draw, and EndDraw comes last to undo them.
    void DrawList(TVIndexedTriangleList& list, const Matrix& world)
    {
        transforms.SetWorld(world);
        list.BeginDraw();
        cache->Apply();
        list.Draw();
        list.EndDraw();
    }
    // The centroid lies well inside its triangle, so a rounding difference at an edge cannot
    // change the pixel that is tested.
    static Vector3 Centroid(const Vector3& a, const Vector3& b, const Vector3& c)
    {
        return {(a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3, (a.z + b.z + c.z) / 3};
    }

    // A pointer, because the context needs the device, which is there only after the base SetUp
    // has run.
    std::unique_ptr<TVPrimitiveContext> primitives;
    TVCamera camera;
};

// The parts of a list built in code, on the device.
TVTriangleListParts MakeParts(TVPrimitiveContext& primitives, std::span<const Vector3> positions,
                              std::span<const std::uint16_t> indices)
{
    TVTriangleListParts parts;
    parts.positions = MakeResource<TVArrayVertexPos>(primitives.VertexBuffers());
    // Room has to be allocated before positions are set one by one. Upload follows once they are
    // written, to bring them to the vertex buffer.
    parts.positions->Allocate(static_cast<std::uint32_t>(positions.size()));
    for (std::uint32_t i = 0; i < positions.size(); ++i)
        parts.positions->SetPosition(i, positions[i]);
    parts.positions->Upload();
    parts.indices = MakeResource<TVArrayVertexIndex>(primitives.Device());
    parts.indices->SetData(std::as_bytes(indices));
    return parts;
}

// The number of elements comes from the byte size and the array's stride, not from the number of
// values, so T may be a vector or a group of four bytes as long as its bytes are laid out like the
// array's elements. A remainder would be dropped.
template <class Array, class T>
TVResourceRef<Array> MakeArray(TVPrimitiveContext& primitives, std::span<const T> values)
{
    auto array = MakeResource<Array>(primitives.VertexBuffers());
    array->Allocate(static_cast<std::uint32_t>(values.size_bytes() / Array::kStride));
    array->SetData(std::as_bytes(values));
    return array;
}

TEST_F(TriangleListPixelTest, VertexColoursLandWhereTheWorldMatrixPutsThem)
{
    const Vector3 positions[] = {{-0.5f, 0.5f, 0}, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}};
    const std::uint16_t indices[] = {0, 1, 2, 0, 2, 3};
    TVTriangleListParts parts = MakeParts(*primitives, positions, indices);
    auto colours = MakeResource<TVArrayVertexColor>(primitives->VertexBuffers());
    colours->Allocate(4);
    const std::uint32_t red = 0xFFFF0000;
    // The colours are written as packed 32-bit values, four bytes to a vertex, straight into the
    // locked memory, so the pixel can be compared with the very same number.
    for (std::uint32_t i = 0; i < 4; ++i)
        std::memcpy(colours->Lock(true).data() + i * 4, &red, 4);
    colours->Unlock();
    colours->Upload();
    parts.colors = colours;
    TVIndexedTriangleList list(*primitives);
    // Assemble returns an empty string when the parts fit together and a text otherwise, which the
    // failed check then prints. It takes the parts over, so they must not be used afterwards.
    ASSERT_EQ(list.Assemble(std::move(parts)), "");

    // The rotation stands first, so the quad turns about its own centre and then moves. The other
    // order would swing it around the origin. The moved quad begins at about x = 0.37, which
    // leaves (-0.25, 0, 0), inside its old place, uncovered.
    const Matrix world = MatRotationZ(0.3f) * MatTranslation({1.0f, 0.25f, 0});
    UseDiffuse(false);
    DrawList(list, world);
    EXPECT_EQ(device().GetRenderState(gfx::RenderState::ColorVertex), 0u) << "EndDraw takes vertex colours back";
    const testing::Picture picture = ReadBackBuffer();
    // Both triangles are checked, since one of them alone could be missing through a wrong index.
    for (auto [a, b, c] : {std::array<int, 3>{0, 1, 2}, std::array<int, 3>{0, 2, 3}}) {
        const Vector3 centre = Centroid(Vec3TransformPoint(positions[a], world), Vec3TransformPoint(positions[b], world),
                                        Vec3TransformPoint(positions[c], world));
        EXPECT_EQ(At(picture, centre), red);
    }
    // The untransformed place stays empty.
    EXPECT_EQ(At(picture, {-0.25f, 0, 0}), 0xFF000000u);
}

TEST_F(TriangleListPixelTest, ALitTexturedQuadShowsEachTexelDimmedByTheLight)
{
    const Vector3 positions[] = {{-1, 1, 0}, {-1, -1, 0}, {1, -1, 0}, {1, 1, 0}};
    const std::uint16_t indices[] = {0, 1, 2, 0, 2, 3};
    // Normals turned 60 degrees from the light: N . L = 0.5.
    const float s = std::sqrt(3.0f) / 2;
    // s * s + 0.5 * 0.5 = 0.75 + 0.25 = 1, so the normals have unit length and need no normalising
    // to give the 0.5.
    const Vector3 normals[] = {{s, 0, 0.5f}, {s, 0, 0.5f}, {s, 0, 0.5f}, {s, 0, 0.5f}};
    // Vertex 0, at the top left, gets (0, 0), and v grows downwards: the first row of texels shows
    // at the top, red then green, with blue and white below.
    const Vector2 uv[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    TVTriangleListParts parts = MakeParts(*primitives, positions, indices);
    parts.normals = MakeArray<TVArrayVertexNormal>(*primitives, std::span<const Vector3>(normals));
    parts.texCoords.push_back({0, MakeArray<TVArrayVertexTexCoord>(*primitives, std::span<const Vector2>(uv))});
    TVIndexedTriangleList list(*primitives);
    ASSERT_EQ(list.Assemble(std::move(parts)), "");

    TVTextureContext textures{&device()};
    auto texture = MakeResource<TVImageTexture>(textures);
    ASSERT_TRUE(texture->CreateBlank(2, 2, gfx::Format::A8R8G8B8));
    gfx::LockedRect locked;
    ASSERT_TRUE(texture->Lock(locked, gfx::Lock::None));
    const std::uint32_t texels[2][2] = {{0xFFFF0000, 0xFF00FF00}, {0xFF0000FF, 0xFFFFFFFF}};
    // Rows are copied one at a time because the pitch of a locked texture may be larger than the 8
    // bytes that two texels take.
    for (int row = 0; row < 2; ++row)
        std::memcpy(static_cast<std::byte*>(locked.bits) + row * locked.pitch, texels[row], 8);
    texture->Unlock();
    texture->Bind(0);

    gfx::Light light;
    light.type = gfx::LightType::Directional;
    light.diffuse = {1, 1, 1, 1};
    // The direction is the way the light travels. Towards the light is therefore +z, the side the
    // normals lean to and the camera looks from.
    light.direction = {0, 0, -1};
    ASSERT_TRUE(device().SetLight(0, light));
    ASSERT_TRUE(device().LightEnable(0, true));
    gfx::Material material;
    material.diffuse = {1, 1, 1, 1};
    device().SetMaterial(material);
    // No ambient light: any brightness must come from the one directional light, or the expected
    // half would be off.
    device().SetRenderState(gfx::RenderState::Ambient, 0);
    UseDiffuse(true, true);
    DrawList(list, kIdentityMatrix);

    const testing::Picture picture = ReadBackBuffer();
    // The points lie in the middle of the texels: (-0.5, 0.5) has the texture coordinates (0.25,
    // 0.25). Half of 255 is 127.5, so a full channel comes out near 0x80, and the tolerance of 2
    // absorbs the rounding. Alpha stays 0xFF, because the light dims colour and not the material's
    // alpha.
    const std::pair<Vector3, std::uint32_t> expected[] = {
        {{-0.5f, 0.5f, 0}, 0xFF800000}, {{0.5f, 0.5f, 0}, 0xFF008000},
        {{-0.5f, -0.5f, 0}, 0xFF000080}, {{0.5f, -0.5f, 0}, 0xFF808080},
    };
    for (const auto& [point, colour] : expected)
        EXPECT_TRUE(testing::NearArgb(At(picture, point), colour, 2)) << point.x << " " << point.y;
}

TEST_F(TriangleListPixelTest, BonesMoveTheirVerticesAsTheCpuWorksThemOut)
{
    // A strip up +Y: rows 0 and 1 on the base bone, row 2 between both, row 3
    // on the tip bone, whose rest place is one unit up.
    const Vector3 positions[] = {{-0.5f, -1, 0}, {0.5f, -1, 0}, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0},
                                 {-0.5f, 0, 0},  {0.5f, 0, 0},  {-0.5f, 0.9f, 0},  {0.5f, 0.9f, 0}};
    // Three quads between neighbouring rows, two triangles each. The vertices of row r are 2r on
    // the left and 2r + 1 on the right.
    const std::uint16_t indices[] = {2, 0, 1, 2, 1, 3, 4, 2, 3, 4, 3, 5, 6, 4, 5, 6, 5, 7};
    const std::array<std::uint8_t, 4> boneIndices[] = {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0},
                                                       {0, 1, 0, 0}, {0, 1, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}};
    // The weights of a vertex add up to 255. Row 2 splits them 128 to 127, because 255 has no
    // equal halves in whole numbers.
    const std::array<std::uint8_t, 4> weights[] = {{255, 0, 0, 0}, {255, 0, 0, 0}, {255, 0, 0, 0}, {255, 0, 0, 0},
                                                   {128, 127, 0, 0}, {128, 127, 0, 0}, {255, 0, 0, 0}, {255, 0, 0, 0}};
    using ByteQuads = std::span<const std::array<std::uint8_t, 4>>;
    TVTriangleListParts parts = MakeParts(*primitives, positions, indices);
    parts.blendIndices = MakeArray<TVArrayVertexBlendingIndex>(*primitives, ByteQuads(boneIndices));
    parts.blendWeights = MakeArray<TVArrayVertexBlendingWeight>(*primitives, ByteQuads(weights));
    parts.skinning = MakeResource<TVSkinningParameters>();
    // The order of adding gives the index that the blending indices use: base is 0 and tip is 1.
    parts.skinning->AddBone("base", kIdentityMatrix);
    parts.skinning->AddBone("tip", kIdentityMatrix);
    TVIndexedTriangleList list(*primitives);
    ASSERT_EQ(list.Assemble(std::move(parts)), "");

    // The tip bone turns a quarter turn to the left about the strip's middle,
    // the base bone slides right; the mesh's node sits 0.5 to the left.
    list.FindPart("base")->SetPose(MatTranslation({0.5f, 0, 0}));
    // acos(-1) / 2 is a quarter turn in radians. About the origin it takes the tip vertex (0.5,
    // 0.9) to (-0.9, 0.5), before the parent's matrix moves it further.
    list.FindPart("tip")->SetPose(MatRotationZ(std::acos(-1.0f) / 2));
    list.SetParentWorldMatrix(MatTranslation({-0.5f, 0, 0}));

    // The blend on the CPU: weights w0, w1 as stored, w3 = 1 - w0 - w1 - w2.
    auto skinned = [&](std::uint32_t v) {
        const float w0 = weights[v][0] / 255.0f, w1 = weights[v][1] / 255.0f, w2 = weights[v][2] / 255.0f;
        // The fourth weight is not read from the array but is what the other three leave. For
        // {255, 0, 0, 0} that is 1, 0, 0 and 0; for {128, 127, 0, 0} about 0.502, 0.498, 0 and 0.
        // Reading weights[v][3] instead would break the match for weights that do not add up to
        // 255.
        const float w[4] = {w0, w1, w2, 1 - w0 - w1 - w2};
        Vector3 sum;
        for (int i = 0; i < 4; ++i)
            sum = sum + Vec3TransformPoint(positions[v], list.BoneMatrix(boneIndices[v][static_cast<std::size_t>(i)])) * w[i];
        return sum;
    };
    const std::uint32_t white = 0xFFFFFFFF;
    UseFactor(white);
    // The expected places come from the bone matrices alone, without this matrix. It differs from
    // the identity so that the check after the draw can tell a restored world matrix from a reset
    // one.
    const Matrix taskWorld = MatTranslation({0, 0, 0.5f});
    DrawList(list, taskWorld);
    EXPECT_EQ(transforms.World(), taskWorld) << "EndDraw puts the world matrix back";
    // Blending must be off again, or the next list without bones would be drawn with it.
    EXPECT_EQ(device().GetRenderState(gfx::RenderState::VertexBlend), 0u);

    const testing::Picture picture = ReadBackBuffer();
    // Six triangles are compared one by one, so a single wrong bone index or weight names the
    // triangle it spoils, including those between rows of different bones.
    for (std::size_t t = 0; t + 3 <= std::size(indices); t += 3) {
        const Vector3 centre = Centroid(skinned(indices[t]), skinned(indices[t + 1]), skinned(indices[t + 2]));
        EXPECT_EQ(At(picture, centre), white) << "triangle " << t / 3;
    }
    // The rest place of the tip row is left empty: the tip turned away.
    EXPECT_EQ(At(picture, {-0.6f, 0.8f, 0}), 0xFF000000u);
}

TEST_F(TriangleListPixelTest, AGridOfTwoByTwoFillsTheScreenCamera)
{
    TVIndexedTriangleList grid(*primitives);
    // One cell, 2 by 2 units in size: two triangles over x and z from -1 to 1.
    ASSERT_TRUE(grid.BuildGrid(1, 1, 2, 2));
    TVCamera screen;
    screen.LookAt({0, 1, 0}, {0, 0, 0}, {0, 0, 1});
    // The view is 2 by 2 units wide, exactly the size of the grid, seen from one unit above.
    // Applying this camera replaces the view and projection that SetUp put into the transforms.
    screen.SetOrtho(2, 2, 0.001f, 100);
    screen.Apply(transforms);
    UseFactor(0xFF00FF00);
    DrawList(grid, kIdentityMatrix);
    const testing::Picture picture = ReadBackBuffer();
    // First, middle and last pixel in both directions. The outermost ones would show a grid that
    // falls short of the edge by even one row or column.
    for (std::uint32_t y : {0u, testing::kBackBufferHeight / 2, testing::kBackBufferHeight - 1})
        for (std::uint32_t x : {0u, testing::kBackBufferWidth / 2, testing::kBackBufferWidth - 1})
            EXPECT_EQ(picture.At(x, y), 0xFF00FF00u) << x << ", " << y;
}

TEST_F(TriangleListPixelTest, ARefilledSharedIndexArrayThatNoLongerFitsDrawsNothing)
{
    TVIndexedTriangleList quad(*primitives);
    quad.BuildQuad(-1, -1, 2, 2);
    // The draw counter runs on over the device's life, so the test compares it with this starting
    // value.
    const std::uint64_t before = device().Stats().draws;
    DrawList(quad, kIdentityMatrix);
    EXPECT_EQ(device().Stats().draws, before + 1);
    // The quad has vertices 0 to 3, so index 9 points outside them.
    const std::uint16_t past[] = {0, 1, 9};
    // The index array is changed directly, as another list sharing it could do, and the quad is
    // not told. Its indices were valid when it was built, so the draw itself has to notice that
    // they no longer are; the count stays at one draw.
    quad.Indices()->SetData(std::as_bytes(std::span(past)));
    DrawList(quad, kIdentityMatrix);
    EXPECT_EQ(device().Stats().draws, before + 1);
}

}  // namespace
}  // namespace vt
