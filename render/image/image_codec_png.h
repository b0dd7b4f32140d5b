#pragma once
// The thin wrapper over libpng behind the PNG decoder. It delivers one native
// layout per PNG colour type: grey one byte; palette and true colour B, G, R, x;
// grey with alpha two bytes; true colour with alpha B, G, R, A.

#include <span>
#include <string>

#include "render/image/image_info.h"

namespace vt {

// Decodes a complete PNG file. False with the reason in `error`, and `out`
// without pixels, when the file is damaged, truncated or larger than the
// picture limits. The memory of `out.pixels` is reused.
bool DecodePng(std::span<const std::byte> file, TVDecodedImage& out, std::string& error);

}  // namespace vt
