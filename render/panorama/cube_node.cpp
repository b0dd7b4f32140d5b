/*
 * Loads a panorama cube from its record, switches it between layers by light-set state name and
 * draws its faces. Loading runs in a fixed order: the archive is mounted, light sets are read from
 * it, layers look those sets up, the faces are sliced and set up, and then the cube joins the
 * scene and picks its first layer. Later switches go through SetLayerState, which resolves the
 * name, and MakeCurrent, which hands the layer to the faces. The context's default cube leads:
 * when it switches by name, ApplyLightsetState passes its layer's name to the scene's listed cubes
 * and heat objects.
 */
#include "render/panorama/cube_node.h"

#include <optional>

#include "core/camera/camera_controller.h"
#include "core/file/archive_fs.h"
#include "core/file/dsc_document.h"
#include "core/file/game_strings.h"
#include "core/file/stream.h"
#include "core/hierarchy/transform_state.h"
#include "core/loading/class_catalog.h"
#include "core/loading/class_registry.h"
#include "core/log.h"
#include "core/object/scene.h"
#include "render/frame/hit_mask.h"
#include "render/frame/render_state_cache.h"
#include "render/panorama/cube_record.h"
#include "render/panorama/heat_patch.h"

namespace vt {

namespace {

// Requested when no other cube's layer can be followed. A cube that is not the default one still
// tries "state_ls_default" before a layer of this very name, because FindLayerForState rewrites
// the name first.
constexpr std::string_view kFallbackState = "state_default";

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && EqualsIgnoreCaseAscii(text.substr(0, prefix.size()), prefix);
}

// "/node/<archive>", or the archive's own path when it is absolute.
std::string NodeItemPath(std::string_view archive)
{
    if (!archive.empty() && archive.front() == '/')
        return std::string(archive);
    // A relative name such as "pano/a" becomes "/node/pano/a".
    return "/node/" + std::string(archive);
}

// Each of a face's two values falls back on its own: an entry whose second value is text keeps its
// first and takes kDefaultCubeSlicing for the second.
std::uint32_t SlicingValue(const TVDscEntry* entry, std::int64_t index)
{
    const TVValue* value = GetDscValue(entry, index);
    if (!value || value->IsText())
        return kDefaultCubeSlicing;
    return value->GetU32();
}

}  // namespace

// The name becomes a single folder below /node/cube/, so an empty name, either kind of slash and
// ".." are refused. The dots are looked for anywhere, so "a..b" is refused as well.
bool IsSafeCubeName(std::string_view name)
{
    return !name.empty() && name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos &&
           name.find("..") == std::string_view::npos;
}

// Names that differ only in case share one folder: "Hall" and "hall" both give "/node/cube/hall".
std::string CubeFolderPath(std::string_view name) { return "/node/cube/" + ToLowerAscii(name); }

TVCubeNode::TVCubeNode(TVPanoramaContext& context, TVScene& scene, TM4BFileSystem& files)
    : TVDrawable(scene.Events(), context.Services().host), m_context(context), m_scene(scene), m_files(files)
{
    // The faces exist from construction on, so the other methods can walk them without null
    // checks; Apply only configures them.
    for (auto& face : m_faces)
        face = std::make_unique<TVCubeFace>(context, scene.Events());
    SetVisible(true);
}

// Takes this node out of what still points to it: the mask's users, the context's default cube and
// the overlay cube's destroy subscribers. A subscription left behind would call into a dead node.
TVCubeNode::~TVCubeNode()
{
    CountInMask(false);
    if (m_context.DefaultCube() == this)
        m_context.SetDefaultCube(nullptr);
    if (m_overlayCube)
        m_overlayCube->UnsubscribeDestroy<&TVCubeNode::OnOverlayCubeDestroyed>(this);
    // Faces and tiles drop their layer before the layers die.
    for (auto& face : m_faces)
        face->SetLayer(nullptr);
}

void TVCubeNode::LoadFromStream(TVStream& stream) { Apply(ReadCubeNodeRecord(stream)); }

