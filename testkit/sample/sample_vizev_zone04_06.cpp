/*
 * Builds five nodes' contents and hands out either their item names or their files. ContentOf
 * chooses a builder by node name, and the builder opens a behaviour and then adds the panels,
 * videos, rails and variables that its member lines name. Key frames come from one shared set of
 * names and values, so every table in a node can refer to the same variables. The sky also
 * assembles its quads and effects from raw records, whose names have to agree with the strings in
 * its behaviours' lines.
 */
#include "testkit/sample/sample_vizev_zone04_06.h"

#include <utility>

#include "core/math/math_matrix.h"
#include "testkit/animation_writer.h"
#include "testkit/effect_record_writer.h"
#include "testkit/image_writer.h"
#include "testkit/mesh_writer.h"
#include "testkit/object_stream_writer.h"
#include "testkit/sample/sample_node_content.h"
#include "testkit/texture_record_writer.h"

namespace vt::testkit {

namespace {

// Passed to all the record writers below, so that nested objects and the records around them are
// written for the same version.
constexpr std::int32_t kVersion = 14;
constexpr std::int32_t kLightsetTypeId = 20;
constexpr std::string_view kGeneral = "global.state.revavo_general.";
constexpr std::size_t kRoulettes = 3;
constexpr std::size_t kBalls = 6;
// The ramp's pixels: dark, bright at the middle, dark again.
constexpr std::uint8_t kRamp[] = {0, 60, 140, 255, 255, 140, 60, 0};

std::string GeometryItem(std::string_view name) { return "geometry/z0406_" + std::string(name) + ".bin"; }
// Appends one bracketed index per dimension, the outermost first: {0, 1, 16} on
// "m_corde_panel_video_kf" gives "m_corde_panel_video_kf[0][1][16]".
std::string At(std::string_view member, std::initializer_list<std::size_t> indices)
{
    std::string name(member);
    for (std::size_t i : indices)
        name += "[" + std::to_string(i) + "]";
    return name;
}
std::string KeyFrameName(std::size_t s) { return Numbered("kf", s); }

using NodeContent = SampleNodeContent;

// Rows of small panels in front of the start view.
NodeContent Content(const std::string& nodeName)
{
    return NodeContent(nodeName, {"z0406_", "z0406_state", kSampleZoneStateFrames,
                                  {.left = -3.0f, .step = 0.6f, .rowStep = 0.5f, .perRow = 10, .width = 0.5f,
                                   .height = 0.4f}});
}

// Key frame s of the node, an s32 variable of its own.
NodeContent& KeyFrame(NodeContent& c, std::string_view member, std::size_t s)
{
    // Name and value both depend on s alone. Several members may therefore ask for the same s, as
    // the roulette tables do, and they can never disagree about the value behind the name.
    return c.Own(member, KeyFrameName(s), TVValueKind::S32, SampleVizevZoneKeyFrame(s));
}

// The same video name goes to the panel and to the behaviour's video member, so the video that the
// behaviour knows is the one the panel shows when loaded.
void PanelShowing(NodeContent& c, std::string_view panelMember, std::string_view videoMember, const std::string& panel,
                  const std::string& video)
{
    c.Panel(panelMember, panel, video).Video(videoMember, video);
}

NodeContent Winches(const std::string& nodeName)
{
    NodeContent c = Content(nodeName);
    c.Behaviour(kSampleWinchesNode);
    // Counted from 1 because the member names carry the winch's number: i = 1 gives
    // "m_treuil1_panel". All three winches use key frame 0, which is frame 2.
    for (std::size_t i = 1; i <= 3; ++i) {
        const std::string winch = "m_treuil" + std::to_string(i) + "_panel";
        PanelShowing(c, winch, winch + "_video_tourne", Numbered("winch_panel", i), Numbered("winch_turning", i));
        KeyFrame(c, winch + "_video_tourne_lkf", 0);
    }
    // Added as a video without a panel of its own: winch 1's panel is loaded showing its turning
    // video.
    c.Video("m_treuil1_panel_video_bloque", "winch_blocked");
    PanelShowing(c, "m_manette_panel", "m_manette_panel_video_active", "handle_panel", "handle_active");
    c.Variable("m_blockingroad_rock_free", kGeneral, "z04_n110_blockingrock_up")
        .Variable("m_blockingwheel_rock_free", kGeneral, "z04_n170_blockingrock_free");
    return c;
}

NodeContent Telescope(const std::string& nodeName)
{
    NodeContent c = Content(nodeName);
    c.Behaviour(kSampleTelescopeNode);
    c.Lines().F32("m_minYaw", 10.0f).F32("m_maxYaw", 60.0f).F32("m_minPitch", -15.0f).F32("m_maxPitch", 15.0f);
    for (std::size_t i = 0; i < 8; ++i)
        PanelShowing(c, At("m_telescopeBackground_panel", {i}), At("m_telescopeBackground_panel_state", {i}),
                     Numbered("background_panel", i), Numbered("background_state", i));
    for (std::size_t i = 0; i < 3; ++i)
        PanelShowing(c, At("m_zoom_panel", {i}), At("m_zoom_panel_state", {i}), Numbered("zoom_panel", i),
                     Numbered("zoom_state", i));
    PanelShowing(c, "m_tensiometre_slide", "m_tensiometre_slide_video", "gauge_panel", "gauge_video");
    // The nine entries run from frame 2 (t = 0) to frame 26 (t = 8), well inside the 60 frames of
    // a state video.
    for (std::size_t t = 0; t < 9; ++t)
        KeyFrame(c, At("m_tensiometre_slide_video_KF", {t}), t);
    c.Own("m_tension", "tension", TVValueKind::U8, kSampleTelescopeTension);
    return c;
}

// A roulette's rail of kSampleRoulettePoints points.
std::vector<RailPointData> RouletteRailPoints()
{
    // Seventeen points cover the times 0 to 1 in steps of 1/16, both ends included.
    std::vector<float> times;
    for (std::size_t p = 0; p < kSampleRoulettePoints; ++p)
        times.push_back(SampleRoulettePointTime(p));
    return StraightRailPoints({0, 5, 0}, {2, 5, 0}, times);
}

NodeContent Roulettes(const std::string& nodeName)
{
    NodeContent c = Content(nodeName);
    c.Behaviour(kSampleRoulettesNode);
    c.Lines().F32("m_MinPitch", -20.0f).F32("m_MaxPitch", 20.0f).F32("m_MinYaw", 0.0f).F32("m_MaxYaw", 90.0f);
    PanelShowing(c, "m_bouton_ascenseur_panel", "m_bouton_ascenseur_panel_state", "button_panel", "button_state");
    for (std::size_t i = 0; i < kRoulettes; ++i) {
        // The game state's names count from 1 and the member indices from 0: entry 0 names
        // "roulette1State".
        c.Variable(At("m_rouletteState_variable", {i}), "global.state.tuning_puzzle.",
                   "roulette" + std::to_string(i + 1) + "State")
            .Rail(At("m_rouletteRail", {i}), Numbered("roulette_rail", i), RouletteRailPoints());
        PanelShowing(c, At("m_manette_panel", {i}), At("m_manette_panel_video", {i}), Numbered("lever_panel", i),
                     Numbered("lever_video", i));
        PanelShowing(c, At("m_roulette_panel", {i}), At("m_roulette_panel_video", {i}), Numbered("roulette_panel", i),
                     Numbered("roulette_video", i));
        PanelShowing(c, At("m_roulette_panel_part2", {i}), At("m_roulette_panel_video_part2", {i}),
                     Numbered("roulette_panel2", i), Numbered("roulette_video2", i));
        // The middle roulette has one string and the outer two have two each, five in all. Both
        // loops below use this count, so each string with key frames also gets its panel and
        // video.
        const std::size_t strings = i == 1 ? 1 : 2;
        // One key frame per rail point, for both parts and for each string. Point 16 gives frame
        // 50, so a longer rail soon needs more frames: entry 20 would give 62, past the 60 that
        // kSampleZoneStateFrames provides.
        for (std::size_t s = 0; s < kSampleRoulettePoints; ++s) {
            KeyFrame(c, At("m_roulette_panel_video_kf", {i, s}), s);
            KeyFrame(c, At("m_roulette_panel_video_kf_part2", {i, s}), s);
            for (std::size_t cord = 0; cord < strings; ++cord)
                KeyFrame(c, At("m_corde_panel_video_kf", {i, cord, s}), s);
        }
        for (std::size_t cord = 0; cord < strings; ++cord) {
            // Roulette and string number together keep the names distinct: string 1 of roulette 2
            // gets "string_panel_2_1".
            const std::string suffix = std::to_string(i) + "_" + std::to_string(cord);
            PanelShowing(c, At("m_corde_panel", {i, cord}), At("m_corde_panel_video", {i, cord}),
                         "string_panel_" + suffix, "string_video_" + suffix);
        }
    }
    return c;
}

NodeContent BallPanels(const std::string& nodeName)
{
    NodeContent c = Content(nodeName);
    c.Behaviour(kSampleBallsNode);
    for (std::size_t b = 0; b < kBalls; ++b) {
        PanelShowing(c, At("m_ball_panel", {b}), At("m_ball_panel_state", {b}), Numbered("ball_panel", b),
                     Numbered("ball_state", b));
        // Balls 0 to 5 read the positions 3, 7, 11, 15, 19 and 23.
        c.Variable(At("m_goodSolution_variable", {b}), "global.state.revavokey_puzzle.",
                   "good_sol_ball_color_at_" + std::to_string(4 * b + 3));
        // Each ball has its own table of six entries, but all the tables point at the same six
        // variables, frames 2 to 17.
        for (std::size_t k = 0; k < kBalls; ++k)
            KeyFrame(c, At("m_ball_panel_state_kf", {b, k}), k);
    }
    return c;
}

// A two-stage effect whose stage 1 holds the ramp, a row the lightning reads.
InlineObject RampEffect(const std::string& name)
{
    // A picture one pixel high with equal blue, green and red, so each ramp value becomes a grey.
    // The width follows the table, and Sky passes the same size on as the pixels per animation.
    TgaPicture ramp;
    ramp.width = static_cast<std::uint16_t>(std::size(kRamp));
    ramp.height = 1;
    for (std::uint8_t value : kRamp)
        ramp.pixels.push_back(TgaBgra(value, value, value));
    EffectRecord record;
    record.name = name;
    record.effectTypeId = effect_ids::kMultiStage2;
    // The texture has to be on stage 1, because the lightning's lines in Sky name stage 1 both for
    // the animation and for the scrolling.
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
    // The corners lie in the plane y = 0, 1.2 wide and 2.4 high, so the quad faces along Y. The
    // indices split it into two triangles along the diagonal from corner 0 to corner 2.
    quad.positions = {{-0.6f, 0, 1.2f}, {-0.6f, 0, -1.2f}, {0.6f, 0, -1.2f}, {0.6f, 0, 1.2f}};
    quad.indices = {0, 1, 2, 0, 2, 3};
    // The objects are nested from the inside out: triangle list and effect in a task, the task in
    // a level, the level in an instance, the instance in the node.
    RenderTaskData task;
    task.name = name + "_task";
    task.primitive = InlineObject{"ares::IndexedTriangleList", TriangleListRecord(kVersion, quad)};
    // Sky writes this name again as the shader name in the lightning's lines; changing one without
    // the other breaks the link.
    task.effect = RampEffect(name + "_effect");
    const InlineObject tasks[] = {TaskObject(kVersion, task)};
    const InlineObject levels[] = {LevelObject(kVersion, name + "_lod", tasks)};
    SceneNodeRecord node;
    node.name = name;
    // Lightning 0 stands at x = -1.5 and lightning 1 at x = 1.5, both 8 in front and 3 up.
    node.matrix = MatValues(MatTranslation({-1.5f + 3.0f * static_cast<float>(k), 8, 3}));
    node.object = InstanceObject(kVersion, name + "_instance", true, levels);
    return node;
}

NodeContent Sky(const std::string& nodeName)
{
    NodeContent c = Content(nodeName);
    // Each lightning's ripple, before the sky that names it.
    for (std::size_t k = 0; k < kSampleLightnings; ++k) {
        const std::string quad = SampleLightningQuad(k);
        // The second argument names this behaviour, so that two behaviours of the one key
        // "airipple" can be told apart. The lightning's m_ripple uses the same name.
        c.Behaviour("airipple", quad + "_ripple")
            .Geometry("m_geometryToRipple", quad,
                      {GeometryItem(quad),
                       ExternalObjectFile(kVersion, "atlas::Node", WriteSceneNodeRecord(LightningQuad(k), kVersion)),
                       {},
                       {}});
        // Still a line of this ripple's behaviour, since the next one is opened in the next turn
        // of the loop or after it.
        c.Lines().Integer("m_numModifier", "s32", 0);
    }
    LightsetRecord light;
    // The record's name is also the name under which the object is added below, so the two cannot
    // drift apart.
    light.name = std::string(kSampleLightningLightset);
    c.Behaviour("w3_lightning");
    // The list's size has to match the items that follow: one lightset, item 0, which both
    // lightnings select with m_lightSetIndex 0.
    c.Lines().Integer("light_sets.size", "s32", 1);
    c.Object("light_sets.item[0].m_lightSet", light.name, ObjectRecord(kLightsetTypeId, WriteLightsetRecord(light)));
    c.Lines()
        .F32("m_intervalMin", 2.0f)
        .F32("m_intervalMax", 6.0f)
        .Integer("m_nbrLightningAnimInTexture", "s32", 1)
        .Integer("m_nbrPixelsPerAnimation", "s32", static_cast<std::int64_t>(std::size(kRamp)))
        .Integer("lightnings.size", "s32", kSampleLightnings);
    // Writes exactly kSampleLightnings items, the size given above. The quad's name is formed
    // again by SampleLightningQuad and leads to the ripple and the effect made for the same k.
    for (std::size_t k = 0; k < kSampleLightnings; ++k) {
        const std::string quad = SampleLightningQuad(k);
        const std::string item = "lightnings.item[" + std::to_string(k) + "].";
        c.Lines().Integer(item + "m_lightSetIndex", "s32", 0);
        c.Name(item + "m_ripple", quad + "_ripple");
        c.Lines()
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
    if (nodeName == kSampleWinchesNode)
        return Winches(nodeName);
    if (nodeName == kSampleTelescopeNode)
        return Telescope(nodeName);
    if (nodeName == kSampleRoulettesNode)
        return Roulettes(nodeName);
    if (nodeName == kSampleBallsNode)
        return BallPanels(nodeName);
    // The sky is the fallback as well as the lightning node's content, so nodeName has to be one
    // of the five listed names.
    return Sky(nodeName);
}

}  // namespace

std::vector<std::string_view> SampleVizevZoneFourSixNodeNames()
{
    return {kSampleWinchesNode, kSampleTelescopeNode, kSampleRoulettesNode, kSampleBallsNode, kSampleLightningNode};
}

// Entries 0, 1 and 2 give frames 2, 5 and 8. With 60 frames, counted from 0, entry 19 is the last
// that fits, at frame 59.
std::uint32_t SampleVizevZoneKeyFrame(std::size_t s) { return static_cast<std::uint32_t>(3 * s + 2); }

// Sixteenths are exact in a float, so the times can be compared without a tolerance, and the last
// point, 16, is exactly 1.
float SampleRoulettePointTime(std::size_t p) { return static_cast<float>(p) / 16.0f; }

std::string SampleLightningQuad(std::size_t k) { return Numbered("lightning", k); }

std::vector<std::string> SampleVizevZoneFourSixItems()
{
    // An item two nodes share is listed once, where the first of them has it.
    return ItemsOfSampleNodes(SampleVizevZoneFourSixNodeNames(), ContentOf);
}

void AddSampleVizevZoneFourSix(std::vector<M4BFile>& nodeFiles, const std::string& nodeName)
{
    // Unlike the listing, this builds one node and leaves out nothing that another node also has,
    // so each node's files are complete on their own.
    ContentOf(nodeName).AddTo(nodeFiles);
}

}  // namespace vt::testkit
