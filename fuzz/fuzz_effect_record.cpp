// Loads the input as an "ares::Effect" record (the first byte picks the file
// version), then draws what loaded: the passes of its material and of a copy,
// on a render-state cache without a device, with an animation step between.
#include <memory>

#include "core/object/scene.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/selected_seed.h"
#include "fuzz/material_registry.h"
#include "render/material/effect.h"
#include "testkit/effect_record_writer.h"
#include "testkit/image_writer.h"

namespace {

using namespace vt;

// One registry serves every input. It is built on the first call and never reset here, so cache
// state left by one input is still there for the next.
fuzz::MaterialRegistry& Shared()
{
    static fuzz::MaterialRegistry fixture(false);
    return fixture;
}

void Draw(TVEffect& effect)
{
    // A material never asks for more than a few passes; a bound keeps a
    // broken one from looping.
    for (std::uint32_t pass = 0; pass < 8; ++pass) {
        const bool more = effect.BeginPass(pass);
        // Applied before the result is tested, so the states set by the call that reports no
        // further pass also go through the cache.
        Shared().cache.Apply();
        if (!more)
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Without this test there would be no version byte to read, and size - 1 below would wrap
    // round to a huge length.
    if (size == 0)
        return 0;
    fuzz::MaterialRegistry& fixture = Shared();
    // Gives versions 0 to 15 from any byte: 14 stays 14, and 20 becomes 4.
    const std::int32_t version = data[0] % 16;
    TVStream stream({reinterpret_cast<const std::byte*>(data + 1), size - 1}, "fuzz.effect");
    // Created outside the try block so that a record that breaks off halfway still leaves an
    // effect to draw, holding whatever was read before the throw.
    auto effect = MakeResource<TVEffect>(fixture.context, &fixture.registry);
    try {
        effect->LoadFromStream(stream, version);
    } catch (const TVStreamError&) {
    }
    Draw(*effect);
    effect->Update();
    effect->SetUVScrollSpeed(0, 0.5f, 0.25f);
    effect->ScrollUVTo(1, 0.0f, 1.0f, 1.0f, true, true);
    effect->SetOpacity(0.5f);
    // The copy is taken after the scroll and opacity calls, so it starts from the changed effect,
    // not the freshly loaded one. Drawing the original again after the copy also runs it on a
    // cache the copy has just used.
    TVEffect copy(*effect);
    Draw(copy);
    Draw(*effect);
    // Acts on the shared context, so its effect carries over into the next input.
    fixture.context.BeginFrame();
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    using namespace testkit::effect_ids;
    using testkit::EffectRecord;
    testkit::TgaPicture tga;
    tga.width = tga.height = 1;
    tga.pixels = {testkit::TgaBgra(10, 20, 30, 255)};
    const testkit::TextureRecord texture{"", "TGA", 0, testkit::WriteTga(tga), {}};
    // The version goes in twice, as the selector byte and as the layout the record is written in.
    // The two must agree, or the loader would read the record by another version's rules. Versions
    // must stay below 16 to survive the remainder taken from the first byte.
    auto seed = [](std::int32_t version, const EffectRecord& record) {
        return fuzz::SelectedSeed(static_cast<std::uint8_t>(version), testkit::WriteEffectRecord(record, version));
    };
    const std::vector<testkit::EffectParameter> colours = {
        testkit::ColorParameter(kDiffuse, 0xFF8040C0), testkit::ColorParameter(kEmissive, 0x10203040),
        testkit::FloatParameter(kOpacity, 0.5f), testkit::FloatParameter(kPower, 8.0f),
        testkit::EnumParameter(kSrcBlend, 1), testkit::EnumParameter(kDestBlend, 0)};
    // Starts from the six colour parameters, adds six for each of two stages and then two flags,
    // 20 in all.
    std::vector<testkit::EffectParameter> stages = colours;
    for (std::uint32_t s = 0; s < 2; ++s) {
        stages.push_back(testkit::TextureParameter(Stage(s, StageField::Texture), texture, 0));
        stages.push_back(testkit::WordParameter(Stage(s, StageField::TexCoordSet), s));
        stages.push_back(testkit::EnumParameter(Stage(s, StageField::AddressU), 2));
        stages.push_back(testkit::EnumParameter(Stage(s, StageField::ColorOp), 5));
        // Gives mode 0 for stage 0 and mode 2 for stage 1, so the two stages differ.
        stages.push_back(testkit::EnumParameter(Stage(s, StageField::TexCoordMode), s * 2));
        stages.push_back(testkit::MatrixParameter(Stage(s, StageField::Matrix), testkit::kIdentityValues));
    }
    stages.push_back(testkit::FlagParameter(kTwoSided, 1));
    stages.push_back(testkit::FlagParameter(kLighting, 0));
    // Four ids are bare numbers, each with a different kind of value. The named opacity comes
    // last, so the reader has to get past the others to reach it.
    const std::vector<testkit::EffectParameter> unknown = {
        testkit::WordParameter(0xABCDEF, 1), testkit::ColorParameter(0x70000000, 2),
        testkit::TextureParameter(0x99, texture, 0), testkit::FlagParameter(0x98, 1), testkit::FloatParameter(kOpacity, 1)};
    return {
        seed(14, {"lit", kUntexturedLit, 0, colours, {}}),
        seed(14, {"plain", kUntextured, 0, colours, {}}),
        seed(5, {"grey", kFlatGrey, 0, colours, {}}),
        seed(14, {"two", kMultiStage2, 7, stages, {}}),
        seed(4, {"", kMultiStage4, 0, stages, {}}),
        seed(14, {"projected", kProjectedTexture, 0, {testkit::TextureParameter(0, texture, 0)}, {}}),
        seed(14, {"odd", kMultiStage1, 0, unknown, {}}),
        seed(14, {"unknown-type", 0x12345678, 0, colours, {}}),
    };
}
