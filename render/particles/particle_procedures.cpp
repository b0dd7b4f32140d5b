#include "render/particles/particle_procedures.h"

#include <algorithm>
#include <string>

#include "core/log.h"
#include "core/object/scene.h"
#include "core/script/script_engine.h"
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

void ParticleSystemSetEmitFlag(TVParticleSystem* system, bool flag)
{
    ParticleSystemEnableManagement(system, flag);
}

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
    if (system != nullptr)
        system->SetTargetPartCount(static_cast<std::int32_t>(std::clamp<std::int64_t>(count, 0, INT32_MAX)));
}

void ParticleSystemEnableForce(TVParticleSystem* system, std::int64_t index, bool flag)
{
    if (system == nullptr || system->Description() == nullptr)
        return;
    TVParticleSystemDesc& desc = system->Desc();
    if (index < 0 || static_cast<std::uint64_t>(index) >= desc.ForceCount()) {
        TVLog::WarningLine("ParticleSystemEnableForce: \"" + system->Name() + "\" has no force " +
                           std::to_string(index));
        return;
    }
    desc.Orbital().SetForceEnabled(static_cast<std::uint32_t>(index), flag);
}

void ParticleSystemSetOrbitAxisFixed(TVParticleSystem* system, bool flag)
{
    if (system != nullptr && system->Description() != nullptr)
        system->Desc().Orbital().SetAxisFixed(flag);
}

void ParticleSystemSetOrbitAxis(TVParticleSystem* system, const Vector3& axis)
{
    if (system != nullptr && system->Description() != nullptr)
        system->Desc().Orbital().SetAxis(axis);
}

std::uint32_t GetParticleSystemCapacity(const TVParticleSystem* system)
{
    return system != nullptr ? system->Capacity() : 0;
}

TVShapeForce* GetParticleSystemEmitter(const TVParticleSystem* system)
{
    return system != nullptr && system->Description() != nullptr ? &system->Desc().Shape() : nullptr;
}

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

TVSceneNode* NodeOfObject(TVBase* object)
{
    if (auto* drawable = dynamic_cast<TVNodeDrawable*>(object))
        return drawable->AttachedNode();
    return nullptr;
}

