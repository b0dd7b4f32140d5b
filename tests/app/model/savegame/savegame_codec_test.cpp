/*
 * Checks the savegame codec in both directions, on fixtures from the testkit's writer. The central
 * demand is that bytes read into a TVSavegameFile and written again come back unchanged, with the
 * closing sum computed anew. Other tests patch single words or bytes at offsets worked out from
 * the fixture's contents and expect a TVStreamError from the reader; records that can't be stored
 * must get std::invalid_argument from the writer. The offsets rest on the fixed order of the
 * fields, so a change of layout has to be carried into GroupIndexOffset and the sums built on it.
 */
#include "app/model/savegame/savegame_codec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "core/file/stream.h"
#include "testkit/savegame_writer.h"

namespace vt {
namespace {

using testkit::SaveBool;
using testkit::SavegameContents;

// Also demands that nothing is left in the stream, so the closing sum and whatever follows it must
// have been taken in. The check is an EXPECT because ASSERT can't be used in a function that
// returns a value.
TVSavegameFile Read(const std::vector<std::byte>& bytes)
{
    TVStream s(bytes, "fixture.m4s");
    TVSavegameFile file = ReadSavegameFile(s);
    EXPECT_TRUE(s.AtEnd());
    return file;
}

// The memcpy allows any alignment, which is needed because names of any length shift the fields
// behind them. The bytes are taken in the host's order, and the caller must make sure that 4 of
// them lie at the offset.
std::uint32_t U32At(const std::vector<std::byte>& bytes, std::size_t at)
{
    std::uint32_t v;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

// Overwrites in place and never grows the vector. Negative numbers are passed as two's complement:
// 0xFFFFFFFF is read back as -1, 0xFFFFFFFE as -2.
void PutU32At(std::vector<std::byte>& bytes, std::size_t at, std::uint32_t v)
{
    std::memcpy(bytes.data() + at, &v, 4);
}

// Where the header's variable part ends: the fields up to the last group index.
std::size_t GroupIndexOffset(const SavegameContents& contents)
{
    // The result is where the index itself starts. With an empty title and no thumbnail that is
    // 160 in version 3 and 148 in version 1. The title counts double because its characters are
    // UTF-16 units.
    return 12 + 4 + 2 * contents.title.size() + 32 + 4 + contents.thumbnail.size() + 12 + 16 + 64 +
           (contents.version == 3 ? 8 + 4 + 4 : 4);
}

TEST(SavegameCodecTest, FixturesReadAndWriteBackByteForByte)
{
    SavegameContents withThumbnail = testkit::EveryTypeCodeSavegame();
    SavegameContents bigTitle = testkit::MinimalSavegame();
    // The character is one UTF-16 unit but two bytes in UTF-8, and 300 of them take 600 bytes, so
    // a length counted in the wrong unit or kept in one byte would show.
    bigTitle.title = std::u16string(300, u'\u00e9');
    const std::vector<std::pair<const char*, SavegameContents>> fixtures = {
        {"minimal", testkit::MinimalSavegame()},
        {"every type code", withThumbnail},
        {"journal pictures", testkit::JournalPicturesSavegame()},
        {"version 1", testkit::Version1Template()},
        {"start template", testkit::StartTemplate()},
        {"long title", bigTitle},
    };
    for (const auto& [name, contents] : fixtures) {
        SCOPED_TRACE(name);
        const std::vector<std::byte> bytes = testkit::WriteSavegame(contents);
        const TVSavegameFile file = Read(bytes);
        EXPECT_EQ(file.version, contents.version);
        EXPECT_EQ(file.title, contents.title);
        EXPECT_EQ(file.groups.size(), contents.groups.size());
        EXPECT_EQ(file.journal.size(), kJournalSlotCount);
        // Comparing all bytes covers the fields not named above: whatever the reader drops or the
        // writer reorders shows here.
        EXPECT_EQ(WriteSavegameFile(file), bytes);
    }
}

TEST(SavegameCodecTest, KeepsEveryField)
{
    const SavegameContents contents = testkit::EveryTypeCodeSavegame();
    const TVSavegameFile file = Read(testkit::WriteSavegame(contents));
    EXPECT_EQ(file.saveTime.day.value, 5);
    EXPECT_EQ(file.saveTime.year.value, 2007);
    EXPECT_EQ(file.saveTime.milliseconds.value, 250);
    EXPECT_EQ(file.thumbnail, contents.thumbnail);
    EXPECT_EQ(file.world, 2);
    EXPECT_EQ(file.zone, 5);
    EXPECT_EQ(file.node, 171);
    EXPECT_EQ(file.viewSettings, DefaultViewSettingsBytes());
    EXPECT_EQ(file.pitch, -12.5f);
    EXPECT_EQ(file.yaw, 271.25f);
    // The length stored in the file must agree with the one computed from the records that were
    // read.
    EXPECT_EQ(file.stateBlockWord, SavegameStateBlockLength(file));
    // An ASSERT, since with fewer groups the indexing below would run past the end.
    ASSERT_EQ(file.groups.size(), 3u);
    EXPECT_EQ(file.groups[1].name, "game");
    ASSERT_EQ(file.groups[1].variables.size(), 7u);
    EXPECT_EQ(file.groups[1].variables[0].name, "sequenceNode");
    EXPECT_EQ(file.groups[1].variables[0].typeCode, 13);
    const auto& text = file.groups[1].variables[0].value;
    // A text value is its bare bytes, 11 here, without a terminator, so the string has to be built
    // with a length.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(text.data()), text.size()), "w1_z03_n060");
    ASSERT_EQ(file.itemGroups.size(), 2u);
    EXPECT_EQ(file.itemGroups[0].key, 7);
    EXPECT_EQ(file.itemGroups[0].items[1], (TVSavegameItemRecord{-5, 6, -1, 0}));
    EXPECT_TRUE(file.itemGroups[1].items.empty());
    EXPECT_EQ(file.afterItemGroups, (std::array<std::int32_t, 2>{2, 0}));
    EXPECT_EQ(file.triples[1], (TVSavegameTripleRecord{-1, 0, 2147483647}));

    const TVSavegameFile journal = Read(testkit::WriteSavegame(testkit::JournalPicturesSavegame()));
    EXPECT_EQ(journal.journal[3].caption, u"No picture");
    EXPECT_EQ(journal.journal[3].hasPicture, 0);
    EXPECT_EQ(journal.journal[3].flag, 2);
    // 998 is the last of the 999 slots, so a wrong length in any slot before it would shift what
    // is read here.
    EXPECT_EQ(journal.journal[998].picture.size(), 17000u);
    EXPECT_EQ(journal.journal[998].flag, 5);
    EXPECT_TRUE(journal.journal[500].caption.empty());
}

TEST(SavegameCodecTest, LayoutDetails)
{
    // No groups: the last index is -1 and the state block holds the zero word
    // and that index.
    const SavegameContents minimal = testkit::MinimalSavegame();
    const std::vector<std::byte> bytes = testkit::WriteSavegame(minimal);
    const std::size_t groupIndexAt = GroupIndexOffset(minimal);
    EXPECT_EQ(static_cast<std::int32_t>(U32At(bytes, groupIndexAt)), -1);
    // The block's length stands 8 bytes before the index, with the zero word between them.
    EXPECT_EQ(U32At(bytes, groupIndexAt - 8), 8u);
    // No thumbnail: its length 0, then the world at once.
    const std::size_t thumbnailAt = 12 + 4 + 2 * minimal.title.size() + 32;
    EXPECT_EQ(U32At(bytes, thumbnailAt), 0u);
    EXPECT_EQ(U32At(bytes, thumbnailAt + 4), static_cast<std::uint32_t>(minimal.world));

    // A swapped name: "abc" is stored as 92 91 93.
    TVSavegameFile file = Read(bytes);
    file.groups.push_back({"abc", {}, 0});
    const std::vector<std::byte> withGroup = WriteSavegameFile(file);
    // The first group follows the index directly: 4 bytes of name length, then the name from
    // offset 8 on.
    EXPECT_EQ(U32At(withGroup, groupIndexAt + 4), 3u);
    // The stored values are what exchanging each pair of neighbouring bits gives: "a" is 0x61, 01
    // 10 00 01, and becomes 10 01 00 10, 0x92.
    EXPECT_EQ(withGroup[groupIndexAt + 8], std::byte{0x92});
    EXPECT_EQ(withGroup[groupIndexAt + 9], std::byte{0x91});
    EXPECT_EQ(withGroup[groupIndexAt + 10], std::byte{0x93});
    EXPECT_EQ(file.groups.back().name, "abc");  // the record's name is left as it was

    // The trailer is the byte sum of everything before it, also past 16384 bytes.
    const std::vector<std::byte> big = testkit::WriteSavegame(testkit::JournalPicturesSavegame());
    // Guards the premise: with a smaller fixture the part past 16384 bytes would go untested.
    ASSERT_GT(big.size(), 16384u);
    const std::vector<std::byte> rewritten = WriteSavegameFile(Read(big));
    // The sum stands in the last 4 bytes and doesn't count itself.
    EXPECT_EQ(U32At(rewritten, rewritten.size() - 4),
              SavegameByteSum(std::span(rewritten).first(rewritten.size() - 4)));
}

TEST(SavegameCodecTest, BytesAfterTheSumAreKept)
{
    const std::vector<std::byte> plain = testkit::WriteSavegame(testkit::MinimalSavegame());
    // Whatever follows the sum (the game never reads that far) is written
    // back after it, the sum computed anew.
    for (std::size_t extra : {1, 3, 4, 40}) {
        // The lengths lie below, at and above that of a sum, so 4 extra bytes must not pass for a
        // second one.
        SCOPED_TRACE(extra);
        std::vector<std::byte> bytes = plain;
        // The filler counts up in sevens and wraps at 256: the fortieth byte is 39 * 7 = 273,
        // stored as 17.
        for (std::size_t i = 0; i < extra; ++i)
            bytes.push_back(std::byte{static_cast<std::uint8_t>(i * 7)});
        const TVSavegameFile file = Read(bytes);
        // The trailer holds the sum as well as the extra bytes, so 40 extra make 44.
        EXPECT_EQ(file.trailer.size(), 4 + extra);
        EXPECT_EQ(WriteSavegameFile(file), bytes);
    }
    // A file cut short within its sum comes back with a whole one.
    SavegameContents unsummed = testkit::MinimalSavegame();
    unsummed.trailer = false;
    std::vector<std::byte> cut = testkit::WriteSavegame(unsummed);
    // One byte stands where the sum's four belong. It isn't kept as an extra byte, or the result
    // would be longer than the plain file.
    cut.push_back(std::byte{1});
    EXPECT_EQ(WriteSavegameFile(Read(cut)), plain);
}

TEST(SavegameCodecTest, VersionOfTheHeader)
{
    std::vector<std::byte> v3 = testkit::WriteSavegame(testkit::MinimalSavegame());
    TVStream s(v3, "a.m4s");
    EXPECT_EQ(ReadSavegameVersion(s), 3);
    v3[0] = std::byte{'R'};
    TVStream wrongTag(v3, "b.m4s");
    // A wrong tag is answered with -1, while a header that ends too early throws, so a caller has
    // to deal with both.
    EXPECT_EQ(ReadSavegameVersion(wrongTag), -1);
    std::vector<std::byte> tiny(5);
    TVStream shortHeader(tiny, "c.m4s");
    EXPECT_THROW(ReadSavegameVersion(shortHeader), TVStreamError);
}

TEST(SavegameCodecTest, DamagedFilesAreRefusedWithTheReason)
{
    const SavegameContents every = testkit::EveryTypeCodeSavegame();
    const std::vector<std::byte> good = testkit::WriteSavegame(every);
    const std::size_t groupIndexAt = GroupIndexOffset(every);
    // A group is its name length, its name and its variable count; a variable starts with its own
    // name length and name, and its type code, a single byte, comes next.
    const std::size_t firstGroupAt = groupIndexAt + 4;
    const std::size_t variableCountAt = firstGroupAt + 4 + every.groups[0].name.size();
    const std::size_t typeCodeAt = variableCountAt + 4 + 4 + every.groups[0].variables[0].name.size();
    const std::size_t thumbnailAt = 12 + 4 + 2 * every.title.size() + 32;
    // The block's length includes the zero word and the index, 8 bytes that lie before this point,
    // so only the rest is added.
    const std::size_t itemGroupCountAt = groupIndexAt + 4 + (SavegameStateBlockLength(Read(good)) - 8);

    // The reason is a fragment looked for in the message. The empty one of "no journal" is found
    // in any message, so that case checks just the error's type and the file name.
    struct Case {
        const char* name;
        std::function<void(std::vector<std::byte>&)> damage;
        const char* reason;
    };
    // The title count 0x40000000 stands for 0x80000000 bytes, one more than a signed 32-bit number
    // holds, so a check on the doubled count in that type would go wrong.
    const std::vector<Case> cases = {
        {"wrong tag", [](auto& b) { b[3] = std::byte{'X'}; }, "not a savegame"},
        {"version 2", [](auto& b) { PutU32At(b, 8, 2); }, "unknown savegame version 2"},
        {"title longer than the file", [](auto& b) { PutU32At(b, 12, 0x40000000); }, "the title"},
        {"negative title count", [](auto& b) { PutU32At(b, 12, 0xFFFFFFFF); }, "the title"},
        {"thumbnail past the end", [&](auto& b) { PutU32At(b, thumbnailAt, 0x7FFFFFFF); }, "the thumbnail"},
        {"huge group index", [&](auto& b) { PutU32At(b, groupIndexAt, 0x7FFFFFFF); }, "state group count"},
        {"group index below -1", [&](auto& b) { PutU32At(b, groupIndexAt, 0xFFFFFFFE); }, "below -1"},
        {"group name past the end", [&](auto& b) { PutU32At(b, firstGroupAt, 0x00FFFFFF); }, "state group 0"},
        {"huge variable count", [&](auto& b) { PutU32At(b, variableCountAt, 0x10000000); }, "variable of group"},
        {"negative variable count", [&](auto& b) { PutU32At(b, variableCountAt, 0x80000000); }, "is negative"},
        {"type code 8", [&](auto& b) { b[typeCodeAt] = std::byte{8}; }, "unknown type code 8"},
        {"type code 12", [&](auto& b) { b[typeCodeAt] = std::byte{12}; }, "unknown type code 12"},
        {"type code 0", [&](auto& b) { b[typeCodeAt] = std::byte{0}; }, "unknown type code 0"},
        {"huge item group count", [&](auto& b) { PutU32At(b, itemGroupCountAt, 0x7FFFFFF0); }, "item group"},
        {"negative item group count", [&](auto& b) { PutU32At(b, itemGroupCountAt, 0xFFFFFFFF); }, "negative"},
        {"no journal", [](auto& b) { b.resize(b.size() - 999 * 6 - 300); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so damage doesn't add up and the offsets taken from the good
        // file stay right.
        std::vector<std::byte> bytes = good;
        c.damage(bytes);
        TVStream s(bytes, "damaged.m4s");
        // Only TVStreamError is caught: another exception, such as std::bad_alloc after a huge
        // count, goes past the handler and fails the test.
        try {
            ReadSavegameFile(s);
            ADD_FAILURE() << "read a damaged file";
        } catch (const TVStreamError& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("damaged.m4s"), std::string::npos);
        }
    }

    // Every truncation of a file is a stream error, never a crash or a record.
    const std::vector<std::byte> journal = testkit::WriteSavegame(testkit::JournalPicturesSavegame());
    // The step grows with the size to keep the run short: single bytes up to 64, then 2 at a time,
    // and 101 at 6400. The loop ends before the closing sum, because a file cut within its sum is
    // still read.
    for (std::size_t size = 0; size + 4 < journal.size(); size += 1 + size / 64) {
        std::vector<std::byte> cut(journal.begin(), journal.begin() + static_cast<std::ptrdiff_t>(size));
        TVStream s(cut, "cut.m4s");
        EXPECT_THROW(ReadSavegameFile(s), TVStreamError) << size;
    }
}

TEST(SavegameCodecTest, WriterRefusesRecordsNoFileCanHold)
{
    // Each record below is a copy with one thing wrong, so a refusal has just that cause. The
    // exception is std::invalid_argument because the caller's record is at fault, not a stream.
    TVSavegameFile file = Read(testkit::WriteSavegame(testkit::EveryTypeCodeSavegame()));
    TVSavegameFile shortJournal = file;
    shortJournal.journal.pop_back();
    EXPECT_THROW(WriteSavegameFile(shortJournal), std::invalid_argument);
    TVSavegameFile badSize = file;
    // One byte more than the type code allows; written out, it would push every later field out of
    // place.
    badSize.groups[0].variables[0].value.push_back(std::byte{0});
    EXPECT_THROW(WriteSavegameFile(badSize), std::invalid_argument);
    TVSavegameFile badCode = file;
    // The reader refuses code 12 as well, and version 2 below, so the writer can't produce a file
    // that wouldn't load again.
    badCode.groups[0].variables[0].typeCode = 12;
    EXPECT_THROW(WriteSavegameFile(badCode), std::invalid_argument);
    TVSavegameFile badVersion = file;
    badVersion.version = 2;
    EXPECT_THROW(WriteSavegameFile(badVersion), std::invalid_argument);
}

TEST(SavegameCodecTest, TitleFromTheHead)
{
    SavegameContents contents = testkit::MinimalSavegame();
    contents.title = u"Chez Davur";
    const std::vector<std::byte> bytes = testkit::WriteSavegame(contents);
    // 12 bytes of header, 4 of count and 10 characters of 2 bytes make 36, just enough. With 35
    // there is no title at all rather than a shortened one, and 10 bytes end before the count.
    EXPECT_EQ(ReadSavegameTitle(std::span(bytes).first(16 + 20)), u"Chez Davur");
    EXPECT_EQ(ReadSavegameTitle(std::span(bytes).first(16 + 19)), std::nullopt);
    EXPECT_EQ(ReadSavegameTitle(std::span(bytes).first(10)), std::nullopt);
}

}  // namespace
}  // namespace vt
