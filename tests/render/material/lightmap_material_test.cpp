// The lightmap material: which way of drawing the capabilities allow, the
// fixed-function chain and the shader drawing the colour computed here from
// the formula, the base texture alone (Lightsets off, a missing or broken
// shader), counts out of range, and lightsets driving the strengths.
#include "render/material/lightmap_material.h"

#include <gtest/gtest.h>

#include "core/file/archive_fs.h"
#include "render/material/shader_loader.h"
#include "render/panorama/lightset.h"
#include "testkit/effect_record_writer.h"
#include "testkit/m4b_writer.h"
#include "tests/render/material_fixture.h"

namespace vt {
namespace {

using Strategy = TVLightmapMaterial::Strategy;
using testing::Ch;
using testing::NearArgb;

// Each texture is one solid colour, so a single pixel read back stands for the whole quad. Red,
// green and blue differ within every colour here, so swapped channels would change the result.
constexpr std::uint32_t kBase = 0xFFC08040;
constexpr std::array<std::uint32_t, 4> kMaps = {0xFF804020, 0xFF204080, 0xFF406020, 0xFF102040};
// Strengths that are whole steps of 1/255, as the chain's packed constants
// hold them.
constexpr std::array<gfx::ColorValue, 4> kFactors = {{{0x40 / 255.0f, 0x80 / 255.0f, 0x20 / 255.0f, 0},
                                                     {0x60 / 255.0f, 0x20 / 255.0f, 0x80 / 255.0f, 0},
                                                     {0xFF / 255.0f, 0x80 / 255.0f, 0x40 / 255.0f, 0},
                                                     {0x80 / 255.0f, 0x80 / 255.0f, 0x80 / 255.0f, 0}}};

float Clamp01(float v) { return std::fmin(std::fmax(v, 0.0f), 1.0f); }

// base x (1 - sum of mod map x factor), then + add map x factor, each step
// saturated; the base texture's alpha.
std::uint32_t Expected(int mods, int adds, const std::array<gfx::ColorValue, 4>& factors = kFactors)
{
    // Alpha is copied from the base, and the loop stops before shift 24, so no lightmap or factor
    // ever reaches it.
    std::uint32_t result = kBase & 0xFF000000;
    for (int shift = 0; shift < 24; shift += 8) {
        // The fourth component of a factor is never read: shift 16 takes r, 8 takes g and 0 takes
        // b, matching the byte order of the packed colours.
        auto factor = [&](int i) {
            const gfx::ColorValue& f = factors[static_cast<std::size_t>(i)];
            return shift == 16 ? f.r : shift == 8 ? f.g : f.b;
        };
        float c = Ch(kBase, shift);
        // Red for 2 mod and 1 add: m = 128/255 x 64/255 + 32/255 x 96/255 = 0.173, so c = 0.753 x
        // 0.827 = 0.623. The add map then gives 64/255 x 1 = 0.251, and 0.873 is stored as 223, or
        // 0xDF.
        if (mods > 0) {
            float m = 0;
            for (int i = 0; i < mods; ++i)
                m = Clamp01(m + Ch(kMaps[static_cast<std::size_t>(i)], shift) * factor(i));
            c = Clamp01(c * (1 - m));
        }
        // The add maps follow the mod maps in the same arrays, so the index runs on from mods
        // instead of starting at 0. Make fills the material's slots in that order too.
        for (int j = mods; j < mods + adds; ++j)
            c = Clamp01(c + Ch(kMaps[static_cast<std::size_t>(j)], shift) * factor(j));
        result |= testing::Byte(c) << shift;
    }
    return result;
}

// The loader belongs to this class and the context to its base, so the loader is destroyed first
// although the context was given a plain pointer to it. TearDown has to leave nothing selected
// before that happens.
class LightmapMaterialTest : public testing::MaterialDeviceTest {
protected:
    void SetUp() override
    {
        MaterialDeviceTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it is
        // tested again here before the device and context are used.
        if (IsSkipped() || HasFatalFailure())
            return;
        testkit::M4BFolder archive;
        // These are the counts that have a working shader. 0 mod 1 add is left out on purpose and
        // 1 mod 1 add gets a text that does not assemble; the tests of the fallback rely on both.
        for (const auto& [mods, adds] : {std::pair{1, 0}, {2, 0}, {2, 1}, {0, 2}, {3, 1}})
            archive.AddFile("common/shader/" + testkit::LightmapShaderName(mods, adds) + ".asm",
                            testkit::LightmapShaderText(mods, adds));
        archive.AddFile("common/shader/" + testkit::LightmapShaderName(1, 1) + ".asm", testkit::BrokenShaderText());
        ASSERT_TRUE(files.MountExternal(dir.WriteFile("common.m4b", testkit::WriteFolderTableArchive(archive)), "/"));
        shaders = std::make_unique<TVShaderLoader>(&device(), files);
        ASSERT_TRUE(shaders->BindAssembler());
        // With an empty installation path there is no folder on disk to fall back on, so the
        // mounted archive is the one source of shaders.
        shaders->Init({});
        context->SetShaders(shaders.get());
        base = Solid(kBase);
        for (std::size_t i = 0; i < kMaps.size(); ++i)
            maps[i] = Solid(kMaps[i]);
    }
    void TearDown() override
    {
        // The context is null when SetUp was skipped early. Otherwise BeginFrame takes the pixel
        // shader off the device while the loader that owns it is still alive.
        if (context)
            context->BeginFrame();
        MaterialDeviceTest::TearDown();
    }

