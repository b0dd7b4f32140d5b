#include "render/mesh/render_task.h"

#include "core/camera/camera.h"
#include "core/camera/camera_controller.h"
#include "core/file/archive_fs.h"
#include "core/file/game_file_header.h"
#include "core/file/game_strings.h"
#include "core/file/stream.h"
#include "core/file/string_forms.h"
#include "core/hierarchy/transform_state.h"
#include "core/loading/class_registry.h"
#include "core/log.h"
#include "platform/gfx/device.h"
#include "render/frame/render_state_cache.h"
#include "render/material/effect.h"
#include "render/mesh/indexed_triangle_list.h"
#include "render/mesh/interleaved_primitive.h"
#include "render/mesh/scene_graph_resources.h"

namespace vt {

namespace {

constexpr std::string_view kRenderStateClass = "ares::RenderState";

}  // namespace

TVRenderTask::TVRenderTask(TVPrimitiveContext& context, TVClassRegistry* registry)
    : m_context(&context), m_registry(registry)
{
}

TVRenderTask::TVRenderTask(const TVRenderTask& source)
    : TVResource(source),
      m_context(source.m_context),
      m_registry(source.m_registry),
      m_matrixObject(source.m_matrixObject),
      m_effectObject(source.m_effectObject),
      m_effect(source.m_effect),
      m_world(source.m_world),
      m_worldBox(source.m_worldBox),
      m_serial(source.m_serial),
      m_renderStateName(source.m_renderStateName),
      m_byte2(source.m_byte2),
      m_byte3(source.m_byte3),
      m_enabled(source.m_enabled),
      m_active(source.m_active)
{
    // Each copy of a mesh deforms and poses on its own; interleaved
    // primitives are never changed once read and are shared.
    if (auto* list = dynamic_cast<TVIndexedTriangleList*>(source.m_primitive.Get()))
        m_primitive = MakeResource<TVIndexedTriangleList>(*list);
    else
        m_primitive = source.m_primitive;
}

TVRenderTask::~TVRenderTask() = default;

void TVRenderTask::LoadFromStream(TVStream& stream)
{
    LoadFromStream(stream, m_registry ? m_registry->FileVersion() : 14);
}

// The layout of "ares::RenderTask": the name (version 5 on), the enabled byte
// (version 4 on), the matrix object and the primitive (object references), the
// render-state flag with what it names, the effect (an object of the load's
// shared list: inline, or named and shared by another record of the load), a
// byte that should be 0 (version 4 on) and the extra value (version 8 on).
void TVRenderTask::LoadFromStream(TVStream& stream, std::int32_t fileVersion)
{
    if (!m_registry)
        stream.Fail("a render task read without the class registry");
    if (fileVersion >= 5)
        SetName(ReadStringField(stream, TVStringField::GeometryName));
    m_enabled = fileVersion >= 4 ? stream.ReadU8() != 0 : true;
    m_active = m_enabled;
    m_serial = m_context->NextTaskSerial();

    m_matrixObject = m_registry->ReadObjectReference(stream);
    TVResourceRef<TVResource> primitive = m_registry->ReadObjectReference(stream);
    if (primitive && !dynamic_cast<TVPrimitive*>(primitive.Get()))
        TVLog::WarningLine("Render task \"" + Name() + "\" in " + stream.Name() +
                           ": its primitive is an object of another class");
    SetPrimitive(TVResourceRef<TVPrimitive>(dynamic_cast<TVPrimitive*>(primitive.Get())));

    if (stream.ReadU8() != 0)
        ReadRenderState(stream, fileVersion);
    ReadEffect(stream);

    if (fileVersion >= 4 && stream.ReadU8() != 0)
        TVLog::WarningLine("Something's wrong");
    m_extra = fileVersion >= 8 ? stream.ReadU32() : 0;
}

void TVRenderTask::ReadRenderState(TVStream& stream, std::int32_t fileVersion)
{
    const std::string fileName = ReadString(stream);
    auto readClass = [&](TVStream& from) {
        std::string className = ReadString(from);
        if (className == kRenderStateClass && fileVersion >= 5)
            className += " " + ReadString(from);
        return className;
    };
    if (fileName.empty()) {
        m_renderStateName = readClass(stream);
        return;
    }
    // An external render state is only looked at: a missing or damaged one is
    // passed over, and the task's own stream reads on where it was.
    std::optional<TVStream> file = m_registry->Files().OpenItem(fileName);
    if (!file)
        return;
    try {
        if (ReadFileHeader(*file))
            m_renderStateName = readClass(*file);
    } catch (const TVStreamError&) {
        m_renderStateName.clear();
    }
}

void TVRenderTask::ReadEffect(TVStream& stream)
{
    // The fill may run when the load ends; it holds the task until then.
    const std::string where = stream.Name();
    m_registry->ReadSharedObjectList(stream, [self = TVResourceRef<TVRenderTask>(this), where](TVResource* found) {
        self->TakeEffect(TVResourceRef<TVResource>(found), where);
    });
}

void TVRenderTask::TakeEffect(TVResourceRef<TVResource> object, std::string_view where)
{
    auto* effect = dynamic_cast<TVEffect*>(object.Get());
    if (object && !effect)
        TVLog::WarningLine("Render task \"" + Name() + "\" in " + std::string(where) +
                           ": its effect is an object of another class");
    SetEffect(effect);
}

void TVRenderTask::SetEffect(TVEffect* effect)
{
    m_effectObject = TVResourceRef<TVResource>(effect);
    m_effect = effect;
}

void TVRenderTask::SetPrimitive(TVResourceRef<TVPrimitive> primitive)
{
    m_primitive = std::move(primitive);
    m_dirty = true;
}

TVBox TVRenderTask::WorldBox() const
{
    if (m_trackBounds)
        return m_worldBox;
    return m_primitive ? m_primitive->WorldBox() : TVBox{};
}

void TVRenderTask::UpdateVisibility(const TVCamera& camera)
{
    if (auto* list = dynamic_cast<const TVIndexedTriangleList*>(m_primitive.Get()); list && list->Skinning()) {
        // The bones move the vertices every frame, past any box worked out
        // from the matrix: the device clips a skinned mesh itself.
        m_visible = true;
    } else if (m_primitive) {
        // A primitive that several tasks share holds the box of the last
        // matrix given to any of them; each task tests its own.
        m_visible = BoxInFrustum(camera, WorldBox());
    }
    m_dirty = false;
}

void TVRenderTask::SetWorldMatrix(const Matrix& m)
{
    m_world = m;
    auto* list = dynamic_cast<TVIndexedTriangleList*>(m_primitive.Get());
    if (list && m_owner) {
        TVSceneNode* parent = m_owner->Parent();
        list->SetParentWorldMatrix(parent ? parent->GetWorldMatrix() : kIdentityMatrix);
    }
    if (m_primitive) {
        const Vector3 centre = m_primitive->GetCentre();
        m_distance = Vec3Length(centre);
    }
    if (m_trackBounds)
        SetTrackBounds(true);
}

void TVRenderTask::SetTrackBounds(bool flag)
{
    m_trackBounds = flag;
    if (!flag || !m_primitive)
        return;
    m_primitive->SetTransform(m_world);
    m_worldBox = m_primitive->WorldBox();
    m_dirty = true;
}

TVSkinBone* TVRenderTask::FindPart(std::string_view name) const
{
    const auto* list = dynamic_cast<const TVIndexedTriangleList*>(m_primitive.Get());
    return list ? list->FindPart(name) : nullptr;
}

void TVRenderTask::Draw()
{
    if (!m_active || m_hidden || !m_primitive)
        return;
    TVRenderStateCache* cache = m_context->Cache();
    TVTransformState* transforms = m_context->Transforms();
    if (!cache || !transforms)
        return;
    if (m_dirty) {
        if (TVCameraController* cameras = m_context->Cameras())
            UpdateVisibility(cameras->GetViewCamera());
        else
            m_dirty = false;
    }
    if (!m_visible)
        return;

    if (m_effect) {
        m_effect->UpdateOncePerFrame();
        m_effect->Context().SetCurrentPrimitive(m_primitive.Get());
        for (std::uint32_t pass = 0; pass < kMaxPasses; ++pass) {
            const bool more = m_effect->BeginPass(pass);
            DrawPass();
            if (!more)
                break;
        }
        m_effect->Context().SetCurrentPrimitive(nullptr);
    } else {
        DrawPass();
    }
    if (gfx::Device* device = m_context->Device()) {
        device->SetRenderState(gfx::RenderState::VertexBlend, gfx::Value(gfx::VertexBlendFlags::Disable));
        device->SetRenderState(gfx::RenderState::IndexedVertexBlendEnable, 0);
    }
}

void TVRenderTask::DrawPass()
{
    m_context->Transforms()->SetWorld(m_world);
    m_primitive->BeginDraw();
    m_context->Cache()->Apply();
    m_primitive->Draw();
    m_primitive->EndDraw();
    ++m_passesDrawn;
}

}  // namespace vt
