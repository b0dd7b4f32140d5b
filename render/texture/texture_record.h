#pragma once
// "ares::Texture": a texture stored inside the game's resource streams. The
// record names its picture format and holds the picture's bytes; loading it
// decodes the picture into an image texture, which the record holds and to
// which it forwards binding and information queries. Materials may hand it
// another texture (a render target, a video) through SetTexture.

#include <cstdint>
#include <string_view>

#include "core/file/stream.h"
#include "core/object/resource.h"
#include "render/texture/texture.h"

namespace vt {

class TVClassCatalog;
class TVClassRegistry;

inline constexpr std::string_view kTextureRecordClassName = "ares::Texture";

// The picture type of a format word ("PNG" 0; "JPG", "JPEG", "JFIF" 1; "ZAP"
// 2, a composite picture; "TGA" 4), case ignored; -1 for any other word.
std::int32_t PictureTypeOfFormatWord(std::string_view word);

class TVTextureRecord : public TVResource {
public:
    // The record's layout depends on the version of the object file being
    // read, which `registry` (when given) knows; without one the newest
    // layout is read.
    explicit TVTextureRecord(const TVTextureContext& context, const TVClassRegistry* registry = nullptr)
        : m_context(&context), m_registry(registry)
    {
    }

    static constexpr std::int32_t kNewestFileVersion = 14;

    void LoadFromStream(TVStream& stream) override;
    // Reads the record of an object file of that version. A record cut short
    // throws TVStreamError (its end cannot be found); a picture that cannot be
    // decoded or a format word outside the list is logged and leaves the
    // record with an empty image texture.
    void LoadFromStream(TVStream& stream, std::int32_t fileVersion);

    // Binds the held texture to the stage; nothing without one.
    void Bind(std::uint32_t stage) const;
    // Holds `texture` (taking a reference; null allowed) instead of the
    // current one, and returns what releasing the current one left of its
    // count (0 without one).
    std::int32_t SetTexture(TVTexture* texture);
    TVTexture* Texture() const { return m_texture.Get(); }
    // The held texture when it is an image texture, else null.
    TVImageTexture* ImageTexture() const;

    // Locks the image texture's level 0 for reading and describes it; Reload
    // releases the lock. False without an image texture.
    bool GetInfo(TVTextureInfo& info) const;
    void Reload() const;
    // The held texture's alpha flag; 0 without one.
    std::uint8_t GetFlag() const;

    // What the record said (for the log and the tests).
    std::string_view FormatWord() const { return m_formatWord; }
    std::uint32_t ChannelKind() const { return m_channelKind; }

private:
    const TVTextureContext* m_context;
    const TVClassRegistry* m_registry;
    TVTextureRef<> m_texture;
    std::string m_formatWord;
    std::uint32_t m_channelKind = 0;
};

// Offers "ares::Texture" to the class registry. The context outlives every
// registry filled from the catalog.
void OfferTextureRecordClass(TVClassCatalog& catalog, const TVTextureContext& context);

}  // namespace vt
