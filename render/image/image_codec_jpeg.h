#pragma once
// The thin wrapper over libjpeg (6b interface) behind the JPEG decoder and the
// JPEG encoder of savegame thumbnails.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "render/image/image_info.h"

namespace vt {

// Decodes a complete baseline or progressive JPEG: greyscale into one byte per
// pixel (format Single), colour into B, G, R (format Bgr) or, when
// `colourLayout` asks for it, straight into B, G, R, x (format Bgrx, the
// fourth byte 255). A damaged, truncated, CMYK or arithmetic-coded file is
// rejected with the reason in `error`, `out` left without pixels. The memory
// of `out.pixels` is reused, and so is one decompressor per thread.
bool DecodeJpeg(std::span<const std::byte> file, TVDecodedImage& out, std::string& error,
                TVPixelLayout colourLayout = TVPixelLayout::Bgr);

struct TVJpegEncodeSettings {
    std::uint8_t quality = 90;  // 0..100; more is clamped to 100
    bool greyscale = false;
    bool progressive = false;
};

// Encodes a picture of any native format (alpha is dropped) and appends the
// file to `out`; on failure `out` is unchanged.
bool EncodeJpeg(const TVDecodedImage& image, const TVJpegEncodeSettings& settings,
                std::vector<std::byte>& out, std::string& error);

}  // namespace vt
