/*
 * Turns encoded pictures into device textures and counts the references that keep each texture
 * alive. A load runs from the decoder, through the choice of a format the device supports, to a
 * managed texture of one level, which is locked, filled by the pixel converter and unlocked.
 * Loading and creating both empty the texture before they start, so a failure leaves no stale
 * size, format or pixels behind. The lock flag is shared by filling, reading and binding: while it
 * is set, a second lock is refused and a bind leaves the stage as it was.
 */
#include "render/texture/texture.h"

#include <cassert>
#include <string>

#include "core/log.h"
#include "render/image/image_decoder.h"
#include "render/image/pixel_converter.h"

namespace vt {

namespace {

std::string FormatNumber(gfx::Format format) { return std::to_string(gfx::Value(format)); }

std::string Quoted(std::string_view name)
{
    std::string text;
    text.reserve(name.size() + 2);
    text += '"';
    text += name;
    text += '"';
    return text;
}

}  // namespace

// --- TVTexture --------------------------------------------------------------

TVTexture::~TVTexture() = default;

std::int32_t AddRef(TVTexture* texture) noexcept
{
    if (texture == nullptr)
        return 0;
    return ++texture->m_refCount;
}

std::int32_t Release(TVTexture* texture) noexcept
{
    if (texture == nullptr)
        return 0;
    assert(texture->m_refCount > 0 && "released more often than referenced");
    // The count is copied out first because the texture may be destroyed below, after which its
    // member can no longer be read.
    const std::int32_t left = --texture->m_refCount;
    if (left == 0) {
        // The count owned the texture; this is where that ownership ends.
        const std::unique_ptr<TVTexture> last(texture);
    }
    return left;
}

void TVTexture::Bind(std::uint32_t stage) const
{
    if (m_locked || m_device == nullptr)
        return;
    m_device->SetTexture(stage, m_texture.get());
}

void TVTexture::SetDeviceTexture(std::unique_ptr<gfx::Texture> texture)
{
    // This resets the description as well, so a null argument leaves an empty texture rather than
    // one that still reports its former size and format.
    ReleaseDeviceTexture();
    if (!texture)
        return;
    m_texture = std::move(texture);
    // The description comes from the texture the device made, not from what the caller asked for.
    // A8R8G8B8, for example, has 4 bytes per texel and so gives 32 bits and an alpha flag of 1.
    const gfx::SurfaceDesc& desc = m_texture->GetLevelDesc();
    m_width = desc.width;
    m_height = desc.height;
    m_format = desc.format;
    m_bitsPerPixel = static_cast<std::uint8_t>(gfx::BytesPerPixel(m_format) * 8);
    m_alpha = gfx::HasAlpha(m_format) ? 1 : 0;
}

void TVTexture::ReleaseDeviceTexture()
{
    m_texture.reset();
    // A lock ends with the device texture it was taken on. Clearing the flag lets the next texture
    // be locked and keeps Unlock from reaching through a null pointer.
    m_locked = false;
    m_format = gfx::Format::Unknown;
    m_width = 0;
    m_height = 0;
    m_bitsPerPixel = 0;
    m_alpha = 0;
}

// --- formats ------------------------------------------------------------------

gfx::Format TextureFormatFor(TVImageFormat format, TVChannelMode mode)
{
    switch (mode) {
    case TVChannelMode::AlphaOnly: return gfx::Format::A8;
    case TVChannelMode::GreyOnly: return gfx::Format::L8;
    case TVChannelMode::AsPicture:
        switch (format) {
        case TVImageFormat::Single: return gfx::Format::L8;
        case TVImageFormat::GreyAlpha: return gfx::Format::A8L8;
        case TVImageFormat::Bgra: return gfx::Format::A8R8G8B8;
        case TVImageFormat::Bgrx:
        case TVImageFormat::Bgr: return gfx::Format::X8R8G8B8;
        }
        // Reached only by a picture format outside the enumerators, which is treated as colour
        // without alpha.
        return gfx::Format::X8R8G8B8;
    }
    // ChooseTextureFormat passes Unknown straight through, so a mode outside the enumerators ends
    // as a logged failure in Upload.
    return gfx::Format::Unknown;
}

std::optional<TVPixelLayout> UploadLayoutOf(gfx::Format format)
{
    switch (format) {
    case gfx::Format::A8: return TVPixelLayout::Alpha;
    case gfx::Format::L8: return TVPixelLayout::Luminance;
    // Little-endian 16-bit texels: luminance in the low byte.
    case gfx::Format::A8L8: return TVPixelLayout::LuminanceAlpha;
    case gfx::Format::A8R8G8B8: return TVPixelLayout::Bgra;
    case gfx::Format::X8R8G8B8: return TVPixelLayout::Bgrx;
    default: return std::nullopt;
    }
}

gfx::Format ChooseTextureFormat(gfx::Format format, bool alphaTextures, const TVFormatSupported& supported)
{
    // Applied once, before the walk: an L8 request that falls back to X8R8G8B8 below stays in that
    // format even when alpha textures are wanted.
    if (format == gfx::Format::X8R8G8B8 && alphaTextures)
        format = gfx::Format::A8R8G8B8;
    // Each step widens the format, so the walk ends after at most three.
    for (;;) {
        // Unknown is tested first, so the device is never asked about it. As an example, A8 on a
        // device that has neither A8 nor A8L8 takes two steps and returns A8R8G8B8; if that is
        // missing too, the result is Unknown.
        if (format == gfx::Format::Unknown || supported(format))
            return format;
        switch (format) {
        case gfx::Format::A8: format = gfx::Format::A8L8; break;
        case gfx::Format::L8: format = gfx::Format::X8R8G8B8; break;
        case gfx::Format::A8L8: format = gfx::Format::A8R8G8B8; break;
        case gfx::Format::A8R8G8B8:
        case gfx::Format::X8R8G8B8: return gfx::Format::Unknown;
        // A format outside the fallback chain is returned although the device lacks it, so
        // creating the texture is what decides whether it works.
        default: return format;
        }
    }
}

gfx::Format ChooseTextureFormat(const gfx::Device& device, gfx::Format format, bool alphaTextures)
{
    return ChooseTextureFormat(format, alphaTextures, [&device](gfx::Format candidate) {
        return device.CheckDeviceFormat(gfx::Usage::None, gfx::ResourceType::Texture, candidate);
    });
}

// --- TVImageTexture -------------------------------------------------------------

bool TVImageTexture::Lock(gfx::LockedRect& locked, std::uint32_t flags)
{
    // The order matters: the device lock is attempted only when there is a texture and no lock is
    // held, and the flag is set only after it succeeds.
    if (!m_texture || m_locked || !m_texture->LockRect(0, locked, nullptr, flags))
        return false;
    m_locked = true;
    return true;
}

void TVImageTexture::Unlock()
{
    // A set flag implies a texture, because Lock sets it only with one and ReleaseDeviceTexture
    // clears both. An Unlock without a lock is therefore harmless.
    if (!m_locked)
        return;
    m_locked = false;
    m_texture->UnlockRect(0);
}

std::uint8_t TVImageTexture::BytesPerPixel() const
{
    switch (m_format) {
    case gfx::Format::A8:
    case gfx::Format::L8: return 1;
    case gfx::Format::A8L8: return 2;
    case gfx::Format::A8R8G8B8:
    case gfx::Format::X8R8G8B8: return 4;
    default: return 0;
    }
}

bool TVImageTexture::CreateBlank(std::uint32_t width, std::uint32_t height, gfx::Format format)
{
    ReleaseDeviceTexture();
    if (m_device == nullptr)
        return false;
    const gfx::Format chosen = ChooseTextureFormat(*m_device, format, m_context->alphaTextures);
    if (chosen == gfx::Format::Unknown)
        return false;
    // The device may return no texture; SetDeviceTexture accepts that, and the test below turns it
    // into the result.
    SetDeviceTexture(m_device->CreateTexture(width, height, 1, gfx::Usage::None, chosen, gfx::Pool::Managed));
    return m_texture != nullptr;
}

bool TVImageTexture::Upload(const TVImageInfo& info, std::span<const std::byte> pixels, gfx::Format format,
                            std::string_view name)
{
    ReleaseDeviceTexture();
    if (m_device == nullptr)
        return false;
    const gfx::Format chosen = ChooseTextureFormat(*m_device, format, m_context->alphaTextures);
    if (chosen == gfx::Format::Unknown) {
        TVLog::ErrorLine("Texture " + Quoted(name) + ": the device has no texture format for format " +
                         FormatNumber(format));
        return false;
    }
    SetDeviceTexture(m_device->CreateTexture(info.width, info.height, 1, gfx::Usage::None, chosen,
                                             gfx::Pool::Managed));
    if (!m_texture) {
        TVLog::ErrorLine("Texture " + Quoted(name) + ": a texture of " + std::to_string(info.width) + " x " +
                         std::to_string(info.height) + " in format " + FormatNumber(chosen) +
                         " cannot be created");
        return false;
    }
    // Taken from the format of the texture actually made, so a fallback also changes the
    // conversion: a picture asked for as A8 but made as A8L8 is written as luminance and alpha
    // pairs.
    const std::optional<TVPixelLayout> layout = UploadLayoutOf(m_format);
    gfx::LockedRect locked;
    bool converted = false;
    if (layout && Lock(locked, gfx::Lock::None)) {
        TPixelConverter converter;
        converter.SetSource(pixels);
        converter.SetInfo(info);
        const auto pitch = static_cast<std::size_t>(locked.pitch);
        // Rows start a pitch apart, and the pitch can exceed the texel bytes: a row 100 texels
        // wide in A8R8G8B8 needs 400 bytes but may occupy more. The destination therefore spans
        // pitch times height.
        converted = converter.ConvertRows({static_cast<std::byte*>(locked.bits), pitch * m_height}, pitch, *layout);
        Unlock();
    }
    // Covers a format without an upload layout, a refused lock and a failed conversion alike. The
    // texture is already unlocked here, so it can be freed, and no partly filled picture remains
    // to be bound.
    if (!converted) {
        ReleaseDeviceTexture();
        TVLog::ErrorLine("Texture " + Quoted(name) + ": the pixels cannot be converted into format " +
                         FormatNumber(chosen));
        return false;
    }
    return true;
}

bool TVImageTexture::Load(TVStream& stream, std::uint64_t size, std::uint32_t pictureType,
                          const std::function<gfx::Format(const TVImageInfo&)>& choose)
{
    // Emptied before decoding, so the early returns below also leave no earlier picture in place.
    ReleaseDeviceTexture();
    const std::string name = stream.Name();
    std::unique_ptr<TVImageDecoder> decoder = CreateImageDecoder(pictureType);
    if (!decoder) {
        TVLog::ErrorLine("Texture " + Quoted(name) + ": unknown picture type " + std::to_string(pictureType));
        // The picture is passed over all the same, so that what follows it reads on.
        if (size <= stream.Remaining())
            stream.Skip(size);
        return false;
    }
    // The decoder logs what it cannot decode.
    if (!decoder->LoadFromStream(stream, size))
        return false;
    // This reference and the pixel span both point into the decoder, which has to stay alive until
    // Upload returns.
    const TVImageInfo& info = decoder->GetInfo();
    return Upload(info, decoder->Pixels(), choose(info), name);
}

bool TVImageTexture::LoadFromStream(TVStream& stream, std::uint64_t size, TVChannelMode mode,
                                    std::uint32_t pictureType)
{
    return Load(stream, size, pictureType,
                [mode](const TVImageInfo& info) { return TextureFormatFor(info.format, mode); });
}

bool TVImageTexture::LoadWithFormat(TVStream& stream, std::uint64_t size, gfx::Format format,
                                    std::uint32_t pictureType)
{
    return Load(stream, size, pictureType, [format](const TVImageInfo&) { return format; });
}

bool TVImageTexture::GetInfo(TVTextureInfo& info)
{
    gfx::LockedRect locked;
    // On success the lock is deliberately kept, since the bits pointer handed out is valid only
    // while it is held. Until Reload is called, Bind does nothing and a second GetInfo fails.
    if (!Lock(locked, gfx::Lock::ReadOnly))
        return false;
    info.width = m_width;
    info.height = m_height;
    info.format = m_format;
    info.bytesPerPixel = BytesPerPixel();
    info.pitch = locked.pitch;
    info.bits = static_cast<const std::byte*>(locked.bits);
    info.mipmapped = m_texture->LevelCount() > 1;
    return true;
}

void TVImageTexture::Reload() { Unlock(); }

}  // namespace vt
