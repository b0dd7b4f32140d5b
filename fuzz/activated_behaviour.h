#pragma once
// How the fuzz targets of behaviour tables bring a behaviour in: its member
// lines loaded and bound, then activated, each step ending where the engine
// ends a call at an invalid cast.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "core/file/stream.h"
#include "core/object/ai_object.h"
#include "core/object/invalid_cast.h"

namespace vt::fuzz {

inline void LoadAndActivate(TVAIObject& behaviour, std::string_view key, std::span<const std::byte> lines)
{
    CallStoppingAtInvalidCast(key, [&] {
        TVStream stream(lines, "fuzz.ai");
        behaviour.LoadMembers(stream, static_cast<std::uint32_t>(lines.size()));
        behaviour.BindMembersAndRelease();
    });
    CallStoppingAtInvalidCast(key, [&] { behaviour.Activate(); });
}

}  // namespace vt::fuzz
