/*
 * Decides which pictures a cube tile shows and how the texture stages combine them. Archive items
 * are decoded into named textures and gathered in light sets; Finish must follow the last
 * AddImage, because FindImage searches the order and ranges it sets up. A layer takes its light
 * sets from a record, looks a tile's name up in each and returns a list led by the first set's
 * picture. At draw time the tile passes that list back to SetStates, where position in the list
 * decides the stage. The last functions create layers and choose one for a state.
 */
#include "render/panorama/cube_layers.h"

#include <algorithm>
#include <cmath>

#include "core/file/archive_fs.h"
#include "core/file/game_strings.h"
#include "core/file/stream.h"
#include "core/log.h"
#include "core/object/scene.h"
#include "platform/gfx/device.h"
#include "render/frame/hit_mask.h"
#include "render/frame/render_state_cache.h"
#include "render/frame/stage_values.h"
#include "render/image/image_decoder.h"
#include "render/material/internal_effect.h"
#include "render/material/lightmap_material.h"
#include "render/panorama/cube_node.h"
#include "render/panorama/cube_record.h"
#include "render/panorama/lightset.h"

namespace vt {

namespace {

using gfx::TextureArg::Current;
using gfx::TextureArg::Texture;
using namespace stage;

// The opaque blend every plain tile draws with: the tile replaces what is there.
void SetOpaqueBlend(TVRenderStateCache& cache)
{
    cache.SetBlend(gfx::Value(gfx::Blend::One), gfx::Value(gfx::Blend::Zero), gfx::Value(gfx::BlendOp::Add));
}

// Binds the texture to the current stage with the tile's sampling: its own
// coordinate set, clamped, filtered.
void PrepareTileStage(TVRenderStateCache& cache, const TVTexture* texture, std::uint32_t stage)
{
    if (texture)
        texture->Bind(stage);
    // The index given must be that of the cache's current stage; callers start at 0 after
    // ResetStages and count along with NextStage.
    cache.SetTexCoordIndex(stage);
    cache.SetTextureTransformFlags(gfx::TextureTransformFlags::Disable);
    // Clamping keeps filtering at a tile's edge from mixing in the opposite edge, which would show
    // as a seam between tiles.
    cache.SetAddress(kClamp, kClamp, kClamp);
    cache.SetFilters(kLinear, kLinear, kNoFilter);
}

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && EqualsIgnoreCaseAscii(text.substr(0, prefix.size()), prefix);
}

}  // namespace

// --- TVPanoramaContext ------------------------------------------------------------------

TVPanoramaContext::TVPanoramaContext(TVPanoramaDeps services) : m_services(std::move(services))
{
    m_ownTextures.device = m_services.device;
}

TVPanoramaContext::~TVPanoramaContext() = default;

bool TVPanoramaContext::LightsetsEnabled() const
{
    // Without a material context there is no option to ask, so light sets count as on.
    return m_services.materials == nullptr || m_services.materials->LightsetsEnabled();
}

gfx::VertexDeclaration* TVPanoramaContext::TileDeclaration()
{
    if (!m_tileDeclaration && m_services.device) {
        std::array<gfx::VertexElement, 10> elements{};
        elements[0] = {0, 0, gfx::DeclType::Float3, gfx::DeclMethod::Default, gfx::DeclUsage::Position, 0};
        elements[1] = {0, 12, gfx::DeclType::Color, gfx::DeclMethod::Default, gfx::DeclUsage::Color, 0};
        // Position takes bytes 0 to 11 and colour 12 to 15, so set 0 starts at 16 and set 7 at 72,
        // for a vertex of 80 bytes like TVCubeFaceTile's.
        for (std::uint8_t set = 0; set < 8; ++set)
            elements[2 + set] = {0, static_cast<std::uint16_t>(16 + 8 * set), gfx::DeclType::Float2,
                                 gfx::DeclMethod::Default, gfx::DeclUsage::TexCoord, set};
        m_tileDeclaration = m_services.device->CreateVertexDeclaration(elements);
    }
    return m_tileDeclaration.get();
}

// Makes the texture on first use and keeps it in the slot, which owns it; callers get a plain
// pointer. One pixel is enough, as every coordinate samples the same colour.
TVTexture* TVPanoramaContext::SolidImage(TVTextureRef<TVImageTexture>& slot, std::uint32_t argb)
{
    if (!slot && m_services.device) {
        auto texture = MakeResource<TVImageTexture>(Textures());
        gfx::LockedRect locked;
        if (texture->CreateBlank(1, 1, gfx::Format::A8R8G8B8) && texture->Lock(locked, gfx::Lock::None)) {
            *static_cast<std::uint32_t*>(locked.bits) = argb;
            texture->Unlock();
        }
        slot = std::move(texture);
    }
    return slot.Get();
}

