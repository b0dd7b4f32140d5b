#pragma once
// The base of the picture decoders: each reads one picture type from a stream
// and leaves its pixels in its own native layout, described by the info record.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "core/file/stream.h"
#include "render/image/image_info.h"

namespace vt {

// The picture types of the game's data; other values have no decoder.
enum class TVPictureType : std::uint32_t {
    Png = 0,
    Jpeg = 1,
    Composite = 2,
    Tga = 4,
};

class TVImageDecoder {
public:
    virtual ~TVImageDecoder() = default;
    TVImageDecoder(const TVImageDecoder&) = delete;
    TVImageDecoder& operator=(const TVImageDecoder&) = delete;

    // Decodes the next `size` bytes of the stream, which it moves past. A
    // picture that cannot be decoded is logged and leaves no pixels. The
    // memory of the previous picture's pixels is reused.
    bool LoadFromStream(TVStream& stream, std::uint64_t size);

    // Asks for pixels in `layout` where the decoder can write it straight from
    // the file (a colour JPEG into B, G, R, x), saving a conversion; other
    // pictures keep their native layout. GetInfo() describes what was written.
    void PreferLayout(TVPixelLayout layout) { m_preferred = layout; }
    // What the file holds: the info of the native layout, whichever was written.
    virtual TVImageInfo NativeInfo() const { return m_image.info; }

    const TVImageInfo& GetInfo() const { return m_image.info; }
    std::span<const std::byte> Pixels() const { return m_image.pixels; }
    std::uint64_t Size() const { return m_image.pixels.size(); }
    const TVDecodedImage& Image() const { return m_image; }
    // Hands the pixels over (for a texture that keeps them), leaving none.
    TVDecodedImage TakeImage();
    // Exchanges the pixel buffers: the caller receives the picture, and the
    // decoder the caller's memory for its next picture.
    void SwapPixels(std::vector<std::byte>& pixels) { m_image.pixels.swap(pixels); }

protected:
    TVImageDecoder() = default;

    // Decodes the whole of `picture` into m_image. On failure returns false
    // with the reason in `error`; a short read throws TVStreamError.
    virtual bool Decode(TVStream& picture, std::string& error) = 0;
    // The picture kind, as the log names it ("PNG").
    virtual std::string_view Kind() const = 0;

    TVDecodedImage m_image;
    TVPixelLayout m_preferred = TVPixelLayout::Bgr;
};

// The decoder of a picture type; nullptr for a type without one.
std::unique_ptr<TVImageDecoder> CreateImageDecoder(std::uint32_t pictureType);
inline std::unique_ptr<TVImageDecoder> CreateImageDecoder(TVPictureType type)
{
    return CreateImageDecoder(static_cast<std::uint32_t>(type));
}

}  // namespace vt