namespace {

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

void PSPositionalAttachToParent(TVParticleComponent* part, TVBase* object)
{
    if (TVSceneNode* node = NodeOfObject(object))
        AttachPart(part, node->Parent() != nullptr ? node->Parent() : node);
}

void PSPositionalSetMatrix(TVParticleComponent* part, const Matrix& matrix)
{
    if (auto* emitter = dynamic_cast<TVParticleEmitter*>(part))
        emitter->SetMatrix(matrix);
    else if (auto* shape = dynamic_cast<TVShapeForce*>(part))
        shape->AttachToNode(shape->GetNode()->Parent(), matrix);
}

// --- script commands ----------------------------------------------------------

namespace {

template <typename T>
T* Resolved(TVScene& scene, TVScriptCall& call, int index)
{
    return dynamic_cast<T*>(scene.ResolvePath(call.String(index)));
}

std::int64_t Integer(TVScriptCall& call, int index)
{
    const double value = call.Number(index);
    // A number a script gives is held within range before it is a count.
    if (!(value == value))
        return 0;
    return static_cast<std::int64_t>(std::clamp(value, -2147483648.0, 2147483647.0));
}

bool Flag(TVScriptCall& call, int index)
{
    return call.Number(index) != 0;
}

}  // namespace

void RegisterParticleCommands(TVScriptEngine& scripts, TVScene& scene, TVParticleContext& context)
{
    TVScene* s = &scene;
    TVParticleContext* c = &context;
    const auto system = [s](TVScriptCall& call) { return Resolved<TVParticleSystem>(*s, call, 1); };
    const auto part = [s](TVScriptCall& call) { return Resolved<TVParticleComponent>(*s, call, 1); };

    scripts.RegisterCommand("ParticleSystemStart", [system](TVScriptCall& call) { ParticleSystemStart(system(call)); });
    scripts.RegisterCommand("ParticleSystemStop", [system](TVScriptCall& call) { ParticleSystemStop(system(call)); });
    scripts.RegisterCommand("ParticleSystemEnableManagement", [system](TVScriptCall& call) {
        ParticleSystemEnableManagement(system(call), Flag(call, 2));
    });
    scripts.RegisterCommand("ParticleSystemSetEmitFlag", [system](TVScriptCall& call) {
        ParticleSystemSetEmitFlag(system(call), Flag(call, 2));
    });
    scripts.RegisterCommand("ParticleSystemSetEmitDirection", [system, c](TVScriptCall& call) {
        ParticleSystemSetEmitDirection(*c, system(call));
    });
    scripts.RegisterCommand("ParticleSystemEmit", [system](TVScriptCall& call) {
        ParticleSystemEmit(system(call), Integer(call, 2));
    });
    scripts.RegisterCommand("ParticleSystemSetTargetPartCount", [system](TVScriptCall& call) {
        ParticleSystemSetTargetPartCount(system(call), Integer(call, 2));
    });
    scripts.RegisterCommand("ParticleSystemEnableForce", [system](TVScriptCall& call) {
        ParticleSystemEnableForce(system(call), Integer(call, 2), Flag(call, 3));
    });
    scripts.RegisterCommand("ParticleSystemSetOrbitAxisFixed", [system](TVScriptCall& call) {
        ParticleSystemSetOrbitAxisFixed(system(call), Flag(call, 2));
    });
    scripts.RegisterCommand("ParticleSystemSetOrbitAxis", [system](TVScriptCall& call) {
        ParticleSystemSetOrbitAxis(system(call), {static_cast<float>(call.Number(2)), static_cast<float>(call.Number(3)),
                                                  static_cast<float>(call.Number(4))});
    });
    scripts.RegisterCommand("GetParticleSystemCapacity", [system](TVScriptCall& call) {
        call.ReturnNumber(GetParticleSystemCapacity(system(call)));
    });
    // The emitter as a path the other commands take.
    scripts.RegisterCommand("GetParticleSystemEmitter", [system](TVScriptCall& call) {
        call.ReturnString(GetParticleSystemEmitter(system(call)) != nullptr ? call.String(1) + ".emitter" : "NULL");
    });
    scripts.RegisterCommand("ParticleRendererSet", [s](TVScriptCall& call) {
        ParticleRendererSet(Resolved<TVParticleRenderer>(*s, call, 1), Integer(call, 2),
                            Resolved<TVDrawable>(*s, call, 3));
    });
    scripts.RegisterCommand("SetTiledGeometryOpacity", [s](TVScriptCall& call) {
        SetTiledGeometryOpacity(Resolved<TVTilingRenderer>(*s, call, 1), static_cast<float>(call.Number(2)));
    });
    scripts.RegisterCommand("SetTiledGeometryLayer", [system](TVScriptCall& call) {
        SetTiledGeometryLayer(system(call), static_cast<std::int32_t>(Integer(call, 2)));
    });
    scripts.RegisterCommand("EmitterSetValue", [part](TVScriptCall& call) {
        EmitterSetValue(part(call), static_cast<std::uint32_t>(Integer(call, 2)));
    });
    scripts.RegisterCommand("ShapeForceSetTarget", [s](TVScriptCall& call) {
        ShapeForceSetTarget(Resolved<TVShapeForce>(*s, call, 1), s->ResolvePath(call.String(2)),
                            static_cast<std::uint32_t>(Integer(call, 3)));
    });
    scripts.RegisterCommand("PSPositionalAttachToParent", [s, part](TVScriptCall& call) {
        PSPositionalAttachToParent(part(call), s->ResolvePath(call.String(2)));
    });
    scripts.RegisterCommand("PSPositionalAttachToObject", [s, part](TVScriptCall& call) {
        PSPositionalAttachToObject(part(call), s->ResolvePath(call.String(2)));
    });
    scripts.RegisterCommand("PSPositionalSetMatrix", [part](TVScriptCall& call) {
        Matrix m;
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                m.m[row][column] = static_cast<float>(call.Number(2 + row * 4 + column));
        PSPositionalSetMatrix(part(call), m);
    });
}

}  // namespace vt
