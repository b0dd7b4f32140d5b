#pragma once
// The image loader: decodes a picture of any type from a stream and keeps it
// converted into one of the eight pixel layouts, for the editor's controls
// and anything else that wants plain pixels rather than a texture.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "core/file/stream.h"
#include "render/image/image_info.h"

namespace vt {

class TVImageDecoder;

// A rectangle of 32-bit B, G, R, x pixels that a picture is blended into: what
// a window's area holds (a QImage of Format_RGB32 has this layout).
struct TVBgrxView {
    std::byte* pixels = nullptr;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::size_t stride = 0;  // bytes from one row to the next
};

class TVImageLoader {
public:
    TVImageLoader();
    ~TVImageLoader();
    TVImageLoader(TVImageLoader&&) noexcept;
    TVImageLoader& operator=(TVImageLoader&&) noexcept;

    // Decodes the next `byteSize` bytes of the stream (a picture of type 0 PNG,
    // 1 JPEG, 2 composite or 4 TGA) into `layout`, replacing the previous
    // picture. False, with no pixels, when it cannot (logged).
    bool LoadFromStream(TVStream& stream, std::uint64_t byteSize, TVPixelLayout layout,
                        std::uint32_t pictureType);

    // Blends the picture, centred, over the view: a picture smaller than the
    // view lands in its middle, a larger one shows its own middle. Does nothing
    // without pixels or without colour channels (layout Alpha).
    void DrawInto(const TVBgrxView& view) const;

    std::uint32_t Width() const { return m_info.width; }
    std::uint32_t Height() const { return m_info.height; }
    // The decoder's record of the picture (its native layout).
    const TVImageInfo& Info() const { return m_info; }
    TVPixelLayout Layout() const { return m_layout; }
    std::span<const std::byte> Pixels() const { return m_pixels; }
    std::size_t Size() const { return m_pixels.size(); }
    bool Empty() const { return m_pixels.empty(); }
    std::uint8_t BytesPerPixel() const { return m_layoutInfo.bytesPerPixel; }
    std::uint8_t Channels() const { return m_layoutInfo.channels; }
    bool HasAlpha() const { return m_layoutInfo.alpha; }
    bool AlphaFirst() const { return m_layoutInfo.alphaFirst; }

private:
    void Clear();

    TVImageInfo m_info;
    TVPixelLayout m_layout = TVPixelLayout::Bgra;
    TVPixelLayoutInfo m_layoutInfo = DescribeLayout(TVPixelLayout::Bgra);
    std::vector<std::byte> m_pixels;
    // One decoder per picture type, made on first use and kept with its
    // memory, since a loader decodes picture after picture.
    std::array<std::unique_ptr<TVImageDecoder>, 5> m_decoders;
};

}  // namespace vt
