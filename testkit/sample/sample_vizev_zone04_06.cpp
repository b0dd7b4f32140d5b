#include "testkit/sample/sample_vizev_zone04_06.h"

#include <set>
#include <utility>

#include "core/math/math_matrix.h"
#include "core/object/value.h"
#include "testkit/animation_writer.h"
#include "testkit/effect_record_writer.h"
#include "testkit/image_writer.h"
#include "testkit/mesh_writer.h"
#include "testkit/object_stream_writer.h"
#include "testkit/sample/sample_vizev_console.h"
#include "testkit/texture_record_writer.h"
#include "testkit/video_writer.h"

namespace vt::testkit {

namespace {

constexpr std::uint32_t kVideoFps = 15;
constexpr std::int32_t kVersion = 14;
constexpr std::int32_t kStateVariableTypeId = 40;
constexpr std::int32_t kRailTypeId = 31;
constexpr std::int32_t kLightsetTypeId = 20;
constexpr std::int32_t kHierarchyLoaderTypeId = 24;
constexpr std::string_view kGeneral = "global.state.revavo_general.";
constexpr std::size_t kRoulettes = 3;
constexpr std::size_t kBalls = 6;
// The ramp's pixels: dark, bright at the middle, dark again.
constexpr std::uint8_t kRamp[] = {0, 60, 140, 255, 255, 140, 60, 0};

std::string ItemOf(std::string_view name) { return "z0406_" + std::string(name) + ".bin"; }
std::string GeometryItem(std::string_view name) { return "geometry/z0406_" + std::string(name) + ".bin"; }
std::string BehaviourItem(std::string_view key, std::string_view name)
{
    return "ai/" + std::string(key) + "/" + std::string(name) + ".ai";
}
std::string At(std::string_view member, std::initializer_list<std::size_t> indices)
{
    std::string name(member);
    for (std::size_t i : indices)
        name += "[" + std::to_string(i) + "]";
    return name;
}
std::string Numbered(std::string_view name, std::size_t i) { return std::string(name) + "_" + std::to_string(i); }
std::string KeyFrameName(std::size_t s) { return Numbered("kf", s); }

// What one node holds and how its lines name it.
struct NodeContent {
    std::vector<std::pair<std::string, std::string>> panels;
    std::vector<std::string> videos;
    std::size_t keyFrames = 0;
    std::vector<std::string> rails;
    // Behaviours other than the node's own, (key, name), before it.
    std::vector<std::pair<std::string, MemberLines>> helpers;
    std::string key;
    MemberLines lines;
    bool sky = false;
};

void PanelShowing(NodeContent& c, const std::string& node, std::string_view panelMember, std::string_view videoMember,
                  const std::string& panel, const std::string& video)
{
    c.panels.emplace_back(panel, video);
    c.videos.push_back(video);
    c.lines.String(panelMember, node + panel).String(videoMember, node + video);
}

NodeContent Winches(const std::string& node)
{
    NodeContent c;
    c.key = std::string(kSampleWinchesNode);
    c.keyFrames = 1;
    for (std::size_t i = 1; i <= 3; ++i) {
        const std::string winch = "m_treuil" + std::to_string(i) + "_panel";
        PanelShowing(c, node, winch, winch + "_video_tourne", Numbered("winch_panel", i), Numbered("winch_turning", i));
        c.lines.String(winch + "_video_tourne_lkf", node + KeyFrameName(0));
    }
    c.videos.push_back("winch_blocked");
    c.lines.String("m_treuil1_panel_video_bloque", node + "winch_blocked");
    PanelShowing(c, node, "m_manette_panel", "m_manette_panel_video_active", "handle_panel", "handle_active");
    c.lines.String("m_blockingroad_rock_free", std::string(kGeneral) + "z04_n110_blockingrock_up")
        .String("m_blockingwheel_rock_free", std::string(kGeneral) + "z04_n170_blockingrock_free");
    return c;
}

NodeContent Telescope(const std::string& node)
{
    NodeContent c;
    c.key = std::string(kSampleTelescopeNode);
    c.keyFrames = 9;
    c.lines.F32("m_minYaw", 10.0f).F32("m_maxYaw", 60.0f).F32("m_minPitch", -15.0f).F32("m_maxPitch", 15.0f);
    for (std::size_t i = 0; i < 8; ++i)
        PanelShowing(c, node, At("m_telescopeBackground_panel", {i}), At("m_telescopeBackground_panel_state", {i}),
                     Numbered("background_panel", i), Numbered("background_state", i));
    for (std::size_t i = 0; i < 3; ++i)
        PanelShowing(c, node, At("m_zoom_panel", {i}), At("m_zoom_panel_state", {i}), Numbered("zoom_panel", i),
                     Numbered("zoom_state", i));
    PanelShowing(c, node, "m_tensiometre_slide", "m_tensiometre_slide_video", "gauge_panel", "gauge_video");
    for (std::size_t t = 0; t < 9; ++t)
        c.lines.String(At("m_tensiometre_slide_video_KF", {t}), node + KeyFrameName(t));
    c.lines.String("m_tension", node + "tension");
    return c;
}

NodeContent Roulettes(const std::string& node)
{
    NodeContent c;
    c.key = std::string(kSampleRoulettesNode);
    c.keyFrames = kSampleRoulettePoints;
    c.lines.F32("m_MinPitch", -20.0f).F32("m_MaxPitch", 20.0f).F32("m_MinYaw", 0.0f).F32("m_MaxYaw", 90.0f);
    PanelShowing(c, node, "m_bouton_ascenseur_panel", "m_bouton_ascenseur_panel_state", "button_panel", "button_state");
    for (std::size_t i = 0; i < kRoulettes; ++i) {
        c.lines.String(At("m_rouletteState_variable", {i}),
                       "global.state.tuning_puzzle.roulette" + std::to_string(i + 1) + "State");
        c.rails.push_back(Numbered("roulette_rail", i));
        c.lines.String(At("m_rouletteRail", {i}), node + c.rails.back());
        PanelShowing(c, node, At("m_manette_panel", {i}), At("m_manette_panel_video", {i}), Numbered("lever_panel", i),
                     Numbered("lever_video", i));
        PanelShowing(c, node, At("m_roulette_panel", {i}), At("m_roulette_panel_video", {i}),
                     Numbered("roulette_panel", i), Numbered("roulette_video", i));
        PanelShowing(c, node, At("m_roulette_panel_part2", {i}), At("m_roulette_panel_video_part2", {i}),
                     Numbered("roulette_panel2", i), Numbered("roulette_video2", i));
        const std::size_t strings = i == 1 ? 1 : 2;
        for (std::size_t s = 0; s < kSampleRoulettePoints; ++s) {
            c.lines.String(At("m_roulette_panel_video_kf", {i, s}), node + KeyFrameName(s))
                .String(At("m_roulette_panel_video_kf_part2", {i, s}), node + KeyFrameName(s));
            for (std::size_t cord = 0; cord < strings; ++cord)
                c.lines.String(At("m_corde_panel_video_kf", {i, cord, s}), node + KeyFrameName(s));
        }
        for (std::size_t cord = 0; cord < strings; ++cord) {
            const std::string suffix = std::to_string(i) + "_" + std::to_string(cord);
            PanelShowing(c, node, At("m_corde_panel", {i, cord}), At("m_corde_panel_video", {i, cord}),
                         "string_panel_" + suffix, "string_video_" + suffix);
        }
    }
    return c;
}

NodeContent BallPanels(const std::string& node)
{
    NodeContent c;
    c.key = std::string(kSampleBallsNode);
    c.keyFrames = kBalls;
    for (std::size_t b = 0; b < kBalls; ++b) {
        PanelShowing(c, node, At("m_ball_panel", {b}), At("m_ball_panel_state", {b}), Numbered("ball_panel", b),
                     Numbered("ball_state", b));
        c.lines.String(At("m_goodSolution_variable", {b}),
                       "global.state.revavokey_puzzle.good_sol_ball_color_at_" + std::to_string(4 * b + 3));
        for (std::size_t k = 0; k < kBalls; ++k)
            c.lines.String(At("m_ball_panel_state_kf", {b, k}), node + KeyFrameName(k));
    }
    return c;
}

NodeContent Sky(const std::string& node)
{
    NodeContent c;
    c.key = "w3_lightning";
    c.sky = true;
    c.lines.Integer("light_sets.size", "s32", 1)
        .String("light_sets.item[0].m_lightSet", node + std::string(kSampleLightningLightset))
        .F32("m_intervalMin", 2.0f)
        .F32("m_intervalMax", 6.0f)
        .Integer("m_nbrLightningAnimInTexture", "s32", 1)
        .Integer("m_nbrPixelsPerAnimation", "s32", static_cast<std::int64_t>(std::size(kRamp)))
        .Integer("lightnings.size", "s32", kSampleLightnings);
    for (std::size_t k = 0; k < kSampleLightnings; ++k) {
        const std::string quad = SampleLightningQuad(k);
        c.helpers.emplace_back(quad + "_ripple", MemberLines()
                                                      .String("m_geometryToRipple", node + quad)
                                                      .Integer("m_numModifier", "s32", 0));
        const std::string item = "lightnings.item[" + std::to_string(k) + "].";
        c.lines.Integer(item + "m_lightSetIndex", "s32", 0)
            .String(item + "m_ripple", node + quad + "_ripple")
            .String(item + "m_animationShaderName", quad + "_effect")
            .Integer(item + "m_animationTextureStage", "s32", 1)
            .Integer(item + "scroll_elements.size", "s32", 1)
            .String(item + "scroll_elements.item[0].m_shaderName", quad + "_effect")
            .Integer(item + "scroll_elements.item[0].m_stage", "s32", 1)
            .F32(item + "scroll_elements.item[0].m_scrollSpeedU", 0.8f)
            .F32(item + "scroll_elements.item[0].m_scrollSpeedV", 0.0f);
    }
    return c;
}

NodeContent ContentOf(const std::string& nodeName)
{
    const std::string node = nodeName + ".";
    if (nodeName == kSampleWinchesNode)
        return Winches(node);
    if (nodeName == kSampleTelescopeNode)
        return Telescope(node);
    if (nodeName == kSampleRoulettesNode)
        return Roulettes(node);
    if (nodeName == kSampleBallsNode)
        return BallPanels(node);
    return Sky(node);
}

MatrixValues ValuesOf(const Matrix& m)
{
    MatrixValues values{};
    for (std::size_t r = 0; r < 4; ++r)
        for (std::size_t col = 0; col < 4; ++col)
            values[r * 4 + col] = m.m[r][col];
    return values;
}

// A two-stage effect whose stage 1 holds the ramp, a row the lightning reads.
InlineObject RampEffect(const std::string& name)
{
    TgaPicture ramp;
    ramp.width = static_cast<std::uint16_t>(std::size(kRamp));
    ramp.height = 1;
    for (std::uint8_t value : kRamp)
        ramp.pixels.push_back(TgaBgra(value, value, value));
    EffectRecord record;
    record.name = name;
    record.effectTypeId = effect_ids::kMultiStage2;
    record.parameters = {TextureParameter(effect_ids::Stage(1, effect_ids::StageField::Texture),
                                          TextureRecord{name + "_ramp", "TGA", 0, WriteTga(ramp), {}}, kVersion)};
    return {"ares::Effect", WriteEffectRecord(record, kVersion)};
}

// Lightning k's quad, high in front of the start view, facing it.
SceneNodeRecord LightningQuad(std::size_t k)
{
    const std::string name = SampleLightningQuad(k);
    TriangleListData quad;
    quad.name = name + "_quad";
    quad.positions = {{-0.6f, 0, 1.2f}, {-0.6f, 0, -1.2f}, {0.6f, 0, -1.2f}, {0.6f, 0, 1.2f}};
    quad.indices = {0, 1, 2, 0, 2, 3};
    RenderTaskData task;
    task.name = name + "_task";
    task.primitive = InlineObject{"ares::IndexedTriangleList", TriangleListRecord(kVersion, quad)};
    task.effect = RampEffect(name + "_effect");
    const InlineObject tasks[] = {TaskObject(kVersion, task)};
    const InlineObject levels[] = {LevelObject(kVersion, name + "_lod", tasks)};
    SceneNodeRecord node;
    node.name = name;
    node.matrix = ValuesOf(MatTranslation({-1.5f + 3.0f * static_cast<float>(k), 8, 3}));
    node.object = InstanceObject(kVersion, name + "_instance", true, levels);
    return node;
}

std::vector<std::string> ItemsOf(const std::string& nodeName)
{
    const NodeContent content = ContentOf(nodeName);
    std::vector<std::string> items;
    for (const std::string& video : content.videos)
        items.push_back(ItemOf(video));
    for (const auto& [panel, source] : content.panels)
        items.push_back(ItemOf(panel));
    for (std::size_t s = 0; s < content.keyFrames; ++s)
        items.push_back(ItemOf(KeyFrameName(s)));
    for (const std::string& rail : content.rails)
        items.push_back(ItemOf(rail));
    if (nodeName == kSampleTelescopeNode)
        items.push_back(ItemOf("tension"));
    if (content.sky) {
        items.push_back(ItemOf(kSampleLightningLightset));
        for (std::size_t k = 0; k < kSampleLightnings; ++k)
            items.push_back(ItemOf(SampleLightningQuad(k)));
    }
    for (const auto& [name, lines] : content.helpers)
        items.push_back(BehaviourItem("airipple", name));
    items.push_back(BehaviourItem(content.key, content.key));
    return items;
}

}  // namespace

std::vector<std::string_view> SampleVizevZoneFourSixNodeNames()
{
    return {kSampleWinchesNode, kSampleTelescopeNode, kSampleRoulettesNode, kSampleBallsNode, kSampleLightningNode};
}

std::uint32_t SampleVizevZoneKeyFrame(std::size_t s) { return static_cast<std::uint32_t>(3 * s + 2); }

float SampleRoulettePointTime(std::size_t p) { return static_cast<float>(p) / 16.0f; }

std::string SampleLightningQuad(std::size_t k) { return Numbered("lightning", k); }

std::vector<std::string> SampleVizevZoneFourSixItems()
{
    // An item two nodes share is listed once, where the first of them has it.
    std::vector<std::string> items;
    std::set<std::string> listed;
    for (std::string_view node : SampleVizevZoneFourSixNodeNames())
        for (std::string& item : ItemsOf(std::string(node)))
            if (listed.insert(item).second)
                items.push_back(std::move(item));
    return items;
}

void AddSampleVizevZoneFourSix(std::vector<M4BFile>& nodeFiles, const std::string& nodeName)
{
    const NodeContent content = ContentOf(nodeName);
    const auto file = [&nodeFiles](std::string name, std::vector<std::byte> bytes) {
        nodeFiles.push_back({std::move(name), std::move(bytes), {}, {}});
    };
    const auto object = [&file](std::string_view name, std::int32_t typeId, std::span<const std::byte> record) {
        file(ItemOf(name), ObjectRecord(typeId, record));
    };
    file("video/z0406_state.bik.alt", WriteAltFile({kSampleZoneStateFrames, kVideoFps, 1, {1}, {}}));
    for (const std::string& video : content.videos)
        object(video, kVideoTypeId, VideoRecord({video, "/node/video/z0406_state.bik", 0, 0, 0, {}}));
    for (std::size_t i = 0; i < content.panels.size(); ++i) {
        const auto& [panel, source] = content.panels[i];
        VideoSurfaceFields fields;
        fields.name = panel;
        fields.sourcePath = nodeName + "." + source;
        // Rows in front of the start view, which looks along +Y with +Z up.
        fields.position = {-3.0f + 0.6f * static_cast<float>(i % 10), 5, 2.0f - 0.5f * static_cast<float>(i / 10)};
        fields.width = 0.5f;
        fields.height = 0.4f;
        object(panel, kVideoSurfaceTypeId, VideoSurfaceRecord(fields));
    }
    for (std::size_t s = 0; s < content.keyFrames; ++s)
        file(ItemOf(KeyFrameName(s)), SampleKeyFrameVariable(KeyFrameName(s), SampleVizevZoneKeyFrame(s)));
    for (const std::string& rail : content.rails) {
        RailData data;
        data.name = rail;
        for (std::size_t p = 0; p < kSampleRoulettePoints; ++p) {
            RailPointData point;
            point.position = {static_cast<float>(p) / 8.0f, 5, 0};
            point.parameter = SampleRoulettePointTime(p);
            data.points.push_back(point);
        }
        object(rail, kRailTypeId, RailRecord(data));
    }
    if (nodeName == kSampleTelescopeNode) {
        TVValue tension(TVValueKind::U8);
        tension.SetU8(kSampleTelescopeTension);
        object("tension", kStateVariableTypeId, StateVariableRecord("tension", tension));
    }
    if (content.sky) {
        LightsetRecord light;
        light.name = std::string(kSampleLightningLightset);
        object(kSampleLightningLightset, kLightsetTypeId, WriteLightsetRecord(light));
        for (std::size_t k = 0; k < kSampleLightnings; ++k) {
            const std::string quad = SampleLightningQuad(k);
            file(GeometryItem(quad),
                 ExternalObjectFile(kVersion, "atlas::Node", WriteSceneNodeRecord(LightningQuad(k), kVersion)));
            object(quad, kHierarchyLoaderTypeId, HierarchyLoaderRecord("/node/" + GeometryItem(quad)));
        }
    }
    for (const auto& [name, lines] : content.helpers)
        file(BehaviourItem("airipple", name), lines.Bytes());
    file(BehaviourItem(content.key, content.key), content.lines.Bytes());
}

}  // namespace vt::testkit
