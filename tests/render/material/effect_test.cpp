// "ares::Effect" records and the material classes they create, drawn on the
// headless device and compared with colours computed here: each class, the
// repeated draws that skip their setup, the two markers and the frame that
// forgets them, the coordinate modes, unknown types and damaged records.
#include "render/material/effect.h"

#include <gtest/gtest.h>

#include "core/clock/clock.h"
#include "core/file/archive_fs.h"
#include "core/loading/class_catalog.h"
#include "core/loading/class_registry.h"
#include "core/object/scene.h"
#include "render/frame/render_layers.h"
#include "render/texture/texture_record.h"
#include "testkit/effect_record_writer.h"
#include "testkit/image_writer.h"
#include "testkit/m4b_writer.h"
#include "testkit/object_stream_writer.h"
#include "tests/render/material_fixture.h"

namespace vt {
namespace {

using namespace testkit::effect_ids;
using testing::Add;
using testing::Mul;
using testing::NearArgb;
using testing::WithAlpha;
using testkit::ColorParameter;
using testkit::EffectRecord;
using testkit::EnumParameter;
using testkit::FlagParameter;
using testkit::FloatParameter;

constexpr std::uint32_t kBackground = 0xFF000000;

// A 1 x 1 TGA texture record of one colour (A8R8G8B8).
testkit::TextureRecord SolidTga(std::uint32_t argb)
{
    // The packed value is taken apart from its lowest byte up, blue first: 0xFF80FF40 gives blue
    // 0x40, green 0xFF, red 0x80 and alpha 0xFF. One texel gives the whole picture one colour, so
    // an expected value needs no sampling position.
    testkit::TgaPicture p;
    p.width = p.height = 1;
    p.pixels = {testkit::TgaBgra(static_cast<std::uint8_t>(argb), static_cast<std::uint8_t>(argb >> 8),
                                 static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 24))};
    return {"solid", "TGA", 0, testkit::WriteTga(p), {}};
}

// Adds a class registry to the device fixture, because a texture parameter holds a whole object
// that only the registry can create. Tests get an effect from Load, then either draw it and read
// pixels back, or call BeginPass and look at what the cache, the transform state and the context's
// counters were told.
class EffectRecordTest : public testing::MaterialDeviceTest {
protected:
    void SetUp() override
    {
        MaterialDeviceTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from that function, so it has
        // to be asked for here. Without this the lines below would go on to dereference a context
        // that may not have been made.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The catalog is only a carrier: both Offer calls must come before FillClassRegistry,
        // which passes on what the catalog has been offered by then. Texture records and materials
        // are both needed, as a material record may hold a texture inline.
        TVClassCatalog catalog;
        OfferTextureRecordClass(catalog, textures);
        OfferMaterialClasses(catalog, *context);
        FillClassRegistry(registry, catalog, true);
    }

    // Loads the record as an object stream of the registry's current file
    // version would hold it inline (textures included).
    TVResourceRef<TVEffect> Load(const EffectRecord& record, std::int32_t version = 0)
    {
        // The same version goes to the writer and to the reader, since the layout depends on it.
        // The AtEnd check makes each load also prove that the record was consumed to its last
        // byte; it is not fatal, so the effect is still returned after a mismatch.
        TVStream stream = TVStream::FromBytes(testkit::WriteEffectRecord(record, version), "effect.bin");
        auto effect = MakeResource<TVEffect>(*context, &registry);
        effect->LoadFromStream(stream, version);
        EXPECT_TRUE(stream.AtEnd());
        return effect;
    }
    // The texture object is written for version 0, the default version of Load. A record written
    // for another version must build its texture parameter with that version instead, as the
    // archive test at the end does with 14.
    static testkit::EffectParameter Texture(std::uint32_t stage, std::uint32_t argb)
    {
        return testkit::TextureParameter(Stage(stage, StageField::Texture), SolidTga(argb), 0);
    }

