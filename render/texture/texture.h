#pragma once
// The renderer's textures. TVTexture is the reference-counted holder of one
// device texture that materials, fonts, pictures, videos and screen effects
// share; TVImageTexture fills its texture from a decoded picture through the
// pixel converter; TVRenderTarget (render/texture/render_target.h) is drawn into.
//
// Sharing: a new texture's only reference is its creator's. Holders take one
// with AddRef and drop it with Release; the last Release frees the texture.
// TVTextureRef (TVResourceRef over textures) pairs the two for a C++ owner:
//   auto texture = MakeResource<TVImageTexture>(context);

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "core/file/stream.h"
#include "core/object/resource.h"
#include "platform/gfx/device.h"
#include "render/image/image_info.h"

namespace vt {

// What the textures of one device share. The program's services own it, and
// it outlives every texture made with it.
struct TVTextureContext {
    // Null in tools without a display: pictures then decode, but no texture
    // is made and the textures stay empty.
    gfx::Device* device = nullptr;
    // The configuration's wish for alpha textures: colour pictures without an
    // alpha channel get A8R8G8B8 textures too.
    bool alphaTextures = false;
};

class TVTexture {
public:
    explicit TVTexture(gfx::Device* device) : m_device(device) {}
    virtual ~TVTexture();
    TVTexture(const TVTexture&) = delete;
    TVTexture& operator=(const TVTexture&) = delete;

    // Sets the texture on the device's stage; a texture that has no device
    // texture clears the stage. While level 0 is locked, nothing happens.
    void Bind(std::uint32_t stage) const;

    gfx::Device* Device() const { return m_device; }
    gfx::Texture* DeviceTexture() const { return m_texture.get(); }
    gfx::Format Format() const { return m_format; }
    std::uint32_t Width() const { return m_width; }
    std::uint32_t Height() const { return m_height; }
    std::uint8_t BitsPerPixel() const { return m_bitsPerPixel; }
    // 1 for A8R8G8B8, A8 and A8L8.
    std::uint8_t AlphaFlag() const { return m_alpha; }
    bool IsLocked() const { return m_locked; }
    std::int32_t RefCount() const { return m_refCount; }

    // Both do nothing for nullptr. Release returns the references left (0
    // when it freed the texture).
    friend std::int32_t AddRef(TVTexture* texture) noexcept;
    friend std::int32_t Release(TVTexture* texture) noexcept;

protected:
    // Takes over a new device texture (or none) and describes it from its
    // level 0; the old one is released first.
    void SetDeviceTexture(std::unique_ptr<gfx::Texture> texture);
    // Frees the device texture and forgets its description.
    void ReleaseDeviceTexture();

    gfx::Device* m_device;
    std::unique_ptr<gfx::Texture> m_texture;
    gfx::Format m_format = gfx::Format::Unknown;
    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
    std::uint8_t m_bitsPerPixel = 0;
    std::uint8_t m_alpha = 0;
    bool m_locked = false;

private:
    std::int32_t m_refCount = 1;
};

std::int32_t AddRef(TVTexture* texture) noexcept;
std::int32_t Release(TVTexture* texture) noexcept;

template <class T = TVTexture>
using TVTextureRef = TVResourceRef<T>;

// What LoadFromStream keeps of a picture's channels.
enum class TVChannelMode : std::uint8_t {
    AlphaOnly = 0,
    GreyOnly = 1,
    AsPicture = 2,
};

// The texture format for a picture's native format under a channel mode;
// Unknown for a mode outside the three.
gfx::Format TextureFormatFor(TVImageFormat format, TVChannelMode mode);

// The pixel layout the converter writes into a locked texture of the
// format; none for formats the textures do not fill.
std::optional<TVPixelLayout> UploadLayoutOf(gfx::Format format);

using TVFormatSupported = std::function<bool(gfx::Format format)>;

// The format a texture asked for in `format` is made in: X8R8G8B8 becomes
// A8R8G8B8 when alpha textures are wanted; a format the device lacks falls
// back, as often as needed, A8 to A8L8 to A8R8G8B8, L8 to X8R8G8B8, until
// one is supported. Unknown when none is; any other format is kept as it is.
gfx::Format ChooseTextureFormat(gfx::Format format, bool alphaTextures, const TVFormatSupported& supported);
// The same, asking the device which texture formats it has.
gfx::Format ChooseTextureFormat(const gfx::Device& device, gfx::Format format, bool alphaTextures);

// Level 0 of an image texture while it is locked for reading.
struct TVTextureInfo {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    gfx::Format format = gfx::Format::Unknown;
    std::uint8_t bytesPerPixel = 0;
    std::int32_t pitch = 0;
    // The first byte of the top row.
    const std::byte* bits = nullptr;
    bool mipmapped = false;
};

class TVImageTexture : public TVTexture {
public:
    explicit TVImageTexture(const TVTextureContext& context) : TVTexture(context.device), m_context(&context) {}

    // Locks level 0 as a whole. False, changing nothing, without a texture or
    // when it is locked already.
    bool Lock(gfx::LockedRect& locked, std::uint32_t flags);
    void Unlock();

    // 1 for A8 and L8, 2 for A8L8, 4 for A8R8G8B8 and X8R8G8B8, 0 otherwise.
    std::uint8_t BytesPerPixel() const;

    // A managed texture of one level in the format ChooseTextureFormat picks
    // for `format`, its content zero. On failure the texture is left empty.
    bool CreateBlank(std::uint32_t width, std::uint32_t height, gfx::Format format);

    // Decodes the next `size` bytes of the stream, a picture of the type (0
    // PNG, 1 JPEG, 2 composite, 4 TGA), and uploads it into a new texture of
    // the format its native format and the mode ask for. The stream moves
    // past the picture. On failure (logged) the texture is left empty.
    bool LoadFromStream(TVStream& stream, std::uint64_t size, TVChannelMode mode, std::uint32_t pictureType);
    // The same with the texture format given by the caller (fonts).
    bool LoadWithFormat(TVStream& stream, std::uint64_t size, gfx::Format format, std::uint32_t pictureType);

    // Makes a texture of the picture's size in the format ChooseTextureFormat
    // picks for `format` and converts the pixels into it row by row. `name`
    // names the picture in the log. On failure the texture is left empty.
    bool Upload(const TVImageInfo& info, std::span<const std::byte> pixels, gfx::Format format,
                std::string_view name = {});

    // Locks level 0 for reading and describes it; Reload releases the lock.
    // False, filling nothing, without a texture or while it is locked.
    bool GetInfo(TVTextureInfo& info);
    void Reload();

private:
    // Decodes the picture and uploads it in the format `choose` gives for the
    // decoded picture's native format.
    bool Load(TVStream& stream, std::uint64_t size, std::uint32_t pictureType,
              const std::function<gfx::Format(const TVImageInfo&)>& choose);

    const TVTextureContext* m_context;
};

}  // namespace vt
