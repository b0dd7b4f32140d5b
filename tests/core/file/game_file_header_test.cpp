/*
 * Checks how ReadFileHeader takes the 8-byte tag and the 4-byte number at the start of a stream. A
 * table of byte sequences fixes both the result and the stream position, because a caller goes on
 * reading from there. A wrong tag gives no value, while a right tag with a cut number throws.
 */
#include "core/file/game_file_header.h"

#include <gtest/gtest.h>

#include "core/file/stream.h"
#include "testkit/m4b_writer.h"
#include "testkit/object_stream_writer.h"

namespace vt {
namespace {

TEST(GameFileHeaderTest, ReadsTheNumberAfterTheTagAndConsumesTheTagAlways)
{
    struct Case {
        const char* label;
        std::vector<std::byte> bytes;
        std::optional<std::int32_t> expected;
        std::uint64_t positionAfter;
    };
    auto header = [](std::int32_t value) {
        TVStreamWriter w;
        testkit::WriteGameFileHeader(w, value);
        w.WriteU32(0xDEADBEEF);  // the record that follows stays unread
        return w.Take();
    };
    // Flips one bit of the byte at the given index; indexes 0 and 7 are the two ends of the tag,
    // so a comparison that stops early or starts late shows.
    auto changed = [&](std::size_t at) {
        auto bytes = header(5);
        bytes[at] ^= std::byte{0x20};
        return bytes;
    };
    const std::vector<Case> cases = {
        {"version 5", header(5), 5, 12},
        {"type id 65", header(65), 65, 12},
        // -1 is a number like any other, not a bad signature.
        {"all bits set", header(-1), -1, 12},
        {"first byte differs", changed(0), std::nullopt, 8},
        {"last tag byte differs", changed(7), std::nullopt, 8},
        {"short stream", testkit::BytesOf("ruv/"), std::nullopt, 4},
        {"empty stream", {}, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        TVStream s = TVStream::FromBytes(c.bytes, "x.bin");
        EXPECT_EQ(ReadFileHeader(s), c.expected) << c.label;
        EXPECT_EQ(s.Position(), c.positionAfter) << c.label;
    }
}

TEST(GameFileHeaderTest, ATagWithoutItsNumberIsAStreamError)
{
    TVStream s = TVStream::FromText("ruv/b0-l\x05", "cut.bin");
    EXPECT_THROW(ReadFileHeader(s), TVStreamError);
}

}  // namespace
}  // namespace vt
