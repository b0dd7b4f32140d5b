// The device as a whole: its capability record against the program's
// start-up check, state that reaches GL once, and resource lifetimes.

#include <gtest/gtest.h>

#include <functional>

#include "platform/gfx/gl_check.h"
#include "tests/platform/gfx/headless_device.h"

namespace vt::gfx::testing {
namespace {

using DeviceTest = HeadlessDeviceTest;

// The start-up check of the program: a bit for each feature that fails.
TEST_F(DeviceTest, CapabilitiesPassTheStartUpCheck)
{
    // This is a reference, so the checks below read the device's own record and not a copy of it.
    const Caps& caps = device().GetDeviceCaps();
    // The place in this array is the number of the bit. The two entries that return true hold bits
    // 4 and 5, so the cull check after them stays bit 6: a device without CullCW alone would give
    // mask 0x40.
    const std::function<bool()> tests[] = {
        [&] { return caps.maxTextureWidth >= 1024; },
        [&] { return caps.maxTextureHeight >= 512; },
        [&] { return caps.maxTextureBlendStages >= 5; },
        [&] { return (caps.caps2 & Caps2Flags::DynamicTextures) != 0; },
        [] { return true; },
        [] { return true; },
        [&] { return (caps.primitiveMiscCaps & PrimitiveMiscCaps::CullCW) != 0; },
        [&] { return (caps.primitiveMiscCaps & PrimitiveMiscCaps::BlendOp) != 0; },
        [&] { return (caps.srcBlendCaps & BlendCaps::One) != 0; },
        [&] { return (caps.srcBlendCaps & BlendCaps::SrcAlpha) != 0; },
        [&] { return (caps.destBlendCaps & BlendCaps::Zero) != 0; },
        [&] { return (caps.destBlendCaps & BlendCaps::One) != 0; },
        [&] { return (caps.destBlendCaps & BlendCaps::InvSrcAlpha) != 0; },
        [&] { return (caps.textureAddressCaps & AddressCaps::Wrap) != 0; },
        [&] { return (caps.textureAddressCaps & AddressCaps::Clamp) != 0; },
        [&] { return (caps.fvfCaps & FvfCaps::TexCoordCountMask) >= 3; },
        [&] { return (caps.textureOpCaps & TextureOpCap(TextureOp::Disable)) != 0; },
        [&] { return (caps.textureOpCaps & TextureOpCap(TextureOp::SelectArg1)) != 0; },
        [&] { return (caps.textureOpCaps & TextureOpCap(TextureOp::SelectArg2)) != 0; },
        [&] { return (caps.textureOpCaps & TextureOpCap(TextureOp::Modulate)) != 0; },
        [&] { return device().CheckDeviceFormat(0, ResourceType::Texture, Format::X8R8G8B8); },
        [&] { return device().CheckDeviceFormat(0, ResourceType::Texture, Format::A8R8G8B8); },
        [&] { return device().CheckDeviceFormat(Usage::Dynamic, ResourceType::Texture, Format::A8R8G8B8); },
        [&] { return device().CheckDeviceFormat(Usage::RenderTarget, ResourceType::Surface, Format::A8R8G8B8); },
    };
    // A failed check sets its bit and the loop goes on, so a single comparison with zero reports
    // all the failures together. The 24 checks fit in the 32 bits of the mask.
    std::uint32_t mask = 0;
    for (std::uint32_t bit = 0; bit < std::size(tests); ++bit)
        if (!tests[bit]())
            mask |= 1u << bit;
    EXPECT_EQ(mask, 0u);

    // And the full set the renderer's one-pass paths ask for.
    EXPECT_EQ(caps.maxTextureBlendStages, 8u);
    EXPECT_EQ(caps.maxSimultaneousTextures, 8u);
    // This walks the numeric values from Disable to Lerp, both included, so each number in between
    // must have its capability bit as well. A failure prints the number of the operation.
    for (std::uint32_t op = Value(TextureOp::Disable); op <= Value(TextureOp::Lerp); ++op)
        EXPECT_TRUE(caps.textureOpCaps & TextureOpCap(static_cast<TextureOp>(op))) << op;
    EXPECT_TRUE(caps.primitiveMiscCaps & PrimitiveMiscCaps::PerStageConstant);
    EXPECT_GE(caps.pixelShaderVersion, PixelShaderVersion(2, 0));
    // The programs divide by the stage's last coordinate when asked to.
    EXPECT_TRUE(caps.textureCaps & TextureCaps::Projected);
    for (const Format f : {Format::A8, Format::L8, Format::A8L8})
        EXPECT_TRUE(device().CheckDeviceFormat(0, ResourceType::Texture, f));
}

TEST_F(DeviceTest, ValuesThatDoNotShapeTheProgramCompileNothingNew)
{
    // With a single texel, every sample gives the same colour whatever the coordinates are, so the
    // pixel read later tells only which texture was bound.
    auto a = MakeTexture(Format::A8R8G8B8, 1, 1, [](std::uint32_t, std::uint32_t) { return 0xFFFF0000u; });
    auto b = MakeTexture(Format::A8R8G8B8, 1, 1, [](std::uint32_t, std::uint32_t) { return 0xFF00FF00u; });
    UseTextureOnly(a.get());
    DrawQuad(-1, 1, 1, -1, 0.5f, 0xFFFFFFFF);
    // The counters are taken after the first draw, when the program it needs has already been made
    // and bound.
    const std::size_t programs = device().ProgramCount();
    const std::uint64_t switches = device().Stats().programSwitches;

    // Another texture, matrix, alpha reference or blend: the same program.
    device().SetTexture(0, b.get());
    device().SetTransform(TransformState::World, Matrix4{});
    device().SetRenderState(RenderState::AlphaRef, 0x40);
    // The test sets no blend factors, so those in force after the Reset in SetUp must let the
    // opaque green through unchanged.
    device().SetRenderState(RenderState::AlphaBlendEnable, 1);
    device().SetRenderState(RenderState::TextureFactor, 0xFF123456);
    DrawQuad(-1, 1, 1, -1, 0.5f, 0xFFFFFFFF);
    // Two counters are needed: the first would miss a switch to a program that already exists, the
    // second shows that the bound one simply stayed.
    EXPECT_EQ(device().ProgramCount(), programs);
    EXPECT_EQ(device().Stats().programSwitches, switches);
    // Equal counters alone could also mean that the new texture was ignored. Green instead of red
    // shows that it reached the draw.
    EXPECT_EQ(ReadBackBuffer().At(1, 1), 0xFF00FF00u);

    // A new operation is a new program; going back reuses the first.
    device().SetTextureStageState(0, TextureStageState::ColorOp, Value(TextureOp::Modulate));
    DrawQuad(-1, 1, 1, -1, 0.5f, 0xFFFFFFFF);
    EXPECT_EQ(device().ProgramCount(), programs + 1);
    // SelectArg1 is the operation UseTextureOnly had set, so the stage is back to what the first
    // program was made for and the count must stay at one more than at the start.
    device().SetTextureStageState(0, TextureStageState::ColorOp, Value(TextureOp::SelectArg1));
    DrawQuad(-1, 1, 1, -1, 0.5f, 0xFFFFFFFF);
    EXPECT_EQ(device().ProgramCount(), programs + 1);
}

// A value changed while another program is bound reaches the first one when
// it comes back.
TEST_F(DeviceTest, UniformValuesFollowProgramSwitches)
{
    UsePlainState();
    // Both operations are SelectArg1 from the plain state, so with these arguments the output is
    // the texture factor alone and the blue of the vertices plays no part.
    auto useFactor = [&] {
        device().SetTextureStageState(0, TextureStageState::ColorArg1, TextureArg::TFactor);
        device().SetTextureStageState(0, TextureStageState::AlphaArg1, TextureArg::TFactor);
    };
    useFactor();
    device().SetRenderState(RenderState::TextureFactor, 0xFFFF0000);
    // This draw gives the first program its red factor. The blue quad below covers the same left
    // half, so the red is never meant to be seen in the final image.
    DrawQuad(-1, 1, 0, -1, 0.5f, 0xFF0000FF);
    device().SetTextureStageState(0, TextureStageState::ColorArg1, TextureArg::Diffuse);
    device().SetTextureStageState(0, TextureStageState::AlphaArg1, TextureArg::Diffuse);
    // The factor turns green while the program that outputs the diffuse colour is in use, so the
    // first program still holds red at this moment.
    device().SetRenderState(RenderState::TextureFactor, 0xFF00FF00);
    DrawQuad(-1, 1, 0, -1, 0.5f, 0xFF0000FF);
    useFactor();
    // Only the right half is drawn here. A factor not sent again on the return to the first
    // program would leave it red.
    DrawQuad(0, 1, 1, -1, 0.5f, 0xFF0000FF);
    const Image image = ReadBackBuffer();
    EXPECT_EQ(image.At(100, 100), 0xFF0000FFu);
    EXPECT_EQ(image.At(700, 100), 0xFF00FF00u);
}

TEST_F(DeviceTest, AStageWhoseTextureIsGoneIsOff)
{
    // The texture is red and the quads are green, so the pixel tells which of the two the stage
    // put out.
    auto texture = MakeTexture(Format::A8R8G8B8, 1, 1, [](std::uint32_t, std::uint32_t) { return 0xFFFF0000u; });
    UseTextureOnly(texture.get());
    DrawQuad(-1, 1, 1, -1, 0.5f, 0xFF00FF00);
    EXPECT_EQ(ReadBackBuffer().At(1, 1), 0xFFFF0000u);
    // The texture is destroyed while it is bound. The device has to drop its own pointer to it, or
    // the next draw would use a dead object.
    texture.reset();
    EXPECT_EQ(device().GetTexture(0), nullptr);
    // Stage 0 reads a texture it has not: the diffuse colour comes through.
    DrawQuad(-1, 1, 1, -1, 0.5f, 0xFF00FF00);
    EXPECT_EQ(ReadBackBuffer().At(1, 1), 0xFF00FF00u);
}

TEST_F(DeviceTest, ARenderTargetThatGoesLeavesTheBackBuffer)
{
    auto target = device().CreateTexture(16, 16, 1, Usage::RenderTarget, Format::A8R8G8B8, Pool::Default);
    auto depth = device().CreateDepthStencilSurface(16, 16, Format::D24S8);
    // If this fails the test ends here, since everything below is about a target that was really
    // bound.
    ASSERT_TRUE(device().SetRenderTarget(0, target->GetSurfaceLevel(0)));
    device().SetDepthStencilSurface(depth.get());
    // Both objects are destroyed while bound, without the test unbinding them first. The colour
    // target must fall back to the back buffer and the depth surface to none.
    target.reset();
    depth.reset();
    EXPECT_EQ(device().GetRenderTarget(0), device().GetBackBuffer());
    EXPECT_EQ(device().GetDepthStencilSurface(), nullptr);
    UsePlainState();
    DrawQuad(-1, 1, 1, -1, 0.5f, 0xFF00FF00);
    // This is the last pixel of the 800 x 450 back buffer. A viewport left at the 16 x 16 of the
    // lost target would not reach it.
    EXPECT_EQ(ReadBackBuffer().At(799, 449), 0xFF00FF00u);
}

TEST_F(DeviceTest, ResourcesOutlivingTheirDeviceAreEmptyShells)
{
    // These are declared outside the block so that they live on when the second device is
    // destroyed at its end.
    std::unique_ptr<Texture> texture;
    std::unique_ptr<VertexBuffer> buffer;
    {
        auto other = Device::Create(device().GetContext());
        ASSERT_TRUE(other);
        texture = other->CreateTexture(4, 4, 1, 0, Format::L8, Pool::Managed);
        buffer = other->CreateVertexBuffer(64, 0, Pool::Managed);
        // The texture is still bound when its device goes, so the device is torn down with a
        // reference to it in place.
        other->SetTexture(0, texture.get());
    }
    EXPECT_EQ(texture->GetDevice(), nullptr);
    EXPECT_EQ(texture->GlName(), 0u);
    LockedRect locked;
    // Locking must go on working without a device or a GL name, so that an owner can still write
    // to the object and release it in its own time.
    EXPECT_TRUE(texture->LockRect(0, locked, nullptr, 0));
    EXPECT_TRUE(texture->UnlockRect(0));
    void* p = nullptr;
    EXPECT_TRUE(buffer->Lock(0, 0, &p, 0));
    EXPECT_TRUE(buffer->Unlock());
    // Both are destroyed before the errors are read, so that a bad GL call made by their
    // destructors is counted too.
    texture.reset();
    buffer.reset();
    EXPECT_TRUE(TakeGlErrors().empty());
}

TEST_F(DeviceTest, ResetAndLostDeviceCallsAlwaysSucceed)
{
    // ZFunc is moved off its default so that the check after Reset has something to find undone.
    device().SetRenderState(RenderState::ZFunc, Value(Cmp::Never));
    device().SetSoftwareVertexProcessing(true);
    EXPECT_TRUE(device().GetSoftwareVertexProcessing());
    EXPECT_TRUE(device().TestCooperativeLevel());
    EXPECT_TRUE(device().Reset());
    EXPECT_EQ(device().GetRenderState(RenderState::ZFunc), Value(Cmp::LessEqual));
    EXPECT_EQ(device().GetRenderState(RenderState::Lighting), 1u);
    // Each stage starts with the coordinate set of its own number, hence 1 for stage 1 and not 0.
    EXPECT_EQ(device().GetTextureStageState(1, TextureStageState::TexCoordIndex), 1u);
    EXPECT_EQ(device().GetSamplerState(3, SamplerState::AddressU), Value(TextureAddress::Wrap));
    EXPECT_EQ(device().GetRenderTarget(0), device().GetBackBuffer());
    // These calls return nothing that is checked here; a GL error they raise is caught by the
    // fixture's TearDown.
    device().BeginScene();
    device().EndScene();
    device().Present();
}

}  // namespace
}  // namespace vt::gfx::testing
