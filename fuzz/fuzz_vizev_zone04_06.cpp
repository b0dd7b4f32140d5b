// Binds and starts a Vizev zone 04 or zone 06 behaviour (the road nodes, the
// book, the winches, the rock's layer, the telescope, the lightning, the
// lever dial, the roulettes and the ball panels) from arbitrary member lines
// and game state. The input: a byte choosing the class, five bytes of its
// state (road rock, wheel rock, tension, roulette position, ball value), a
// byte whose bits give those variables cells of another type, a byte of the
// key frames' values; the rest are the behaviour's member lines. The node
// holds panels, videos, drawables, rails of 0 to 3 points, lightsets, a
// ripple whose geometry has a two-stage effect "anim", key frames of either
// sign and an object of no class a behaviour expects. Once started, frames
// run long enough for a short pause and a flash, the node is left (the Stops)
// and the behaviour dies.
#include <array>
#include <memory>
#include <string>

#include "core/object/scene.h"
#include "fuzz/behaviour_node.h"
#include "fuzz/fuzz_target.h"
#include "game/ages/vizev/lightning_flashes.h"
#include "game/ages/vizev/zone04_nodes.h"
#include "game/ages/vizev/zone04_telescope.h"
#include "game/ages/vizev/zone06_dial_roulettes_balls.h"
#include "game/interface/vertex_ripple.h"
#include "game/kit/behaviour_context.h"
#include "render/frame/render_state_cache.h"
#include "render/material/effect.h"
#include "render/panorama/lightset.h"
#include "testkit/object_stream_writer.h"

namespace {

using namespace vt;

constexpr std::size_t kHeader = 8;
constexpr std::size_t kPanels = 6;
constexpr std::size_t kVideos = 6;
constexpr std::size_t kDrawables = 2;
constexpr std::size_t kKeyFrames = 4;
constexpr std::size_t kRails = 4;
constexpr std::size_t kLightsets = 2;
constexpr int kFrames = 12;

constexpr std::array<fuzz::StateSpec, 5> kState = {{{"road", TVValueKind::Bool},
                                                     {"wheel", TVValueKind::Bool},
                                                     {"tension", TVValueKind::U8},
                                                     {"roulette", TVValueKind::U8},
                                                     {"ball", TVValueKind::U8}}};

const auto& Makers()
{
    return fuzz::MakersOf<w3_z04_n100, w3_z04_n110, w3_z04_n150, w3_z04_n160, w3_z04_n170, w3_z04_n180, w3_lightning,
                          w3_z04_n200, w3_z06_n071, w3_z06_n080, w3_z06_n091>();
}

// A geometry whose one effect "anim" has a two-stage material.
class EffectGeometry final : public TVNodeDrawable {
public:
    EffectGeometry(TVEventRegistry& events, TVEffect& effect) : TVNodeDrawable(events, nullptr), m_effect(effect) {}
    TVEffect* FindEffect(std::string_view name) const override { return name == "anim" ? &m_effect : nullptr; }

private:
    TVEffect& m_effect;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < kHeader)
        return 0;
    TVRenderStateCache cache;
    TVTransformState transforms;
    TVMaterialContext materials(cache, transforms);
    TVResourceRef<TVEffect> effect = MakeResource<TVEffect>(materials);
    effect->SetMaterialKind(2);

    fuzz::BehaviourNode node;
    TVScene& scene = node.scene;
    materials.SetClock(&node.clock);
    fuzz::AddStateGroup(scene, "g", kState, data + 1, data[6]);
    node.AddObjects(kPanels, kVideos, kDrawables, kKeyFrames,
                    [data](std::size_t i) { return static_cast<std::int8_t>(data[7]) * static_cast<int>(i + 1); });
    fuzz::AddRails(node, kRails);
    for (std::size_t i = 0; i < kLightsets; ++i)
        node.Add(std::make_unique<TVLightset>(node.events, &scene), fuzz::Numbered("light", i));
    node.Add(std::make_unique<EffectGeometry>(node.events, *effect), "bolt");

    const TVBehaviourContext context{.scene = scene, .clock = node.clock, .random = node.random,
                                     .cameras = &node.cameras};
    auto ripple = std::make_unique<TVAIRipple>(context);
    ripple->Create("ripple");
    ripple->LoadMemberText(testkit::MemberLines().String("m_geometryToRipple", "n.bolt").Text());
    TVAIRipple& rippleInNode = node.Add(std::move(ripple), "ripple");
    rippleInNode.BindReferences();

