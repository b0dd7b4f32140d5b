// The material base: the parameter table and its formats, parameters of
// unknown ids and formats, the colour forms, the material colour's opacity
// rule and the texture-coordinate animation. No device: the cache and the
// transform state only store.
#include "render/material/internal_effect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/file/archive_fs.h"
#include "core/hierarchy/transform_state.h"
#include "core/loading/class_catalog.h"
#include "core/loading/class_registry.h"
#include "core/log.h"
#include "core/object/scene.h"
#include "render/frame/render_state_cache.h"
#include "render/material/effect.h"
#include "render/texture/texture_record.h"
#include "testkit/effect_record_writer.h"
#include "testkit/image_writer.h"
#include "testkit/support/temp_dir.h"

namespace vt {
namespace {

using testkit::EffectParameter;

// A material with one field of every format.
class ProbeMaterial final : public TVInternalEffect {
public:
    // The table is filled here and not by the base, because a virtual call made in a base
    // constructor does not reach this class's override, and the fields do not exist yet at that
    // time.
    explicit ProbeMaterial(TVMaterialContext& context) : TVInternalEffect(context) { RegisterParameters(); }
    // A copy registers again so that its table holds the addresses of its own fields and not those
    // of the source.
    ProbeMaterial(const ProbeMaterial& source) : TVInternalEffect(source) { RegisterParameters(); }
    std::unique_ptr<TVInternalEffect> Clone() const override { return std::make_unique<ProbeMaterial>(*this); }
    void AfterLoad() override { ++afterLoads; }

    std::uint32_t word = 0;
    float number = 0;
    Matrix matrix = kIdentityMatrix;
    gfx::ColorValue colour;
    TVTextureRecordRef texture;
    // The number given at registration is added to the stored value on load: a stored 4 becomes 5
    // in the first field and 6 in the second.
    std::uint32_t enumPlus1 = 0;
    std::uint32_t enumPlus2 = 0;
    std::uint8_t flag = 0;
    int afterLoads = 0;

private:
    // The table keeps the addresses of the fields, and loading writes through them. Each id from 1
    // to 8 has one format here, so a test can pick a format by its id.
    void RegisterParameters() override
    {
        RegisterWord(1, &word);
        RegisterFloat(2, &number);
        RegisterMatrix(3, &matrix);
        RegisterColor(4, &colour);
        RegisterTexture(5, &texture);
        RegisterEnum(6, &enumPlus1, 1);
        RegisterEnum(7, &enumPlus2, 2);
        RegisterFlag(8, &flag);
    }
};

class MaterialTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The log goes to a temporary folder so that Logged can search it for messages. Fatal on
        // failure, as those checks would mean nothing without a file.
        ASSERT_TRUE(TVLog::Open(logDir.Path()));
        TVLog::SetLevel(3);
        TVClassCatalog catalog;
        OfferTextureRecordClass(catalog, textures);
        FillClassRegistry(registry, catalog, true);
    }
    // The log is closed here, before the members are destroyed, so the folder is not removed with
    // the log file still open in it.
    void TearDown() override { TVLog::Close(); }

    // The material's part of a record: header word, count, parameters.
    static TVStream Parameters(const std::vector<EffectParameter>& parameters, std::uint32_t header = 0)
    {
        std::vector<std::byte> record = testkit::WriteEffectRecord({"", 0, header, parameters, {}}, 0);
        // The writer makes whole effect records, but a material starts reading after the type id,
        // which the effect itself uses to choose the class. At version 0 nothing stands before
        // that id, so dropping 4 bytes is enough.
        record.erase(record.begin(), record.begin() + 4);  // the effect type id
        return TVStream::FromBytes(std::move(record), "parameters.bin");
    }
    static bool Logged(std::string_view text)
    {
        return testkit::ReadFileText(TVLog::FilePath()).find(text) != std::string::npos;
    }
    static std::vector<std::byte> Tga()
    {
        testkit::TgaPicture p;
        p.width = p.height = 1;
        p.pixels = {testkit::TgaBgra(1, 2, 3, 4)};
        return testkit::WriteTga(p);
    }

