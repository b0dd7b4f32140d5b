#pragma once
// How the fuzz targets of behaviour tables bring a behaviour in: its member
// lines loaded and bound, then activated, each step ending where the engine
// ends a call at an invalid cast.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "core/file/stream.h"
#include "core/object/ai_object.h"
#include "core/object/invalid_cast.h"

namespace vt::fuzz {

// Activate and Deactivate as the engine calls them: an invalid cast inside
// is reported under the behaviour's name and ends that call alone.
inline void Activate(TVAIObject& behaviour)
{
    CallStoppingAtInvalidCast(behaviour.Name(), [&] { behaviour.Activate(); });
}

inline void Deactivate(TVAIObject& behaviour)
{
    CallStoppingAtInvalidCast(behaviour.Name(), [&] { behaviour.Deactivate(); });
}

// As the loader leaves the node: deactivated, then freed.
inline void DeactivateAndFree(std::unique_ptr<TVAIObject>& behaviour)
{
    Deactivate(*behaviour);
    behaviour.reset();
}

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
