/*
 * Writes single sound values into memory streams, reads them back through SoundValueReader and
 * checks what the resulting objects answer. ReadOne does the round trip for input that can be
 * read; tests of broken input call ReadReference themselves, because it throws. A scripted random
 * source fixes the draws of ranges, and a callback stands in for the file system when a value
 * lives in an external file. PanningAttenuation and CountOf are tested directly, without a stream.
 */
#include "sound/project/sound_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/file/game_strings.h"
#include "sound/project/sound_file_header.h"
#include "tests/sound/sound_test_fixture.h"

namespace vt::snd {
namespace {

using soundtest::LogCapture;
using soundtest::ScriptedRandom;
using testkit::SndValue;

// The result is null when the value is absent or its external file can't be used, so a caller may
// only dereference it where a value is certain. The end-of-stream check catches a reader that
// takes fewer bytes than were written, which would shift everything after it in a real record.
std::unique_ptr<SoundValue> ReadOne(const SndValue& value, SoundValueReader& reader)
{
    TVStreamWriter w;
    testkit::WriteSndValue(w, value);
    TVStream stream = w.ToStream("value");
    auto read = reader.ReadReference(stream);
    EXPECT_TRUE(stream.AtEnd());
    return read;
}

TEST(SoundValue, ConstantsAndVectorsReadBack)
{
    ScriptedRandom random;
    SoundValueReader reader(random);
    // An absent value reads as null, not as a constant 0, which lets the owner tell "not set" from
    // "set to zero".
    EXPECT_EQ(ReadOne({}, reader), nullptr);
    EXPECT_DOUBLE_EQ(ReadOne(SndValue::F32(-6.5f), reader)->GetValue(), -6.5);
    EXPECT_DOUBLE_EQ(ReadOne(SndValue::S32(-1), reader)->GetValue(), -1.0);
    auto vector = ReadOne(SndValue::Vector(1, 2, 3), reader);
    EXPECT_EQ(vector->GetVector(), (Vector3{1, 2, 3}));
    EXPECT_DOUBLE_EQ(vector->GetValue(), 0.0);
}

TEST(SoundValue, RangeDrawsAnewAtEveryQuery)
{
    // A draw is used as a 24-bit fraction. For 2 to 4, the draw 0 gives 2, 2^23 gives 2 + 2 * 0.5
    // = 3, and the largest, 2^24 - 1, gives about 3.9999999, so the upper end is never reached.
    ScriptedRandom random({0, 1u << 23, (1u << 24) - 1});
    SoundValueReader reader(random);
    auto range = ReadOne(SndValue::Range(2.0f, 4.0f), reader);
    EXPECT_DOUBLE_EQ(range->GetValue(), 2.0);
    EXPECT_DOUBLE_EQ(range->GetValue(), 3.0);
    const double last = range->GetValue();
    EXPECT_LT(last, 4.0);
    EXPECT_GT(last, 3.99);
}

TEST(SoundValue, SequenceAnswersItsElementsInTurn)
{
    ScriptedRandom random;
    SoundValueReader reader(random);
    auto sequence = ReadOne(SndValue::Sequence({SndValue::F32(1), SndValue::S32(2), SndValue::F32(3)}), reader);
    std::vector<double> got;
    // Five queries on three elements show the wrap to the first. The position lives in the
    // sequence object, so asking for a value changes what the next caller gets.
    for (int i = 0; i < 5; ++i)
        got.push_back(sequence->GetValue());
    EXPECT_EQ(got, (std::vector<double>{1, 2, 3, 1, 2}));
    EXPECT_DOUBLE_EQ(ReadOne(SndValue::Sequence({}), reader)->GetValue(), 0.0);
}

TEST(SoundValue, SequenceElementOfAnotherClassIsAConstantS32)
{
    ScriptedRandom random;
    SoundValueReader reader(random);
    TVStreamWriter w;
    w.WriteU8(1);
    WriteString(w, "");
    WriteString(w, kSequenceF32Name);
    w.WriteU32(1);
    w.WriteU32(0);
    // Inside a sequence an unknown class name is no error: the four bytes after it are taken as an
    // S32, here 7. The same kind of name directly in a reference makes the read throw.
    WriteString(w, "snd::Whatever");
    w.WriteS32(7);
    w.WriteU32(0);
    TVStream stream = w.ToStream("value");
    auto value = reader.ReadReference(stream);
    EXPECT_TRUE(stream.AtEnd());
    EXPECT_DOUBLE_EQ(value->GetValue(), 7.0);
}

struct PanCase {
    float degrees;
    float attenuation;
};

class Panning : public ::testing::TestWithParam<PanCase> {};

// The loss is 1 for each 90 degrees away from the front, taken the shorter way round: 45 gives
// -0.5, 180 gives -2, and 270 is again 90 away and gives -1. For -450, whole turns leave -90 and
// so -1. NaN and infinity have no angle to bring back and give 0.
TEST_P(Panning, AttenuatesByTheAngle)
{
    EXPECT_NEAR(PanningAttenuation(GetParam().degrees), GetParam().attenuation, 1e-5f) << GetParam().degrees;
}

INSTANTIATE_TEST_SUITE_P(Angles, Panning,
                         ::testing::Values(PanCase{0, 0}, PanCase{90, -1}, PanCase{-90, -1}, PanCase{270, -1},
                                           PanCase{180, -2}, PanCase{45, -0.5f},
                                           // Outside 0..360 the angle is brought back first.
                                           PanCase{720, 0}, PanCase{450, -1}, PanCase{-450, -1},
                                           PanCase{std::numeric_limits<float>::quiet_NaN(), 0},
                                           PanCase{std::numeric_limits<float>::infinity(), 0}));

TEST(SoundValue, PanningReadFromTheFileHoldsItsAttenuation)
{
    ScriptedRandom random;
    SoundValueReader reader(random);
    // 900 is two full turns and 180 degrees, hence -2.
    auto panning = ReadOne(SndValue::Panning(900), reader);
    EXPECT_NEAR(panning->Attenuation(), -2.0f, 1e-5f);
}

TEST(SoundValue, UnknownInlineClassFailsTheRecordAndIsLogged)
{
    LogCapture log;
    ScriptedRandom random;
    SoundValueReader reader(random);
    TVStreamWriter w;
    testkit::WriteSndValue(w, SndValue::Unknown("snd::Mystery"));
    TVStream stream = w.ToStream("value");
    EXPECT_THROW(reader.ReadReference(stream), TVStreamError);
    EXPECT_NE(log.Text().find("ERROR: Unregistered class: snd::Mystery"), std::string::npos);
}

TEST(SoundValue, ExternalFilesAreReadOrLoggedAsNil)
{
    LogCapture log;
    ScriptedRandom random;
    // One file is good, one is written with 3 as its second argument and is refused, and one loses
    // its last two bytes so that its data ends too early.
    std::map<std::string, std::vector<std::byte>> files{
        {"good.snd", testkit::WriteSndValueFile(SndValue::F32(-3))},
        {"old.snd", testkit::WriteSndValueFile(SndValue::F32(-3), 3)},
        {"short.snd", [] {
             auto bytes = testkit::WriteSndValueFile(SndValue::Range(1, 2));
             bytes.resize(bytes.size() - 2);
             return bytes;
         }()},
    };
    // The callback reports an unknown name with nullopt. It holds the map by reference, so the map
    // has to outlive the reader.
    SoundValueReader reader(random, [&](std::string_view name) -> std::optional<TVStream> {
        auto found = files.find(std::string(name));
        if (found == files.end())
            return std::nullopt;
        return TVStream::FromBytes(found->second, std::string(name));
    });
    EXPECT_DOUBLE_EQ(ReadOne(SndValue::External("good.snd"), reader)->GetValue(), -3.0);
    // A bad external file costs only this one value: the result is null, nothing is thrown, and
    // ReadOne still finds the outer stream fully read, so the surrounding record can go on.
    EXPECT_EQ(ReadOne(SndValue::External("old.snd"), reader), nullptr);
    EXPECT_EQ(ReadOne(SndValue::External("short.snd"), reader), nullptr);
    EXPECT_EQ(ReadOne(SndValue::External("missing.snd"), reader), nullptr);
    const std::string text = log.Text();
    EXPECT_NE(text.find("missing.snd: file not found"), std::string::npos);
    EXPECT_NE(text.find("old.snd"), std::string::npos);
}

TEST(SoundValue, SequencesNestedWithoutEndFailTheRecord)
{
    ScriptedRandom random;
    SoundValueReader reader(random);
    SndValue value = SndValue::F32(1);
    // The depth is taken from the reader's own limit, so the test still goes past it when the
    // limit changes.
    for (int i = 0; i < SoundValueReader::kMaxNesting + 2; ++i)
        value = SndValue::Sequence({value});
    TVStreamWriter w;
    testkit::WriteSndValue(w, value);
    TVStream stream = w.ToStream("value");
    EXPECT_THROW(reader.ReadReference(stream), TVStreamError);
}

TEST(SoundValue, HugeSequenceCountFailsBeforeAnythingIsMade)
{
    ScriptedRandom random;
    SoundValueReader reader(random);
    TVStreamWriter w;
    w.WriteU8(1);
    WriteString(w, "");
    WriteString(w, kSequenceF32Name);
    // The stream ends right after this count of 2^32 - 1, so the count has to be rejected before
    // memory is set aside for that many elements.
    w.WriteU32(0xFFFFFFFFu);
    TVStream stream = w.ToStream("value");
    EXPECT_THROW(reader.ReadReference(stream), TVStreamError);
}

TEST(SoundValue, CountsWrapNegativeValues)
{
    // Negative values wrap as in unsigned arithmetic, fractions are cut off, and NaN counts as 0.
    // The value 1e30 gives the same as 9.0e18, which still fits a signed 64-bit integer;
    // converting a double beyond that range would be undefined behaviour.
    EXPECT_EQ(CountOf(-1), 0xFFFFFFFFu);
    EXPECT_EQ(CountOf(2.9), 2u);
    EXPECT_EQ(CountOf(std::numeric_limits<double>::quiet_NaN()), 0u);
    EXPECT_EQ(CountOf(1e30), static_cast<std::uint32_t>(static_cast<std::int64_t>(9.0e18)));
}

}  // namespace
}  // namespace vt::snd
