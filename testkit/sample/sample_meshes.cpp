#include "testkit/sample/sample_meshes.h"

#include <cmath>

#include "core/math/math_quaternion.h"
#include "testkit/animation_writer.h"
#include "testkit/effect_record_writer.h"
#include "testkit/image_writer.h"
#include "testkit/mesh_writer.h"
#include "testkit/object_stream_writer.h"

namespace vt::testkit {

namespace {

constexpr std::int32_t kSampleVersion = 14;
// Colours of the effect records: red in the top byte, alpha in the low one.
constexpr std::uint32_t kOpaqueBlack = 0x000000FF;

std::vector<std::byte> SampleTexture()
{
    // A 2 x 2 picture: red, green over blue, white.
    TgaPicture picture;
    picture.width = 2;
    picture.height = 2;
    picture.pixels = {TgaBgra(0, 0, 255), TgaBgra(0, 255, 0), TgaBgra(255, 0, 0), TgaBgra(255, 255, 255)};
    return WriteTga(picture);
}

InlineObject EffectObject(EffectRecord record) { return {"ares::Effect", WriteEffectRecord(record, kSampleVersion)}; }

InlineObject ColourEffect(std::string name, std::uint32_t rgba)
{
    EffectRecord record;
    record.name = std::move(name);
    record.effectTypeId = effect_ids::kUntextured;
    // The materials start out emissive white: black lets the light show.
    record.parameters = {ColorParameter(effect_ids::kEmissive, kOpaqueBlack), ColorParameter(effect_ids::kDiffuse, rgba),
                         ColorParameter(effect_ids::kAmbient, rgba)};
    return EffectObject(std::move(record));
}

// A node holding a light that gives ambient light only: surfaces without
// normals show their ambient colour under it.
SceneNodeRecord FillLightNode()
{
    SceneNodeRecord fill;
    fill.name = "fill";
    LightData light;
    light.name = "fill_light";
    light.ambient = {1, 1, 1, 1};
    light.diffuse = {0, 0, 0, 0};
    fill.object = InlineObject{"atlas::Light", SceneLightRecord("fill", light)};
    return fill;
}

InlineObject TriangleListObject(const TriangleListData& list)
{
    return {"ares::IndexedTriangleList", TriangleListRecord(kSampleVersion, list)};
}

M4BFile GeometryFile(std::string_view path, const SceneNodeRecord& node)
{
    return {std::string(path), ExternalObjectFile(kSampleVersion, "atlas::Node", WriteSceneNodeRecord(node, kSampleVersion)),
            {}, {}};
}

InlineObject SingleTaskInstance(std::string name, InlineObject primitive, InlineObject effect)
{
    RenderTaskData task;
    task.name = name + "_task";
    task.primitive = std::move(primitive);
    task.effect = std::move(effect);
    const InlineObject tasks[] = {TaskObject(kSampleVersion, task)};
    const InlineObject levels[] = {LevelObject(kSampleVersion, name + "_lod", tasks)};
    return InstanceObject(kSampleVersion, name + "_instance", true, levels);
}

// A textured quad facing +Z, lit by a directional light along -Z.
SceneNodeRecord LitMesh()
{
    TriangleListData quad;
    quad.name = "lit_quad";
    quad.positions = {{-1, 1, 0}, {-1, -1, 0}, {1, -1, 0}, {1, 1, 0}};
    quad.normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    quad.indices = {0, 1, 2, 0, 2, 3};
    quad.texCoords = {{0, {{0, 1}, {0, 0}, {1, 0}, {1, 1}}}};

    EffectRecord effect;
    effect.name = "lit_textured";
    effect.effectTypeId = effect_ids::kMultiStage1;
    effect.parameters = {
        TextureParameter(effect_ids::Stage(0, effect_ids::StageField::Texture), {"checker", "TGA", 0, SampleTexture(), {}},
                         kSampleVersion),
        // Point filtering (1): each quarter of the quad one texel.
        EnumParameter(effect_ids::Stage(0, effect_ids::StageField::Filter), 1),
        FlagParameter(effect_ids::kLighting, 1),
        ColorParameter(effect_ids::kEmissive, kOpaqueBlack),
        ColorParameter(effect_ids::kAmbient, kOpaqueBlack),
        ColorParameter(effect_ids::kDiffuse, 0xFFFFFFFF),
    };

    SceneNodeRecord node;
    node.name = "lit_mesh";
    node.object = SingleTaskInstance("lit_mesh", TriangleListObject(quad), EffectObject(std::move(effect)));
    SceneNodeRecord sun;
    sun.name = "sun";
    LightData light;
    light.name = "sun_light";
    // The light's -Z axis points down the view: its matrix is the identity.
    sun.object = InlineObject{"atlas::Light", SceneLightRecord("sun", light)};
    node.children.push_back(std::move(sun));
    return node;
}

// A strip of two quads along +Y: the lower pair of rows follows the base
// bone, the top row the tip bone, the middle row both by half.
SceneNodeRecord SkinnedMesh()
{
    TriangleListData strip;
    strip.name = "skinned_strip";
    strip.positions = {{-0.25f, 0, 0}, {0.25f, 0, 0}, {-0.25f, 1, 0}, {0.25f, 1, 0}, {-0.25f, 2, 0}, {0.25f, 2, 0}};
    strip.indices = {2, 0, 1, 2, 1, 3, 4, 2, 3, 4, 3, 5};
    strip.blendIndices = {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 1, 0, 0}, {0, 1, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}};
    // The first byte weighs the first index; the fourth bone index takes the
    // rest (here index 0, so a weight of 255 gives the first bone alone).
    strip.blendWeights = {{255, 0, 0, 0}, {255, 0, 0, 0}, {128, 127, 0, 0}, {128, 127, 0, 0}, {255, 0, 0, 0},
                          {255, 0, 0, 0}};
    // The tip bone sits one unit up: its offset takes the mesh there.
    strip.bones = {{std::string(kSampleBoneNames[0]), kIdentityMatrix},
                   {std::string(kSampleBoneNames[1]), MatTranslation({0, -1, 0})}};

