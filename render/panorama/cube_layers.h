#pragma once
// What a panorama cube is made of besides its faces: the context its objects
// of one device share, the light sets (folders of state images, one picture
// per tile, in the cube's archive) and the cube layers that combine light sets
// into what a tile shows. The cube node (render/panorama/cube_node.h) picks the current
// layer by a light-set state name and hands it to every tile; each tile asks
// the layer for its textures and, when it draws, for the states that combine
// them.
//
// Layer kinds of the cube record: 3 and 16 base layer, 19 lightmap layer, 66
// blend layer.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/object/base.h"
#include "render/frame/drawable.h"
#include "render/texture/texture.h"

namespace vt {

namespace gfx {
class Device;
class VertexDeclaration;
}  // namespace gfx

class TM4BFileSystem;
class TM4BFolder;
class TM4BItem;
class TVClock;
class TVCubeNode;
class TVHitMask;
class TVImageTexture;
class TVLightmapMaterial;
class TVLightset;
class TVMaskMaterial;
class TVMaterialContext;
class TVRenderStateCache;
class TVTransformState;
struct TVCubeLayerRecord;

// The services the panorama draws and loads with. None is owned; each must
// outlive every cube node, face and heat object made with the context.
struct TVPanoramaDeps {
    // Without a device (tools, fuzzing) pictures still decode but nothing is
    // uploaded or drawn, and layer states never change.
    gfx::Device* device = nullptr;
    TVRenderStateCache* cache = nullptr;
    TVTransformState* transforms = nullptr;
    // The lightmap layers draw through its lightmap material, the overlay
    // cubes through its mask material; its Lightsets option decides whether
    // light sets beyond a layer's first are drawn.
    TVMaterialContext* materials = nullptr;
    const TVTextureContext* textures = nullptr;
    // Where cube nodes register (the render layers) and whose view camera the
    // faces test against; either may be null.
    TVDrawableDeps host;
    // The compositing mask of the overlay cubes; null: overlay cubes draw
    // straight onto the frame.
    TVHitMask* hitMask = nullptr;
    // The frame time of the heat patches; null: they never advance.
    const TVClock* clock = nullptr;
    // The configuration's "Water" display toggle (section "Graphics"); empty:
    // off. Heat patches are redrawn only while it is on.
    std::function<bool()> water;
};

// What the panorama's objects of one device share: the services, the values
// that the game keeps once per program (the default cube, the alternate-draw
// switch) and the device objects every tile uses, made on first use.
class TVPanoramaContext {
public:
    explicit TVPanoramaContext(TVPanoramaDeps services);
    ~TVPanoramaContext();
    TVPanoramaContext(const TVPanoramaContext&) = delete;
    TVPanoramaContext& operator=(const TVPanoramaContext&) = delete;

    const TVPanoramaDeps& Services() const { return m_services; }
    // A device, a render-state cache and a transform state: tiles draw and
    // layer states change only then.
    bool RenderingDevice() const
    {
        return m_services.device && m_services.cache && m_services.transforms;
    }
    bool WaterEnabled() const { return m_services.water && m_services.water(); }
    // The services' texture context, or one of the device alone.
    const TVTextureContext& Textures() const { return m_services.textures ? *m_services.textures : m_ownTextures; }
    // The Lightsets option of the materials; on without a material context.
    bool LightsetsEnabled() const;

    // The cube node named "layer_default"; cleared when it dies.
    TVCubeNode* DefaultCube() const { return m_defaultCube; }
    void SetDefaultCube(TVCubeNode* cube) { m_defaultCube = cube; }

    // When on, faces leave the world matrix and addressing to their tiles,
    // which set them for themselves.
    bool AlternateDraw() const { return m_alternateDraw; }
    void SetAlternateDraw(bool on) { m_alternateDraw = on; }

    // The vertex layout of the tiles: position, diffuse colour and eight
    // coordinate sets. Null without a device.
    gfx::VertexDeclaration* TileDeclaration();
    // 1 x 1 pictures that stand in for a tile image a light set lacks: white
    // where light sets multiply, black where lightmaps add light.
    TVTexture* WhiteImage();
    TVTexture* BlackImage();
    // The material the overlay cubes' tiles draw with (its second form); null
    // without a material context.
    TVMaskMaterial* OverlayMaterial();
    // A number of its own for every heat patch set's mount folder.
    std::uint32_t NextMountSerial() { return ++m_mountSerial; }

    // Tiles drawn since creation, for tests and benchmarks.
    std::uint64_t TilesDrawn() const { return m_tilesDrawn; }
    void CountTileDrawn() { ++m_tilesDrawn; }

private:
    TVTexture* SolidImage(TVTextureRef<TVImageTexture>& slot, std::uint32_t argb);