// White changes nothing when multiplied in, so a light set without a picture leaves the base
// layer's tile as it was.
TVTexture* TVPanoramaContext::WhiteImage() { return SolidImage(m_white, 0xFFFFFFFF); }

// Black adds nothing to a sum of colours; its alpha is full.
TVTexture* TVPanoramaContext::BlackImage() { return SolidImage(m_black, 0xFF000000); }

TVMaskMaterial* TVPanoramaContext::OverlayMaterial()
{
    if (!m_overlayMaterial && m_services.materials)
        m_overlayMaterial = std::make_unique<TVMaskMaterial>(*m_services.materials, TVMaskMaterial::Form::AlphaBlend);
    return m_overlayMaterial.get();
}

// --- state images ------------------------------------------------------------------------

TVCubeImageQuality CubeImageQualityOf(std::uint32_t mode)
{
    return mode <= 3 ? static_cast<TVCubeImageQuality>(mode) : TVCubeImageQuality::Picture;
}

gfx::Format CubeImageFormat(const TVImageInfo& info, TVCubeImageQuality quality)
{
    // Alpha counts as present if the decoder reports it or the pixel layout has a channel for it;
    // only Picture quality lets that decide the format.
    const bool alpha = info.alpha != 0 || info.format == TVImageFormat::Bgra || info.format == TVImageFormat::GreyAlpha;
    switch (quality) {
    case TVCubeImageQuality::Picture: return alpha ? gfx::Format::A8R8G8B8 : gfx::Format::X8R8G8B8;
    case TVCubeImageQuality::Opaque: return gfx::Format::X8R8G8B8;
    case TVCubeImageQuality::Overlay: return gfx::Format::A8R8G8B8;
    case TVCubeImageQuality::Lightset: return TextureFormatFor(info.format, TVChannelMode::AsPicture);
    }
    return gfx::Format::X8R8G8B8;
}

// Goes by the extension after the last dot, in any case: "front_01_00.JPG" is a Jpeg. A name
// without a dot, or with an extension not listed here, gives -1.
std::int32_t CubePictureTypeOf(std::string_view itemName)
{
    const std::size_t dot = itemName.find_last_of('.');
    if (dot == std::string_view::npos)
        return -1;
    const std::string extension = ToLowerAscii(itemName.substr(dot + 1));
    if (extension == "png")
        return static_cast<std::int32_t>(TVPictureType::Png);
    if (extension == "jpg" || extension == "jpeg")
        return static_cast<std::int32_t>(TVPictureType::Jpeg);
    if (extension == "zap")
        return static_cast<std::int32_t>(TVPictureType::Composite);
    if (extension == "tga")
        return static_cast<std::int32_t>(TVPictureType::Tga);
    return -1;
}

TVCubeStateImage::TVCubeStateImage(std::string name, TVTextureRef<TVImageTexture> texture)
    : m_name(std::move(name)), m_texture(std::move(texture))
{
}

// Null means the item could not be used; AddImage drops it, so one bad picture costs its own tile
// and the folder goes on loading.
std::unique_ptr<TVCubeStateImage> LoadCubeStateImage(const TM4BItem& item, TVCubeImageQuality quality,
                                                     const TVTextureContext& textures)
{
    const std::string& itemName = item.Name();
    const std::int32_t type = CubePictureTypeOf(itemName);
    if (type < 0) {
        TVLog::WarningLine("Cube image \"" + itemName + "\" is no picture; it is left out");
        return nullptr;
    }
    std::unique_ptr<TVImageDecoder> decoder = CreateImageDecoder(static_cast<std::uint32_t>(type));
    if (!decoder)
        return nullptr;
    try {
        TVStream stream = TM4BFileSystem::OpenItem(item, itemName);
        if (!decoder->LoadFromStream(stream, stream.Remaining()))
            return nullptr;
    } catch (const TVStreamError& e) {
        TVLog::WarningLine("Error loading cube image \"" + itemName + "\": " + e.what());
        return nullptr;
    }
    const TVImageInfo info = decoder->GetInfo();
    auto texture = MakeResource<TVImageTexture>(textures);
    // Without a device the texture stays empty, but the image is still made so that lookups by
    // name work.
    if (textures.device)
        texture->Upload(info, decoder->Pixels(), CubeImageFormat(info, quality), itemName);
    // The name loses its extension to match CubeTileName: "front_01_00.jpg" is kept as
    // "front_01_00".
    return std::make_unique<TVCubeStateImage>(itemName.substr(0, itemName.find_last_of('.')), std::move(texture));
}

