// The primitive base and the vertex arrays: boxes and their corners, the
// frustum test, the arrays' records (good, cut short, lying), colour packing,
// the position builders and the index array's copy.
#include "render/mesh/primitive.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/camera/camera.h"
#include "core/file/stream.h"
#include "render/mesh/indexed_triangle_list.h"
#include "testkit/mesh_writer.h"

namespace vt {
namespace {

// Bit 0 of a corner's index stands for x, bit 1 for y and bit 2 for z, so corner 4 takes only the
// maximum z and corner 7 (1 + 2 + 4) takes all three maxima.
TEST(BoxCorners, EachBitPicksTheMaximumOfItsAxis)
{
    const auto corners = BoxCorners({{-1, -2, -3}, {1, 2, 3}});
    EXPECT_EQ(corners[0], (Vector3{-1, -2, -3}));
    EXPECT_EQ(corners[1], (Vector3{1, -2, -3}));
    EXPECT_EQ(corners[2], (Vector3{-1, 2, -3}));
    EXPECT_EQ(corners[4], (Vector3{-1, -2, 3}));
    EXPECT_EQ(corners[7], (Vector3{1, 2, 3}));
}

TEST(TransformBoxBounds, TheBoxOfTheTurnedCornersHoldsThemAll)
{
    // A quarter turn about Z takes the x extent to y.
    const TVBox box = TransformBoxBounds(BoxCorners({{0, 0, 0}, {2, 1, 1}}), MatRotationZ(std::acos(-1.0f) / 2) *
                                                                              MatTranslation({10, 0, 0}));
    // A corner (x, y) turns to (-y, x) and then moves 10 along x: y from 0 to 1 becomes x from 10
    // down to 9, and x from 0 to 2 becomes y from 0 to 2. With the matrix product the other way
    // round, the move would be turned as well and end up along y.
    EXPECT_NEAR(box.minimum.x, 9, 1e-5);
    EXPECT_NEAR(box.maximum.x, 10, 1e-5);
    EXPECT_NEAR(box.minimum.y, 0, 1e-5);
    EXPECT_NEAR(box.maximum.y, 2, 1e-5);
}

// A camera at the origin looking down -Z through a 90 degree frustum from
// z = -1 to z = -10.
TVCamera FrontCamera()
{
    TVCamera camera;
    camera.LookAt({0, 0, 0}, {0, 0, -1}, {0, 1, 0});
    camera.SetPerspective(1, 90, 1, 10);
    // The planes depend on both the view and the projection, so they are worked out after both are
    // set.
    camera.UpdateFrustum();
    return camera;
}

TEST(BoxInFrustum, BoxesInsideAcrossAndOutside)
{
    const TVCamera camera = FrontCamera();
    // At 90 degrees the frustum reaches as far sideways as it is deep: at z = -5 it spans -5 to 5
    // in x and y, which leaves a box starting at x = -10 or y = 10 outside. The box around the
    // whole frustum has no corner inside it, so testing for contained corners would wrongly reject
    // it.
    struct Case {
        const char* what;
        TVBox box;
        bool visible;
    } cases[] = {
        {"inside", {{-0.5f, -0.5f, -5}, {0.5f, 0.5f, -4}}, true},
        {"across the left plane", {{-20, -0.5f, -5}, {0, 0.5f, -4}}, true},
        {"around the whole frustum", {{-100, -100, -100}, {100, 100, 100}}, true},
        {"behind the eye", {{-1, -1, 1}, {1, 1, 2}}, false},
        {"beyond the far plane", {{-1, -1, -30}, {1, 1, -11}}, false},
        {"left of the frustum", {{-30, -1, -5}, {-10, 1, -4}}, false},
        {"above the frustum", {{-1, 10, -5}, {1, 30, -4}}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BoxInFrustum(camera, c.box), c.visible) << c.what;
}

TEST(BoxInFrustum, ABoxTouchingTheFarPlaneFromOutsideCountsAsVisible)
{
    const TVCamera camera = FrontCamera();
    // The plane is read back from the camera instead of assuming z = -10, so rounding in the
    // projection cannot decide the touching case. It faces along z, so a x + b y + c z + d = 0
    // comes down to z = -d / c.
    const Plane& far = camera.GetFrustumPlane(TVFrustumPlane::Far);
    // The far plane at its own distance: the nearest vertex lies on it.
    const float z = static_cast<float>(-far.d / far.c);
    EXPECT_TRUE(BoxInFrustum(camera, {{-1, -1, z - 5}, {1, 1, z}}));
    EXPECT_FALSE(BoxInFrustum(camera, {{-1, -1, z - 5}, {1, 1, z - 0.01f}}));
}

TEST(VertexColor, ChannelsRoundToTheNearestAndStayInRange)
{
    // The packed order is alpha, red, green, blue. 0.5 * 255 = 127.5 rounds up to 0x80, and 0.2
    // gives 51, which is 0x33. In the last row 2 and 1.5 clamp to 0xFF, while -1 and the NaN both
    // become 0.
    const struct {
        float r, g, b, a;
        std::uint32_t packed;
    } cases[] = {
        {1, 0.5f, 0, 1, 0xFFFF8000},
        {0, 0, 0, 0, 0x00000000},
        {0.2f, 0.4f, 0.6f, 0.8f, 0xCC336699},
        {2, -1, std::nanf(""), 1.5f, 0xFFFF0000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PackVertexColor(c.r, c.g, c.b, c.a), c.packed) << std::hex << c.packed;
}

TEST(VertexColor, TheRecordHasANameAtEveryVersion)
{
    // Read as version 4, where a position record carries no name, this record still has one.
    // Reaching the end of the stream shows that name and colours were both consumed.
    const Vector4 colours[] = {{1, 0.5f, 0, 1}, {0, 0, 1, 0.5f}};
    TVStream stream = TVStream::FromBytes(testkit::ColorArrayRecord("tint", colours), "colours.bin");
    TVArrayVertexColor array(nullptr);
    array.LoadFromStream(stream, 4);
    EXPECT_TRUE(stream.AtEnd());
    EXPECT_EQ(array.Name(), "tint");
    ASSERT_EQ(array.Count(), 2u);
    EXPECT_EQ(array.Color(0), 0xFFFF8000u);
    EXPECT_EQ(array.Color(1), 0x800000FFu);
}

TEST(PositionArray, BuildersGiveTheirFourCorners)
{
    TVArrayVertexPos positions(nullptr);
    // Captures the array by reference, so each call reads the corners of the latest build.
    const auto corners = [&] {
        std::vector<Vector3> v;
        for (std::uint32_t i = 0; i < positions.Count(); ++i)
            v.push_back(positions.Position(i));
        return v;
    };
    positions.BuildUnitQuad();
    EXPECT_EQ(corners(), (std::vector<Vector3>{{-1, 0, 1}, {-1, 0, -1}, {1, 0, -1}, {1, 0, 1}}));
    // Width 4 and depth 2 are centred on the origin, giving x of ±2 and z of ±1, with 3 as the
    // height in y.
    positions.BuildQuad(4, 2, 3);
    EXPECT_EQ(corners(), (std::vector<Vector3>{{-2, 3, 1}, {-2, 3, -1}, {2, 3, -1}, {2, 3, 1}}));
    // Unlike the quad, the rectangle starts at its corner: x runs from 1 to 1 + 3 = 4, z from 2 to
    // 2 + 4 = 6, at height 5. The corner order stays the same.
    positions.BuildRect(1, 2, 3, 4, 5);
    EXPECT_EQ(corners(), (std::vector<Vector3>{{1, 5, 6}, {1, 5, 2}, {4, 5, 2}, {4, 5, 6}}));

    TVArrayVertexNormal normals(nullptr);
    normals.BuildDefault();
    EXPECT_EQ(normals.Count(), 4u);
}

TEST(IndexArray, SevenIndicesMakeTwoTriangles)
{
    const std::uint16_t indices[] = {0, 1, 2, 3, 4, 5, 6};
    TVStream stream = TVStream::FromBytes(testkit::IndexArrayRecord(5, "seven", indices), "indices.bin");
    TVArrayVertexIndex array;
    array.LoadFromStream(stream, 5);
    EXPECT_EQ(array.Name(), "seven");
    EXPECT_EQ(array.Count(), 7u);
    // 7 / 3 leaves one index over, which makes no triangle but still counts towards the byte size
    // (7 * 2 = 14) and the largest index.
    EXPECT_EQ(array.TriangleCount(), 2u);
    EXPECT_EQ(array.ByteSize(), 14u);
    EXPECT_EQ(array.MaxIndex(), 6);
}

TEST(IndexArray, DataLargerThanTheCopyMakesANewCopy)
{
    TVArrayVertexIndex array;
    array.BuildDefaultQuad();
    const std::uint16_t more[] = {9, 8, 7, 6, 5, 4, 3, 2, 1};
    array.SetData(std::as_bytes(std::span(more)));
    ASSERT_EQ(array.Count(), 9u);
    EXPECT_EQ(array.TriangleCount(), 3u);
    EXPECT_TRUE(std::equal(array.Indices().begin(), array.Indices().end(), std::begin(more)));
    // Fewer indices than the copy holds overwrite its start.
    const std::uint16_t fewer[] = {1, 1, 1};
    // The count stays at 9 and the old tail remains: index 3 is still the 6 from the longer data.
    // A smaller set therefore does not shorten what the array reports.
    array.SetData(std::as_bytes(std::span(fewer)));
    EXPECT_EQ(array.Count(), 9u);
    EXPECT_EQ(array.Indices()[2], 1);
    EXPECT_EQ(array.Indices()[3], 6);
}

TEST(UserArray, ElementsTakeTheSizeOfTheirKind)
{
    const float weights[] = {0.25f, 0.75f};
    TVStream words = TVStream::FromBytes(
        testkit::UserArrayRecord("weights", 1, 2, std::as_bytes(std::span(weights))), "user.bin");
    TVUserArray array;
    array.LoadFromStream(words);
    // Kind 1 takes four bytes an element, so two make 8; kind 7 below takes one. Reading a float
    // past the end gives 0 instead of failing.
    EXPECT_EQ(array.Data().size(), 8u);
    EXPECT_EQ(array.FloatAt(1), 0.75f);
    EXPECT_EQ(array.FloatAt(2), 0.0f);

    const std::byte bytes[] = {std::byte{1}, std::byte{2}, std::byte{3}};
    TVStream small = TVStream::FromBytes(testkit::UserArrayRecord("flags", 7, 3, bytes), "user.bin");
    array.LoadFromStream(small);
    // The array has been loaded twice by now, so the copy must show the second record's kind and
    // bytes, with nothing left of the weights.
    const TVUserArray copy(array);
    EXPECT_EQ(copy.Data().size(), 3u);
    EXPECT_EQ(copy.Kind(), 7u);
}

// Every array record cut short or lying about its count fails as a stream
// error and leaves the array as it was.
TEST(VertexArrayRecords, DamagedRecordsFailAndChangeNothing)
{
    const Vector3 positions[] = {{1, 2, 3}, {4, 5, 6}};
    const std::uint16_t indices[] = {0, 1, 1};
    struct Case {
        const char* what;
        std::vector<std::byte> bytes;
        int kind;  // 0 positions, 1 colours, 2 indices, 3 user array
        // Only the position case passes this on; the colour and index cases load as version 5, and
        // the user array takes no version.
        std::uint32_t version = 5;
    };
    std::vector<Case> cases;
    // Drops just the last byte, so what comes before it is still well formed and the failure comes
    // late in the load.
    auto truncated = [](std::vector<std::byte> bytes) {
        bytes.pop_back();
        return bytes;
    };
    cases.push_back({"positions cut short", truncated(testkit::Vector3ArrayRecord(5, "p", positions)), 0});
    // With no colours in the record, the cut falls outside any colour data.
    cases.push_back({"colours cut short", truncated(testkit::ColorArrayRecord("c", {})), 1});
    cases.push_back({"indices cut short", truncated(testkit::IndexArrayRecord(5, "i", indices)), 2});
    cases.push_back({"an index count past the bytes", testkit::IndexArrayRecord(5, "i", indices, 0x7FFFFFFF), 2});
    // At two bytes an index this count needs more than 32 bits: the product would wrap to
    // 0xFFFFFFFE. The count before it, 0x7FFFFFFF, still fits.
    cases.push_back({"a huge index count", testkit::IndexArrayRecord(5, "i", indices, 0xFFFFFFFF), 2});
    cases.push_back({"a user array count past the bytes", testkit::UserArrayRecord("u", 1, 1000, {}), 3});
    {
        TVStreamWriter w;
        // At 12 bytes a position the size is 3 * 2^32, which wraps to 0 in 32 bits, so a length
        // check done in 32 bits would let this count through with no data behind it.
        w.WriteU32(0x40000000);  // positions, no name below version 5
        cases.push_back({"a position count past the bytes", w.Take(), 0, 4});
    }
    for (const Case& c : cases) {
        TVStream stream = TVStream::FromBytes(c.bytes, "damaged.bin");
        switch (c.kind) {
        case 0: {
            TVArrayVertexPos array(nullptr);
            // Filled first, so that an array emptied by the failed load can be told from one left
            // alone. The index case does the same with its six indices.
            array.BuildUnitQuad();
            EXPECT_THROW(array.LoadFromStream(stream, c.version), TVStreamError) << c.what;
            EXPECT_EQ(array.Count(), 4u) << c.what;
            break;
        }
        case 1: {
            TVArrayVertexColor array(nullptr);
            EXPECT_THROW(array.LoadFromStream(stream, 5), TVStreamError) << c.what;
            EXPECT_EQ(array.Count(), 0u) << c.what;
            break;
        }
        case 2: {
            TVArrayVertexIndex array;
            array.BuildDefaultQuad();
            EXPECT_THROW(array.LoadFromStream(stream, 5), TVStreamError) << c.what;
            EXPECT_EQ(array.Count(), 6u) << c.what;
            break;
        }
        default: {
            // Starts empty, as the colour array does, so a count of 0 shows that the record's
            // false count was not kept.
            TVUserArray array;
            EXPECT_THROW(array.LoadFromStream(stream), TVStreamError) << c.what;
            EXPECT_EQ(array.Count(), 0u) << c.what;
            break;
        }
        }
    }
}

}  // namespace
}  // namespace vt
