#pragma once
// TVPictureTexture (object type 39): one still picture of a node, decoded by
// the image loaders into an image texture, which panels and the interface's
// widgets show (TVWidgetImage), as they show a video's picture.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/object/base.h"
#include "render/texture/texture.h"
#include "render/widget/widget_image.h"

namespace vt {

class TVClassCatalog;

// The record as it is stored.
struct TVPictureTextureRecord {
    std::string name;
    // "PNG", "JPG", "JPEG", "JFIF", "ZAP" (a composite picture) or "TGA", as
    // the texture records name their pictures.
    std::string formatWord;
    std::vector<std::byte> picture;
};

// 4 bytes skipped, the name (scrambled string), the format word (a string
// with a u8 length), a u32 byte count and the picture's bytes. A record cut
// short, or one that claims more bytes than it holds, throws TVStreamError.
TVPictureTextureRecord ReadPictureTextureRecord(TVStream& stream);

class TVPictureTexture final : public TVBase, public TVWidgetImage {
public:
    static constexpr std::uint32_t kTypeId = 39;

    TVPictureTexture(TVEventRegistry& events, const TVTextureContext& context);

    // Reads the record and decodes its picture. A format word outside the
    // list or a picture that does not decode is logged and leaves the
    // texture without a picture; a record cut short throws TVStreamError.
    void LoadFromStream(TVStream& stream) override;
    // The same from a record at hand.
    void Apply(const TVPictureTextureRecord& record);

    const std::string& FormatWord() const { return m_formatWord; }
    // Null without a picture.
    TVImageTexture* Texture() const { return m_texture.Get(); }
    TVTexture* WidgetTexture() const override;

private:
    const TVTextureContext* m_context;
    std::string m_formatWord;
    TVTextureRef<TVImageTexture> m_texture;
};

// Offers the picture texture (type 39) to the class registry. The context
// outlives every registry filled from the catalog.
void OfferPictureTextureClass(TVClassCatalog& catalog, const TVTextureContext& context);

}  // namespace vt