// --- TVCubeLightSet -----------------------------------------------------------------------

TVCubeLightSet::TVCubeLightSet(TVEventRegistry& events) : TVBase(events) { m_ranges.fill({-1, -1}); }

void TVCubeLightSet::LoadFolder(const TM4BFolder& folder, TVCubeImageQuality quality,
                                const TVTextureContext& textures)
{
    for (const TM4BItem* item = folder.FirstItem(); item != nullptr; item = item->Next())
        AddImage(LoadCubeStateImage(*item, quality, textures));
}

void TVCubeLightSet::AddImage(std::unique_ptr<TVCubeStateImage> image)
{
    if (image)
        m_images.push_back(std::move(image));
}

void TVCubeLightSet::Finish()
{
    // FindImage's binary search needs this order. The stable sort keeps images of equal name in
    // the order they were added.
    std::stable_sort(m_images.begin(), m_images.end(),
                     [](const auto& a, const auto& b) { return a->Name() < b->Name(); });
    // A pair of -1 marks a word without images; resetting lets Finish run again after more are
    // added.
    m_ranges.fill({-1, -1});
    for (std::size_t i = 0; i < m_images.size(); ++i) {
        const std::string& name = m_images[i]->Name();
        // The name must be long enough for the six-character suffix, or the subtraction below
        // would wrap around.
        if (name.size() < 6)
            continue;
        // "front_01_00" has 11 characters, so the first 5 remain: "front".
        const std::string_view word = std::string_view(name).substr(0, name.size() - 6);
        const auto found = std::find(kRangeWords.begin(), kRangeWords.end(), word);
        if (found == kRangeWords.end())
            continue;
        auto& range = m_ranges[static_cast<std::size_t>(found - kRangeWords.begin())];
        const auto index = static_cast<std::int32_t>(i);
        if (range.first < 0)
            range.first = index;
        range.second = index;
    }
}

// Picks the range by the face word and halves it until the whole name matches, case included.
// Names that occur twice give whichever copy the halving meets first.
const TVCubeStateImage* TVCubeLightSet::FindImage(std::string_view tileName) const
{
    if (tileName.size() < 6)
        return nullptr;
    const std::string_view word = tileName.substr(0, tileName.size() - 6);
    const auto found = std::find(kRangeWords.begin(), kRangeWords.end(), word);
    if (found == kRangeWords.end())
        return nullptr;
    auto [first, last] = m_ranges[static_cast<std::size_t>(found - kRangeWords.begin())];
    if (first < 0 || last < 0 || last < first || static_cast<std::size_t>(last) >= m_images.size())
        return nullptr;
    // With front_00_00, front_00_01, front_01_00 and front_01_01 at 0 to 3, a search for
    // front_01_00 tries 1, finds it smaller, moves first to 2 and matches there.
    while (first <= last) {
        const std::int32_t middle = first + (last - first) / 2;
        const std::string& name = m_images[static_cast<std::size_t>(middle)]->Name();
        if (name == tileName)
            return m_images[static_cast<std::size_t>(middle)].get();
        if (name < tileName)
            first = middle + 1;
        else
            last = middle - 1;
    }
    return nullptr;
}

// --- TVCubeLayer ----------------------------------------------------------------------------

TVCubeLayer::TVCubeLayer(TVCubeNode& cube) : TVBase(cube.Events()), m_cube(cube) {}

TVPanoramaContext& TVCubeLayer::Context() const { return m_cube.Context(); }

// Names without a light set are skipped, which moves later sets up, unless keepMissing holds their
// places with null: a, missing, c becomes a, c or a, null, c.
void TVCubeLayer::AddLightSets(std::span<const std::string> names, bool keepMissing)
{
    for (const std::string& name : names) {
        TVCubeLightSet* set = m_cube.FindLightSet(name);
        if (set || keepMissing)
            m_lightSets.push_back(set);
    }
}