void TVCubeNode::Apply(const TVCubeNodeRecord& record)
{
    // Checked before any member changes, so a refused record leaves the node as it was.
    if (!IsSafeCubeName(record.name)) {
        TVLog::ErrorLine("Cube node \"" + record.name + "\": the name cannot name a cube folder");
        throw TVDataError("cube name \"" + record.name + "\" that leaves the cube folder");
    }
    SetName(record.name);
    if (Name() == kDefaultCubeName)
        m_context.SetDefaultCube(this);
    m_archive = record.archive;
    m_folder = CubeFolderPath(Name());
    MountArchive();

    m_value = record.value;
    m_empty = record.empty;
    m_overlay = record.overlay;
    // An empty cube keeps its name, its mounted folder and, if it has that name, the role of
    // default cube. It gets no layers and is not added to the scene's cube list here, so state
    // changes do not reach it.
    if (m_empty)
        return;

    // The link is made only if the default cube is already known, so an overlay cube applied
    // before it is not linked here.
    if (m_overlay)
        if (TVCubeNode* defaultCube = m_context.DefaultCube(); defaultCube && defaultCube != this)
            defaultCube->SetOverlayCube(this);
    SetLayerGroup(record.layerGroup);
    // Light sets come before layers, because a layer's Apply searches m_lightSets by name and
    // keeps plain pointers to what it finds.
    LoadLightSets(record.lightSets);
    AddLayers(record);
    // The slicing has to be known before SetUp runs on the faces.
    ReadCubeDescription();
    for (std::uint32_t face = 0; face < kCubeFaceCount; ++face)
        m_faces[face]->SetUp(face);
    if (m_overlay)
        for (auto& face : m_faces)
            face->PrepareOverlay();
    SetRenderLayer(kCubeLayer);
    // Until this is set, SetVisible leaves the mask alone; the call below then catches up for an
    // overlay cube that is already visible.
    m_loaded = true;
    if (m_overlay && IsVisible())
        CountInMask(true);
    SetDepth(10);
    // A loaded cube drops the record's value for this one; only an empty cube keeps what the
    // record gave.
    m_value = 10.0f;
    // The cube is listed before its first layer is chosen, since that choice may already walk the
    // list through ApplyLightsetState.
    m_scene.CubeNodes().AddReference(*this);
    ChooseFirstLayer();
}

void TVCubeNode::MountArchive()
{
    // The folder is unmounted before the new archive goes in, so a cube of the same name replaces
    // the earlier content. With no archive named, nothing is mounted afterwards.
    m_files.ForceFolder(m_folder);
    m_files.Unmount(m_folder);
    if (!m_archive.empty())
        m_files.MountInternal(NodeItemPath(m_archive), m_folder);
}

void TVCubeNode::LoadLightSets(std::span<const std::string> names)
{
    m_lightSets.clear();
    for (const std::string& name : names) {
        auto set = std::make_unique<TVCubeLightSet>(Events());
        set->SetName(name);
        // A set's name is one folder of the cube's archive, never a path.
        const TM4BFolder* folder = name.empty() || name.find('/') != std::string::npos
                                       ? nullptr
                                       : m_files.FindFolder(m_folder + "/" + ToLowerAscii(name));
        if (folder) {
            // The name prefix wins over the cube's kind: "SET_LS_a" in an overlay cube gives 3,
            // while "set_a" gives 2 there and 0 in other cubes.
            const std::uint32_t mode = StartsWithIgnoreCase(name, "set_ls") ? 3 : m_overlay ? 2 : 0;
            set->LoadFolder(*folder, CubeImageQualityOf(mode), m_context.Textures());
        }
        // A set without a folder is finished and kept too. Layers can then still find it by name,
        // but it has no image for any tile.
        set->Finish();
        m_lightSets.push_back(std::move(set));
    }
}

