/*
 * Checks the string forms of the game's files by writing each with its Write function and reading
 * it back, then by giving the readers bytes that the writers would refuse to make or that end too
 * soon. The rules at stake are how many bytes a reader consumes, since the next field starts
 * there, and which lengths are cut, refused or reported as TVStreamError. The rest covers the text
 * helpers and the table that gives each string field its form.
 */
#include "core/file/game_strings.h"

#include <gtest/gtest.h>

#include "core/file/string_forms.h"

namespace vt {
namespace {

TVStream StreamOf(const TVStreamWriter& w) { return w.ToStream("test.bin"); }

TEST(GameStrings, BitPairSwapIsItsOwnInverse)
{
    EXPECT_EQ(SwapBitPairs(0x01), 0x02);
    EXPECT_EQ(SwapBitPairs(0x55), 0xAA);
    EXPECT_EQ(SwapBitPairs(0x0F), 0x0F);
    // The two bits of each pair change places: 0x36 is 00 11 01 10 and becomes 00 11 10 01, which
    // is 0x39. Pairs of equal bits stay, so 0x0F maps to itself.
    EXPECT_EQ(SwapBitPairs(0x36), 0x39);
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(SwapBitPairs(SwapBitPairs(static_cast<std::uint8_t>(b))), b);
}

TEST(GameStrings, WordSwapMatchesByteSwapForEveryLength)
{
    // Lengths 0 to 10 take in the empty buffer and lengths that are no multiple of 4 or 8, where a
    // swap done by words has bytes left over at the end.
    for (std::size_t n = 0; n < 11; ++n) {
        std::vector<std::byte> bytes(n);
        for (std::size_t i = 0; i < n; ++i)
            bytes[i] = std::byte(0x31 + 17 * i);
        auto copy = bytes;
        SwapBitPairs(copy);
        for (std::size_t i = 0; i < n; ++i)
            EXPECT_EQ(static_cast<std::uint8_t>(copy[i]),
                      SwapBitPairs(static_cast<std::uint8_t>(bytes[i])));
    }
}

TEST(GameStrings, EveryFormRoundTrips)
{
    // All forms share one stream, so a reader that takes a byte too many or too few spoils the
    // next field or the AtEnd check. The byte 0xEA has its high bit set and must survive each
    // narrow form.
    TVStreamWriter w;
    const std::string text = "w1_z03_n060 Fen\xEAtre";
    WriteString(w, text);
    WriteCryptedString(w, text);
    WriteShortString(w, text);
    WriteCryptedShortString(w, text);
    WriteFixedString(w, text);
    WriteWideString(w, u"Vidi \u00e9t\u00e9");
    WriteCryptedString(w, "");
    TVStream s = StreamOf(w);
    EXPECT_EQ(ReadString(s), text);
    EXPECT_EQ(ReadCryptedString(s), text);
    EXPECT_EQ(ReadShortString(s), text);
    EXPECT_EQ(ReadCryptedShortString(s), text);
    EXPECT_EQ(ReadFixedString(s), text);
    EXPECT_EQ(ReadWideString(s), u"Vidi \u00e9t\u00e9");
    EXPECT_EQ(ReadCryptedString(s), "");
    EXPECT_TRUE(s.AtEnd());
}

TEST(GameStrings, ScrambledBytesAreSwappedOnDiskAndCallerTextIsKept)
{
    TVStreamWriter w;
    std::string text = "6";  // 0x36 is stored as 0x39
    WriteCryptedString(w, text);
    EXPECT_EQ(text, "6");
    ASSERT_EQ(w.Size(), 5u);
    EXPECT_EQ(w.Bytes()[4], std::byte{0x39});
}

TEST(GameStrings, PlainCountAboveHundredReadsThirtyBytes)
{
    TVStreamWriter w;
    w.WriteU32(101);
    for (int i = 0; i < 101; ++i)
        w.WriteU8(static_cast<std::uint8_t>('a' + i % 26));
    TVStream s = StreamOf(w);
    std::string text = ReadString(s);
    // A count above 100 is not an error: 30 bytes are taken and the other 71 stay unread, so the
    // position is 34. Exactly 100 is still read whole, as the second half shows.
    EXPECT_EQ(text.size(), 30u);
    EXPECT_EQ(s.Position(), 4u + 30u);

    TVStreamWriter hundred;
    WriteString(hundred, std::string(100, 'x'));
    TVStream h = StreamOf(hundred);
    EXPECT_EQ(ReadString(h).size(), 100u);
    EXPECT_TRUE(h.AtEnd());
}

TEST(GameStrings, WriterRefusesWhatTheReaderCannotReadBack)
{
    TVStreamWriter w;
    // 101 would come back as 30 bytes, 256 is one more than a byte can count, and a 72-byte field
    // gives back 71 characters at most. The size check shows that a refused write leaves no count
    // behind.
    EXPECT_THROW(WriteString(w, std::string(101, 'x')), std::length_error);
    EXPECT_THROW(WriteShortString(w, std::string(256, 'x')), std::length_error);
    EXPECT_THROW(WriteFixedString(w, std::string(72, 'x')), std::length_error);
    EXPECT_EQ(w.Size(), 0u);
}

TEST(GameStrings, EmbeddedNulEndsTextButStreamMovesPastCount)
{
    TVStreamWriter w;
    w.WriteU32(5);
    // The length is given because a string_view built from the literal alone would stop at the
    // NUL.
    w.WriteBytes(std::string_view("ab\0cd", 5));
    w.WriteU8(7);
    TVStream s = StreamOf(w);
    EXPECT_EQ(ReadString(s), "ab");
    EXPECT_EQ(s.ReadU8(), 7);
}

TEST(GameStrings, FixedNameOfSeventyTwoBytesGivesSeventyOne)
{
    TVStreamWriter w;
    w.WriteBytes(std::string(72, 'n'));
    TVStream s = StreamOf(w);
    EXPECT_EQ(ReadFixedString(s), std::string(71, 'n'));
    EXPECT_TRUE(s.AtEnd());
}

TEST(GameStrings, NegativeCountReadsNothing)
{
    // The unary plus turns each lambda into a plain function pointer, so the list has one element
    // type. The count 0x80000000 is -2147483648 as a signed number; the four bytes after it must
    // stay unread.
    for (auto read : {+[](TVStream& s) { return ReadString(s).size(); },
                      +[](TVStream& s) { return ReadCryptedString(s).size(); },
                      +[](TVStream& s) { return ReadWideString(s).size(); }}) {
        TVStreamWriter w;
        w.WriteU32(0x80000000u);
        w.WriteU32(0xDEADBEEF);
        TVStream s = StreamOf(w);
        EXPECT_EQ(read(s), 0u);
        EXPECT_EQ(s.Position(), 4u);
    }
}

// Truncation at every byte and lying counts: a clear error naming the stream.
TEST(GameStrings, MalformedInputIsAStreamError)
{
    using Reader = void (*)(TVStream&);
    const struct {
        const char* name;
        Reader read;
        void (*write)(TVStreamWriter&);
    } cases[] = {
        {"plain", [](TVStream& s) { ReadString(s); }, [](TVStreamWriter& w) { WriteString(w, "global"); }},
        {"crypted", [](TVStream& s) { ReadCryptedString(s); },
         [](TVStreamWriter& w) { WriteCryptedString(w, "global"); }},
        {"short", [](TVStream& s) { ReadShortString(s); }, [](TVStreamWriter& w) { WriteShortString(w, "global"); }},
        {"crypted short", [](TVStream& s) { ReadCryptedShortString(s); },
         [](TVStreamWriter& w) { WriteCryptedShortString(w, "global"); }},
        {"fixed", [](TVStream& s) { ReadFixedString(s); }, [](TVStreamWriter& w) { WriteFixedString(w, "global"); }},
        {"wide", [](TVStream& s) { ReadWideString(s); }, [](TVStreamWriter& w) { WriteWideString(w, u"global"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TVStreamWriter w;
        c.write(w);
        for (std::size_t cut = 0; cut < w.Size(); ++cut) {
            auto bytes = w.Bytes();
            bytes.resize(cut);
            TVStream s = TVStream::FromBytes(bytes, "cut.bin");
            try {
                c.read(s);
                FAIL() << "no error at cut " << cut;
            } catch (const TVStreamError& e) {
                EXPECT_EQ(e.StreamName(), "cut.bin");
                EXPECT_NE(std::string(e.what()).find("cut.bin"), std::string::npos);
            }
        }
    }
    // A huge count fails before allocating anything.
    TVStreamWriter huge;
    // 0x7FFFFFFF is the largest positive count, so the negative-count rule does not catch it; as
    // two-byte characters it would need 0xFFFFFFFE bytes, beyond a signed 32-bit size.
    huge.WriteU32(0x7FFFFFFF);
    TVStream s = huge.ToStream("huge.bin");
    EXPECT_THROW(ReadCryptedString(s), TVStreamError);
    s.Seek(0);
    EXPECT_THROW(ReadWideString(s), TVStreamError);
}

TEST(GameStrings, SplitKeepsEmptyPieces)
{
    const struct {
        const char* text;
        std::vector<std::string> pieces;
    } cases[] = {
        {"/global/w1", {"", "global", "w1"}},
        {"a;;b", {"a", "", "b"}},
        {"a;", {"a", ""}},
        {"", {""}},
    };
    for (const auto& c : cases) {
        std::string_view delimiter = c.text[0] == '/' ? "/" : ";";
        EXPECT_EQ(SplitString(c.text, delimiter), c.pieces) << c.text;
    }
    // This form appends to the caller's list and does not clear it.
    std::vector<std::string> list{"kept"};
    SplitString("x", "/", list);
    EXPECT_EQ(list, (std::vector<std::string>{"kept", "x"}));
}

TEST(GameStrings, SubstringHelpers)
{
    EXPECT_EQ(LeftStr("abc", 2), "ab");
    EXPECT_EQ(LeftStr("abc", 9), "abc");
    EXPECT_EQ(RightStr("abc", 5), "abc");
    EXPECT_EQ(RightStr("abc", 2), "bc");
    // Positions count from 1, and a length past the end is cut: from position 5, 9 characters of
    // "abcdef" give "ef".
    EXPECT_EQ(MidStr("abcdef", 2, 3), "bcd");
    EXPECT_EQ(MidStr("abcdef", 5, 9), "ef");
    EXPECT_EQ(MidStr("abc", 9, 1), "");
    EXPECT_EQ(TrimLeft("  x "), "x ");
    EXPECT_EQ(TrimRight(" x \t\r\n"), " x");
    EXPECT_EQ(ToLowerAscii("/Node/Foo.BIN\xC9"), "/node/foo.bin\xC9");
}

}  // namespace
}  // namespace vt

namespace vt {
namespace {

TEST(StringForms, EachFieldReadsTheFormItsRowGives)
{
    // The table is indexed by the field: a row out of place would hand a
    // field another's form.
    const auto table = StringFieldTable();
    for (std::size_t i = 0; i < table.size(); ++i) {
        ASSERT_EQ(static_cast<std::size_t>(table[i].field), i) << table[i].record;
        EXPECT_FALSE(table[i].rule.empty()) << table[i].record;
        TVStreamWriter out;
        if (table[i].form == TVStringForm::Plain)
            WriteString(out, "Name_1");
        else
            WriteCryptedString(out, "Name_1");
        TVStream stream = out.ToStream("field.bin");
        EXPECT_EQ(ReadStringField(stream, table[i].field), "Name_1") << table[i].record;
    }
    // The loop takes the form from the table itself, so it would accept a row with the wrong form;
    // these two pin one field of each kind.
    EXPECT_EQ(FormOf(TVStringField::BinarizerLogName), TVStringForm::Plain);
    EXPECT_EQ(FormOf(TVStringField::NodeObjectName), TVStringForm::Scrambled);
}

}  // namespace
}  // namespace vt
