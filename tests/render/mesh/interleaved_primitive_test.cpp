// Interleaved primitives: the record with its vertex declaration, damaged and
// lying records, picking, and drawing several primitives (and other draws)
// in turn, each with its own buffers.
#include "render/mesh/interleaved_primitive.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/file/stream.h"
#include "core/hierarchy/transform_state.h"
#include "render/frame/render_state_cache.h"
#include "render/frame/transform_device_adapter.h"
#include "testkit/mesh_writer.h"
#include "tests/render/render_state_fixture.h"

namespace vt {
namespace {

using testkit::InterleavedData;

// A unit cube of 8 coloured vertices and 36 indices.
InterleavedData Cube(std::uint32_t colour = 0xFFFF0000)
{
    // The corner number is made of bits: bit 0 is x, bit 1 is y and bit 2 is z, set for +1. Corner
    // 7 is therefore (1, 1, 1), the one the record test reads back.
    const Vector3 corners[] = {{-1, -1, -1}, {1, -1, -1}, {-1, 1, -1}, {1, 1, -1},
                               {-1, -1, 1},  {1, -1, 1},  {-1, 1, 1},  {1, 1, 1}};
    const std::uint32_t colours[8] = {colour, colour, colour, colour, colour, colour, colour, colour};
    InterleavedData data;
    testkit::SetColouredVertices(data, corners, colours);
    // Six faces of two triangles. The corner index goes up to 7, so 8 is the first invalid one.
    data.indices = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                    2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    return data;
}

TVStream StreamOf(const InterleavedData& data)
{
    // A new stream for each call, since reading moves a stream to its end.
    return TVStream::FromBytes(testkit::InterleavedPrimitiveRecord(data), "interleaved.bin");
}

TEST(InterleavedRecord, ThirtySixIndicesMakeTwelveTriangles)
{
    TVPrimitiveContext context;
    TVInterleavedPrimitive cube(context);
    InterleavedData data = Cube();
    // The first number is the offset within the vertex. Both coordinate sets read the same 8 bytes
    // at offset 16 and differ in their usage index, 0 and 1, and in the channel id that is looked
    // up below.
    data.elements.push_back({16, 1, 0, 5, 0, 0x1234});  // texture coordinates, channel 0x1234
    data.elements.push_back({16, 1, 0, 5, 1, 0x99});
    data.elements.push_back({12, 4, 0, 10, 1, 0});      // a second colour: specular
    // 12 bytes of position, 4 of colour and 8 of texture coordinates. The second colour reuses the
    // bytes at offset 12 and needs no room.
    data.stride = 24;
    {
        std::vector<std::byte> wide;
        for (std::size_t v = 0; v < 8; ++v) {
            // Each 16-byte vertex is copied into a 24-byte one, and resize fills the new 8 bytes
            // with zeros. Without this the data would be shorter than the stride demands.
            wide.insert(wide.end(), data.vertices.begin() + static_cast<std::ptrdiff_t>(v * 16),
                        data.vertices.begin() + static_cast<std::ptrdiff_t>(v * 16 + 16));
            wide.resize(wide.size() + 8);
        }
        data.vertices = wide;
    }
    TVStream stream = StreamOf(data);
    cube.LoadFromStream(stream);
    // The record must be used up exactly; a field read too wide or left out would show here.
    EXPECT_TRUE(stream.AtEnd());
    EXPECT_EQ(cube.TriangleCount(), 12u);
    EXPECT_EQ(cube.VertexCount(), 8u);
    EXPECT_EQ(cube.Stride(), 24);
    EXPECT_TRUE(cube.HasDiffuse());
    EXPECT_TRUE(cube.HasSpecular());
    // The channel id leads to the usage index of its element. An unknown id gives 0, the same as
    // the first channel.
    EXPECT_EQ(cube.FindTexCoordChannel(0x99), 1u);
    EXPECT_EQ(cube.FindTexCoordChannel(0x1234), 0u);
    EXPECT_EQ(cube.FindTexCoordChannel(7), 0u);
    EXPECT_EQ(cube.LocalBox(), (TVBox{{-1, -1, -1}, {1, 1, 1}}));
    EXPECT_EQ(cube.WorldBox(), cube.LocalBox());
    EXPECT_EQ(cube.PositionCopy()[7], (Vector3{1, 1, 1}));
}

TEST(InterleavedRecord, DamagedRecordsFailAndChangeNothing)
{
    // One change for each case. Element 1 is the 4-byte colour at offset 12 of a 16-byte vertex:
    // at offset 13 it would end at 17, one byte past the stride. Index 8 and the vertex count 9
    // are likewise the first values too large for a cube of eight vertices, and the huge counts
    // must fail before they are used as sizes.
    struct Case {
        const char* what;
        void (*spoil)(InterleavedData&);
    } cases[] = {
        {"an element type past the table", [](InterleavedData& d) { d.elements[1].type = 17; }},
        {"an element usage past the table", [](InterleavedData& d) { d.elements[1].usage = 14; }},
        {"an element past the stride", [](InterleavedData& d) { d.elements[1].offset = 13; }},
        {"no position element", [](InterleavedData& d) { d.elements[0].usage = 3; }},
        {"a two-float position", [](InterleavedData& d) { d.elements[0].type = 1; }},
        {"an index past the last vertex", [](InterleavedData& d) { d.indices[5] = 8; }},
        {"a vertex count past the bytes", [](InterleavedData& d) { d.vertexCount = 9; }},
        {"a huge vertex count", [](InterleavedData& d) { d.vertexCount = 0xFFFFFFFF; }},
        {"a huge index count", [](InterleavedData& d) { d.claimedIndexCount = 0xFFFFFFF0; }},
        {"a huge element count", [](InterleavedData& d) { d.claimedElementCount = 0xFFFF; }},
        {"an element count past the bytes", [](InterleavedData& d) { d.claimedElementCount = 40; }},
        {"vertices cut short", [](InterleavedData& d) { d.vertices.pop_back(); }},
    };
    for (const Case& c : cases) {
        TVPrimitiveContext context;
        TVInterleavedPrimitive primitive(context);
        TVStream good = StreamOf(Cube());
        // A good cube is read first, so there is something to lose. A read that cleared the
        // primitive before checking the new record would leave 0 triangles and 0 elements.
        primitive.LoadFromStream(good);
        InterleavedData data = Cube();
        c.spoil(data);
        TVStream stream = StreamOf(data);
        EXPECT_THROW(primitive.LoadFromStream(stream), TVStreamError) << c.what;
        EXPECT_EQ(primitive.TriangleCount(), 12u) << c.what;
        EXPECT_EQ(primitive.Elements().size(), 2u) << c.what;
    }
}

TEST(InterleavedPick, TheBoxAloneOrTheTrianglesGiveTheDistance)
{
    TVPrimitiveContext context;
    TVInterleavedPrimitive square(context);
    // One triangle in the plane y = 0 within a box of half extents 2.
    InterleavedData data;
    // The triangle covers the half of the square where x + z is at most 0.
    const Vector3 corners[] = {{-1, 0, -1}, {1, 0, -1}, {-1, 0, 1}};
    testkit::SetColouredVertices(data, corners, {});
    data.indices = {0, 1, 2};
    // The box comes from the record, not from the vertices, so it can be thicker than the flat
    // triangle and the two kinds of pick give different distances.
    data.halfExtents = {2, 2, 2};
    TVStream stream = StreamOf(data);
    square.LoadFromStream(stream);

    // The box now spans y from 8 to 12 with the triangle at y = 10. Through (-0.5, 20, -0.5) the
    // ray reaches the plane half way, at (-0.25, 10, -0.25), on the triangle. Through (1.5, 20,
    // 1.5) it arrives at (0.75, 10, 0.75), off it, but enters the box at y = 8, which is 8/20 of
    // the way. Looking down misses both and gives -1.
    const Matrix world = MatTranslation({0, 10, 0});
    struct Case {
        const char* what;
        Vector3 viewPoint;
        bool precise;
        float distance;
    } cases[] = {
        {"the box is entered 2 units before the plane", {0, 20, 0}, false, 8},
        {"the triangle is hit in its plane", {-0.5f, 20, -0.5f}, true, Vec3Length({-0.25f, 10, -0.25f})},
        {"inside the box, off the triangle", {1.5f, 20, 1.5f}, true, -1},
        {"the box alone does not mind the triangle", {1.5f, 20, 1.5f}, false, Vec3Length({1.5f, 20, 1.5f}) / 20 * 8},
        {"away from the box", {0, -20, 0}, false, -1},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(square.Pick(world, c.precise, c.viewPoint), c.distance, 1e-3) << c.what;
}

// Primitives are loaded from records, as in the tests above, but with a context that has the
// device. The view is fixed in SetUp and DrawAt shifts cubes along x, so one picture can show
// several.
class InterleavedPixelTest : public testing::RenderStateTest {
protected:
    void SetUp() override
    {
        RenderStateTest::SetUp();
        // Without this check a skipped or failed base SetUp would go on to use a device that may
        // not be there.
        if (IsSkipped() || HasFatalFailure())
            return;
        context = std::make_unique<TVPrimitiveContext>(&device());
        cache->ResetStages();
        cache->SetColorOp1(gfx::TextureArg::Diffuse, gfx::Value(gfx::TextureOp::SelectArg1));
        cache->SetAlphaOp1(gfx::TextureArg::Diffuse, gfx::Value(gfx::TextureOp::SelectArg1));
        cache->NextStage();
        cache->SetLighting(0);
        cache->SetCullMode(gfx::Value(gfx::Cull::None));
        // Clip space: x and y -1..1, z 0..1 along the view.
        transforms.SetView(kIdentityMatrix);
        // The scaling fits x from -4 to 4 and y from -2 to 2 into clip space. Depth becomes z / 10
        // + 0.5, so a cube's z from -1 to 1 lands between 0.4 and 0.6 and is not clipped.
        transforms.SetProjection(MatScaling({0.25f, 0.5f, 0.1f, 1}) * MatTranslation({0, 0, 0.5f}));
    }

    std::unique_ptr<TVInterleavedPrimitive> Load(const InterleavedData& data)
    {
        auto primitive = std::make_unique<TVInterleavedPrimitive>(*context);
        TVStream stream = StreamOf(data);
        primitive->LoadFromStream(stream);
        return primitive;
    }
    void DrawAt(TVPrimitive& primitive, float x)
    {
        transforms.SetWorld(MatTranslation({x, 0, 0}));
        primitive.BeginDraw();
        // The cache is applied after BeginDraw has made its changes and before the draw that
        // depends on them.
        cache->Apply();
        primitive.Draw();
        primitive.EndDraw();
    }
    // The pixel at x (-4..4) on the middle row.
    std::uint32_t At(float x)
    {
        // For x = -2.5 this gives (-0.625 + 1) / 2 = 0.1875 of the width. x must stay below 4,
        // which would give the pixel after the last.
        const testing::Picture p = ReadBackBuffer();
        return p.At(static_cast<std::uint32_t>((x / 4 + 1) / 2 * static_cast<float>(p.width)), p.height / 2);
    }

    std::unique_ptr<TVPrimitiveContext> context;
};

TEST_F(InterleavedPixelTest, EachPrimitiveDrawsWithItsOwnBuffersWhateverWasBoundBetween)
{
    auto red = Load(Cube(0xFFFF0000));
    auto green = Load(Cube(0xFF00FF00));
    // A cube is 2 units wide, so at -2.5, 0 and 2.5 they do not overlap. Red is drawn again after
    // green and has to bind its own buffers anew.
    DrawAt(*red, -2.5f);
    DrawAt(*green, 0);
    DrawAt(*red, 2.5f);
    EXPECT_EQ(At(-2.5f), 0xFFFF0000u);
    EXPECT_EQ(At(0), 0xFF00FF00u);
    EXPECT_EQ(At(2.5f), 0xFFFF0000u);

    // Another draw binds stream 0 between two draws of one primitive.
    DrawAt(*green, 0);
    // One triangle of bare positions, 12 bytes a vertex, close to the right edge and away from the
    // pixels that are read.
    const float quad[] = {3.9f, 0.9f, 0.5f, 3.9f, -0.9f, 0.5f, 3.5f, 0.9f, 0.5f};
    const gfx::VertexElement position[] = {
        {0, 0, gfx::DeclType::Float3, gfx::DeclMethod::Default, gfx::DeclUsage::Position, 0}};
    auto declaration = device().CreateVertexDeclaration(position);
    device().SetVertexDeclaration(declaration.get());
    device().DrawPrimitiveUP(gfx::PrimitiveType::TriangleList, 1, quad, 12);
    // Green goes where red was drawn before. A draw that failed would leave the old red pixel
    // there.
    DrawAt(*green, -2.5f);
    EXPECT_EQ(At(-2.5f), 0xFF00FF00u);
    // The primitive drawn last goes, and a new one (perhaps where it was)
    // draws next.
    DrawAt(*red, 2.5f);
    // If the new primitive gets the address of the freed one, remembering the last one drawn by
    // its pointer alone would take it for red and skip binding the blue buffers.
    red.reset();
    auto blue = Load(Cube(0xFF0000FF));
    DrawAt(*blue, 0);
    EXPECT_EQ(At(0), 0xFF0000FFu);
}

TEST_F(InterleavedPixelTest, VertexColoursAreSwitchedOnForTheDrawOnly)
{
    auto cube = Load(Cube(0xFF00FFFF));
    transforms.SetWorld(kIdentityMatrix);
    cube->BeginDraw();
    // The states are already on the device after BeginDraw, before the cache is applied.
    EXPECT_EQ(device().GetRenderState(gfx::RenderState::ColorVertex), 1u);
    EXPECT_EQ(device().GetRenderState(gfx::RenderState::DiffuseMaterialSource),
              gfx::Value(gfx::MaterialColorSource::Color1));
    EXPECT_TRUE(cube->DrawStateFlag());
    cache->Apply();
    cube->Draw();
    cube->EndDraw();
    EXPECT_EQ(At(0), 0xFF00FFFFu);
    // Both states must be back after EndDraw, or the next primitive without vertex colours would
    // be drawn with these settings.
    EXPECT_EQ(device().GetRenderState(gfx::RenderState::ColorVertex), 0u);
    EXPECT_EQ(device().GetRenderState(gfx::RenderState::DiffuseMaterialSource),
              gfx::Value(gfx::MaterialColorSource::Material));
    EXPECT_FALSE(cube->DrawStateFlag());
}

}  // namespace
}  // namespace vt