    TVPanoramaDeps m_services;
    TVTextureContext m_ownTextures;
    TVCubeNode* m_defaultCube = nullptr;
    bool m_alternateDraw = false;
    std::unique_ptr<gfx::VertexDeclaration> m_tileDeclaration;
    TVTextureRef<TVImageTexture> m_white;
    TVTextureRef<TVImageTexture> m_black;
    std::unique_ptr<TVMaskMaterial> m_overlayMaterial;
    std::uint32_t m_mountSerial = 0;
    std::uint64_t m_tilesDrawn = 0;
};

// --- state images and light sets -------------------------------------------------

// How the images of a light set are kept, chosen by the cube while it loads:
// 0 for the default cube's sets, 2 for an overlay cube's, 3 for sets whose
// name begins with "set_ls". Colour tiles are kept in 32-bit textures, so that
// heat patches can write into them.
enum class TVCubeImageQuality : std::uint8_t {
    Picture = 0,   // colour, with alpha when the picture has it
    Opaque = 1,    // colour, alpha dropped
    Overlay = 2,   // colour with alpha (an opaque picture gets alpha 1)
    Lightset = 3,  // as the picture is: grey pictures stay one channel
};
// The quality for a value of the record or the loader; Picture for one above 3.
TVCubeImageQuality CubeImageQualityOf(std::uint32_t mode);
// The texture format a decoded picture is kept in.
gfx::Format CubeImageFormat(const TVImageInfo& info, TVCubeImageQuality quality);
// The picture type of an item name's extension (".png" 0, ".jpg" and ".jpeg"
// 1, ".zap" 2, ".tga" 4, ASCII case ignored); -1 for any other name.
std::int32_t CubePictureTypeOf(std::string_view itemName);

// One tile image of a light set: its name is the item's name without the
// extension ("front_00_01").
class TVCubeStateImage {
public:
    TVCubeStateImage(std::string name, TVTextureRef<TVImageTexture> texture);

    const std::string& Name() const { return m_name; }
    TVImageTexture* Texture() const { return m_texture.Get(); }

private:
    std::string m_name;
    TVTextureRef<TVImageTexture> m_texture;
};

// Reads the picture of an archive item. Null (logged) for a name without a
// picture extension or a picture that does not decode; the stream errors of
// the item stay inside.
std::unique_ptr<TVCubeStateImage> LoadCubeStateImage(const TM4BItem& item, TVCubeImageQuality quality,
                                                     const TVTextureContext& textures);

class TVCubeLightSet : public TVBase {
public:
    // The face words in the order of the light set's ranges: the order in
    // which their images sort.
    static constexpr std::array<std::string_view, 6> kRangeWords = {"back", "bottom", "front",
                                                                     "left", "right",  "top"};

    explicit TVCubeLightSet(TVEventRegistry& events);

    // Appends one image per item of the folder, in folder order, each kept at
    // the quality; items that are no picture are left out.
    void LoadFolder(const TM4BFolder& folder, TVCubeImageQuality quality, const TVTextureContext& textures);
    void AddImage(std::unique_ptr<TVCubeStateImage> image);
    // Sorts the images by name (case-sensitive) and finds each face word's
    // range of images.
    void Finish();

    // The image named exactly `tileName`, searched by bisection within the
    // range of the name's face word (the name without its last six
    // characters); null when there is none.
    const TVCubeStateImage* FindImage(std::string_view tileName) const;

    std::size_t ImageCount() const { return m_images.size(); }
    const TVCubeStateImage& ImageAt(std::size_t index) const { return *m_images[index]; }
    // (first, last) of a range word's images; (-1, -1) when it has none.
    std::pair<std::int32_t, std::int32_t> Range(std::size_t word) const { return m_ranges[word]; }

private:
    std::vector<std::unique_ptr<TVCubeStateImage>> m_images;
    std::array<std::pair<std::int32_t, std::int32_t>, 6> m_ranges;
};

// --- cube layers ---------------------------------------------------------------------

// The textures a tile holds for its layer: one reference per light set.
using TVTileTextures = std::vector<TVTextureRef<TVTexture>>;

class TVCubeLayer : public TVBase {
public:
    static constexpr std::uint32_t kBaseKind = 3;
    static constexpr std::uint32_t kBaseKindAlternative = 16;
    static constexpr std::uint32_t kLightmapKind = 19;
    static constexpr std::uint32_t kBlendKind = 66;

    explicit TVCubeLayer(TVCubeNode& cube);

    TVCubeNode& Cube() const { return m_cube; }
    std::uint32_t Kind() const { return m_kind; }

    // Takes the layer's record (render/panorama/cube_record.h) of the layer's
    // kind, finding the light sets it names among the cube's, which are
    // loaded by then.
    virtual void Apply(const TVCubeLayerRecord& record) = 0;

