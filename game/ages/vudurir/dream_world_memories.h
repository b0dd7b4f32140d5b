#pragma once
// "w4_dreamworld_puzzle": the forty-two floating memories of Vudurir's dream
// world. Each memory is a copy in one clip group, carries its own clone of an
// orbital particle system and its own copy of a fade interpolator, and has a
// spline path ("aisplinepath") from far away to its place in a formation and
// on to a point in front of the camera. At every node load the paths are
// built from the formation's directions, the memories placed by whether this
// is the player's first visit (far out and hidden, or at their places and
// shown) and given a random colour and random texture motion; on the first
// frame the particle clones are hung on the memories, and from then on every
// frame the shown memories face the camera and their particles run.
//
// The group's copies, the templates and the clones are checked: a group with
// fewer copies, a copy that is no node drawable, or a template that cannot be
// copied leaves those memories without geometry or without particles, logged.
// The clones leave the memories' scene nodes before they are freed.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "core/math/math_vector.h"
#include "core/object/watch_ptr.h"
#include "game/ages/vudurir/vudurir_behaviour.h"

namespace vt {

class TVInterpolatorObject;
class TVNodeDrawable;
class TVParticleComponent;
class TVParticleEmitter;
class TVParticleSystem;

class w4_dreamworld_puzzle final : public VudurirBehaviour {
public:
    static constexpr std::string_view kKey = "w4_dreamworld_puzzle";
    static constexpr std::size_t kMemories = 42;
    // Memory 16 gives the side the detours keep to.
    static constexpr std::size_t kSideMemory = 16;
    static constexpr std::uint8_t kColours = 7;
    static constexpr float kPathSpeed = 6.0f;
    static constexpr float kFinalSpeed = 30.0f;
    static constexpr float kDetourSpeed = 50.0f;
    // The orbits of a memory's particles: wide while it waits far out,
    // close once it stands in the formation.
    static constexpr float kFarRange[2] = {15.0f, 16.0f};
    static constexpr float kNearRange[2] = {5.0f, 8.0f};

    struct Memory {
        // The copy of the clip group this memory is; null when the group has
        // none for it, and once the copy is gone.
        TVWatchPtr geometry;
        std::unique_ptr<TVInterpolatorObject> fade;
        std::unique_ptr<TVParticleSystem> orbital;
        TVParticleEmitter* orbitalEmitter = nullptr;
        TVParticleComponent* handRepulsor = nullptr;
        std::uint8_t colour = 0;
        // The first frame hung the clone on the memory's scene node.
        bool attached = false;
    };

    explicit w4_dreamworld_puzzle(const TVBehaviourContext& context);
    ~w4_dreamworld_puzzle() override;

    void BindMembers() override;
    void Start() override;
    // Every frame from the first on, the shown memories face the camera and
    // their particles run.
    void Tick() override;
    // The fade copies advance with the node's objects.
    void Update() override;

    const Memory& MemoryAt(std::size_t i) const { return m_memories[i]; }
    TVNodeDrawable* GeometryOf(std::size_t i) const;

private:
    void OnFirstFrame();
    void CopyTemplates();
    void BuildPath(std::size_t i, TVNodeDrawable* geometry, const Vector3& d, const Vector3& side);
    void Place(TVNodeDrawable* geometry, const Vector3& far, const Vector3& near) const;
    void Colour(std::size_t i, TVNodeDrawable* geometry);
    void HangParticles(Memory& memory) const;
    void Detach(Memory& memory) const;

    Ref m_firstTime;
    Ref m_group;
    Ref m_orbitalSource;
    Ref m_fadeSource;
    RefList m_paths;
    RefList m_hotspots;
    float m_far = 0;
    float m_near = 0;
    float m_toCamera = 0;
    float m_onSide = 0;
    std::array<Vector3, kMemories> m_directions{};
    std::array<Memory, kMemories> m_memories;
    // Read at Start, for the first frame.
    bool m_firstVisit = false;
    Vector3 m_d0;
    Vector3 m_final;
};

}  // namespace vt