    SceneNodeRecord node;
    node.name = "skinned_mesh";
    node.object = SingleTaskInstance("skinned_mesh", TriangleListObject(strip), ColourEffect("skin", 0x30C030FF));
    node.children.push_back(FillLightNode());
    return node;
}

// Two quads side by side, each a render task of its own material.
SceneNodeRecord TwoMaterialMesh()
{
    auto half = [](std::string name, float x0) {
        TriangleListData quad;
        quad.name = std::move(name);
        quad.positions = {{x0, 1, 0}, {x0, -1, 0}, {x0 + 1, -1, 0}, {x0 + 1, 1, 0}};
        quad.indices = {0, 1, 2, 0, 2, 3};
        return TriangleListObject(quad);
    };
    RenderTaskData left;
    left.name = "left_task";
    left.primitive = half("left_half", -1);
    left.effect = ColourEffect("red", 0xFF0000FF);
    RenderTaskData right;
    right.name = "right_task";
    right.primitive = half("right_half", 0);
    right.effect = ColourEffect("blue", 0x0000FFFF);
    const InlineObject tasks[] = {TaskObject(kSampleVersion, left), TaskObject(kSampleVersion, right)};
    const InlineObject levels[] = {LevelObject(kSampleVersion, "two_material_lod", tasks)};
    SceneNodeRecord node;
    node.name = "two_material_mesh";
    node.object = InstanceObject(kSampleVersion, "two_material_instance", true, levels);
    node.children.push_back(FillLightNode());
    return node;
}

// A quad of one translucent colour facing +Z, its blend taking the colour's
// alpha.
SceneNodeRecord HotspotQuad(std::string name)
{
    TriangleListData quad;
    quad.name = name + "_quad";
    quad.positions = {{-0.75f, 0.5f, 0}, {-0.75f, -0.5f, 0}, {0.75f, -0.5f, 0}, {0.75f, 0.5f, 0}};
    quad.indices = {0, 1, 2, 0, 2, 3};
    EffectRecord effect;
    effect.name = name + "_glow";
    effect.effectTypeId = effect_ids::kUntextured;
    // The blend factors as the records store them: one less than the device's.
    constexpr std::uint32_t kSourceAlpha = 4, kInverseSourceAlpha = 5;
    effect.parameters = {ColorParameter(effect_ids::kEmissive, kOpaqueBlack),
                         ColorParameter(effect_ids::kDiffuse, kSampleHotspotColour),
                         ColorParameter(effect_ids::kAmbient, kSampleHotspotColour),
                         EnumParameter(effect_ids::kSrcBlend, kSourceAlpha),
                         EnumParameter(effect_ids::kDestBlend, kInverseSourceAlpha)};
    SceneNodeRecord node;
    node.name = std::move(name);
    node.object = SingleTaskInstance(node.name, TriangleListObject(quad), EffectObject(std::move(effect)));
    node.children.push_back(FillLightNode());
    return node;
}

// The root node whose frame carries the skinned strip and whose bones the
// strip follows, with one looping clip that swings the tip a quarter turn
// about Z and back in two seconds, playing from the first frame on.
std::vector<std::byte> Skeleton()
{
    AnimatedTransformData tip;
    tip.name = "tip_transform";
    tip.position = {0, 1, 0};
    tip.rotationName = "bone_tip_rot";

    // The root node renames the top node of its hierarchy: the bones hang
    // below a frame node, which places the strip.
    RootNodeData root;
    root.name = std::string(kSampleSkeleton);
    root.form = 1;
    root.hierarchy.name = "frame";
    root.hierarchy.local = SampleMeshPlacement(1);
    root.hierarchy.geometryFile = "/node/" + std::string(kSampleSkinnedMeshFile);
    HierarchyNodeData baseNode;
    baseNode.name = std::string(kSampleBoneNames[0]);
    HierarchyNodeData tipNode;
    tipNode.name = std::string(kSampleBoneNames[1]);
    tipNode.local = MatTranslation({0, 1, 0});
    tipNode.animated = tip;
    baseNode.children.push_back(std::move(tipNode));
    root.hierarchy.children.push_back(std::move(baseNode));

    const Quaternion turned = QuatFromAxisAngle({0, 0, 1}, static_cast<float>(std::acos(-1.0) / 2));
    AnimTrackData track;
    track.code = 6;
    track.name = "bone_tip_rot";
    track.keys = {{0, {0, 0, 0, 1}, {}, {}, 0, 0},
                  {1, {turned.x, turned.y, turned.z, turned.w}, {}, {}, 0, 0},
                  {2, {0, 0, 0, 1}, {}, {}, 0, 0}};
    AnimClipData clip;
    clip.name = std::string(kSampleClipName);
    clip.loop = true;
    clip.pack.length = 2;
    clip.pack.tracks.push_back(std::move(track));
    root.clips.push_back(std::move(clip));
    root.startClip = std::string(kSampleClipName);
    return RootNodeRecord(root);
}

// The zone's hierarchy the link node brings in: the lit quad on its top node.
std::vector<std::byte> ZoneRoot()
{
    RootNodeData root;
    root.name = std::string(kSampleZone);
    root.form = 1;
    root.hierarchy.name = std::string(kSampleZone) + "_top";
    root.hierarchy.geometryFile = "/node/" + std::string(kSampleLitMeshFile);
    return RootNodeRecord(root);
}

// The hotspots' archive: one item per hotspot, each an "atlas::Node".
M4BFolder HotspotArchive()
{
    M4BFolder archive;
    for (std::size_t i = 0; i < kSampleHotspotNames.size(); ++i) {
        SceneNodeRecord node = HotspotQuad(std::string(kSampleHotspotNames[i]));
        node.matrix = MatValues(SampleMeshPlacement(3 + i));
        archive.AddFile(std::string(kHotspotItemFolder) + "/" + std::string(kSampleHotspotNames[i]) + ".bin",
                        HotspotItem(kSampleVersion, "atlas::Node", WriteSceneNodeRecord(node, kSampleVersion)));
    }
    return archive;
}

std::string Resource(std::string_view path)
{
    std::string resource = "/node/" + std::string(path);
    if (resource.ends_with(".bin"))
        resource.resize(resource.size() - 4);
    return resource;
}

}  // namespace

