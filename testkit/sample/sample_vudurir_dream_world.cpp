/*
 * Builds the files and item names of four dream world nodes: the memories, the dream world itself,
 * the first final part and the final puzzle. SampleNodeContent takes the behaviours' members and
 * the simpler objects, while Extras collects what is written by hand here: quads with their
 * geometry files, particle systems, animation roots and spline paths. PartsOf fills both for one
 * node. The item list and the file output both start from it and put the extras before the
 * content, so the listed order follows the order of the files.
 */
#include "testkit/sample/sample_vudurir_dream_world.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <set>
#include <utility>

#include "core/math/math_matrix.h"
#include "testkit/animation_writer.h"
#include "testkit/effect_record_writer.h"
#include "testkit/mesh_writer.h"
#include "testkit/object_stream_writer.h"
#include "testkit/particle_writer.h"
#include "testkit/sample/sample_meshes.h"
#include "testkit/sample/sample_node_content.h"

namespace vt::testkit {

namespace {

// One version for all nested records, from the effect up to the external geometry file, so that
// the parts of an object agree with each other.
constexpr std::int32_t kVersion = 14;
constexpr std::int32_t kHierarchyNodeTypeId = 8;
constexpr std::int32_t kRootNodeTypeId = 22;
constexpr std::int32_t kHierarchyLoaderTypeId = 24;
constexpr std::int32_t kParticleSystemTypeId = 29;
// Sets the number of positions, paths and hotspots, the size of the clip group and the spacing of
// the ring in SampleMemoryDirectionOf, so a change moves nearly every memory.
constexpr std::size_t kMemoryCount = 42;
// Five objects with two shapes each use the icons 0 to 9. kSampleFinalPuzzleYaws is read once per
// object and must have at least as many entries.
constexpr std::size_t kPuzzleObjects = 5;
constexpr std::size_t kShapesPerObject = 2;
constexpr std::string_view kPrefix = "dream_";
constexpr std::string_view kDreamGroup = "global.state.dream_world_puzzle.";
constexpr std::string_view kIconGroup = "global.state.final_puzzle_w4_z06_n310.";

// Extras' objects get the same prefix as those of SampleNodeContent: "memory" becomes
// dream_memory.bin.
std::string Item(std::string_view name) { return std::string(kPrefix) + std::string(name) + ".bin"; }
std::string GeometryItem(std::string_view name) { return "geometry/dream_" + std::string(name) + ".bin"; }
std::string PathItem(std::size_t i) { return "ai/aisplinepath/path_" + std::to_string(i) + ".ai"; }

std::string Two(std::string_view prefix, std::size_t i, std::string_view suffix = {})
{
    char digits[8];
    // Pads to at least two digits: Two("icon", 3, "_object") gives icon03_object. From 100 on the
    // number simply grows wider.
    std::snprintf(digits, sizeof digits, "%02zu", i);
    return std::string(prefix) + digits + std::string(suffix);
}

InlineObject Effect(std::string name, std::uint32_t rgba)
{
    EffectRecord record;
    record.name = std::move(name);
    // The one colour serves as emissive, diffuse and ambient alike.
    record.parameters = {ColorParameter(effect_ids::kEmissive, rgba), ColorParameter(effect_ids::kDiffuse, rgba),
                         ColorParameter(effect_ids::kAmbient, rgba)};
    return {"ares::Effect", WriteEffectRecord(record, kVersion)};
}

// A quad of that half size facing the camera, drawn once per effect.
SceneNodeRecord Quad(const std::string& name, const Vector3& at, float half,
                     const std::vector<std::pair<std::string, std::uint32_t>>& effects)
{
    TriangleListData quad;
    quad.name = name + "_quad";
    // The quad lies in the plane y = 0 and so faces along y, the direction in which the nodes
    // place things ahead of the camera. A half size of 0.3 gives a square with sides of 0.6.
    quad.positions = {{-half, 0, half}, {-half, 0, -half}, {half, 0, -half}, {half, 0, half}};
    // Two triangles sharing the diagonal from corner 0 to corner 2, both wound the same way.
    quad.indices = {0, 1, 2, 0, 2, 3};
    std::vector<InlineObject> tasks;
    // Each effect becomes a render task of its own over the same quad, in the order given. The
    // memory's three effects thus make three tasks, the first named memory_creature_01.
    for (const auto& [effect, rgba] : effects) {
        RenderTaskData task;
        task.name = name + "_" + effect;
        task.primitive = InlineObject{"ares::IndexedTriangleList", TriangleListRecord(kVersion, quad)};
        task.effect = Effect(effect, rgba);
        tasks.push_back(TaskObject(kVersion, task));
    }
    // A single level of detail holds all the tasks, so the quad looks the same at every distance.
    const InlineObject levels[] = {LevelObject(kVersion, name + "_lod", tasks)};
    SceneNodeRecord node;
    node.name = name;
    node.matrix = MatValues(MatTranslation(at));
    node.object = InstanceObject(kVersion, name + "_instance", true, levels);
    return node;
}

// What one node holds beyond its content's objects, in load order.
struct Extras {
    // The names to list as object items. Geometry files appear only in files, since a loader or
    // hierarchy node reaches them by path.
    std::vector<std::string> items;
    std::vector<M4BFile> files;

