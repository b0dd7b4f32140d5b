#pragma once
// The frame a fraction t of a video's range stands for. Ranges come as the
// videos store them, u32 first and last frames, and may be empty or run
// backwards; t comes from rails, scripts and saved games. Every form works
// in signed arithmetic, reads t within 0..1 (a NaN as 0) and gives a frame
// within the range, so that no case wraps or converts out of range; for a
// forward range and t in 0..1 the frame is the one the game's formula gives.

#include <cstdint>

namespace vt {

// The form of the range procedures (VideoGotoFractionOfRange,
// GetVideoFrameAtFraction): start + the nearest integer, ties to even, of
// (end - start - 1) * t + 0.5 in single precision. On 0..10, t = 1 reaches
// 10 (9.5 goes to 10); on 1..10 it stops at 9 (8.5 goes to 8).
std::uint32_t FrameAtRangeFraction(std::uint32_t start, std::uint32_t end, float t);

// FractionToFrame: first + ((last - first) * t + 0.5) truncated, so t = 0
// gives first and t = 1 gives last.
std::uint32_t FractionToFrame(std::uint32_t first, std::uint32_t last, float t);

// FrameAtFraction: start + (end - start) * t, rounded to the nearest
// integer, ties to even.
std::uint32_t FrameAtFraction(std::uint32_t start, std::uint32_t end, float t);

// VideoGotoFraction on a video of `frameCount` frames, numbered from 1:
// ((n - 2) * t + 0.5) truncated, plus 1. A video under two frames stays on
// frame 1.
std::uint32_t FrameOfVideoFraction(std::uint32_t frameCount, float t);

// t within 0..1; NaN as 0.
float ClampFraction(float t);

}  // namespace vt
