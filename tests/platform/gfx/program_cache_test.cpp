// The program cache: states that cannot change a program share one, and a
// node's programs can be compiled ahead so its first frames compile nothing.

#include <gtest/gtest.h>

#include <vector>

#include "platform/gfx/pixel_shader_assembler.h"
#include "tests/platform/gfx/headless_device.h"

namespace vt::gfx::testing {
namespace {

using ProgramCacheTest = HeadlessDeviceTest;

// A key that differs for a state without effect would compile the same program twice, so each such
// state has to be normalised out of the key.
TEST_F(ProgramCacheTest, StatesThatCannotMatterShareTheProgram)
{
    auto texture = MakeTexture(Format::A8R8G8B8, 1, 1, [](std::uint32_t, std::uint32_t) { return 0xFF808080u; });
    Device& d = device();
    UseTextureOnly(texture.get());
    const FfProgramKey base = d.CurrentProgramKey();
    struct Change {
        const char* name;
        // A plain function pointer is enough because none of the lambdas captures anything.
        void (*apply)(Device&);
    };
    // The changes are not undone between entries: each is applied on top of those before it, so
    // the key must also ignore them in combination. A failure is named by the entry that first
    // moved the key.
    const Change changes[] = {
        {"an argument select-argument-1 does not read",
         [](Device& dev) { dev.SetTextureStageState(0, TextureStageState::ColorArg2, TextureArg::TFactor); }},
        {"argument 0 of an operation with two",
         [](Device& dev) { dev.SetTextureStageState(0, TextureStageState::ColorArg0, TextureArg::Specular); }},
        {"a stage after the first disabled one",
         [](Device& dev) { dev.SetTextureStageState(2, TextureStageState::ColorOp, Value(TextureOp::Add)); }},
        {"lighting inputs while lighting is off",
         [](Device& dev) {
             dev.SetRenderState(RenderState::LocalViewer, 0);
             dev.SetRenderState(RenderState::DiffuseMaterialSource, Value(MaterialColorSource::Material));
             dev.LightEnable(3, true);
         }},
        {"the alpha function while the alpha test is off",
         [](Device& dev) { dev.SetRenderState(RenderState::AlphaFunc, Value(Cmp::Less)); }},
        {"the coordinate set of a stage without a texture read",
         [](Device& dev) { dev.SetTextureStageState(1, TextureStageState::TexCoordIndex, 5); }},
        {"blending of one matrix without indices",
         [](Device& dev) { dev.SetRenderState(RenderState::VertexBlend, Value(VertexBlendFlags::Weights0)); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        c.apply(d);
        EXPECT_EQ(d.CurrentProgramKey(), base);
    }
    // And some that must not share it.
    d.SetTextureStageState(0, TextureStageState::ColorArg1, TextureArg::Diffuse);
    // select-argument-1 does read this argument, so the program must differ.
    EXPECT_NE(d.CurrentProgramKey(), base);
    // Put back first, so that the next difference can come from the alpha test alone.
    d.SetTextureStageState(0, TextureStageState::ColorArg1, TextureArg::Texture);
    d.SetRenderState(RenderState::AlphaTestEnable, 1);
    EXPECT_NE(d.CurrentProgramKey(), base);
}

TEST_F(ProgramCacheTest, ProgramsWarmedUpAheadAreNotCompiledAgain)
{
    auto texture = MakeTexture(Format::A8R8G8B8, 1, 1, [](std::uint32_t, std::uint32_t) { return 0xFF808080u; });
    Device& d = device();
    const auto code = AssemblePixelShader("ps_1_1\ntex t0\nmul r0, t0, v0\n");
    ASSERT_TRUE(code);
    // The key of the fourth material refers to this shader, so it has to stay alive until the last
    // part of the test.
    auto shader = d.CreatePixelShader(*code);
    ASSERT_TRUE(shader);

    // The states of three materials, as a node load sets them up.
    auto material = [&](int which) {
        UseTextureOnly(texture.get());
        // The steps from here to the branches undo what the other materials set. Without them a
        // material's key would depend on which one was set up before it, and the second round of
        // draws would ask for other programs than the first round recorded.
        d.SetPixelShader(nullptr);
        d.SetTextureStageState(0, TextureStageState::TexCoordIndex, 0);
        d.SetTextureStageState(0, TextureStageState::TextureTransformFlags, TextureTransformFlags::Disable);
        if (which == 1) {
            d.SetTextureStageState(0, TextureStageState::ColorOp, Value(TextureOp::Modulate2x));
            d.SetTextureStageState(0, TextureStageState::ColorArg2, TextureArg::Diffuse);
        } else if (which == 2) {
            // Coordinates generated from the camera-space position and divided by the third
            // component, a combination that needs its own vertex code.
            d.SetTextureStageState(0, TextureStageState::TexCoordIndex, TexCoordIndex::CameraSpacePosition);
            d.SetTextureStageState(0, TextureStageState::TextureTransformFlags,
                                   TextureTransformFlags::Count3 | TextureTransformFlags::Projected);
        } else if (which == 3) {
            d.SetPixelShader(shader.get());
        }
    };
    // In order: texture only, modulate 2x with diffuse, projected camera position, pixel shader.
    // Nothing is drawn while they are collected, so no program is compiled on the way.
    std::vector<FfProgramKey> keys;
    for (int m = 0; m < 4; ++m) {
        material(m);
        keys.push_back(d.CurrentProgramKey());
    }
    // Other tests on this device may have made the plain one already.
    std::size_t missing = 0;
    for (const FfProgramKey& key : keys)
        missing += !d.HasProgram(key);
    // The plain one is the key that may exist already; the other three must be new, or the counts
    // below would prove little.
    ASSERT_GE(missing, 3u);
    const std::size_t before = d.ProgramCount();
    // The result counts programs really compiled, not keys passed in: with the plain one present,
    // four keys give 3.
    EXPECT_EQ(d.WarmUpPrograms(keys), missing);
    const std::size_t after = before + missing;
    EXPECT_EQ(d.ProgramCount(), after);
    // The second pass finds each key in the cache.
    EXPECT_EQ(d.WarmUpPrograms(keys), 0u);
    for (const FfProgramKey& key : keys)
        EXPECT_TRUE(d.HasProgram(key));

    // Drawing with them compiles nothing and draws right (the warm-up left
    // no program bound behind the device's back).
    for (int m = 0; m < 4; ++m) {
        material(m);
        DrawQuad(-1, 1, 1, -1, 0.5f, 0xFFFFFFFF);
        // A draw that derived another key than CurrentProgramKey reported would show here as one
        // more program.
        EXPECT_EQ(d.ProgramCount(), after) << "material " << m;
    }
    // The previous draw used the shader's program, so this one has to switch back. The exact grey
    // of the texture shows that the right program is bound.
    material(0);
    DrawQuad(-1, 1, 1, -1, 0.5f, 0xFFFFFFFF);
    EXPECT_EQ(ReadBackBuffer().At(10, 10), 0xFF808080u);

    // A key whose shader went is skipped.
    shader.reset();
    // The key does not keep the shader alive. Once the shader is gone its program no longer counts
    // as present, and since it cannot be built again, the warm-up passes over it while the other
    // three are still cached.
    EXPECT_FALSE(d.HasProgram(keys[3]));
    EXPECT_EQ(d.WarmUpPrograms(keys), 0u);
}

}  // namespace
}  // namespace vt::gfx::testing
