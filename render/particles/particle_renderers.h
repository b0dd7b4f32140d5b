#pragma once
// What turns a system's live particles into something drawn.
//
// TVTilingRenderer (kind 1): one quad per particle, facing the camera, its
// size the record's times the particle's scale (when a scale stream exists),
// in a dynamic vertex buffer rebuilt every frame the system is seen.
//
// TVParticleRenderer (kind 2): one scene node per particle slot, each frame
// given its particle's scale, rotation and position. Behaviours attach
// drawables (a node drawable with its own node) to slots ("ParticleRendererSet"); a
// slot's node is hidden while its particle is not alive, and when the
// description asks the system to draw them, the attached drawables' render
// tasks draw through the system, sorted. An attached drawable that dies
// first leaves the renderer by itself: its tasks, its node and its entry go.
//
// TVTiledMeshComponent (kind 2's mesh component): gives new particles a
// scale between two bounds and spins them about Y.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "core/math/math_matrix.h"
#include "core/math/math_vector.h"
#include "core/object/resource.h"
#include "render/particles/particle_component.h"
#include "render/particles/particle_records.h"

namespace vt {

namespace gfx {
class VertexBuffer;
}

class TVDrawable;
class TVParticleStream;
class TVRenderTask;
class TVSceneNode;

class TVParticleRendererBase : public TVParticleComponent {
public:
    explicit TVParticleRendererBase(TVParticleContext& context);

    // Binds the position stream; the kinds bind what else they need.
    void Initialise(TVParticleSystem& system) override;
    // Per frame while the system is visible and particles are shown.
    virtual void Build(TVParticleSystem& system) = 0;
    // Per frame, after the dead have gone.
    virtual void UpdateSlots(TVParticleSystem& /*system*/) {}
    virtual void Draw(TVParticleSystem& system) = 0;
    // The dead indices, sorted, before the streams compact.
    virtual void RemoveDead(std::span<const std::uint32_t> /*dead*/) {}
    virtual void SetVisible(bool /*visible*/) {}
    virtual void SetBlendMode(std::uint32_t source, std::uint32_t destination) = 0;
    virtual void SetAlpha(float /*alpha*/) {}
    virtual void SetLayerGroup(std::int32_t /*group*/) {}

protected:
    TVParticleRendererBase(TVCloneTag tag, const TVParticleRendererBase& source) : TVParticleComponent(tag, source) {}
    TVParticleStream* m_position = nullptr;
};

struct TVQuadVertex {
    float x, y, z;
    std::uint32_t diffuse;  // A8R8G8B8
};
static_assert(sizeof(TVQuadVertex) == 16);

class TVTilingRenderer final : public TVClonedComponent<TVTilingRenderer, TVParticleRendererBase> {
public:
    TVTilingRenderer(TVParticleContext& context, const TVTilingRendererRecord& record);
    ~TVTilingRenderer() override;

    void Initialise(TVParticleSystem& system) override;
    void Build(TVParticleSystem& system) override;
    void Draw(TVParticleSystem& system) override;
    // Direct3D's blend values.
    void SetBlendMode(std::uint32_t source, std::uint32_t destination) override;
    // "SetTiledGeometryOpacity": the quads' alpha times this, 0..1.
    void SetAlpha(float alpha) override;

    const TVTilingRendererRecord& Settings() const { return m_settings; }
    float Opacity() const { return m_opacity; }
    std::uint32_t SourceBlend() const { return m_sourceBlend; }
    std::uint32_t DestinationBlend() const { return m_destinationBlend; }
    // Six vertices per live particle, as the last Build made them.
    std::span<const TVQuadVertex> Vertices() const { return m_vertices; }
    // Builds the quads facing a camera whose right and up axes are given.
    void BuildQuads(const Vector3& right, const Vector3& up);

private:
    friend TVClonedComponent;
    TVTilingRenderer(TVCloneTag tag, const TVTilingRenderer& source);
    void BuildFacing(const Matrix& view);

