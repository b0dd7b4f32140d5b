/*
 * Turns a stored picture record into an image texture that widgets can show. Loading reads the
 * whole record before Apply changes the object; Apply then maps the format word to a picture type,
 * decodes the bytes and keeps the texture only on success. The catalog receives a factory that
 * hands the shared texture context to each new object.
 */
#include "render/texture/picture_texture.h"

#include "core/file/game_strings.h"
#include "core/file/stream.h"
#include "core/loading/class_catalog.h"
#include "core/loading/class_registry.h"
#include "core/log.h"
#include "render/texture/texture_record.h"

namespace vt {

// The record's fields in the order the engine describes the picture texture;
// the testkit's picture-texture writer writes the same layout.
TVPictureTextureRecord ReadPictureTextureRecord(TVStream& stream)
{
    TVPictureTextureRecord record;
    stream.Skip(4);
    record.name = ReadCryptedString(stream);
    record.formatWord = ReadShortString(stream);
    const std::uint32_t size = stream.ReadU32();
    // Taking the view first makes an oversized byte count throw before memory is set aside for the
    // copy.
    const std::span<const std::byte> picture = stream.ReadView(size);
    record.picture.assign(picture.begin(), picture.end());
    return record;
}

// The context is kept by address and used again by each Apply, so it must outlive the object.
TVPictureTexture::TVPictureTexture(TVEventRegistry& events, const TVTextureContext& context)
    : TVBase(events), m_context(&context)
{
}

void TVPictureTexture::LoadFromStream(TVStream& stream)
{
    Apply(ReadPictureTextureRecord(stream));
}

void TVPictureTexture::Apply(const TVPictureTextureRecord& record)
{
    SetName(record.name);
    m_formatWord = record.formatWord;
    // The old texture goes before anything can fail, so a failed second Apply leaves no picture
    // instead of a stale one.
    m_texture = {};
    const std::int32_t pictureType = PictureTypeOfFormatWord(record.formatWord);
    if (pictureType < 0) {
        if (TVLog::WritesWarnings())
            TVLog::WarningLine("Picture texture \"" + Name() + "\": unknown picture format \"" + m_formatWord + "\"");
        return;
    }
    auto texture = MakeResource<TVImageTexture>(*m_context);
    TVStream picture = TVStream::FromBytes(record.picture, "picture texture \"" + Name() + "\"");
    // A picture that does not decode is logged by the loaders.
    if (texture->LoadFromStream(picture, record.picture.size(), TVChannelMode::AsPicture,
                                static_cast<std::uint32_t>(pictureType)))
        m_texture = std::move(texture);
}

TVTexture* TVPictureTexture::WidgetTexture() const
{
    // Also null when the image texture exists but has no device texture, a case in which Texture()
    // still returns the object.
    return m_texture && m_texture->DeviceTexture() != nullptr ? m_texture.Get() : nullptr;
}

void OfferPictureTextureClass(TVClassCatalog& catalog, const TVTextureContext& context)
{
    catalog.AddTypeId(static_cast<std::int32_t>(TVPictureTexture::kTypeId),
                      {"TVPictureTexture", [&context](const TVClassContext& c) -> std::unique_ptr<TVBase> {
                           return std::make_unique<TVPictureTexture>(c.registry.Events(), context);
                       }});
}

}  // namespace vt