    testkit::TempDir logDir;
    TVRenderStateCache cache;
    TVTransformState transforms;
    // Built on the cache and the transform state, so it must be declared after both.
    TVMaterialContext context{cache, transforms};
    TVTextureContext textures;
    TVEventRegistry events;
    TVScene scene{events};
    TM4BFileSystem files;
    TVClassRegistry registry{scene, files};
};

TEST_F(MaterialTest, RegisteringAnIdAgainReplacesOnlyTheEntryOfTheSameFormat)
{
    ProbeMaterial material(context);
    const std::size_t entries = material.Parameters().size();
    std::uint32_t other = 0;
    float asFloat = 0;
    // An entry is found by id and format together. The same pair gets a new target and the table
    // keeps its size; the same id as a float is another pair and adds an entry.
    material.RegisterWord(1, &other);
    EXPECT_EQ(material.Parameters().size(), entries);
    material.RegisterFloat(1, &asFloat);
    EXPECT_EQ(material.Parameters().size(), entries + 1);

    // Both parameters have id 1 and are told apart by format: the 7 goes to the new word target,
    // the 2.5 to the float, and the field registered first stays at 0.
    TVStream stream = Parameters({testkit::WordParameter(1, 7), testkit::FloatParameter(1, 2.5f)});
    material.LoadFromStream(stream, &registry);
    EXPECT_EQ(other, 7u);
    EXPECT_EQ(material.word, 0u);
    EXPECT_FLOAT_EQ(asFloat, 2.5f);
}

TEST_F(MaterialTest, EachFormatReadsItsValueIntoItsField)
{
    testkit::MatrixValues values{};
    // Each element tells its own place, row by row: element 4 * r + c holds that number plus 0.5.
    // So m[0][1] must be 1.5 and m[3][2] 14.5, and a transposed read would be noticed.
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<float>(i) + 0.5f;
    ProbeMaterial material(context);
    TVStream stream = Parameters({testkit::WordParameter(1, 0xDEADBEEF), testkit::FloatParameter(2, -3.25f),
                                  testkit::MatrixParameter(3, values), testkit::ColorParameter(4, 0xFF000000),
                                  testkit::TextureParameter(5, {"", "TGA", 0, Tga(), {}}, 0),
                                  testkit::EnumParameter(6, 4), testkit::EnumParameter(7, 4),
                                  testkit::FlagParameter(8, 1)},
                                 0xABCD);
    material.LoadFromStream(stream, &registry);
    EXPECT_TRUE(stream.AtEnd());
    EXPECT_EQ(material.HeaderWord(), 0xABCDu);
    EXPECT_EQ(material.ParameterCount(), 8u);
    EXPECT_EQ(material.word, 0xDEADBEEFu);
    EXPECT_FLOAT_EQ(material.number, -3.25f);
    EXPECT_FLOAT_EQ(material.matrix.m[0][1], 1.5f);
    EXPECT_FLOAT_EQ(material.matrix.m[3][2], 14.5f);
    // Red in the top byte of the records.
    EXPECT_EQ(material.colour, (gfx::ColorValue{1, 0, 0, 0}));
    ASSERT_NE(material.texture.Get(), nullptr);
    EXPECT_EQ(material.texture->FormatWord(), "TGA");
    // Both records hold 4; the offsets of 1 and 2 from the registration make 5 and 6.
    EXPECT_EQ(material.enumPlus1, 5u);
    EXPECT_EQ(material.enumPlus2, 6u);
    EXPECT_EQ(material.flag, 1u);
    // Runs once for the whole load, not once for each parameter.
    EXPECT_EQ(material.afterLoads, 1);
}

