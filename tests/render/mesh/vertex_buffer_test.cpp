// Vertex arrays: what they read from the game's streams (and refuse), their
// system-memory copy, and what reaches the device buffer and when.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "core/file/game_strings.h"
#include "core/file/stream.h"
#include "core/log.h"
#include "platform/gfx/device.h"
#include "render/mesh/vertex_buffer.h"
#include "render/mesh/vertex_buffer_texcoord.h"
#include "testkit/support/temp_dir.h"
#include "tests/render/render_device_fixture.h"

namespace vt {
namespace {

// Three floats of 4 bytes each: x, y and z.
constexpr std::uint32_t kPositionStride = 12;

// Gives the floats' bytes as they lie in memory, the form in which SetData and a locked span take
// them.
std::vector<std::byte> FloatBytes(std::initializer_list<float> values)
{
    std::vector<std::byte> out(values.size() * 4);
    std::memcpy(out.data(), std::data(values), out.size());
    return out;
}

// The reverse of FloatBytes. It copies the bytes out, so the source needs no float alignment;
// bytes beyond a multiple of 4 are dropped.
std::vector<float> Floats(std::span<const std::byte> bytes)
{
    std::vector<float> out(bytes.size() / 4);
    std::memcpy(out.data(), bytes.data(), out.size() * 4);
    return out;
}

// An array record: the name from version 5 on, the count, the values.
std::vector<std::byte> Record(std::uint32_t version, std::string_view name, std::uint32_t count,
                              std::initializer_list<float> values)
{
    TVStreamWriter w;
    if (version >= 5)
        WriteString(w, name);
    // The count is written as given and never checked against the values, which lets a test build
    // a record that promises more than it holds.
    w.WriteU32(count);
    for (float v : values)
        w.WriteF32(v);
    return w.Take();
}

// Refuses every buffer and counts the requests, so a test can check both that a failure is
// survived and that no needless request is made.
class FailingDevice final : public TVVertexBufferDevice {
public:
    std::unique_ptr<gfx::VertexBuffer> CreateVertexBuffer(std::uint32_t, std::uint32_t, gfx::Pool) override
    {
        ++calls;
        return nullptr;
    }
    int calls = 0;
};

class VertexArrayTest : public ::testing::Test {
protected:
    // Each test logs into its own temporary folder, so LogText sees only that test's messages.
    // TearDown closes the log before the folder member is destroyed.
    void SetUp() override
    {
        ASSERT_TRUE(TVLog::Open(dir.Path()));
        TVLog::SetLevel(3);
    }
    void TearDown() override { TVLog::Close(); }
    static std::string LogText() { return testkit::ReadFileText(TVLog::FilePath()); }

