// Serves the key "w4_final_puzzle".
#include "game/ages/vudurir/final_puzzle_layout.h"

#include <algorithm>
#include <span>
#include <utility>

#include "core/log.h"
#include "core/object/value.h"
#include "game/interface/list_size.h"
#include "render/frame/drawable.h"
#include "render/hierarchy/node_drawable.h"
#include "render/material/effect.h"
#include "render/render_procedures.h"

namespace vt {

namespace {

// Reads the puzzle's objects and their icon shapes from numbered script members and lays the icons
// out in a column on each object. BindMembers builds m_objects, and Start then collects all shapes
// with their current object id and position, sorts them, hands each to the object its id names and
// places every object's column. The shapes are owned through unique_ptr and move from list to
// list; those whose id names no object wait in m_unplaced. BindMembers has to run first, since
// Start dereferences the refs it binds.
constexpr std::string_view kObjects = "m_puzzle_object_vector.";
constexpr std::string_view kShapes = "m_shape_vector.";
constexpr std::string_view kSolution = "m_shape_group_solution.";
// ListSize takes an item as present when any one of these exists. The nested lists are recognised
// by their size members, so an object that has nothing but shapes still counts.
constexpr std::string_view kObjectFields[] = {"m_anim_object", "m_halo", "m_halo_interpolator",
                                                                   "m_yaw", "m_shape_vector.size",
                                                                   "m_shape_group_solution.size"};
constexpr std::string_view kShapeFields[] = {
    "m_shape", "m_shape_glow", "m_shape_dummy", "m_sound", "m_icon_position_on_object_variable",
    "m_icon_object_id_variable"};
constexpr std::uint32_t kScrollStage = 1;

// The trailing dot lets a field or a nested list follow directly, as in
// "m_puzzle_object_vector.item[0].m_shape_vector.item[2].m_shape".
std::string Item(std::string_view list, std::size_t index)
{
    return std::string(list) + "item[" + std::to_string(index) + "].";
}

}  // namespace

w4_final_puzzle::w4_final_puzzle(const TVBehaviourContext& context) : VudurirBehaviour(context)
{
    SubscribeStart();
}

// Spreads n icons evenly about kColumnPitch and negates the result. With n = 3 and offset 5,
// centred is -1, 0, 1 and the pitches are 5, 0 and -5, each less kColumnPitch; with n = 4 centred
// runs from -1.5 to 1.5, so no icon sits in the middle.
float w4_final_puzzle::PitchOf(std::size_t j, std::size_t n, float offset)
{
    // Both counts become double before the subtraction, as unsigned arithmetic would wrap for the
    // icons before the middle.
    const double centred = static_cast<double>(j) - (static_cast<double>(n) - 1.0) / 2.0;
    return static_cast<float>(-(centred * offset + kColumnPitch));
}

// The stated size is an upper limit, and the first index without any field ends the list. With
// size 5 and items 0, 1 and 3 present, the result is 2 and item 3 is not read.
std::size_t w4_final_puzzle::ListSize(const std::string& prefix, std::span<const std::string_view> fields) const
{
    const std::string sizeMember = prefix + "size";
    // The signed read serves only the warning; the count used below comes from ReadListSize.
    if (MemberOr<std::int32_t>(sizeMember, 0) < 0)
        TVLog::WarningLine(Name() + ": " + sizeMember + " is negative; the list is empty");
    const std::uint32_t size = ReadListSize(*this, sizeMember);
    for (std::uint32_t k = 0; k < size; ++k) {
        const std::string item = prefix + "item[" + std::to_string(k) + "].";
        const bool present = std::any_of(fields.begin(), fields.end(), [&](std::string_view field) {
            return GetMember(item + std::string(field)) != nullptr;
        });
        if (!present) {
            TVLog::WarningLine(Name() + ": " + sizeMember + " = " + std::to_string(size) + " but the lines stop at " +
                               std::to_string(k) + " items; only those are read");
            return k;
        }
    }
    return size;
}

// Each shape has its own allocation, so its address stays the same while its pointer moves between
// lists.
PuzzleShapeList w4_final_puzzle::BindShapes(const std::string& prefix)
{
    PuzzleShapeList shapes;
    const std::size_t count = ListSize(prefix, kShapeFields);
    for (std::size_t j = 0; j < count; ++j) {
        const std::string item = Item(prefix, j);
        auto shape = std::make_unique<PuzzleShape>();
        shape->shape = Bind(item + "m_shape");
        shape->shapeGlow = Bind(item + "m_shape_glow");
        shape->shapeDummy = Bind(item + "m_shape_dummy");
        shape->sound = Bind(item + "m_sound");
        shape->positionVariable = Bind(item + "m_icon_position_on_object_variable");
        shape->objectIdVariable = Bind(item + "m_icon_object_id_variable");
        shapes.push_back(std::move(shape));
    }
    return shapes;
}

void w4_final_puzzle::BindMembers()
{
    // Without a pitch offset every icon of a column gets the same pitch, -kColumnPitch.
    m_pitchOffset = MemberOr<float>("m_pitch_offset", 0.0f);
    m_depthDistance = MemberOr<float>("m_depth_distance", 0.0f);
    ReadUnusedFloats({"m_depth_distance_in_hand", "m_pitch_center", "m_pitch_offset_when_zoomed", "m_yaw_offset"});
    ReadUnusedNumbers({"m_num_puzzle_object", "m_world_to_go", "m_zone_to_go", "m_node_to_go",
                       "m_final_puzzle_state_value_when_win"});
    BindUnused({"m_final_puzzle_state_variable"});
    const std::size_t count = ListSize(std::string(kObjects), kObjectFields);
    for (std::size_t k = 0; k < count; ++k) {
        const std::string item = Item(kObjects, k);
        auto object = std::make_unique<PuzzleObject>();
        object->animObject = Bind(item + "m_anim_object");
        object->halo = Bind(item + "m_halo");
        object->haloInterpolator = Bind(item + "m_halo_interpolator");
        object->yaw = MemberOr<float>(item + "m_yaw", 0.0f);
        object->shapes = BindShapes(item + std::string(kShapes));
        // The solution has the same form as the shapes, but Collect does not take it, so these
        // entries are neither moved nor placed.
        object->solution = BindShapes(item + std::string(kSolution));
        m_objects.push_back(std::move(object));
    }
}

PuzzleShapeList w4_final_puzzle::Collect()
{
    PuzzleShapeList collected;
    const auto take = [&](PuzzleShapeList& from) {
        for (std::unique_ptr<PuzzleShape>& shape : from) {
            // Position and id are read anew on each Start, so the layout follows what the
            // variables hold at that moment.
            shape->position = GetS32Value(CellOf(*shape->positionVariable));
            shape->objectId = GetS32Value(CellOf(*shape->objectIdVariable));
            auto* dummy = As<TVNodeDrawable>(*shape->shapeDummy);
            if (TVEffect* effect = dummy != nullptr ? dummy->GetEffect(0) : nullptr)
                effect->SetUVScrollSpeed(kScrollStage, kIconScroll[0], kIconScroll[1]);
            collected.push_back(std::move(shape));
        }
        // The moves leave null pointers behind, and Place dereferences every entry, so the list
        // must be emptied before Distribute refills it.
        from.clear();
    };
    // Objects in index order, then the unplaced: this is the order that decides ties in the sort.
    for (const std::unique_ptr<PuzzleObject>& object : m_objects)
        take(object->shapes);
    // Icons left out by an earlier Start are tried again, as their variable may name an object by
    // now.
    take(m_unplaced);
    return collected;
}

// Expects the objects' lists empty, as Collect leaves them. With two objects, icons (id, position)
// of (1,2), (0,5), (-1,0), (1,0) sort to (0,5), (1,0), (1,2), (-1,0): object 0 gets one, object 1
// gets two in order of position, and the last is unplaced.
void w4_final_puzzle::Distribute(PuzzleShapeList collected)
{
    // Stable: icons that tie on both keep the order they were collected in.
    std::stable_sort(collected.begin(), collected.end(), [](const auto& a, const auto& b) {
        // The pair compares ids first and positions second; as unsigned values, negative positions
        // come after all others.
        const auto key = [](const PuzzleShape& s) {
            return std::pair(static_cast<std::uint32_t>(s.objectId), static_cast<std::uint32_t>(s.position));
        };
        return key(*a) < key(*b);
    });
    for (std::unique_ptr<PuzzleShape>& shape : collected) {
        // Compared unsigned, a negative id lies beyond every object.
        const auto id = static_cast<std::uint32_t>(shape->objectId);
        if (id < m_objects.size())
            m_objects[id]->shapes.push_back(std::move(shape));
        else
            m_unplaced.push_back(std::move(shape));
    }
}

void w4_final_puzzle::Place(PuzzleObject& object) const
{
    if (auto* halo = As<TVDrawable>(*object.halo)) {
        // The halo is shown but fully transparent, so raising its alpha is enough to bring it in.
        halo->SetAlpha(0.0f);
        halo->SetVisible(true);
    }
    const std::size_t n = object.shapes.size();
    for (std::size_t j = 0; j < n; ++j) {
        PuzzleShape& shape = *object.shapes[j];
        shape.yaw = object.yaw;
        // The pitch comes from the index in the list, not the stored position, so gaps close up:
        // positions 0, 3 and 7 fill places 0, 1 and 2.
        shape.pitch = PitchOf(j, n, m_pitchOffset);
        shape.depth = m_depthDistance;
        auto* dummy = As<TVNodeDrawable>(*shape.shapeDummy);
        GeometrySetAsVolumetricLight(dummy);
        AtlasNodeSetTransform(dummy, shape.pitch, shape.yaw, shape.depth, 1.0f);
    }
}

void w4_final_puzzle::Start()
{
    Distribute(Collect());
    if (!m_unplaced.empty())
        TVLog::WarningLine(Name() + ": " + std::to_string(m_unplaced.size()) +
                           " icons name no puzzle object; they are left out of the layout");
    // Placing waits until all icons are handed out, because each pitch depends on the final length
    // of its column.
    for (const std::unique_ptr<PuzzleObject>& object : m_objects)
        Place(*object);
}

}  // namespace vt
