/*
 * Turns the attribute streams of a particle system into camera-facing quads or into moving scene
 * nodes, and seeds and spins the particles that carry meshes. Initialise binds raw stream pointers
 * that the per-frame methods then use unchecked, so it has to run first, on clones as well,
 * because cloning copies settings and no stream pointers. For quads, Build fills a CPU vertex
 * array and Draw uploads it, rebuilding it if the view has changed. For nodes, slot i mirrors
 * stream element i: RemoveDead reorders the nodes as the streams compact, UpdateSlots sets
 * visibility, Build writes matrices and Draw runs a task list that is collected only when
 * attachments change.
 */
#include "render/particles/particle_renderers.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "core/hierarchy/transform_state.h"
#include "core/math/math_matrix.h"
#include "core/math/math_quaternion.h"
#include "platform/gfx/buffer.h"
#include "platform/gfx/device.h"
#include "render/frame/drawable.h"
#include "render/frame/render_state_cache.h"
#include "render/hierarchy/node_drawable.h"
#include "render/mesh/render_task.h"
#include "render/mesh/scene_graph_resources.h"
#include "render/particles/particle_context.h"
#include "render/particles/particle_stream.h"
#include "render/particles/particle_system.h"

namespace vt {

namespace {

// The game stores blend factors one below Direct3D's values.
std::uint32_t StoredBlendToDevice(std::uint32_t stored)
{
    // A stored 4 becomes 5. A stored 0xFFFFFFFF wraps to 0 and, like 17 and above, falls outside
    // 1..17 and becomes One.
    const std::uint32_t value = stored + 1;
    return value >= 1 && value <= 17 ? value : gfx::Value(gfx::Blend::One);
}

// Game colours hold red in the top byte and alpha in the low one.
std::uint32_t GameColourToArgb(std::uint32_t colour, float opacity)
{
    const std::uint32_t r = colour >> 24 & 0xFF, g = colour >> 16 & 0xFF, b = colour >> 8 & 0xFF;
    // Only alpha is scaled by opacity; red, green and blue pass unchanged. 0xFF804020 at opacity
    // 0.5 has alpha 32 * 0.5 = 16, giving 0x10FF8040.
    const float alpha = static_cast<float>(colour & 0xFF) * std::clamp(opacity, 0.0f, 1.0f);
    const auto a = static_cast<std::uint32_t>(std::lround(alpha));
    return a << 24 | r << 16 | g << 8 | b;
}

}  // namespace

TVParticleRendererBase::TVParticleRendererBase(TVParticleContext& context) : TVParticleComponent(context)
{
    SetName("renderer");
}

// The position stream is created if absent, so m_position is never null afterwards; the build
// methods rely on that and do not test it.
void TVParticleRendererBase::Initialise(TVParticleSystem& system)
{
    m_position = &system.FindOrCreateStream(particle_stream::kPosition, sizeof(Vector3));
}

// --- kind 1 -----------------------------------------------------------------

TVTilingRenderer::TVTilingRenderer(TVParticleContext& context, const TVTilingRendererRecord& record)
    : TVClonedComponent(context),
      m_settings(record),
      m_sourceBlend(StoredBlendToDevice(record.sourceBlend)),
      m_destinationBlend(StoredBlendToDevice(record.destinationBlend))
{
}

// The current opacity and blend values are copied, not the record's initial ones. Vertices, vertex
// buffer and stream pointers start empty, so a clone shares no drawing data with its source.
TVTilingRenderer::TVTilingRenderer(TVCloneTag tag, const TVTilingRenderer& source)
    : TVClonedComponent(tag, source),
      m_settings(source.m_settings),
      m_opacity(source.m_opacity),
      m_sourceBlend(source.m_sourceBlend),
      m_destinationBlend(source.m_destinationBlend)
{
}

// Defined here because the header only forward-declares gfx::VertexBuffer, and the unique_ptr
// needs the complete type to delete it.
TVTilingRenderer::~TVTilingRenderer() = default;

void TVTilingRenderer::Initialise(TVParticleSystem& system)
{
    TVParticleRendererBase::Initialise(system);
    // Scale is optional: a null pointer means every quad keeps the record's size. The lookup
    // happens only here, so a scale stream created later goes unnoticed until Initialise runs
    // again.
    m_scale = system.FindStream(particle_stream::kScale);
}

// Takes device values as they are, without the shift by one that the constructor applies to the
// record's values.
void TVTilingRenderer::SetBlendMode(std::uint32_t source, std::uint32_t destination)
{
    m_sourceBlend = source;
    m_destinationBlend = destination;
}

void TVTilingRenderer::SetAlpha(float alpha)
{
    // std::clamp would let a NaN through, and it would then reach the rounding to an integer
    // alpha; NaN is therefore turned into fully transparent first.
    m_opacity = std::isnan(alpha) ? 0.0f : std::clamp(alpha, 0.0f, 1.0f);
}

// Expands each live particle into two triangles in world space. The axes are expected at unit
// length, since the record's width and height are multiplied straight onto them.
void TVTilingRenderer::BuildQuads(const Vector3& right, const Vector3& up)
{
    const auto positions = m_position->As<Vector3>();
    // As returns an empty span when the element size does not match the type, so a missing or
    // mismatched scale stream both lead to the fallback of 1 in the loop.
    const std::span<Vector3> scales = m_scale != nullptr ? m_scale->As<Vector3>() : std::span<Vector3>{};
    const std::uint32_t colour = GameColourToArgb(m_settings.colour, m_opacity);
    const Vector3 halfRight = Vec3Scale(right, m_settings.width * 0.5f);
    const Vector3 halfUp = Vec3Scale(up, m_settings.height * 0.5f);
    // With no live particles the array becomes empty, which is what makes Draw return early.
    m_vertices.resize(positions.size() * 6);
    TVQuadVertex* out = m_vertices.data();
    for (std::size_t i = 0; i < positions.size(); ++i) {
        // Only x of the scale is used, for both directions, so quads keep their proportions. Width
        // 2 with scale 0.5 gives a half extent of 2 * 0.5 * 0.5 = 0.5, a quad 1 wide.
        const float s = i < scales.size() ? scales[i].x : 1.0f;
        const Vector3 r = Vec3Scale(halfRight, s);
        const Vector3 u = Vec3Scale(halfUp, s);
        const Vector3& p = positions[i];
        const Vector3 bottomLeft = Vec3Subtract(Vec3Subtract(p, r), u);
        const Vector3 bottomRight = Vec3Subtract(Vec3Add(p, r), u);
        const Vector3 topLeft = Vec3Add(Vec3Subtract(p, r), u);
        const Vector3 topRight = Vec3Add(Vec3Add(p, r), u);
        const auto vertex = [colour](const Vector3& v) { return TVQuadVertex{v.x, v.y, v.z, colour}; };
        *out++ = vertex(bottomLeft);
        *out++ = vertex(topLeft);
        *out++ = vertex(topRight);
        *out++ = vertex(bottomLeft);
        *out++ = vertex(topRight);
        *out++ = vertex(bottomRight);
    }
}

// Without transforms the identity view yields the X and Y axes as right and up, so Vertices() is
// still filled although Draw will refuse to draw.
void TVTilingRenderer::Build(TVParticleSystem& /*system*/)
{
    const TVTransformState* transforms = Context().Deps().transforms;
    BuildFacing(transforms != nullptr ? transforms->View() : kIdentityMatrix);
}

// Every build for a camera goes through here so that m_builtView matches the vertices; Draw
// compares against it to decide whether they are stale.
void TVTilingRenderer::BuildFacing(const Matrix& view)
{
    // The camera's axes in the world are the view matrix's first two columns.
    m_builtView = view;
    BuildQuads({view.m[0][0], view.m[1][0], view.m[2][0]}, {view.m[0][1], view.m[1][1], view.m[2][1]});
}

void TVTilingRenderer::Draw(TVParticleSystem& /*system*/)
{
    const TVParticleDeps& deps = Context().Deps();
    gfx::Device* device = deps.device;
    gfx::VertexDeclaration* declaration = Context().QuadDeclaration();
    if (m_vertices.empty() || device == nullptr || deps.cache == nullptr || deps.transforms == nullptr ||
        declaration == nullptr)
        return;
    // Built before the frame's camera was set (the first frame, a camera
    // that moved after the update): the quads face the camera they draw with.
    if (deps.transforms->View() != m_builtView)
        BuildFacing(deps.transforms->View());
    // Six vertices of 16 bytes make 96 bytes per particle, so 10 particles need 960. The buffer is
    // replaced only when too short and never shrinks.
    const auto bytes = static_cast<std::uint32_t>(m_vertices.size() * sizeof(TVQuadVertex));
    if (!m_buffer || m_buffer->Length() < bytes)
        m_buffer = device->CreateVertexBuffer(bytes, gfx::Usage::Dynamic | gfx::Usage::WriteOnly, gfx::Pool::Default);
    void* data = nullptr;
    // Discard gives up the old contents, so the driver need not wait for a draw still reading
    // them. That is allowed because the whole used range is rewritten each time.
    if (!m_buffer || !m_buffer->Lock(0, bytes, &data, gfx::Lock::Discard) || data == nullptr)
        return;
    std::memcpy(data, m_vertices.data(), bytes);
    m_buffer->Unlock();

    using namespace gfx;
    TVRenderStateCache& cache = *deps.cache;
    // The vertices already hold world positions, so any world matrix left by an earlier draw would
    // move them a second time.
    deps.transforms->SetWorld(kIdentityMatrix);
    cache.ResetStages();
    // Colour and alpha both come straight from the vertex diffuse value; no texture takes part.
    cache.SetColorOp1(TextureArg::Diffuse, Value(TextureOp::SelectArg1));
    cache.SetAlphaOp1(TextureArg::Diffuse, Value(TextureOp::SelectArg1));
    cache.NextStage();
    cache.SetBlend(m_sourceBlend, m_destinationBlend, Value(BlendOp::Add));
    cache.SetAlphaBlendAndTest(true, false, true);
    // Depth writes are off so that blended quads do not hide each other or what is drawn after
    // them.
    cache.SetZWriteEnable(0, true);
    cache.SetCullMode(Value(Cull::None), true);
    // The vertices have no normals, and fixed-function lighting would replace their diffuse colour
    // with a computed one.
    cache.SetLighting(0, true);
    // The cached states have to reach the device before DrawPrimitive; the optional callback then
    // tells its owner that they were replaced.
    cache.Apply();
    if (deps.statesReplaced)
        deps.statesReplaced();
    device->SetVertexDeclaration(declaration);
    device->SetStreamSource(0, m_buffer.get(), 0, sizeof(TVQuadVertex));
    device->DrawPrimitive(PrimitiveType::TriangleList, 0, static_cast<std::uint32_t>(m_vertices.size() / 3));
}

// --- kind 2 -----------------------------------------------------------------

TVParticleRenderer::TVParticleRenderer(TVParticleContext& context, bool drawTasks)
    : TVClonedComponent(context), m_drawTasks(drawTasks)
{
}

// A clone's slots are its own; attached drawables stay with the template.
TVParticleRenderer::TVParticleRenderer(TVCloneTag tag, const TVParticleRenderer& source)
    : TVClonedComponent(tag, source), m_drawTasks(source.m_drawTasks), m_enabled(source.m_enabled)
{
}

// Subscriptions are cancelled so that no drawable calls back into a dead renderer. The attached
// nodes are unhooked from the slot nodes before the renderer drops its references to either.
TVParticleRenderer::~TVParticleRenderer()
{
    for (Attachment& a : m_attached) {
        a.drawable->UnsubscribeDestroy<&TVParticleRenderer::OnAttachedDestroyed>(this);
        if (TVSceneNode* parent = a.node->Parent())
            parent->RemoveChild(*a.node);
    }
}

void TVParticleRenderer::Initialise(TVParticleSystem& system)
{
    TVParticleRendererBase::Initialise(system);
    m_rotation = system.FindStream(particle_stream::kRotation);
    m_scale = system.FindStream(particle_stream::kScale);
    const std::uint32_t capacity = m_position->Capacity();
    // The shown flags start true, so the loop below makes a call only for slots past the live
    // count: with capacity 4 and one live particle, slots 1 to 3 are hidden and slot 0 is left
    // alone.
    while (m_slots.size() < capacity) {
        m_slots.push_back(MakeResource<TVSceneNode>());
        m_slotShown.push_back(true);
    }
    for (std::size_t i = 0; i < m_slots.size(); ++i)
        ShowSlot(i, i < system.LiveCount());
}

TVSceneNode* TVParticleRenderer::Slot(std::size_t index) const
{
    return index < m_slots.size() ? m_slots[index].Get() : nullptr;
}

// The index must be in range. Skipping unchanged states lets UpdateSlots visit every slot each
// frame while touching only the nodes that appear or vanish.
void TVParticleRenderer::ShowSlot(std::size_t index, bool shown)
{
    if (m_slotShown[index] == shown)
        return;
    m_slotShown[index] = shown;
    m_slots[index]->SetTreeVisible(shown);
}

// Matrices use row vectors, so scale times rotation scales first and then turns. A missing stream
// leaves its part at identity.
void TVParticleRenderer::Build(TVParticleSystem& /*system*/)
{
    const auto positions = m_position->As<Vector3>();
    const std::span<Vector3> scales = m_scale != nullptr ? m_scale->As<Vector3>() : std::span<Vector3>{};
    const std::span<Quaternion> rotations =
        m_rotation != nullptr ? m_rotation->As<Quaternion>() : std::span<Quaternion>{};
    const std::size_t count = std::min(positions.size(), m_slots.size());
    for (std::size_t i = 0; i < count; ++i) {
        Matrix local = kIdentityMatrix;
        if (i < scales.size())
            local = MatScaling({scales[i].x, scales[i].y, scales[i].z, 1});
        if (i < rotations.size())
            local = local * QuatToMatrix(rotations[i]);
        // The translation is written into the last row after the product, so neither the
        // particle's scale nor its rotation affects its position.
        local.m[3][0] = positions[i].x;
        local.m[3][1] = positions[i].y;
        local.m[3][2] = positions[i].z;
        m_slots[i]->SetLocalMatrix(local);
    }
}

void TVParticleRenderer::UpdateSlots(TVParticleSystem& system)
{
    // The Particles toggle hides what rides the particles too, drawn here or
    // in its own layer.
    const std::uint32_t live = Context().ParticlesShown() && m_enabled ? system.LiveCount() : 0;
    // Living particles fill the front of the streams, so a live count of 2 shows slots 0 and 1 and
    // a count of 0 hides them all.
    for (std::size_t i = 0; i < m_slots.size(); ++i)
        ShowSlot(i, i < live);
}

void TVParticleRenderer::Draw(TVParticleSystem& /*system*/)
{
    if (!m_drawTasks || !Context().MeshesShown())
        return;
    for (TVRenderTask* task : m_tasks) {
        task->Draw();
        ++m_tasksDrawn;
    }
}

// Walking backwards keeps the smaller indices valid while nodes shift. With slots A B C D and dead
// 1 and 2, the first pass gives A B D C and the second A D C B, matching streams compacted to A D.
void TVParticleRenderer::RemoveDead(std::span<const std::uint32_t> dead)
{
    // Each dead slot's node moves to the end, so the nodes stay aligned with
    // the compacted streams; a drawable attached to it stays with its node,
    // now past the living and hidden at the next update.
    for (auto it = dead.rbegin(); it != dead.rend(); ++it) {
        const std::size_t index = *it;
        if (index >= m_slots.size())
            continue;
        TVResourceRef<TVSceneNode> node = std::move(m_slots[index]);
        // The flag travels with its node; otherwise ShowSlot would compare against another node's
        // state and skip a needed change.
        const bool shown = m_slotShown[index];
        m_slots.erase(m_slots.begin() + static_cast<std::ptrdiff_t>(index));
        m_slotShown.erase(m_slotShown.begin() + static_cast<std::ptrdiff_t>(index));
        m_slots.push_back(std::move(node));
        m_slotShown.push_back(shown);
    }
}

// Takes effect at the next UpdateSlots, which treats a disabled renderer as having no live
// particles.
void TVParticleRenderer::SetVisible(bool visible)
{
    m_enabled = visible;
}

// Forwarded to the drawables attached now and not stored, so one attached later keeps its own
// values. SetAlpha and SetLayerGroup work the same way.
void TVParticleRenderer::SetBlendMode(std::uint32_t source, std::uint32_t destination)
{
    for (const Attachment& a : m_attached)
        a.drawable->SetBlendMode(source, destination);
}

void TVParticleRenderer::SetAlpha(float alpha)
{
    for (const Attachment& a : m_attached)
        a.drawable->SetAlpha(alpha);
}

void TVParticleRenderer::SetLayerGroup(std::int32_t group)
{
    for (const Attachment& a : m_attached)
        a.drawable->SetLayerGroup(group);
}

bool TVParticleRenderer::SetSystem(std::uint32_t slot, TVDrawable* drawable)
{
    // A null drawable also ends up with a null carrier, and both checks come before any change to
    // the scene.
    auto* actor = dynamic_cast<TVNodeDrawable*>(drawable);
    TVSceneNode* carrier = actor != nullptr ? actor->CarrierNode() : nullptr;
    if (slot >= m_slots.size() || carrier == nullptr)
        return false;
    // This reference keeps the node alive between leaving its old parent and joining the slot.
    TVResourceRef<TVSceneNode> node(carrier);
    if (TVSceneNode* parent = node->Parent())
        parent->RemoveChild(*node);
    m_slots[slot]->AddChild(node);
    node->UpdateWorldMatrix();
    // ShowSlot acts only on changes, so a node joining an already hidden slot would otherwise stay
    // visible.
    node->SetTreeVisible(m_slotShown[slot]);
    // Attaching a known drawable again just moves its node; a second entry would mean a second
    // subscription and forwarding each setting twice.
    const bool known = std::any_of(m_attached.begin(), m_attached.end(),
                                   [drawable](const Attachment& a) { return a.drawable == drawable; });
    if (!known) {
        // Entries shift when one is erased, so the callback carries a number that stays with its
        // entry instead of an index.
        const std::uint32_t tag = m_nextTag++;
        m_attached.push_back({drawable, node, tag});
        drawable->SubscribeDestroy<&TVParticleRenderer::OnAttachedDestroyed>(this, tag);
        // Drawn through the system, its tasks would draw twice from its own layer.
        if (m_drawTasks)
            drawable->SetRenderLayer(TVDrawable::kNoLayer);
    }
    CollectTasks();
    return true;
}

void TVParticleRenderer::OnAttachedDestroyed(std::uint32_t tag)
{
    const auto at = std::find_if(m_attached.begin(), m_attached.end(), [tag](const Attachment& a) { return a.tag == tag; });
    if (at == m_attached.end())
        return;
    // The reference is moved out before the entry is erased, because the search through the slots
    // still needs the node.
    TVResourceRef<TVSceneNode> node = std::move(at->node);
    m_attached.erase(at);
    // The dying drawable has already cut the node's tie to its parent: the
    // slot that still holds it is looked for.
    for (const TVResourceRef<TVSceneNode>& slotNode : m_slots)
        if (slotNode->RemoveChild(*node))
            break;
    // The list holds raw pointers, so it is rebuilt at once, before Draw could reach a task of the
    // departed node.
    CollectTasks();
}

// The tasks of every attached node, sorted by the task's extra value (signed)
// and then its serial, both ascending, so the order is the same every frame.
void TVParticleRenderer::CollectTasks()
{
    m_tasks.clear();
    for (const Attachment& a : m_attached)
        if (a.node->Parent() != nullptr)
            a.node->CollectRenderTasks(m_tasks);
    // The signed cast puts an extra value of 0xFFFFFFFF, read as -1, ahead of 0.
    std::sort(m_tasks.begin(), m_tasks.end(), [](const TVRenderTask* a, const TVRenderTask* b) {
        const auto ka = static_cast<std::int32_t>(a->ExtraValue());
        const auto kb = static_cast<std::int32_t>(b->ExtraValue());
        return ka != kb ? ka < kb : a->Serial() < b->Serial();
    });
    // Sorting has brought repeated pointers together, so a task reported through two attachments
    // draws once.
    m_tasks.erase(std::unique(m_tasks.begin(), m_tasks.end()), m_tasks.end());
}

// --- kind 2's mesh component ------------------------------------------------

TVTiledMeshComponent::TVTiledMeshComponent(TVParticleContext& context, const TVTiledMeshRecord& record)
    : TVClonedComponent(context), m_settings(record)
{
    SetName(record.name);
}

// Creates both streams if absent, so a renderer initialised after this component finds them.
void TVTiledMeshComponent::Initialise(TVParticleSystem& system)
{
    m_scale = &system.FindOrCreateStream(particle_stream::kScale, sizeof(Vector3));
    m_rotation = &system.FindOrCreateStream(particle_stream::kRotation, sizeof(Quaternion));
}

void TVTiledMeshComponent::EmitOn(TVParticleSystem& /*system*/, std::span<const std::uint32_t> indices)
{
    const auto scales = m_scale->As<Vector3>();
    const auto rotations = m_rotation->As<Quaternion>();
    for (const std::uint32_t i : indices) {
        if (i >= scales.size() || i >= rotations.size())
            continue;
        const double u = Context().NextUniform();
        // Interpolates in double and narrows once: bounds 0.5 and 1.5 with u = 0.25 give 0.75,
        // used on all three axes.
        const auto s = static_cast<float>(m_settings.scaleMin + (static_cast<double>(m_settings.scaleMax) - m_settings.scaleMin) * u);
        scales[i] = {s, s, s};
        // New stream elements are zeroed, and a zero quaternion would stay zero through every
        // multiplication in Step.
        rotations[i] = kIdentityQuaternion;
    }
}

void TVTiledMeshComponent::Step(TVParticleSystem& /*system*/, float dt)
{
    // Spin is in degrees per unit of dt: 90 with dt 0.5 is 45 degrees, about 0.785 radians. All
    // particles share the one turn, added to the rotation each already has.
    const auto radians = static_cast<float>(m_settings.spin * dt * std::numbers::pi / 180.0);
    if (radians == 0)
        return;
    const Quaternion turn = QuatFromAxisAngle({0, 1, 0}, radians);
    for (Quaternion& q : m_rotation->As<Quaternion>())
        q = QuatMultiply(q, turn);
}

}  // namespace vt
