#pragma once
// "w4_final_puzzle": the layout of Vudurir's last puzzle. Each puzzle object
// carries a column of shape icons; which object an icon sits on, and where in
// its column, is game state per icon (written by the Vudurir tab and by the
// game's scripts). At every node load the icons are regrouped by those
// variables, each object's column laid out in front of the camera at the
// object's yaw, centred on a pitch of -18 degrees, and the objects' halos
// made visible but transparent. The moves and the solution check belong to
// the node's scripts; the solution lists are kept as the lines give them.
//
// The lists come from dotted members: "m_puzzle_object_vector.size" objects,
// object k's members below "m_puzzle_object_vector.item[k].", its icons
// below "m_shape_vector.item[j]." and its solution below
// "m_shape_group_solution.item[j].". A size is cut to the items the lines
// carry, so a damaged count cannot make empty records by the hundred.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/ages/vudurir/vudurir_behaviour.h"

namespace vt {

class PuzzleShape {
public:
    // Icons drawn, glows and sounds the scripts use.
    std::unique_ptr<TVBaseRef> shape;
    std::unique_ptr<TVBaseRef> shapeGlow;
    std::unique_ptr<TVBaseRef> sound;
    // The icon that is placed.
    std::unique_ptr<TVBaseRef> shapeDummy;
    std::unique_ptr<TVBaseRef> positionVariable;
    std::unique_ptr<TVBaseRef> objectIdVariable;

    // Read from the variables at Start.
    std::int32_t position = 0;
    std::int32_t objectId = 0;
    // The placement Start gave it.
    float pitch = 0;
    float yaw = 0;
    float depth = 0;
};

using PuzzleShapeList = std::vector<std::unique_ptr<PuzzleShape>>;

class PuzzleObject {
public:
    std::unique_ptr<TVBaseRef> animObject;
    std::unique_ptr<TVBaseRef> halo;
    std::unique_ptr<TVBaseRef> haloInterpolator;
    float yaw = 0;
    PuzzleShapeList shapes;
    PuzzleShapeList solution;
};

class w4_final_puzzle final : public VudurirBehaviour {
public:
    static constexpr std::string_view kKey = "w4_final_puzzle";
    // The pitch every column is centred on, degrees below the horizon.
    static constexpr float kColumnPitch = 18.0f;
    // The icons' texture drifts on its second stage.
    static constexpr float kIconScroll[2] = {0.02f, 0.4f};

    explicit w4_final_puzzle(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

    const std::vector<std::unique_ptr<PuzzleObject>>& Objects() const { return m_objects; }
    // Icons whose object id names no object: out of the layout until a Start
    // finds them a place.
    const PuzzleShapeList& Unplaced() const { return m_unplaced; }

    // The pitch of icon j of a column of n.
    static float PitchOf(std::size_t j, std::size_t n, float offset);

private:
    // The list's size, cut to the items whose lines exist.
    std::size_t ListSize(const std::string& prefix, std::span<const std::string_view> fields) const;
    PuzzleShapeList BindShapes(const std::string& prefix);
    // The icons taken out of every object (and the unplaced), their
    // variables read; owned by the returned list.
    PuzzleShapeList Collect();
    void Distribute(PuzzleShapeList collected);
    void Place(PuzzleObject& object) const;

    float m_pitchOffset = 0;
    float m_depthDistance = 0;
    std::vector<std::unique_ptr<PuzzleObject>> m_objects;
    PuzzleShapeList m_unplaced;
};

}  // namespace vt