void TVCubeNode::AddLayers(const TVCubeNodeRecord& record)
{
    // Starts with the kind at which the stream reader stopped, if any; either way a single warning
    // covers all layers left out.
    std::optional<std::uint32_t> unread = record.unreadLayerKind;
    for (const TVCubeLayerRecord& layerRecord : record.layers) {
        std::unique_ptr<TVCubeLayer> layer = CreateCubeLayer(layerRecord.kind, *this);
        // Only a record made by hand holds such a kind; it ends the layers
        // as it would have in the stream.
        if (!layer) {
            unread = layerRecord.kind;
            break;
        }
        layer->Apply(layerRecord);
        m_layers.push_back(std::move(layer));
    }
    if (unread)
        TVLog::WarningLine("Cube node \"" + Name() + "\": unknown layer kind " + std::to_string(*unread) +
                           "; the layers after it are not read");
}

void TVCubeNode::ReadCubeDescription()
{
    const std::string path = m_folder + "/cube.dsc";
    const TM4BItem* item = m_files.FindItem(path);
    // Without a description, or with one that does not parse, the faces keep the slicing they
    // already have and loading goes on.
    if (!item)
        return;
    TVStream stream = TM4BFileSystem::OpenItem(*item, path);
    TVDscDocument document;
    if (!document.LoadFromStream(stream, stream.Remaining())) {
        TVLog::WarningLine("Error reading \"" + path + "\": " + document.LastError());
        return;
    }
    const TVDscBlock* mapping = document.FindBlock("cube_mapping");
    for (std::uint32_t face = 0; face < kCubeFaceCount; ++face) {
        const TVDscEntry* entry = FindDscEntry(mapping, std::string(CubeFaceWord(face)) + "_slicing");
        m_faces[face]->SetSlicing(SlicingValue(entry, 0), SlicingValue(entry, 1));
    }
}

// Case matters here, unlike in the folder lookup, and the first of several sets with the same name
// is returned.
TVCubeLightSet* TVCubeNode::FindLightSet(std::string_view name) const
{
    for (const auto& set : m_lightSets)
        if (set->Name() == name)
            return set.get();
    return nullptr;
}

void TVCubeNode::ChooseFirstLayer()
{
    if (!m_context.RenderingDevice() || m_layers.empty())
        return;
    // A cube shows the state the node's default cube shows; a cube without a
    // layer for it shows its first layer rather than nothing.
    const TVCubeNode* defaultCube = m_context.DefaultCube();
    const TVCubeLayer* shown = defaultCube && defaultCube != this ? defaultCube->CurrentLayer() : nullptr;
    SetLayerState(shown ? std::string_view(shown->Name()) : kFallbackState);
    // This goes around SetLayerState, so even the default cube does not pass this layer's name on
    // to the scene.
    if (!m_current)
        MakeCurrent(*m_layers.front());
}

// A name that resolves to no layer, or to the current one, changes nothing and is not passed on.
// That also ends the recursion: ApplyLightsetState calls the default cube again, which finds the
// layer it has just made current.
void TVCubeNode::SetLayerState(std::string_view stateName)
{
    if (!m_context.RenderingDevice())
        return;
    const bool isDefault = m_context.DefaultCube() == this;
    TVCubeLayer* layer = FindLayerForState(m_layers, stateName, isDefault);
    if (!layer || layer == m_current)
        return;
    MakeCurrent(*layer);
    // The name of the layer found is passed on, not the one requested. If a request for
    // "state_dawn" falls back to "state_ls_default", the others are asked for "state_ls_default".
    if (isDefault)
        ApplyLightsetState(m_scene, layer->Name());
}

void TVCubeNode::MakeCurrent(TVCubeLayer& layer)
{
    m_current = &layer;
    // Bind prepares the light sets before the faces pass the layer to their tiles, which ask it
    // for textures.
    layer.Bind();
    for (auto& face : m_faces)
        face->SetLayer(&layer);
    OnViewChanged();
}

void TVCubeNode::SetVisible(bool flag)
{
    if (flag == IsVisible())
        return;
    TVDrawable::SetVisible(flag);
    if (m_overlay && m_loaded)
        CountInMask(flag);
}

