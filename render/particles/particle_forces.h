#pragma once
// The placed forces of a particle description. Each frame, after every live
// particle's acceleration has been reset to the description's constant one,
// each enabled force adds its share:
//
//   code 1  a field in a sphere, pushing along the force's Y axis (not
//           outward), full at the centre and nothing at the radius;
//   code 2  a sphere attachment: a spring and a damper that hold the
//           particles whose record names the force's key on a sphere around
//           the record's point;
//   code 3  drag against the velocity;
//   code 4  TVHandRepulsor: a capsule along Y that pushes particles away from
//           its segment, not beyond either end.
//
// Codes 1, 2 and 4 are placed by a scene node of their own, which a behaviour
// attaches to a node of the scene; their world matrix is read at the start of
// every apply.

#include <cstdint>
#include <memory>

#include "core/math/math_matrix.h"
#include "core/object/resource.h"
#include "render/particles/particle_component.h"
#include "render/particles/particle_records.h"

namespace vt {

class TVParticleStream;
class TVSceneNode;

class TVParticleEmitter : public TVParticleComponent {
public:
    TVParticleEmitter(TVParticleContext& context, const TVForceRecord& record);
    ~TVParticleEmitter() override;

    // Adds the force's share to the acceleration of every live particle.
    virtual void Apply(TVParticleSystem& system) = 0;

    const TVForceRecord& Settings() const { return m_settings; }
    TVSceneNode* Node() const { return m_node.Get(); }
    // The node becomes a child of `parent` with an identity local matrix.
    void AttachTo(TVSceneNode* parent);
    // "PSPositionalSetMatrix": the node's local matrix.
    void SetMatrix(const Matrix& local);
    // The cached world matrix, refreshed by UpdateMatrix.
    const Matrix& WorldMatrix() const { return m_world; }
    void UpdateMatrix();

    void SetValue(std::uint32_t value) override { m_value = value; }
    std::uint32_t Value() const { return m_value; }

protected:
    TVParticleEmitter(TVCloneTag tag, const TVParticleEmitter& source);

    TVForceRecord m_settings;
    TVParticleStream* m_position = nullptr;
    TVParticleStream* m_acceleration = nullptr;
    TVParticleStream* m_velocity = nullptr;

private:
    TVResourceRef<TVSceneNode> m_node;
    Matrix m_world = kIdentityMatrix;
    std::uint32_t m_value = 0;
};

class TVSphereField final : public TVClonedComponent<TVSphereField, TVParticleEmitter> {
public:
    using TVClonedComponent::TVClonedComponent;
    void Initialise(TVParticleSystem& system) override;
    void Apply(TVParticleSystem& system) override;

private:
    friend TVClonedComponent;
    TVSphereField(TVCloneTag tag, const TVSphereField& source) : TVClonedComponent(tag, source) {}
};

class TVSphereAttachment final : public TVClonedComponent<TVSphereAttachment, TVParticleEmitter> {
public:
    // What a particle's record grows by while it sits at the centre.
    static constexpr float kGrowthStep = 0.01f;

    using TVClonedComponent::TVClonedComponent;
    void Initialise(TVParticleSystem& system) override;
    void Apply(TVParticleSystem& system) override;

private:
    friend TVClonedComponent;
    TVSphereAttachment(TVCloneTag tag, const TVSphereAttachment& source) : TVClonedComponent(tag, source) {}
    TVParticleStream* m_records = nullptr;
};

class TVDragForce final : public TVClonedComponent<TVDragForce, TVParticleEmitter> {
public:
    using TVClonedComponent::TVClonedComponent;
    void Initialise(TVParticleSystem& system) override;
    void Apply(TVParticleSystem& system) override;

private:
    friend TVClonedComponent;
    TVDragForce(TVCloneTag tag, const TVDragForce& source) : TVClonedComponent(tag, source) {}
};

class TVHandRepulsor final : public TVClonedComponent<TVHandRepulsor, TVParticleEmitter> {
public:
    using TVClonedComponent::TVClonedComponent;
    // The position and acceleration streams, found or made.
    void Initialise(TVParticleSystem& system) override;
    void Apply(TVParticleSystem& system) override;
    void SetStrength(float strength) { m_settings.strength = strength; }

private:
    friend TVClonedComponent;
    TVHandRepulsor(TVCloneTag tag, const TVHandRepulsor& source) : TVClonedComponent(tag, source) {}
};

// A force of the record's code (1 to 4).
std::unique_ptr<TVParticleEmitter> MakeParticleForce(TVParticleContext& context, const TVForceRecord& record);

}  // namespace vt
