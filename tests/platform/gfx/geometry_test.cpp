// Vertex declarations, vertex and index buffers, and the draw calls.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/platform/gfx/headless_device.h"

namespace vt::gfx::testing {
namespace {

using GeometryTest = HeadlessDeviceTest;

// Copies the elements as raw bytes, so T must be trivially copyable and laid out as the vertex
// declaration used with it says.
template <typename T>
std::unique_ptr<VertexBuffer> MakeVertexBuffer(Device& device, const std::vector<T>& data)
{
    const auto bytes = static_cast<std::uint32_t>(data.size() * sizeof(T));
    auto buffer = device.CreateVertexBuffer(bytes, Usage::WriteOnly, Pool::Managed);
    void* p = nullptr;
    // A lock of offset 0 and size 0 covers the whole buffer, which the copy below then fills.
    // EXPECT is used because ASSERT can't stand in a function that returns a value.
    EXPECT_TRUE(buffer->Lock(0, 0, &p, 0));
    std::memcpy(p, data.data(), bytes);
    EXPECT_TRUE(buffer->Unlock());
    return buffer;
}

std::unique_ptr<IndexBuffer> MakeIndexBuffer(Device& device, const std::vector<std::uint16_t>& indices)
{
    // Two bytes for each index, which has to agree with the Index16 format given below.
    const auto bytes = static_cast<std::uint32_t>(indices.size() * 2);
    auto buffer = device.CreateIndexBuffer(bytes, Usage::WriteOnly, Format::Index16, Pool::Managed);
    void* p = nullptr;
    EXPECT_TRUE(buffer->Lock(0, 0, &p, 0));
    std::memcpy(p, indices.data(), bytes);
    EXPECT_TRUE(buffer->Unlock());
    return buffer;
}

// The same colour given in each declaration type a colour can take.
TEST_F(GeometryTest, ColourElementsOfEveryTypeGiveTheSameColour)
{
    struct Case {
        const char* name;
        DeclType type;
        std::vector<std::uint8_t> bytes;
    };
    // Gives the floats as their bytes in memory, so that float cases fit the same byte vector as
    // the others.
    auto floats = [](std::initializer_list<float> values) {
        std::vector<std::uint8_t> b(values.size() * 4);
        std::memcpy(b.data(), values.begin(), b.size());
        return b;
    };
    // Each case encodes 0xFF204060. In USHORT4N the byte 0x20 becomes 0x2020, because 0x2020 /
    // 65535 equals 0x20 / 255 exactly. In FLOAT16_4 the low byte comes first: 00 34 is 0x3400, or
    // 1/4, and 255 / 4 = 63.75 rounds to 0x40.
    const Case cases[] = {
        {"D3DCOLOR, bytes B G R A", DeclType::Color, {0x60, 0x40, 0x20, 0xFF}},
        {"UBYTE4N, bytes R G B A", DeclType::UByte4N, {0x20, 0x40, 0x60, 0xFF}},
        {"USHORT4N", DeclType::UShort4N, {0x20, 0x20, 0x40, 0x40, 0x60, 0x60, 0xFF, 0xFF}},
        {"FLOAT4", DeclType::Float4, floats({0x20 / 255.0f, 0x40 / 255.0f, 0x60 / 255.0f, 1.0f})},
        {"FLOAT3 with alpha 1", DeclType::Float3, floats({0x20 / 255.0f, 0x40 / 255.0f, 0x60 / 255.0f})},
        {"FLOAT16_4", DeclType::Float16_4, {0x00, 0x30, 0x00, 0x34, 0x00, 0x36, 0x00, 0x3C}},  // 1/8, 1/4, 3/8, 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Twelve bytes of position, then the colour: 16 for the four-byte types, 20 for USHORT4N
        // and FLOAT16_4, 24 for FLOAT3 and 28 for FLOAT4.
        const auto stride = static_cast<std::uint32_t>(12 + c.bytes.size());
        std::vector<std::uint8_t> data;
        // The corners come in strip order, top left, top right, bottom left, bottom right, so two
        // triangles cover the whole screen.
        for (const auto& [x, y] : {std::pair{-1.0f, 1.0f}, {1.0f, 1.0f}, {-1.0f, -1.0f}, {1.0f, -1.0f}}) {
            const float position[3] = {x, y, 0.5f};
            const auto* p = reinterpret_cast<const std::uint8_t*>(position);
            data.insert(data.end(), p, p + 12);
            data.insert(data.end(), c.bytes.begin(), c.bytes.end());
        }
        auto buffer = MakeVertexBuffer(device(), data);
        const VertexElement elements[] = {
            {0, 0, DeclType::Float3, DeclMethod::Default, DeclUsage::Position, 0},
            {0, 12, c.type, DeclMethod::Default, DeclUsage::Color, 0},
        };
        auto declaration = device().CreateVertexDeclaration(elements);
        // This must come before the declaration is set, because it binds the shared declaration of
        // the fixture.
        UsePlainState();
        device().SetVertexDeclaration(declaration.get());
        device().SetStreamSource(0, buffer.get(), 0, stride);
        ASSERT_TRUE(device().DrawPrimitive(PrimitiveType::TriangleStrip, 0, 2));
        // Half floats hold 1/8, 1/4 and 3/8, a rounding off the bytes.
        EXPECT_TRUE(NearArgb(ReadBackBuffer().At(400, 225), 0xFF204060, c.type == DeclType::Float16_4 ? 1 : 0));
    }
}

TEST_F(GeometryTest, IndexedDrawsHonourBaseVertexAndStartIndex)
{
    // Two quads: the left one red, the right one green.
    std::vector<Vertex> vertices;
    // Vertices 0 to 3 are the red quad and 4 to 7 the green one, so adding 4 to an index moves
    // from one to the same corner of the other.
    for (const auto& [left, colour] : {std::pair{-1.0f, 0xFFFF0000u}, std::pair{0.0f, 0xFF00FF00u}}) {
        vertices.push_back({left, 1, 0.5f, colour, 0, 0});
        vertices.push_back({left + 1, 1, 0.5f, colour, 0, 0});
        vertices.push_back({left, -1, 0.5f, colour, 0, 0});
        vertices.push_back({left + 1, -1, 0.5f, colour, 0, 0});
    }
    auto buffer = MakeVertexBuffer(device(), vertices);
    // The three leading nines lie outside the eight vertices and are there to be skipped by start
    // index 3. The six that follow make two triangles sharing an edge.
    auto indices = MakeIndexBuffer(device(), {9, 9, 9, 0, 1, 2, 2, 1, 3});
    UsePlainState();
    device().SetStreamSource(0, buffer.get(), 0, sizeof(Vertex));
    device().SetIndices(indices.get());
    struct Case {
        std::int32_t baseVertex;
        bool left, right;
    };
    for (const Case c : {Case{0, true, false}, Case{4, false, true}}) {
        // Clearing for each case keeps the quad of the previous one from showing in the half that
        // must be black.
        device().Clear({}, ClearFlags::Target, 0xFF000000, 1, 0);
        // The last two arguments are start index 3 and two triangles, so entries 3 to 8 are read.
        // With base vertex 4 the indices 0 to 3 become vertices 4 to 7, the green quad.
        ASSERT_TRUE(device().DrawIndexedPrimitive(PrimitiveType::TriangleList, c.baseVertex, 0, 4, 3, 2));
        const Image image = ReadBackBuffer();
        EXPECT_EQ(image.At(200, 225), c.left ? 0xFFFF0000u : 0xFF000000u) << c.baseVertex;
        EXPECT_EQ(image.At(600, 225), c.right ? 0xFF00FF00u : 0xFF000000u) << c.baseVertex;
    }
    // Indices past the end of the buffer are refused, not read.
    EXPECT_FALSE(device().DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, 4, 6, 2));
    // With no index buffer bound the draw is refused as well, although its range would otherwise
    // be a valid one.
    device().SetIndices(nullptr);
    EXPECT_FALSE(device().DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, 4, 0, 1));
}

