// Damaged, truncated and lying pictures of every type: each is a logged error
// that leaves no pixels, never a crash or a huge allocation.
#include <gtest/gtest.h>

#include <zlib.h>

#include "core/log.h"
#include "render/image/image_composite.h"
#include "render/image/image_decoder.h"
#include "render/image/image_jpeg.h"
#include "render/image/image_loader.h"
#include "testkit/image_writer.h"
#include "testkit/support/temp_dir.h"

namespace vt {
namespace {

using Bytes = std::vector<std::uint8_t>;
using File = std::vector<std::byte>;

// Each test gets a fresh log in its own temporary directory, because the checks read the log back
// as text. The format tests build a good file, spoil copies of it in one respect at a time, and
// hand the copies to ExpectRejected.
class MalformedPicture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes gtest skip the test body, so the log checks never run without
        // a log.
        ASSERT_TRUE(TVLog::Open(dir.Path()));
        TVLog::SetLevel(3);
    }
    // TearDown runs before the fixture's members are destroyed, so the log is closed while dir
    // still exists.
    void TearDown() override { TVLog::Close(); }
    static std::string LogText() { return testkit::ReadFileText(TVLog::FilePath()); }
    // Whether an error line names the stream.
    static bool ErrorLogged(const std::string& name)
    {
        std::string text = LogText();
        for (std::size_t at = text.find("ERROR: "); at != std::string::npos; at = text.find("ERROR: ", at + 1)) {
            // On a last line without a newline, end is npos and substr clamps the length to the
            // rest of the text. Searching only up to the line's end keeps a name in a later line
            // of another level from counting.
            std::size_t end = text.find('\n', at);
            if (text.substr(at, end - at).find(name) != std::string::npos)
                return true;
        }
        return false;
    }

    struct Case {
        const char* what;
        File file;
    };
    // A rejected load must return false, leave a size of 0 and a default TVImageInfo, and log an
    // error naming the stream. Each case gets a new decoder, so nothing carries over from the one
    // before.
    void ExpectRejected(TVPictureType type, const std::vector<Case>& cases)
    {
        for (std::size_t i = 0; i < cases.size(); ++i) {
            // The index ties a log line to its case. A name ending in "-1" is also found inside
            // one ending in "-10", which does no harm because the cases run in ascending order and
            // "-1" is checked before "-10" is logged.
            std::string name = "malformed-" + std::to_string(static_cast<unsigned>(type)) + "-" + std::to_string(i);
            TVStream stream = TVStream::FromBytes(cases[i].file, name);
            auto decoder = CreateImageDecoder(type);
            EXPECT_FALSE(decoder->LoadFromStream(stream, cases[i].file.size())) << cases[i].what;
            EXPECT_EQ(decoder->Size(), 0u) << cases[i].what;
            EXPECT_EQ(decoder->GetInfo(), TVImageInfo{}) << cases[i].what;
            EXPECT_TRUE(ErrorLogged(name)) << cases[i].what;
        }
    }

    testkit::TempDir dir;
};

// Takes the file by value, so the caller's copy stays whole. It only shortens: a size beyond the
// end leaves the file as it is.
File Cut(File file, std::size_t size)
{
    file.resize(std::min(file.size(), size));
    return file;
}

// The same bytes on every run: 11, 48, 85 and so on, modulo 256. They begin with neither the PNG
// signature nor a JPEG start marker.
File Garbage(std::size_t size)
{
    File file(size);
    for (std::size_t i = 0; i < size; ++i)
        file[i] = std::byte{static_cast<std::uint8_t>(i * 37 + 11)};
    return file;
}

// Stores the low byte first, as TGA does: 0x1234 becomes 34 12. An offset past the end makes at()
// throw, which fails the test instead of writing outside the file.
void PutU16(File& f, std::size_t at, std::uint16_t v)
{
    f.at(at) = std::byte{static_cast<std::uint8_t>(v)};
    f.at(at + 1) = std::byte{static_cast<std::uint8_t>(v >> 8)};
}

