// The multi-pass material: the form the capabilities choose, each form
// drawing the same computed blend of its two textures, every pass of every
// draw through an effect, and the texture indexes it refuses.
#include "render/material/multipass_material.h"

#include <gtest/gtest.h>

#include "tests/render/material_fixture.h"

namespace vt {
namespace {

using Form = TVMultiPassMaterial::Form;
using testing::Mul;
using testing::NearArgb;

constexpr std::uint32_t kFirst = 0xFFC04080;
constexpr std::uint32_t kSecond = 0xFF2080F0;
constexpr std::uint32_t kWeight = 0x60;  // of the first texture

// The weight belongs to the first colour. Red with 0x60: 192 x 96/255 + 32 x 159/255 = 92.2,
// stored as 92.
std::uint32_t Lerp(std::uint32_t first, std::uint32_t second, std::uint32_t weight)
{
    const float w = static_cast<float>(weight) / 255.0f;
    return testing::PerChannel(first, second, [w](float a, float b) { return w * a + (1 - w) * b; });
}

// The two properties that decide the form are varied and the rest of the device's capabilities
// kept. With lerp true the bit is left as the device has it, not added.
gfx::Caps CapsFor(const gfx::Caps& full, bool lerp, std::uint32_t stages)
{
    gfx::Caps caps = full;
    if (!lerp)
        caps.textureOpCaps &= ~gfx::TextureOpCap(gfx::TextureOp::Lerp);
    caps.maxTextureBlendStages = stages;
    return caps;
}

class MultiPassMaterialTest : public testing::MaterialDeviceTest {
protected:
    void SetUp() override
    {
        MaterialDeviceTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        first = Record(Solid(kFirst).Get());
        second = Record(Solid(kSecond).Get());
    }
    // The weight goes into all four channels, so colour and alpha carry the same factor,
    // 0x60606060, wherever a form reads it.
    void Fill(TVMultiPassMaterial& material)
    {
        material.SetTexture(0, first.Get());
        material.SetTexture(1, second.Get());
        material.SetTextureFactor(gfx::MakeArgb(kWeight, kWeight, kWeight, kWeight));
    }

