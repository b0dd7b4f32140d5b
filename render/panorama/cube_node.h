#pragma once
// TVCubeNode (object type 15): the drawable that shows a node's panorama, a
// cube of six faces cut into tiles, whose pictures come from light-set folders
// of the node's cube archive (mounted at "/node/cube/<name>") and are combined
// by cube layers; a light-set state name ("state_...") picks the current
// layer. A node normally has one cube named "layer_default"; further cubes are
// overlay cubes, composited over it through the hit mask, or empty cubes that
// show nothing. Every cube lives in render layer 6 of its group, the hit-mask
// layer, and reports 7 (the default and other plain cubes), 6 (overlay cubes)
// or 10 (empty cubes) there, which routes it through the mask.
//
// Start-up offers the panorama's classes with OfferPanoramaClasses when it
// fills the class registry (next to the material classes), with a context
// that outlives the registry's objects.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/object/base_ref.h"
#include "render/frame/drawable.h"
#include "render/frame/hit_mask.h"
#include "render/panorama/cube_face.h"
#include "render/panorama/cube_layers.h"

namespace vt {

class TM4BFileSystem;
class TVClassCatalog;
class TVScene;
class TVStream;
struct TVCubeNodeRecord;

// A cube name becomes a folder name below "/node/cube": an empty name, or one
// holding "/", "\" or "..", could name another folder and is refused.
bool IsSafeCubeName(std::string_view name);
// "/node/cube/<name>", lower-cased as the archive tree keeps its paths.
std::string CubeFolderPath(std::string_view name);

class TVCubeNode final : public TVDrawable, public TVMaskUser {
public:
    static constexpr std::int32_t kTypeId = 15;
    static constexpr std::string_view kDefaultCubeName = "layer_default";
    // The hit-mask layer of the render layers.
    static constexpr std::int32_t kCubeLayer = 6;
    // What GetRenderLayer answers in layer 6.
    static constexpr std::int32_t kPlainCubeLayer = 7;
    static constexpr std::int32_t kOverlayCubeLayer = 6;
    static constexpr std::int32_t kEmptyCubeLayer = 10;

    // Visible, group 4, six faces without tiles, no light sets and no layers.
    TVCubeNode(TVPanoramaContext& context, TVScene& scene, TM4BFileSystem& files);
    ~TVCubeNode() override;

    // Reads the cube record (ReadCubeNodeRecord) and applies it.
    void LoadFromStream(TVStream& stream) override;
    // Does what the record asks for, in this order: a name that could
    // leave "/node/cube" is refused (logged, a TVDataError) before anything
    // changes; the default cube ("layer_default") becomes the context's; the
    // archive is mounted at the cube's folder from "/node/<archive>" (or from
    // the path itself when it begins with "/"). A cube that is not empty then
    // loads its light sets from that folder and its layers, reads its
    // cube.dsc, sets up its faces, joins layer 6 and the scene's cube nodes,
    // and takes the layer of the default cube's state (or "state_default", or
    // its first layer). Layers after an unreadable kind are missing (logged).
    void Apply(const TVCubeNodeRecord& record);
    // The faces' slicing from "<folder>/cube.dsc", block "cube_mapping",
    // entries "<face word>_slicing" (columns, rows); a missing value, entry or
    // block gives 6. Without the file the faces keep their slicing.
    void ReadCubeDescription();

    // Null above 5.
    TVCubeFace* GetFace(std::uint32_t index) const { return index < kCubeFaceCount ? m_faces[index].get() : nullptr; }

    // Makes the layer the state selects current (FindLayerForState): every
    // face and tile takes it and the faces test the view again; the default
    // cube then lets every cube node and heat object of the scene follow the
    // layer's name. Nothing without a rendering device, and nothing when no
    // layer matches or the match is current already.
    void SetLayerState(std::string_view stateName);

    // An overlay cube that is shown counts as one user of the hit mask.
    void SetVisible(bool flag) override;
    // The screen its tiles with pictures in view cover with the camera's
    // current matrices: what it draws in this frame.
    bool CoveredArea(TVMaskArea& area) const override;
    // A base layer with a picture without alpha on every tile of every face:
    // it writes the pictures with blending off, an alpha of one everywhere.
    bool IsOpaque() const override;
    // A cube leaves layer 6 of its group through no layer number.
    void SetRenderLayer(std::int32_t layer) override;
    std::int32_t GetRenderLayer() const override;
    // Passed on to the six faces.
    void OnViewChanged() override;
    void SetAlpha(float) override {}
    void SetBlendMode(std::uint32_t, std::uint32_t) override {}

    const std::string& ArchiveName() const { return m_archive; }
    float Value() const { return m_value; }
    bool IsEmpty() const { return m_empty; }
    bool IsOverlay() const { return m_overlay; }
    bool IsLoaded() const { return m_loaded; }
    // The default cube's overlay cube of the same node; cleared when it dies.
    TVCubeNode* OverlayCube() const { return m_overlayCube; }

    std::span<const std::unique_ptr<TVCubeLightSet>> LightSets() const { return m_lightSets; }
    TVCubeLightSet* FindLightSet(std::string_view name) const;
    std::span<const std::unique_ptr<TVCubeLayer>> Layers() const { return m_layers; }
    TVCubeLayer* CurrentLayer() const { return m_current; }

    TVPanoramaContext& Context() const { return m_context; }
    TVScene& Scene() const { return m_scene; }
    const std::string& FolderPath() const { return m_folder; }

protected:
    void DrawVisible() override;

private:
    void MountArchive();
    void LoadLightSets(std::span<const std::string> names);
    void AddLayers(const TVCubeNodeRecord& record);
    void ChooseFirstLayer();
    void MakeCurrent(TVCubeLayer& layer);
    void SetOverlayCube(TVCubeNode* overlay);
    void OnOverlayCubeDestroyed();
    void CountInMask(bool counted);

    TVPanoramaContext& m_context;
    TVScene& m_scene;
    TM4BFileSystem& m_files;
    std::array<std::unique_ptr<TVCubeFace>, kCubeFaceCount> m_faces;
    // The layers refer to the light sets and are declared after them, so
    // that they die first.
    std::vector<std::unique_ptr<TVCubeLightSet>> m_lightSets;
    std::vector<std::unique_ptr<TVCubeLayer>> m_layers;
    TVCubeLayer* m_current = nullptr;
    std::string m_archive;
    std::string m_folder;
    float m_value = 10.0f;
    bool m_empty = false;
    bool m_overlay = false;
    bool m_loaded = false;
    bool m_countedInMask = false;
    TVCubeNode* m_overlayCube = nullptr;
};

// Makes every cube node of the scene and every heat object follow the state.
void ApplyLightsetState(TVScene& scene, std::string_view stateName);

// Offers the cube node (15) and the heat classes (42 heat object, 43 heat
// settings, 44 heat distortion, 45 heat patch set).
void OfferPanoramaClasses(TVClassCatalog& catalog, TVPanoramaContext& context);

using TVCubeNodeRef = TVTypedRef<TVCubeNode>;

}  // namespace vt