// Leaves the list untouched when the first set or its picture is missing, and the tile's SetLayer
// then hides the tile. Later gaps are filled with blank so that entry i still belongs to set i.
void TVCubeLayer::CollectTileTextures(std::string_view tileName, TVTileTextures& list, TVTexture* blank) const
{
    if (m_lightSets.empty() || !m_lightSets.front())
        return;
    const TVCubeStateImage* first = m_lightSets.front()->FindImage(tileName);
    if (!first)
        return;
    list.emplace_back(first->Texture());
    for (std::size_t i = 1; i < m_lightSets.size(); ++i) {
        const TVCubeStateImage* image = m_lightSets[i] ? m_lightSets[i]->FindImage(tileName) : nullptr;
        list.emplace_back(image ? static_cast<TVTexture*>(image->Texture()) : blank);
    }
}

// --- TVCubeBaseLayer -------------------------------------------------------------------------

TVCubeBaseLayer::TVCubeBaseLayer(TVCubeNode& cube, std::uint32_t kind) : TVCubeLayer(cube) { SetKind(kind); }

void TVCubeBaseLayer::Apply(const TVCubeLayerRecord& record)
{
    SetName(record.name);
    AddLightSets(record.lightSets);
    m_flag = 0;
}

void TVCubeBaseLayer::GetTileTextures(std::string_view tileName, TVTileTextures& list) const
{
    CollectTileTextures(tileName, list, Context().WhiteImage());
}

void TVCubeBaseLayer::SetStates(std::span<const TVTextureRef<TVTexture>> textures)
{
    TVPanoramaContext& context = Context();
    TVRenderStateCache& cache = *context.Services().cache;
    // With the Lightsets option off only the first set shows.
    std::size_t stages = context.LightsetsEnabled() ? textures.size() : std::min<std::size_t>(textures.size(), 1);
    stages = std::min<std::size_t>(stages, TVRenderStateCache::kStageCount);
    cache.ResetStages();
    for (std::size_t i = 0; i < stages; ++i) {
        const auto stage = static_cast<std::uint32_t>(i);
        PrepareTileStage(cache, textures[i].Get(), stage);
        if (i == 0) {
            cache.SetColorOp1(Texture, kSelectArg1);
            cache.SetAlphaOp1(Texture, kSelectArg1);
        } else {
            // A light set's picture lights the pictures before it.
            cache.SetColorOp2(Texture, Current, kModulate);
            // Alpha passes through from the first picture; only colours are multiplied, so 0.8 lit
            // by 0.5 gives 0.4.
            cache.SetAlphaOp1(Current, kSelectArg1);
        }
        cache.NextStage();
    }
    SetOpaqueBlend(cache);
    // The stages were set here and not by a material, so the material context must not go on
    // counting on the class it applied last.
    if (TVMaterialContext* materials = context.Services().materials)
        materials->ForgetMaterialClass();
    cache.Apply();
}

// --- TVCubeLightmapLayer -----------------------------------------------------------------------

TVCubeLightmapLayer::TVCubeLightmapLayer(TVCubeNode& cube) : TVCubeLayer(cube)
{
    SetKind(kLightmapKind);
    if (TVMaterialContext* materials = cube.Context().Services().materials) {
        // Without a material context m_material stays null, and SetStates draws the base picture
        // alone.
        m_material = std::make_unique<TVLightmapMaterial>(*materials);
        // A panorama tile replaces what lies under it.
        m_material->SetSrcBlend(gfx::Value(gfx::Blend::One));
        m_material->SetDestBlend(gfx::Value(gfx::Blend::Zero));
    }
}

TVCubeLightmapLayer::~TVCubeLightmapLayer() = default;

