/*
 * Pins how a fraction t is turned into a frame number by four functions that differ in rounding
 * and in the last frame they reach. Three share one signature and run through Check with tables of
 * cases; the video form takes a frame count and has its own loop. Across them, t outside 0..1 acts
 * like the nearer end and NaN gives the first frame.
 */
#include "core/math/frame_fraction.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>

namespace vt {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// A float has 24 significant bits, so this value becomes 4294967296 as a float, one past what
// uint32 holds. Cases using it catch an unbounded conversion back.
constexpr std::uint32_t kTop = 0xFFFFFFFFu;

struct RangeCase {
    const char* what;
    std::uint32_t start, end;
    float t;
    std::uint32_t frame;
};

void Check(const char* form, std::function<std::uint32_t(std::uint32_t, std::uint32_t, float)> f,
           std::initializer_list<RangeCase> cases)
{
    for (const RangeCase& c : cases)
        EXPECT_EQ(f(c.start, c.end, c.t), c.frame) << form << ": " << c.what << " " << c.start << ".." << c.end
                                                   << " t=" << c.t;
}

TEST(FrameFraction, TheRangeFormRoundsHalfToEvenAndStaysInItsRange)
{
    // The rows fit start + round(0.5 + t * (end - start - 1)). For 1..10 at t = 1 that is 1 +
    // round(8.5) = 9, so the end itself isn't reached there.
    Check("range", FrameAtRangeFraction,
          {
              {"even start", 0, 10, 0.0f, 0},  // 0.5 goes to 0
              {"even middle", 0, 10, 0.5f, 5},
              {"even end", 0, 10, 1.0f, 10},  // 9.5 goes to 10
              {"odd start", 1, 10, 0.0f, 1},
              {"odd end", 1, 10, 1.0f, 9},  // 8.5 goes to 8
              {"odd middle", 0, 5, 0.5f, 2},  // 2.5 goes to 2
              {"one frame", 3, 4, 1.0f, 3},
              {"empty", 7, 7, 1.0f, 7},
              {"empty at 0", 0, 0, 1.0f, 0},
              {"backward", 10, 0, 1.0f, 0},
              {"backward middle", 10, 0, 0.5f, 5},
              {"backward across the top", kTop, 0, 1.0f, 0},
              {"forward to the top", 0, kTop, 1.0f, kTop},
              {"above 1", 0, 10, 2.0f, 10},
              {"below 0", 0, 10, -1.0f, 0},
              {"infinite", 0, 10, kInfinity, 10},
              {"NaN", 4, 10, kNaN, 4},
          });
}

TEST(FrameFraction, FractionToFrameTruncatesAndFrameAtFractionRoundsHalfToEven)
{
    // Here the half is added to the full distance before truncating: 10 down to 0 at t = 1 gives
    // 10 + trunc(0.5 - 10) = 1.
    Check("FractionToFrame", FractionToFrame,
          {
              {"start", 0, 10, 0.0f, 0},
              {"end", 0, 10, 1.0f, 10},
              {"middle", 0, 10, 0.5f, 5},  // 5.5 truncated
              {"odd", 0, 9, 0.5f, 5},
              {"empty", 0, 0, 1.0f, 0},
              {"backward", 10, 0, 1.0f, 1},  // -9.5 truncated toward zero
              {"backward across the top", kTop, 0, 1.0f, 1},
              {"above 1", 2, 8, 1.5f, 8},
              {"NaN", 2, 8, kNaN, 2},
          });
    // No half is added in this form. The tie fractions 0.25, 0.375 and 0.625 are exact in binary,
    // so the products are true ties.
    Check("FrameAtFraction", FrameAtFraction,
          {
              {"tie down", 0, 10, 0.25f, 2},
              {"tie up", 0, 4, 0.375f, 2},  // 1.5 goes to 2
              {"another tie down", 0, 4, 0.625f, 2},  // 2.5 goes to 2
              {"end", 0, 10, 1.0f, 10},
              {"empty", 5, 5, 0.7f, 5},
              {"backward", 10, 0, 0.25f, 8},
              {"across the top", kTop, 0, 1.0f, 0},
              {"below 0", 3, 9, -4.0f, 3},
              {"NaN", 3, 9, kNaN, 3},
          });
}

TEST(FrameFraction, AVideosFractionKeepsToItsFrames)
{
    struct Case {
        std::uint32_t count;
        float t;
        std::uint32_t frame;
    };
    // Results run from 1 to count - 1, hence 9 for ten frames. A count of 0 needs its own
    // handling, as 0 - 1 would become kTop in unsigned arithmetic.
    const Case cases[] = {
        {10, 0.0f, 1}, {10, 1.0f, 9}, {10, 0.5f, 5},  // trunc(4.5) + 1
        {2, 1.0f, 1},  {1, 1.0f, 1},  {0, 1.0f, 1},   // under two frames: frame 1, no wrap
        {0, 0.0f, 1},  {10, kNaN, 1}, {10, 3.0f, 9},  {kTop, 1.0f, kTop - 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FrameOfVideoFraction(c.count, c.t), c.frame) << c.count << " frames, t=" << c.t;
}

}  // namespace
}  // namespace vt
