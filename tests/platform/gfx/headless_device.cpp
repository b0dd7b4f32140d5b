/*
 * Lends one GL context, device and vertex declaration to every test of the fixture, made when the
 * first of them starts. SetUp skips the test if there is no display, fails it if the device could
 * not be made, and otherwise resets and clears the shared device. The helpers then set state, draw
 * and read pixels through it, and TearDown fails a test that left GL errors. After the last test a
 * global environment frees the three objects, dependants first.
 */
#include "tests/platform/gfx/headless_device.h"

#include <cstdio>
#include <cstdlib>

#include "platform/gfx/gl_check.h"

namespace vt::gfx::testing {

namespace {

// The context stands first because members are destroyed in reverse order, so the declaration and
// the device go before it.
struct Shared {
    std::unique_ptr<HeadlessContext> context;
    std::unique_ptr<Device> device;
    std::unique_ptr<VertexDeclaration> declaration;
    std::string skipReason;
    bool failed = false;
};

// Tells the final TearDown whether anything was made, so that a run without device tests does not
// create a context just to free it.
bool g_made = false;

std::unique_ptr<VertexDeclaration> MakeDeclaration(Device& device)
{
    // The offsets 0, 12 and 16 follow the fields of Vertex, so the two must be changed together.
    const VertexElement elements[] = {
        {0, 0, DeclType::Float3, DeclMethod::Default, DeclUsage::Position, 0},
        {0, 12, DeclType::Color, DeclMethod::Default, DeclUsage::Color, 0},
        {0, 16, DeclType::Float2, DeclMethod::Default, DeclUsage::TexCoord, 0},
    };
    return device.CreateVertexDeclaration(elements);
}

Shared MakeShared()
{
    g_made = true;
    Shared s;
    std::string error;
    bool noDisplay = false;
    s.context = HeadlessContext::Create(kWidth, kHeight, &error, &noDisplay);
    // No display is a property of the machine and leads to a skip; a failure with a display
    // present counts as a failed test.
    if (!s.context) {
        if (noDisplay)
            s.skipReason = "no EGL display can be had (" + error + ")";
        else
            s.failed = true;
        std::fprintf(stderr, "headless context: %s\n", error.c_str());
        return s;
    }
    s.device = Device::Create(*s.context, &error);
    if (!s.device) {
        s.failed = true;
        return s;
    }
    s.declaration = MakeDeclaration(*s.device);
    return s;
}

Shared& TheShared()
{
    // The static is initialised once, on the first call, so a failed attempt is remembered and not
    // repeated for each test.
    static Shared shared = MakeShared();
    return shared;
}

// Frees the device while the context still exists, after the last test.
class ReleaseSharedDevice : public ::testing::Environment {
public:
    void TearDown() override
    {
        if (!g_made)
            return;
        Shared& s = TheShared();
        s.declaration.reset();
        s.device.reset();
        s.context.reset();
    }
};

// GoogleTest owns registered environments.
[[maybe_unused]] ::testing::Environment* const kReleaseSharedDevice =
    ::testing::AddGlobalTestEnvironment(new ReleaseSharedDevice);

}  // namespace

void HeadlessDeviceTest::SetUp()
{
    // Leaving SetUp by the skip or the assertion keeps the test body from running, while m_device
    // stays null.
    Shared& shared = TheShared();
    if (!shared.skipReason.empty())
        GTEST_SKIP() << "Skipped: " << shared.skipReason;
    ASSERT_FALSE(shared.failed) << "an EGL display exists but no GL 3.3 core device could be made on it";
    m_device = shared.device.get();
    ASSERT_TRUE(m_device->Reset());
    // Drops errors left from before, so that TearDown counts only those of this test.
    TakeGlErrors();
    m_device->Clear({}, ClearFlags::Target | ClearFlags::ZBuffer | ClearFlags::Stencil, 0, 1.0f, 0);
}

void HeadlessDeviceTest::UseFreshDevice()
{
    Shared& shared = TheShared();
    // The declaration was made by the old device, so it is released first. Textures and buffers a
    // test needs should be made after this call, as earlier ones belong to the old device.
    shared.declaration.reset();
    shared.device.reset();
    std::string error;
    shared.device = Device::Create(*shared.context, &error);
    m_device = shared.device.get();
    if (!m_device) {
        // Later tests then stop at the check in SetUp instead of using a null device.
        shared.failed = true;
        FAIL() << "the device could not be made again: " << error;
    }
    shared.declaration = MakeDeclaration(*m_device);
    ASSERT_TRUE(m_device->Reset());
    m_device->Clear({}, ClearFlags::Target | ClearFlags::ZBuffer | ClearFlags::Stencil, 0, 1.0f, 0);
}

void HeadlessDeviceTest::TearDown()
{
    // TearDown runs after a skipped or failed SetUp too, when there is no device to check.
    if (m_device) {
        EXPECT_TRUE(TakeGlErrors().empty()) << "GL errors were left behind";
    }
}

void HeadlessDeviceTest::UsePlainState()
{
    Device& d = device();
    d.SetRenderState(RenderState::Lighting, 0);
    d.SetRenderState(RenderState::CullMode, Value(Cull::None));
    d.SetRenderState(RenderState::ZEnable, 0);
    d.SetRenderState(RenderState::AlphaBlendEnable, 0);
    d.SetTextureStageState(0, TextureStageState::ColorOp, Value(TextureOp::SelectArg1));
    d.SetTextureStageState(0, TextureStageState::ColorArg1, TextureArg::Diffuse);
    d.SetTextureStageState(0, TextureStageState::AlphaOp, Value(TextureOp::SelectArg1));
    d.SetTextureStageState(0, TextureStageState::AlphaArg1, TextureArg::Diffuse);
    // Asked from the shared set on each call, since UseFreshDevice replaces the declaration.
    d.SetVertexDeclaration(TheShared().declaration.get());
}

void HeadlessDeviceTest::UseTextureOnly(Texture* texture)
{
    // Goes first because it points both stage arguments at the diffuse colour, which the lines
    // below override.
    UsePlainState();
    Device& d = device();
    d.SetTexture(0, texture);
    d.SetTextureStageState(0, TextureStageState::ColorArg1, TextureArg::Texture);
    d.SetTextureStageState(0, TextureStageState::AlphaArg1, TextureArg::Texture);
}

void HeadlessDeviceTest::DrawQuad(float left, float top, float right, float bottom, float z, std::uint32_t color)
{
    // Strip order; the coordinates run from (0, 0) at the top left to (1, 1) at the bottom right.
    const Vertex strip[] = {
        {left, top, z, color, 0, 0},
        {right, top, z, color, 1, 0},
        {left, bottom, z, color, 0, 1},
        {right, bottom, z, color, 1, 1},
    };
    EXPECT_TRUE(device().DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, strip, sizeof(Vertex)));
}

void HeadlessDeviceTest::DrawTriangle(const Vertex& a, const Vertex& b, const Vertex& c)
{
    const Vertex list[] = {a, b, c};
    EXPECT_TRUE(device().DrawPrimitiveUP(PrimitiveType::TriangleList, 1, list, sizeof(Vertex)));
}

Image HeadlessDeviceTest::Read(Surface* surface)
{
    Image image;
    image.width = surface->GetDesc().width;
    image.height = surface->GetDesc().height;
    // Rows are packed without padding at four bytes a texel: the back buffer takes 360,000 texels,
    // or 1,440,000 bytes, with a pitch of 3,200.
    image.texels.resize(static_cast<std::size_t>(image.width) * image.height);
    std::span<std::byte> bytes(reinterpret_cast<std::byte*>(image.texels.data()), image.texels.size() * 4);
    EXPECT_TRUE(device().ReadSurface(surface, bytes, image.width * 4));
    return image;
}

}  // namespace vt::gfx::testing
