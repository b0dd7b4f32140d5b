#pragma once
// JPEG pictures: the decoder, and the two routines that load a JPEG into a
// bitmap (cube state images) and save a bitmap as JPEG (savegame thumbnails).
// A bitmap is a decoded picture: 8-bit grey (format Single), 24-bit B, G, R
// (format Bgr) or 32-bit B, G, R, x (format Bgrx).

#include <cstdint>

#include "core/file/stream.h"
#include "render/image/image_decoder.h"

namespace vt {

// Greyscale gives format Single, colour B, G, R (format Bgr), or B, G, R, x
// (format Bgrx) when that layout is preferred; never alpha.
class TVJpegDecoder final : public TVImageDecoder {
public:
    TVImageInfo NativeInfo() const override;

protected:
    bool Decode(TVStream& picture, std::string& error) override;
    std::string_view Kind() const override { return "JPEG"; }
};

// Decodes the JPEG that fills the rest of the stream into `bitmap`. False
// (logged), with `bitmap` untouched, when it cannot be decoded.
bool LoadJpegToBitmap(TVStream& stream, TVDecodedImage& bitmap);

// Flags of SaveBitmapAsJpeg.
inline constexpr std::uint32_t kJpegSaveGreyscale = 1u << 0;
inline constexpr std::uint32_t kJpegSaveProgressive = 1u << 1;

// Appends the bitmap as a JPEG of the given quality (0..100). False (logged),
// with nothing written, when it cannot be encoded.
bool SaveBitmapAsJpeg(TVStreamWriter& stream, const TVDecodedImage& bitmap, std::uint32_t flags,
                      std::uint8_t quality);

}  // namespace vt