void PutU32(File& f, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        f.at(at + i) = std::byte{static_cast<std::uint8_t>(v >> (8 * i))};
}

// PNG numbers have the high byte first, so the shifts run 24, 16, 8, 0, the reverse of PutU32.
void PutU32BigEndian(File& f, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        f.at(at + i) = std::byte{static_cast<std::uint8_t>(v >> (24 - 8 * i))};
}

testkit::TgaPicture SmallTga()
{
    testkit::TgaPicture p;
    p.width = p.height = 4;
    p.pixels.assign(16, testkit::TgaBgra(1, 2, 3, 4));
    return p;
}

TEST_F(MalformedPicture, Tga)
{
    File good = testkit::WriteTga(SmallTga());
    // A TGA header takes 18 bytes, with the width at offset 12 and the height at 14. The 64 bytes
    // kept after it are 16 pixels of four bytes, while the header goes on to claim over four
    // thousand million pixels.
    File huge = Cut(good, 18 + 64);
    PutU16(huge, 12, 65535);
    PutU16(huge, 14, 65535);
    // Only the header is left. Byte 1 announces a colour map, offset 5 holds its length and byte 7
    // the bits per entry, so the map claims 65535 x 3 = 196605 bytes of which none exist.
    File hugeMap = Cut(good, 18);
    hugeMap.at(1) = std::byte{1};
    PutU16(hugeMap, 5, 65535);
    hugeMap.at(7) = std::byte{24};
    auto type = [&](std::uint8_t imageType, std::uint8_t depth) {
        testkit::TgaPicture p = SmallTga();
        p.imageType = imageType;
        p.pixelDepth = depth;
        return testkit::WriteTga(p);
    };
    testkit::TgaPicture byteMap = SmallTga();
    byteMap.imageType = 1;
    byteMap.pixelDepth = 8;
    byteMap.colourMapped = true;
    byteMap.colourMapEntryBits = 8;
    byteMap.colourMap = {1, 2};
    File zeroWidth = good;
    PutU16(zeroWidth, 12, 0);
    // Byte 0 is the length of the id that follows the header, so the pixels would have to start at
    // 18 + 255 = 273.
    File longId = good;
    longId.at(0) = std::byte{255};
    ExpectRejected(TVPictureType::Tga, {
        {"empty", {}},
        {"truncated header", Cut(good, 10)},
        {"one pixel byte short", Cut(good, good.size() - 1)},
        {"65535 x 65535 over 64 bytes", huge},
        {"a colour map longer than the file", hugeMap},
        {"run-length true colour", type(10, 32)},
        {"uncompressed grey", type(3, 8)},
        {"true colour of 8 bits", type(2, 8)},
        {"colour-mapped of 24 bits", type(1, 24)},
        {"one-byte map entries", testkit::WriteTga(byteMap)},
        {"zero width", zeroWidth},
        {"an image id past the end", longId},
    });
}

// Rewrites IHDR's width and height and its CRC, so only the size lies.
File PngWithSize(File file, std::uint32_t width, std::uint32_t height)
{
    PutU32BigEndian(file, 16, width);
    PutU32BigEndian(file, 20, height);
    // The CRC covers the chunk type and its 13 data bytes, 4 + 13 = 17 bytes from offset 12, and
    // is stored right behind them at 29. Without renewing it, a decoder could refuse the file for
    // the checksum and never look at the size.
    auto crc = crc32(0, reinterpret_cast<const Bytef*>(file.data() + 12), 17);
    PutU32BigEndian(file, 29, static_cast<std::uint32_t>(crc));
    return file;
}

