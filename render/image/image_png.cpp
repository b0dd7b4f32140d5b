/*
 * Decodes all that remains in the stream as one PNG into m_image.
 */
#include "render/image/image_png.h"

#include "render/image/image_codec_png.h"

namespace vt {

bool TVPngDecoder::Decode(TVStream& picture, std::string& error)
{
    return DecodePng(picture.ReadView(picture.Remaining()), m_image, error);
}

}  // namespace vt
