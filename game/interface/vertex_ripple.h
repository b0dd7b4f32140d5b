#pragma once
// Serves "airipple": water surfaces, fire and whirlwinds. The meshes under one
// node drawable are deformed on the processor every frame by up to
// "m_numModifier" wave modifiers, each summing its displacement into every
// vertex; an interpolator may scale each modifier's amplitude, phase speed
// and spatial frequency.
//
// Activation folds the matrices of the drawable's top nodes into the meshes'
// rest positions once (the nodes become the identity), so that a frame only
// adds displacements and uploads each mesh with one lock and one unlock.
//
// Everything here runs on the main thread.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/animation/interpolator.h"
#include "core/animation/interpolator_object.h"
#include "core/math/math_matrix.h"
#include "core/math/math_vector.h"
#include "core/object/ai_object.h"
#include "core/object/resource.h"
#include "render/hierarchy/node_drawable.h"
#include "render/mesh/indexed_triangle_list.h"

namespace vt {

struct TVBehaviourContext;
class TVSceneNode;

inline constexpr std::string_view kRippleKey = "airipple";

// One wave modifier: its members and what the frame works with.
struct TVRippleModifier {
    bool isPlanar = false;
    float amplitude = 0;
    float factor = 0;
    float frequency = 0;
    bool invertAlpha = false;
    bool useVertexWeight = false;
    Vector3 normal{};
    float currentAmplitude = 0;
    float currentFactor = 0;
    float currentFrequency = 0;
    Vector3 axis1{};
    Vector3 axis2{};
    float phase = 0;
    std::unique_ptr<TVInterpolatorRef> amplitudeInterpolator;
    std::unique_ptr<TVInterpolatorRef> factorInterpolator;
    std::unique_ptr<TVInterpolatorRef> frequencyInterpolator;
};

// What a frame needs of a modifier, worked out once a frame.
struct TVRippleWave {
    bool planar = false;
    bool useWeight = false;
    bool invert = false;
    // False without a normal.
    bool moves = false;
    float amplitude = 0;
    float frequency = 0;
    float phase = 0;
    Vector3 unitNormal{};
    Vector3 axis1{};
    Vector3 axis2{};
};

class TVAIRipple final : public TVAIObject {
public:
    // The user array of per-vertex weights (one f32 a vertex).
    static constexpr std::uint32_t kWeightKey = 96;

    explicit TVAIRipple(const TVBehaviourContext& context);

    void BindReferences() override;
    // The frame step subscribed, the interpolators' value events joined
    // (tag: the modifier), the rest positions captured, the phases reset and
    // the interpolators rewound and started.
    void Activate() override;
    void Tick() override;

    std::size_t ModifierCount() const { return m_modifiers.size(); }
    const TVRippleModifier& Modifier(std::size_t index) const { return m_modifiers.at(index); }
    std::size_t MeshCount() const { return m_meshes.size(); }
    // The drawable its member names now; null for none or one of another class.
    TVNodeDrawable* GeometryToRipple() const { return m_geometryToRipple ? m_geometryToRipple->Get() : nullptr; }

    // Axes of a modifier's normal n: a1 along (0, 1, -n.y / n.z) when
    // n.z != 0, else (0, 0, 1) when n.y != 0, else (0, 1, 1); a2 = n x a1;
    // both normalised (zero stays zero).
    static void ComputeAxes(const Vector3& normal, Vector3& axis1, Vector3& axis2);
    // The phase after a step, brought into (0, 2 pi] when above 2 pi in one
    // reduction; a phase that is not finite starts again at 0.
    static float AdvancePhase(float phase, float step);
    // The displacement of rest position r by one modifier, weight w: along
    // the unit normal for a planar one, round the plane of the axes for
    // another; none without a normal.
    static TVRippleWave Wave(const TVRippleModifier& modifier);
    static Vector3 Displacement(const TVRippleWave& wave, const Vector3& rest, float weight);
    static Vector3 Displacement(const TVRippleModifier& modifier, const Vector3& rest, float weight);

private:
    // A captured mesh, and its weights when they are usable.
    struct Mesh {
        TVResourceRef<TVIndexedTriangleList> list;
        TVResourceRef<TVUserArray> weights;
    };

    void OnAmplitude(TVInterpolatorValueKind kind, const void* value, std::uint32_t tag);
    void OnFactor(TVInterpolatorValueKind kind, const void* value, std::uint32_t tag);
    void OnFrequency(TVInterpolatorValueKind kind, const void* value, std::uint32_t tag);
    void Capture();
    void CaptureTree(TVSceneNode& top, const Matrix& m);
    void CaptureMesh(TVIndexedTriangleList& list, const Matrix& m);
    void Deform(Mesh& mesh);

    const TVBehaviourContext& m_context;
    std::unique_ptr<TVNodeDrawableRef> m_geometryToRipple;
    std::vector<TVRippleModifier> m_modifiers;
    std::vector<Mesh> m_meshes;
    std::vector<TVRippleWave> m_waves;
};

// The behaviour's Tick on the scene's node-loaded event (object: the
// behaviour, tag 0), and off it again. The frame step that activation
// subscribes is not touched.
void AddTickOnNodeLoaded(TVAIObject& behaviour);
void RemoveTickOnNodeLoaded(TVAIObject& behaviour);

}  // namespace vt
