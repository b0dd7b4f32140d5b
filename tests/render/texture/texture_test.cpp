// Texture formats, the upload of decoded pictures into device textures (read
// back through the device's sampling), locking, binding and sharing.
#include "render/texture/texture.h"

#include <gtest/gtest.h>

#include <set>

#include "core/log.h"
#include "render/image/image_decoder.h"
#include "render/image/pixel_converter.h"
#include "testkit/image_writer.h"
#include "testkit/support/log_capture.h"
#include "testkit/support/temp_dir.h"
#include "tests/render/render_device_fixture.h"

namespace vt {
namespace {

using gfx::Format;
using testkit::TgaBgra;

// The log of one test, in a folder of its own.
using testkit::LogCapture;

// --- formats -----------------------------------------------------------------------

TEST(TextureFormat, EachPictureFormatAndModeHasItsTextureFormat)
{
    struct Case {
        TVImageFormat picture;
        Format asPicture;
    };
    const Case cases[] = {
        {TVImageFormat::Single, Format::L8},          {TVImageFormat::GreyAlpha, Format::A8L8},
        {TVImageFormat::Bgrx, Format::X8R8G8B8},      {TVImageFormat::Bgra, Format::A8R8G8B8},
        {TVImageFormat::Bgr, Format::X8R8G8B8},
    };
    // AlphaOnly and GreyOnly settle the format whatever the picture holds; only AsPicture looks at
    // it. The mode value 3 gives Unknown for each picture format instead of a default.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.picture));
        EXPECT_EQ(TextureFormatFor(c.picture, TVChannelMode::AlphaOnly), Format::A8);
        EXPECT_EQ(TextureFormatFor(c.picture, TVChannelMode::GreyOnly), Format::L8);
        EXPECT_EQ(TextureFormatFor(c.picture, TVChannelMode::AsPicture), c.asPicture);
        EXPECT_EQ(TextureFormatFor(c.picture, static_cast<TVChannelMode>(3)), Format::Unknown);
    }
}

TEST(TextureFormat, ChoosingFallsBackToFormatsTheDeviceHas)
{
    const std::set<Format> all = {Format::A8, Format::L8, Format::A8L8, Format::A8R8G8B8, Format::X8R8G8B8};
    // Works on a copy, so `all` stays complete for the cases that follow.
    auto without = [&all](std::initializer_list<Format> missing) {
        std::set<Format> s = all;
        for (Format f : missing)
            s.erase(f);
        return s;
    };
    struct Case {
        const char* name;
        Format requested;
        bool alphaTextures;
        std::set<Format> supported;
        Format expected;
    };
    // The fallbacks keep the channels that matter: A8 goes to A8L8 and then to A8R8G8B8, which
    // both have alpha, while L8 goes to X8R8G8B8, which needs none. Wanting alpha textures changes
    // X8R8G8B8 but leaves A8 alone. R5G6B5 comes back unchanged even though the device supports
    // nothing, so formats outside the chains are not checked against the device.
    const Case cases[] = {
        {"supported", Format::A8, false, all, Format::A8},
        {"colour without alpha", Format::X8R8G8B8, false, all, Format::X8R8G8B8},
        {"alpha textures wanted", Format::X8R8G8B8, true, all, Format::A8R8G8B8},
        {"alpha textures keep alpha formats", Format::A8, true, all, Format::A8},
        {"no A8", Format::A8, false, without({Format::A8}), Format::A8L8},
        {"no A8 nor A8L8", Format::A8, false, without({Format::A8, Format::A8L8}), Format::A8R8G8B8},
        {"no L8", Format::L8, false, without({Format::L8}), Format::X8R8G8B8},
        {"no A8L8", Format::A8L8, false, without({Format::A8L8}), Format::A8R8G8B8},
        {"no colour format", Format::A8R8G8B8, false, {}, Format::Unknown},
        {"no colour format either", Format::X8R8G8B8, false, {}, Format::Unknown},
        {"nothing at all", Format::A8, false, {}, Format::Unknown},
        {"a format of its own", Format::R5G6B5, false, {}, Format::R5G6B5},
    };
    for (const Case& c : cases) {
        const auto supported = [&c](Format f) { return c.supported.contains(f); };
        EXPECT_EQ(ChooseTextureFormat(c.requested, c.alphaTextures, supported), c.expected) << c.name;
    }
}

// --- sharing -------------------------------------------------------------------------

class CountedTexture : public TVTexture {
public:
    // The flag lives outside the object because it is read after the object is gone, so the
    // caller's bool has to outlive the texture.
    explicit CountedTexture(bool& freed) : TVTexture(nullptr), m_freed(freed) {}
    ~CountedTexture() override { m_freed = true; }

private:
    bool& m_freed;
};

TEST(TextureSharing, TheLastReleaseFreesTheTexture)
{
    bool freed = false;
    // Must not be deleted by hand or put into a smart pointer that deletes: the Release that
    // brings the count to 0 does it.
    auto* texture = new CountedTexture(freed);  // the count owns it from here
    EXPECT_EQ(texture->RefCount(), 1);
    EXPECT_EQ(AddRef(texture), 2);
    {
        // The holder takes a reference of its own and gives it back at the end of the scope: the
        // count goes from 2 to 3 and back to 2, so the next Release returns 1.
        TVTextureRef<> holder(texture);
        EXPECT_EQ(texture->RefCount(), 3);
    }
    EXPECT_EQ(Release(texture), 1);
    EXPECT_FALSE(freed);
    // After this call the pointer dangles; only the flag may be looked at.
    EXPECT_EQ(Release(texture), 0);
    EXPECT_TRUE(freed);
    // Null is accepted by both calls and counts as 0, so callers need not check first.
    EXPECT_EQ(AddRef(static_cast<TVTexture*>(nullptr)), 0);
    EXPECT_EQ(Release(static_cast<TVTexture*>(nullptr)), 0);
}

// --- upload, read back through the device -------------------------------------------

std::vector<std::byte> TgaOf(std::uint8_t descriptor, const std::array<std::uint32_t, 4>& pixels)
{
    testkit::TgaPicture p;
    // Tells the decoder where the first row lies and how many alpha bits a pixel has, so the same
    // pixel words can give a picture with or without alpha.
    p.descriptor = descriptor;
    p.width = 2;
    p.height = 2;
    p.pixels.assign(pixels.begin(), pixels.end());
    return testkit::WriteTga(p);
}

// Four texels of B, G, R, A.
constexpr std::array<std::array<std::uint8_t, 4>, 4> kTexels = {{
    {10, 20, 30, 40},
    {200, 150, 100, 255},
    {0, 0, 255, 128},
    {255, 255, 255, 0},
}};

std::array<std::uint32_t, 4> TgaPixels()
{
    std::array<std::uint32_t, 4> out{};
    // Goes through the same table the expected values are built from, so the file and the
    // expectation cannot drift apart.
    for (std::size_t i = 0; i < 4; ++i)
        out[i] = TgaBgra(kTexels[i][0], kTexels[i][1], kTexels[i][2], kTexels[i][3]);
    return out;
}

std::uint32_t Argb(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b)
{
    // Matches the words read back from an A8R8G8B8 surface. Nothing is masked, so each argument
    // has to be 0 to 255; Argb(40, 30, 20, 10) gives 0x281E140A.
    return a << 24 | r << 16 | g << 8 | b;
}

// Uses the converter's own formula, so the upload tests check that grey values arrive in the right
// place, not which weights they are made with.
std::uint8_t LumOf(std::size_t i) { return Luminance(kTexels[i][0], kTexels[i][1], kTexels[i][2]); }

class TextureUploadTest : public testing::RenderDeviceTest {
protected:
    // Draws the texture over a whole A8R8G8B8 target (the back buffer keeps
    // no alpha) with point sampling and reads the centres of its four
    // quarters: the four texels of a 2 x 2 texture.
    std::array<std::uint32_t, 4> Sample(const TVTexture& texture)
    {
        // Each texel of a 2 x 2 texture covers 32 x 32 pixels. The points read lie 16 pixels from
        // the nearest texel border, so a half-pixel shift in rasterising cannot change the result.
        constexpr std::uint32_t kSide = 64;
        gfx::Device& d = device();
        auto target = d.CreateTexture(kSide, kSide, 1, gfx::Usage::RenderTarget, Format::A8R8G8B8, gfx::Pool::Default);
        d.SetRenderTarget(0, target->GetSurfaceLevel(0));
        // The back buffer's depth surface is smaller than the target.
        gfx::Surface* const depth = d.GetDepthStencilSurface();
        // Taken off for the draw only; the pointer saved above is put back once the target is gone
        // again.
        d.SetDepthStencilSurface(nullptr);
        // Lighting, culling, depth testing and blending are turned off so that nothing but the
        // texture decides what lands in the target.
        d.SetRenderState(gfx::RenderState::Lighting, 0);
        d.SetRenderState(gfx::RenderState::CullMode, gfx::Value(gfx::Cull::None));
        d.SetRenderState(gfx::RenderState::ZEnable, 0);
        d.SetRenderState(gfx::RenderState::AlphaBlendEnable, 0);
        // Colour and alpha are both taken straight from the texture. Multiplying with a vertex
        // colour, which these vertices do not have, could alter the bytes under test.
        d.SetTextureStageState(0, gfx::TextureStageState::ColorOp, gfx::Value(gfx::TextureOp::SelectArg1));
        d.SetTextureStageState(0, gfx::TextureStageState::ColorArg1, gfx::TextureArg::Texture);
        d.SetTextureStageState(0, gfx::TextureStageState::AlphaOp, gfx::Value(gfx::TextureOp::SelectArg1));
        d.SetTextureStageState(0, gfx::TextureStageState::AlphaArg1, gfx::TextureArg::Texture);
        // With linear filtering the neighbouring texels would mix, and exact comparison would
        // fail.
        d.SetSamplerState(0, gfx::SamplerState::MinFilter, gfx::Value(gfx::TextureFilter::Point));
        d.SetSamplerState(0, gfx::SamplerState::MagFilter, gfx::Value(gfx::TextureFilter::Point));
        // The offsets have to follow the Vertex struct below: three floats of position take 12
        // bytes, so the texture coordinates start at 12.
        const gfx::VertexElement elements[] = {
            {0, 0, gfx::DeclType::Float3, gfx::DeclMethod::Default, gfx::DeclUsage::Position, 0},
            {0, 12, gfx::DeclType::Float2, gfx::DeclMethod::Default, gfx::DeclUsage::TexCoord, 0},
        };
        auto declaration = d.CreateVertexDeclaration(elements);
        d.SetVertexDeclaration(declaration.get());
        texture.Bind(0);
        struct Vertex {
            float x, y, z, u, v;
        };
        // Covers the whole of clip space. The top edge, y = 1, has v = 0, so the first row of the
        // texture ends up at the top of the target.
        const Vertex strip[] = {{-1, 1, 0.5f, 0, 0}, {1, 1, 0.5f, 1, 0}, {-1, -1, 0.5f, 0, 1}, {1, -1, 0.5f, 1, 1}};
        EXPECT_TRUE(d.DrawPrimitiveUP(gfx::PrimitiveType::TriangleStrip, 2, strip, sizeof(Vertex)));
        std::vector<std::uint32_t> texels(kSide * kSide);
        // The size is given in bytes and the pitch is 64 * 4 = 256, so the rows lie without gaps
        // and a pixel is found at y * kSide + x.
        EXPECT_TRUE(d.ReadSurface(target->GetSurfaceLevel(0),
                                  {reinterpret_cast<std::byte*>(texels.data()), texels.size() * 4}, kSide * 4));
        // The target goes before the depth surface comes back, since that surface is too small to
        // be paired with it. The declaration is unset as well, because both objects are locals
        // that end with this function.
        d.SetRenderTarget(0, nullptr);
        d.SetDepthStencilSurface(depth);
        d.SetVertexDeclaration(nullptr);
        const auto at = [&texels](std::uint32_t x, std::uint32_t y) { return texels[y * kSide + x]; };
        // Reads (16, 16), (48, 16), (16, 48) and (48, 48): left to right, then top to bottom, the
        // same order as kTexels.
        return {at(kSide / 4, kSide / 4), at(3 * kSide / 4, kSide / 4), at(kSide / 4, 3 * kSide / 4),
                at(3 * kSide / 4, 3 * kSide / 4)};
    }