// The flag pairs each registration with one removal, so Apply, SetVisible and the destructor can
// call this without knowing the present state.
void TVCubeNode::CountInMask(bool counted)
{
    TVHitMask* mask = m_context.Services().hitMask;
    if (!mask || counted == m_countedInMask)
        return;
    m_countedInMask = counted;
    if (counted)
        mask->RegisterUser(this);
    else
        mask->UnregisterUser(this);
}

// False means the area cannot be told, for lack of a transform state. True with the area still as
// reset means that the cube covers nothing.
bool TVCubeNode::CoveredArea(TVMaskArea& area) const
{
    area = {};
    const TVTransformState* transforms = m_context.Services().transforms;
    if (!transforms)
        return false;
    if (!IsVisible() || m_empty || !m_context.RenderingDevice())
        return true;
    const Matrix viewProjection = transforms->View() * transforms->Projection();
    // Points this close to the camera's plane or behind it are cut off, so
    // that what lies behind the camera does not spread over the screen.
    constexpr float kNearW = 1e-4f;
    for (const auto& face : m_faces) {
        if (!face->IsVisible() || !face->InView())
            continue;
        for (const auto& tile : face->Tiles()) {
            if (!tile->IsVisible() || !tile->InView())
                continue;
            // The corners lie on the cube already, where the face's matrix
            // puts the tile's quad.
            std::array<Vector4, 4> clip;
            for (std::size_t i = 0; i < 4; ++i)
                clip[i] = Vec4Transform(Vec3ToVec4(tile->Corners()[i]), viewProjection);
            // Each pass handles corner i and the edge to the next one, with the last edge closing
            // the quad (3 to 0), so corners and crossings are each included once.
            for (std::size_t i = 0; i < 4; ++i) {
                const Vector4& a = clip[i];
                const Vector4& b = clip[(i + 1) % 4];
                if (a.w > kNearW)
                    area.Include(a.x / a.w, a.y / a.w);
                // Where an edge crosses the plane, its point on the plane.
                if ((a.w > kNearW) != (b.w > kNearW)) {
                    // The ends lie on different sides, so b.w - a.w is never zero. With a.w = 1,
                    // b.w = -1, a.x = 0 and b.x = 2, t is 0.49995 and x is 0.9999; divided by
                    // kNearW that gives 9999, far beyond the screen's edge, as a quad running past
                    // the camera should.
                    const float t = (kNearW - a.w) / (b.w - a.w);
                    const float x = a.x + t * (b.x - a.x);
                    const float y = a.y + t * (b.y - a.y);
                    area.Include(x / kNearW, y / kNearW);
                }
            }
        }
    }
    return true;
}

// True only when each tile of all faces has a picture in a format without alpha. A null m_current
// fails the cast, so a cube that shows no layer yet is not opaque; neither is one with a lightmap
// or blend layer.
bool TVCubeNode::IsOpaque() const
{
    if (m_empty || dynamic_cast<const TVCubeBaseLayer*>(m_current) == nullptr)
        return false;
    for (const auto& face : m_faces) {
        if (face->TileCount() == 0)
            return false;
        for (const auto& tile : face->Tiles()) {
            const TVTexture* picture = tile->FirstTexture();
            if (!picture)
                return false;
            switch (picture->Format()) {
            case gfx::Format::X8R8G8B8:
            case gfx::Format::R5G6B5:
            case gfx::Format::L8:
                break;
            default:
                return false;
            }
        }
    }
    return true;
}

// Whatever layer is asked for, a change stores kCubeLayer, and from then on the stored value
// stays. GetRenderLayer turns that marker into the real layer from the cube's flags.
void TVCubeNode::SetRenderLayer(std::int32_t layer)
{
    if (layer == StoredRenderLayer() || StoredRenderLayer() == kCubeLayer)
        return;
    TVDrawable::SetRenderLayer(kCubeLayer);
}

