#include "testkit/sample/sample_zazuvur_garden.h"

#include <set>
#include <utility>

#include "core/math/math_matrix.h"
#include "core/object/value.h"
#include "testkit/animation_writer.h"
#include "testkit/effect_record_writer.h"
#include "testkit/mesh_writer.h"
#include "testkit/object_stream_writer.h"
#include "testkit/sample/sample_meshes.h"
#include "testkit/sample/sample_node_content.h"
#include "testkit/sample/sample_zazuvur_study_garden.h"
#include "testkit/video_writer.h"

namespace vt::testkit {

namespace {

constexpr std::uint32_t kVideoFps = 15;
constexpr std::int32_t kVersion = 14;
constexpr std::int32_t kLinkNodeTypeId = 12;
constexpr std::int32_t kRootNodeTypeId = 22;
constexpr std::int32_t kHierarchyLoaderTypeId = 24;
constexpr std::int32_t kRailTypeId = 31;
constexpr std::int32_t kStateVariableTypeId = 40;
constexpr std::string_view kVideoFile = "zazuvur_garden.bik";
constexpr std::string_view kGeneral = "global.state.zazuvur_general.";
constexpr std::string_view kFamilyTree = "global.state.family_tree.";
constexpr std::string_view kCarrierModel = "firefly_carrier";
constexpr std::string_view kGlowModel = "firefly_glow";
constexpr std::string_view kGlowClip = "glow_pulse";
constexpr float kGlowScale = 0.4f;

std::string ItemOf(std::string_view name) { return "zazuvur_garden_" + std::string(name) + ".bin"; }
std::string GeometryItem(std::string_view name) { return "geometry/zazuvur_" + std::string(name) + ".bin"; }
std::string BehaviourItem(std::string_view key, std::string_view name)
{
    return "ai/" + std::string(key) + "/" + std::string(name) + ".ai";
}
struct Behaviour {
    std::string key;
    std::string name;
    MemberLines lines;
};

struct NodeContent {
    std::vector<std::string> videos;
    std::vector<std::string> panels;
    std::vector<std::string> rails;
    std::vector<std::string> links;
    std::vector<std::pair<std::string, std::uint32_t>> frames;
    bool fireflies = false;
    bool cone = false;
    std::vector<Behaviour> behaviours;
};

class ContentWriter {
public:
    ContentWriter(NodeContent& content, std::string_view node, std::string_view key, std::string_view name = {})
        : m_c(content), m_node(std::string(node) + ".")
    {
        m_c.behaviours.push_back({std::string(key), std::string(name.empty() ? key : name), MemberLines()});
    }
    ContentWriter& Video(std::string_view member, std::string name) { return Add(member, m_c.videos, std::move(name)); }
    ContentWriter& Panel(std::string_view member, std::string name) { return Add(member, m_c.panels, std::move(name)); }
    ContentWriter& Rail(std::string_view member, std::string name) { return Add(member, m_c.rails, std::move(name)); }
    ContentWriter& Link(std::string_view member, std::string name) { return Add(member, m_c.links, std::move(name)); }
    ContentWriter& Frame(std::string_view member, std::string name, std::uint32_t frame)
    {
        Refer(member, name);
        m_c.frames.push_back({std::move(name), frame});
        return *this;
    }
    // An object of the node made otherwise.
    ContentWriter& Refer(std::string_view member, std::string_view object)
    {
        Lines().String(member, m_node + std::string(object));
        return *this;
    }
    ContentWriter& State(std::string_view member, std::string_view group, std::string_view name)
    {
        Lines().String(member, std::string(group) + std::string(name));
        return *this;
    }
    MemberLines& Lines() { return m_c.behaviours.back().lines; }

private:
    ContentWriter& Add(std::string_view member, std::vector<std::string>& into, std::string name)
    {
        Refer(member, name);
        into.push_back(std::move(name));
        return *this;
    }

