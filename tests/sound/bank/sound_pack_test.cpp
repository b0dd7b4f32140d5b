/*
 * Checks that ReadSoundPack gives back what testkit::WriteSoundPack wrote and refuses damaged
 * packs. Each test builds a pack in memory; two of them then cut it short, overwrite fields or
 * splice records, and Read sends the bytes through a TVStream and checks whether a result came
 * back. The patch offsets are plain sums over the layout the writer uses by default, so a change
 * to that layout has to be carried into them.
 */
#include "sound/bank/sound_pack.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/sound/sound_test_fixture.h"

namespace vt {
namespace {

const std::vector<testkit::SoundPackEntry> kEntries = {
    {"w1_z01_n010", {"w1_z01_n010", "w1_common"}},
    {"seq_music", {"seq_music"}},
    {"empty", {}},
};

// A refused pack comes back as an empty vector, so callers check the size before they index into
// it.
std::vector<TVSoundPackEntry> Read(const std::vector<std::byte>& bytes, bool expectOk = true)
{
    TVStream stream = TVStream::FromBytes(bytes, "pack.sp0");
    auto entries = ReadSoundPack(stream);
    EXPECT_EQ(entries.has_value(), expectOk);
    return entries.value_or(std::vector<TVSoundPackEntry>{});
}

TEST(SoundPack, ReadsBothLayouts)
{
    for (std::uint32_t version : {0u, kSoundPackVersion100000}) {
        auto entries = Read(testkit::WriteSoundPack(kEntries, version));
        ASSERT_EQ(entries.size(), 3u) << version;
        EXPECT_EQ(entries[0].name, "w1_z01_n010");
        EXPECT_EQ(entries[0].banks, (std::vector<std::string>{"w1_z01_n010", "w1_common"}));
        EXPECT_EQ(entries[1].banks, (std::vector<std::string>{"seq_music"}));
        EXPECT_TRUE(entries[2].banks.empty());
    }
}

TEST(SoundPack, MalformedIndexIsAClearError)
{
    soundtest::LogCapture log;
    const auto bytes = testkit::WriteSoundPack(kEntries);
    for (std::size_t n = 0; n < bytes.size(); ++n)
        Read({bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n)}, false);

    // Works on a fresh copy each time, so a case carries one wrong field and not the damage of
    // earlier cases.
    auto patched = [&](std::size_t at, std::uint32_t value) {
        auto copy = bytes;
        std::memcpy(copy.data() + at, &value, 4);
        return copy;
    };
    const std::size_t tableAt = 4 + 52;
    const std::size_t countAt = 4 + 52 + 8 + 36 + 4;
    const std::size_t table = 4 + 52 + 8 + 36 + 8;
    // The value sits just below the 32-bit limit: adding 56 to it in 32 bits would wrap round to
    // 40, which lies inside the file.
    Read(patched(tableAt, 0xFFFFFFF0u), false);           // table past the end
    Read(patched(countAt, 0x10000000u), false);           // more entries than bytes
    Read(patched(table + 72, 0x7FFFFFFFu), false);        // a bank list past the end
    Read(patched(table + 76, 0x01000000u), false);        // a bank count beyond the list
    EXPECT_NE(log.Text().find("Error loading sound pack"), std::string::npos);
}

TEST(SoundPack, SharedListsCannotMultiplyWithoutBound)
{
    // Thousands of entries naming one long list: refused before it piles up.
    std::vector<testkit::SoundPackEntry> entries;
    std::vector<std::string> banks(4000, "bank");
    entries.push_back({"w1_z01_n010", banks});
    auto bytes = testkit::WriteSoundPack(entries);
    // Copies of the first entry record all pointing at the same list.
    const std::size_t table = 4 + 52 + 8 + 36 + 8;
    const std::size_t countAt = table - 4;
    std::vector<std::byte> record(bytes.begin() + table, bytes.begin() + table + 80);
    const std::uint32_t copies = 200;
    std::vector<std::byte> grown(bytes.begin(), bytes.begin() + table);
    for (std::uint32_t i = 0; i < copies; ++i)
        grown.insert(grown.end(), record.begin(), record.end());
    // The list now lies after the copies; move every record's list offset.
    const auto list = static_cast<std::uint32_t>(copies * 80);
    // List offsets count from the start of the table: 200 records of 80 bytes put the list at
    // 16000, which is byte 16108 of the file.
    for (std::uint32_t i = 0; i < copies; ++i)
        std::memcpy(grown.data() + table + i * 80 + 72, &list, 4);
    grown.insert(grown.end(), bytes.begin() + table + 80, bytes.end());
    std::memcpy(grown.data() + countAt, &copies, 4);
    // Accepting this would turn one stored list into 200 x 4000 = 800000 names.
    Read(grown, false);
}

}  // namespace
}  // namespace vt