    // Prepares the layer's light sets when the layer becomes current.
    virtual void Bind() {}
    // Appends the textures the layer gives the tile of that name; none leaves
    // the tile invisible.
    virtual void GetTileTextures(std::string_view /*tileName*/, TVTileTextures& /*list*/) const {}
    // Sets the states (texture stages, blend) that draw a tile holding
    // `textures`, and applies the render-state cache.
    virtual void SetStates(std::span<const TVTextureRef<TVTexture>> /*textures*/) {}

    // The light sets the layer combines, first one first. They belong to the
    // cube, which frees its layers before its light sets.
    const std::vector<TVCubeLightSet*>& LightSets() const { return m_lightSets; }

protected:
    void SetKind(std::uint32_t kind) { m_kind = kind; }
    // Appends the cube's light sets of those names; missing ones are
    // skipped, or kept as null entries where the position of a set matters.
    void AddLightSets(std::span<const std::string> names, bool keepMissing = false);
    // The first set's image of the tile, then every further set's image or
    // `blank` when that set has none (or is missing); nothing when the first
    // set has none.
    void CollectTileTextures(std::string_view tileName, TVTileTextures& list, TVTexture* blank) const;
    TVPanoramaContext& Context() const;

    std::vector<TVCubeLightSet*> m_lightSets;

private:
    TVCubeNode& m_cube;
    std::uint32_t m_kind = 0;
};

// Kinds 3 and 16: the light sets multiplied stage by stage over the first.
class TVCubeBaseLayer final : public TVCubeLayer {
public:
    TVCubeBaseLayer(TVCubeNode& cube, std::uint32_t kind);

    void Apply(const TVCubeLayerRecord& record) override;
    void GetTileTextures(std::string_view tileName, TVTileTextures& list) const override;
    void SetStates(std::span<const TVTextureRef<TVTexture>> textures) override;

    std::uint8_t Flag() const { return m_flag; }

private:
    std::uint8_t m_flag = 0;
};

// Kind 19: a base light set lit by K "mod" and N - K - 1 "add" lightmaps,
// whose strengths come from the scene's global lightsets, drawn through the
// lightmap material.
class TVCubeLightmapLayer final : public TVCubeLayer {
public:
    explicit TVCubeLightmapLayer(TVCubeNode& cube);
    ~TVCubeLightmapLayer() override;

    // Finds the global lightsets of the record's names in the scene and
    // holds its counts to what the lightmap material can draw: counts that do
    // not fit (logged) leave only the base set drawn.
    void Apply(const TVCubeLayerRecord& record) override;
    void Bind() override;
    void GetTileTextures(std::string_view tileName, TVTileTextures& list) const override;
    void SetStates(std::span<const TVTextureRef<TVTexture>> textures) override;

    // K << 16 | (N - K - 1).
    std::uint32_t Key() const { return m_key; }
    std::int32_t ModCount() const { return m_modCount; }
    std::int32_t AddCount() const { return m_addCount; }
    // "ps_lightmap_<K>_mod_<N - K - 1>_add".
    const std::string& ShaderName() const { return m_shaderName; }
    // One entry per lightmap, in lightmap order; null where the named
    // lightset is missing or has died.
    const std::vector<TVLightset*>& Intensities() const { return m_intensities; }
    TVLightmapMaterial* Material() const { return m_material.get(); }

private:
    void OnIntensityDestroyed(std::uint32_t index);

    std::int32_t m_modCount = 0;
    std::int32_t m_addCount = 0;
    std::uint32_t m_key = 0;
    std::string m_shaderName;
    std::vector<TVLightset*> m_intensities;
    std::unique_ptr<TVLightmapMaterial> m_material;
    bool m_countsValid = false;
};

// Kind 66: two light sets mixed by a constant weight.
class TVCubeBlendLayer final : public TVCubeLayer {
public:
    explicit TVCubeBlendLayer(TVCubeNode& cube);

    // The weight is held to 0..1 (NaN gives 0.5).
    void Apply(const TVCubeLayerRecord& record) override;
    void GetTileTextures(std::string_view tileName, TVTileTextures& list) const override;
    void SetStates(std::span<const TVTextureRef<TVTexture>> textures) override;

    float Weight() const { return m_weight; }
    void SetWeight(float weight);

private:
    float m_weight = 0.5f;
};

// An empty layer of the kind, owned by `cube`, for its record to Apply;
// null for a kind without a record layout.
std::unique_ptr<TVCubeLayer> CreateCubeLayer(std::uint32_t kind, TVCubeNode& cube);

// The layer a light-set state selects: for the default cube the layer of that
// name; then, for any cube, the name with every "state_" replaced by
// "state_ls_" (ASCII case ignored); then "state_ls_default"; then
// "state_default". Null when none matches.
TVCubeLayer* FindLayerForState(std::span<const std::unique_ptr<TVCubeLayer>> layers, std::string_view stateName,
                               bool defaultCube);
// Every "state_" of the name, in any case, replaced by "state_ls_".
std::string LightsetStateName(std::string_view stateName);

}  // namespace vt
