/*
 * Turns a stream's bytes into a decoded picture: a type number selects the decoder class, and
 * LoadFromStream runs its Decode on a sub-stream of the given size. A false return and a
 * TVStreamError share one cleanup and log line.
 */
#include "render/image/image_decoder.h"

#include "core/log.h"
#include "render/image/image_composite.h"
#include "render/image/image_jpeg.h"
#include "render/image/image_png.h"
#include "render/image/image_tga.h"

namespace vt {

bool TVImageDecoder::LoadFromStream(TVStream& stream, std::uint64_t size)
{
    m_image.info = {};
    std::string error;
    std::string name = stream.Name();
    try {
        TVStream picture = stream.SubStream(size, stream.Name());
        if (Decode(picture, error))
            return true;
    } catch (const TVStreamError& e) {
        error = e.what();
    }
    // Decode may have filled these before it failed; clear() keeps the capacity for the next
    // picture.
    m_image.info = {};
    m_image.pixels.clear();
    TVLog::ErrorLine(std::string(Kind()) + " picture \"" + name + "\" cannot be decoded: " + error);
    return false;
}

TVDecodedImage TVImageDecoder::TakeImage()
{
    TVDecodedImage image = std::move(m_image);
    // The move only copies the plain info record, so without this reset GetInfo() would still
    // describe pixels that are gone.
    m_image = {};
    return image;
}

std::unique_ptr<TVImageDecoder> CreateImageDecoder(std::uint32_t pictureType)
{
    switch (static_cast<TVPictureType>(pictureType)) {
    case TVPictureType::Png: return std::make_unique<TVPngDecoder>();
    case TVPictureType::Jpeg: return std::make_unique<TVJpegDecoder>();
    case TVPictureType::Composite: return std::make_unique<TVCompositeDecoder>();
    case TVPictureType::Tga: return std::make_unique<TVTgaDecoder>();
    }
    return nullptr;
}

}  // namespace vt