    auto behaviour = fuzz::BoundBehaviour(Makers(), data[0], context, {data + kHeader, size - kHeader});
    if (!behaviour)
        return 0;
    scene.NodeLoadedEvent().Fire();
    for (int i = 0; i < kFrames; ++i) {
        effect->Update();
        node.Frames(1);
    }
    node.LeaveAndFree(behaviour);
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    const std::string node = std::string(fuzz::BehaviourNode::kName) + ".";
    const std::string state = "global.state.g.";
    // One text for every class: each binds what it reads and leaves the rest.
    testkit::MemberLines lines;
    fuzz::ObjectNamer object{lines};
    const auto at = [](std::string_view member, std::initializer_list<std::size_t> indices) {
        return TVAIObject::ElementName(member, indices);
    };
    for (std::string_view member : {"m_blockingroad_rock_free"})
        lines.String(member, state + "road");
    lines.String("m_blockingwheel_rock_free", state + "wheel").String("m_tension", state + "tension");
    for (std::string_view member : {"m_rocheflottante_panel", "m_slingshot_rock_panel", "m_book_panel", "m_treuil1_panel",
                                    "m_treuil2_panel", "m_manette_panel", "m_tensiometre_slide", "m_lever_panel",
                                    "m_cadran_panel", "m_bouton_ascenseur_panel"})
        object(member, "panel", kPanels);
    for (std::string_view member :
         {"m_rocheflottante_panel_video", "m_slingshot_rock_panel_video", "m_book_panel_state_open",
          "m_book_panel_state_close", "m_treuil1_panel_video_tourne", "m_treuil1_panel_video_bloque",
          "m_manette_panel_video_active", "m_tensiometre_slide_video", "m_lever_panel_state", "m_cadran_panel_state",
          "m_bouton_ascenseur_panel_state"})
        object(member, "video", kVideos);
    for (std::string_view member : {"m_treuil1_panel_video_tourne_lkf", "m_treuil3_panel_video_tourne_lkf"})
        object(member, "kf", kKeyFrames);
    lines.String("m_h_to_w3_z04_n120", node + "geo_0").String("m_layerDefault", node + "stranger");
    lines.String("m_layerUp", "up").String("m_rail", node + "rail_3");
    lines.F32("m_minYaw", 20.0f).F32("m_maxYaw", 50.0f).F32("m_minPitch", -10.0f).F32("m_maxPitch", 15.0f);
    lines.F32("m_MinYaw", 300.0f).F32("m_MaxYaw", 60.0f).F32("m_MinPitch", -30.0f).F32("m_MaxPitch", 10.0f);
    for (std::size_t i = 0; i < 9; i += 4)
        object(at("m_tensiometre_slide_video_KF", {i}), "kf", kKeyFrames);
    for (std::size_t i = 0; i < 3; ++i) {
        lines.String(at("m_rouletteState_variable", {i}), state + "roulette");
        object(at("m_rouletteRail", {i}), "rail", kRails);
        object(at("m_roulette_panel", {i}), "panel", kPanels);
        object(at("m_roulette_panel_video", {i}), "video", kVideos);
        object(at("m_corde_panel_video", {i, 1}), "video", kVideos);
        for (std::size_t s = 0; s < 17; s += 8) {
            object(at("m_roulette_panel_video_kf", {i, s}), "kf", kKeyFrames);
            object(at("m_corde_panel_video_kf", {i, 1, s}), "kf", kKeyFrames);
        }
    }
    for (std::size_t b = 0; b < 6; b += 5) {
        lines.String(at("m_goodSolution_variable", {b}), state + "ball");
        object(at("m_ball_panel", {b}), "panel", kPanels);
        object(at("m_ball_panel_state", {b}), "video", kVideos);
        for (std::size_t k = 0; k < 6; ++k)
            object(at("m_ball_panel_state_kf", {b, k}), "kf", kKeyFrames);
    }
    // The lightning: two lightsets, one lightning on the ripple's effect and
    // one naming nothing, a pause of a frame or two.
    lines.Integer("light_sets.size", "s32", 3)
        .String("light_sets.item[0].m_lightSet", node + "light_0")
        .String("light_sets.item[1].m_lightSet", node + "stranger")
        .String("light_sets.item[2].m_lightSet", node + "light_1")
        .F32("m_intervalMin", 0.0f)
        .F32("m_intervalMax", 0.05f)
        .Integer("lightnings.size", "s32", 2)
        .Integer("lightnings.item[0].m_lightSetIndex", "s32", 2)
        .String("lightnings.item[0].m_ripple", node + "ripple")
        .String("lightnings.item[0].m_animationShaderName", "anim")
        .Integer("lightnings.item[0].m_animationTextureStage", "s32", 1)
        .Integer("lightnings.item[0].scroll_elements.size", "s32", 1)
        .String("lightnings.item[0].scroll_elements.item[0].m_shaderName", "anim")
        .Integer("lightnings.item[0].scroll_elements.item[0].m_stage", "s32", 1)
        .F32("lightnings.item[0].scroll_elements.item[0].m_scrollSpeedU", 4.0f)
        .Integer("lightnings.item[1].m_lightSetIndex", "s32", -1)
        .String("lightnings.item[1].m_ripple", node + "geo_1");
    const std::string text = lines.Text();

    std::vector<std::vector<std::byte>> seeds;
    // Every other class: the replay's sweep of the first byte and the fuzzer
    // reach the rest.
    for (std::uint8_t which = 0; which < Makers().size(); which += 2) {
        // In range for every other seed; for the rest out of every range and
        // variables of another type.
        const std::array<std::uint8_t, kHeader> header =
            which % 4 == 0 ? std::array<std::uint8_t, kHeader>{which, 1, 0, 4, 6, 20, 0, 3}
                           : std::array<std::uint8_t, kHeader>{which, 0, 1, 9, 17, 255, 0x0A, 0x80};
        seeds.push_back(fuzz::SeedOf(header, text));
    }
    return seeds;
}