void TVCubeLightmapLayer::Apply(const TVCubeLayerRecord& record)
{
    SetName(record.name);
    const auto sets = static_cast<std::uint32_t>(record.lightSets.size());
    const std::uint32_t mods = record.modCount;
    // The lightmaps follow the base set in order, so a missing set keeps its place.
    AddLightSets(record.lightSets, /*keepMissing=*/true);
    const TVObjectList& globals = Cube().Scene().List(TVSceneList::Global);
    for (std::uint32_t i = 0; i < record.lightsetObjects.size(); ++i) {
        const std::string& name = record.lightsetObjects[i];
        TVLightset* lightset = nullptr;
        // An object with the right name but another type is passed over, and the search goes on.
        for (TVBase* object : globals)
            if (object->Name() == name && (lightset = dynamic_cast<TVLightset*>(object)) != nullptr)
                break;
        if (lightset) {
            lightset->SetFlag(true);
            // The callback gets i as the slot to clear, so each pass must push exactly one entry,
            // null included. That also keeps later intensities with their own lightmaps.
            lightset->SubscribeDestroy<&TVCubeLightmapLayer::OnIntensityDestroyed>(this, i);
        }
        m_intensities.push_back(lightset);
    }

    // One set is the base, modCount are mod lightmaps and the rest add: 5 sets with 2 mods leave 2
    // adds. Signed arithmetic lets 2 sets with 3 mods come out as -2 and not wrap.
    const std::int64_t adds = static_cast<std::int64_t>(sets) - static_cast<std::int64_t>(mods) - 1;
    // Mods go in the high half and adds in the low: 2 and 2 give 0x00020002.
    m_key = mods << 16 | static_cast<std::uint32_t>(adds);
    m_countsValid = sets > 0 && adds >= 0 && LightmapCountsValid(mods, adds);
    if (!m_countsValid) {
        TVLog::WarningLine("Lightmap layer \"" + Name() + "\": " + std::to_string(sets) + " light sets cannot hold " +
                           std::to_string(mods) + " mod lightmaps; only its base set is drawn");
        // With both counts at zero, SetStates binds no lightmap, and GetTileTextures cuts the list
        // to the base.
        m_modCount = m_addCount = 0;
    } else {
        m_modCount = static_cast<std::int32_t>(mods);
        m_addCount = static_cast<std::int32_t>(adds);
    }
    // Shader name and material take the counts after the fallback above, so both match what is
    // drawn.
    m_shaderName = LightmapShaderName(m_modCount, m_addCount);
    if (m_material)
        m_material->SetCounts(m_modCount, m_addCount);
}

// Bind gave the material the address of the lightset's colour, so that address has to go along
// with the pointer. A record may list more objects than the material has lightmaps, hence the
// second bound.
void TVCubeLightmapLayer::OnIntensityDestroyed(std::uint32_t index)
{
    if (index < m_intensities.size())
        m_intensities[index] = nullptr;
    if (m_material && index < TVLightmapMaterial::kMaxLightmaps) {
        m_material->SetStageFactor(index, nullptr);
        m_material->SetShaderConstant(index, nullptr);
    }
}

// Uses the counts from Apply, so it has to come after it. Lightmap i takes the colour of intensity
// i; a missing lightset passes null.
void TVCubeLightmapLayer::Bind()
{
    if (!m_material)
        return;
    const auto lightmaps = static_cast<std::uint32_t>(m_modCount + m_addCount);
    for (std::uint32_t i = 0; i < lightmaps; ++i) {
        const TVLightset* lightset = i < m_intensities.size() ? m_intensities[i] : nullptr;
        const gfx::ColorValue* cell = lightset ? &lightset->LitColor() : nullptr;
        m_material->SetStageFactor(i, cell);
        m_material->SetShaderConstant(i, cell);
    }
}

void TVCubeLightmapLayer::GetTileTextures(std::string_view tileName, TVTileTextures& list) const
{
    // A lightmap a set lacks adds no light.
    CollectTileTextures(tileName, list, Context().BlackImage());
    if (!m_countsValid && list.size() > 1)
        list.resize(1);
}

void TVCubeLightmapLayer::SetStates(std::span<const TVTextureRef<TVTexture>> textures)
{
    TVRenderStateCache& cache = *Context().Services().cache;
    if (!m_material || textures.empty()) {
        cache.ResetStages();
        if (!textures.empty()) {
            PrepareTileStage(cache, textures.front().Get(), 0);
            cache.SetColorOp1(Texture, kSelectArg1);
            cache.SetAlphaOp1(Texture, kSelectArg1);
            cache.NextStage();
        }
        SetOpaqueBlend(cache);
        cache.Apply();
        return;
    }
    m_material->SetBaseTexture(textures.front().Get());
    const std::size_t lightmaps = std::min<std::size_t>(static_cast<std::size_t>(m_modCount + m_addCount),
                                                        TVLightmapMaterial::kMaxLightmaps);
    // Entry 0 is the base, so lightmap i comes from entry i + 1, or is black if the list is
    // shorter.
    for (std::size_t i = 0; i < lightmaps; ++i)
        m_material->SetLightmapTexture(static_cast<std::uint32_t>(i),
                                       i + 1 < textures.size() ? textures[i + 1].Get() : Context().BlackImage());
    m_material->BeginPass(0);
    cache.Apply();
}

// --- TVCubeBlendLayer ------------------------------------------------------------------------------

TVCubeBlendLayer::TVCubeBlendLayer(TVCubeNode& cube) : TVCubeLayer(cube) { SetKind(kBlendKind); }

