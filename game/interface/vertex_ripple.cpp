// Serves "airipple".

#include "game/interface/vertex_ripple.h"

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <typeinfo>

#include "core/clock/clock.h"
#include "core/log.h"
#include "core/object/scene.h"
#include "game/interface/list_size.h"
#include "game/kit/behaviour_context.h"
#include "game/kit/interpolator_value.h"
#include "render/mesh/render_task.h"
#include "render/mesh/scene_graph_resources.h"

namespace vt {

namespace {

// Ripples the meshes below one node by adding waves to their vertices every frame, starting each
// time from a stored rest pose. Activate resets the modifiers, attaches the interpolator handlers
// and runs Capture, which bakes local matrices into the rest positions. The handlers only store
// current amplitude, factor and frequency; Tick picks those up, advances the phases, condenses the
// modifiers into m_waves and lets Deform rewrite each mesh. BindReferences has to come before
// Activate, which calls through the interpolator refs unchecked.
constexpr double kTwoPi = 2 * std::numbers::pi;

Vector3 ReadPosition(std::span<const std::byte> bytes, std::size_t vertex)
{
    // Copied out with memcpy because a byte span promises neither float alignment nor float
    // objects.
    float xyz[3];
    std::memcpy(xyz, bytes.data() + vertex * TVArrayVertexPos::kStride, sizeof xyz);
    return {xyz[0], xyz[1], xyz[2]};
}

void WritePosition(std::span<std::byte> bytes, std::size_t vertex, const Vector3& p)
{
    const float xyz[3] = {p.x, p.y, p.z};
    // Only the three coordinates are written; whatever else the stride may hold stays as it was.
    std::memcpy(bytes.data() + vertex * TVArrayVertexPos::kStride, xyz, sizeof xyz);
}

void StartInterpolator(TVInterpolatorObject* interpolator)
{
    if (interpolator == nullptr)
        return;
    interpolator->Rewind();
    interpolator->Start();
}

}  // namespace

TVAIRipple::TVAIRipple(const TVBehaviourContext& context) : TVAIObject(context.scene), m_context(context) {}

void TVAIRipple::BindReferences()
{
    BindRef(m_geometryToRipple, "m_geometryToRipple");
    // Clearing before the resize makes a second binding start from default modifiers instead of
    // reusing old ones.
    m_modifiers.clear();
    m_modifiers.resize(ReadListSize(*this, "m_numModifier"));
    for (std::size_t i = 0; i < m_modifiers.size(); ++i) {
        TVRippleModifier& m = m_modifiers[i];
        m.isPlanar = MemberOr<bool>(ElementName("isPlanar", {i}), false);
        m.amplitude = MemberOr<float>(ElementName("amplitude", {i}), 0.0f);
        m.factor = MemberOr<float>(ElementName("factor", {i}), 0.0f);
        m.frequency = MemberOr<float>(ElementName("frequency", {i}), 0.0f);
        m.invertAlpha = MemberOr<bool>(ElementName("invertAlpha", {i}), false);
        m.useVertexWeight = MemberOr<bool>(ElementName("useVertexWeight", {i}), false);
        m.normal = MemberOr<Vector3>(ElementName("vectorNormalToPlane", {i}), {});
        BindRef(m.amplitudeInterpolator, ElementName("amplitudeInterpolator", {i}));
        BindRef(m.factorInterpolator, ElementName("factorInterpolator", {i}));
        BindRef(m.frequencyInterpolator, ElementName("frequencyInterpolator", {i}));
    }
}

void TVAIRipple::Activate()
{
    SubscribeTick();
    for (std::size_t i = 0; i < m_modifiers.size(); ++i) {
        TVRippleModifier& m = m_modifiers[i];
        const auto tag = static_cast<std::uint32_t>(i);
        // Zero axes tell Tick to compute them from the normal on the next frame.
        m.axis1 = m.axis2 = {};
        // Without an interpolator these base values stay in force for the whole activation.
        m.currentAmplitude = m.amplitude;
        m.currentFactor = m.factor;
        m.currentFrequency = m.frequency;
        // An interpolator already driving a parameter of an earlier modifier
        // keeps that modifier's tag: the event holds one record per handler.
        if (TVInterpolatorObject* interpolator = m.amplitudeInterpolator->Get())
            interpolator->AddValueHandler<&TVAIRipple::OnAmplitude>(this, tag);
        if (TVInterpolatorObject* interpolator = m.factorInterpolator->Get())
            interpolator->AddValueHandler<&TVAIRipple::OnFactor>(this, tag);
        if (TVInterpolatorObject* interpolator = m.frequencyInterpolator->Get())
            interpolator->AddValueHandler<&TVAIRipple::OnFrequency>(this, tag);
    }
    Capture();
    // A second pass, so that no interpolator is started before every handler is attached and the
    // rest pose is captured.
    for (TVRippleModifier& m : m_modifiers) {
        m.phase = 0;
        StartInterpolator(m.amplitudeInterpolator->Get());
        StartInterpolator(m.factorInterpolator->Get());
        StartInterpolator(m.frequencyInterpolator->Get());
    }
}

// The value scales the modifier's base amplitude: 0.5 on a base of 4 gives 2. The base itself is
// left alone, so successive values do not compound. The tag is the modifier's index.
void TVAIRipple::OnAmplitude(TVInterpolatorValueKind kind, const void* value, std::uint32_t tag)
{
    if (tag < m_modifiers.size())
        m_modifiers[tag].currentAmplitude =
            static_cast<float>(InterpolatorValue(kind, value) * m_modifiers[tag].amplitude);
}

// Tick multiplies this by the time step to advance the phase, so it sets how fast the wave
// travels.
void TVAIRipple::OnFactor(TVInterpolatorValueKind kind, const void* value, std::uint32_t tag)
{
    if (tag < m_modifiers.size())
        m_modifiers[tag].currentFactor = static_cast<float>(InterpolatorValue(kind, value) * m_modifiers[tag].factor);
}

// Multiplies a distance in the rest pose, so it sets the wave's spacing: crests lie 2 pi /
// frequency apart.
void TVAIRipple::OnFrequency(TVInterpolatorValueKind kind, const void* value, std::uint32_t tag)
{
    if (tag < m_modifiers.size())
        m_modifiers[tag].currentFrequency =
            static_cast<float>(InterpolatorValue(kind, value) * m_modifiers[tag].frequency);
}

void TVAIRipple::Capture()
{
    // Drops the meshes held from an earlier activation.
    m_meshes.clear();
    TVNodeDrawable* drawable = m_geometryToRipple ? m_geometryToRipple->Get() : nullptr;
    TVSceneNode* node = drawable != nullptr ? drawable->AttachedNode() : nullptr;
    if (node == nullptr)
        return;
    // A childless node gives up its own matrix to its vertices. The identity set afterwards keeps
    // the transform from being applied a second time when drawing.
    if (node->ChildCount() == 0) {
        CaptureTree(*node, node->GetLocalMatrix());
        node->SetLocalMatrix(kIdentityMatrix);
        return;
    }
    // With children, the node keeps its own matrix, and each child's is baked into the meshes of
    // that child's subtree.
    for (std::size_t i = 0; i < node->ChildCount(); ++i) {
        TVSceneNode* child = node->Child(i);
        CaptureTree(*child, child->GetLocalMatrix());
        child->SetLocalMatrix(kIdentityMatrix);
    }
}

void TVAIRipple::CaptureTree(TVSceneNode& top, const Matrix& m)
{
    // Depth first, without recursion: a file decides how deep the tree goes.
    std::vector<TVSceneNode*> pending{&top};
    std::vector<TVRenderTask*> tasks;
    while (!pending.empty()) {
        TVSceneNode* node = pending.back();
        pending.pop_back();
        if (const TVNodeGeometry* geometry = node->Geometry()) {
            tasks.clear();
            geometry->CollectRenderTasks(tasks);
            for (TVRenderTask* task : tasks) {
                // The null test has to precede the typeid, which throws when given a dereferenced
                // null pointer.
                TVPrimitive* primitive = task != nullptr ? task->Primitive() : nullptr;
                // Kinds built on the triangle list keep their own vertices.
                if (primitive != nullptr && typeid(*primitive) == typeid(TVIndexedTriangleList))
                    CaptureMesh(static_cast<TVIndexedTriangleList&>(*primitive), m);
            }
        }
        // Pushed last to first, so the stack hands the children back in their own order.
        for (std::size_t i = node->ChildCount(); i-- > 0;)
            pending.push_back(node->Child(i));
    }
}

void TVAIRipple::CaptureMesh(TVIndexedTriangleList& list, const Matrix& m)
{
    TVArrayVertexPos* positions = list.Positions();
    if (positions == nullptr)
        return;
    const std::span<const std::byte> bytes = positions->Copy();
    const std::size_t count = bytes.size() / TVArrayVertexPos::kStride;
    // The rest pose lives in the mesh's own position cache, where Deform looks it up again.
    std::vector<Vector3>& rest = list.GetPositionCache().rest;
    rest.resize(count);
    for (std::size_t v = 0; v < count; ++v)
        rest[v] = Vec3TransformPoint(ReadPosition(bytes, v), m);

    // A mesh two tasks share is deformed once a frame all the same.
    for (const Mesh& mesh : m_meshes)
        if (mesh.list.Get() == &list)
            return;
    Mesh& mesh = m_meshes.emplace_back();
    mesh.list = TVResourceRef<TVIndexedTriangleList>(&list);
    // Weights are optional: without a usable array mesh.weights stays empty and Deform uses 1. A
    // longer array is accepted, as only the first `count` entries are read.
    if (TVUserArray* weights = list.FindPartByKey(kWeightKey)) {
        if (weights->Kind() == TVUserArray::kWordKind && weights->Count() >= count)
            mesh.weights = TVResourceRef<TVUserArray>(weights);
        else
            TVLog::WarningLine("\"" + Name() + "\": the weights of \"" + list.Name() + "\" are not one f32 for each of its " +
                               std::to_string(count) + " vertices; every weight is 1");
    }
}

// Gives two unit axes perpendicular to n and to each other. Each choice of u has a zero dot
// product with n: for n = (0, 3, 4) u is (0, 1, -0.75), so axis1 is (0, 0.8, -0.6) and axis2 is
// (-1, 0, 0). The z test also guards the division; the starting value serves an n along X.
void TVAIRipple::ComputeAxes(const Vector3& n, Vector3& axis1, Vector3& axis2)
{
    Vector3 u{0, 1, 1};
    if (n.z != 0)
        u = {0, 1, -n.y / n.z};
    else if (n.y != 0)
        u = {0, 0, 1};
    axis1 = Vec3Normalize(u);
    axis2 = Vec3Normalize(Vec3Cross(n, axis1));
}

float TVAIRipple::AdvancePhase(float phase, float step)
{
    const float next = phase + step;
    // A phase that is infinite or not a number would spoil every later sum, so it restarts at 0.
    if (!std::isfinite(next))
        return 0;
    // Only phases above 2 pi are wrapped; negative ones pass through unchanged. A phase of 6 plus
    // a step of 1 gives 7, which wraps to about 0.717.
    if (next <= kTwoPi)
        return next;
    // Subtracting 2 pi at a time never ends once the float cannot change by
    // it; the remainder gives what those subtractions would end at.
    double rest = std::fmod(static_cast<double>(next), kTwoPi);
    // An exact multiple ends at 2 pi, not 0, as subtracting only while the value is above 2 pi
    // would.
    if (rest <= 0)
        rest += kTwoPi;
    return static_cast<float>(rest);
}

// Takes the axes as they are stored, so ComputeAxes must have run for the modifier first; Tick
// sees to that.
TVRippleWave TVAIRipple::Wave(const TVRippleModifier& m)
{
    TVRippleWave wave;
    wave.planar = m.isPlanar;
    wave.useWeight = m.useVertexWeight;
    wave.invert = m.invertAlpha;
    wave.amplitude = m.currentAmplitude;
    wave.frequency = m.currentFrequency;
    wave.phase = m.phase;
    wave.axis1 = m.axis1;
    wave.axis2 = m.axis2;
    const float length = Vec3Length(m.normal);
    // Without a normal there is no plane to measure from: no displacement,
    // as a planar modifier without one gives.
    wave.moves = length != 0;
    // Dividing by the length keeps the size of the configured normal from scaling the
    // displacement.
    wave.unitNormal = wave.moves ? m.normal * (1 / length) : Vector3{};
    return wave;
}

Vector3 TVAIRipple::Displacement(const TVRippleWave& wave, const Vector3& r, float w)
{
    if (!wave.moves)
        return {};
    // A weight of 0.25 scales by 0.25, or by 0.75 when inverted; without useWeight the vertex
    // moves fully.
    const float s = !wave.useWeight ? 1.0f : wave.invert ? 1.0f - w : w;
    const float a = wave.amplitude * s;
    const float k = wave.frequency;
    // Moves the vertex along the normal by two sines, one along each in-plane axis. Their sum
    // reaches 2, so an amplitude of 3 can lift a vertex by up to 6.
    if (wave.planar) {
        const float lift = std::sin(k * Vec3Dot(r, wave.axis1) + wave.phase) + std::sin(k * Vec3Dot(r, wave.axis2) + wave.phase);
        return wave.unitNormal * (a * lift);
    }
    // Here the vertex moves at right angles to the normal, on a circle whose radius is the
    // amplitude. The angle grows with the distance along the normal, which twists the shape like a
    // corkscrew.
    const float theta = k * Vec3Dot(r, wave.unitNormal) + wave.phase;
    return wave.axis1 * (a * std::cos(theta)) + wave.axis2 * (a * std::sin(theta));
}

Vector3 TVAIRipple::Displacement(const TVRippleModifier& modifier, const Vector3& rest, float weight)
{
    // Builds the wave anew on each call; Tick prepares the waves once a frame so that the
    // per-vertex loop does not.
    return Displacement(Wave(modifier), rest, weight);
}

void TVAIRipple::Tick()
{
    // An object of another class was reported when the ripple was activated.
    if (m_geometryToRipple == nullptr || dynamic_cast<TVNodeDrawable*>(m_geometryToRipple->Resolve()) == nullptr)
        return;
    // The factor is thus phase per thousandth of a clock unit: a step of 0.016 becomes 16, and a
    // factor of 0.01 then adds 0.16.
    const auto step = static_cast<float>(m_context.clock.Step() * 1000.0);
    for (TVRippleModifier& m : m_modifiers) {
        if (Vec3IsZero(m.axis1) || Vec3IsZero(m.axis2))
            ComputeAxes(m.normal, m.axis1, m.axis2);
        m.phase = AdvancePhase(m.phase, step * m.currentFactor);
    }
    // Filled once all phases have advanced, so every mesh of the frame sees the same waves.
    m_waves.clear();
    for (const TVRippleModifier& m : m_modifiers)
        m_waves.push_back(Wave(m));
    for (Mesh& mesh : m_meshes)
        Deform(mesh);
}

void TVAIRipple::Deform(Mesh& mesh)
{
    TVArrayVertexPos* positions = mesh.list->Positions();
    const TVPositionCache* cache = mesh.list->PositionCache();
    if (positions == nullptr || cache == nullptr)
        return;
    const std::vector<Vector3>& rest = cache->rest;
    std::span<std::byte> bytes = positions->Lock(false);
    // The smaller count keeps both arrays in bounds if the vertex buffer has changed size since
    // the capture.
    const std::size_t count = std::min(rest.size(), bytes.size() / TVArrayVertexPos::kStride);
    const TVUserArray* weights = mesh.weights.Get();
    float w = 1.0f;
    for (std::size_t v = 0; v < count; ++v) {
        if (weights != nullptr)
            w = weights->FloatAt(static_cast<std::uint32_t>(v));
        // Every wave is evaluated at the rest position, not at one already moved, so nothing
        // builds up from frame to frame and one modifier does not distort another's input.
        Vector3 d{};
        for (const TVRippleWave& wave : m_waves)
            d = d + Displacement(wave, rest[v], w);
        WritePosition(bytes, v, rest[v] + d);
    }
    // Pairs with the Lock above; an early return added between them would leave the buffer locked.
    positions->Unlock();
}

void AddTickOnNodeLoaded(TVAIObject& behaviour)
{
    // Tick is virtual, so the event reaches the behaviour's own override. It is given the bare
    // address, so the behaviour has to be removed again before it is destroyed.
    behaviour.Scene().NodeLoadedEvent().Add<&TVAIObject::Tick>(&behaviour);
}

void RemoveTickOnNodeLoaded(TVAIObject& behaviour)
{
    // Names the same method and object as the Add above, which is what identifies the handler.
    behaviour.Scene().NodeLoadedEvent().Remove<&TVAIObject::Tick>(&behaviour);
}

}  // namespace vt
