/*
 * Checks TVStream, which reads typed fields from bytes in memory, on streams built in the tests
 * themselves. A failed read throws TVStreamError and leaves the position where it was, so that a
 * caller can report the offset or try a smaller read. Record counts are checked against the bytes
 * that remain, and a sub-stream is read after its parent is gone.
 */
#include "core/file/stream.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

TEST(Stream, ReadsLittleEndianFields)
{
    TVStreamWriter w;
    w.WriteU8(0xAB);
    w.WriteU16(0x1234);
    w.WriteS32(-5);
    w.WriteF32(2.5f);
    w.WriteU64(0x0102030405060708ull);
    // Byte 0 is the U8, so byte 1 is the low half of 0x1234.
    EXPECT_EQ(w.Bytes()[1], std::byte{0x34});
    TVStream s = w.ToStream("fields.bin");
    EXPECT_EQ(s.ReadU8(), 0xAB);
    EXPECT_EQ(s.ReadU16(), 0x1234);
    EXPECT_EQ(s.ReadS32(), -5);
    EXPECT_EQ(s.ReadF32(), 2.5f);
    EXPECT_EQ(s.ReadU64(), 0x0102030405060708ull);
    EXPECT_TRUE(s.AtEnd());
}

TEST(Stream, ShortReadFailsWithoutMoving)
{
    TVStream s = TVStream::FromText("abc", "short.bin");
    s.Skip(2);
    EXPECT_THROW(s.ReadU16(), TVStreamError);
    EXPECT_EQ(s.Position(), 2u);
    std::byte out[4];
    EXPECT_THROW(s.Read(out), TVStreamError);
    EXPECT_EQ(s.ReadSome(out), 1u);
    // Position 3, just after the last byte, is a valid place to stand; 4 is not.
    EXPECT_THROW(s.Seek(4), TVStreamError);
    s.Seek(3);
    EXPECT_TRUE(s.AtEnd());
}

TEST(Stream, RequireRecordsRejectsCountsBeyondTheEndWithoutOverflow)
{
    TVStream s = TVStream::FromText(std::string(16, 'x'), "count.bin");
    EXPECT_NO_THROW(s.RequireRecords(4, 4));
    EXPECT_THROW(s.RequireRecords(5, 4), TVStreamError);
    EXPECT_THROW(s.RequireRecords(0xFFFFFFFFFFFFFFFFull, 0x10), TVStreamError);

    // The question without the error gives the same answers, from where the stream stands.
    s.Skip(6);
    struct Case {
        std::uint64_t count, recordSize;
        bool fits;
    };
    // Ten of the 16 bytes are left here: 5 records of 2 fit, 6 need 12 and do not. Records of size
    // 0 need no bytes, so even the largest count fits.
    const Case cases[] = {{10, 1, true},  {11, 1, false}, {5, 2, true},  {6, 2, false},
                          {0, 0x10, true}, {0xFFFFFFFFFFFFFFFFull, 0, true},
                          // count * recordSize wraps to 0 here.
                          {0x8000000000000000ull, 2, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(s.CanHoldRecords(c.count, c.recordSize), c.fits) << c.count << " x " << c.recordSize;
        if (c.fits)
            EXPECT_NO_THROW(s.RequireRecords(c.count, c.recordSize));
        else
            EXPECT_THROW(s.RequireRecords(c.count, c.recordSize), TVStreamError);
    }
}

TEST(Stream, SubStreamSharesBytesAndOutlivesItsParent)
{
    TVStream sub;
    {
        TVStream s = TVStream::FromText("headbody", "outer.bin");
        s.Skip(4);
        // Taking the sub-stream also moves the parent past its 4 bytes; the parent is destroyed at
        // the end of the block, before sub is read.
        sub = s.SubStream(4, "inner.bin");
        EXPECT_TRUE(s.AtEnd());
    }
    EXPECT_EQ(sub.Size(), 4u);
    EXPECT_EQ(static_cast<char>(sub.ReadU8()), 'b');
}

TEST(Stream, ErrorNamesStreamAndOffset)
{
    TVStream s = TVStream::FromText("ab", "named.bin");
    s.Skip(1);
    try {
        s.ReadU32();
        FAIL();
    } catch (const TVStreamError& e) {
        EXPECT_EQ(e.Offset(), 1u);
        EXPECT_EQ(e.StreamName(), "named.bin");
    }
}

}  // namespace
}  // namespace vt