TEST_F(MaterialTest, AValueOfAnUnknownIdIsSkippedByItsFormatSoTheRestIsReadInStep)
{
    const std::vector<EffectParameter> unknown = {
        testkit::WordParameter(0xABCDEF, 0x11111111),
        testkit::FloatParameter(0xABCDEF, 1.0f),
        testkit::MatrixParameter(0xABCDEF, testkit::kIdentityValues),
        testkit::ColorParameter(0xABCDEF, 0x22222222),
        testkit::TextureParameter(0xABCDEF, {"", "TGA", 0, Tga(), {}}, 0),
        testkit::NoObjectParameter(0xABCDEF),
        testkit::EnumParameter(0xABCDEF, 3),
        testkit::FlagParameter(0xABCDEF, 1),
        // A known id under another format is as unknown.
        testkit::FlagParameter(1, 9),
    };
    // Each unknown value is followed by a known word. That word arrives intact only if the skip
    // took exactly the bytes of the unknown value; one byte more or less would shift it.
    for (const EffectParameter& p : unknown) {
        SCOPED_TRACE(p.format);
        ProbeMaterial material(context);
        TVStream stream = Parameters({p, testkit::WordParameter(1, 0xC0FFEE)});
        material.LoadFromStream(stream, &registry);
        EXPECT_TRUE(stream.AtEnd());
        EXPECT_EQ(material.word, 0xC0FFEEu);
        char text[64];
        // The precision of 8 pads with zeros, so the id 0xABCDEF is looked for as 00abcdef.
        std::snprintf(text, sizeof text, "Unknown effect parameter: format=%.8x id=%.8x", p.format, p.id);
        EXPECT_TRUE(Logged(text)) << text;
    }
    // A format of no known size leaves no way to the next parameter.
    ProbeMaterial material(context);
    // The format decides how many bytes to skip. Format 7 has no known size, so even the sound
    // word after it cannot be found and the load has to stop; the message must be logged before
    // the exception leaves.
    TVStream stream = Parameters({testkit::RawParameter(7, 1, {std::byte{1}, std::byte{2}, std::byte{3}, std::byte{4}}),
                                  testkit::WordParameter(1, 5)});
    EXPECT_THROW(material.LoadFromStream(stream, &registry), TVStreamError);
    EXPECT_TRUE(Logged("Unknown effect parameter: format=00000007 id=00000001"));
}

TEST_F(MaterialTest, ACountOfNoneRunsOnlyAfterLoadAndAHugeCountFailsAtOnce)
{
    ProbeMaterial material(context);
    TVStream empty = Parameters({});
    material.LoadFromStream(empty, &registry);
    EXPECT_EQ(material.afterLoads, 1);
    EXPECT_EQ(material.word, 0u);

    // The record claims 0xFFFFFFFF parameters and holds none. The 4 bytes of the type id are
    // stepped over in place here, and the vector has to outlive the stream that looks into it.
    std::vector<std::byte> bytes = testkit::WriteEffectRecord({"", 0, 0, {}, 0xFFFFFFFF}, 0);
    TVStream huge({bytes.data() + 4, bytes.size() - 4}, "huge.bin");
    EXPECT_THROW(material.LoadFromStream(huge, &registry), TVStreamError);
    // Still 1 from the empty load: a load that fails does not reach AfterLoad.
    EXPECT_EQ(material.afterLoads, 1);

    // A texture parameter cannot be read without the registry.
    TVStream texture = Parameters({testkit::TextureParameter(5, {"", "TGA", 0, Tga(), {}}, 0)});
    EXPECT_THROW(material.LoadFromStream(texture, nullptr), TVStreamError);
}

