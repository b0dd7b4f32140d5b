#pragma once
// PNG pictures, decoded by libpng into the native layout of their colour type.

#include "render/image/image_decoder.h"

namespace vt {

// Colour type 0 gives format Single; 2 and 3 Bgrx; 4 GreyAlpha; 6 Bgra.
class TVPngDecoder final : public TVImageDecoder {
protected:
    bool Decode(TVStream& picture, std::string& error) override;
    std::string_view Kind() const override { return "PNG"; }
};

}  // namespace vt
