/*
 * Reads a texture record from a resource stream and decodes the picture inside it into an image
 * texture that the record holds. The fields have a fixed order, and the file version decides which
 * of them are present. The picture's bytes are split off into a stream of their own before the
 * format word is judged. Binding and queries go to whichever texture is held at the time, and
 * SetTexture can exchange it by swapping references.
 */
#include "render/texture/texture_record.h"

#include <string>

#include "core/file/game_strings.h"
#include "core/loading/class_catalog.h"
#include "core/loading/class_registry.h"
#include "core/log.h"
#include "render/image/image_decoder.h"

namespace vt {

std::int32_t PictureTypeOfFormatWord(std::string_view word)
{
    struct Entry {
        std::string_view word;
        TVPictureType type;
    };
    static constexpr Entry kWords[] = {
        {"PNG", TVPictureType::Png}, {"JPG", TVPictureType::Jpeg},       {"JPEG", TVPictureType::Jpeg},
        {"JFIF", TVPictureType::Jpeg}, {"ZAP", TVPictureType::Composite}, {"TGA", TVPictureType::Tga},
    };
    for (const Entry& entry : kWords)
        if (EqualsIgnoreCaseAscii(word, entry.word))
            return static_cast<std::int32_t>(entry.type);
    // No picture type is negative, so the caller can test the sign before converting the result to
    // an unsigned type.
    return -1;
}

void TVTextureRecord::LoadFromStream(TVStream& stream)
{
    LoadFromStream(stream, m_registry != nullptr ? m_registry->FileVersion() : kNewestFileVersion);
}

// The record's fields in the order the engine reads them; the testkit's
// texture record writer writes the same layout.
void TVTextureRecord::LoadFromStream(TVStream& stream, std::int32_t fileVersion)
{
    auto image = MakeResource<TVImageTexture>(*m_context);
    // Held before anything is read, so an unknown format word or a failed decode leaves an empty
    // image texture instead of the previous one. The record takes its own reference; the local one
    // ends with this function.
    SetTexture(image.Get());

    // Older layouts lack some fields: a version 4 record has neither name nor channel kind,
    // version 5 adds the name and version 10 the channel kind. Reading an absent field would shift
    // all that follows.
    if (fileVersion >= 5)
        SetName(ReadString(stream));
    m_formatWord = ReadShortString(stream);
    stream.Skip(8);
    m_channelKind = fileVersion >= 10 ? stream.ReadU32() : 0;
    stream.Skip(1);
    const std::uint32_t dataSize = stream.ReadU32();
    // The picture's bytes are taken as a whole first: a record that claims
    // more than the stream holds is cut short, whatever the picture.
    const std::string pictureName = Name().empty() ? stream.Name() : stream.Name() + ": " + Name();
    TVStream picture = stream.SubStream(dataSize, pictureName);

    const std::int32_t pictureType = PictureTypeOfFormatWord(m_formatWord);
    if (pictureType < 0) {
        TVLog::WarningLine("Texture \"" + pictureName + "\": unknown picture format \"" + m_formatWord + "\"");
        return;
    }
    const auto type = static_cast<std::uint32_t>(pictureType);
    // Kinds 1 and 2 force a single-channel request, whatever channels the picture has. Kind 0,
    // which is also assumed before version 10, keeps the picture's own format.
    switch (m_channelKind) {
    case 1: image->LoadWithFormat(picture, dataSize, gfx::Format::A8, type); break;
    case 2: image->LoadWithFormat(picture, dataSize, gfx::Format::L8, type); break;
    default:
        if (m_channelKind != 0) {
            TVLog::WarningLine("Texture \"" + pictureName + "\": unknown channel kind " +
                               std::to_string(m_channelKind) + ", the picture's own format is used");
        }
        image->LoadFromStream(picture, dataSize, TVChannelMode::AsPicture, type);
        break;
    }
}

void TVTextureRecord::Bind(std::uint32_t stage) const
{
    if (m_texture)
        m_texture->Bind(stage);
}

std::int32_t TVTextureRecord::SetTexture(TVTexture* texture)
{
    // The new one first: handing in the texture already held must not free it.
    AddRef(texture);
    TVTexture* old = m_texture.Detach();
    m_texture = TVTextureRef<>::Adopt(texture);
    // Handing in the texture already held raises its count by one and lowers it again here, so a
    // count of 1 goes to 2 and back, and 1 is returned.
    return Release(old);
}

// The cast gives null both for an empty record and for a held texture of another kind, such as a
// render target, so GetInfo and Reload need only one test.
TVImageTexture* TVTextureRecord::ImageTexture() const { return dynamic_cast<TVImageTexture*>(m_texture.Get()); }

bool TVTextureRecord::GetInfo(TVTextureInfo& info) const
{
    TVImageTexture* image = ImageTexture();
    return image != nullptr && image->GetInfo(info);
}

void TVTextureRecord::Reload() const
{
    if (TVImageTexture* image = ImageTexture())
        image->Reload();
}

std::uint8_t TVTextureRecord::GetFlag() const { return m_texture ? m_texture->AlphaFlag() : 0; }

void OfferTextureRecordClass(TVClassCatalog& catalog, const TVTextureContext& context)
{
    catalog.AddObjectClass(std::string(kTextureRecordClassName),
                           [&context](TVClassRegistry& registry) -> TVResourceRef<TVResource> {
                               // The record keeps the registry's address and asks it for the file
                               // version only when it is loaded, so the registry has to live at
                               // least until then.
                               return MakeResource<TVTextureRecord>(context, &registry);
                           });
}

}  // namespace vt
