/*
 * Builds the meshes, objects and behaviours of a water ripple, two glows, a billboard and an
 * insect swarm for one node. Small helpers wrap a triangle list and a plain colour into nested
 * records up to a scene node; each such tree becomes a geometry file of its own, which an object
 * file then names by path. Behaviours come last and refer to the objects by resource name. The
 * names in the constants and the behaviour table feed both the item list and the files, which
 * keeps the two in step.
 */
#include "testkit/sample/sample_mesh_effects.h"

#include "core/math/math_matrix.h"
#include "testkit/animation_writer.h"
#include "testkit/effect_record_writer.h"
#include "testkit/mesh_writer.h"
#include "testkit/object_stream_writer.h"
#include "testkit/sample/sample_particles.h"

namespace vt::testkit {

namespace {

// Shared by the effect, mesh and scene node writers and by the external file that wraps them, so
// nested records agree on one version.
constexpr std::int32_t kVersion = 14;
constexpr std::int32_t kInterpolatorTypeId = 14;
constexpr std::int32_t kLightsetTypeId = 20;
constexpr std::int32_t kRootNodeTypeId = 22;
constexpr std::int32_t kHierarchyLoaderTypeId = 24;
constexpr std::string_view kSwell = "swell";
constexpr std::string_view kGlowColour = "glow_colour";
constexpr std::string_view kInsect = "insect";
// Each glow behaviour's member lines, under the key it is made by.
constexpr std::string_view kBehaviours[][2] = {{"airipple", "water_ripple"},
                                               {"aigeometryfader", "fixed_glow_fader"},
                                               {"aigeometryfader", "following_glow_fader"},
                                               {"aibillboardingspherical", "sprite_billboard"},
                                               {"aibugglows", "insect_glows"}};

std::string ObjectItem(std::string_view name) { return "objects/" + std::string(name) + ".bin"; }
std::string GeometryItem(std::string_view name) { return "geometry/" + std::string(name) + ".bin"; }
std::string BehaviourItem(std::string_view key, std::string_view name)
{
    return "ai/" + std::string(key) + "/" + std::string(name) + ".ai";
}

// The same colour goes into the emissive, diffuse and ambient parameters. It is packed with red in
// the highest byte and alpha in the lowest: 0x3070C0FF is red 0x30, green 0x70, blue 0xC0 and full
// alpha.
InlineObject ColourEffect(std::string name, std::uint32_t rgba)
{
    EffectRecord record;
    record.name = std::move(name);
    record.effectTypeId = effect_ids::kUntextured;
    record.parameters = {ColorParameter(effect_ids::kEmissive, rgba), ColorParameter(effect_ids::kDiffuse, rgba),
                         ColorParameter(effect_ids::kAmbient, rgba)};
    return {"ares::Effect", WriteEffectRecord(record, kVersion)};
}

// Nests from the inside out: the triangle list and effect go into a task, the task into a single
// level, the level into the instance. The part names are derived from the given name, so pool
// gives pool_task, pool_lod and pool_instance.
InlineObject Instance(const std::string& name, const TriangleListData& list, InlineObject effect)
{
    RenderTaskData task;
    task.name = name + "_task";
    task.primitive = InlineObject{"ares::IndexedTriangleList", TriangleListRecord(kVersion, list)};
    task.effect = std::move(effect);
    const InlineObject tasks[] = {TaskObject(kVersion, task)};
    const InlineObject levels[] = {LevelObject(kVersion, name + "_lod", tasks)};
    return InstanceObject(kVersion, name + "_instance", true, levels);
}

// A quad of that half size in the x-z plane, facing -Y (the camera).
TriangleListData Quad(std::string name, float half)
{
    TriangleListData quad;
    quad.name = std::move(name);
    quad.positions = {{-half, 0, half}, {-half, 0, -half}, {half, 0, -half}, {half, 0, half}};
    // Both triangles share the diagonal 0 to 2 and wind the same way. With a half size of 1 the
    // edges from corner 0 are (0, 0, -2) and (2, 0, -2), whose cross product is (0, -4, 0);
    // swapping two indices would turn that face away from the camera.
    quad.indices = {0, 1, 2, 0, 2, 3};
    return quad;
}

SceneNodeRecord QuadNode(std::string name, const Vector3& at, float half, std::uint32_t rgba)
{
    SceneNodeRecord node;
    node.name = name;
    // The corners stay centred on the origin and the place goes into the matrix alone, so the
    // node's own origin is the middle of the quad.
    node.matrix = MatValues(MatTranslation(at));
    node.object = Instance(name, Quad(name + "_quad", half), ColourEffect(name + "_colour", rgba));
    return node;
}

// The pool's grid in the x-y plane, 4 by 2 units; each vertex weighs 1 at
// the middle line x = 0, falling to 0 at the sides.
SceneNodeRecord Pool()
{
    // The grid has n + 1 vertices along each side, and their indices are stored in 16 bits: (n +
    // 1) squared may not exceed 65536, which limits n to 255.
    constexpr std::uint32_t n = kSampleWaterCells;
    TriangleListData grid;
    grid.name = "pool_grid";
    std::vector<float> weights;
    for (std::uint32_t j = 0; j <= n; ++j)
        for (std::uint32_t i = 0; i <= n; ++i) {
            // x runs from -2 at i = 0 to 2 at i = n. The weight follows from its distance to the
            // middle: x = 1 or x = -1 gives 0.5, x = 2 gives 0.
            const float x = -2 + 4.0f * static_cast<float>(i) / n;
            grid.positions.push_back({x, -1 + 2.0f * static_cast<float>(j) / n, 0});
            weights.push_back(1 - (x < 0 ? -x : x) / 2);
        }
    for (std::uint32_t j = 0; j < n; ++j)
        for (std::uint32_t i = 0; i < n; ++i) {
            // Vertices are numbered row by row, so the one above is n + 1 further on. With n = 4,
            // the cell i = 1, j = 2 has v = 11 and up = 16, and its triangles are 11, 12, 16 and
            // 16, 12, 17. The inner casts are needed because the sums are ints, which a braced
            // list will not narrow.
            const auto v = static_cast<std::uint16_t>(j * (n + 1) + i);
            const auto up = static_cast<std::uint16_t>(v + n + 1);
            grid.indices.insert(grid.indices.end(), {v, static_cast<std::uint16_t>(v + 1), up, up,
                                                     static_cast<std::uint16_t>(v + 1), static_cast<std::uint16_t>(up + 1)});
        }
    // This is just a view of the floats; the braces in the next statement copy the bytes into the
    // record before the weights go out of scope. There is one weight per vertex, in the order of
    // the positions.
    const auto bytes = std::as_bytes(std::span<const float>(weights));
    grid.userArrays.push_back({96, 1, static_cast<std::uint32_t>(weights.size()), {bytes.begin(), bytes.end()}});
    SceneNodeRecord pool;
    pool.name = "pool";
    pool.matrix = MatValues(MatTranslation(kSampleWaterCentre));
    pool.object = Instance("pool", grid, ColourEffect("pool_colour", 0x3070C0FF));
    // The ripple folds the pool's place into its vertices: the top node
    // holds the pool as its child.
    SceneNodeRecord water;
    water.name = std::string(kSampleWater);
    water.children.push_back(std::move(pool));
    return water;
}

// The insect the swarm copies: a body, the head its glow follows, the glow.
std::vector<std::byte> Insect(const std::string& geometryFile)
{
    RootNodeData root;
    root.name = std::string(kInsect);
    root.form = 1;
    root.hierarchy.name = "insect_top";
    // The object holds the path of its geometry instead of going through a hierarchy loader, which
    // is why the insect gets no loader in AddSampleMeshEffects.
    root.hierarchy.geometryFile = "/node/" + geometryFile;
    return RootNodeRecord(root);
}

SceneNodeRecord InsectGeometry()
{
    // The names head and light must match m_targetNodeName and m_glowNodeName in the lines of
    // insect_glows. Both are children of the body, so their places are relative to it: the head is
    // 0.15 above the body's origin.
    SceneNodeRecord body = QuadNode("body", {-1.5f, 7, 0.5f}, 0.1f, 0x202020FF);
    SceneNodeRecord head;
    head.name = "head";
    head.matrix = MatValues(MatTranslation({0, 0, 0.15f}));
    body.children.push_back(std::move(head));
    body.children.push_back(QuadNode("light", {}, 0.5f, 0xFFFF80FF));
    return body;
}

// The node argument must already end in a dot, since object names are appended directly. A name
// that no earlier branch matches gets the insect glow lines, so a new entry in kBehaviours needs
// its own branch.
MemberLines BehaviourLines(std::string_view name, const std::string& node)
{
    MemberLines lines;
    if (name == "water_ripple") {
        // Modifier 0 uses the weights that Pool stores, so its waves fade towards the sides, and
        // takes its amplitude from the swell interpolator as well. Modifier 1 sets neither. Both
        // have +Z as their normal, which suits a grid in the x-y plane.
        lines.String("m_geometryToRipple", node + std::string(kSampleWater))
            .Integer("m_numModifier", "u32", 2)
            .Bool("isPlanar[0]", true)
            .F32("amplitude[0]", 0.12f)
            .F32("factor[0]", 0.003f)
            .F32("frequency[0]", 2.5f)
            .Bool("useVertexWeight[0]", true)
            .Vec3("vectorNormalToPlane[0]", {0, 0, 1})
            .String("amplitudeInterpolator[0]", node + std::string(kSwell))
            .F32("amplitude[1]", 0.05f)
            .F32("factor[1]", 0.002f)
            .F32("frequency[1]", 3)
            .Vec3("vectorNormalToPlane[1]", {0, 0, 1});
    } else if (name == "fixed_glow_fader" || name == "following_glow_fader") {
        // The two faders share the angles, speeds and blending and differ in their target: the
        // fixed glow has a set pitch and yaw, the other one names the billboard as its target and
        // glow_colour as its interpolator.
        const bool fixed = name == "fixed_glow_fader";
        lines.String("m_destinationGeometryResName", node + std::string(fixed ? kSampleFixedGlow : kSampleFollowingGlow))
            .F32("m_angleMin", 45)
            .F32("m_angleMax", 15)
            .F32("m_exponent", 1.5f)
            .F32("m_speedIn", 0.8f)
            .F32("m_speedOut", 1.5f)
            .F32("m_alphaMin", 0)
            .F32("m_alphaMax", 0.9f)
            .Integer("m_blendModeSrc", "u32", 5)
            .Integer("m_blendModeDest", "u32", 2)
            .Vec3("m_constantIntensity", {1, 0.9f, 0.6f});
        if (fixed)
            lines.F32("m_targetPitch", 10).F32("m_targetYaw", 20);
        else
            lines.String("m_targetObjectResName", node + std::string(kSampleBillboard))
                .String("m_interpolatorResName", node + std::string(kGlowColour));
    } else if (name == "sprite_billboard") {
        lines.String("m_geometry", node + std::string(kSampleBillboard));
    } else {
        // These names refer to the swarm and to the smoke system under the same node. The smoke
        // system is not added by AddSampleMeshEffects, so the node must get it separately.
        lines.String("m_multiActor", node + std::string(kSampleInsects))
            .String("m_glowNodeName", "light")
            .String("m_targetNodeName", "head")
            .F32("m_glowSize", 0.15f)
            .F32("m_glowDistanceFromTarget", 0.3f)
            .String("m_particleSystem", node + std::string(kSampleSmokeSystem));
    }
    return lines;
}

}  // namespace

std::vector<std::string> SampleMeshEffectsItems()
{
    std::vector<std::string> items;
    // What others refer to comes first: the interpolators before the behaviours that use them, and
    // the insect before the swarm that copies it. Geometry files are not listed, as the objects
    // name them by path.
    for (std::string_view object : {kSwell, kGlowColour, kSampleWater, kSampleFixedGlow, kSampleFollowingGlow,
                                    kSampleBillboard, kInsect, kSampleInsects})
        items.push_back(ObjectItem(object));
    for (const auto& [key, name] : kBehaviours)
        items.push_back(BehaviourItem(key, name));
    return items;
}

void AddSampleMeshEffects(std::vector<M4BFile>& nodeFiles, const std::string& nodeName)
{
    const std::string node = nodeName + ".";
    const auto file = [&nodeFiles](std::string name, std::vector<std::byte> bytes) {
        nodeFiles.push_back({std::move(name), std::move(bytes), {}, {}});
    };
    const auto geometry = [&](std::string_view name, const SceneNodeRecord& record) {
        file(GeometryItem(name), ExternalObjectFile(kVersion, "atlas::Node", WriteSceneNodeRecord(record, kVersion)));
    };
    const auto loader = [&](std::string_view name) {
        // The path repeats what the geometry helper used as file name, so a loader needs a
        // geometry call with the same name.
        file(ObjectItem(name), ObjectRecord(kHierarchyLoaderTypeId, HierarchyLoaderRecord("/node/" + GeometryItem(name))));
    };

    InterpolatorData swell;
    // A quarter turn a second closes one turn in four seconds, so 4000 milliseconds hold a whole
    // wave and the loop restarts without a jump.
    swell.duration = 4000;
    swell.loop = true;
    swell.ownNumbers = {"1", "0.25"};  // a wave of amplitude 1, a quarter turn a second
    file(ObjectItem(kSwell), ObjectRecord(kInterpolatorTypeId, InterpolatorObjectRecord(kSwell, 1, 0, swell)));
    LightsetRecord colour;
    colour.name = std::string(kGlowColour);
    colour.r = kSampleGlowColour.x;
    colour.g = kSampleGlowColour.y;
    colour.b = kSampleGlowColour.z;
    file(ObjectItem(kGlowColour), ObjectRecord(kLightsetTypeId, WriteLightsetRecord(colour)));

    geometry(kSampleWater, Pool());
    geometry(kSampleFixedGlow, QuadNode(std::string(kSampleFixedGlow), {-2, 6, 1}, 0.4f, 0xFFE0A0FF));
    geometry(kSampleFollowingGlow, QuadNode(std::string(kSampleFollowingGlow), {2, 6, 1}, 0.4f, 0xFFFFFFFF));
    geometry(kSampleBillboard, QuadNode(std::string(kSampleBillboard), {1, 5, -0.5f}, 0.3f, 0x80FF80FF));
    geometry(kInsect, InsectGeometry());
    // The insect is left out of this loop; its object is the root node written next, and the swarm
    // refers to that by resource name.
    for (std::string_view drawn : {kSampleWater, kSampleFixedGlow, kSampleFollowingGlow, kSampleBillboard})
        loader(drawn);
    file(ObjectItem(kInsect), ObjectRecord(kRootNodeTypeId, Insect(GeometryItem(kInsect))));
    file(ObjectItem(kSampleInsects), ObjectRecord(kInstancedClipGroupTypeId,
                                                  ClipGroupRecord(kSampleInsects, kSampleInsectCount, node + std::string(kInsect))));
    // Walks the same table as SampleMeshEffectsItems. The two faders share a key, so it is the
    // second name that keeps their files apart and selects their lines.
    for (const auto& [key, name] : kBehaviours)
        file(BehaviourItem(key, name), BehaviourLines(name, node).Bytes());
}

}  // namespace vt::testkit