    void SetUp() override
    {
        RenderDeviceTest::SetUp();
        // If the base set-up skipped or failed there may be no device to hand to the context.
        if (IsSkipped() || HasFatalFailure())
            return;
        context.device = &device();
    }

    LogCapture log;
    TVTextureContext context;
};

TEST_F(TextureUploadTest, PicturesReachTheDeviceInTheFormatTheirChannelsAskFor)
{
    // The two files carry the same pixel bytes. Descriptor 0x28 declares 8 alpha bits and 0x20
    // declares none; both put the first row at the top, so texel i of the table is texel i of the
    // picture.
    const auto bgra = TgaOf(0x28, TgaPixels());
    const auto bgrx = TgaOf(0x20, TgaPixels());
    // A grey ramp colour map: the decoder keeps one byte a pixel.
    testkit::TgaPicture ramp;
    // Type 1 is a colour-mapped TGA. Entry i of the map is the grey i, i, i, so the indices 0, 90,
    // 180 and 255 are also the grey levels expected back.
    ramp.imageType = 1;
    ramp.pixelDepth = 8;
    ramp.descriptor = 0x20;
    ramp.width = ramp.height = 2;
    ramp.colourMapped = true;
    for (std::uint32_t i = 0; i < 256; ++i)
        ramp.colourMap.push_back(i << 16 | i << 8 | i);
    ramp.pixels = {0, 90, 180, 255};
    testkit::PngPicture greyAlpha;
    greyAlpha.width = greyAlpha.height = 2;
    // Colour type 4 is grey with alpha in PNG, so the row bytes are pairs: 11, 22 is grey 11 with
    // alpha 22.
    greyAlpha.colourType = 4;
    greyAlpha.rows = {11, 22, 33, 44, 55, 66, 77, 88};
    testkit::JpegPicture jpeg;
    // A single flat colour gives the lossy coding no edges to blur, so a small tolerance is enough
    // for the comparison.
    jpeg.width = jpeg.height = 16;
    for (int i = 0; i < 16 * 16; ++i)
        jpeg.samples.insert(jpeg.samples.end(), {200, 100, 50});

    std::array<std::uint32_t, 4> argb{}, xrgb{}, alpha{}, grey{}, lumAlpha{};
    // What sampling should give for each kind of format. Missing alpha reads as 255, A8 reads as
    // black with its alpha, and a luminance is repeated in red, green and blue. For the first
    // texel, argb is Argb(40, 30, 20, 10) and alpha is Argb(40, 0, 0, 0).
    for (std::size_t i = 0; i < 4; ++i) {
        const auto& t = kTexels[i];
        argb[i] = Argb(t[3], t[2], t[1], t[0]);
        xrgb[i] = Argb(255, t[2], t[1], t[0]);
        alpha[i] = Argb(t[3], 0, 0, 0);
        grey[i] = Argb(255, LumOf(i), LumOf(i), LumOf(i));
        lumAlpha[i] = Argb(t[3], LumOf(i), LumOf(i), LumOf(i));
    }
    const std::uint32_t jpegColour = Argb(255, 200, 100, 50);

    struct Case {
        const char* name;
        std::vector<std::byte> file;
        TVPictureType type;
        TVChannelMode mode;
        std::optional<Format> givenFormat;  // LoadWithFormat
        bool alphaTextures;
        Format expected;
        std::array<std::uint32_t, 4> texels;
        int tolerance;
    };
    constexpr TVPictureType kTga = TVPictureType::Tga;
    constexpr TVChannelMode kAsPicture = TVChannelMode::AsPicture;
    // In "alpha textures wanted" the texture gains an alpha channel but the picture has none, so
    // the expected alpha is 255 and not the spare fourth byte of the file, which is 40 for the
    // first texel.
    const Case cases[] = {
        {"colour with alpha", bgra, kTga, kAsPicture, {}, false, Format::A8R8G8B8, argb, 0},
        {"colour without alpha", bgrx, kTga, kAsPicture, {}, false, Format::X8R8G8B8, xrgb, 0},
        {"alpha textures wanted", bgrx, kTga, kAsPicture, {}, true, Format::A8R8G8B8, xrgb, 0},
        {"alpha only", bgra, kTga, TVChannelMode::AlphaOnly, {}, false, Format::A8, alpha, 0},
        {"grey only", bgra, kTga, TVChannelMode::GreyOnly, {}, false, Format::L8, grey, 0},
        {"one channel", testkit::WriteTga(ramp), kTga, kAsPicture, {}, false, Format::L8,
         {Argb(255, 0, 0, 0), Argb(255, 90, 90, 90), Argb(255, 180, 180, 180), Argb(255, 255, 255, 255)}, 0},
        {"grey and alpha", testkit::WritePng(greyAlpha), TVPictureType::Png, kAsPicture, {}, false,
         Format::A8L8, {Argb(22, 11, 11, 11), Argb(44, 33, 33, 33), Argb(66, 55, 55, 55), Argb(88, 77, 77, 77)}, 0},
        {"a format given", bgra, kTga, kAsPicture, Format::A8L8, false, Format::A8L8,
         lumAlpha, 0},
        {"jpeg", testkit::WriteJpeg(jpeg), TVPictureType::Jpeg, kAsPicture, {}, false, Format::X8R8G8B8,
         {jpegColour, jpegColour, jpegColour, jpegColour}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stops at a writer that produced nothing, which would otherwise look like a decoder
        // failure.
        ASSERT_FALSE(c.file.empty());
        context.alphaTextures = c.alphaTextures;
        TVImageTexture texture(context);
        TVStream stream = TVStream::FromBytes(c.file, c.name);
        const auto type = static_cast<std::uint32_t>(c.type);
        // A given format takes the LoadWithFormat path, where the mode of the case is not passed
        // on.
        ASSERT_TRUE(c.givenFormat ? texture.LoadWithFormat(stream, c.file.size(), *c.givenFormat, type)
                                  : texture.LoadFromStream(stream, c.file.size(), c.mode, type));
        // The load has to use up the whole claimed size, even if the decoder needs fewer bytes, so
        // that whatever follows in a stream can be read.
        EXPECT_TRUE(stream.AtEnd());
        EXPECT_EQ(texture.Format(), c.expected);
        EXPECT_EQ(texture.DeviceTexture()->GetFormat(), c.expected);
        EXPECT_EQ(texture.BytesPerPixel(), gfx::BytesPerPixel(c.expected));
        EXPECT_EQ(texture.BitsPerPixel(), 8 * gfx::BytesPerPixel(c.expected));
        EXPECT_EQ(texture.AlphaFlag(), gfx::HasAlpha(c.expected) ? 1 : 0);
        const auto sampled = Sample(texture);
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_TRUE(testing::NearArgb(sampled[i], c.texels[i], c.tolerance)) << "texel " << i;
    }
}

TEST_F(TextureUploadTest, BlankTexturesTakeTheChosenFormatOrStayEmpty)
{
    TVImageTexture texture(context);
    ASSERT_TRUE(texture.CreateBlank(16, 8, Format::A8));
    EXPECT_EQ(texture.Width(), 16u);
    EXPECT_EQ(texture.Height(), 8u);
    EXPECT_EQ(texture.Format(), Format::A8);
    EXPECT_EQ(texture.AlphaFlag(), 1);
    // Changed after the texture was constructed and still obeyed by the next CreateBlank: the
    // texture refers to the context and does not keep the old setting, so the context has to
    // outlive it.
    context.alphaTextures = true;
    ASSERT_TRUE(texture.CreateBlank(4, 4, Format::X8R8G8B8));
    EXPECT_EQ(texture.Format(), Format::A8R8G8B8);
    // A failure leaves nothing of the texture before it.
    EXPECT_FALSE(texture.CreateBlank(0, 4, Format::A8R8G8B8));
    // The texture held a valid 4 x 4 image before the failed call. Its size and format are gone as
    // well, so no caller can take the old values for current ones.
    EXPECT_EQ(texture.DeviceTexture(), nullptr);
    EXPECT_EQ(texture.Width(), 0u);
    EXPECT_EQ(texture.Format(), Format::Unknown);
}

TEST_F(TextureUploadTest, ALockedTextureIsNotBoundAndAnEmptyOneClearsTheStage)
{
    TVImageTexture texture(context);
    ASSERT_TRUE(texture.CreateBlank(4, 4, Format::A8R8G8B8));
    gfx::LockedRect locked;
    ASSERT_TRUE(texture.Lock(locked, gfx::Lock::None));
    EXPECT_TRUE(texture.IsLocked());
    // Locks do not nest: the second attempt fails and the first stays in force, so a single Unlock
    // is enough below.
    EXPECT_FALSE(texture.Lock(locked, gfx::Lock::None));
    texture.Bind(0);
    EXPECT_EQ(device().GetTexture(0), nullptr);
    texture.Unlock();
    texture.Bind(0);
    EXPECT_EQ(device().GetTexture(0), texture.DeviceTexture());

    TVImageTexture empty(context);
    // Stage 0 still holds the texture bound just before, so the null below shows that binding an
    // empty texture actively clears the stage.
    empty.Bind(0);
    EXPECT_EQ(device().GetTexture(0), nullptr);
    EXPECT_FALSE(empty.Lock(locked, gfx::Lock::None));
    empty.Unlock();  // harmless
}

TEST_F(TextureUploadTest, GetInfoLocksLevelZeroForReadingUntilReload)
{
    const auto file = TgaOf(0x28, TgaPixels());
    TVImageTexture texture(context);
    TVStream stream = TVStream::FromBytes(file, "info.tga");
    // The numeric picture type 4 is the one that the format word "TGA" maps to.
    ASSERT_TRUE(texture.LoadFromStream(stream, file.size(), TVChannelMode::AsPicture, 4));
    TVTextureInfo info;
    ASSERT_TRUE(texture.GetInfo(info));
    EXPECT_EQ(info.width, 2u);
    EXPECT_EQ(info.height, 2u);
    EXPECT_EQ(info.format, Format::A8R8G8B8);
    EXPECT_EQ(info.bytesPerPixel, 4);
    // Two texels of 4 bytes need at least 8, but the device may pad its rows. That is why the loop
    // below steps by info.pitch and not by the width.
    EXPECT_GE(info.pitch, 8);
    EXPECT_FALSE(info.mipmapped);
    // Row 1, x 0, b 2 reads bits[pitch + 2] and expects kTexels[2][2], which is 255: the bytes lie
    // as B, G, R, A.
    for (std::size_t row = 0; row < 2; ++row)
        for (std::size_t x = 0; x < 2; ++x)
            for (std::size_t b = 0; b < 4; ++b)
                EXPECT_EQ(std::to_integer<std::uint8_t>(info.bits[row * info.pitch + x * 4 + b]),
                          kTexels[row * 2 + x][b]);
    TVTextureInfo again;
    // GetInfo needs the lock for itself, so it fails while an earlier one is still open.
    EXPECT_FALSE(texture.GetInfo(again));
    texture.Bind(1);
    EXPECT_EQ(device().GetTexture(1), nullptr);
    texture.Reload();
    EXPECT_FALSE(texture.IsLocked());
    EXPECT_TRUE(texture.GetInfo(again));
    // Ends the lock of the second GetInfo before the texture is destroyed.
    texture.Reload();
}

TEST_F(TextureUploadTest, PicturesThatCannotBeUploadedAreLoggedAndLeaveTheTextureEmpty)
{
    const auto good = TgaOf(0x28, TgaPixels());
    std::vector<std::byte> damaged = good;
    // Byte 2 of a TGA header is the image type; the rest of the file stays valid, so only this can
    // be what makes decoding fail.
    damaged[2] = std::byte{7};  // an image type the decoder lacks
    struct Case {
        const char* name;
        std::vector<std::byte> file;
        std::uint64_t size;
        std::uint32_t type;
        std::string logged;
        bool passedOver;  // the stream moves past the claimed size
    };
    // A picture that is complete in the stream but unusable is passed over, so reading can go on
    // behind it. A claim one byte longer than the stream cannot be honoured, and the position
    // stays at 0. Except for the unknown type, the log is expected to hold the stream's name.
    const Case cases[] = {
        {"unknown-type", good, good.size(), 3, "unknown picture type 3", true},
        {"damaged", damaged, damaged.size(), 4, "damaged", true},
        {"longer-than-the-stream", good, good.size() + 1, 4, "longer-than-the-stream", false},
        {"cut-short", std::vector<std::byte>(good.begin(), good.begin() + 20), 20, 4, "cut-short", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TVImageTexture texture(context);
        // Starts from a filled texture, so the checks below show that a failed load drops the old
        // contents and does not merely leave an empty texture empty.
        ASSERT_TRUE(texture.CreateBlank(4, 4, Format::A8R8G8B8));
        TVStream stream = TVStream::FromBytes(c.file, c.name);
        EXPECT_FALSE(texture.LoadFromStream(stream, c.size, TVChannelMode::AsPicture, c.type));
        EXPECT_EQ(texture.DeviceTexture(), nullptr);
        EXPECT_EQ(texture.Width(), 0u);
        EXPECT_EQ(stream.Position(), c.passedOver ? c.size : 0u);
        EXPECT_TRUE(log.ErrorLogged(c.logged));
    }

    // Pixels that do not fill the picture the info describes.
    TVImageTexture texture(context);
    // A 2 x 2 Bgra picture needs 2 * 2 * 4 = 16 bytes. Seven are too few, and Upload has to refuse
    // them before it reads past the end.
    const std::vector<std::byte> pixels(7);
    EXPECT_FALSE(texture.Upload({2, 2, 32, 1, TVImageFormat::Bgra}, pixels, Format::A8R8G8B8, "short-pixels"));
    EXPECT_EQ(texture.DeviceTexture(), nullptr);
    EXPECT_TRUE(log.ErrorLogged("short-pixels"));
}

TEST(TextureWithoutDevice, PicturesDecodeButNoTextureIsMade)
{
    // The device pointer is never set, so the texture has nothing to create a device texture with.
    TVTextureContext context;
    TVImageTexture texture(context);
    const auto file = TgaOf(0x28, TgaPixels());
    TVStream stream = TVStream::FromBytes(file, "no-device.tga");
    EXPECT_FALSE(texture.LoadFromStream(stream, file.size(), TVChannelMode::AsPicture, 4));
    // The picture is consumed although the load reports failure, so a stream of several objects
    // stays in step without a device.
    EXPECT_TRUE(stream.AtEnd());
    EXPECT_FALSE(texture.CreateBlank(4, 4, Format::A8));
    texture.Bind(0);  // harmless
}

}  // namespace
}  // namespace vt
