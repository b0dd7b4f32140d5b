#include "tests/game/ages/vudurir/dream_world_case.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <utility>

#include "core/hierarchy/hierarchy_clip.h"
#include "core/loading/node_loader.h"
#include "game/ages/vudurir/dream_world_scenes.h"
#include "core/hierarchy/transform_state.h"
#include "game/interface/spline_paths.h"
#include "game/kit/behaviour_context.h"
#include "render/hierarchy/clip_group.h"
#include "testkit/particle_writer.h"
#include "render/material/effect.h"
#include "render/frame/render_state_cache.h"
#include "render/mesh/primitive.h"
#include "render/widget/widget_quad.h"
#include "render/mesh/render_task.h"
#include "tests/game/ages/vudurir/vudurir_node_case.h"
#include "tests/game/support/behaviour_test_bed.h"
#include "tests/game/support/mesh_nodes.h"

namespace vt::gametest::vudurir {

namespace {

constexpr std::string_view kSpare = "spare";

// The meshes' context outlives every bed of the process.
TVPrimitiveContext& Primitives()
{
    static TVPrimitiveContext primitives;
    return primitives;
}

// The order of the fields matters: the context is built from the cache and the transforms, so they
// must be constructed before it and destroyed after it.
struct Materials {
    TVRenderStateCache cache;
    TVTransformState transforms;
    TVMaterialContext context{cache, transforms};
};

TVMaterialContext& MaterialContext()
{
    static Materials materials;
    return materials.context;
}

// One flat triangle at height 5. It gives the node a render task, which the icon set-up and
// NodeShown both depend on.
TVResourceRef<TVSceneNode> TriangleNode(const std::string& name)
{
    const TVResourceRef<TVIndexedTriangleList> mesh[] = {TriangleMesh(Primitives(), {{0, 5, 0}, {1, 5, 0}, {0, 5, 1}})};
    return MeshNode(Primitives(), name, kIdentityMatrix, mesh);
}

// Pads the number to two digits, as the member names do: "m_swoosh" with 3 gives "m_swoosh03", and
// "icon" with 1 and "_" gives "icon01_".
std::string Two(std::string_view prefix, std::size_t i, std::string_view suffix = {})
{
    char digits[8];
    std::snprintf(digits, sizeof digits, "%02zu", i);
    return std::string(prefix) + digits + std::string(suffix);
}

// Dots would split the object's path: "a.item[0].b" names "a_item_0_b".
std::string ObjectName(std::string_view member)
{
    std::string name;
    for (char c : member)
        if (c == '[' || c == '.')
            name += '_';
        else if (c != ']')
            name += c;
    return name;
}

// Collects one case. The adding methods return the writer so that calls can be chained, and
// nothing is created until the case's callback runs.
class DreamCaseWriter {
public:
    // Object names are stored without the node's name, but members refer to them by full path.
    // This prefix, the node's name and a dot, makes up the difference.
    DreamCaseWriter(std::string_view key, TVNodeLocation node)
        : m_prefix(TVNodeLoader::NodeName(node.world, node.zone, node.node) + ".")
    {
        m_case.key = std::string(key);
        m_case.node = node;
    }

    // Does three things at once: records the object to create, remembers the kind under the
    // member's own name for later queries, and writes the member so that it points to the object.
    DreamCaseWriter& Object(std::string_view member, DreamKind kind)
    {
        m_objects.emplace_back(ObjectName(member), kind);
        m_kinds.emplace_back(std::string(member), kind);
        return String(member, m_prefix + ObjectName(member));
    }
    DreamCaseWriter& String(std::string_view member, std::string_view value)
    {
        m_case.members.push_back({std::string(member), "string", std::string(value)});
        return *this;
    }
    DreamCaseWriter& Real(std::string_view member, float value)
    {
        // The value travels as text with six decimals, 1.5 becoming "1.500000", so finer
        // differences are lost.
        m_case.members.push_back({std::string(member), "f32", std::to_string(value)});
        return *this;
    }
    // Points each member at the one spare video that Done() creates. The name resolves to a real
    // object, whatever class the member expects.
    DreamCaseWriter& Unused(std::initializer_list<std::string> members)
    {
        for (const std::string& member : members)
            String(member, m_prefix + std::string(kSpare));
        return *this;
    }
    DreamCaseWriter& Number(std::string_view member, std::string_view typeWord, std::string value)
    {
        m_case.members.push_back({std::string(member), std::string(typeWord), std::move(value)});
        return *this;
    }
    DreamCaseWriter& Variable(std::string_view member, StateRow row)
    {
        // The path has to be read before the row is moved into the case on the next line.
        String(member, row.path);
        m_case.state.push_back(std::move(row));
        return *this;
    }

