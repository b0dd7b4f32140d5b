// Serves the key "w4_dreamworld_puzzle".
#include "game/ages/vudurir/dream_world_memories.h"

#include <string>

#include "core/animation/interpolator_object.h"
#include "core/log.h"
#include "core/math/math_matrix.h"
#include "core/math/program_random.h"
#include "core/object/scene.h"
#include "game/interface/billboards.h"
#include "game/interface/spline_paths.h"
#include "game/kit/behaviour_context.h"
#include "render/hierarchy/clip_group.h"
#include "render/hierarchy/node_drawable.h"
#include "render/material/effect.h"
#include "render/particles/emitter_shape.h"
#include "render/particles/particle_desc.h"
#include "render/particles/particle_forces.h"
#include "render/particles/particle_modifiers.h"
#include "render/particles/particle_procedures.h"
#include "render/particles/particle_system.h"

namespace vt {

namespace {

// Place puts the memories in this group and HangParticles puts their particles in the next one;
// both use render layer 0 there.
constexpr std::int32_t kMemoryLayerGroup = 4;
constexpr std::int32_t kParticleLayerGroup = 2;
// Source alpha over one: the particles glow over the dream.
constexpr std::uint32_t kSourceAlpha = 5;
constexpr std::uint32_t kOne = 2;
// The colour strip lies on each effect's second stage, the motion on its first.
constexpr std::uint32_t kMotionStage = 0;
constexpr std::uint32_t kColourStage = 1;
// These names are looked up on each memory's geometry, and one that is not found is skipped. The
// first two get motion; all three get the colour.
constexpr std::string_view kCreature = "creature_01";
constexpr std::string_view kCreatureEffect = "creature_effect";
constexpr std::string_view kGlow = "dream_glow01";
constexpr std::string_view kCommandBlocks[] = {"m_cmd_snd_white", "m_cmd_snd_red",   "m_cmd_snd_magenta",
                                               "m_cmd_snd_cyan",  "m_cmd_snd_blue",  "m_cmd_snd_green",
                                               "m_cmd_snd_yellow", "m_cmd_snd_disco"};
constexpr std::size_t kNearValues = 6;


}  // namespace

w4_dreamworld_puzzle::w4_dreamworld_puzzle(const TVBehaviourContext& context) : VudurirBehaviour(context)
{
    SubscribeStart();
    // The particles wait for a frame because HangParticles needs the geometry that Start stores.
    // OnFirstFrame takes itself off this event again.
    Scene().FrameEvent().Add<&w4_dreamworld_puzzle::OnFirstFrame>(this);
}

w4_dreamworld_puzzle::~w4_dreamworld_puzzle()
{
    // The clones' nodes hang below the memories' scene nodes: they leave
    // them before they go, so no node keeps a child that is freed.
    for (Memory& memory : m_memories)
        Detach(memory);
}

void w4_dreamworld_puzzle::BindMembers()
{
    m_firstTime = Bind("m_isDreamworldPuzzleFirstTime");
    m_group = Bind("m_multiGeoMemories");
    m_orbitalSource = Bind("m_psMemoryOrbitalSource");
    m_fadeSource = Bind("m_interpolatorFadeInOutSource");
    // A distance the object does not carry is read as 0. Start multiplies unit directions by these
    // values, so they are lengths from the origin.
    m_far = MemberOr<float>("m_distanceMemoriesFar", 0.0f);
    m_near = MemberOr<float>("m_distanceMemoriesNear", 0.0f);
    m_toCamera = MemberOr<float>("m_memoriesDistToCamAtVantorhune", 0.0f);
    m_onSide = MemberOr<float>("m_memoriesDistOnSide", 0.0f);
    for (std::size_t i = 0; i < kMemories; ++i) {
        const auto at = [&](std::size_t k) { return MemberOr<float>(ElementName("memories_position", {i, k}), 0.0f); };
        // Kept as written, with any length; Start normalises before it scales.
        m_directions[i] = {at(0), at(1), at(2)};
    }
    m_paths = BindArray("m_aiSplinePathMemoriesResPtr", kMemories);
    m_hotspots = BindArray("m_hotspotMemories", kMemories);
    BindUnused({"m_isDreamworldPuzzleFinish", "m_psMemoryOrbitalSourceE", "m_psMemoryOrbitalSourceO"});
    for (std::string_view block : kCommandBlocks)
        BindUnused({block});
    BindUnusedArray("m_pGCCPSSprite_MemoryOrbitalResPtr", kMemories);
    BindUnusedArray("m_geoColorControllerResPtr", kMemories);
    ReadUnusedFloats({"m_memoriesFormationDuration", "m_changeColorTime"});
    for (std::size_t i = 0; i < kMemories; ++i)
        for (std::size_t k = 0; k < kNearValues; ++k)
            ReadUnusedFloats({ElementName("m_memoriesNear", {i, k})});
    // Comes after the binding because it reads the two source references bound above.
    CopyTemplates();
}

// Gives every memory its own fade and its own particle system, since they hang on different nodes.
// The two sources are checked apart: a missing fade does not stop the particles from being cloned.
void w4_dreamworld_puzzle::CopyTemplates()
{
    auto* fade = As<TVInterpolatorObject>(*m_fadeSource);
    if (fade != nullptr && fade->Interpolator() != nullptr) {
        for (Memory& memory : m_memories)
            memory.fade = fade->CreateCopy();
    } else {
        TVLog::WarningLine(Name() + ": \"" + m_fadeSource->Name() +
                           "\" is no interpolator that can be copied; the memories fade with none");
    }
    auto* orbital = As<TVParticleSystem>(*m_orbitalSource);
    if (orbital == nullptr || orbital->Description() == nullptr) {
        TVLog::WarningLine(Name() + ": \"" + m_orbitalSource->Name() +
                           "\" is no particle system that can be cloned; the memories carry no particles");
        return;
    }
    for (Memory& memory : m_memories) {
        memory.orbital = orbital->CreateClone();
        // The parts are looked up in the clone, not in the source, because HangParticles attaches
        // each emitter to its own memory's node.
        TVParticleSystemDesc& desc = memory.orbital->Desc();
        // Null when the part is absent or is of another class, so its users test it first.
        memory.orbitalEmitter = dynamic_cast<TVParticleEmitter*>(desc.FindComponent("orbital_0"));
        memory.handRepulsor = desc.FindComponent("hand_repulsor");
    }
}

// The plain cast holds because Start stores nothing but a node drawable or null. The result can be
// null, also when the copy has gone since.
TVNodeDrawable* w4_dreamworld_puzzle::GeometryOf(std::size_t i) const
{
    return static_cast<TVNodeDrawable*>(m_memories[i].geometry.Get());
}

void w4_dreamworld_puzzle::Start()
{
    // Read once and kept, so that Place now and HangParticles at the first frame treat the visit
    // alike even if the variable changes in between.
    m_firstVisit = ReadBool(*m_firstTime);
    // The sideways direction is that of one chosen memory; scaled by m_onSide it gives the point
    // that detours pass through.
    const Vector3 n = Vec3Normalize(m_directions[kSideMemory]);
    const Vector3 side = n * m_onSide;
    auto* group = As<TVClipGroup>(*m_group);
    std::size_t missing = 0;
    for (std::size_t i = 0; i < kMemories; ++i) {
        Memory& memory = m_memories[i];
        // The group answers an index past its copies with itself.
        TVBase* child = group != nullptr ? group->GetChild(static_cast<std::uint32_t>(i)) : nullptr;
        // Without a group both pointers are null, so the test also ends in null there. An index
        // past the copies returns the group itself, which must not be taken for a memory.
        auto* geometry = child != group ? dynamic_cast<TVNodeDrawable*>(child) : nullptr;
        memory.geometry.Reset(geometry);
        if (geometry == nullptr)
            ++missing;
        // Closed for all memories, including those without geometry.
        Enable(*m_hotspots[i], false);
        if (memory.fade)
            memory.fade->Stop();
        const Vector3 d = Vec3Normalize(m_directions[i]);
        // Memory 0 has to be handled first: BuildPath compares every direction with m_d0 and ends
        // every path at m_final.
        if (i == 0) {
            m_d0 = d;
            m_final = m_d0 * m_toCamera;
        }
        // A memory on the same side as n is offered the opposite detour point, any other, also one
        // exactly across, the positive one. BuildPath uses it only for memories facing away from
        // memory 0.
        BuildPath(i, geometry, d, Vec3Dot(d, n) > 0 ? -side : side);
        Place(geometry, d * m_far, d * m_near);
    }
    if (missing > 0)
        TVLog::WarningLine(Name() + ": \"" + m_group->Name() + "\" gives " + std::to_string(missing) + " of the " +
                           std::to_string(kMemories) + " memories no node drawable; they stay where they are");
    // Runs after the placing and includes memories without geometry, which still get their colour
    // number.
    for (std::size_t i = 0; i < kMemories; ++i)
        Colour(i, GeometryOf(i));
}

// The path runs from far to near and on to the final point, with the detour put before that point
// when the memory lies opposite memory 0. That makes four points or five, and so three segments or
// four.
void w4_dreamworld_puzzle::BuildPath(std::size_t i, TVNodeDrawable* geometry, const Vector3& d, const Vector3& detour)
{
    auto* path = As<aisplinepath>(*m_paths[i]);
    if (path == nullptr)
        return;
    path->SetGeometry(geometry);
    path->m_loop = false;
    path->m_speed = kPathSpeed;
    // With far 100 and near 20 the points lie at 100, then 40, then 20 along the direction; the
    // midpoint would have been 60.
    path->AddWaypoint(d * m_far);
    // Not the midpoint: half the gap between the two distances, as the game
    // has it.
    path->AddWaypoint(d * ((m_far - m_near) * 0.5f));
    path->AddWaypoint(d * m_near);
    // A direction at a right angle gives 0 and counts as the same side, so it goes straight to the
    // final point.
    const bool sameSide = Vec3Dot(d, m_d0) >= 0;
    if (!sameSide)
        path->AddWaypoint(detour);
    path->AddWaypoint(m_final);
    // The segments are made after the last point is added, and the single speeds are set after
    // that, as their indices refer to the finished path.
    path->ResetSegments();
    path->BuildPath();
    if (sameSide) {
        // Segment 2 leads from the near point to the final one here. With a detour it leads to the
        // detour point, and segment 3 covers the last stretch.
        path->SetSegmentSpeed(2, kFinalSpeed);
    } else {
        path->SetSegmentSpeed(2, kDetourSpeed);
        path->SetSegmentSpeed(3, kFinalSpeed);
    }
}

// A first visit puts the memory far out, hidden and with alpha 0; a later one puts it near,
// visible and opaque. Position, alpha and visibility hang on the same flag and have to change
// together.
void w4_dreamworld_puzzle::Place(TVNodeDrawable* geometry, const Vector3& far, const Vector3& near) const
{
    if (geometry == nullptr)
        return;
    const Vector3& at = m_firstVisit ? far : near;
    geometry->SetPosition(at.x, at.y, at.z);
    geometry->SetAlpha(m_firstVisit ? 0.0f : 1.0f);
    geometry->SetVisible(!m_firstVisit);
    geometry->SetLayerGroup(kMemoryLayerGroup);
    geometry->SetRenderLayer(0);
}

void w4_dreamworld_puzzle::Colour(std::size_t i, TVNodeDrawable* geometry)
{
    Memory& memory = m_memories[i];
    // Memory 0 has the fixed colour 7, the others draw from 1 to 7, so another memory may share
    // it. The number is set before the geometry test, so it exists for every memory.
    memory.colour = i == 0 ? kColours : static_cast<std::uint8_t>(m_context.random.Next(kColours) + 1);
    if (geometry == nullptr)
        return;
    const auto r = [this] { return static_cast<float>(m_context.random.NextFloat()); };
    TVEffect* creature = geometry->FindEffect(kCreature);
    if (creature != nullptr) {
        // For a draw from 0 to 1, u lies between -0.3 and -0.05, v between -0.2 and -0.02. They
        // are drawn in separate statements because C++ does not fix the order in which arguments
        // are evaluated.
        const float u = r() * 0.25f - 0.3f;
        const float v = r() * 0.18f - 0.2f;
        creature->SetUVScrollSpeed(kMotionStage, u, v);
        creature->SetUVRotation(kMotionStage, 0.0f, 0.0f, r() * 26.0f - 29.0f);
    }
    TVEffect* creatureEffect = geometry->FindEffect(kCreatureEffect);
    if (creatureEffect != nullptr)
        creatureEffect->SetUVScrollSpeed(kMotionStage, -0.1f, -0.05f);
    // Colour 7 takes the strip's first seventh, 1 to 6 the ones after it.
    const float offset = static_cast<float>(memory.colour % kColours) / static_cast<float>(kColours);
    // Colour 3 shifts the strip by 3/7, about 0.43, while colour 7 has remainder 0 and no shift.
    // The same offset goes to all effects found, so one memory has one colour throughout.
    for (TVEffect* effect : {creature, creatureEffect, geometry->FindEffect(kGlow)})
        if (effect != nullptr) {
            // The reset has to come first, or it would undo the offset.
            effect->ResetUV(kColourStage);
            effect->SetUVOffset(kColourStage, offset, 0.0f);
        }
}

void w4_dreamworld_puzzle::OnFirstFrame()
{
    // Leaves the event at once, so the particles are hung a single time.
    Scene().FrameEvent().Remove<&w4_dreamworld_puzzle::OnFirstFrame>(this);
    for (Memory& memory : m_memories)
        HangParticles(memory);
    // Ticks begin only after the particles are hung. The direct call makes the visible memories
    // face the camera in this frame already, without waiting for the next tick.
    SubscribeTick();
    Tick();
}

void w4_dreamworld_puzzle::HangParticles(Memory& memory) const
{
    // Start has stopped the fade too; stopping it here leaves it at rest at the first frame as
    // well.
    if (memory.fade)
        memory.fade->Stop();
    TVParticleSystem* system = memory.orbital.get();
    if (system == nullptr)
        return;
    system->SetLayerGroup(kParticleLayerGroup);
    system->SetRenderLayer(0);
    system->SetStarted(true);
    auto* geometry = static_cast<TVNodeDrawable*>(memory.geometry.Get());
    TVSceneNode* node = geometry != nullptr ? geometry->AttachedNode() : nullptr;
    // Without a node the system keeps its settings but hangs nowhere, and attached stays false, so
    // Detach has nothing to undo.
    if (node != nullptr) {
        if (memory.orbitalEmitter != nullptr)
            memory.orbitalEmitter->AttachTo(node);
        // The emitter and the shape each hold the node, so Detach has to release both.
        system->Desc().Shape().AttachToNode(node, kIdentityMatrix);
        memory.attached = true;
    }
    ParticleSystemSetBlend(system, kSourceAlpha, kOne);
    // The orbit's range and the visibility below follow the same flag as Place, which keeps the
    // particles in step with their memory.
    const float* range = m_firstVisit ? kFarRange : kNearRange;
    system->Desc().Orbital().SetRange(range[0], range[1]);
    system->SetVisible(!m_firstVisit);
}

// A hidden memory is neither turned nor are its particles advanced. On a first visit Place hides
// them all, so this does nothing until one is made visible.
void w4_dreamworld_puzzle::Tick()
{
    for (Memory& memory : m_memories) {
        auto* geometry = static_cast<TVNodeDrawable*>(memory.geometry.Get());
        if (geometry == nullptr || !geometry->IsVisible())
            continue;
        TVAIBillboardingSpherical::FaceCamera(geometry);
        if (memory.orbital)
            memory.orbital->Update();
    }
}

// Unlike Tick, this advances the fades of hidden memories too.
void w4_dreamworld_puzzle::Update()
{
    for (Memory& memory : m_memories)
        if (memory.fade)
            memory.fade->Update();
}

// Undoes what HangParticles attached. The flag is cleared first, so a second call returns at once,
// and a memory that was not attached is left alone.
void w4_dreamworld_puzzle::Detach(Memory& memory) const
{
    if (!memory.attached || !memory.orbital)
        return;
    memory.attached = false;
    // A memory whose copy went first has no node left to leave.
    if (memory.geometry.Get() == nullptr)
        return;
    if (memory.orbitalEmitter != nullptr)
        memory.orbitalEmitter->AttachTo(nullptr);
    memory.orbital->Desc().Shape().AttachToNode(nullptr, kIdentityMatrix);
}

}  // namespace vt