    void Add(std::string item, std::vector<std::byte> bytes)
    {
        // The name is copied here first, because the next line moves it into the file; the other
        // way round an emptied name could be listed.
        items.push_back(item);
        files.push_back({std::move(item), std::move(bytes), {}, {}});
    }
    void Geometry(std::string_view name, const SceneNodeRecord& record)
    {
        // Adds no item, so the caller has to add an object that points to this file.
        files.push_back({GeometryItem(name), ExternalObjectFile(kVersion, "atlas::Node", WriteSceneNodeRecord(record, kVersion)),
                         {}, {}});
    }
    // A drawn quad of its own, for a behaviour to place.
    void Loaded(std::string_view name, const Vector3& at, float half, std::uint32_t rgba)
    {
        Geometry(name, Quad(std::string(name), at, half, {{std::string(name) + "_colour", rgba}}));
        // The loader's path must be built from the same name as the geometry file above:
        // "background" gives dream_background.bin, which points to
        // /node/geometry/dream_background.bin.
        Add(Item(name), ObjectRecord(kHierarchyLoaderTypeId, HierarchyLoaderRecord("/node/" + GeometryItem(name))));
    }
    void Particles(std::string_view name, bool withForces)
    {
        ParticleSystemData data;
        data.name = std::string(name);
        data.rate = 6;
        // The orbital numbers below are set in either case; this flag and the forces are what tell
        // the two kinds of system apart.
        data.orbital.enabled = withForces;
        data.orbital.first = 5;
        data.orbital.second = 8;
        data.orbital.speed = 1;
        data.colour = 0xC0A0FF80;
        data.width = data.height = 0.15f;
        if (withForces)
            data.forces = {{.code = 3, .name = "orbital_0", .strength = 1, .radius = 1},
                           {.code = 3, .name = "hand_repulsor", .strength = 1, .radius = 1}};
        Add(Item(name), ObjectRecord(kParticleSystemTypeId, ParticleSystemRecord(data)));
    }
    void Root(std::string_view name, std::initializer_list<std::string_view> clips)
    {
        RootNodeData root;
        root.name = std::string(name);
        for (std::string_view clip : clips)
            root.clips.push_back({std::string(clip), false, {}});
        // Behaviours refer to a clip as root name, dot, clip name, so the names given here must
        // match those strings.
        Add(Item(name), ObjectRecord(kRootNodeTypeId, RootNodeRecord(root)));
    }
};

SampleNodeContent ContentFor(const std::string& nodeName)
{
    // All four nodes use the same prefix and the same video name, with 10 frames.
    return SampleNodeContent(nodeName, {std::string(kPrefix), "vudurir_dream", 10});
}

void Memories(SampleNodeContent& c, Extras& x, const std::string& node)
{
    // Opens the behaviour first; the members that follow go to it. The parameter node already ends
    // in a dot, ready for an object name to follow.
    c.Behaviour("w4_dreamworld_puzzle");
    c.Variable("m_isDreamworldPuzzleFirstTime", kDreamGroup, "isDreamworldPuzzleFirstTime");
    c.Variable("m_isDreamworldPuzzleFinish", kDreamGroup, "isDreamworldPuzzleFinish");
    c.Interpolator("m_interpolatorFadeInOutSource", "memory_fade", {0, 1, 1500});
    c.Name("m_multiGeoMemories", kSampleMemories).Name("m_psMemoryOrbitalSource", "memory_orbital");
    c.Lines()
        .F32("m_distanceMemoriesFar", kSampleMemoriesFar)
        .F32("m_distanceMemoriesNear", kSampleMemoriesNear)
        .F32("m_memoriesDistToCamAtVantorhune", 2.0f)
        .F32("m_memoriesDistOnSide", 12.0f)
        .F32("m_memoriesFormationDuration", 6.0f)
        .F32("m_changeColorTime", 0.5f);
    // Gives each memory three position lines, a path and a hotspot. Memory 5 gets
    // memories_position[5][0] to [5][2], path_5 and the second hotspot name.
    for (std::size_t i = 0; i < kMemoryCount; ++i) {
        const SampleMemoryDirection d = SampleMemoryDirectionOf(i);
        const float values[] = {d.x, d.y, d.z};
        for (std::size_t k = 0; k < 3; ++k)
            c.Lines().F32("memories_position[" + std::to_string(i) + "][" + std::to_string(k) + "]", values[k]);
        c.Name("m_aiSplinePathMemoriesResPtr[" + std::to_string(i) + "]", "path_" + std::to_string(i));
        // The memories take turns on two hotspots: even indices use the first name, odd ones the
        // second.
        c.Name("m_hotspotMemories[" + std::to_string(i) + "]", kSampleHotspotNames[i % 2]);
    }
    // The template stands behind the camera; its copies go where their
    // paths say.
    x.Geometry("memory", Quad("memory", {0, -30, 0}, 0.3f,
                              {{"creature_01", 0xE0C0FFFF}, {"creature_effect", 0x8080FFC0}, {"dream_glow01", 0xFFFFFF60}}));
    // Unlike the quads made by Loaded, the template is a hierarchy node with a name, which the
    // clip group below refers to.
    HierarchyNodeData memory;
    memory.name = "memory";
    memory.geometryFile = "/node/" + GeometryItem("memory");
    x.Add(Item("memory"), ObjectRecord(kHierarchyNodeTypeId, HierarchyNodeRecord(memory)));
    // The group refers to the template by its full name, the node's name, a dot and "memory", and
    // asks for kMemoryCount copies. Renaming the template means changing it here too.
    x.Add(Item(kSampleMemories),
          ObjectRecord(kLinkClipGroupTypeId, ClipGroupRecord(kSampleMemories, kMemoryCount, node + "memory")));
    x.Particles("memory_orbital", true);
    // One path per memory, matching the path_<i> names given to the behaviour above. These files
    // hold plain member lines rather than an object record, which is why they go under ai/ and not
    // through Item.
    for (std::size_t i = 0; i < kMemoryCount; ++i) {
        MemberLines path;
        path.F32("m_min_cylinder_ray", 0.5f).F32("m_max_cylinder_ray", 1.5f);
        x.files.push_back({PathItem(i), path.Bytes(), {}, {}});
        x.items.push_back(PathItem(i));
    }
}

// Adds the light guide's members to whichever behaviour is open, so the caller must open its own
// first. Two nodes share it, and each gets its own copies of the objects.
void LightGuide(SampleNodeContent& c, Extras& x)
{
    c.Link("m_lightGuide", "light_guide").Link("m_lightGuideMask", "light_guide_mask");
    for (std::string_view sparks : {"m_lightGuideSparks01", "m_lightGuideSparks02", "m_lightGuideSparksOrbital01",
                                    "m_lightGuideSparksOrbital02"}) {
        // Cuts off the 12 characters of "m_lightGuide" and puts "guide" in their place:
        // m_lightGuideSparks01 refers to guideSparks01.
        const std::string name = "guide" + std::string(sparks.substr(std::string_view("m_lightGuide").size()));
        x.Particles(name, false);
        c.Name(sparks, name);
    }
    c.Link("m_lightGuideOrbitalPosition01", "guide_orbit_01").Link("m_lightGuideOrbitalPosition02", "guide_orbit_02");
    c.Interpolator("m_lightGuideInterpolator", "guide_fade");
}

void DreamWorld(SampleNodeContent& c, Extras& x)
{
    c.Behaviour("w4_dreamworld");
    LightGuide(c, x);
    c.Interpolator("m_interpolatorBackgroundFade", "background_fade")
        .Interpolator("m_interpolatorMemory01", "memory_01_fade")
        .Interpolator("m_interpolatorMemory02", "memory_02_fade");
    x.Loaded("background", {0, 8, 0}, 3.0f, 0x201040FF);
    // Name only refers to an object that has to exist already, here the one made by Loaded; Link
    // brings in a link node along with the member.
    c.Name("m_background", "background").Link("m_memoriesAnimMac", "memories_anim").Link("m_memories02AnimMac", "memories_02_anim");
    // For each traveller: the tail of its name, the number of its particle systems and the
    // suffixes of its emitter dummies. The systems add up to 12.
    const std::tuple<std::string, std::size_t, std::vector<std::string>> travellers[] = {
        {"qtips", 3, {"", "2"}}, {"blue_geo", 1, {""}}, {"teleport", 1, {""}},
        {"explo_rect", 5, {"01", "02", "03", "04", "05"}}, {"jaune_baveux", 2, {""}}};
    for (const auto& [name, systems, dummies] : travellers) {
        const std::string member = "m_traveller_" + name;
        c.Link(member, "traveller_" + name);
        // Counts from 1, as the member names do: qtips has the members m_traveller_qtips_ps01 to
        // ps03, each naming a system of the same number.
        for (std::size_t s = 1; s <= systems; ++s) {
            const std::string system = Two("traveller_" + name + "_ps", s);
            x.Particles(system, false);
            c.Name(Two(member + "_ps", s), system);
        }
        // The suffix is appended to both names: "2" joins m_traveller_qtips_emit_dummy2 to
        // traveller_qtips_dummy2.
        for (const std::string& dummy : dummies)
            c.Link(member + "_emit_dummy" + dummy, "traveller_" + name + "_dummy" + dummy);
    }
    c.Name("m_hotspot_teleport", kSampleHotspotNames[1]);
    c.Variable("m_isDreamworldPuzzleFirstTime", kDreamGroup, "isDreamworldPuzzleFirstTime");
    // The member and the variable have different names here; the saved state goes by the
    // variable's.
    c.Variable("m_isEnteringTheDreamWorld", kDreamGroup, "isLiveActionFinishStartDream");
}

void FinalPartA(SampleNodeContent& c, Extras& x)
{
    c.Behaviour("w4_dreamworld_final_part_a");
    LightGuide(c, x);
    c.Interpolator("m_lightGuideSparkInterpolator", "guide_spark_fade").Interpolator("m_revavoInterpolator", "revavo_fade");
    // The same item name as the dream world's background but another colour. Each node has its own
    // files, so the two don't clash, and SampleVudurirDreamItems lists the name once.
    x.Loaded("background", {0, 8, 0}, 3.0f, 0x100820FF);
    // Stands at y = 2, in front of the background at y = 8, so that it can cover it.
    x.Loaded("white_flash", {0, 2, 0}, 2.0f, 0xFFFFFFFF);
    c.Name("m_background", "background").Name("m_whiteFlashOverlay", "white_flash");
    // The clips must exist in the root under the names used below: revavo_anim.appear needs
    // "appear" in this list.
    x.Root("revavo_anim", {"appear", "loiter"});
    x.Root("viduzi_anim", {"die"});
    x.Root("black_hole_good", {"open"});
    c.Name("m_revavo_anim", "revavo_anim").Name("m_revavo_clip_appear", "revavo_anim.appear");
    c.Name("m_revavo_clip_loiter", "revavo_anim.loiter").Link("m_revavo_body", "revavo_body");
    c.Name("m_viduzi_anim", "viduzi_anim").Name("m_viduzi_clip_die", "viduzi_anim.die");
    c.Name("m_blackHoleGood", "black_hole_good").Name("m_blackHoleGood_clip", "black_hole_good.open");
    c.Link("m_blackHoleBad", "black_hole_bad");
    x.Particles("revavo_core", true);
    x.Particles("viduzi_core", true);
    c.Name("m_revavo_viduzi_core", "revavo_core").Name("m_viduzi_core", "viduzi_core");
    // Members and link nodes both count from 01 to 05, but only the link names have an underscore
    // before the number.
    for (std::size_t i = 1; i <= 5; ++i)
        c.Link(Two("m_swoosh", i), Two("swoosh_", i));
}

void FinalPuzzle(SampleNodeContent& c, Extras& x)
{
    c.Behaviour("w4_final_puzzle");
    // The object count is written twice, as a member and as the vector's size; both come from
    // kPuzzleObjects and must stay equal to the number of items the loop writes.
    c.Lines()
        .F32("m_pitch_offset", kSampleFinalPuzzlePitchOffset)
        .F32("m_depth_distance", kSampleFinalPuzzleDepth)
        .Integer("m_num_puzzle_object", "s32", kPuzzleObjects)
        .Integer("m_puzzle_object_vector.size", "s32", kPuzzleObjects);
    c.Variable("m_final_puzzle_state_variable", "global.state.mainage_general.", "final_puzzle_state");
    for (std::size_t k = 0; k < kPuzzleObjects; ++k) {
        const std::string object = "m_puzzle_object_vector.item[" + std::to_string(k) + "].";
        // Every halo starts at the same spot; the yaw written below is what tells the objects
        // apart.
        x.Loaded("halo_" + std::to_string(k), {0, 6, 0}, 0.6f, 0xFFE08040);
        c.Name(object + "m_halo", "halo_" + std::to_string(k));
        c.Lines()
            .F32(object + "m_yaw", kSampleFinalPuzzleYaws[k])
            .Integer(object + "m_shape_vector.size", "s32", kShapesPerObject);
        for (std::size_t j = 0; j < kShapesPerObject; ++j) {
            // Numbers the icons through all objects: object 3, shape 1 gives 2 * 3 + 1 = 7.
            const std::size_t icon = kShapesPerObject * k + j;
            const std::string shape = object + "m_shape_vector.item[" + std::to_string(j) + "].";
            x.Loaded(SampleFinalPuzzleIcon(icon), {0, 6, 0}, 0.25f, 0x80C0FFFF);
            c.Name(shape + "m_shape_dummy", SampleFinalPuzzleIcon(icon));
            // The saved variables count icons from 1 and pad the number, whereas the object names
            // count from 0 without padding: icon_7 follows icon08_object and icon08_position.
            c.Variable(shape + "m_icon_object_id_variable", kIconGroup, Two("icon", icon + 1, "_object"));
            c.Variable(shape + "m_icon_position_on_object_variable", kIconGroup, Two("icon", icon + 1, "_position"));
        }
    }
}

// One node's two halves, kept together because both the item list and the file output need them.
struct NodeParts {
    SampleNodeContent content;
    Extras extras;
};

NodeParts PartsOf(const std::string& nodeName)
{
    // A name that matches none of the four keeps this content without behaviours and no extras.
    NodeParts parts{ContentFor(nodeName), {}};
    if (nodeName == kSampleMemoriesNode)
        Memories(parts.content, parts.extras, nodeName + ".");
    else if (nodeName == kSampleDreamWorldNode)
        DreamWorld(parts.content, parts.extras);
    else if (nodeName == kSampleFinalPartANode)
        FinalPartA(parts.content, parts.extras);
    else if (nodeName == kSampleFinalPuzzleNode)
        FinalPuzzle(parts.content, parts.extras);
    return parts;
}

}  // namespace

std::string SampleFinalPuzzleIcon(std::size_t i)
{
    // Counts from 0 without padding; the same name serves for the quad's item and for the shape
    // that refers to it.
    return "icon_" + std::to_string(i);
}

SampleMemoryDirection SampleMemoryDirectionOf(std::size_t i)
{
    // The first memory is straight ahead, at distance 2 instead of the ring's 3.
    if (i == 0)
        return {0, 2, 0};
    // Memory 16 is set apart from the ring too, to the side along x and slightly raised.
    if (i == 16)
        return {2, 0, 0.5f};
    // Round the camera, a little above and below the horizon in turn.
    const float angle = static_cast<float>(i) * 2.0f * std::numbers::pi_v<float> / static_cast<float>(kMemoryCount);
    // A ring of radius 3 in steps of 360 / 42, about 8.6 degrees, with even indices at 0.6 and odd
    // ones at -0.4. Memory 10 is at about 86 degrees, near (2.99, 0.22, 0.6); memory 21 is at 180
    // degrees, right behind at (0, -3, -0.4). The results are not unit vectors.
    return {3 * std::sin(angle), 3 * std::cos(angle), i % 2 == 0 ? 0.6f : -0.4f};
}

std::vector<std::string_view> SampleVudurirDreamNodeNames()
{
    return {kSampleMemoriesNode, kSampleDreamWorldNode, kSampleFinalPartANode, kSampleFinalPuzzleNode};
}

std::vector<std::string> SampleVudurirDreamItems()
{
    // The nodes share some item names, such as dream_background.bin, so each name is kept only at
    // its first appearance. The vector holds the order, which the set alone would lose by sorting.
    std::vector<std::string> items;
    std::set<std::string> listed;
    for (std::string_view node : SampleVudurirDreamNodeNames()) {
        NodeParts parts = PartsOf(std::string(node));
        // Extras first, then the content's items, the same order in which
        // AddSampleVudurirDreamNode adds the files. Change one and the other has to follow.
        std::vector<std::string> nodeItems = parts.extras.items;
        for (std::string& item : parts.content.Items())
            nodeItems.push_back(std::move(item));
        // insert copies the name into the set and reports whether it was new; only then is the
        // string moved into the result.
        for (std::string& item : nodeItems)
            if (listed.insert(item).second)
                items.push_back(std::move(item));
    }
    return items;
}

void AddSampleVudurirDreamNode(std::vector<M4BFile>& nodeFiles, const std::string& nodeName)
{
    const std::vector<std::string_view> nodes = SampleVudurirDreamNodeNames();
    // A name outside the four leaves nodeFiles untouched, so the function can be called for any
    // node.
    if (std::find(nodes.begin(), nodes.end(), nodeName) == nodes.end())
        return;
    NodeParts parts = PartsOf(nodeName);
    // The extras go in ahead of the content, so that the objects the behaviours name come before
    // the behaviours' own files.
    for (M4BFile& file : parts.extras.files)
        nodeFiles.push_back(std::move(file));
    parts.content.AddTo(nodeFiles);
}

}  // namespace vt::testkit
