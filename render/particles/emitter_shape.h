#pragma once
// TVShapeForce: a particle description's emitter shape. When particles are
// emitted or recycled it gives each its start velocity (by one of three
// velocity modes) and then its position inside or on one of nine shapes,
// placed in the scene by a scene node of its own. Every emission reads the
// node's world matrix anew, so a shape moved between two emissions emits
// the second batch at the new place. All velocities are drawn first, then
// all positions, in the order of the indices.

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "core/math/math_matrix.h"
#include "core/object/resource.h"
#include "render/particles/particle_component.h"
#include "render/particles/particle_records.h"

namespace vt {

class TVParticleStream;
class TVSceneNode;

class TVShapeForce final : public TVClonedComponent<TVShapeForce, TVParticleComponent> {
public:
    static constexpr std::uint32_t kPoint = 0;
    static constexpr std::uint32_t kLastKind = 8;

    // A kind above 8 is a point (the description logs it).
    TVShapeForce(TVParticleContext& context, const TVShapeRecord& record);
    ~TVShapeForce() override;

    void Initialise(TVParticleSystem& system) override;
    void EmitOn(TVParticleSystem& system, std::span<const std::uint32_t> indices) override;

    std::uint32_t Kind() const { return m_kind; }
    const TVShapeRecord& Settings() const { return m_settings; }
    // Refreshed at every emission.
    const Matrix& Placement() const { return m_placement; }
    // The centre the orbital force circles: the node's world position.
    Vector3 Centre() const;

    TVSceneNode* GetNode() const { return m_node.Get(); }
    // The node becomes a child of `parent` with `matrix` as its local one,
    // and the placement follows.
    void AttachToNode(TVSceneNode* parent, const Matrix& matrix);
    // "ShapeForceSetTarget": an object and a value the shape keeps.
    // The object is forgotten when it dies.
    void SetTarget(TVBase* object, std::uint32_t value);
    TVBase* Target() const { return m_target; }
    std::uint32_t TargetValue() const { return m_targetValue; }
    // Two target values a behaviour gives the shape (the oven's smoke speed
    // range), kept in the order given.
    void SetTargetValues(float first, float second) { m_targetValues = {first, second}; }
    std::array<float, 2> TargetValues() const { return m_targetValues; }

private:
    friend TVClonedComponent;
    TVShapeForce(TVCloneTag tag, const TVShapeForce& source);
    Vector3 Velocity(const Vector3& old);
    void OnTargetDestroyed() { m_target = nullptr; }
    Vector3 Position();

    TVShapeRecord m_settings;
    std::uint32_t m_kind;
    Matrix m_placement = kIdentityMatrix;
    TVResourceRef<TVSceneNode> m_node;
    TVParticleStream* m_velocity = nullptr;
    TVParticleStream* m_zeroed = nullptr;
    TVParticleStream* m_position = nullptr;
    TVBase* m_target = nullptr;
    std::uint32_t m_targetValue = 0;
    std::array<float, 2> m_targetValues{};
};

// The local matrix of a placed part: the rotation (degrees, Y then X then Z)
// times the translation to the position.
Matrix PlacementMatrix(const Vector3& position, const Vector3& rotationDegrees);

}  // namespace vt