    NodeContent& m_c;
    std::string m_node;
};

void Microscope(NodeContent& c)
{
    ContentWriter w(c, kSampleNightPuzzleNode, "w1_z04_n110a");
    w.Panel("m_microscope_panel", "microscope_panel").Video("m_microscope_panel_state", "microscope");
    for (std::size_t i = 0; i < 3; ++i)
        w.Frame(Indexed("m_microscope_panel_state_kf", i), Numbered("microscope_kf", i), kSampleNightLensFrames[i]);
    w.Panel("m_lever_panel", "lever_panel").Video("m_lever_panel_state", "lever");
    w.Frame("m_lever_panel_state_kf", "lever_kf", 1);
    w.State("m_lensState_variable", kGeneral, "microscope_lens_state");
    // The node has two hotspots: the close-up of 114 has none.
    w.Refer("m_hotspotTo112", kSampleHotspotNames[0]).Refer("m_hotspotTo113", kSampleHotspotNames[1]);
}

void Door(NodeContent& c)
{
    ContentWriter w(c, kSampleGardenDoorNode, "w1_z04_n120");
    w.Refer("m_hotspotTo130", kSampleHotspotNames[0]).State("m_doorOpen_variable", kGeneral, "z04_n120_door_open");
    for (std::size_t i = 0; i < 2; ++i)
        w.Panel(Indexed("m_door_panel", i), Numbered("leaf_panel", i)).Video(Indexed("m_door_panel_state", i), Numbered("leaf", i));
}

void Fireflies(NodeContent& c)
{
    c.fireflies = true;
    ContentWriter w(c, kSampleFirefliesNode, "w1_z04_n122");
    w.Panel("m_door_panel", "door_panel").Video("m_door_panel_state", "door");
    w.Frame("m_door_panel_state_kf_open", "door_open_kf", kSampleGardenDoorOpenFrame);
    w.State("m_butterflysOut_variable", kGeneral, "butterflys_out");
    w.Rail("m_rail", "door_rail").Link("m_railHotspot", "door_way");
    w.Refer("m_multiActor", kSampleFireflyCarriers).Refer("m_multiActorLuci", kSampleFireflyGlows);
    w.Refer("m_clip", std::string(kGlowModel) + "." + std::string(kGlowClip));
    for (std::size_t i = 0; i < kSampleFireflyCount; ++i)
        w.Refer(Indexed("m_clip_fly_in", i), std::string(kCarrierModel) + "." + Numbered("fly_in", i))
            .Refer(Indexed("m_clip_fly_out", i), std::string(kCarrierModel) + "." + Numbered("fly_out", i));
    w.Lines().F32("m_luci_scaling_factor", kGlowScale);
    w.Refer("m_glowAi", kSampleFireflyGlowAi);

    // The glows' behaviour draws none of them as sprites here: it only takes
    // the fireflies' layer group.
    ContentWriter glows(c, kSampleFirefliesNode, "aibugglows", kSampleFireflyGlowAi);
    glows.Refer("m_multiActor", kSampleFireflyGlows);
}

void ProjectorLamp(NodeContent& c)
{
    c.cone = true;
    ContentWriter w(c, kSampleProjectorLampNode, "w1_z04_n130");
    w.Panel("m_lamp_panel", "lamp_panel").Video("m_lamp_panel_state", "lamp");
    w.Panel("m_button_panel", "button_panel").Video("m_button_panel_state", "button");
    w.Rail("m_lampRail", "lamp_rail").Rail("m_lampRail2", "lamp_rail_2").Link("m_lampHotspot2", "lamp_way");
    w.State("m_lampPosition_variable", kFamilyTree, "lamp_position")
        .State("m_lampIsOn_variable", kFamilyTree, "lamp_is_on")
        .State("m_lampPitch_variable", kFamilyTree, "lamp_pitch")
        .State("m_lampYaw_variable", kFamilyTree, "lamp_yaw");
    w.Lines().String("m_soundLight", "shared.sound." + std::string(kSampleLampLightSound));
    w.Link("m_volumetricLight", "cone_place").Refer("m_volumetricLightEffect", kSampleLampCone);
    w.Lines()
        .F32("m_stage0Scale", 2)
        .F32("m_stage0Rotation", 30)
        .Vec2("m_stage0Speed", {0.05f, -0.02f})
        .Vec2("m_stage1Speed", {-0.03f, 0.04f})
        .F32("m_projectionPitch", -20)
        .F32("m_projectionYaw", 35)
        .F32("m_scale", 1.5f);
}

void BesideLamp(NodeContent& c)
{
    ContentWriter w(c, kSampleBesideLampNode, "w1_z04_n131");
    w.State("m_lampIsOn_variable", kFamilyTree, "lamp_is_on")
        .State("m_lampPitch_variable", kFamilyTree, "lamp_pitch")
        .State("m_lampYaw_variable", kFamilyTree, "lamp_yaw");
}

NodeContent ContentOf(std::string_view nodeName)
{
    NodeContent c;
    if (nodeName == kSampleNightPuzzleNode)
        Microscope(c);
    else if (nodeName == kSampleGardenDoorNode)
        Door(c);
    else if (nodeName == kSampleFirefliesNode)
        Fireflies(c);
    else if (nodeName == kSampleProjectorLampNode)
        ProjectorLamp(c);
    else if (nodeName == kSampleBesideLampNode)
        BesideLamp(c);
    return c;
}

std::vector<std::string> FireflyObjects()
{
    return {std::string(kCarrierModel), std::string(kGlowModel), std::string(kSampleFireflyCarriers),
            std::string(kSampleFireflyGlows)};
}

std::vector<std::string> ItemsOf(std::string_view nodeName)
{
    const NodeContent c = ContentOf(nodeName);
    std::vector<std::string> items;
    for (const auto* names : {&c.videos, &c.panels, &c.rails, &c.links})
        for (const std::string& name : *names)
            items.push_back(ItemOf(name));
    for (const auto& [name, frame] : c.frames)
        items.push_back(ItemOf(name));
    if (c.fireflies)
        for (const std::string& name : FireflyObjects())
            items.push_back(ItemOf(name));
    if (c.cone)
        items.push_back(ItemOf(kSampleLampCone));
    for (const Behaviour& b : c.behaviours)
        items.push_back(BehaviourItem(b.key, b.name));
    return items;
}

MatrixValues ValuesOf(const Matrix& m)
{
    MatrixValues values{};
    for (std::size_t r = 0; r < 4; ++r)
        for (std::size_t col = 0; col < 4; ++col)
            values[r * 4 + col] = m.m[r][col];
    return values;
}

// A quad of that half size in the x-z plane, facing the start view.
SceneNodeRecord QuadNode(const std::string& name, const Vector3& at, float half, InlineObject effect)
{
    TriangleListData quad;
    quad.name = name + "_quad";
    quad.positions = {{-half, 0, half}, {-half, 0, -half}, {half, 0, -half}, {half, 0, half}};
    quad.indices = {0, 1, 2, 0, 2, 3};
    RenderTaskData task;
    task.name = name + "_task";
    task.primitive = InlineObject{"ares::IndexedTriangleList", TriangleListRecord(kVersion, quad)};
    task.effect = std::move(effect);
    const InlineObject tasks[] = {TaskObject(kVersion, task)};
    const InlineObject levels[] = {LevelObject(kVersion, name + "_lod", tasks)};
    SceneNodeRecord node;
    node.name = name;
    node.matrix = ValuesOf(MatTranslation(at));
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
    SceneNodeRecord box;
    box.name = "firefly_box01";
    box.matrix = ValuesOf(MatTranslation({0, 0, 0.2f}));
    body.children.push_back(std::move(box));
    return body;
}

std::vector<std::byte> Model(std::string_view name, std::string_view geometry, std::vector<AnimClipData> clips)
{
    RootNodeData root;
    root.name = std::string(name);
    root.form = 1;
    root.hierarchy.name = std::string(name) + "_top";
    root.hierarchy.geometryFile = "/node/" + GeometryItem(geometry);
    root.clips = std::move(clips);
    return RootNodeRecord(root);
}

AnimClipData Clip(std::string name, float seconds)
{
    AnimClipData clip;
    clip.name = std::move(name);
    clip.pack.length = seconds;
    return clip;
}

std::vector<std::byte> FrameRecord(const std::string& name, std::uint32_t frame)
{
    TVValue cell(TVValueKind::U32);
    cell.SetU32(frame);
    return ObjectRecord(kStateVariableTypeId, StateVariableRecord(name, cell));
}

std::vector<std::byte> StraightRail(const std::string& name, std::size_t k)
{
    RailData rail;
    rail.name = name;
    const float x = -1.0f + static_cast<float>(k);
    rail.points = {{{x, 5, -1}, {}, {0, 0, 0.5f}, 0}, {{x, 5, 0}, {0, 0, -0.5f}, {}, 1}};
    return ObjectRecord(kRailTypeId, RailRecord(rail));
}

}  // namespace

std::vector<std::string_view> SampleZazuvurGardenNodeNames()
{
    return {kSampleNightPuzzleNode, kSampleGardenDoorNode, kSampleFirefliesNode, kSampleProjectorLampNode,
            kSampleBesideLampNode};
}

std::vector<std::string> SampleZazuvurGardenItems()
{
    // An item two nodes share is listed once, where the first of them has it.
    std::vector<std::string> items;
    std::set<std::string> listed;
    for (std::string_view node : SampleZazuvurGardenNodeNames())
        for (std::string& item : ItemsOf(node))
            if (listed.insert(item).second)
                items.push_back(std::move(item));
    return items;
}

void AddSampleZazuvurGarden(std::vector<M4BFile>& nodeFiles, const std::string& nodeName)
{
    const NodeContent c = ContentOf(nodeName);
    if (c.behaviours.empty())
        return;
    const auto file = [&nodeFiles](std::string name, std::vector<std::byte> bytes) {
        nodeFiles.push_back({std::move(name), std::move(bytes), {}, {}});
    };
    const auto geometry = [&](std::string_view name, const SceneNodeRecord& record) {
        file(GeometryItem(name), ExternalObjectFile(kVersion, "atlas::Node", WriteSceneNodeRecord(record, kVersion)));
    };
    file("video/" + std::string(kVideoFile) + ".alt", WriteAltFile({kSampleGardenVideoFrames, kVideoFps, 1, {1}, {}}));
    const std::string timing = "/node/video/" + std::string(kVideoFile);
    const auto add = [&](std::string_view name, std::uint32_t typeId, std::span<const std::byte> record) {
        file(ItemOf(name), ObjectRecord(static_cast<std::int32_t>(typeId), record));
    };
    for (const std::string& video : c.videos)
        add(video, kVideoTypeId, VideoRecord({video, timing, 0, 0, 0, {}}));
    for (std::size_t i = 0; i < c.panels.size(); ++i) {
        VideoSurfaceFields fields;
        fields.name = c.panels[i];
        // A row below the power puzzle's, in front of the start view.
        fields.position = {-2.5f + 0.9f * static_cast<float>(i), 5, -1.0f};
        fields.width = 0.8f;
        fields.height = 0.6f;
        add(c.panels[i], kVideoSurfaceTypeId, VideoSurfaceRecord(fields));
    }
    for (std::size_t k = 0; k < c.rails.size(); ++k)
        file(ItemOf(c.rails[k]), StraightRail(c.rails[k], k));
    for (const std::string& link : c.links)
        file(ItemOf(link), ObjectRecord(kLinkNodeTypeId, LinkNodeRecord(link, "")));
    for (const auto& [name, frame] : c.frames)
        file(ItemOf(name), FrameRecord(name, frame));
    if (c.fireflies) {
        geometry(kCarrierModel, CarrierGeometry());
        geometry(kGlowModel, QuadNode("glow_light", {}, 0.1f, ColourEffect("glow_colour", 0xFFFF60FF)));
        std::vector<AnimClipData> flights;
        for (std::size_t i = 0; i < kSampleFireflyCount; ++i) {
            flights.push_back(Clip(Numbered("fly_in", i), 4.0f + static_cast<float>(i)));
            flights.push_back(Clip(Numbered("fly_out", i), 3));
        }
        file(ItemOf(kCarrierModel), ObjectRecord(kRootNodeTypeId, Model(kCarrierModel, kCarrierModel, flights)));
        file(ItemOf(kGlowModel), ObjectRecord(kRootNodeTypeId, Model(kGlowModel, kGlowModel, {Clip(std::string(kGlowClip), 1.5f)})));
        for (const auto& [group, model] : {std::pair{kSampleFireflyCarriers, kCarrierModel}, std::pair{kSampleFireflyGlows, kGlowModel}})
            file(ItemOf(group), ObjectRecord(kInstancedClipGroupTypeId,
                                             ClipGroupRecord(group, kSampleFireflyCount, nodeName + "." + std::string(model))));
    }
    if (c.cone) {
        geometry(kSampleLampCone, QuadNode(std::string(kSampleLampCone), {1.5f, 6, 0}, 0.5f, TwoStageEffect("cone_stages")));
        file(ItemOf(kSampleLampCone),
             ObjectRecord(kHierarchyLoaderTypeId, HierarchyLoaderRecord("/node/" + GeometryItem(kSampleLampCone))));
    }
    for (const Behaviour& b : c.behaviours)
        file(BehaviourItem(b.key, b.name), b.lines.Bytes());
}

std::vector<std::string> SampleZazuvurGardenSounds(std::string_view nodeName)
{
    if (nodeName == kSampleProjectorLampNode)
        return {std::string(kSampleLampLightSound)};
    return {};
}

}  // namespace vt::testkit