    const std::vector<std::pair<std::string, DreamKind>>& Kinds() const { return m_kinds; }

    // Ends the writing: the case is moved out, so a second call would return a gutted one.
    BehaviourCase Done()
    {
        // The callback runs after the writer is gone, so it owns a copy of the object list and
        // does not refer to the writer.
        m_case.objects = [objects = m_objects](NodeBuilder& b) {
            b.Video(kSpare, kCaseVideoFrames);
            for (const auto& [name, kind] : objects)
                switch (kind) {
                case DreamKind::Drawable:
                // Both kinds are built alike. They differ only as labels, so that DreamMembersOf
                // can list them separately.
                case DreamKind::NodeOnly: b.NodeDrawable(name).AttachNode(TriangleNode(name)); break;
                case DreamKind::Icon: {
                    TVResourceRef<TVSceneNode> node = TriangleNode(name);
                    std::vector<TVRenderTask*> tasks;
                    // The tasks are collected while the node is still held here, because it is
                    // moved into the drawable below.
                    node->CollectRenderTasks(tasks);
                    auto effect = MakeResource<TVEffect>(MaterialContext());
                    effect->SetMaterialKind(2);
                    // Each task shares the same effect, so a material change made through one of
                    // them shows on the whole icon.
                    for (TVRenderTask* task : tasks)
                        task->SetEffect(effect.Get());
                    b.NodeDrawable(name).AttachNode(std::move(node));
                    break;
                }
                case DreamKind::Particles: b.ParticleSystem(name); break;
                // Has the orbital part switched on and two forces that are alike in code, strength
                // and radius, so they can be told apart by name alone.
                case DreamKind::OrbitalTemplate: {
                    testkit::ParticleSystemData data;
                    data.name = name;
                    data.orbital.enabled = true;
                    data.forces = {{.code = 3, .name = "orbital_0", .strength = 1, .radius = 1},
                                   {.code = 3, .name = "hand_repulsor", .strength = 1, .radius = 1}};
                    b.ParticleSystem(name, data);
                    break;
                }
                // Interpolators and animations are already running when the behaviour loads, so a
                // test that finds one stopped knows the scene did it.
                case DreamKind::Interpolator: b.Interpolator(name, 0, 1, 1000).Start(); break;
                case DreamKind::Animation: b.Model(name).Play(); break;
                case DreamKind::Clip:
                    b.Object(name, [](TVEventRegistry& events) { return std::make_unique<TVAnimClip>(events); });
                    break;
                case DreamKind::Hotspot: b.Hotspot(name); break;
                // Starts opaque but hidden, so a change to either shows that the scene has touched
                // the overlay.
                case DreamKind::Overlay: {
                    TVQuadWidget& widget = b.Widget(name);
                    widget.SetOpacity(1.0f);
                    widget.SetVisible(false);
                    break;
                }
                }
        };
        return std::move(m_case);
    }

private:
    std::string m_prefix;
    BehaviourCase m_case;
    // Holds the mapped object names for the builder, whereas m_kinds holds the member names as the
    // behaviour spells them.
    std::vector<std::pair<std::string, DreamKind>> m_objects;
    std::vector<std::pair<std::string, DreamKind>> m_kinds;
};

// The members both scenes have in common; each scene's function calls this first.
void LightGuide(DreamCaseWriter& w)
{
    w.Object("m_lightGuide", DreamKind::Drawable).Object("m_lightGuideMask", DreamKind::Drawable);
    for (std::string_view sparks : {"m_lightGuideSparks01", "m_lightGuideSparks02", "m_lightGuideSparksOrbital01",
                                    "m_lightGuideSparksOrbital02"})
        w.Object(sparks, DreamKind::Particles);
    w.Object("m_lightGuideOrbitalPosition01", DreamKind::NodeOnly)
        .Object("m_lightGuideOrbitalPosition02", DreamKind::NodeOnly);
    w.Object("m_lightGuideInterpolator", DreamKind::Interpolator);
}

void DreamWorld(DreamCaseWriter& w)
{
    LightGuide(w);
    for (std::string_view interpolator : {"m_interpolatorBackgroundFade", "m_interpolatorMemory01", "m_interpolatorMemory02"})
        w.Object(interpolator, DreamKind::Interpolator);
    for (std::string_view drawable : {"m_background", "m_memoriesAnimMac", "m_memories02AnimMac"})
        w.Object(drawable, DreamKind::Drawable);
    // Each row gives the name, the number of particle systems and the suffixes of the emitter
    // nodes. The first row yields "_ps01" to "_ps03" along with "_emit_dummy" and "_emit_dummy2".
    const std::tuple<std::string, std::size_t, std::vector<std::string>> travellers[] = {
        {"m_traveller_qtips", 3, {"", "2"}},
        {"m_traveller_blue_geo", 1, {""}},
        {"m_traveller_teleport", 1, {""}},
        {"m_traveller_explo_rect", 5, {"01", "02", "03", "04", "05"}},
        {"m_traveller_jaune_baveux", 2, {""}},
    };
    for (const auto& [name, systems, dummies] : travellers) {
        w.Object(name, DreamKind::Drawable);
        for (std::size_t s = 1; s <= systems; ++s)
            w.Object(Two(name + "_ps", s), DreamKind::Particles);
        for (const std::string& dummy : dummies)
            w.Object(name + "_emit_dummy" + dummy, DreamKind::NodeOnly);
        w.Unused({name + "_renderer", name + "_interpolator", name + "_appear_clip", name + "_loop_clip"});
        // The timing members leave out the "m_traveller_" part: "m_traveller_qtips" is timed by
        // "m_tick_qtips_to_appear" and "m_tick_qtips_disappear".
        const std::string shortName = name.substr(std::string_view("m_traveller_").size());
        w.Real("m_tick_" + shortName + "_to_appear", 1.5f).Real("m_tick_" + shortName + "_disappear", 4.0f);
    }
    w.Object("m_hotspot_teleport", DreamKind::Hotspot);
    const std::string dream = "global.state.dream_world_puzzle.";
    // The starting state is a first entry with the puzzle unsolved. Tests that need another state
    // change these rows in the finished case.
    w.Variable("m_isDreamworldPuzzleFinish", {dream + "isDreamworldPuzzleFinish", TVValueKind::Bool, false});
    w.Variable("m_isDreamworldPuzzleFirstTime", {dream + "isDreamworldPuzzleFirstTime", TVValueKind::Bool, true});
    w.Variable("m_isEnteringTheDreamWorld", {dream + "isEnteringTheDreamWorld", TVValueKind::Bool, true});
    w.Unused({"m_aiSplinePathLightGuideResPtr", "m_aiDepthFlareScalingResPtr", "m_dreamWorldPuzzleResPtr",
              "m_memoriesAnimClip", "m_memories02AnimClip", "m_commandBlockMemoryToWhite", "m_amuletButton"});
    w.Real("m_tick_qtips_p05_to_appear", 2.0f)
        .Real("m_timerLightGuideAppearanceTick", 3.0f)
        .Real("m_timerFromStartFadeOutBGToViduziTick", 6.0f);
}

void FinalPartA(DreamCaseWriter& w)
{
    LightGuide(w);
    w.Object("m_lightGuideSparkInterpolator", DreamKind::Interpolator)
        .Object("m_revavoInterpolator", DreamKind::Interpolator);
    w.Object("m_background", DreamKind::Drawable).Object("m_whiteFlashOverlay", DreamKind::Overlay);
    w.Object("m_revavo_anim", DreamKind::Animation).Object("m_revavo_body", DreamKind::Drawable);
    w.Object("m_revavo_viduzi_core", DreamKind::Particles).Object("m_viduzi_core", DreamKind::Particles);
    w.Object("m_revavo_clip_appear", DreamKind::Clip).Object("m_revavo_clip_loiter", DreamKind::Clip);
    w.Object("m_viduzi_anim", DreamKind::Animation).Object("m_viduzi_clip_die", DreamKind::Clip);
    w.Object("m_blackHoleGood", DreamKind::Animation).Object("m_blackHoleGood_clip", DreamKind::Clip);
    w.Object("m_blackHoleBad", DreamKind::Drawable);
    // The count comes from the behaviour's header, so the case grows with it. The names count from
    // 1.
    for (std::size_t i = 1; i <= w4_dreamworld_final_part_a::kSwooshes; ++i)
        w.Object(Two("m_swoosh", i), DreamKind::Drawable);
    // This is the same path that IconVariable(0, "object") gives.
    w.Variable("m_final_puzzle_state_variable",
               {"global.state.final_puzzle_w4_z06_n310.icon01_object", TVValueKind::S32, std::int64_t{0}});
    w.Unused({"m_lightGuideSparks01Renderer", "m_lightGuideSparks02Renderer", "m_lightGuideSparksOrbital01Renderer",
              "m_lightGuideSparksOrbital02Renderer", "m_aiSplinePathLightGuideResPtr"});
    for (std::size_t i = 1; i <= 14; ++i)
        w.Unused({Two("m_sound_p", i)});
    for (std::size_t i = 1; i <= 3; ++i)
        w.Unused({Two("m_sound_partB_p", i)});
    for (std::size_t i = 1; i <= 4; ++i)
        w.Unused({Two("m_sound_partC_p", i)});
    for (std::string_view angle : {"m_viduzi_pitch", "m_viduzi_yaw", "m_pitch_revavo", "m_yaw_revavo",
                                   "m_little_joy_ride_pitch", "m_little_joy_ride_yaw", "m_pitch_revavo_mouth",
                                   "m_yaw_revavo_mouth", "m_blackHoleGood_pitch", "m_blackHoleGood_yaw"})
        w.Real(angle, 10.0f);
}

constexpr std::string_view kIconGroup = "global.state.final_puzzle_w4_z06_n310.";

std::string Item(std::string_view list, std::size_t index)
{
    return std::string(list) + "item[" + std::to_string(index) + "].";
}

// Writes the scene for a key, on the node that belongs to it. An unknown key is reported by
// ADD_FAILURE, since a fatal assertion cannot be used in a function that returns a value, and the
// caller gets an empty writer.
DreamCaseWriter Written(std::string_view key)
{
    if (key == w4_dreamworld::kKey) {
        DreamCaseWriter w(key, kDreamWorldNode);
        DreamWorld(w);
        return w;
    }
    DreamCaseWriter w(key, kFinalPartANode);
    if (key == w4_dreamworld_final_part_a::kKey)
        FinalPartA(w);
    else
        ADD_FAILURE() << "no case of " << key;
    return w;
}

}  // namespace

// Callers count icons from 0 and the state counts from 1, so icon 0 with "object" ends in
// "icon01_object".
std::string IconVariable(std::size_t icon, std::string_view field)
{
    return std::string(kIconGroup) + Two("icon", icon + 1, "_") + std::string(field);
}

// Writes a puzzle with the given number of objects and deals the icons out among them in turn.
// Each icon's object and position become the starting values of its two state rows.
BehaviourCase FinalPuzzleCase(std::size_t objects, const std::vector<PuzzleIcon>& icons)
{
    DreamCaseWriter w("w4_final_puzzle", kFinalPuzzleNode);
    w.Real("m_pitch_offset", kPuzzlePitchOffset).Real("m_depth_distance", kPuzzleDepth);
    for (std::string_view unused : {"m_depth_distance_in_hand", "m_pitch_center", "m_pitch_offset_when_zoomed",
                                    "m_yaw_offset"})
        w.Real(unused, 1.0f);
    w.Number("m_num_puzzle_object", "s32", std::to_string(objects));
    w.Number("m_world_to_go", "s32", "4").Number("m_zone_to_go", "s32", "6").Number("m_node_to_go", "s32", "320");
    w.Variable("m_final_puzzle_state_variable", {std::string(kIconGroup) + "solved", TVValueKind::S32, std::int64_t{0}});
    w.Number("m_final_puzzle_state_value_when_win", "s32", "1");
    // The size has to match the number of items written by the loop below, here one for each
    // object.
    w.Number("m_puzzle_object_vector.size", "s32", std::to_string(objects));
    for (std::size_t k = 0; k < objects; ++k) {
        const std::string object = Item("m_puzzle_object_vector.", k);
        w.Unused({object + "m_anim_object", object + "m_halo_interpolator"});
        w.Object(object + "m_halo", DreamKind::Overlay);
        // Objects stand 30 apart in yaw: 0, 30, 60 and so on.
        w.Real(object + "m_yaw", 30.0f * static_cast<float>(k));
        std::vector<std::size_t> listed;
        // Icon i goes to object i modulo the object count. With 3 objects and 7 icons, object 0
        // lists 0, 3 and 6, object 1 lists 1 and 4, and object 2 lists 2 and 5. With no objects
        // the outer loop never runs, so the step is never 0.
        for (std::size_t i = k; i < icons.size(); i += objects)
            listed.push_back(i);
        w.Number(object + "m_shape_vector.size", "s32", std::to_string(listed.size()));
        for (std::size_t j = 0; j < listed.size(); ++j) {
            const std::size_t i = listed[j];
            const std::string shape = Item(object + "m_shape_vector.", j);
            w.Unused({shape + "m_shape", shape + "m_shape_glow", shape + "m_sound"});
            w.Object(shape + "m_shape_dummy", DreamKind::Icon);
            // The row's index limit is the number of objects, because its value picks one of them.
            w.Variable(shape + "m_icon_object_id_variable",
                       {.path = IconVariable(i, "object"), .kind = TVValueKind::S32, .value = icons[i].object,
                        .indexLimit = static_cast<std::int64_t>(objects)});
            w.Variable(shape + "m_icon_position_on_object_variable",
                       {IconVariable(i, "position"), TVValueKind::S32, icons[i].position});
        }
        // An object with icons gets a single solution entry, filled with spares. One that received
        // none, as when there are fewer icons than objects, gets an empty list.
        w.Number(object + "m_shape_group_solution.size", "s32", listed.empty() ? "0" : "1");
        if (!listed.empty()) {
            const std::string solution = Item(object + "m_shape_group_solution.", 0);
            w.Unused({solution + "m_shape", solution + "m_shape_glow", solution + "m_shape_dummy", solution + "m_sound",
                      solution + "m_icon_position_on_object_variable", solution + "m_icon_object_id_variable"});
        }
    }
    return w.Done();
}

// Spreads the memories around a circle in steps of 360 / 42 degrees, tilted by a fixed z of 0.25:
// memory 21 is half way round, at about (0, -1, 0.25). Memories 0 and 16 instead lie exactly on
// the y and x axes, which gives tests two plain directions to aim at. The other directions are
// slightly longer than 1.
Vector3 DefaultMemoryDirection(std::size_t memory)
{
    if (memory == 0)
        return {0, 1, 0};
    if (memory == 16)
        return {1, 0, 0};
    const float angle = static_cast<float>(memory) * 2.0f * 3.14159265f / 42.0f;
    return {std::sin(angle), std::cos(angle), 0.25f};
}

// Starts without a node, then attaches an empty one, as its effects are what matters here. They
// are created in the order of kEffects, so an index into that list is also an index for
// Material().
MemoryGeometry::MemoryGeometry(TVEventRegistry& events) : TVNodeDrawable(events, nullptr)
{
    AttachNode(EmptyNode("memory", kIdentityMatrix));
    for (std::string_view name : kEffects) {
        auto effect = MakeResource<TVEffect>(MaterialContext());
        // Material() casts what this kind produces to TVMultiStageMaterial, so the two have to
        // change together.
        effect->SetMaterialKind(2);
        effect->SetName(std::string(name));
        m_effects.push_back(std::move(effect));
    }
}

// The names come from kEffects; any other name gives null. The returned effect still belongs to
// the geometry.
TVEffect* MemoryGeometry::FindEffect(std::string_view name) const
{
    for (const TVResourceRef<TVEffect>& effect : m_effects)
        if (effect->Name() == name)
            return effect.Get();
    return nullptr;
}

// Expects an index within kEffects; a larger one throws from at().
TVMultiStageMaterial& MemoryGeometry::Material(std::size_t effect) const
{
    return *dynamic_cast<TVMultiStageMaterial*>(m_effects.at(effect)->Material());
}

// Child i is the copy that MemoriesCase added as number i. The result is null when the node has no
// group of that name or the child is of another class.
MemoryGeometry* MemoryOf(BehaviourTestBed& bed, std::size_t i)
{
    auto* group = bed.Find<TVClipGroup>("memories");
    return group != nullptr ? dynamic_cast<MemoryGeometry*>(group->Children().At(i)) : nullptr;
}

// Always writes members for all 42 memories, while the number of geometries in the group is set
// separately by copies, so a test can load a group that does not match.
BehaviourCase MemoriesCase(bool firstVisit, const std::vector<MemoryDirection>& directions, std::size_t copies)
{
    constexpr std::size_t kMemories = 42;
    DreamCaseWriter w("w4_dreamworld_puzzle", kMemoriesNode);
    w.Variable("m_isDreamworldPuzzleFirstTime", {std::string(kFirstTimePath), TVValueKind::Bool, firstVisit});
    w.Variable("m_isDreamworldPuzzleFinish",
               {"global.state.dream_world_puzzle.isDreamworldPuzzleFinish", TVValueKind::Bool, false});
    const std::string node = TVNodeLoader::NodeName(kMemoriesNode.world, kMemoriesNode.zone, kMemoriesNode.node) + ".";
    // Written as a plain string because the group needs children, which the writer's kinds do not
    // offer. It is created under this name in the callback below.
    w.String("m_multiGeoMemories", node + "memories");
    w.Object("m_psMemoryOrbitalSource", DreamKind::OrbitalTemplate);
    w.Object("m_interpolatorFadeInOutSource", DreamKind::Interpolator);
    w.Real("m_distanceMemoriesFar", kMemoriesFar).Real("m_distanceMemoriesNear", kMemoriesNear);
    w.Real("m_memoriesDistToCamAtVantorhune", kMemoriesToCamera).Real("m_memoriesDistOnSide", kMemoriesOnSide);
    w.Real("m_memoriesFormationDuration", 4.0f).Real("m_changeColorTime", 0.5f);
    w.Unused({"m_psMemoryOrbitalSourceE", "m_psMemoryOrbitalSourceO"});
    for (std::string_view block : {"m_cmd_snd_white", "m_cmd_snd_red", "m_cmd_snd_magenta", "m_cmd_snd_cyan",
                                   "m_cmd_snd_blue", "m_cmd_snd_green", "m_cmd_snd_yellow", "m_cmd_snd_disco"})
        w.Unused({std::string(block)});
    for (std::size_t i = 0; i < kMemories; ++i) {
        Vector3 d = DefaultMemoryDirection(i);
        // There is no early exit, so if a memory is listed twice the later direction wins.
        for (const MemoryDirection& given : directions)
            if (given.memory == i)
                d = given.direction;
        const float values[] = {d.x, d.y, d.z};
        for (std::size_t k = 0; k < 3; ++k)
            w.Real(TVAIObject::ElementName("memories_position", {i, k}), values[k]);
        for (std::size_t k = 0; k < 6; ++k)
            w.Real(TVAIObject::ElementName("m_memoriesNear", {i, k}), 0.5f);
        // Names the path objects that the callback below creates, so the two spellings of "path_"
        // must agree.
        w.String(TVAIObject::ElementName("m_aiSplinePathMemoriesResPtr", {i}), node + "path_" + std::to_string(i));
        w.Object(TVAIObject::ElementName("m_hotspotMemories", {i}), DreamKind::Hotspot);
        w.Unused({TVAIObject::ElementName("m_pGCCPSSprite_MemoryOrbitalResPtr", {i}),
                  TVAIObject::ElementName("m_geoColorControllerResPtr", {i})});
    }
    BehaviourCase c = w.Done();
    // The paths are behaviours of the node, made with the bed's context.
    auto context = std::make_shared<const TVBehaviourContext*>(nullptr);
    // The bed's context is not known while the case is being written. Both callbacks share this
    // slot: prepare fills it, and the path factories read it, so prepare has to run before the
    // objects are created.
    c.prepare = [context](BehaviourTestBed& bed) { *context = &bed.context; };
    // The writer's callback is copied into the new one before the assignment replaces it, and it
    // still runs first.
    c.objects = [objects = c.objects, context, copies](NodeBuilder& b) {
        objects(b);
        // The cast is sound because the factory passed in the same call makes a TVClipGroup.
        auto& group = static_cast<TVClipGroup&>(b.Object("memories", [](TVEventRegistry& events) {
            return std::make_unique<TVClipGroup>(events, nullptr);
        }));
        for (std::size_t i = 0; i < copies; ++i) {
            auto memory = std::make_unique<MemoryGeometry>(group.Events());
            // Copies are named by their number, counting from "0".
            memory->SetName(std::to_string(i));
            group.AddChild(std::move(memory));
        }
        for (std::size_t i = 0; i < kMemories; ++i)
            b.Object("path_" + std::to_string(i),
                     [context](TVEventRegistry&) { return std::make_unique<aisplinepath>(**context); });
    };
    return c;
}

BehaviourCase DreamSceneCase(std::string_view key)
{
    return Written(key).Done();
}

// Writes the scene afresh to learn its members, so the list always agrees with what DreamSceneCase
// builds and keeps the order of writing.
std::vector<std::string> DreamMembersOf(std::string_view key, DreamKind kind)
{
    std::vector<std::string> members;
    // Kept in a local because Kinds() returns a reference into the writer, which must outlive the
    // loop.
    const DreamCaseWriter written = Written(key);
    for (const auto& [member, k] : written.Kinds())
        if (k == kind)
            members.push_back(member);
    return members;
}

// Takes the member's name as the behaviour spells it and maps it as the writer did when creating
// the object.
TVBase* DreamObject(BehaviourTestBed& bed, std::string_view member)
{
    return bed.Find(ObjectName(member));
}

// Judges by the first render task, which is enough for nodes made of one triangle. A missing
// drawable, node or task fails the test with the member's name and counts as not shown.
bool NodeShown(BehaviourTestBed& bed, std::string_view member)
{
    auto* drawable = dynamic_cast<TVNodeDrawable*>(DreamObject(bed, member));
    std::vector<TVRenderTask*> tasks;
    if (drawable != nullptr && drawable->AttachedNode() != nullptr)
        drawable->AttachedNode()->CollectRenderTasks(tasks);
    EXPECT_FALSE(tasks.empty()) << member;
    return !tasks.empty() && tasks.front()->IsShown();
}

}  // namespace vt::gametest::vudurir