TEST_F(MalformedPicture, Png)
{
    testkit::PngPicture p;
    p.colourType = 6;
    p.width = p.height = 16;
    p.rows = testkit::GradientSamples(16, 16, 4);
    File good = testkit::WritePng(p);
    ASSERT_FALSE(good.empty());
    File badCrc = good;
    // Byte 20 is the top byte of the height, so 16 turns into 16777232 while the stored CRC still
    // belongs to the old header.
    badCrc.at(20) ^= std::byte{1};
    // The end chunk is 12 bytes long: length, type and CRC, with no data. Cutting exactly that
    // leaves all the pixel data in place and still has to fail.
    ExpectRejected(TVPictureType::Png, {
        {"empty", {}},
        {"not a PNG", Garbage(200)},
        {"signature only", Cut(good, 8)},
        {"truncated in the pixels", Cut(good, good.size() / 2)},
        {"without its end chunk", Cut(good, good.size() - 12)},
        {"damaged header CRC", badCrc},
        {"65535 x 65535 over a few bytes", PngWithSize(good, 65535, 65535)},
        {"8000 x 8000 over a few bytes", PngWithSize(good, 8000, 8000)},
        {"wider than the limit", PngWithSize(good, kMaxImageSide + 1, 1)},
        {"taller than the pixel data", PngWithSize(good, 16, 200)},
    });
}

// Rewrites the frame header's height and width.
File JpegWithSize(File file, std::uint16_t width, std::uint16_t height)
{
    // The scan starts behind the two-byte start marker and stops at the first baseline (C0) or
    // progressive (C2) frame header. After the marker come two length bytes and one precision
    // byte, which puts the height at i + 5 and the width at i + 7, high byte first. The bound
    // keeps i + 8 inside the file, and a file without such a marker comes back unchanged.
    for (std::size_t i = 2; i + 9 < file.size(); ++i)
        if (file[i] == std::byte{0xFF} && (file[i + 1] == std::byte{0xC0} || file[i + 1] == std::byte{0xC2})) {
            file[i + 5] = std::byte{static_cast<std::uint8_t>(height >> 8)};
            file[i + 6] = std::byte{static_cast<std::uint8_t>(height)};
            file[i + 7] = std::byte{static_cast<std::uint8_t>(width >> 8)};
            file[i + 8] = std::byte{static_cast<std::uint8_t>(width)};
            break;
        }
    return file;
}

TEST_F(MalformedPicture, Jpeg)
{
    testkit::JpegPicture p;
    p.width = p.height = 32;
    p.samples = testkit::GradientSamples(32, 32, 3);
    File good = testkit::WriteJpeg(p);
    p.progressive = true;
    File progressive = testkit::WriteJpeg(p);
    testkit::JpegPicture cmyk;
    cmyk.width = cmyk.height = 8;
    cmyk.components = 4;
    cmyk.samples = testkit::GradientSamples(8, 8, 4);
    ASSERT_FALSE(good.empty());
    ExpectRejected(TVPictureType::Jpeg, {
        {"empty", {}},
        {"not a JPEG", Garbage(300)},
        {"truncated in the pixels", Cut(good, good.size() / 2)},
        {"without its end marker", Cut(good, good.size() - 2)},
        {"progressive, truncated", Cut(progressive, progressive.size() * 2 / 3)},
        {"CMYK", testkit::WriteJpeg(cmyk)},
        {"65000 x 65000 over a few bytes", JpegWithSize(good, 65000, 65000)},
        {"taller than the pixel data", JpegWithSize(good, 32, 4000)},
    });
}