    TVTilingRendererRecord m_settings;
    float m_opacity = 1;
    std::uint32_t m_sourceBlend;
    std::uint32_t m_destinationBlend;
    TVParticleStream* m_scale = nullptr;
    std::vector<TVQuadVertex> m_vertices;
    Matrix m_builtView = kIdentityMatrix;
    std::unique_ptr<gfx::VertexBuffer> m_buffer;
};

class TVParticleRenderer final : public TVClonedComponent<TVParticleRenderer, TVParticleRendererBase> {
public:
    TVParticleRenderer(TVParticleContext& context, bool drawTasks);
    ~TVParticleRenderer() override;

    // Binds the streams and makes one node per slot.
    void Initialise(TVParticleSystem& system) override;
    void Build(TVParticleSystem& system) override;
    void UpdateSlots(TVParticleSystem& system) override;
    void Draw(TVParticleSystem& system) override;
    void RemoveDead(std::span<const std::uint32_t> dead) override;
    void SetVisible(bool visible) override;
    void SetBlendMode(std::uint32_t source, std::uint32_t destination) override;
    void SetAlpha(float alpha) override;
    void SetLayerGroup(std::int32_t group) override;

    // "ParticleRendererSet": the node drawable's carrier node (its attached
    // node, or what carries a root's tree) becomes a child of the slot's
    // node. False (and nothing changes) for a slot out of range or a
    // drawable without one.
    bool SetSystem(std::uint32_t slot, TVDrawable* drawable);

    bool DrawsTasks() const { return m_drawTasks; }
    bool Enabled() const { return m_enabled; }
    std::size_t SlotCount() const { return m_slots.size(); }
    TVSceneNode* Slot(std::size_t index) const;
    std::size_t AttachedCount() const { return m_attached.size(); }
    TVDrawable* Attached(std::size_t index) const
    {
        return index < m_attached.size() ? m_attached[index].drawable : nullptr;
    }
    std::span<TVRenderTask* const> Tasks() const { return m_tasks; }
    // Render tasks drawn since creation, for tests.
    std::uint64_t TasksDrawn() const { return m_tasksDrawn; }

private:
    struct Attachment {
        TVDrawable* drawable;
        TVResourceRef<TVSceneNode> node;
        std::uint32_t tag;
    };

    friend TVClonedComponent;
    TVParticleRenderer(TVCloneTag tag, const TVParticleRenderer& source);
    void OnAttachedDestroyed(std::uint32_t tag);
    void CollectTasks();
    void ShowSlot(std::size_t index, bool shown);

    bool m_drawTasks;
    bool m_enabled = true;
    TVParticleStream* m_rotation = nullptr;
    TVParticleStream* m_scale = nullptr;
    std::vector<TVResourceRef<TVSceneNode>> m_slots;
    std::vector<bool> m_slotShown;
    std::vector<Attachment> m_attached;
    std::vector<TVRenderTask*> m_tasks;
    std::uint32_t m_nextTag = 1;
    std::uint64_t m_tasksDrawn = 0;
};

class TVTiledMeshComponent final : public TVClonedComponent<TVTiledMeshComponent, TVParticleComponent> {
public:
    TVTiledMeshComponent(TVParticleContext& context, const TVTiledMeshRecord& record);
    void Initialise(TVParticleSystem& system) override;
    void EmitOn(TVParticleSystem& system, std::span<const std::uint32_t> indices) override;
    void Step(TVParticleSystem& system, float dt) override;

    const TVTiledMeshRecord& Settings() const { return m_settings; }

private:
    friend TVClonedComponent;
    TVTiledMeshComponent(TVCloneTag tag, const TVTiledMeshComponent& source)
        : TVClonedComponent(tag, source), m_settings(source.m_settings)
    {
    }
    TVTiledMeshRecord m_settings;
    TVParticleStream* m_scale = nullptr;
    TVParticleStream* m_rotation = nullptr;
};

}  // namespace vt