TEST(MaterialColors, PackedAndRecordColoursReadTheirBytesInTheirOwnOrder)
{
    // The two forms are mirror images. In the packed form alpha is the top byte and red the
    // lowest; in the record form red is the top byte and alpha the lowest. The same 0xFF000000 is
    // therefore opaque black in one and red with alpha 0 in the other.
    EXPECT_EQ(ColorFromPacked(0xFF000000), (gfx::ColorValue{0, 0, 0, 1}));
    EXPECT_EQ(ColorFromRecord(0xFF000000), (gfx::ColorValue{1, 0, 0, 0}));
    EXPECT_EQ(ColorFromPacked(0x000000FF), (gfx::ColorValue{1, 0, 0, 0}));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Channels are clamped to 0..1, scaled by 255 and rounded: 0.5 gives 127.5 and so 0x80, 0.25
    // gives 63.75 and so 0x40. In the second colour 2 becomes 0xFF, while -1 and NaN both become
    // 0.
    const std::pair<gfx::ColorValue, std::uint32_t> packs[] = {
        {{1, 0.5f, 0, 1}, 0xFFFF8000}, {{2, -1, nan, 0.25f}, 0x40FF0000}, {{0.2f, 0.4f, 0.6f, 0}, 0x00336699}};
    for (const auto& [colour, packed] : packs)
        EXPECT_EQ(PackArgb(colour), packed);
}

TEST_F(MaterialTest, TheDiffuseAlphaFollowsTheOpacityWhateverSetsIt)
{
    TVUntexturedMaterial material(context);
    material.SetOpacity(0.5f);
    // The alpha of 1 given here is dropped in favour of the opacity; a caller changes the
    // transparency through SetOpacity alone.
    material.SetDiffuse(1, 1, 1, 1);
    EXPECT_FLOAT_EQ(material.Color().Record().diffuse.a, 0.5f);
    material.SetDiffuseColor(0xFF102030);
    EXPECT_FLOAT_EQ(material.Color().Record().diffuse.a, 0.5f);
    // This setter takes the packed form, with red in the lowest byte, hence 0x30 and not 0x10.
    EXPECT_FLOAT_EQ(material.Color().Record().diffuse.r, 0x30 / 255.0f);
    material.SetEmissiveRGB(0.1f, 0.2f, 0.3f);
    EXPECT_EQ(material.Color().Record().emissive, (gfx::ColorValue{0.1f, 0.2f, 0.3f, 1.0f}));
    // The opacity rule is for the diffuse colour only: emissive and specular keep an alpha of 1
    // although the opacity is 0.5.
    material.SetSpecularColor(0xFF000000);
    EXPECT_EQ(material.Color().Record().specular, (gfx::ColorValue{0, 0, 0, 1}));
    EXPECT_FLOAT_EQ(material.GetOpacity(), 0.5f);

    TVMaterialColor defaults;
    EXPECT_EQ(defaults.Record().ambient, (gfx::ColorValue{1, 1, 1, 1}));
    EXPECT_FLOAT_EQ(defaults.Record().power, 0.0f);
    EXPECT_FLOAT_EQ(defaults.GetOpacity(), 1.0f);
}

TEST(StageTransform, ScrollingToATargetStopsOnItAndKeepsTheOtherAxisMoving)
{
    TVStageTransform stage;
    // The target is 0.25 in U and 1.0 in V within one second, which gives these numbers as speeds.
    // Twelve steps of 0.1 run 0.2 seconds past that: U would reach 0.3 but is put back to 0.25 and
    // stopped, while V, with no stop asked for, goes on to 1.2.
    stage.ScrollTo(1.0f, 0.25f, 1.0f, true, false);
    EXPECT_FLOAT_EQ(stage.speedU, 0.25f);
    for (int frame = 0; frame < 12; ++frame)
        stage.Update(0.1f);
    EXPECT_FLOAT_EQ(stage.OffsetU(), 0.25f);
    EXPECT_FLOAT_EQ(stage.speedU, 0.0f);
    EXPECT_FALSE(stage.stopU);
    EXPECT_NEAR(stage.OffsetV(), 1.2f, 1e-5f);

    // Backwards, the stop is at or below the target.
    TVStageTransform back;
    // The speed is -0.5 / 0.5 = -1, so two steps of 0.3 would reach -0.6 and are held at -0.5. V
    // has its target where it starts and must not move.
    back.ScrollTo(0.5f, -0.5f, 0, true, true);
    back.Update(0.3f);
    back.Update(0.3f);
    EXPECT_FLOAT_EQ(back.OffsetU(), -0.5f);
    EXPECT_FLOAT_EQ(back.OffsetV(), 0.0f);

    // No time to scroll in: the target at once, and nothing moves after.
    TVStageTransform now;
    // A duration of zero cannot be divided by, so the offsets are set directly; the last check
    // makes sure no infinite speed is left behind.
    now.ScrollTo(0.0f, 0.75f, -0.25f, true, true);
    now.Update(0.1f);
    EXPECT_FLOAT_EQ(now.OffsetU(), 0.75f);
    EXPECT_FLOAT_EQ(now.OffsetV(), -0.25f);
    EXPECT_TRUE(std::isfinite(now.speedU));
}