std::int32_t TVCubeNode::GetRenderLayer() const
{
    if (StoredRenderLayer() != kCubeLayer)
        return StoredRenderLayer();
    if (m_empty)
        return kEmptyCubeLayer;
    return m_overlay ? kOverlayCubeLayer : kPlainCubeLayer;
}

void TVCubeNode::OnViewChanged()
{
    for (auto& face : m_faces)
        face->OnViewChanged();
}

void TVCubeNode::DrawVisible()
{
    if (m_empty || !m_context.RenderingDevice())
        return;
    TVRenderStateCache& cache = *m_context.Services().cache;
    TVStatePush lighting(cache, TVPushedState::Lighting, 0);
    if (m_overlay) {
        // Overlay tiles blend their colour over the cube under them; the
        // alpha there stays the one that cube wrote.
        constexpr std::uint32_t kColourOnly = gfx::ColorWrite::Red | gfx::ColorWrite::Green | gfx::ColorWrite::Blue;
        TVStatePush colourWrite(cache, TVPushedState::ColorWriteEnable, kColourOnly);
        for (auto& face : m_faces)
            face->Draw();
        return;
    }
    for (auto& face : m_faces)
        face->Draw();
}

void TVCubeNode::SetOverlayCube(TVCubeNode* overlay)
{
    // The old overlay is unsubscribed first; otherwise its later death would clear the pointer to
    // the new one.
    if (m_overlayCube)
        m_overlayCube->UnsubscribeDestroy<&TVCubeNode::OnOverlayCubeDestroyed>(this);
    m_overlayCube = overlay;
    if (overlay)
        overlay->SubscribeDestroy<&TVCubeNode::OnOverlayCubeDestroyed>(this);
}

void TVCubeNode::OnOverlayCubeDestroyed() { m_overlayCube = nullptr; }

// --- scene-wide ------------------------------------------------------------------------------------

void ApplyLightsetState(TVScene& scene, std::string_view stateName)
{
    // The name may be a layer's, which a cube could free while it follows:
    // keep a copy.
    const std::string state(stateName);
    // Walked by index: following a state changes no list, but handlers may.
    TVObjectList& cubes = scene.CubeNodes();
    // Count is read again on each pass, so a list that a handler shortens is not overrun.
    for (std::size_t i = 0; i < cubes.Count(); ++i)
        if (auto* cube = dynamic_cast<TVCubeNode*>(cubes.At(i)))
            cube->SetLayerState(state);
    TVObjectList& heat = scene.HeatObjects();
    for (std::size_t i = 0; i < heat.Count(); ++i)
        if (auto* object = dynamic_cast<TVHeatObject*>(heat.At(i)))
            object->SelectPatchSet(state);
}

void OfferPanoramaClasses(TVClassCatalog& catalog, TVPanoramaContext& context)
{
    // The factories hold the context by reference, so it must outlive the catalog's use of them.
    catalog.AddTypeId(TVCubeNode::kTypeId, {"TVCubeNode", [&context](const TVClassContext& c) -> std::unique_ptr<TVBase> {
                                                return std::make_unique<TVCubeNode>(context, c.registry.Scene(),
                                                                                    c.registry.Files());
                                            }});
    catalog.AddTypeId(TVHeatObject::kTypeId,
                      {"TVHeatObject", [&context](const TVClassContext& c) -> std::unique_ptr<TVBase> {
                           return std::make_unique<TVHeatObject>(context, c.registry);
                       }});
    catalog.AddTypeId(TVHeatSettings::kTypeId, {"TVHeatSettings", MakeObjectFactory<TVHeatSettings>()});
    catalog.AddTypeId(TVHeatDistortion::kTypeId, {"TVHeatDistortion", MakeObjectFactory<TVHeatDistortion>()});
    catalog.AddTypeId(TVHeatPatchSet::kTypeId,
                      {"TVHeatPatchSet", [&context](const TVClassContext& c) -> std::unique_ptr<TVBase> {
                           return std::make_unique<TVHeatPatchSet>(context, c.registry);
                       }});
}

}  // namespace vt