// NaN would pass through clamp unchanged and spoil the rounding in SetStates, so it becomes an
// even blend; -0.2 becomes 0 and 1.7 becomes 1.
void TVCubeBlendLayer::SetWeight(float weight) { m_weight = std::isnan(weight) ? 0.5f : std::clamp(weight, 0.0f, 1.0f); }

void TVCubeBlendLayer::Apply(const TVCubeLayerRecord& record)
{
    SetName(record.name);
    // Missing sets are skipped: if the first of two is not found, the second takes its place and
    // shows alone, whatever the weight.
    AddLightSets(record.lightSets);
    SetWeight(record.weight);
}

void TVCubeBlendLayer::GetTileTextures(std::string_view tileName, TVTileTextures& list) const
{
    // If the second set lacks this tile, the picture blends towards white by the weight.
    CollectTileTextures(tileName, list, Context().WhiteImage());
    if (list.size() > 2)
        list.resize(2);
}

void TVCubeBlendLayer::SetStates(std::span<const TVTextureRef<TVTexture>> textures)
{
    TVPanoramaContext& context = Context();
    TVRenderStateCache& cache = *context.Services().cache;
    cache.ResetStages();
    if (!textures.empty()) {
        PrepareTileStage(cache, textures[0].Get(), 0);
        cache.SetColorOp1(Texture, kSelectArg1);
        cache.SetAlphaOp1(Texture, kSelectArg1);
        cache.NextStage();
    }
    if (textures.size() > 1) {
        PrepareTileStage(cache, textures[1].Get(), 1);
        // weight x second + (1 - weight) x first
        const auto alpha = static_cast<std::uint32_t>(std::lround(m_weight * 255.0f));
        // The factor's alpha byte carries the weight: 0.25 gives 63.75, rounded to 64, so
        // 0x40FFFFFF. At 255 only the second picture remains.
        cache.SetTextureFactor(alpha << 24 | 0x00FFFFFF);
        cache.SetColorOp2(Texture, Current, kBlendFactorAlpha);
        cache.SetAlphaOp1(Current, kSelectArg1);
        cache.NextStage();
    }
    SetOpaqueBlend(cache);
    if (TVMaterialContext* materials = context.Services().materials)
        materials->ForgetMaterialClass();
    cache.Apply();
}

// --- creation and state lookup -----------------------------------------------------------------------

std::unique_ptr<TVCubeLayer> CreateCubeLayer(std::uint32_t kind, TVCubeNode& cube)
{
    // An unknown kind gives null, which the caller has to handle. The new layer has no light sets
    // until Apply.
    switch (kind) {
    case TVCubeLayer::kBaseKind:
    case TVCubeLayer::kBaseKindAlternative: return std::make_unique<TVCubeBaseLayer>(cube, kind);
    case TVCubeLayer::kLightmapKind: return std::make_unique<TVCubeLightmapLayer>(cube);
    case TVCubeLayer::kBlendKind: return std::make_unique<TVCubeBlendLayer>(cube);
    default: return nullptr;
    }
}

// Replaces each "state_" in the name, in any case, not just a leading one: "State_day" becomes
// "state_ls_day".
std::string LightsetStateName(std::string_view stateName)
{
    constexpr std::string_view kFrom = "state_";
    constexpr std::string_view kTo = "state_ls_";
    std::string result;
    result.reserve(stateName.size() + 8);
    std::size_t at = 0;
    while (at < stateName.size()) {
        if (StartsWithIgnoreCase(stateName.substr(at), kFrom)) {
            result += kTo;
            at += kFrom.size();
        } else {
            result += stateName[at++];
        }
    }
    return result;
}

// Tries names from specific to general and returns the first layer that matches exactly, or null.
// For "state_night" a default cube tries state_night, state_ls_night, state_ls_default and
// state_default; any other cube skips the first.
TVCubeLayer* FindLayerForState(std::span<const std::unique_ptr<TVCubeLayer>> layers, std::string_view stateName,
                               bool defaultCube)
{
    const auto find = [&layers](std::string_view name) -> TVCubeLayer* {
        for (const auto& layer : layers)
            if (layer->Name() == name)
                return layer.get();
        return nullptr;
    };
    if (defaultCube)
        if (TVCubeLayer* layer = find(stateName))
            return layer;
    if (TVCubeLayer* layer = find(LightsetStateName(stateName)))
        return layer;
    if (TVCubeLayer* layer = find("state_ls_default"))
        return layer;
    return find("state_default");
}

}  // namespace vt
