/*
 * Builds one headless context and device on first use and lends that pair to each test. SetUp
 * turns the outcome into a skip, a failure or a device put back to its defaults, and must run
 * before a test calls device(), context() or ReadBackBuffer(). A global test environment releases
 * the pair once the tests have run.
 */
#include "tests/render/render_device_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace vt::testing {

namespace {

// At most one of the two texts is set: skipReason when there is no display, failure when a later
// step went wrong. Members are destroyed in reverse, so the device still goes before its context.
struct Shared {
    std::unique_ptr<gfx::HeadlessContext> context;
    std::unique_ptr<gfx::Device> device;
    std::string skipReason;
    std::string failure;
};

// Lets TearDown tell whether the pair was ever built, since calling TheShared() there would
// otherwise create it.
bool g_made = false;

Shared& TheShared()
{
    static Shared shared = [] {
        g_made = true;
        Shared s;
        std::string error;
        bool noDisplay = false;
        s.context = gfx::HeadlessContext::Create(kBackBufferWidth, kBackBufferHeight, &error, &noDisplay);
        if (!s.context) {
            (noDisplay ? s.skipReason : s.failure) = error;
            return s;
        }
        s.device = gfx::Device::Create(*s.context, &error);
        if (!s.device)
            s.failure = error;
        return s;
    }();
    return shared;
}

// The device goes before its context, after the last test.
class ReleaseDevice : public ::testing::Environment {
public:
    void TearDown() override
    {
        if (!g_made)
            return;
        TheShared().device.reset();
        TheShared().context.reset();
    }
};

[[maybe_unused]] ::testing::Environment* const kReleaseDevice =
    ::testing::AddGlobalTestEnvironment(new ReleaseDevice);

}  // namespace

void RenderDeviceTest::SetUp()
{
    Shared& shared = TheShared();
    if (!shared.skipReason.empty())
        GTEST_SKIP() << "no EGL display: " << shared.skipReason;
    ASSERT_TRUE(shared.failure.empty()) << "an EGL display exists but no device: " << shared.failure;
    // A test may have resized the shared back buffer, so the size is restored before the device is
    // reset.
    if (shared.context->BackBuffer().width != kBackBufferWidth ||
        shared.context->BackBuffer().height != kBackBufferHeight)
        shared.context->Resize(kBackBufferWidth, kBackBufferHeight);
    m_device = shared.device.get();
    ASSERT_TRUE(m_device->Reset());
    m_device->SetRenderTarget(0, nullptr);
    m_device->Clear({}, gfx::ClearFlags::Target | gfx::ClearFlags::ZBuffer | gfx::ClearFlags::Stencil, 0, 1.0f, 0);
}

gfx::HeadlessContext& RenderDeviceTest::context() { return *TheShared().context; }

Picture RenderDeviceTest::ReadBackBuffer()
{
    Picture picture;
    gfx::Surface* surface = device().GetBackBuffer();
    picture.width = surface->GetDesc().width;
    picture.height = surface->GetDesc().height;
    picture.texels.resize(static_cast<std::size_t>(picture.width) * picture.height);
    // Four bytes a texel with no row padding: 64 x 32 gives 8192 bytes at a pitch of 256.
    std::span<std::byte> bytes(reinterpret_cast<std::byte*>(picture.texels.data()), picture.texels.size() * 4);
    EXPECT_TRUE(device().ReadSurface(surface, bytes, picture.width * 4));
    return picture;
}

}  // namespace vt::testing