    TVTextureRecordRef first;
    TVTextureRecordRef second;
};

TEST_F(MultiPassMaterialTest, TheCapabilitiesChooseTheForm)
{
    const gfx::Caps full = device().GetDeviceCaps();
    // With Lerp, three stages are enough for one pass and two are not. Without it the stage count
    // no longer matters: eight and two give the same form.
    EXPECT_EQ(TVMultiPassMaterial::ChooseForm(full), Form::OnePass);
    EXPECT_EQ(TVMultiPassMaterial::ChooseForm(CapsFor(full, true, 3)), Form::OnePass);
    EXPECT_EQ(TVMultiPassMaterial::ChooseForm(CapsFor(full, true, 2)), Form::TwoPass);
    EXPECT_EQ(TVMultiPassMaterial::ChooseForm(CapsFor(full, false, 8)), Form::TwoPassWithoutLerp);
    EXPECT_EQ(TVMultiPassMaterial::ChooseForm(CapsFor(full, false, 2)), Form::TwoPassWithoutLerp);
}

TEST_F(MultiPassMaterialTest, EveryFormDrawsTheBlendOfItsTwoTextures)
{
    const gfx::Caps full = device().GetDeviceCaps();
    struct Case {
        const char* name;
        gfx::Caps caps;
        Form form;
        std::uint32_t passes;
        std::uint32_t vertex;
        std::uint32_t expected;
    };
    const std::uint32_t vertex = 0xFF80FFC0;
    const Case cases[] = {
        {"one-pass", full, Form::OnePass, 1, vertex, Mul(Lerp(kFirst, kSecond, kWeight), vertex)},
        {"two-pass", CapsFor(full, true, 2), Form::TwoPass, 2, vertex, Mul(Lerp(kFirst, kSecond, kWeight), vertex)},
        // This form has no stage left for the vertex colour.
        {"without-lerp", CapsFor(full, false, 8), Form::TwoPassWithoutLerp, 2, 0xFFFFFFFF,
         Lerp(kFirst, kSecond, kWeight)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The capabilities must be set before the material is constructed, since its form is
        // already settled when it is read below, before any pass.
        context->SetCaps(c.caps);
        UseOpaqueVertexColour();
        // UseOpaqueVertexColour has just turned blending off, so this has to come after it; the
        // second pass must mix with what the first one drew.
        cache->SetAlphaBlendAndTest(true, false);
        device().Clear({}, gfx::ClearFlags::Target, 0xFF000000, 1.0f, 0);
        TVMultiPassMaterial material(*context);
        EXPECT_EQ(material.CurrentForm(), c.form);
        EXPECT_EQ(material.PassCount(), c.passes);
        Fill(material);
        // DrawMaterial goes on until BeginPass returns false and returns the number of passes
        // drawn, so this also checks that the material ends its passes at the right one.
        EXPECT_EQ(DrawMaterial(material, c.vertex), c.passes);
        EXPECT_TRUE(NearArgb(Centre(), c.expected, 3));
    }
}

TEST_F(MultiPassMaterialTest, ARepeatedDrawThroughAnEffectDrawsEveryPassAgain)
{
    context->SetCaps(CapsFor(device().GetDeviceCaps(), true, 2));
    UseOpaqueVertexColour();
    cache->SetAlphaBlendAndTest(true, false);
    TVEffect effect(*context);
    // The effect owns the material it creates here and hands back a reference, which is filled in
    // place.
    Fill(effect.SetMaterialClass<TVMultiPassMaterial>());
    const std::uint32_t vertex = 0xFFC0C0C0;
    const std::uint32_t expected = Mul(Lerp(kFirst, kSecond, kWeight), vertex);
    for (int draw = 0; draw < 3; ++draw) {
        SCOPED_TRACE(draw);
        // Each round starts from black, so a pass left out cannot be hidden by the picture of the
        // round before.
        device().Clear({}, gfx::ClearFlags::Target, 0xFF000000, 1.0f, 0);
        // Two passes every time show that the effect starts again at pass 0 instead of going on
        // from where the last draw ended.
        EXPECT_EQ(DrawEffect(effect, vertex), 2u);
        EXPECT_TRUE(NearArgb(Centre(), expected, 3));
    }
    EXPECT_EQ(context->Stats().skippedEffects, 0u);
    EXPECT_EQ(context->LastEffect(), nullptr);
}

TEST_F(MultiPassMaterialTest, OnlyTwoTexturesAreTakenAndTheFactorIsHeldInRange)
{
    TVMultiPassMaterial material(*context);
    Fill(material);
    auto third = Record(Solid(0xFFFFFFFF).Get());
    // The valid indexes are 0 and 1. The refused record is not held either: its count stays at 1,
    // the reference in third.
    material.SetTexture(2, third.Get());
    material.SetAddress(2, 3, 3);
    EXPECT_EQ(material.GetTexture(2), nullptr);
    EXPECT_EQ(material.GetTexture(0), first.Get());
    EXPECT_EQ(material.GetTexture(1), second.Get());
    EXPECT_EQ(third->RefCount(), 1);
    // The factor is limited to 0..1 and then spread over all four channels. 0.5 x 255 = 127.5
    // rounds up to 0x80, giving 0x80808080.
    material.SetBlendFactor(2.0f);
    EXPECT_EQ(material.TextureFactor(), 0xFFFFFFFFu);
    material.SetBlendFactor(-1.0f);
    EXPECT_EQ(material.TextureFactor(), 0u);
    material.SetBlendFactor(0.5f);
    EXPECT_EQ(material.TextureFactor(), 0x80808080u);
}

}  // namespace
}  // namespace vt
