/*
 * Reads a TGA into top-down rows of grey bytes or B, G, R, A pixels and labels the result for the
 * image classes. TVTgaDecoder::Decode runs TVTgaImage::Read, which takes the header, the id field,
 * the colour map and the pixel rows strictly in stream order. The header and the map decide on one
 * row routine, which is then applied to each stored row. Unsupported pictures come back as false
 * with a reason, while stream errors pass through as exceptions.
 */
#include "render/image/image_tga.h"

#include <array>
#include <cstring>
#include <functional>

#include "render/image/pixel_converter.h"

namespace vt {

namespace {

using Entry = std::array<std::uint8_t, 4>;  // B, G, R, A

// Each read advances the stream, so the statements must keep file order. Together they take 18
// bytes and leave the stream at the id field.
TVTgaHeader ReadHeader(TVStream& s)
{
    TVTgaHeader h;
    h.idLength = s.ReadU8();
    h.colourMapType = s.ReadU8();
    h.imageType = s.ReadU8();
    h.firstColourMapIndex = s.ReadU16();
    h.colourMapLength = s.ReadU16();
    h.colourMapEntryBits = s.ReadU8();
    h.xOrigin = s.ReadU16();
    h.yOrigin = s.ReadU16();
    h.width = s.ReadU16();
    h.height = s.ReadU16();
    h.pixelDepth = s.ReadU8();
    h.descriptor = s.ReadU8();
    return h;
}

// Assembles the value low byte first, whatever the host's byte order: bytes 0x34, 0x12 give
// 0x1234.
std::uint16_t LoadU16(const std::byte* p)
{
    return static_cast<std::uint16_t>(std::to_integer<unsigned>(p[0]) |
                                      std::to_integer<unsigned>(p[1]) << 8);
}

// 5-5-5 colour; the top bit is the caller's to interpret.
Entry Expand555(std::uint16_t v, std::uint8_t alpha)
{
    // Blue sits in the low five bits. Multiplying by 8 maps 0..31 to 0..248, so 0x7FFF becomes
    // 248, 248, 248 and not full white.
    return {static_cast<std::uint8_t>((v & 31) * 8), static_cast<std::uint8_t>(((v >> 5) & 31) * 8),
            static_cast<std::uint8_t>(((v >> 10) & 31) * 8), alpha};
}

Entry LoadColour(const std::byte* p, std::size_t bytes, bool alphaFromFourthByte)
{
    switch (bytes) {
    // The top bit of a two-byte map entry is ignored and the entry is opaque, unlike a 16-bit
    // true-colour pixel.
    case 2: return Expand555(LoadU16(p), 255);
    case 3: return {std::to_integer<std::uint8_t>(p[0]), std::to_integer<std::uint8_t>(p[1]),
                    std::to_integer<std::uint8_t>(p[2]), 255};
    default:
        return {std::to_integer<std::uint8_t>(p[0]), std::to_integer<std::uint8_t>(p[1]),
                std::to_integer<std::uint8_t>(p[2]),
                alphaFromFourthByte ? std::to_integer<std::uint8_t>(p[3]) : std::uint8_t{255}};
    }
}

void Store(std::byte* out, const Entry& e)
{
    for (std::size_t i = 0; i < 4; ++i)
        out[i] = std::byte{e[i]};
}

// Turns one stored row into output pixels (one byte, or B, G, R, A).
using RowReader = std::function<void(const std::byte* in, std::byte* out, std::size_t width)>;

// The colour-mapped reader keeps a reference to the map, so it must not outlive it; Read holds
// both as locals and declares the map first.
RowReader ChooseRowReader(const TVTgaHeader& h, bool grey, const std::vector<Entry>& map)
{
    if (grey)
        return [](const std::byte* in, std::byte* out, std::size_t width) { std::memcpy(out, in, width); };
    if (h.imageType == 1) {
        const std::size_t indexBytes = h.pixelDepth / 8u;
        // An index beyond the map reads entry 0 (opaque black without a map).
        return [&map, indexBytes](const std::byte* in, std::byte* out, std::size_t width) {
            static constexpr Entry kMissing{0, 0, 0, 255};
            for (std::size_t x = 0; x < width; ++x, in += indexBytes, out += 4) {
                std::size_t index = indexBytes == 1 ? std::to_integer<std::size_t>(in[0]) : LoadU16(in);
                Store(out, index < map.size() ? map[index] : map.empty() ? kMissing : map[0]);
            }
        };
    }
    // The fourth byte counts as alpha just when the descriptor says exactly 8 bits. With any other
    // count, 32-bit pixels go through the Bgrx to Bgra routine, which sets alpha to 255.
    const bool alphaInPixel = h.AlphaBits() == 8;
    switch (h.pixelDepth) {
    case 32:
        if (alphaInPixel)
            return [](const std::byte* in, std::byte* out, std::size_t width) { std::memcpy(out, in, width * 4); };
        return TPixelConverter::GetRowConverter(TVPixelLayout::Bgrx, TVPixelLayout::Bgra);
    case 24:
        return TPixelConverter::GetRowConverter(TVPixelLayout::Bgr, TVPixelLayout::Bgra);
    default:  // 15 and 16 bits, alpha from the top bit
        return [](const std::byte* in, std::byte* out, std::size_t width) {
            for (std::size_t x = 0; x < width; ++x, in += 2, out += 4) {
                std::uint16_t v = LoadU16(in);
                Store(out, Expand555(v, (v & 0x8000) ? 255 : 0));
            }
        };
    }
}

}  // namespace

bool TVTgaImage::Read(TVStream& s, std::string& error)
{
    // Drops the previous picture first, so a failed read leaves no old pixels behind.
    m_pixels.clear();
    m_grey = false;
    m_header = ReadHeader(s);
    const TVTgaHeader& h = m_header;
    s.Skip(h.idLength);

    // Pixel index i selects entry i: the header's first index is not applied.
    std::vector<Entry> map;
    // Stays true when there is no map, so an 8-bit type 1 picture without one is read as grey, its
    // indices serving as the grey values.
    bool greyRamp = true;
    // A true-colour picture may carry a map too. It is read all the same, which brings the stream
    // to the first pixel.
    if (h.colourMapType == 1) {
        // 15-bit entries take two bytes like 16-bit ones.
        std::size_t entryBytes = (h.colourMapEntryBits + 7u) / 8u;
        // Bits round up to whole bytes: 15 give 22 / 8 = 2, 24 give 3, and 8 give 1, which is
        // refused.
        if (entryBytes < 2 || entryBytes > 4) {
            error = "colour-map entries of " + std::to_string(h.colourMapEntryBits) +
                    " bits are not supported";
            return false;
        }
        s.RequireRecords(h.colourMapLength, entryBytes);
        bool alphaInMap = entryBytes == 4 && h.AlphaBits() == 8;
        map.resize(h.colourMapLength);
        // A two-byte map is never grey; three- and four-byte maps are grey when
        // every entry's B & G & R is its own index, whatever the alpha bits say.
        greyRamp = entryBytes != 2;
        auto bytes = s.ReadView(std::uint64_t{h.colourMapLength} * entryBytes);
        for (std::size_t i = 0; i < map.size(); ++i) {
            map[i] = LoadColour(bytes.data() + i * entryBytes, entryBytes, alphaInMap);
            // A byte cannot equal an index above 255, so a map of more than 256 entries is not a
            // grey ramp.
            if ((map[i][0] & map[i][1] & map[i][2]) != static_cast<std::uint16_t>(i))
                greyRamp = false;
        }
    }

    std::size_t inBytes = 0;
    if (h.imageType == 1) {
        if (h.pixelDepth != 8 && h.pixelDepth != 16) {
            error = "colour-mapped pixels of " + std::to_string(h.pixelDepth) + " bits are not supported";
            return false;
        }
        inBytes = h.pixelDepth / 8u;
        // Two-byte indices are looked up in the map even when it is a grey ramp, because the grey
        // path copies one byte per pixel.
        m_grey = greyRamp && h.pixelDepth == 8;
    } else if (h.imageType == 2) {
        if (h.pixelDepth != 15 && h.pixelDepth != 16 && h.pixelDepth != 24 && h.pixelDepth != 32) {
            error = "true-colour pixels of " + std::to_string(h.pixelDepth) + " bits are not supported";
            return false;
        }
        inBytes = (h.pixelDepth + 7u) / 8u;
    } else {
        error = "image type " + std::to_string(h.imageType) + " is not supported";
        return false;
    }
    std::size_t outBytes = m_grey ? 1 : 4;
    // The size comes straight from the file, so it is checked before the pixel buffer is
    // allocated.
    if (!ImageSizeAllowed(h.width, h.height, outBytes)) {
        error = "a picture of " + std::to_string(h.width) + " x " + std::to_string(h.height) +
                " pixels is not supported";
        return false;
    }
    // Widening to 64 bits before multiplying keeps the product of two 16-bit sizes from
    // overflowing int.
    s.RequireRecords(std::uint64_t{h.width} * h.height, inBytes);

    const std::size_t inRow = std::size_t{h.width} * inBytes;
    const std::size_t outRow = std::size_t{h.width} * outBytes;
    m_pixels.resize(outRow * h.height);
    RowReader readRow = ChooseRowReader(h, m_grey, map);
    for (std::size_t r = 0; r < h.height; ++r) {
        const std::byte* in = s.ReadView(inRow).data();
        // Rows are stored bottom first unless the descriptor says otherwise: with a height of 4,
        // stored row 0 lands in output row 3.
        std::size_t row = h.TopLeftOrigin() ? r : h.height - 1 - r;
        readRow(in, m_pixels.data() + row * outRow, h.width);
    }
    return true;
}

bool TVTgaDecoder::Decode(TVStream& picture, std::string& error)
{
    TVTgaImage tga;
    if (!tga.Read(picture, error))
        return false;
    const TVTgaHeader& h = tga.Header();
    // Grey is tested first, so a grey picture keeps format Single whatever its alpha bits say. For
    // the rest, the descriptor alone decides whether the fourth byte is declared as alpha: 16-bit
    // pixels with 0 alpha bits still get 0 or 255 there, but are labelled Bgrx.
    if (tga.IsGrey())
        m_image.info = {h.width, h.height, 8, 1, TVImageFormat::Single};
    else if (h.AlphaBits() != 0)
        m_image.info = {h.width, h.height, 32, 1, TVImageFormat::Bgra};
    else
        m_image.info = {h.width, h.height, 32, 0, TVImageFormat::Bgrx};
    // Takes the buffer over from the local image without copying the pixels.
    m_image.pixels = std::move(tga.Pixels());
    return true;
}

}  // namespace vt