    // The order of these members matters: the scene is built on the events, and the registry on
    // the scene and the files. Destruction runs the other way, so the registry goes before what it
    // was given.
    TVEventRegistry events;
    TVScene scene{events};
    TM4BFileSystem files;
    TVClassRegistry registry{scene, files};
};

TEST_F(EffectRecordTest, EachMaterialClassDrawsAsItsRecordSays)
{
    constexpr std::uint32_t kVertex = 0xFF8040C0;
    constexpr std::uint32_t kT0 = 0xFF80FF40, kT1 = 0xFF204060, kT2 = 0xFFC0C0FF, kT3 = 0xFF808080;
    // Texture operations are stored two below their device value: the add operation is 7 on the
    // device, so the record holds 5 and loading adds the 2 back.
    const std::uint32_t kAddOp = 7 - 2, kPointFilter = 1;
    struct Case {
        const char* name;
        EffectRecord record;
        std::uint32_t expected;
    };
    // Products are per channel. In two-stages-add, red is 0x80 * 0x80 / 255 = 0x40, and adding
    // 0x20 from the second texture gives 0x60; green and blue come to 0x80 and 0x90, so about
    // 0xFF608090 is expected. In the emissive case the record colour has red in its top byte and
    // alpha in its lowest: 0x30609000 is red 0x30, green 0x60, blue 0x90 with alpha 0, yet the
    // pixel's alpha is 0xFF because it comes from the diffuse colour.
    const Case cases[] = {
        {"untextured", {"", kUntextured, 0, {}, {}}, kVertex},
        {"lit-untextured-unlit", {"", kUntexturedLit, 0, {FlagParameter(kTwoSided, 0)}, {}}, kVertex},
        // Lit without lights: the emissive colour, with the diffuse alpha.
        {"lit-untextured-emissive",
         {"", kUntexturedLit, 0, {ColorParameter(kEmissive, 0x30609000), ColorParameter(kAmbient, 0x000000FF)}, {}},
         0xFF306090},
        {"one-stage",
         {"", kMultiStage1, 0, {FlagParameter(kLighting, 0), Texture(0, kT0)}, {}},
         Mul(kT0, kVertex)},
        {"two-stages-add",
         {"",
          kMultiStage2,
          0,
          {FlagParameter(kLighting, 0), Texture(0, kT0), Texture(1, kT1),
           EnumParameter(Stage(1, StageField::ColorOp), kAddOp),
           EnumParameter(Stage(1, StageField::Filter), kPointFilter)},
          {}},
         WithAlpha(Add(Mul(kT0, kVertex), kT1), 0xFF)},
        {"three-stages",
         {"", kMultiStage3, 0, {FlagParameter(kLighting, 0), Texture(0, kT0), Texture(1, kT1), Texture(2, kT2)}, {}},
         Mul(Mul(Mul(kT0, kVertex), kT1), kT2)},
        {"four-stages",
         {"",
          kMultiStage4,
          0,
          {FlagParameter(kLighting, 0), Texture(0, kT0), Texture(1, kT1), Texture(2, kT2), Texture(3, kT3)},
          {}},
         Mul(Mul(Mul(Mul(kT0, kVertex), kT1), kT2), kT3)},
        {"flat-grey", {"", kFlatGrey, 0, {}, {}}, 0xFF7F7F7F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing for each case keeps the pixel of the case before from passing for this one's
        // result.
        device().Clear({}, gfx::ClearFlags::Target, kBackground, 1.0f, 0);
        cache->SetLighting(0);
        auto effect = Load(c.record);
        // Fatal, because the next line dereferences the material and a type that was not
        // registered leaves it null.
        ASSERT_NE(effect->Material(), nullptr);
        EXPECT_EQ(effect->Material()->EffectTypeId(), c.record.effectTypeId);
        EXPECT_EQ(DrawEffect(*effect, kVertex), 1u);
        // The tolerance of 2 per channel leaves room for rounding: three stages multiply three
        // times, and the device may round between them differently from the helper.
        EXPECT_TRUE(NearArgb(Centre(), c.expected, 2));
    }
}

TEST_F(EffectRecordTest, BlendFactorsAreStoredZeroBasedAndShiftedOnLoad)
{
    // Over a white frame: ONE, ZERO shows the source; the default blend
    // (SRCALPHA, INVSRCALPHA) mixes it with the frame by its alpha.
    constexpr std::uint32_t kVertex = 0x80002040;
    // The device values are 2 for ONE and 1 for ZERO, so the record holds 1 and 0. If the shift on
    // load were dropped, the stored 1 would select ZERO as the source factor and the quad would
    // come out black.
    const std::uint32_t one = 2 - 1, zero = 1 - 1;
    struct Case {
        const char* name;
        std::vector<testkit::EffectParameter> parameters;
        std::uint32_t expected;
    };
    // Worked through for the default blend: the alpha 0x80 is 0.502 of full, so green is 32 *
    // 0.502 + 255 * 0.498, about 143, and blue 64 * 0.502 + 127, about 159. Red has no source part
    // and stays at about 127.
    const Case cases[] = {
        {"one-zero", {EnumParameter(kSrcBlend, one), EnumParameter(kDestBlend, zero)}, 0x80002040},
        {"default", {}, testing::PerChannel(kVertex, 0xFFFFFFFF, [](float s, float d) { return s * 0.502f + d * 0.498f; })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device().Clear({}, gfx::ClearFlags::Target, 0xFFFFFFFF, 1.0f, 0);
        cache->SetLighting(0);
        auto effect = Load({"", kUntextured, 0, c.parameters, {}});
        auto* material = dynamic_cast<TVColoredMaterial*>(effect->Material());
        ASSERT_NE(material, nullptr);
        DrawEffect(*effect, kVertex);
        // Alpha is forced to 0xFF on both sides so that only the colour channels are compared; the
        // blend factors act on the frame's alpha as well, and that is not the point here.
        EXPECT_TRUE(NearArgb(Centre() | 0xFF000000, c.expected | 0xFF000000, 2));
    }
    // The pixels above show the effect of the factors; this load looks at the fields themselves.
    // The record names no blend operation, so Add here is the material's default.
    auto effect = Load({"", kUntextured, 0, cases[0].parameters, {}});
    auto* material = dynamic_cast<TVColoredMaterial*>(effect->Material());
    EXPECT_EQ(material->SrcBlend(), gfx::Value(gfx::Blend::One));
    EXPECT_EQ(material->DestBlend(), gfx::Value(gfx::Blend::Zero));
    EXPECT_EQ(material->BlendOp(), gfx::Value(gfx::BlendOp::Add));
}

TEST_F(EffectRecordTest, ARepeatedDrawSkipsTheSetupButKeepsItsDrawStates)
{
    // Two-sided and unlit: both back-facing quads must show, the second drawn
    // without a setup of its own.
    constexpr std::uint32_t kTexel = 0xFF40C080;
    // The flags matter for the second quad: with culling back at its default it would vanish as
    // back-facing, and with lighting back on it would no longer show the plain texel.
    auto effect = Load({"", kMultiStage1, 0, {FlagParameter(kTwoSided, 1), FlagParameter(kLighting, 0), Texture(0, kTexel)}, {}});
    DrawEffect(*effect, 0xFFFFFFFF, -1, 1, 0, -1, true);
    DrawEffect(*effect, 0xFFFFFFFF, 0, 1, 1, -1, true);
    // Two draws of one effect count as one pass and one skipped effect, which shows that the
    // second quad was drawn on the states left by the first.
    EXPECT_EQ(context->Stats().passes, 1u);
    EXPECT_EQ(context->Stats().skippedEffects, 1u);
    EXPECT_TRUE(NearArgb(PixelAt(-0.5f, 0), kTexel, 2));
    EXPECT_TRUE(NearArgb(PixelAt(0.5f, 0), kTexel, 2));
    // What held for those draws only is undone by the next Apply.
    cache->Apply();
    EXPECT_EQ(cache->Applied(TVCachedState::CullMode), gfx::Value(gfx::Cull::CW));
    EXPECT_EQ(cache->Applied(TVCachedState::Lighting), 1u);
}

TEST_F(EffectRecordTest, EffectsOfOneUntexturedClassShareTheStageSetupButNotTheirBlend)
{
    device().Clear({}, gfx::ClearFlags::Target, 0xFFFFFFFF, 1.0f, 0);
    cache->SetLighting(0);
    cache->SetAlphaBlendAndTest(true, false);
    // Stored 1 and 0 become ONE and ZERO, so this effect overwrites the frame whatever its alpha.
    // The other one has no parameters and keeps the default blend by source alpha.
    auto opaque = Load({"", kUntextured, 0, {EnumParameter(kSrcBlend, 1), EnumParameter(kDestBlend, 0)}, {}});
    auto mixed = Load({"", kUntextured, 0, {}, {}});
    // The colours are chosen so that a wrong blend shows. The first quad is black with alpha 0: it
    // turns the white frame black only under ONE, ZERO, and would leave it white under the
    // default. The second is black with alpha 0x80: it gives 255 * 0.498 = 127 (0x7F) under its
    // own blend, and plain black if it kept the first one's factors.
    DrawEffect(*opaque, 0x00000000, -1, 1, 0, -1);
    DrawEffect(*mixed, 0x80000000, 0, 1, 1, -1);
    // One setup and one skip for two passes: the marker for the stage setup goes by material
    // class, not by effect, while the blend is set in each pass.
    EXPECT_EQ(context->Stats().stageSetups, 1u);
    EXPECT_EQ(context->Stats().skippedStageSetups, 1u);
    EXPECT_EQ(context->Stats().passes, 2u);
    EXPECT_TRUE(NearArgb(PixelAt(-0.5f, 0) | 0xFF000000, 0xFF000000, 2));
    EXPECT_TRUE(NearArgb(PixelAt(0.5f, 0) | 0xFF000000, 0xFF7F7F7F, 2));

    // Stage states set by other drawing code are not taken for the class's.
    cache->ResetStages();
    // This stage outputs the texture factor alone. If the class marker were enough to skip the
    // setup, the quad below would take that colour instead of its vertex green. The effect marker
    // does not interfere, because the last effect drawn was the other one.
    cache->SetColorOp1(gfx::TextureArg::TFactor, gfx::Value(gfx::TextureOp::SelectArg1));
    cache->NextStage();
    DrawEffect(*opaque, 0xFF00FF00);
    EXPECT_EQ(context->Stats().stageSetups, 2u);
    EXPECT_TRUE(NearArgb(Centre(), 0xFF00FF00, 2));
}

TEST_F(EffectRecordTest, TheFrameStartForgetsTheMarkersAndAChangeForgetsTheEffect)
{
    auto effect = Load({"", kUntexturedLit, 0, {}, {}});
    // One BeginPass sets both markers: the effect, which lets a whole setup be skipped, and the
    // material class, which lets just the stage setup be skipped.
    effect->BeginPass(0);
    EXPECT_EQ(context->LastEffect(), effect.Get());
    EXPECT_NE(context->LastMaterialClass(), nullptr);

    TVGfxFrameDevice frame(device());
    TVRenderLayers layers(cache.get(), &frame);
    layers.Set3DDevice(true);
    // The hook has to be installed before DrawAll, since it is the drawing of the layers that runs
    // it and clears both markers.
    context->InstallFrameHook(layers);
    layers.DrawAll();
    EXPECT_EQ(context->LastEffect(), nullptr);
    EXPECT_EQ(context->LastMaterialClass(), nullptr);

    // A setting changed between two draws is set up, not skipped.
    effect->BeginPass(0);
    // The marker is compared by effect, not by settings, so a setter has to clear it; otherwise
    // the BeginPass below would be skipped and the new opacity would not reach the device.
    effect->SetOpacity(0.5f);
    EXPECT_EQ(context->LastEffect(), nullptr);
    effect->BeginPass(0);
    // The three passes are the first one, the one after the frame start and the one after the
    // opacity change. None of them was skipped, as the marker was empty before each.
    EXPECT_EQ(context->Stats().passes, 3u);
    EXPECT_EQ(context->Stats().skippedEffects, 0u);

    // An effect that dies must not pass for a later one made at its address.
    effect.Reset();
    EXPECT_EQ(context->LastEffect(), nullptr);
    EXPECT_EQ(context->LiveEffects(), 0);
}

TEST_F(EffectRecordTest, StagesFollowTheirCoordinateModesAndThePrimitivesSets)
{
    struct Primitive final : TVTexCoordSource {
        // The answer differs from the set asked for, so a stage that used the record's set
        // directly would be caught: set 2 must end up as index 3, and the default set 0 as index
        // 1.
        std::uint32_t TexCoordIndexOf(std::uint32_t set) const override { return set + 1; }
    } primitive;
    context->SetCurrentPrimitive(&primitive);
    // The context keeps a bare pointer to a local object. This guard takes it back on every way
    // out of the test, an early return included, and being declared after the primitive it runs
    // before the primitive is destroyed.
    struct Unset {
        TVMaterialContext& context;
        ~Unset() { context.SetCurrentPrimitive(nullptr); }
    } unset{*context};
    struct Case {
        std::uint32_t mode;
        std::uint32_t flags;
        std::uint32_t index;
    };
    // The coordinate index is made of two parts: the primitive's index for the set in the low
    // bits, here 3, and the generation mode above them. Changing the mode must not disturb the
    // index.
    const Case cases[] = {
        {0, gfx::TextureTransformFlags::Count2, 3},
        {1, gfx::TextureTransformFlags::Count3, 3 | gfx::TexCoordIndex::CameraSpaceNormal},
        {2, 260, 3 | gfx::TexCoordIndex::CameraSpacePosition},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        auto effect = Load({"",
                            kMultiStage2,
                            0,
                            {EnumParameter(Stage(1, StageField::TexCoordMode), c.mode),
                             testkit::WordParameter(Stage(1, StageField::TexCoordSet), 2)},
                            {}});
        effect->BeginPass(0);
        EXPECT_EQ(cache->StagesInUse(), 2u);
        EXPECT_EQ(cache->WantedStage(0).texCoordIndex, 1u);
        EXPECT_EQ(cache->WantedStage(1).textureTransformFlags, c.flags);
        EXPECT_EQ(cache->WantedStage(1).texCoordIndex, c.index);
        // The stages form a chain: the first one combines with the diffuse colour, each later one
        // with the result so far. With Diffuse in stage 1 the output of stage 0 would be lost.
        EXPECT_EQ(cache->WantedStage(1).colorArg2, gfx::TextureArg::Current);
        EXPECT_EQ(cache->WantedStage(0).colorArg2, gfx::TextureArg::Diffuse);
    }
    context->SetCurrentPrimitive(nullptr);
}

TEST_F(EffectRecordTest, TheTextureMatrixAndItsAnimationReachTheTransformState)
{
    double now = 0;
    // The clock reads the test's own variable, in seconds, so the frame time is exact and no test
    // run has to wait.
    TVClock clock(nullptr, [&now] {
        return TVClock::TimePoint{} + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                          std::chrono::duration<double>(now));
    });
    clock.SetEnabled(true);
    context->SetClock(&clock);
    testkit::MatrixValues scale = testkit::kIdentityValues;
    scale[0] = 2;
    auto effect = Load({"", kMultiStage1, 0, {testkit::MatrixParameter(Stage(0, StageField::Matrix), scale)}, {}});
    effect->SetUVScrollSpeed(0, 0.5f, -1.0f);
    // The first Tick gives the clock its starting point; the second, 0.1 seconds later, makes the
    // frame time that Update uses. The offsets follow as 0.5 * 0.1 = 0.05 and -1.0 * 0.1 = -0.1.
    clock.Tick();
    now = 0.1;
    clock.Tick();
    effect->Update();
    // Update only moves the material's own matrix; it reaches the transform state in BeginPass, so
    // the order of the two calls matters. The scale of 2 from the record must survive the
    // scrolling.
    effect->BeginPass(0);
    const Matrix& m = transforms.TextureTransform(0);
    EXPECT_FLOAT_EQ(m.m[0][0], 2.0f);
    // Two-component coordinates read the translation from row 3.
    EXPECT_NEAR(m.m[2][0], 0.05f, 1e-5f);
    EXPECT_NEAR(m.m[2][1], -0.1f, 1e-5f);
    EXPECT_NEAR(m.m[3][0], 0.05f, 1e-5f);
    // The context outlives this local clock, so the pointer is taken back before the clock goes
    // out of scope.
    context->SetClock(nullptr);
}

TEST_F(EffectRecordTest, AnUnknownEffectTypeIsLoggedAndTheEffectDrawsNothing)
{
    // Loaded by hand and not through Load, which would also require the stream to be read to its
    // end.
    const std::vector<std::byte> bytes = testkit::WriteEffectRecord({"odd", 0x12345678, 0, {}, {}}, 14);
    TVStream stream = TVStream::FromBytes(bytes, "odd.bin");
    auto effect = MakeResource<TVEffect>(*context, &registry);
    effect->LoadFromStream(stream, 14);
    EXPECT_EQ(effect->Name(), "odd");
    EXPECT_EQ(effect->Material(), nullptr);
    // An effect without a material stays usable: BeginPass reports false so that the caller draws
    // nothing, and Update and the setters must accept the null material without a crash.
    EXPECT_FALSE(effect->BeginPass(0));
    effect->Update();
    effect->SetOpacity(0.5f);
    EXPECT_TRUE(Logged("ERROR: ", "Unknown effect type: $12345678"));
}

TEST_F(EffectRecordTest, TheMaterialKindAndClassReplaceTheMaterial)
{
    TVEffect effect(*context);
    // A kind from 1 to 4 is also the number of stages. The owner is checked each time because a
    // new material has to be tied to the effect that holds it.
    for (std::uint32_t kind : {1u, 2u, 3u, 4u}) {
        effect.SetMaterialKind(kind);
        auto* material = dynamic_cast<TVMultiStageMaterial*>(effect.Material());
        ASSERT_NE(material, nullptr);
        EXPECT_EQ(material->StageCount(), kind);
        EXPECT_EQ(material->Owner(), &effect);
    }
    // Kinds outside 1 to 4 change nothing, so the material from the last turn of the loop, with
    // four stages, is still there.
    effect.SetMaterialKind(0);
    effect.SetMaterialKind(5);
    EXPECT_EQ(dynamic_cast<TVMultiStageMaterial*>(effect.Material())->StageCount(), 4u);
    auto& grey = effect.SetMaterialClass<TVFlatGreyMaterial>();
    EXPECT_EQ(effect.Material(), &grey);
    EXPECT_EQ(grey.Owner(), &effect);
}

TEST_F(EffectRecordTest, ACopyHasAMaterialOfItsOwnBoundToItsOwnFields)
{
    auto source = Load({"", kMultiStage2, 0x1234, {FloatParameter(kOpacity, 0.25f), Texture(1, 0xFF102030)}, {}});
    TVEffect copy(*source);
    auto* original = dynamic_cast<TVMultiStageMaterial*>(source->Material());
    auto* copied = dynamic_cast<TVMultiStageMaterial*>(copy.Material());
    ASSERT_NE(copied, nullptr);
    ASSERT_NE(copied, original);
    EXPECT_EQ(copied->HeaderWord(), 0x1234u);
    EXPECT_EQ(copied->EffectTypeId(), kMultiStage2);
    EXPECT_EQ(copied->Owner(), &copy);
    // The texture is shared, not copied: both materials point to the same record.
    EXPECT_EQ(copied->GetTexture(1), original->GetTexture(1));
    EXPECT_FLOAT_EQ(copied->GetOpacity(), 0.25f);

    // The parameter table leads from ids to fields of one particular material. Reading a value
    // through the copy shows whose field its table reaches: had the table been taken over as it
    // was, the 0.75 would land in the source.
    TVStreamWriter out;
    out.WriteF32(0.75f);
    TVStream value = out.ToStream("opacity");
    // The stream holds the bare value; format and id are passed as arguments instead. No registry
    // is needed, as only a texture parameter asks for one.
    EXPECT_TRUE(copied->ReadParameter(value, 4, kOpacity, nullptr));
    EXPECT_FLOAT_EQ(copied->GetOpacity(), 0.75f);
    EXPECT_FLOAT_EQ(original->GetOpacity(), 0.25f);
    EXPECT_EQ(context->LiveEffects(), 2);
}

TEST_F(EffectRecordTest, TheProjectedTextureDrawsThroughTheProjector)
{
    struct Projector final : TVProjectorSource {
        Matrix ProjectionMatrix(std::uint32_t index) const override
        {
            Matrix m = kIdentityMatrix;
            // Each index gives another translation, 1 for index 0 and 2 for index 1, so the checks
            // below can tell which matrix went to which stage.
            m.m[3][0] = static_cast<float>(index + 1);
            return m;
        }
        TVTexture* MaskTexture() const override { return mask; }
        TVTexture* mask = nullptr;
    } projector;
    auto mask = Solid(0xFFFFFFFF);
    // The projector hands out a bare pointer; the local reference keeps the mask alive until the
    // end of the test.
    projector.mask = mask.Get();
    context->SetProjector(&projector);
    auto effect = Load({"", kProjectedTexture, 0, {testkit::TextureParameter(0, SolidTga(0xFF00FF00), 0)}, {}});
    auto* material = effect->Material();
    ASSERT_NE(material->GetTexture(0), nullptr);
    effect->BeginPass(0);
    // The record carries one texture, but two stages are used: stage 0 for that texture and stage
    // 1 for the projector's mask, both with camera-space positions as coordinates.
    EXPECT_EQ(cache->StagesInUse(), 2u);
    EXPECT_EQ(cache->WantedStage(0).texCoordIndex, gfx::TexCoordIndex::CameraSpacePosition);
    EXPECT_EQ(cache->WantedStage(1).texCoordIndex, gfx::TexCoordIndex::CameraSpacePosition | 1);
    EXPECT_EQ(cache->WantedStage(1).magFilter, gfx::Value(gfx::TextureFilter::Point));
    EXPECT_EQ(cache->Wanted(TVCachedState::SrcBlend), gfx::Value(gfx::Blend::One));
    EXPECT_FLOAT_EQ(transforms.TextureTransform(0).m[3][0], 1.0f);
    EXPECT_FLOAT_EQ(transforms.TextureTransform(1).m[3][0], 2.0f);
    // The textures are read back from the device itself after BeginPass alone, while the stage
    // states above are looked up as the values the cache wants.
    EXPECT_EQ(device().GetTexture(0), material->GetTexture(0)->Texture()->DeviceTexture());
    EXPECT_EQ(device().GetTexture(1), mask->DeviceTexture());
    context->SetProjector(nullptr);
}

TEST_F(EffectRecordTest, DamagedRecordsFailAsStreamErrorsAndTheLoaderDropsThem)
{
    const EffectRecord whole{"stone",
                             kMultiStage2,
                             0,
                             {FloatParameter(kOpacity, 0.5f), Texture(0, 0xFF112233), FlagParameter(kLighting, 0),
                              testkit::MatrixParameter(Stage(1, StageField::Matrix), testkit::kIdentityValues)},
                             {}};
    const std::vector<std::byte> bytes = testkit::WriteEffectRecord(whole, 14);
    // Every cut from 0 bytes to one short of the whole is tried, so the end of the data falls
    // inside each field in turn. Each must raise the stream error and not give a half-read effect.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        TVStream stream({bytes.data(), size}, "cut.bin");
        auto effect = MakeResource<TVEffect>(*context, &registry);
        EXPECT_THROW(effect->LoadFromStream(stream, 14), TVStreamError) << size;
    }
    // A count the bytes cannot hold fails before any parameter is read.
    for (const std::uint32_t count : {0xFFFFFFFFu, 5u}) {
        EffectRecord lying = whole;
        lying.claimedCount = count;
        TVStream stream = TVStream::FromBytes(testkit::WriteEffectRecord(lying, 14), "lying.bin");
        auto effect = MakeResource<TVEffect>(*context, &registry);
        EXPECT_THROW(effect->LoadFromStream(stream, 14), TVStreamError) << count;
    }

    // Through the class registry: a damaged external file gives no object and
    // a logged error; a sound one loads with its texture.
    testkit::M4BFolder archive;
    archive.AddFile("geometry/good.bin", testkit::ExternalObjectFile(14, "ares::Effect",
                                                                     testkit::WriteEffectRecord(
                                                                         {"good", kMultiStage1, 0,
                                                                          {testkit::TextureParameter(
                                                                              Stage(0, StageField::Texture),
                                                                              SolidTga(0xFF336699), 14)},
                                                                          {}},
                                                                         14)));
    archive.AddFile("geometry/cut.bin",
                    testkit::ExternalObjectFile(14, "ares::Effect", {bytes.begin(), bytes.begin() + 30}));
    testkit::TempDir dir;
    ASSERT_TRUE(files.MountExternal(dir.WriteFile("node.m4b", testkit::WriteFolderTableArchive(archive)), "/node"));
    for (const char* name : {"/node/geometry/good", "/node/geometry/cut"}) {
        TVStreamWriter out;
        testkit::WriteExternalObject(out, name);
        TVStream stream = out.ToStream("reference");
        // A failed load comes back as an empty reference and not as an exception. The cast below
        // accepts it, since dynamic_cast of a null pointer gives null.
        TVResourceRef<TVResource> object = registry.ReadObjectReference(stream);
        auto* effect = dynamic_cast<TVEffect*>(object.Get());
        if (std::string_view(name).ends_with("good")) {
            ASSERT_NE(effect, nullptr);
            EXPECT_EQ(effect->Name(), "good");
            cache->SetLighting(0);
            // White vertices leave the texel unchanged when multiplied, so the pixel shows the
            // colour of the texture that came out of the archive.
            DrawEffect(*effect, 0xFFFFFFFF);
            EXPECT_TRUE(NearArgb(Centre(), 0xFF336699, 2));
        } else {
            EXPECT_EQ(effect, nullptr);
            EXPECT_TRUE(Logged("ERROR: ", "cut"));
        }
    }
}

}  // namespace
}  // namespace vt