    // Slots 0 to mods - 1 are mod maps and the next ones add maps. The arrays hold four entries,
    // so mods + adds must not exceed 4. With cells false no strength is set, and the caller
    // supplies those it wants.
    std::unique_ptr<TVLightmapMaterial> Make(int mods, int adds, bool cells = true)
    {
        auto material = std::make_unique<TVLightmapMaterial>(*context);
        material->SetBaseTexture(base.Get());
        for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(mods + adds); ++i) {
            material->SetLightmapTexture(i, maps[i].Get());
            if (cells) {
                // The chain reads the stage factor and the shader its constant. Setting both to
                // the same cell makes the expected colour independent of the way of drawing. The
                // material is given addresses, so the cells must outlive its passes; kFactors is
                // static.
                material->SetStageFactor(i, &kFactors[i]);
                material->SetShaderConstant(i, &kFactors[i]);
            }
        }
        EXPECT_TRUE(material->SetCounts(mods, adds));
        return material;
    }
    // Capabilities under which the chain cannot run: two blend stages.
    void ForceShader()
    {
        // The changed capabilities stay on the context, so a loop that wants the chain again has
        // to set the device's own back first.
        gfx::Caps caps = device().GetDeviceCaps();
        caps.maxTextureBlendStages = 2;
        context->SetCaps(caps);
    }

