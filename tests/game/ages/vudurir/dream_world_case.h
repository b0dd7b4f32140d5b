#pragma once
// The dream world's behaviours in their nodes for behaviour tests, written
// like the other Vudurir cases: each object member names an object of the
// node under the member's own name ("m_swoosh01" names "m_swoosh01"), built
// in code. Drawables carry a scene node drawing one triangle, so hiding the
// node shows in its render task; interpolators and animation objects are
// playing when the node loads, so stopping them shows; the members no step
// uses name one spare video.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/math/math_vector.h"
#include "core/object/resource.h"
#include "render/hierarchy/node_drawable.h"
#include "render/material/effect.h"
#include "tests/game/support/robustness.h"

namespace vt {
class TVBase;
}

namespace vt::gametest {
class BehaviourTestBed;
}

namespace vt::gametest::vudurir {

inline constexpr TVNodeLocation kDreamWorldNode{4, 6, 210};
inline constexpr TVNodeLocation kFinalPartANode{4, 6, 300};
inline constexpr TVNodeLocation kFinalPuzzleNode{4, 6, 310};
inline constexpr TVNodeLocation kMemoriesNode{4, 6, 200};
inline constexpr float kPuzzlePitchOffset = 10.0f;
inline constexpr float kPuzzleDepth = 7.0f;

// The case of "w4_dreamworld" or "w4_dreamworld_final_part_a".
BehaviourCase DreamSceneCase(std::string_view key);
// What a member of a case names: a drawable, a particle system, an
// interpolator, an animation object (a root node), a clip, a drawable only
// its node of which is hidden (the orbital positions, the emit dummies), a
// hotspot, a quad widget (the white flash).
// An icon is a drawable whose one render task draws with an effect of
// stages.
enum class DreamKind { Drawable, Particles, Interpolator, Animation, Clip, NodeOnly, Hotspot, Overlay, Icon, OrbitalTemplate };
// The case's members naming objects of that kind, in manifest order.
std::vector<std::string> DreamMembersOf(std::string_view key, DreamKind kind);

// An icon of the final puzzle: the object and position its variables hold.
struct PuzzleIcon {
    std::int64_t object = 0;
    std::int64_t position = 0;
};
// "w4_final_puzzle" with `objects` puzzle objects (object k at yaw 30 k, its
// halo "halo_<k>" a hidden quad widget) and the icons, icon i listed under
// object i % objects, its dummy "icon_<i>", its variables
// "global.state.final_puzzle_w4_z06_n310.icon<NN>_object" and
// "_position" with NN = i + 1; each object's solution lists its first icon.
BehaviourCase FinalPuzzleCase(std::size_t objects, const std::vector<PuzzleIcon>& icons);
std::string IconVariable(std::size_t icon, std::string_view field);

// "w4_dreamworld_puzzle": the group "memories" of `copies` memory
// geometries (MemoryGeometry, named "0", "1", ...; 42 unless asked), the
// paths "path_<i>" (aisplinepath), the hotspots, the templates (an orbital
// system whose forces are "orbital_0" and "hand_repulsor", a one-second
// fade), the distances below and memory i's direction from `directions`
// (the memory's index: its entry, or else the default: memory 0 along +Y,
// memory 16 along +X, the others round the +Z axis).
inline constexpr float kMemoriesFar = 20.0f;
inline constexpr float kMemoriesNear = 8.0f;
inline constexpr float kMemoriesToCamera = 2.0f;
inline constexpr float kMemoriesOnSide = 5.0f;
inline constexpr std::string_view kFirstTimePath = "global.state.dream_world_puzzle.isDreamworldPuzzleFirstTime";
struct MemoryDirection {
    std::size_t memory = 0;
    Vector3 direction;
};
BehaviourCase MemoriesCase(bool firstVisit, const std::vector<MemoryDirection>& directions = {},
                           std::size_t copies = 42);
Vector3 DefaultMemoryDirection(std::size_t memory);

// A memory's geometry: a node drawable with a scene node of its own and
// three effects of stages, found by name, that records the alpha it is given.
class MemoryGeometry final : public TVNodeDrawable {
public:
    static constexpr std::string_view kEffects[] = {"creature_01", "creature_effect", "dream_glow01"};

    explicit MemoryGeometry(TVEventRegistry& events);
    TVEffect* FindEffect(std::string_view name) const override;
    void SetAlpha(float value) override { alpha = value; }
    TVMultiStageMaterial& Material(std::size_t effect) const;

    float alpha = -1;

private:
    std::vector<TVResourceRef<TVEffect>> m_effects;
};

// The memory copy i of the case's group.
MemoryGeometry* MemoryOf(BehaviourTestBed& bed, std::size_t i);

// The object the case's member names.
TVBase* DreamObject(BehaviourTestBed& bed, std::string_view member);

// The render task of the node drawable's scene node is drawn.
bool NodeShown(BehaviourTestBed& bed, std::string_view member);

}  // namespace vt::gametest::vudurir
