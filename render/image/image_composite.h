#pragma once
// Composite pictures: a colour part and an alpha part, each a complete JPEG or
// PNG file, joined into B, G, R, A.
//
// Layout (little-endian u32 fields): 8 bytes not used, colour part format,
// alpha part format (10 JPEG, 75 PNG), colour part size, alpha part size,
// width, height; then the colour part's bytes and the alpha part's bytes.
// The stored size may crop the parts but not exceed what both of them cover.

#include <cstdint>

#include "render/image/image_decoder.h"

namespace vt {

inline constexpr std::uint32_t kCompositePartJpeg = 10;
inline constexpr std::uint32_t kCompositePartPng = 75;

class TVCompositeDecoder final : public TVImageDecoder {
protected:
    bool Decode(TVStream& picture, std::string& error) override;
    std::string_view Kind() const override { return "Composite"; }
};

}  // namespace vt
