#pragma once
// The texture stage operations, addresses and filters the materials set the
// state cache to, as the cache's numbers.

#include <cstdint>

#include "platform/gfx/types.h"

namespace vt::stage {

inline constexpr std::uint32_t kSelectArg1 = gfx::Value(gfx::TextureOp::SelectArg1);
inline constexpr std::uint32_t kModulate = gfx::Value(gfx::TextureOp::Modulate);
inline constexpr std::uint32_t kMultiplyAdd = gfx::Value(gfx::TextureOp::MultiplyAdd);
inline constexpr std::uint32_t kDotProduct3 = gfx::Value(gfx::TextureOp::DotProduct3);
inline constexpr std::uint32_t kLerp = gfx::Value(gfx::TextureOp::Lerp);
inline constexpr std::uint32_t kBlendFactorAlpha = gfx::Value(gfx::TextureOp::BlendFactorAlpha);
inline constexpr std::uint32_t kClamp = gfx::Value(gfx::TextureAddress::Clamp);
inline constexpr std::uint32_t kPoint = gfx::Value(gfx::TextureFilter::Point);
inline constexpr std::uint32_t kLinear = gfx::Value(gfx::TextureFilter::Linear);
inline constexpr std::uint32_t kNoFilter = gfx::Value(gfx::TextureFilter::None);

}  // namespace vt::stage
