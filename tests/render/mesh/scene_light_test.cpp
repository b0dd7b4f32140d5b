// Light records of each kind, what a light gives the device (and the lights
// it must not give), a node's light, and the perspective camera record.
#include "render/mesh/scene_light.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/file/archive_fs.h"
#include "core/file/game_strings.h"
#include "core/file/stream.h"
#include "core/loading/class_catalog.h"
#include "core/loading/class_registry.h"
#include "core/object/scene.h"
#include "render/mesh/camera_record.h"
#include "render/mesh/primitive.h"
#include "testkit/mesh_writer.h"
#include "testkit/object_stream_writer.h"

namespace vt {
namespace {

// Gives the light tests one shared sample. The values set here are nonzero, so a value that was
// read can be told from one left at zero.
testkit::LightData Light(std::uint32_t kind)
{
    testkit::LightData data;
    data.name = "lamp";
    data.kind = kind;
    data.matrix = MatTranslation({1, 2, 3});
    data.matrix.m[0][1] = 0.5f;  // shows the transposition
    data.diffuse = {0.5f, 0.25f, 1, 1};
    data.range = 40;
    data.attenuation1 = 0.125f;
    data.theta = 0.3f;
    data.phi = 0.6f;
    data.falloff = 2;
    return data;
}

TEST(LightRecord, EachKindReadsItsValues)
{
    // The first three kinds map to types 1 to 3. The last row is a kind with no type of its own:
    // it becomes type 0, yet its record still carries the full set of values and must be read to
    // the end.
    struct Case {
        std::uint32_t kind;
        std::uint32_t type;
        bool ranged;  // range and attenuations
        bool coned;   // theta, phi, falloff
    } cases[] = {
        {TVLight::kPointKind, 1, true, false},
        {TVLight::kSpotKind, 2, true, true},
        {TVLight::kDirectionalKind, 3, false, true},
        {0x12345678, 0, true, true},
    };
    // The spot record has both groups of values, so it is the yardstick for the others. A
    // directional record lacks the range and attenuations and is 4 x 12 = 48 bytes shorter; a
    // point record lacks the cone and is 3 x 12 = 36 bytes shorter.
    const std::size_t spotSize = testkit::LightRecord(Light(TVLight::kSpotKind)).size();
    for (const Case& c : cases) {
        const auto bytes = testkit::LightRecord(Light(c.kind));
        // Each value takes 12 bytes: two words and the f32.
        EXPECT_EQ(spotSize - bytes.size(), (c.ranged ? 0u : 4u * 12) + (c.coned ? 0u : 3u * 12)) << c.kind;
        TVStream stream = TVStream::FromBytes(bytes, "light.bin");
        TVLight light;
        light.LoadFromStream(stream);
        // Reading too few or too many values for a kind would leave the stream in the wrong place
        // for whatever follows the light.
        EXPECT_TRUE(stream.AtEnd()) << c.kind;
        const TVLightRecord& r = light.Record();
        EXPECT_EQ(light.Name(), "lamp");
        EXPECT_EQ(r.type, c.type);
        EXPECT_EQ(r.diffuse, (gfx::ColorValue{0.5f, 0.25f, 1, 1}));
        // A value that the kind does not carry stays at zero, even though the sample light sets
        // it.
        EXPECT_EQ(r.range, c.ranged ? 40 : 0) << c.kind;
        EXPECT_EQ(r.attenuation1, c.ranged ? 0.125f : 0) << c.kind;
        EXPECT_EQ(r.phi, c.coned ? 0.6f : 0) << c.kind;
        EXPECT_EQ(r.falloff, c.coned ? 2 : 0) << c.kind;
        EXPECT_EQ(r.position, (Vector3{})) << "the record holds no position";
        // Two elements off the diagonal prove the orientation: with rows and columns swapped, the
        // 0.5 would turn up at m[1][0] and the 3 at m[2][3].
        EXPECT_EQ(light.LightMatrix().m[0][1], 0.5f);
        EXPECT_EQ(light.LightMatrix().m[3][2], 3.0f);
    }
}

TEST(LightRecord, ARecordCutShortFails)
{
    auto bytes = testkit::LightRecord(Light(TVLight::kSpotKind));
    // Three bytes fewer leave the end of the record incomplete. The load has to throw, and the
    // light must not keep even the name from the failed record.
    bytes.resize(bytes.size() - 3);
    TVStream stream = TVStream::FromBytes(bytes, "light.bin");
    TVLight light;
    EXPECT_THROW(light.LoadFromStream(stream), TVStreamError);
    EXPECT_EQ(light.Name(), "");
}

TEST(DeviceLight, OnlyLightsThatCanLightReachTheDevice)
{
    const float nan = std::nanf("");
    // A light passes if its type is 1 to 3 and its position and direction are usable. The
    // direction comes from the matrix's z axis, so a z scale of 0 leaves nothing to normalise.
    // That rules out spot and directional lights, while a point light needs no direction and still
    // passes.
    struct Case {
        const char* what;
        std::uint32_t type;
        Matrix matrix;
        bool lights;
    } cases[] = {
        {"a directional light", 3, kIdentityMatrix, true},
        {"a spot light", 2, MatRotationX(0.5f), true},
        {"a point light with no direction", 1, MatScaling({1, 1, 0, 1}), true},
        {"a directional light with no direction", 3, MatScaling({1, 1, 0, 1}), false},
        {"a spot light with no direction", 2, MatScaling({1, 1, 0, 1}), false},
        {"a light of type 0", 0, kIdentityMatrix, false},
        {"a light of type 4", 4, kIdentityMatrix, false},
        {"a light with a NaN direction", 3, MatScaling({1, 1, nan, 1}), false},
        {"a light at a NaN place", 1, MatTranslation({nan, 0, 0}), false},
    };
    for (const Case& c : cases) {
        TVLight light;
        light.Record().type = c.type;
        light.SetLightMatrix(c.matrix);
        gfx::Light out;
        EXPECT_EQ(light.ToDeviceLight(out), c.lights) << c.what;
        // Type 1 is left out because its row passes with a zero z axis, which has no unit length
        // to check.
        if (c.lights && c.type != 1) {
            EXPECT_NEAR(std::hypot(out.direction.x, out.direction.y, out.direction.z), 1, 1e-6) << c.what;
        }
    }
    // A pure translation leaves the z axis at (0, 0, 1). The light shines along its negative, (0,
    // 0, -1), and the translation becomes the position.
    TVLight down;
    down.Record().type = 3;
    down.SetLightMatrix(MatTranslation({4, 5, 6}));
    gfx::Light out;
    ASSERT_TRUE(down.ToDeviceLight(out));
    EXPECT_EQ(out.direction, (gfx::Vector3f{0, 0, -1}));
    EXPECT_EQ(out.position, (gfx::Vector3f{4, 5, 6}));
}

// Records what a node light does to a device's light slots.
struct LightSlots {
    // This struct has no base class, so ApplyTo accepts it by its calls alone: both names and
    // signatures have to match what ApplyTo uses. The index goes straight into arrays of 8, so a
    // test must stay within slots 0 to 7.
    bool SetLight(std::uint32_t index, const gfx::Light& light)
    {
        lights[index] = light;
        return true;
    }
    bool LightEnable(std::uint32_t index, bool enable)
    {
        enabled[index] = enable;
        return true;
    }
    std::array<gfx::Light, 8> lights{};
    std::array<bool, 8> enabled{};
};

class NodeLightTest : public ::testing::Test {
protected:
    // A scene light's record holds its light as an inline object that is created by class name, so
    // the registry must know the primitive classes before a test loads one. The catalog lives only
    // for this call.
    void SetUp() override
    {
        TVClassCatalog catalog;
        OfferPrimitiveClasses(catalog, primitives);
        FillClassRegistry(registry, catalog, true);
    }
    // The order of these members matters: the scene is built from the events, and the registry
    // from the scene and the files.
    TVEventRegistry events;
    TVScene scene{events};
    TM4BFileSystem files;
    TVClassRegistry registry{scene, files};
    TVPrimitiveContext primitives;
};

TEST_F(NodeLightTest, ANodeLightLightsItsSlotOrClearsIt)
{
    TVStream good = TVStream::FromBytes(testkit::SceneLightRecord("sun", Light(TVLight::kDirectionalKind)), "l.bin");
    TVSceneLight sun(&registry);
    sun.LoadFromStream(good);
    ASSERT_NE(sun.Light(), nullptr);
    EXPECT_EQ(sun.Name(), "sun");
    LightSlots slots;
    EXPECT_TRUE(sun.ApplyTo(slots, 2));
    EXPECT_TRUE(slots.enabled[2]);
    EXPECT_EQ(slots.lights[2].type, gfx::LightType::Directional);

    // Type 0 cannot light anything. ApplyTo must then switch off the slot it enabled above, or the
    // earlier light would go on shining there.
    sun.Light()->Record().type = 0;
    EXPECT_FALSE(sun.ApplyTo(slots, 2));
    EXPECT_FALSE(slots.enabled[2]);

    // An object of another class is released: the node has no light.
    TVStreamWriter odd;
    WriteString(odd, "odd");
    testkit::WriteInlineObject(odd, "ares::UserArray", testkit::UserArrayRecord("", 1, 0, {}));
    TVStream oddStream = odd.ToStream("l.bin");
    TVSceneLight none(&registry);
    // The wrong class is no stream error: the load returns normally and only the light is missing.
    none.LoadFromStream(oddStream);
    EXPECT_EQ(none.Light(), nullptr);
    EXPECT_FALSE(none.ApplyTo(slots, 3));
}

TEST(CameraPerspective, TheValuesAreKeptAsRead)
{
    testkit::CameraPerspectiveData data;
    data.name = "view";
    data.matrix = MatTranslation({1, 2, 3});
    // Each word gets its own value, 100 to 113, so one read from the wrong place shows: word 13
    // must be 113.
    for (std::uint32_t i = 0; i < 14; ++i)
        data.words[i] = 100 + i;
    data.bytes = {7, 8};
    data.trailing = {1, 2, 3, 4};
    for (std::int32_t version : {4, 5}) {
        TVStream stream = TVStream::FromBytes(testkit::CameraPerspectiveRecord(version, data), "camera.bin");
        TVCameraPerspective camera;
        camera.LoadFromStream(stream, version);
        EXPECT_TRUE(stream.AtEnd());
        // A version 4 record has no name, so the camera's name stays empty although the sample
        // data sets one.
        EXPECT_EQ(camera.Name(), version >= 5 ? "view" : "");
        EXPECT_EQ(camera.CameraMatrix(), data.matrix);
        EXPECT_EQ(camera.Words()[13], 113u);
        EXPECT_EQ(camera.Bytes()[1], 8);
        EXPECT_EQ(camera.TrailingWords()[3], 4u);
    }
    auto bytes = testkit::CameraPerspectiveRecord(5, data);
    // One missing byte at the very end is enough to refuse the record, and the matrix must still
    // be the identity it started as.
    bytes.pop_back();
    TVStream cut = TVStream::FromBytes(bytes, "camera.bin");
    TVCameraPerspective camera;
    EXPECT_THROW(camera.LoadFromStream(cut, 5), TVStreamError);
    EXPECT_EQ(camera.CameraMatrix(), kIdentityMatrix);
}

}  // namespace
}  // namespace vt