    testkit::TempDir dir;
    TM4BFileSystem files;
    std::unique_ptr<TVShaderLoader> shaders;
    TVTextureRef<TVImageTexture> base;
    std::array<TVTextureRef<TVImageTexture>, 4> maps;
};

TEST_F(LightmapMaterialTest, TheCapabilitiesChooseTheWayOfDrawing)
{
    const gfx::Caps full = device().GetDeviceCaps();
    // stages and pixelShader replace the device's values, while removeOps and removeMisc are bits
    // to clear; 0 clears nothing.
    struct Case {
        const char* name;
        int mods, adds;
        std::uint32_t stages;
        std::uint32_t removeOps;
        std::uint32_t removeMisc;
        std::uint32_t pixelShader;
        Strategy expected;
    };
    const std::uint32_t mad = gfx::TextureOpCap(gfx::TextureOp::MultiplyAdd);
    const std::uint32_t perStage = gfx::PrimitiveMiscCaps::PerStageConstant;
    const std::uint32_t ps = full.pixelShaderVersion;
    // A chain takes one stage for the base and one for each lightmap, so 2 mod 1 add needs 1 + 3 =
    // 4. The row with 0 mod 1 add has eight stages but needs just two, which is no chain, so it
    // depends on the absent shader and ends as Empty.
    const Case cases[] = {
        {"chain", 2, 1, 8, 0, 0, ps, Strategy::Chain},
        {"chain-of-adds", 0, 2, 4, 0, 0, ps, Strategy::Chain},
        // Two stages do not count as a chain.
        {"one-mod", 1, 0, 8, 0, 0, ps, Strategy::Shader},
        // Four stages wanted, three there: not the chain, however many the
        // test of four asks for.
        {"too-few-stages", 2, 1, 3, 0, 0, ps, Strategy::Shader},
        {"no-multiply-add", 2, 1, 8, mad, 0, ps, Strategy::Shader},
        {"no-stage-constant", 2, 1, 8, 0, perStage, ps, Strategy::Shader},
        {"no-shader-either", 2, 1, 2, 0, 0, 0, Strategy::Empty},
        {"shader-missing", 0, 1, 8, 0, 0, ps, Strategy::Empty},
        {"shader-broken", 1, 1, 2, 0, 0, ps, Strategy::Empty},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gfx::Caps caps = full;
        caps.maxTextureBlendStages = c.stages;
        caps.textureOpCaps &= ~c.removeOps;
        caps.primitiveMiscCaps &= ~c.removeMisc;
        caps.pixelShaderVersion = c.pixelShader;
        context->SetCaps(caps);
        auto material = Make(c.mods, c.adds);
        // The choice is made in BeginPass, not when the counts are set, so CurrentStrategy means
        // something only after the first pass.
        EXPECT_TRUE(material->IsDirty());
        material->BeginPass(0);
        EXPECT_FALSE(material->IsDirty());
        EXPECT_EQ(material->CurrentStrategy(), c.expected);
        if (c.expected == Strategy::Shader) {
            EXPECT_EQ(material->Shader()->Name(), LightmapShaderName(c.mods, c.adds));
        }
        context->BeginFrame();
    }
    // Both messages come from the rows that end as Empty through their shader. Logged wants the
    // kind and the text on the same line of the log.
    EXPECT_TRUE(Logged("WARNING: ", "Shader \"ps_lightmap_0_mod_1_add\" not found"));
    EXPECT_TRUE(Logged("WARNING: ", "Shader \"ps_lightmap_1_mod_1_add\" does not assemble"));
}

TEST_F(LightmapMaterialTest, TheChainAndTheShaderDrawTheLightmapFormula)
{
    struct Case {
        int mods, adds;
    };
    // Each pair needs at least three stages, so the full capabilities give the chain, and each has
    // a shader in the archive, so both ways can be compared with one formula.
    for (const Case c : {Case{2, 1}, Case{0, 2}, Case{3, 1}, Case{2, 0}}) {
        for (const bool shader : {false, true}) {
            SCOPED_TRACE(std::to_string(c.mods) + " mod " + std::to_string(c.adds) + " add, shader " +
                         std::to_string(shader));
            context->SetCaps(device().GetDeviceCaps());
            if (shader)
                ForceShader();
            auto material = Make(c.mods, c.adds);
            device().Clear({}, gfx::ClearFlags::Target, 0xFF000000, 1.0f, 0);
            DrawMaterial(*material, 0xFFFFFFFF);
            // Checked after the draw, which makes the choice. Without this a fallback to the other
            // way could still give the right colour and go unnoticed.
            ASSERT_EQ(material->CurrentStrategy(), shader ? Strategy::Shader : Strategy::Chain);
            EXPECT_EQ(device().GetPixelShader() != nullptr, shader);
            EXPECT_TRUE(NearArgb(Centre(), Expected(c.mods, c.adds), 2));
            // The shader stays selected after the draw; it is BeginFrame that clears it, so the
            // next round starts with none on the device.
            context->BeginFrame();
            EXPECT_EQ(device().GetPixelShader(), nullptr);
        }
    }
}

TEST_F(LightmapMaterialTest, WithoutAWayToDrawTheLightmapsOnlyTheBaseTextureIsDrawn)
{
    struct Case {
        const char* name;
        bool lightsets;
        bool shaderOnly;
        int mods, adds;
    };
    // The 2 mod 1 add shader is in the archive, so in the first two rows it is the switch alone
    // that holds the lightmaps back.
    const Case cases[] = {
        {"lightsets-off", false, false, 2, 1},
        {"lightsets-off-shader", false, true, 2, 1},
        {"missing-shader", true, true, 0, 1},
        {"broken-shader", true, true, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        context->SetCaps(device().GetDeviceCaps());
        if (c.shaderOnly)
            ForceShader();
        context->SetLightsetsEnabled(c.lightsets);
        auto material = Make(c.mods, c.adds);
        // Whatever an earlier draw left on the stages must not show.
        cache->ResetStages();
        // Stage 0 is set to show the texture factor and two more stages are opened. The material
        // must replace the first and drop the others, which the count of one stage below confirms.
        cache->SetColorOp1(gfx::TextureArg::TFactor, gfx::Value(gfx::TextureOp::SelectArg1));
        cache->NextStage();
        cache->NextStage();
        DrawMaterial(*material, 0xFFFFFFFF);
        EXPECT_EQ(cache->StagesInUse(), 1u);
        EXPECT_EQ(device().GetPixelShader(), nullptr);
        // A lightmap getting through would be far outside the tolerance of 1: with 0 mod 1 add,
        // red would be 192 + 128 x 64/255 = 224 instead of 192.
        EXPECT_TRUE(NearArgb(Centre(), kBase, 1));
        context->BeginFrame();
    }
    context->SetLightsetsEnabled(true);
}

TEST_F(LightmapMaterialTest, ChangingTheCountsChoosesAgainAtTheNextPass)
{
    ForceShader();
    auto material = Make(1, 0);
    material->BeginPass(0);
    EXPECT_EQ(material->Shader()->Name(), "ps_lightmap_1_mod_0_add");
    // The second map and its constant are in place before the count goes up, so the next pass
    // finds slot 1 filled.
    material->SetLightmapTexture(1, maps[1].Get());
    material->SetShaderConstant(1, &kFactors[1]);
    EXPECT_TRUE(material->SetModCount(2));
    // Raising the count only marks the material; the new shader is fetched by the BeginPass that
    // follows.
    EXPECT_TRUE(material->IsDirty());
    material->BeginPass(0);
    EXPECT_EQ(material->Shader()->Name(), "ps_lightmap_2_mod_0_add");
    // The shader loaded once serves again.
    const std::size_t loaded = shaders->ShaderCount();
    EXPECT_TRUE(material->SetModCount(1));
    material->BeginPass(0);
    EXPECT_EQ(shaders->ShaderCount(), loaded);
    // A count set to what it is changes nothing.
    EXPECT_TRUE(material->SetModCount(1));
    EXPECT_FALSE(material->IsDirty());
}

TEST_F(LightmapMaterialTest, CountsOutOfRangeAreLoggedAndRefused)
{
    // Neither count may be negative and their sum may be at most 7: 3 + 4 passes, 4 + 4 does not.
    // The last pair adds up to 0x80000000, beyond a 32-bit int, hence the 64-bit counts.
    const std::pair<std::pair<std::int64_t, std::int64_t>, bool> cases[] = {
        {{0, 0}, true}, {{7, 0}, true}, {{3, 4}, true}, {{0, 7}, true},
        {{8, 0}, false}, {{4, 4}, false}, {{-1, 0}, false}, {{0, -2}, false}, {{0x7FFFFFFF, 1}, false},
    };
    for (const auto& [counts, valid] : cases)
        EXPECT_EQ(LightmapCountsValid(counts.first, counts.second), valid) << counts.first << " " << counts.second;

    auto material = Make(2, 1);
    // This pass clears the dirty mark, so the check below can tell that the refused calls did not
    // set it again.
    material->BeginPass(0);
    // 5 + 3 = 8 is one too many. Neither number is kept: the material still has 2 and 1
    // afterwards.
    EXPECT_FALSE(material->SetCounts(5, 3));
    EXPECT_FALSE(material->SetModCount(-1));
    EXPECT_EQ(material->ModCount(), 2);
    EXPECT_EQ(material->AddCount(), 1);
    EXPECT_FALSE(material->IsDirty());
    EXPECT_TRUE(Logged("WARNING: ", "5 mod and 3 add lightmaps do not fit"));
    EXPECT_EQ(LightmapShaderName(3, 2), "ps_lightmap_3_mod_2_add");
}

TEST_F(LightmapMaterialTest, ALightmapWithoutACellAddsNoLightAndLightsetsDriveTheCells)
{
    // Two add lightmaps, only the second with a cell.
    std::array<gfx::ColorValue, 4> factors = kFactors;
    // A slot without a cell counts as strength zero. Red is then 192 + 0 + 32 x 96/255 = 204.
    factors[0] = {};
    auto unlit = Make(0, 2, false);
    unlit->SetStageFactor(1, &kFactors[1]);
    DrawMaterial(*unlit, 0xFFFFFFFF);
    ASSERT_EQ(unlit->CurrentStrategy(), Strategy::Chain);
    EXPECT_TRUE(NearArgb(Centre(), Expected(0, 2, factors), 2));

    // The lit colour of a lightset is the cell: a change shows at the next
    // pass, without choosing the way of drawing again.
    TVEventRegistry events;
    TVLightset lightset(events);
    lightset.SetColorFactor(kFactors[0].r, kFactors[0].g, kFactors[0].b, 1.0f);
    // The material gets the address of the lightset's own colour, so the lightset must live as
    // long as passes are drawn with it.
    unlit->SetStageFactor(0, &lightset.LitColor());
    DrawMaterial(*unlit, 0xFFFFFFFF);
    factors[0] = lightset.LitColor();
    EXPECT_TRUE(NearArgb(Centre(), Expected(0, 2, factors), 2));
    lightset.SetValue(0.5f, 0.5f, 0.5f);
    DrawMaterial(*unlit, 0xFFFFFFFF);
    // factors holds a copy, so it is taken again after each change, while the material needs no
    // call to see the new value.
    factors[0] = lightset.LitColor();
    EXPECT_TRUE(NearArgb(Centre(), Expected(0, 2, factors), 2));
    EXPECT_FALSE(unlit->IsDirty());
}

TEST_F(LightmapMaterialTest, TheMaterialColourAndTheRenderTargetOfTheMaterial)
{
    // The context outlives this local object, so its pointer is set back to null at the end.
    // Declared before the material, the targets are also destroyed after it.
    TVRenderTargetContext targets(device(), transforms, nullptr);
    context->SetTargets(&targets);
    TVLightmapMaterial material(*context);
    ASSERT_NE(material.RenderTarget(), nullptr);
    EXPECT_EQ(material.RenderTarget()->RequestedFormat(), gfx::Format::A8R8G8B8);
    EXPECT_FALSE(material.RenderTarget()->HasDepth());
    EXPECT_TRUE(material.RenderTarget()->FollowsScreenSize());
    EXPECT_EQ(material.Color().Record().diffuse, (gfx::ColorValue{1, 1, 1, 1}));
    EXPECT_EQ(material.Color().Record().emissive, (gfx::ColorValue{0, 0, 0, 0}));
    material.SetDiffuseRGB(0.5f, 0.5f, 0.5f);
    EXPECT_FLOAT_EQ(material.Color().Record().diffuse.r, 0.5f);

    auto copy = material.Clone();
    // A clone makes a render target of its own instead of sharing that of the original.
    EXPECT_NE(static_cast<TVLightmapMaterial*>(copy.get())->RenderTarget(), material.RenderTarget());
    copy.reset();
    context->SetTargets(nullptr);
}

}  // namespace
}  // namespace vt
