#pragma once
// How a decoded picture lies in memory: the decoder info record that decoders,
// the image loader, the pixel converter and the texture classes hand each other,
// and the eight pixel layouts a picture can be converted into.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vt {

// A decoder's native layout. Rows are always top row first and packed
// (row bytes = width x bits per pixel / 8).
enum class TVImageFormat : std::uint16_t {
    Single = 0,     // one byte: grey, or alpha when the alpha flag is set
    GreyAlpha = 1,  // grey, alpha
    Bgrx = 2,       // B, G, R, fourth byte not significant
    Bgra = 3,       // B, G, R, A
    Bgr = 4,        // B, G, R
};

// The decoder info record: three 32-bit words, copied as a whole.
struct TVImageInfo {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint8_t bitsPerPixel = 0;
    std::uint8_t alpha = 0;  // 1 when the pixels carry alpha (format Single: the channel is alpha)
    TVImageFormat format = TVImageFormat::Single;

    std::size_t RowBytes() const { return std::size_t{width} * bitsPerPixel / 8; }
    std::uint64_t ByteSize() const { return std::uint64_t{height} * RowBytes(); }
    bool operator==(const TVImageInfo&) const = default;
};
static_assert(sizeof(TVImageInfo) == 12);

// A decoded picture in its decoder's native layout. The texture classes create
// a texture of info's size and convert `pixels` row by row into it.
struct TVDecodedImage {
    TVImageInfo info;
    std::vector<std::byte> pixels;

    bool Empty() const { return pixels.empty(); }
    std::span<const std::byte> Pixels() const { return pixels; }
};

// The target layouts of the image loader and the pixel converter.
enum class TVPixelLayout : std::uint8_t {
    Bgr = 0,             // B, G, R
    Bgra = 1,            // B, G, R, A
    Bgrx = 2,            // B, G, R, fourth byte not significant
    Abgr = 3,            // A, B, G, R
    Luminance = 4,       // L
    Alpha = 5,           // A
    LuminanceAlpha = 6,  // L, A
    AlphaLuminance = 7,  // A, L
};
inline constexpr unsigned kPixelLayoutCount = 8;

struct TVPixelLayoutInfo {
    std::uint8_t bytesPerPixel;
    std::uint8_t channels;  // colour channels: 3, 1 or 0
    bool alpha;
    bool alphaFirst;
};

// The row of the layout table; layouts above 7 describe nothing (all zero).
constexpr TVPixelLayoutInfo DescribeLayout(TVPixelLayout layout)
{
    constexpr TVPixelLayoutInfo table[kPixelLayoutCount] = {
        {3, 3, false, false}, {4, 3, true, false}, {4, 3, false, false}, {4, 3, true, true},
        {1, 1, false, false}, {1, 0, true, false}, {2, 1, true, false}, {2, 1, true, true},
    };
    auto index = static_cast<unsigned>(layout);
    return index < kPixelLayoutCount ? table[index] : TVPixelLayoutInfo{0, 0, false, false};
}

// The layout a decoder's native pixels are read as: a single channel is alpha
// when the alpha flag says so, otherwise grey.
constexpr TVPixelLayout SourceLayoutOf(const TVImageInfo& info)
{
    switch (info.format) {
    case TVImageFormat::Single: return info.alpha ? TVPixelLayout::Alpha : TVPixelLayout::Luminance;
    case TVImageFormat::GreyAlpha: return TVPixelLayout::LuminanceAlpha;
    case TVImageFormat::Bgrx: return TVPixelLayout::Bgrx;
    case TVImageFormat::Bgra: return TVPixelLayout::Bgra;
    default: return TVPixelLayout::Bgr;
    }
}

// Limits on what a picture may claim before anything is allocated for it. The
// game's largest pictures are a few thousand pixels a side; these leave ample
// room and keep a lying header from asking for gigabytes.
inline constexpr std::uint32_t kMaxImageSide = 16384;
inline constexpr std::uint64_t kMaxImageBytes = std::uint64_t{256} << 20;

// Whether a picture of this size fits the limits above.
constexpr bool ImageSizeAllowed(std::uint64_t width, std::uint64_t height, std::uint64_t bytesPerPixel)
{
    return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
           width * height * bytesPerPixel <= kMaxImageBytes;
}

}  // namespace vt
