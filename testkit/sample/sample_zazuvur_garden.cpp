/*
 * Describes five night nodes with the shared SampleNodeContent. ContentOf sets the item prefix,
 * the video and the panel layout, then hands the content to one builder, which opens a behaviour
 * and adds that behaviour's members. The fireflies' node is built in layers: geometry files,
 * models that refer to them, clip groups that refer to the models, and last the behaviours that
 * name groups and clips. These links are plain strings, so both ends of a link are made from the
 * same constant or helper. The item listing and the files both come from ContentOf.
 */
#include "testkit/sample/sample_zazuvur_garden.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "core/math/math_matrix.h"
#include "testkit/animation_writer.h"
#include "testkit/effect_record_writer.h"
#include "testkit/mesh_writer.h"
#include "testkit/object_stream_writer.h"
#include "testkit/sample/sample_meshes.h"
#include "testkit/sample/sample_node_content.h"
#include "testkit/sample/sample_zazuvur_study_garden.h"

namespace vt::testkit {

namespace {

// Goes to each nested record of a geometry file, so the inner records and the file around them
// agree on one version.
constexpr std::int32_t kVersion = 14;
constexpr std::int32_t kRootNodeTypeId = 22;
constexpr std::string_view kGeneral = "global.state.zazuvur_general.";
constexpr std::string_view kFamilyTree = "global.state.family_tree.";
// Serves as object name, model name, geometry name and first part of the clip names, so a rename
// here reaches them all.
constexpr std::string_view kCarrierModel = "firefly_carrier";
constexpr std::string_view kGlowModel = "firefly_glow";
constexpr std::string_view kGlowClip = "glow_pulse";
constexpr float kGlowScale = 0.4f;

using NodeContent = SampleNodeContent;

// Names the file in GeometryFile and the reference to it in Model. For firefly_glow it gives
// geometry/zazuvur_firefly_glow.bin.
std::string GeometryItem(std::string_view name) { return "geometry/zazuvur_" + std::string(name) + ".bin"; }

// A quad of that half size in the x-z plane, facing the start view.
SceneNodeRecord QuadNode(const std::string& name, const Vector3& at, float half, InlineObject effect)
{
    TriangleListData quad;
    quad.name = name + "_quad";
    // The corners run from top left down, across and up again, which is counter-clockwise for a
    // viewer looking along +Y with x to the right. Both triangles keep that winding and share the
    // diagonal from corner 0 to corner 2.
    quad.positions = {{-half, 0, half}, {-half, 0, -half}, {half, 0, -half}, {half, 0, half}};
    quad.indices = {0, 1, 2, 0, 2, 3};
    RenderTaskData task;
    task.name = name + "_task";
    task.primitive = InlineObject{"ares::IndexedTriangleList", TriangleListRecord(kVersion, quad)};
    task.effect = std::move(effect);
    // The records are nested from the inside out: triangles and effect in a task, the task in a
    // level, the level in an instance, the instance in the node. The suffixes keep their names
    // apart.
    const InlineObject tasks[] = {TaskObject(kVersion, task)};
    const InlineObject levels[] = {LevelObject(kVersion, name + "_lod", tasks)};
    SceneNodeRecord node;
    node.name = name;
    // The corners are centred on the origin, so the place comes from this matrix alone.
    node.matrix = MatValues(MatTranslation(at));
    node.object = InstanceObject(kVersion, name + "_instance", true, levels);
    return node;
}

InlineObject ColourEffect(const std::string& name, std::uint32_t rgba)
{
    EffectRecord record;
    record.name = name;
    record.effectTypeId = effect_ids::kUntextured;
    record.parameters = {ColorParameter(effect_ids::kEmissive, rgba), ColorParameter(effect_ids::kDiffuse, rgba),
                         ColorParameter(effect_ids::kAmbient, rgba)};
    return {"ares::Effect", WriteEffectRecord(record, kVersion)};
}

// No parameters are set here: the scale, rotation and speeds of the stages are member lines of the
// lamp's behaviour.
InlineObject TwoStageEffect(const std::string& name)
{
    EffectRecord record;
    record.name = name;
    record.effectTypeId = effect_ids::kMultiStage2;
    return {"ares::Effect", WriteEffectRecord(record, kVersion)};
}

// The carrier: a dark body, the box its glow rides on above it.
SceneNodeRecord CarrierGeometry()
{
    SceneNodeRecord body = QuadNode("carrier_body", {0.5f, 6, 0.5f}, 0.05f, ColourEffect("carrier_colour", 0x202020FF));
    // The box has a name and a matrix but no object, so it only marks a place. Its offset is
    // relative to the body: with the body at z 0.5 it sits at 0.7, which is 0.15 above the quad's
    // top edge.
    SceneNodeRecord box;
    box.name = "firefly_box01";
    box.matrix = MatValues(MatTranslation({0, 0, 0.2f}));
    body.children.push_back(std::move(box));
    return body;
}

std::vector<std::byte> Model(std::string_view name, std::string_view geometry, std::vector<AnimClipData> clips)
{
    RootNodeData root;
    root.name = std::string(name);
    root.form = 1;
    root.hierarchy.name = std::string(name) + "_top";
    // The path must match the name GeometryFile gives the file, so both go through GeometryItem,
    // here with "/node/" in front.
    root.hierarchy.geometryFile = "/node/" + GeometryItem(geometry);
    root.clips = std::move(clips);
    return RootNodeRecord(root);
}

// Only the name and the length in seconds are filled in; the clip gets no movement here.
AnimClipData Clip(std::string name, float seconds)
{
    AnimClipData clip;
    clip.name = std::move(name);
    clip.pack.length = seconds;
    return clip;
}

// The node's `k`th rail, drawn upwards.
NodeContent& Rail(NodeContent& c, std::string_view member, const std::string& name, std::size_t k)
{
    // k sets the rails one unit apart, so the lamp's two rails stand at x -1 and 0 and do not lie
    // on each other.
    const float x = -1.0f + static_cast<float>(k);
    return c.Rail(member, name, SmoothRailPoints({x, 5, -1}, {x, 5, 0}, {0, 0, 0.5f}));
}

M4BFile GeometryFile(std::string_view name, const SceneNodeRecord& record)
{
    return {GeometryItem(name), ExternalObjectFile(kVersion, "atlas::Node", WriteSceneNodeRecord(record, kVersion)), {}, {}};
}

std::vector<std::byte> ClipGroup(const std::string& nodeName, std::string_view group, std::string_view model)
{
    // Both groups take their number of copies from kSampleFireflyCount, which also bounds the clip
    // loops in Fireflies, so copies and flights change together.
    return ObjectRecord(kInstancedClipGroupTypeId,
                        ClipGroupRecord(group, kSampleFireflyCount, nodeName + "." + std::string(model)));
}

void Microscope(NodeContent& c)
{
    c.Behaviour("w1_z04_n110a");
    c.Panel("m_microscope_panel", "microscope_panel").Video("m_microscope_panel_state", "microscope");
    // The frames come from kSampleNightLensFrames, so lens 0, 1 and 2 stand at 12, 24 and 36. They
    // must stay below kSampleGardenVideoFrames.
    for (std::size_t i = 0; i < 3; ++i)
        c.KeyFrame(Indexed("m_microscope_panel_state_kf", i), Numbered("microscope_kf", i), kSampleNightLensFrames[i]);
    c.Panel("m_lever_panel", "lever_panel").Video("m_lever_panel_state", "lever");
    c.KeyFrame("m_lever_panel_state_kf", "lever_kf", 1);
    c.Variable("m_lensState_variable", kGeneral, "microscope_lens_state");
    // The node has two hotspots: the close-up of 114 has none.
    c.Name("m_hotspotTo112", kSampleHotspotNames[0]).Name("m_hotspotTo113", kSampleHotspotNames[1]);
}

void Door(NodeContent& c)
{
    c.Behaviour("w1_z04_n120");
    c.Name("m_hotspotTo130", kSampleHotspotNames[0]).Variable("m_doorOpen_variable", kGeneral, "z04_n120_door_open");
    for (std::size_t i = 0; i < 2; ++i)
        c.Panel(Indexed("m_door_panel", i), Numbered("leaf_panel", i)).Video(Indexed("m_door_panel_state", i), Numbered("leaf", i));
}

void Fireflies(NodeContent& c, const std::string& nodeName)
{
    c.File(GeometryFile(kCarrierModel, CarrierGeometry()));
    c.File(GeometryFile(kGlowModel, QuadNode("glow_light", {}, 0.1f, ColourEffect("glow_colour", 0xFFFF60FF))));
    std::vector<AnimClipData> flights;
    // Adds a pair of clips per firefly. The flights in last 4, 5 and 6 seconds, so the fireflies
    // do not all take equally long to arrive, while each flight out lasts 3.
    for (std::size_t i = 0; i < kSampleFireflyCount; ++i) {
        flights.push_back(Clip(Numbered("fly_in", i), 4.0f + static_cast<float>(i)));
        flights.push_back(Clip(Numbered("fly_out", i), 3));
    }
    // The models are added before a behaviour is opened and without a member name: the behaviour
    // reaches them through the clip groups and the clip names.
    c.Object(std::string(kCarrierModel), ObjectRecord(kRootNodeTypeId, Model(kCarrierModel, kCarrierModel, flights)));
    c.Object(std::string(kGlowModel),
             ObjectRecord(kRootNodeTypeId, Model(kGlowModel, kGlowModel, {Clip(std::string(kGlowClip), 1.5f)})));

    c.Behaviour("w1_z04_n122");
    c.Panel("m_door_panel", "door_panel").Video("m_door_panel_state", "door");
    c.KeyFrame("m_door_panel_state_kf_open", "door_open_kf", kSampleGardenDoorOpenFrame);
    c.Variable("m_butterflysOut_variable", kGeneral, "butterflys_out");
    Rail(c, "m_rail", "door_rail", 0).Link("m_railHotspot", "door_way");
    c.Object("m_multiActor", std::string(kSampleFireflyCarriers), ClipGroup(nodeName, kSampleFireflyCarriers, kCarrierModel));
    c.Object("m_multiActorLuci", std::string(kSampleFireflyGlows), ClipGroup(nodeName, kSampleFireflyGlows, kGlowModel));
    // A clip is named by its model, a dot and its own name, here firefly_glow.glow_pulse. The
    // names here and in the loop below must be the ones given to Clip above.
    c.Name("m_clip", std::string(kGlowModel) + "." + std::string(kGlowClip));
    for (std::size_t i = 0; i < kSampleFireflyCount; ++i)
        c.Name(Indexed("m_clip_fly_in", i), std::string(kCarrierModel) + "." + Numbered("fly_in", i))
            .Name(Indexed("m_clip_fly_out", i), std::string(kCarrierModel) + "." + Numbered("fly_out", i));
    c.Lines().F32("m_luci_scaling_factor", kGlowScale);
    // Refers to the behaviour opened below; the shared constant ties the two together.
    c.Name("m_glowAi", kSampleFireflyGlowAi);

    // The glows' behaviour draws none of them as sprites here: it only takes
    // the fireflies' layer group.
    c.Behaviour("aibugglows", kSampleFireflyGlowAi);
    c.Name("m_multiActor", kSampleFireflyGlows);
}

void ProjectorLamp(NodeContent& c)
{
    c.Behaviour("w1_z04_n130");
    c.Panel("m_lamp_panel", "lamp_panel").Video("m_lamp_panel_state", "lamp");
    c.Panel("m_button_panel", "button_panel").Video("m_button_panel_state", "button");
    Rail(c, "m_lampRail", "lamp_rail", 0);
    Rail(c, "m_lampRail2", "lamp_rail_2", 1).Link("m_lampHotspot2", "lamp_way");
    c.Variable("m_lampPosition_variable", kFamilyTree, "lamp_position")
        .Variable("m_lampIsOn_variable", kFamilyTree, "lamp_is_on")
        .Variable("m_lampPitch_variable", kFamilyTree, "lamp_pitch")
        .Variable("m_lampYaw_variable", kFamilyTree, "lamp_yaw");
    // The part after "shared.sound." must be a name that SampleZazuvurGardenSounds returns for
    // this node, so both use kSampleLampLightSound.
    c.Lines().String("m_soundLight", "shared.sound." + std::string(kSampleLampLightSound));
    c.Link("m_volumetricLight", "cone_place");
    c.Geometry("m_volumetricLightEffect", std::string(kSampleLampCone),
               GeometryFile(kSampleLampCone, QuadNode(std::string(kSampleLampCone), {1.5f, 6, 0}, 0.5f,
                                                      TwoStageEffect("cone_stages"))));
    c.Lines()
        .F32("m_stage0Scale", 2)
        .F32("m_stage0Rotation", 30)
        .Vec2("m_stage0Speed", {0.05f, -0.02f})
        .Vec2("m_stage1Speed", {-0.03f, 0.04f})
        .F32("m_projectionPitch", -20)
        .F32("m_projectionYaw", 35)
        .F32("m_scale", 1.5f);
}

// Names the same lamp variables as ProjectorLamp except the position, and adds no objects of its
// own.
void BesideLamp(NodeContent& c)
{
    c.Behaviour("w1_z04_n131");
    c.Variable("m_lampIsOn_variable", kFamilyTree, "lamp_is_on")
        .Variable("m_lampPitch_variable", kFamilyTree, "lamp_pitch")
        .Variable("m_lampYaw_variable", kFamilyTree, "lamp_yaw");
}

// The last layout number is the largest possible row length, which keeps the panels from wrapping
// into a second row. A name matching none of the first four nodes gets the content of BesideLamp,
// so callers check the name first.
NodeContent ContentOf(const std::string& nodeName)
{
    // A row of panels below the power puzzle's, in front of the start view.
    NodeContent c(nodeName, {"zazuvur_garden_", "zazuvur_garden", kSampleGardenVideoFrames,
                             {-2.5f, 0.9f, -1.0f, 0.0f, std::numeric_limits<std::size_t>::max()}});
    if (nodeName == kSampleNightPuzzleNode)
        Microscope(c);
    else if (nodeName == kSampleGardenDoorNode)
        Door(c);
    else if (nodeName == kSampleFirefliesNode)
        Fireflies(c, nodeName);
    else if (nodeName == kSampleProjectorLampNode)
        ProjectorLamp(c);
    else
        BesideLamp(c);
    return c;
}

}  // namespace

std::vector<std::string_view> SampleZazuvurGardenNodeNames()
{
    return {kSampleNightPuzzleNode, kSampleGardenDoorNode, kSampleFirefliesNode, kSampleProjectorLampNode,
            kSampleBesideLampNode};
}

std::vector<std::string> SampleZazuvurGardenItems()
{
    return ItemsOfSampleNodes(SampleZazuvurGardenNodeNames(), ContentOf);
}

void AddSampleZazuvurGarden(std::vector<M4BFile>& nodeFiles, const std::string& nodeName)
{
    const std::vector<std::string_view> nodes = SampleZazuvurGardenNodeNames();
    // The check has to come first, since ContentOf makes content for any name.
    if (std::find(nodes.begin(), nodes.end(), nodeName) != nodes.end())
        ContentOf(nodeName).AddTo(nodeFiles);
}

// The name is returned without the "shared.sound." that the behaviour's line puts in front. The
// other nodes get an empty list.
std::vector<std::string> SampleZazuvurGardenSounds(std::string_view nodeName)
{
    if (nodeName == kSampleProjectorLampNode)
        return {std::string(kSampleLampLightSound)};
    return {};
}

}  // namespace vt::testkit
