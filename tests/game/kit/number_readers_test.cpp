// The two ways the ages' clamps turn numbers of the game's data into values:
// the float-to-integer conversion held to the target's range, and the saved
// fraction read within 0..1 with one warning per member.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "game/kit/integer_conversion.h"
#include "game/kit/saved_fraction.h"
#include "testkit/support/log_capture.h"

namespace vt {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(IntegerConversion, TruncatesTowardZeroWithinTheTargetsRange)
{
    struct Case {
        double value;
        std::int64_t u8, s8, u32, s32, s64;
    };
    const Case cases[] = {
        {0.0, 0, 0, 0, 0, 0},
        {2.9, 2, 2, 2, 2, 2},
        {-2.9, 0, -2, 0, -2, -2},
        {255.5, 255, 127, 255, 255, 255},
        {-128.7, 0, -128, 0, -128, -128},
        {4294967296.0, 255, 127, 4294967295, 2147483647, 4294967296},
        {-2147483649.0, 0, -128, 0, -2147483648LL, -2147483649LL},
        {1e300, 255, 127, 4294967295, 2147483647, std::numeric_limits<std::int64_t>::max()},
        {-kInf, 0, -128, 0, -2147483648LL, std::numeric_limits<std::int64_t>::lowest()},
        {kNaN, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TruncToRange<std::uint8_t>(c.value), c.u8) << c.value;
        EXPECT_EQ(TruncToRange<std::int8_t>(c.value), c.s8) << c.value;
        EXPECT_EQ(TruncToRange<std::uint32_t>(c.value), c.u32) << c.value;
        EXPECT_EQ(TruncToRange<std::int32_t>(c.value), c.s32) << c.value;
        EXPECT_EQ(TruncToRange<std::int64_t>(c.value), c.s64) << c.value;
    }
    EXPECT_EQ(TruncToRange<std::uint64_t>(1e300), std::numeric_limits<std::uint64_t>::max());
}

TEST(SavedFraction, ReadsWithinZeroAndOneWarningOncePerMember)
{
    testkit::LogCapture log;
    TVSavedFractionReader reader("w2_z03_n050");
    struct Case {
        float saved;
        float read;
    };
    const Case cases[] = {
        {0.25f, 0.25f}, {0.0f, 0.0f}, {1.0f, 1.0f}, {-0.5f, 0.0f}, {7.0f, 1.0f},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f}, {std::numeric_limits<float>::infinity(), 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(reader.Read(c.saved, "m_wheel"), c.read) << c.saved;
    EXPECT_EQ(log.Count("WARNING: "), 1u);
    EXPECT_EQ(log.Count("The saved fraction w2_z03_n050.m_wheel is -0.5, read as 0"), 1u);

    // Another member warns on its own; a value in range never does.
    EXPECT_EQ(reader.Read(2.0f, "m_lever"), 1.0f);
    EXPECT_EQ(reader.Read(0.5f, "m_door"), 0.5f);
    EXPECT_EQ(log.Count("WARNING: "), 2u);
    // The next node's behaviour has a reader of its own.
    TVSavedFractionReader next("w2_z03_n050");
    EXPECT_EQ(next.Read(-1.0f, "m_wheel"), 0.0f);
    EXPECT_EQ(log.Count("WARNING: "), 3u);
}

}  // namespace
}  // namespace vt
