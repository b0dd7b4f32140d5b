/*
 * Connects streams to the JPEG codec in both directions. The decoder class fills its reused
 * m_image and leaves logging to its base, while the two free functions work on a caller's bitmap
 * and log failures themselves.
 */
#include "render/image/image_jpeg.h"

#include "core/log.h"
#include "render/image/image_codec_jpeg.h"

namespace vt {

bool TVJpegDecoder::Decode(TVStream& picture, std::string& error)
{
    return DecodeJpeg(picture.ReadView(picture.Remaining()), m_image, error, m_preferred);
}

TVImageInfo TVJpegDecoder::NativeInfo() const
{
    // A 100-pixel row held as B, G, R, x takes 400 bytes but is reported here as 300, so step
    // through Pixels() with GetInfo() instead.
    TVImageInfo info = m_image.info;
    if (info.format == TVImageFormat::Bgrx) {
        info.bitsPerPixel = 24;
        info.format = TVImageFormat::Bgr;
    }
    return info;
}

bool LoadJpegToBitmap(TVStream& stream, TVDecodedImage& bitmap)
{
    std::string name = stream.Name();
    // Decoding into a local leaves the caller's bitmap untouched on failure.
    TVDecodedImage decoded;
    std::string error;
    if (!DecodeJpeg(stream.ReadView(stream.Remaining()), decoded, error)) {
        TVLog::ErrorLine("JPEG picture \"" + name + "\" cannot be decoded: " + error);
        return false;
    }
    bitmap = std::move(decoded);
    return true;
}

bool SaveBitmapAsJpeg(TVStreamWriter& stream, const TVDecodedImage& bitmap, std::uint32_t flags,
                      std::uint8_t quality)
{
    TVJpegEncodeSettings settings;
    settings.quality = quality;
    settings.greyscale = (flags & kJpegSaveGreyscale) != 0;
    settings.progressive = (flags & kJpegSaveProgressive) != 0;
    // Encoding to memory first means a failed encode writes nothing to the stream.
    std::vector<std::byte> file;
    std::string error;
    if (!EncodeJpeg(bitmap, settings, file, error)) {
        TVLog::ErrorLine("A picture cannot be saved as JPEG: " + error);
        return false;
    }
    stream.WriteBytes(file);
    return true;
}

}  // namespace vt