TEST_F(GeometryTest, AStripDrawnFromAStreamOffset)
{
    std::vector<Vertex> vertices(2, Vertex{0, 0, 0, 0, 0, 0});  // skipped by the offset
    vertices.push_back({-1, 1, 0.5f, 0xFF0000FF, 0, 0});
    vertices.push_back({1, 1, 0.5f, 0xFF0000FF, 0, 0});
    vertices.push_back({-1, 0, 0.5f, 0xFF0000FF, 0, 0});
    vertices.push_back({1, 0, 0.5f, 0xFF0000FF, 0, 0});
    auto buffer = MakeVertexBuffer(device(), vertices);
    UsePlainState();
    // The offset is in bytes: 2 x 24 = 48, so vertex 0 of the draw is the third element of the
    // vector.
    device().SetStreamSource(0, buffer.get(), 2 * sizeof(Vertex), sizeof(Vertex));
    ASSERT_TRUE(device().DrawPrimitive(PrimitiveType::TriangleStrip, 0, 2));
    const Image image = ReadBackBuffer();
    EXPECT_EQ(image.At(400, 10), 0xFF0000FFu);
    // The strip ends at y = 0 in clip space, the middle of the screen, so row 440 keeps the black
    // of the clear.
    EXPECT_EQ(image.At(400, 440), 0xFF000000u);
}