    testkit::TempDir dir;
};

TEST_F(VertexArrayTest, LoadsNameCountAndValuesByVersion)
{
    // With no device the array still works fully on its system-memory copy.
    TVVertexBuffer positions(nullptr, kPositionStride);
    TVStream named = TVStream::FromBytes(Record(5, "quad", 2, {1, 2, 3, 4, 5, 6}), "v5.bin");
    positions.LoadFromStream(named, 5);
    EXPECT_EQ(positions.Name(), "quad");
    EXPECT_EQ(positions.Count(), 2u);
    EXPECT_EQ(positions.Size(), 24u);
    EXPECT_TRUE(positions.IsFilled());
    EXPECT_EQ(Floats(positions.Copy()), (std::vector<float>{1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(named.AtEnd());

    // Before version 5 there is no name; the version set by the object
    // loader is the one the plain LoadFromStream reads.
    positions.SetStreamVersion(4);
    TVStream plain = TVStream::FromBytes(Record(4, "", 1, {7, 8, 9}), "v4.bin");
    positions.LoadFromStream(plain);
    // A version 4 record brings no name, and loading it leaves the earlier one in place.
    EXPECT_EQ(positions.Name(), "quad");
    EXPECT_EQ(Floats(positions.Copy()), (std::vector<float>{7, 8, 9}));
}

TEST_F(VertexArrayTest, MalformedRecordsAreStreamErrorsThatChangeNothing)
{
    struct Case {
        const char* what;
        std::vector<std::byte> bytes;
        std::uint32_t version;
    };
    auto truncated = [](std::vector<std::byte> bytes, std::size_t cut) {
        bytes.resize(bytes.size() - cut);
        return bytes;
    };
    // The cuts are counted from the end. The version 4 record is 4 + 12 = 16 bytes, so cutting 14
    // leaves half of the count. Cutting 20 from the named record removes the 12 bytes of values,
    // the 4 of the count and 4 more from the name.
    const std::vector<Case> cases = {
        {"empty", {}, 4},
        {"truncated count", truncated(Record(4, "", 1, {1, 2, 3}), 14), 4},
        {"values short of the count", Record(4, "", 2, {1, 2, 3}), 4},
        {"huge count", Record(4, "", 0xFFFFFFFF, {1, 2, 3}), 4},
        // count x 12 wraps to 8 in 32 bits: the product must not.
        {"count whose size wraps", Record(4, "", 0x15555556, {1, 2}), 4},
        {"truncated name", truncated(Record(5, "long name", 1, {1, 2, 3}), 20), 5},
    };
    // The same records must fail for both strides. Texture coordinates take 8 bytes each, so a
    // count of 2 needs 16 bytes where the short record has 12.
    for (bool texcoords : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (texcoords ? " (texture coordinates)" : ""));
            std::unique_ptr<TVVertexBuffer> array;
            if (texcoords)
                array = std::make_unique<TVArrayVertexTexCoord>(nullptr);
            else
                array = std::make_unique<TVVertexBuffer>(nullptr, kPositionStride);
            TVStream good = TVStream::FromBytes(Record(5, "kept", 2, {1, 2, 3, 4, 5, 6}), "good.bin");
            array->LoadFromStream(good, 5);
            // This is a copy of the bytes, not a view: a view would follow any change in the array
            // and hide it from the comparison below.
            const std::vector<std::byte> before(array->Copy().begin(), array->Copy().end());

            TVStream bad = TVStream::FromBytes(c.bytes, "bad.bin");
            // A plain try block is used because the error's stream name is checked too, which
            // EXPECT_THROW does not allow.
            try {
                array->LoadFromStream(bad, c.version);
                ADD_FAILURE() << "no error";
            } catch (const TVStreamError& e) {
                EXPECT_EQ(e.StreamName(), "bad.bin");
            }
            EXPECT_EQ(array->Name(), "kept");
            EXPECT_EQ(array->Count(), 2u);
            EXPECT_TRUE(std::equal(before.begin(), before.end(), array->Copy().begin(), array->Copy().end()));
        }
    }
}

TEST_F(VertexArrayTest, TextureCoordinatesAreStoredFromTheTopAndSurviveACopy)
{
    TVArrayVertexTexCoord uv(nullptr);
    TVStream stream = TVStream::FromBytes(Record(4, "", 2, {0.25f, 0.0f, 1.0f, 0.75f}), "uv.bin");
    uv.LoadFromStream(stream, 4);
    // Only the second coordinate changes, to 1 - v: 0 becomes 1 and 0.75 becomes 0.25.
    EXPECT_EQ(Floats(uv.Copy()), (std::vector<float>{0.25f, 1.0f, 1.0f, 0.25f}));
    EXPECT_TRUE(uv.IsFilled());

    // Copying must take the stored values as they are. Flipping them again would bring back the 0
    // and 0.75 of the file.
    TVArrayVertexTexCoord copy(uv);
    EXPECT_EQ(Floats(copy.Copy()), Floats(uv.Copy()));
    EXPECT_TRUE(copy.IsFilled());
    EXPECT_EQ(copy.Stride(), 8u);

    std::span<std::byte> locked = copy.LockCopy();
    EXPECT_TRUE(copy.IsLocked());
    EXPECT_EQ(Floats(locked), Floats(uv.Copy()));
    copy.Unlock();
    EXPECT_FALSE(copy.IsLocked());

    TVArrayVertexTexCoord quad(nullptr);
    // An array with nothing allocated gives an empty span. MakeUnitQuad needs no Allocate before
    // it: it sets up the four corners itself, in order round the square.
    EXPECT_TRUE(quad.LockCopy().empty());
    quad.MakeUnitQuad();
    EXPECT_EQ(Floats(quad.Copy()), (std::vector<float>{0, 0, 1, 0, 1, 1, 0, 1}));
}

TEST_F(VertexArrayTest, AllocatedCopiesStartZeroed)
{
    TVVertexBuffer array(nullptr, kPositionStride);
    ASSERT_TRUE(array.Allocate(2));
    std::span<std::byte> data = array.Lock(false);
    ASSERT_EQ(data.size(), 24u);
    // The pattern makes old bytes visible: if Allocate(3) kept any of the first 24 bytes, the
    // check for zeros would fail.
    std::fill(data.begin(), data.end(), std::byte{0x5A});
    array.Unlock();
    ASSERT_TRUE(array.Allocate(3));
    for (std::byte b : array.Copy())
        EXPECT_EQ(b, std::byte{0});

    // A copy of an array that never had a copy is zeroed too.
    TVVertexBuffer empty(nullptr, kPositionStride);
    TVVertexBuffer copyOfEmpty(empty);
    EXPECT_EQ(copyOfEmpty.Count(), 0u);
    EXPECT_TRUE(copyOfEmpty.Copy().empty());
}

TEST_F(VertexArrayTest, AFailedDeviceBufferIsLoggedAndTheDataKept)
{
    FailingDevice failing;
    TVVertexBuffer array(&failing, kPositionStride);
    // The name has to be set before Allocate, since the logged error quotes it.
    array.SetName("rock");
    const auto values = FloatBytes({1, 2, 3, 4, 5, 6});
    array.Allocate(2);
    array.SetData(values);
    // Allocate and SetData together make one request: after the refusal, SetData stores the values
    // in the copy without asking again.
    EXPECT_EQ(failing.calls, 1);
    EXPECT_EQ(array.DeviceBuffer(), nullptr);
    EXPECT_EQ(Floats(array.Copy()), (std::vector<float>{1, 2, 3, 4, 5, 6}));
    EXPECT_NE(LogText().find("ERROR: Vertex array \"rock\": the device could not create a vertex buffer of 24 bytes"),
              std::string::npos)
        << LogText();

    // An empty array asks the device for nothing.
    array.Allocate(0);
    EXPECT_EQ(failing.calls, 1);
}

TEST_F(VertexArrayTest, ASizeBeyond32BitsIsRefusedAndChangesNothing)
{
    TVVertexBuffer array(nullptr, kPositionStride);
    array.Allocate(2);
    // 0x40000000 x 12 is exactly 3 x 2^32, which is 0 in 32 bits. A size kept in 32 bits would
    // pass for an empty array, so the refusal depends on a wider product.
    EXPECT_FALSE(array.Allocate(0x40000000));
    EXPECT_EQ(array.Count(), 2u);
    EXPECT_EQ(array.Size(), 24u);
    EXPECT_NE(LogText().find("do not fit one buffer"), std::string::npos);
}

class VertexArrayDeviceTest : public testing::RenderDeviceTest {
protected:
    // Reads what the device holds, not the system copy. The array must have a device buffer, so
    // tests assert that first where it could be missing.
    std::vector<float> DeviceFloats(const TVVertexBuffer& array)
    {
        return Floats(array.DeviceBuffer()->Contents());
    }
};

TEST_F(VertexArrayDeviceTest, UploadsReachTheDeviceBufferUnlessSkipped)
{
    // Declared before the array, which holds a pointer to it, so that it is destroyed after the
    // array.
    TVGfxVertexBufferDevice buffers(device());
    TVVertexBuffer array(&buffers, kPositionStride);
    // The usage must be added before Allocate, because the buffer is created there with the flags
    // known by then. WriteOnly appears without being asked for.
    array.AddUsage(gfx::Usage::Dynamic);
    array.Allocate(1);
    ASSERT_NE(array.DeviceBuffer(), nullptr);
    EXPECT_EQ(array.DeviceBuffer()->GetUsage(), gfx::Usage::Dynamic | gfx::Usage::WriteOnly);
    EXPECT_EQ(array.DeviceBuffer()->Length(), 12u);

    array.SetData(FloatBytes({1, 2, 3}));
    EXPECT_EQ(DeviceFloats(array), (std::vector<float>{1, 2, 3}));

    // Locking with true skips the upload: after Unlock the copy holds 4, 5, 6 while the device
    // keeps 1, 2, 3 until Upload is called.
    std::span<std::byte> data = array.Lock(true);
    std::memcpy(data.data(), FloatBytes({4, 5, 6}).data(), 12);
    array.Unlock();
    EXPECT_EQ(DeviceFloats(array), (std::vector<float>{1, 2, 3}));
    array.Upload();
    EXPECT_EQ(DeviceFloats(array), (std::vector<float>{4, 5, 6}));

    // Locking with false makes Unlock itself send the data to the device.
    data = array.Lock(false);
    std::memcpy(data.data(), FloatBytes({7, 8, 9}).data(), 12);
    array.Unlock();
    EXPECT_EQ(DeviceFloats(array), (std::vector<float>{7, 8, 9}));

    // The copy gets a buffer of its own, already filled, so the two arrays can change or go away
    // independently.
    TVVertexBuffer copy(array);
    ASSERT_NE(copy.DeviceBuffer(), nullptr);
    EXPECT_NE(copy.DeviceBuffer(), array.DeviceBuffer());
    EXPECT_EQ(DeviceFloats(copy), (std::vector<float>{7, 8, 9}));
}

TEST_F(VertexArrayDeviceTest, LoadedTextureCoordinatesReachTheDeviceFlipped)
{
    TVGfxVertexBufferDevice buffers(device());
    TVArrayVertexTexCoord uv(&buffers);
    TVStream stream = TVStream::FromBytes(Record(4, "", 1, {0.5f, 0.25f}), "uv.bin");
    // Loading alone creates the buffer and fills it, with no Upload call. The device must get the
    // flipped value, 1 - 0.25 = 0.75, and not the one in the file.
    uv.LoadFromStream(stream, 4);
    ASSERT_NE(uv.DeviceBuffer(), nullptr);
    EXPECT_EQ(DeviceFloats(uv), (std::vector<float>{0.5f, 0.75f}));
}

}  // namespace
}  // namespace vt