TEST_F(MalformedPicture, Composite)
{
    testkit::PngPicture grey;
    grey.colourType = 0;
    grey.width = grey.height = 2;
    grey.rows = {1, 2, 3, 4};
    File part = testkit::WritePng(grey);
    File good = testkit::WriteComposite(kCompositePartPng, part, kCompositePartPng, part, 2, 2);
    // Each call changes one little-endian field in a new copy of good. The cases use 8 and 12 for
    // the part formats, 16 and 20 for the part sizes, and 24 and 28 for width and height.
    auto with = [&](std::size_t at, std::uint32_t v) {
        File f = good;
        PutU32(f, at, v);
        return f;
    };
    // 4294967295 squared, times 4 bytes, does not fit even 64 bits, whereas 65536 x 65536 is
    // exactly 2^32 and becomes 0 in 32 bits. A size check done in too narrow a type would pass
    // either.
    File bothHuge = with(24, 0xFFFFFFFF);
    PutU32(bothHuge, 28, 0xFFFFFFFF);
    File overflow = with(24, 65536);
    PutU32(overflow, 28, 65536);
    // The colour part loses its last 5 bytes before the container is put together, so the damage
    // lies inside the PNG's end chunk.
    File damagedPart = testkit::WriteComposite(kCompositePartPng, Cut(part, part.size() - 5), kCompositePartPng,
                                               part, 2, 2);
    // A few bytes of two one-pixel parts that ask for a quarter of a
    // gigabyte, and a texture of that size.
    testkit::PngPicture dot;
    dot.colourType = 0;
    dot.width = dot.height = 1;
    dot.rows = {7};
    File dotPart = testkit::WritePng(dot);
    File tinyPartsHugeSize = testkit::WriteComposite(kCompositePartPng, dotPart, kCompositePartPng, dotPart, 8192, 8192);
    EXPECT_LT(tinyPartsHugeSize.size(), 200u);
    ExpectRejected(TVPictureType::Composite, {
        {"empty", {}},
        {"truncated header", Cut(good, 20)},
        {"colour size past the end", with(16, 0xFFFFFFF0)},
        {"alpha size past the end", with(20, static_cast<std::uint32_t>(part.size() + 1))},
        {"truncated alpha part", Cut(good, good.size() - 1)},
        {"unknown colour format", with(8, 11)},
        {"unknown alpha format", with(12, 0)},
        {"4294967295 x 4294967295", bothHuge},
        {"65536 x 65536 (x 4 overflows 32 bits)", overflow},
        {"damaged colour part", damagedPart},
        {"8192 x 8192 over two 1 x 1 parts", tinyPartsHugeSize},
    });
}

TEST_F(MalformedPicture, LoaderRejectsUnknownTypesLayoutsAndShortStreams)
{
    testkit::PngPicture grey;
    grey.colourType = 0;
    grey.width = grey.height = 1;
    grey.rows = {1};
    File png = testkit::WritePng(grey);
    struct LoaderCase {
        const char* name;
        std::uint64_t size;
        unsigned layout;
        std::uint32_t type;
        const char* words;
    } loaderCases[] = {
        {"type-3", png.size(), 1, 3, "unknown picture type 3"},
        {"type-99", png.size(), 1, 99, "unknown picture type 99"},
        {"layout-8", png.size(), 8, 0, "unknown pixel layout 8"},
        {"beyond-the-stream", png.size() + 1, 1, 0, "beyond-the-stream"},
    };
    for (const auto& c : loaderCases) {
        TVStream stream = TVStream::FromBytes(png, c.name);
        TVImageLoader loader;
        EXPECT_FALSE(loader.LoadFromStream(stream, c.size, static_cast<TVPixelLayout>(c.layout), c.type)) << c.name;
        EXPECT_TRUE(loader.Empty()) << c.name;
        // The log keeps growing over the cases, so each one needs words that no earlier case
        // writes.
        EXPECT_NE(LogText().find(c.words), std::string::npos) << c.name;
    }
}

TEST_F(MalformedPicture, BitmapRoutinesReportFailure)
{
    TVDecodedImage bitmap;
    TVStream garbage = TVStream::FromBytes(Garbage(100), "thumbnail-in");
    EXPECT_FALSE(LoadJpegToBitmap(garbage, bitmap));
    EXPECT_TRUE(ErrorLogged("thumbnail-in"));
    TVStreamWriter out;
    // The bitmap is the one the failed load was given, so this also checks that saving it is
    // refused and logged.
    EXPECT_FALSE(SaveBitmapAsJpeg(out, bitmap, 0, 90));
    EXPECT_NE(LogText().find("cannot be saved as JPEG"), std::string::npos);
}

}  // namespace
}  // namespace vt
