#include "render/mesh/mesh_drawable.h"

#include <algorithm>
#include <array>

#include "core/file/game_strings.h"
#include "core/file/stream.h"
#include "core/hierarchy/hierarchy_node.h"
#include "core/hierarchy/hierarchy_root.h"
#include "core/loading/class_catalog.h"
#include "core/loading/class_registry.h"
#include "core/log.h"
#include "core/object/scene.h"
#include "platform/gfx/device.h"
#include "render/mesh/indexed_triangle_list.h"
#include "render/mesh/render_task.h"
#include "render/mesh/scene_graph_resources.h"
#include "render/mesh/scene_light.h"

namespace vt {

namespace {

// A geometry tree lights its tasks with at most this many of its lights.
constexpr std::uint32_t kMaxMeshLights = 8;

struct MeshRecord {
    std::string name;
    std::int32_t layerGroup = TVDrawable::kDefaultGroup;
    std::int32_t renderLayer = TVMeshDrawable::kMeshLayer;
    Matrix placement = kIdentityMatrix;
    std::string posePath;
    std::string clipName;
};

// The mesh record's layout is ours (no description of the game's own names
// one): 4 bytes skipped; the name (scrambled string); the layer group and the
// render layer (s32 each); the placement matrix (16 f32, row after row); the
// dotted path of the hierarchy that poses the skinned parts and the name of
// its clip to start (scrambled strings, empty for none); then the geometry as
// an object reference. testkit/mesh_writer.cpp writes the same layout.
MeshRecord ReadMeshRecord(TVStream& stream)
{
    MeshRecord record;
    stream.Skip(4);
    record.name = ReadCryptedString(stream);
    record.layerGroup = stream.ReadS32();
    record.renderLayer = stream.ReadS32();
    record.placement = ReadNodeMatrix(stream);
    record.posePath = ReadCryptedString(stream);
    record.clipName = ReadCryptedString(stream);
    return record;
}

// What a light slot held before a mesh lit its tasks.
struct SavedLight {
    gfx::Light light;
    bool stored = false;
    bool enabled = false;
};

}  // namespace

TVMeshDrawable::TVMeshDrawable(TVEventRegistry& events, const TVMeshContext& context, TVClassRegistry* registry)
    : TVDrawable(events, context.host), m_context(&context), m_registry(registry)
{
    SetVisible(true);
}

TVMeshDrawable::~TVMeshDrawable()
{
    if (m_poseSource != nullptr)
        m_poseSource->UnsubscribeDestroy<&TVMeshDrawable::OnPoseSourceDestroyed>(this);
    // Others may hold the geometry still: it must not keep pointing at the
    // frame that dies with this drawable.
    if (m_geometry)
        m_geometry->SetParent(nullptr);
}

void TVMeshDrawable::LoadFromStream(TVStream& stream)
{
    MeshRecord record = ReadMeshRecord(stream);
    TVResourceRef<TVResource> object;
    if (m_registry != nullptr) {
        object = m_registry->ReadObjectReference(stream);
    } else if (stream.ReadU8() != 0) {
        // Without a registry no object can be read, and its end is unknown.
        throw TVStreamError(stream.Name(), stream.Position(), "a mesh record holds a geometry but no registry reads it");
    }

    SetName(record.name);
    m_placement = record.placement;
    m_posePath = std::move(record.posePath);
    m_clipName = std::move(record.clipName);
    TVResourceRef<TVSceneNode> geometry(dynamic_cast<TVSceneNode*>(object.Get()));
    if (!geometry) {
        TVLog::WarningLine("Mesh \"" + Name() + "\": " +
                           (object ? "its geometry is no atlas::Node" : std::string("it has no geometry")));
    } else {
        auto frame = MakeResource<TVSceneNode>(m_registry);
        frame->SetMatrix(m_placement);
        frame->AddChild(geometry);
        m_frame = std::move(frame);
        m_geometry = std::move(geometry);
        m_geometry->UpdateWorldMatrix();
        CollectLights(*m_geometry);
    }
    SetLayerGroup(record.layerGroup);
    SetRenderLayer(record.renderLayer);
}

void TVMeshDrawable::CollectLights(TVSceneNode& node)
{
    if (auto* light = dynamic_cast<TVSceneLight*>(node.Light()); light != nullptr && light->Light() != nullptr)
        m_lights.push_back({&node, light});
    for (std::size_t i = 0; i < node.ChildCount(); ++i)
        if (TVSceneNode* child = node.Child(i))
            CollectLights(*child);
}

void TVMeshDrawable::Update()
{
    if (!m_geometry || m_posePath.empty())
        return;
    if (m_poseSource == nullptr)
        ResolvePoseSource();
    PoseSkinnedParts();
}

void TVMeshDrawable::ResolvePoseSource()
{
    if (m_registry == nullptr)
        return;
    auto* source = dynamic_cast<TVRootNode*>(m_registry->Scene().ResolvePath(m_posePath));
    if (source == nullptr || source->Top() == nullptr)
        return;
    m_poseSource = source;
    m_poseSource->SubscribeDestroy<&TVMeshDrawable::OnPoseSourceDestroyed>(this);
    if (m_clipStarted || m_clipName.empty())
        return;
    // Started once: the clip belongs to the hierarchy, which may play others
    // later at a behaviour's wish.
    m_clipStarted = true;
    if (TVAnimClip* clip = m_poseSource->FindClip(m_clipName)) {
        m_poseSource->ApplyTransition(*clip, 0, 0);
        m_poseSource->Play();
    } else {
        TVLog::WarningLine("Mesh \"" + Name() + "\": no clip \"" + m_clipName + "\" in \"" + m_posePath + "\"");
    }
}

void TVMeshDrawable::OnPoseSourceDestroyed()
{
    m_poseSource = nullptr;
}

void TVMeshDrawable::PoseSkinnedParts()
{
    if (m_poseSource == nullptr)
        return;
    TVHierarchyNode* top = m_poseSource->Top();
    if (top == nullptr)
        return;
    m_tasks.clear();
    m_geometry->CollectRenderTasks(m_tasks);
    for (TVRenderTask* task : m_tasks)
        if (auto* list = dynamic_cast<TVIndexedTriangleList*>(task->Primitive()); list && list->Skinning())
            PoseBonesFromHierarchy(*list->Skinning(), *top);
}

void TVMeshDrawable::DrawVisible()
{
    if (!m_geometry || (m_context->meshesShown && !m_context->meshesShown()))
        return;
    m_tasks.clear();
    m_geometry->CollectRenderTasks(m_tasks);
    if (m_tasks.empty())
        return;

    gfx::Device* device = m_context->device;
    const std::uint32_t lightCount =
        device != nullptr ? static_cast<std::uint32_t>(std::min<std::size_t>(m_lights.size(), kMaxMeshLights)) : 0;
    std::array<SavedLight, kMaxMeshLights> saved{};
    for (std::uint32_t i = 0; i < lightCount; ++i) {
        saved[i].stored = device->GetLight(i, saved[i].light);
        saved[i].enabled = device->GetLightEnable(i);
        // The light shines in the frame of its node, wherever the mesh is placed.
        TVLight placed = *m_lights[i].light->Light();
        placed.SetLightMatrix(placed.LightMatrix() * m_lights[i].node->GetWorldMatrix());
        gfx::Light light;
        if (placed.ToDeviceLight(light) && device->SetLight(i, light))
            device->LightEnable(i, true);
        else
            device->LightEnable(i, false);
    }

    for (TVRenderTask* task : m_tasks) {
        task->Draw();
        ++m_tasksDrawn;
    }

    // The lights of the frame around the mesh come back.
    for (std::uint32_t i = 0; i < lightCount; ++i) {
        if (saved[i].stored)
            device->SetLight(i, saved[i].light);
        device->LightEnable(i, saved[i].enabled);
    }
}

void OfferMeshDrawableClass(TVClassCatalog& catalog, const TVMeshContext& context)
{
    catalog.AddTypeId(TVMeshDrawable::kTypeId,
                      {"TVMeshDrawable", [&context](const TVClassContext& c) -> std::unique_ptr<TVBase> {
                           return std::make_unique<TVMeshDrawable>(c.registry.Events(), context, &c.registry);
                       }});
}

}  // namespace vt
