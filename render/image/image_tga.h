#pragma once
// TGA pictures: the reader of the file layout and the decoder over it.

#include <cstdint>
#include <string>
#include <vector>

#include "core/file/stream.h"
#include "render/image/image_decoder.h"

namespace vt {

// The 18-byte file header, in file order.
struct TVTgaHeader {
    std::uint8_t idLength = 0;
    std::uint8_t colourMapType = 0;
    std::uint8_t imageType = 0;
    std::uint16_t firstColourMapIndex = 0;
    std::uint16_t colourMapLength = 0;
    std::uint8_t colourMapEntryBits = 0;
    std::uint16_t xOrigin = 0;
    std::uint16_t yOrigin = 0;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint8_t pixelDepth = 0;
    std::uint8_t descriptor = 0;  // low 4 bits: alpha bits; 0x20: top-left origin

    std::uint8_t AlphaBits() const { return descriptor & 0x0F; }
    bool TopLeftOrigin() const { return (descriptor & 0x20) != 0; }
};

// Reads colour-mapped (type 1) and true-colour (type 2) pictures into rows
// top row first: one byte per pixel for a grey picture (an 8-bit picture whose
// map is the identity grey ramp), otherwise four bytes B, G, R, A.
class TVTgaImage {
public:
    // False with the reason in `error` for a picture it does not decode; a
    // short file throws TVStreamError.
    bool Read(TVStream& stream, std::string& error);

    const TVTgaHeader& Header() const { return m_header; }
    bool IsGrey() const { return m_grey; }
    std::vector<std::byte>& Pixels() { return m_pixels; }

private:
    TVTgaHeader m_header;
    bool m_grey = false;
    std::vector<std::byte> m_pixels;
};

// A grey TGA is taken as an alpha map (format Single with the alpha flag);
// anything else becomes B, G, R, A (format Bgra with alpha bits, else Bgrx).
class TVTgaDecoder final : public TVImageDecoder {
protected:
    bool Decode(TVStream& picture, std::string& error) override;
    std::string_view Kind() const override { return "TGA"; }
};

}  // namespace vt
