/*
 * Turns a picture in a stream into pixels of one requested layout and blends them over a 32-bit
 * view. A load picks a decoder by picture type, lets it decode, then either swaps its buffer in or
 * converts it row by row. Drawing reads what the last load left behind: the size, the layout
 * description and the pixels. A failed load empties the size and pixels, so drawing then does
 * nothing.
 */
#include "render/image/image_loader.h"

#include "core/log.h"
#include "render/image/image_decoder.h"
#include "render/image/pixel_converter.h"

namespace vt {

namespace {

// Where the picture and the view overlap along one axis, centring the
// smaller in the larger.
struct Span1D {
    std::uint32_t pictureStart, viewStart, count;
};

// A picture of 5 in a view of 8 gives {0, 1, 5}; a picture of 8 in a view of 5 gives {1, 0, 5}. An
// odd remainder rounds down, towards the start.
Span1D Centre(std::uint32_t picture, std::uint32_t view)
{
    if (picture < view)
        return {0, (view - picture) / 2, picture};
    return {(picture - view) / 2, 0, view};
}

std::uint8_t Blend(std::uint8_t background, std::uint8_t colour, unsigned alpha)
{
    return static_cast<std::uint8_t>(((255 - alpha) * background + alpha * colour + 80) >> 8);
}

}  // namespace

// These are defaulted here because the header merely forward-declares TVImageDecoder, and
// destroying the decoder pointers needs the complete type.
TVImageLoader::TVImageLoader() = default;
TVImageLoader::~TVImageLoader() = default;
TVImageLoader::TVImageLoader(TVImageLoader&&) noexcept = default;
TVImageLoader& TVImageLoader::operator=(TVImageLoader&&) noexcept = default;

// Keeps the layout and the decoders; just the picture goes.
void TVImageLoader::Clear()
{
    m_info = {};
    m_pixels.clear();
}

bool TVImageLoader::LoadFromStream(TVStream& stream, std::uint64_t byteSize, TVPixelLayout layout,
                                   std::uint32_t pictureType)
{
    m_layout = layout;
    m_layoutInfo = DescribeLayout(layout);
    if (static_cast<unsigned>(layout) >= kPixelLayoutCount) {
        TVLog::ErrorLine("Image loader: unknown pixel layout " + std::to_string(static_cast<unsigned>(layout)));
        Clear();
        return false;
    }
    std::string name = stream.Name();
    TVImageDecoder* decoder = nullptr;
    // The type indexes the decoder array, so it is checked first. A null from the factory leaves
    // the slot empty and ends in the error below.
    if (pictureType < m_decoders.size()) {
        if (!m_decoders[pictureType])
            m_decoders[pictureType] = CreateImageDecoder(pictureType);
        decoder = m_decoders[pictureType].get();
    }
    if (!decoder) {
        TVLog::ErrorLine("Image loader: unknown picture type " + std::to_string(pictureType) + " for \"" +
                         name + "\"");
        // Moves past the refused picture so that the stream can go on behind it; a stream error
        // here adds nothing to the failure already logged.
        try {
            stream.Skip(byteSize);
        } catch (const TVStreamError&) {
        }
        Clear();
        return false;
    }
    // Decoders are reused, so the preference is set anew before each load.
    decoder->PreferLayout(layout);
    if (!decoder->LoadFromStream(stream, byteSize)) {
        Clear();
        return false;
    }
    m_info = decoder->NativeInfo();
    const TVImageInfo& decoded = decoder->GetInfo();
    if (SourceLayoutOf(decoded) == layout) {
        // Decoded as wanted already: the pixels change hands instead of being copied.
        decoder->SwapPixels(m_pixels);
        return true;
    }
    TVPixelConverter converter;
    // The converter borrows the decoder's pixels, so the decoder must stay untouched until the
    // conversion is done.
    converter.SetSource(decoder->Pixels());
    converter.SetInfo(decoded);
    if (!converter.ConvertInto(m_pixels, layout)) {
        TVLog::ErrorLine("Image loader: the pixels of \"" + name + "\" cannot be converted");
        Clear();
        return false;
    }
    return true;
}

void TVImageLoader::DrawInto(const TVBgrxView& view) const
{
    const TVPixelLayoutInfo& li = m_layoutInfo;
    if (m_pixels.empty() || li.channels == 0 || !view.pixels)
        return;
    const Span1D cols = Centre(m_info.width, view.width);
    const Span1D rows = Centre(m_info.height, view.height);
    const std::size_t pictureRow = std::size_t{m_info.width} * li.bytesPerPixel;
    // Colour bytes follow a leading alpha; a trailing alpha is the last byte.
    const std::size_t colourAt = li.alphaFirst ? 1 : 0;
    // Gives 3 for B, G, R, A; without alpha the offset is not used.
    const std::size_t alphaAt = li.alphaFirst ? 0 : li.bytesPerPixel - 1u;
    for (std::uint32_t y = 0; y < rows.count; ++y) {
        auto* in = reinterpret_cast<const std::uint8_t*>(m_pixels.data()) +
                   (rows.pictureStart + y) * pictureRow + std::size_t{cols.pictureStart} * li.bytesPerPixel;
        auto* out = reinterpret_cast<std::uint8_t*>(view.pixels) + (rows.viewStart + y) * view.stride +
                    std::size_t{cols.viewStart} * 4;
        for (std::uint32_t x = 0; x < cols.count; ++x, in += li.bytesPerPixel, out += 4) {
            const std::uint8_t* colour = in + colourAt;
            unsigned alpha = li.alpha ? in[alphaAt] : 255;
            if (alpha == 0)
                continue;
            // Grey layouts repeat their one colour byte. Full alpha bypasses Blend, which would
            // turn 255 over 255 into 65105 >> 8 = 254. The view's fourth byte stays as it was.
            for (std::size_t c = 0; c < 3; ++c) {
                std::uint8_t value = colour[li.channels == 3 ? c : 0];
                out[c] = alpha == 255 ? value : Blend(out[c], value, alpha);
            }
        }
    }
}

}  // namespace vt