TEST_F(GeometryTest, ABufferLockedAndUnlockedAgainDrawsTheNewData)
{
    std::vector<Vertex> quad = {{-1, 1, 0.5f, 0xFFFF0000, 0, 0},
                                {1, 1, 0.5f, 0xFFFF0000, 0, 0},
                                {-1, -1, 0.5f, 0xFFFF0000, 0, 0},
                                {1, -1, 0.5f, 0xFFFF0000, 0, 0}};
    auto buffer = MakeVertexBuffer(device(), quad);
    UsePlainState();
    device().SetStreamSource(0, buffer.get(), 0, sizeof(Vertex));
    ASSERT_TRUE(device().DrawPrimitive(PrimitiveType::TriangleStrip, 0, 2));
    // Only the colour of the last vertex changes: the lock covers its bytes.
    void* p = nullptr;
    // The offset is 3 x 24 + 12 = 84, past the position of the fourth vertex, and the length is
    // the four bytes of its colour.
    ASSERT_TRUE(buffer->Lock(3 * sizeof(Vertex) + 12, 4, &p, 0));
    const std::uint32_t green = 0xFF00FF00;
    std::memcpy(p, &green, 4);
    ASSERT_TRUE(buffer->Unlock());
    // The stream is not set again: the buffer bound before the lock must supply the new bytes.
    ASSERT_TRUE(device().DrawPrimitive(PrimitiveType::TriangleStrip, 0, 2));
    const Image image = ReadBackBuffer();
    // The centre of this pixel is so near the green vertex that the red left, about 0.44 of 255,
    // rounds to zero. Pixel (0, 0) lies in the first triangle, which doesn't use that vertex.
    EXPECT_EQ(image.At(799, 449), 0xFF00FF00u);
    EXPECT_EQ(image.At(0, 0), 0xFFFF0000u);
    // The buffer is 4 x 24 = 96 bytes long, so offset 96 is the first one outside it.
    EXPECT_FALSE(buffer->Lock(static_cast<std::uint32_t>(4 * sizeof(Vertex)), 1, &p, 0)) << "past the end";
}

TEST_F(GeometryTest, ScreenSpaceVerticesArePlacedInPixels)
{
    // The stride is 20 bytes with the colour at offset 16, as the declaration below states.
    struct Transformed {
        float x, y, z, rhw;
        std::uint32_t color;
    };
    const VertexElement elements[] = {
        {0, 0, DeclType::Float4, DeclMethod::Default, DeclUsage::PositionT, 0},
        {0, 16, DeclType::Color, DeclMethod::Default, DeclUsage::Color, 0},
    };
    auto declaration = device().CreateVertexDeclaration(elements);
    UsePlainState();
    device().SetVertexDeclaration(declaration.get());
    // The corners are pixel positions with y down and rhw 1, giving a square of 20 x 20 pixels.
    const Transformed strip[] = {{10, 20, 0.5f, 1, 0xFF00FF00},
                                 {30, 20, 0.5f, 1, 0xFF00FF00},
                                 {10, 40, 0.5f, 1, 0xFF00FF00},
                                 {30, 40, 0.5f, 1, 0xFF00FF00}};
    ASSERT_TRUE(device().DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, strip, sizeof(Transformed)));
    const Image image = ReadBackBuffer();
    // The left and top edges belong to the square, the right and bottom ones don't: columns 10 to
    // 29 and rows 20 to 39 are filled. The six reads sit on both sides of those borders, so a
    // shift of one pixel shows.
    EXPECT_EQ(image.At(10, 20), 0xFF00FF00u);
    EXPECT_EQ(image.At(29, 39), 0xFF00FF00u);
    EXPECT_EQ(image.At(9, 20), 0xFF000000u);
    EXPECT_EQ(image.At(10, 19), 0xFF000000u);
    EXPECT_EQ(image.At(30, 39), 0xFF000000u);
    EXPECT_EQ(image.At(29, 40), 0xFF000000u);
}

TEST_F(GeometryTest, WorldViewProjectionApplyAsRowVectorMatrices)
{
    // A translation in row 3 moves the quad right by half the screen.
    Matrix4 world;
    // With row vectors x becomes x + 1, and the quad from -1 to 0 lands on 0 to 1, columns 400 to
    // 799. Read the other way round, the same element would feed w instead of x.
    world.at(3, 0) = 1.0f;
    UsePlainState();
    device().SetTransform(TransformState::World, world);
    DrawQuad(-1, 1, 0, -1, 0.5f, 0xFF00FF00);
    const Image image = ReadBackBuffer();
    EXPECT_EQ(image.At(200, 225), 0xFF000000u);
    EXPECT_EQ(image.At(799, 225), 0xFF00FF00u);
}

}  // namespace
}  // namespace vt::gfx::testing
