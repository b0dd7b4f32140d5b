#pragma once
// The service procedures over particle systems and their parts, as the
// script commands and the behaviours call them. Every procedure takes its
// objects as pointers and does nothing (or returns the neutral value) for
// null; an index a script or a savegame gives is checked, and one out of
// range is logged and ignored.
//
// ParticleCommandRows makes them rows of the script command table.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/math/math_matrix.h"
#include "core/script/command_table.h"
#include "render/frame/drawable.h"

namespace vt {

class TVBase;
class TVParticleComponent;
class TVParticleContext;
class TVParticleEmitter;
class TVParticleRenderer;
class TVParticleSystem;
class TVSceneNode;
class TVShapeForce;
class TVTilingRenderer;

void ParticleSystemStart(TVParticleSystem* system);
void ParticleSystemStop(TVParticleSystem* system);
void ParticleSystemEnableManagement(TVParticleSystem* system, bool flag);
// "Emitting": the same byte as management.
void ParticleSystemSetEmitFlag(TVParticleSystem* system, bool flag);
// Nothing says what a direction of emission would change: the call is logged
// the first time and does nothing.
void ParticleSystemSetEmitDirection(TVParticleContext& context, TVParticleSystem* system);
void ParticleSystemEmit(TVParticleSystem* system, std::int64_t count);
void ParticleSystemSetTargetPartCount(TVParticleSystem* system, std::int64_t count);
// Force `index` of the description applies (or not); an index beyond the
// forces is logged and ignored.
void ParticleSystemEnableForce(TVParticleSystem* system, std::int64_t index, bool flag);
void ParticleSystemSetOrbitAxisFixed(TVParticleSystem* system, bool flag);
void ParticleSystemSetOrbitAxis(TVParticleSystem* system, const Vector3& axis);
std::uint32_t GetParticleSystemCapacity(const TVParticleSystem* system);
TVShapeForce* GetParticleSystemEmitter(const TVParticleSystem* system);
std::unique_ptr<TVParticleSystem> ParticleSystemClone(const TVParticleSystem* system);
TVParticleComponent* ParticleSystemFindComponent(const TVParticleSystem* system, std::string_view name);
// The blend pair (Direct3D values) to the system's renderer.
void ParticleSystemSetBlend(TVParticleSystem* system, std::uint32_t source, std::uint32_t destination);

// A slot out of range, or an actor without a node of its own, is logged and
// ignored.
void ParticleRendererSet(TVParticleRenderer* renderer, std::int64_t slot, TVDrawable* actor);
void SetTiledGeometryOpacity(TVTilingRenderer* renderer, float opacity);
void SetTiledGeometryLayer(TVParticleSystem* system, std::int32_t layer);

void EmitterSetValue(TVParticleComponent* part, std::uint32_t value);
void ShapeForceSetTarget(TVShapeForce* shape, TVBase* object, std::uint32_t value);
// The shape keeps the two values, in that order.
void ShapeForceSetTargetValues(TVShapeForce* shape, float first, float second);
// The placed part's node goes under the object's node (ToObject) or beside
// it, under that node's parent (ToParent), with an identity local matrix.
void PSPositionalAttachToObject(TVParticleComponent* part, TVBase* object);
void PSPositionalAttachToParent(TVParticleComponent* part, TVBase* object);
void PSPositionalSetMatrix(TVParticleComponent* part, const Matrix& matrix);
// The node a node drawable draws; null for other objects and a drawable
// without one.
TVSceneNode* NodeOfObject(TVBase* object);

// The commands above; the particle system and its parts exist only with a
// 3-D device, and so do their rows.
std::vector<TVCommandRow> ParticleCommandRows(TVParticleContext& context);

template <>
struct TVScriptClass<TVParticleComponent> {
    static bool ThreeDOnly() { return true; }
};
template <>
struct TVScriptClass<TVParticleRenderer> {
    static bool ThreeDOnly() { return true; }
};
template <>
struct TVScriptClass<TVTilingRenderer> {
    static bool ThreeDOnly() { return true; }
};
template <>
struct TVScriptClass<TVShapeForce> {
    static bool ThreeDOnly() { return true; }
};

}  // namespace vt