TEST(StageTransform, RotationScalingAndTheTwoComponentTranslation)
{
    TVStageTransform stage;
    // The turn is about the centre (0.5, 0.5), in degrees. The point (1, 0.5) lies 0.5 to the
    // right of it, and a quarter turn takes that to 0.5 along V, so it ends at (0.5, 1).
    stage.Rotate(0.5f, 0.5f, 90.0f);
    const Vector3 p = Vec3TransformPoint({1.0f, 0.5f, 0}, stage.matrix);
    EXPECT_NEAR(p.x, 0.5f, 1e-5f);
    EXPECT_NEAR(p.y, 1.0f, 1e-5f);

    stage.Reset();
    stage.Scale(2, 3);
    stage.SetOffset(0.25f, 0.5f);
    // SetOffset replaces the translation and Offset adds to it, so U ends at 0.25 + 0.25 = 0.5 and
    // V stays at 0.5.
    stage.Offset(0.25f, 0.0f);
    // Two-component coordinates enter the device's product with 1 as their third component, so for
    // mode 0 the translation must also stand in row 2. Mode 1 generates three components, where a
    // translation in row 2 would be scaled by the third one; there it stays in row 3 only.
    const Matrix two = stage.DeviceMatrix(0);
    EXPECT_FLOAT_EQ(two.m[0][0], 2.0f);
    EXPECT_FLOAT_EQ(two.m[1][1], 3.0f);
    EXPECT_FLOAT_EQ(two.m[2][0], 0.5f);
    EXPECT_FLOAT_EQ(two.m[2][1], 0.5f);
    const Matrix three = stage.DeviceMatrix(1);
    EXPECT_FLOAT_EQ(three.m[2][0], 0.0f);
    EXPECT_FLOAT_EQ(three.m[3][0], 0.5f);

    // Rotation by the speed, each frame.
    TVStageTransform spinning;
    // 180 degrees a second for half a second is a quarter turn, whose sine of 1 stands in m[0][1].
    spinning.rotationSpeed = 180.0f;
    spinning.Update(0.5f);
    EXPECT_NEAR(spinning.matrix.m[0][1], 1.0f, 1e-5f);
}

TEST_F(MaterialTest, StagesOutsideAMaterialAreIgnored)
{
    TVMultiStageMaterial material(context, 2);
    // Two stages mean that only 0 and 1 are valid, so 2 is the first index past the end. Setters
    // do nothing with such an index, and getters answer with null or the identity matrix.
    material.SetUVOffset(2, 5, 5);
    material.SetTexCoordMode(7, 1);
    material.SetTextureImage(3, nullptr);
    EXPECT_EQ(material.GetTexture(2), nullptr);
    EXPECT_EQ(material.GetTextureMatrix(2), kIdentityMatrix);
    EXPECT_EQ(material.Stage(2), nullptr);
    // A stage count above 4 is brought down to 4 and not refused.
    TVMultiStageMaterial clamped(context, 9);
    EXPECT_EQ(clamped.StageCount(), 4u);

    // The base ignores what a class does not support.
    TVFlatGreyMaterial grey(context);
    grey.SetUVScrollSpeed(0, 1, 1);
    grey.SetTexture(0, nullptr);
    EXPECT_EQ(grey.GetTexture(0), nullptr);
    EXPECT_EQ(grey.GetTextureMatrix(0), kIdentityMatrix);
}

}  // namespace
}  // namespace vt
