/*
 * Offers particle control as free functions and lists most of them as script commands. Each
 * function checks its pointers, and where needed the range of an index, then hands the work to the
 * system, its description, a renderer or a component; a null target does nothing or gives back
 * null or zero. The PSPositional functions find an object's scene node and hang a force or an
 * emitter shape on it. ParticleCommandRows wraps the functions in lambdas with fixed argument
 * types, so scripts and C++ callers pass through the same checks.
 */
#include "render/particles/particle_procedures.h"

#include <algorithm>
#include <string>

#include "core/log.h"
#include "core/object/scene.h"
#include "render/hierarchy/node_drawable.h"
#include "render/mesh/scene_graph_resources.h"
#include "render/particles/emitter_shape.h"
#include "render/particles/particle_context.h"
#include "render/particles/particle_desc.h"
#include "render/particles/particle_forces.h"
#include "render/particles/particle_modifiers.h"
#include "render/particles/particle_renderers.h"
#include "render/particles/particle_system.h"

namespace vt {

void ParticleSystemStart(TVParticleSystem* system)
{
    if (system != nullptr)
        system->SetStarted(true);
}

void ParticleSystemStop(TVParticleSystem* system)
{
    if (system != nullptr)
        system->SetStarted(false);
}

void ParticleSystemEnableManagement(TVParticleSystem* system, bool flag)
{
    if (system != nullptr)
        system->SetManaged(flag);
}

// Drives the same switch as ParticleSystemEnableManagement, so whichever of the two is called last
// decides.
void ParticleSystemSetEmitFlag(TVParticleSystem* system, bool flag)
{
    ParticleSystemEnableManagement(system, flag);
}

// Kept as a command with no effect on the system. The context's answer decides whether the warning
// is written, so that state is shared by the systems of one context.
void ParticleSystemSetEmitDirection(TVParticleContext& context, TVParticleSystem* /*system*/)
{
    if (context.NoteEmitDirectionCalled())
        TVLog::WarningLine("ParticleSystemSetEmitDirection does nothing");
}

void ParticleSystemEmit(TVParticleSystem* system, std::int64_t count)
{
    if (system != nullptr)
        system->Emit(count);
}

void ParticleSystemSetTargetPartCount(TVParticleSystem* system, std::int64_t count)
{
    // Clamped while still 64 bits wide: 5000000000 becomes 2147483647 and -3 becomes 0. Narrowing
    // first would turn 5000000000 into 705032704.
    if (system != nullptr)
        system->SetTargetPartCount(static_cast<std::int32_t>(std::clamp<std::int64_t>(count, 0, INT32_MAX)));
}

void ParticleSystemEnableForce(TVParticleSystem* system, std::int64_t index, bool flag)
{
    // The description is tested before Desc() is used, as in the other functions here that reach
    // into it.
    if (system == nullptr || system->Description() == nullptr)
        return;
    TVParticleSystemDesc& desc = system->Desc();
    // With 4 forces, 0 to 3 pass. The test is made on the 64-bit value, since 4294967296 cut to 32
    // bits would pass as force 0.
    if (index < 0 || static_cast<std::uint64_t>(index) >= desc.ForceCount()) {
        TVLog::WarningLine("ParticleSystemEnableForce: \"" + system->Name() + "\" has no force " +
                           std::to_string(index));
        return;
    }
    // The switch is an entry in the orbital component's set of indices; the force object itself is
    // not touched.
    desc.Orbital().SetForceEnabled(static_cast<std::uint32_t>(index), flag);
}

void ParticleSystemSetOrbitAxisFixed(TVParticleSystem* system, bool flag)
{
    if (system != nullptr && system->Description() != nullptr)
        system->Desc().Orbital().SetAxisFixed(flag);
}

// Stored as given and normalised when a particle is emitted, with Y standing in for a zero vector.
// It counts only while the axis is fixed, and particles already in orbit keep their old one.
void ParticleSystemSetOrbitAxis(TVParticleSystem* system, const Vector3& axis)
{
    if (system != nullptr && system->Description() != nullptr)
        system->Desc().Orbital().SetAxis(axis);
}

std::uint32_t GetParticleSystemCapacity(const TVParticleSystem* system)
{
    return system != nullptr ? system->Capacity() : 0;
}

// The shape belongs to the description; the caller must not delete it or keep it longer than the
// description lives.
TVShapeForce* GetParticleSystemEmitter(const TVParticleSystem* system)
{
    return system != nullptr && system->Description() != nullptr ? &system->Desc().Shape() : nullptr;
}

// The clone belongs to the caller.
std::unique_ptr<TVParticleSystem> ParticleSystemClone(const TVParticleSystem* system)
{
    return system != nullptr ? system->CreateClone() : nullptr;
}

TVParticleComponent* ParticleSystemFindComponent(const TVParticleSystem* system, std::string_view name)
{
    return system != nullptr && system->Description() != nullptr ? system->Desc().FindComponent(name) : nullptr;
}

void ParticleSystemSetBlend(TVParticleSystem* system, std::uint32_t source, std::uint32_t destination)
{
    if (system != nullptr)
        system->SetBlendMode(source, destination);
}

void ParticleRendererSet(TVParticleRenderer* renderer, std::int64_t slot, TVDrawable* actor)
{
    if (renderer == nullptr || actor == nullptr)
        return;
    // The negative test comes first because the cast would turn -1 into a huge unsigned number.
    // After it, narrowing the slot to 32 bits loses nothing.
    if (slot < 0 || static_cast<std::uint64_t>(slot) >= renderer->SlotCount()) {
        TVLog::WarningLine("ParticleRendererSet: no particle slot " + std::to_string(slot) + " (of " +
                           std::to_string(renderer->SlotCount()) + ")");
        return;
    }
    if (!renderer->SetSystem(static_cast<std::uint32_t>(slot), actor))
        TVLog::WarningLine("ParticleRendererSet: \"" + actor->Name() + "\" has no node to attach");
}

void SetTiledGeometryOpacity(TVTilingRenderer* renderer, float opacity)
{
    if (renderer != nullptr)
        renderer->SetAlpha(opacity);
}

// Takes the particle system, unlike SetTiledGeometryOpacity, which takes the renderer.
void SetTiledGeometryLayer(TVParticleSystem* system, std::int32_t layer)
{
    if (system != nullptr)
        system->SetRenderLayer(layer);
}

void EmitterSetValue(TVParticleComponent* part, std::uint32_t value)
{
    if (part != nullptr)
        part->SetValue(value);
}

void ShapeForceSetTarget(TVShapeForce* shape, TVBase* object, std::uint32_t value)
{
    if (shape != nullptr)
        shape->SetTarget(object, value);
}

void ShapeForceSetTargetValues(TVShapeForce* shape, float first, float second)
{
    if (shape != nullptr)
        shape->SetTargetValues(first, second);
}

// A null object, or one that is not a TVNodeDrawable, fails the cast and gives null, which the
// attach functions take as nothing to do.
TVSceneNode* NodeOfObject(TVBase* object)
{
    if (auto* drawable = dynamic_cast<TVNodeDrawable*>(object))
        return drawable->AttachedNode();
    return nullptr;
}

namespace {

// Forces and emitter shapes are the two kinds of part with a place in the scene; any other part,
// or null, is ignored. Both kinds are attached with an identity matrix, so a matrix set earlier is
// lost: attach first, then call PSPositionalSetMatrix.
void AttachPart(TVParticleComponent* part, TVSceneNode* node)
{
    if (auto* emitter = dynamic_cast<TVParticleEmitter*>(part))
        emitter->AttachTo(node);
    else if (auto* shape = dynamic_cast<TVShapeForce*>(part))
        shape->AttachToNode(node, kIdentityMatrix);
}

}  // namespace

void PSPositionalAttachToObject(TVParticleComponent* part, TVBase* object)
{
    if (TVSceneNode* node = NodeOfObject(object))
        AttachPart(part, node);
}

// Makes the part a sibling of the object's node, so it does not follow that node's own movement. A
// node without a parent is used itself.
void PSPositionalAttachToParent(TVParticleComponent* part, TVBase* object)
{
    if (TVSceneNode* node = NodeOfObject(object))
        AttachPart(part, node->Parent() != nullptr ? node->Parent() : node);
}

// The matrix is relative to the parent node. A force takes it directly; a shape is attached once
// more to the parent it already has, this time with the new matrix, so its node must exist.
void PSPositionalSetMatrix(TVParticleComponent* part, const Matrix& matrix)
{
    if (auto* emitter = dynamic_cast<TVParticleEmitter*>(part))
        emitter->SetMatrix(matrix);
    else if (auto* shape = dynamic_cast<TVShapeForce*>(part))
        shape->AttachToNode(shape->GetNode()->Parent(), matrix);
}

// --- script commands ----------------------------------------------------------

std::vector<TVCommandRow> ParticleCommandRows(TVParticleContext& context)
{
    // The pointer is copied into the ParticleSystemSetEmitDirection row, so the context must
    // outlive the rows.
    TVParticleContext* c = &context;
    std::vector<TVCommandRow> rows;
    // The name is what scripts call, so changing one breaks the scripts that use it. The lambda's
    // parameters are the command's arguments, in that order.
    const auto add = [&rows](std::string name, auto procedure) { rows.push_back(MakeCommand(std::move(name), procedure)); };
    add("ParticleSystemStart", [](TVParticleSystem* system) { ParticleSystemStart(system); });
    add("ParticleSystemStop", [](TVParticleSystem* system) { ParticleSystemStop(system); });
    add("ParticleSystemEnableManagement",
        [](TVParticleSystem* system, bool flag) { ParticleSystemEnableManagement(system, flag); });
    add("ParticleSystemSetEmitFlag", [](TVParticleSystem* system, bool flag) { ParticleSystemSetEmitFlag(system, flag); });
    add("ParticleSystemSetEmitDirection",
        [c](TVParticleSystem* system) { ParticleSystemSetEmitDirection(*c, system); });
    add("ParticleSystemEmit", [](TVParticleSystem* system, std::int64_t count) { ParticleSystemEmit(system, count); });
    add("ParticleSystemSetTargetPartCount",
        [](TVParticleSystem* system, std::int64_t count) { ParticleSystemSetTargetPartCount(system, count); });
    // The index stays 64 bits wide up to the range check in ParticleSystemEnableForce; a narrower
    // type here could cut a wrong index down to a valid one.
    add("ParticleSystemEnableForce", [](TVParticleSystem* system, std::int64_t index, bool flag) {
        ParticleSystemEnableForce(system, index, flag);
    });
    add("ParticleSystemSetOrbitAxisFixed",
        [](TVParticleSystem* system, bool flag) { ParticleSystemSetOrbitAxisFixed(system, flag); });
    // The script passes three separate numbers, gathered here into the vector the C++ function
    // takes.
    add("ParticleSystemSetOrbitAxis", [](TVParticleSystem* system, float x, float y, float z) {
        ParticleSystemSetOrbitAxis(system, {x, y, z});
    });
    add("GetParticleSystemCapacity", [](TVParticleSystem* system) { return GetParticleSystemCapacity(system); });
    add("GetParticleSystemEmitter", [](TVParticleSystem* system) { return GetParticleSystemEmitter(system); });
    add("ParticleRendererSet", [](TVParticleRenderer* renderer, std::int64_t slot, TVDrawable* actor) {
        ParticleRendererSet(renderer, slot, actor);
    });
    add("SetTiledGeometryOpacity",
        [](TVTilingRenderer* renderer, float opacity) { SetTiledGeometryOpacity(renderer, opacity); });
    add("SetTiledGeometryLayer",
        [](TVParticleSystem* system, std::int32_t layer) { SetTiledGeometryLayer(system, layer); });
    add("EmitterSetValue", [](TVParticleComponent* part, std::uint32_t value) { EmitterSetValue(part, value); });
    add("ShapeForceSetTarget", [](TVShapeForce* shape, TVBase* object, std::uint32_t value) {
        ShapeForceSetTarget(shape, object, value);
    });
    add("PSPositionalAttachToParent",
        [](TVParticleComponent* part, TVBase* object) { PSPositionalAttachToParent(part, object); });
    add("PSPositionalAttachToObject",
        [](TVParticleComponent* part, TVBase* object) { PSPositionalAttachToObject(part, object); });
    // The sixteen numbers come row by row, m00 to m33, and go to MatMake in the same order;
    // swapping two would still compile, as they are all floats.
    add("PSPositionalSetMatrix",
        [](TVParticleComponent* part, float m00, float m01, float m02, float m03, float m10, float m11, float m12,
           float m13, float m20, float m21, float m22, float m23, float m30, float m31, float m32, float m33) {
            PSPositionalSetMatrix(part, MatMake(m00, m01, m02, m03, m10, m11, m12, m13, m20, m21, m22, m23, m30, m31,
                                                m32, m33));
        });
    // Nothing is registered here: the caller receives the rows and puts them to use.
    return rows;
}

}  // namespace vt
