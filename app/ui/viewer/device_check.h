#pragma once
// What the viewer needs of a render device before it trusts it with the
// game's scenes: texture sizes, blend stages, culling and blending modes,
// combine operations and texture formats. A missing feature sets one bit of
// a mask; the program then falls back to the software device.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/gfx/caps.h"
#include "platform/gfx/types.h"

namespace vt {

// Whether the device can make a resource of this usage, type and format.
using TVFormatCheck = std::function<bool(std::uint32_t usage, gfx::ResourceType type, gfx::Format format)>;

// 0 when everything is there; bits 4 and 5 are never set.
std::uint32_t CheckDeviceCaps(const gfx::Caps& caps, const TVFormatCheck& formatUsable);

// "Missing feature: #0000000A", as logged.
std::string MissingFeatureText(std::uint32_t mask);
// The dialog that announces the fallback to the software device.
std::string SoftwareFallbackText(std::uint32_t mask);

// The one light the scene has unless a node brings its own, set when the
// device starts.
gfx::Light DefaultSceneLight();

}  // namespace vt