SampleMeshes AddSampleMeshes(std::vector<M4BFile>& nodeFiles, std::string_view nodeName)
{
    constexpr std::int32_t kRootNodeTypeId = 22;
    constexpr std::int32_t kLinkNodeTypeId = 12;
    constexpr std::int32_t kHotspotHierarchyTypeId = 13;
    constexpr std::int32_t kHierarchyLoaderTypeId = 24;
    const std::string node(nodeName);
    SampleMeshes meshes;

    nodeFiles.push_back(GeometryFile(kSampleLitMeshFile, LitMesh()));
    nodeFiles.push_back(GeometryFile(kSampleSkinnedMeshFile, SkinnedMesh()));
    SceneNodeRecord twoMaterials = TwoMaterialMesh();
    twoMaterials.matrix = MatValues(SampleMeshPlacement(2));
    nodeFiles.push_back(GeometryFile(kSampleTwoMaterialMeshFile, twoMaterials));
    nodeFiles.push_back({"notshared/" + std::string(kSampleZone) + "/root.bin", ObjectRecord(kRootNodeTypeId, ZoneRoot()),
                         {}, {}});
    nodeFiles.push_back({std::string(kSampleHotspotArchive), WriteFolderTableArchive(HotspotArchive()), {}, {}});

    const auto object = [&](std::string_view name, std::int32_t typeId, std::vector<std::byte> record) {
        const std::string file = "objects/" + std::string(name) + ".bin";
        nodeFiles.push_back({file, ObjectRecord(typeId, record), {}, {}});
        meshes.objects.push_back(Resource(file));
    };
    object(kSampleSkeleton, kRootNodeTypeId, Skeleton());
    object(kSampleSkeletonCopies, kInstancedClipGroupTypeId,
           ClipGroupRecord(kSampleSkeletonCopies, 2, node + "." + std::string(kSampleSkeleton)));
    object(kSampleZoneLink, kLinkNodeTypeId, LinkNodeRecord(kSampleZoneLink, kSampleZone, SampleMeshPlacement(0)));
    object(kSampleLinkCopies, kLinkClipGroupTypeId,
           ClipGroupRecord(kSampleLinkCopies, 2, node + "." + std::string(kSampleZoneLink)));
    object(kSampleLoadedMesh, kHierarchyLoaderTypeId,
           HierarchyLoaderRecord("/node/" + std::string(kSampleTwoMaterialMeshFile)));
    object(kSampleHotspots, kHotspotHierarchyTypeId,
           HotspotHierarchyRecord("/node/" + std::string(kSampleHotspotArchive)));
    return meshes;
}

M4BFile SampleTwoMaterialGeometry(std::string_view path, std::string_view nodeName, const Matrix& matrix)
{
    SceneNodeRecord node = TwoMaterialMesh();
    node.name = std::string(nodeName);
    node.matrix = MatValues(matrix);
    return GeometryFile(path, node);
}

Matrix SampleMeshPlacement(std::size_t index)
{
    // Local x stays x, local y (up in the geometry) becomes +Z, local +Z (the
    // quads' front) faces the camera at the origin.
    constexpr float kAhead = 6;
    const Vector3 at[] = {{-3, kAhead, -1}, {3, kAhead, -2.5f}, {0, kAhead, -1.5f}, {-3, kAhead, 1.2f}, {3, kAhead, 1.2f}};
    const Vector3& p = at[index < std::size(at) ? index : 0];
    return MatMake(1, 0, 0, 0,   //
                   0, 0, 1, 0,   //
                   0, -1, 0, 0,  //
                   p.x, p.y, p.z, 1);
}

}  // namespace vt::testkit
