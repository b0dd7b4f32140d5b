// Binds and activates a node behaviour of Davur's bedroom by night from
// arbitrary member lines and game state. The input: a byte choosing the
// class, a byte choosing the node the player came from (a cabinet sub-node,
// w1_z09_n050 or w1_z06_n050 below the key board), three bytes of flags (bed lamp, desk lamp, necklace), a byte
// whose bits give those flags cells of another type; the rest are the
// behaviour's member lines. The node holds panels, videos, drawables, two
// rails (one without points), two halo faders, two plant interpolators and
// an object of no class a behaviour expects, all of which the lines may name.
// The behaviour is activated twice as the engine does it (an invalid cast
// ends only that call), a node-loaded event fires, a few frames run, it is
// deactivated and dies before the faders do; bit 3 of the sixth byte takes
// the interpolators away before it dies, so both orders of death run.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/animation/interpolator_object.h"
#include "core/script/engine_procedures.h"
#include "fuzz/activated_behaviour.h"
#include "fuzz/behaviour_node.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/node_history.h"
#include "game/ages/zazuvur/davur_bedroom.h"
#include "game/interface/geometry_fader.h"
#include "game/kit/behaviour_context.h"
#include "testkit/object_stream_writer.h"

namespace {

using namespace vt;

constexpr std::size_t kHeader = 6;
constexpr std::size_t kPanels = 2;
constexpr std::size_t kVideos = 2;
constexpr std::size_t kDrawables = 3;
constexpr std::size_t kFaders = 2;
constexpr std::size_t kInterpolators = 2;
constexpr std::uint8_t kInterpolatorsDieFirst = 0x08;

constexpr std::array<fuzz::StateSpec, 3> kState = {
    {{"bed", TVValueKind::Bool}, {"desk", TVValueKind::Bool}, {"necklace", TVValueKind::Bool}}};

const auto& Makers()
{
    return fuzz::MakersOf<w1_z09_n010, w1_z09_n020, w1_z09_n040, w1_z09_n050, w1_z09_n060, w1_z09_n070, w1_z09_n030,
                          w1_z09_plants>();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < kHeader)
        return 0;
    fuzz::BehaviourNode node;
    TVScene& scene = node.scene;
    fuzz::AddStateGroup(scene, "g", kState, data + 2, data[5]);
    node.AddObjects(kPanels, kVideos, kDrawables, 0, [](std::size_t) { return 0; });
    fuzz::AddRailsFirstStraight(node, 2);
    std::vector<TVBase*> interpolators;
    for (std::size_t i = 0; i < kInterpolators; ++i) {
        auto ramp = std::make_unique<TVInterpolatorObject>(node.events, &node.clock);
        ramp->SetKinds(0, static_cast<std::uint8_t>(i));
        ramp->Interpolator()->SetRange(0, 2);
        ramp->Interpolator()->SetDuration(50);
        interpolators.push_back(&node.Add(std::move(ramp), fuzz::Numbered("ramp", i)));
    }

    fuzz::NodeHistory history{node};
    for (std::uint16_t at : {std::uint16_t(61 + data[1] % 3), std::uint16_t(60)}) {
        history.Enter(1, (data[1] & 0x40) != 0 ? 6 : 9, data[1] >= 0x80 ? 50 : at);
    }
    scene.SetCurrentNodeName(std::string(fuzz::BehaviourNode::kName));

    TVScriptWarnings warnings{node.events};
    const TVBehaviourContext context{.scene = scene, .nodes = &history.loader, .clock = node.clock,
                                     .random = node.random, .cameras = &node.cameras, .warnings = &warnings};
    std::vector<TVBase*> faders;
    for (std::size_t i = 0; i < kFaders; ++i) {
        auto& fader = node.Add(std::make_unique<TVAIGeometryFader>(context), fuzz::Numbered("fader", i));
        fader.SetAlphaRange(0.25f, 0.75f);
        faders.push_back(&fader);
    }
    // The faders hold the context, which goes before the node does.
    struct FadersFirst {
        TVScene& scene;
        std::vector<TVBase*>& faders;
        ~FadersFirst() { scene.RemoveObjects(faders, TVSceneList::Node); }
    } fadersFirst{scene, faders};
    auto behaviour = fuzz::BoundBehaviour(Makers(), data[0], context, {data + kHeader, size - kHeader});
    if (!behaviour)
        return 0;
    fuzz::Activate(*behaviour);
    fuzz::Activate(*behaviour);
    scene.NodeLoadedEvent().Fire();
    node.Frames(2);
    fuzz::Deactivate(*behaviour);
    if ((data[5] & kInterpolatorsDieFirst) != 0) {
        scene.RemoveObjects(interpolators, TVSceneList::Node);
        node.Frames(1);
    }
    behaviour.reset();
    node.Frames(1);
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    const std::string node = std::string(fuzz::BehaviourNode::kName) + ".";
    const std::string state = "global.state.g.";
    // One text for every class: each binds what it reads and leaves the rest.
    testkit::MemberLines lines;
    lines.String("m_lamp40Open_variable", state + "bed")
        .String("m_lamp60Open_variable", state + "desk")
        .String("m_necklaceOnGround_variable", state + "necklace")
        .String("m_lamp40geo[0]", node + "geo_0")
        .String("m_lamp40geo[1]", node + "geo_1")
        .String("m_lamp60geo[0]", node + "geo_2")
        .String("m_lamp60geo[1]", node + "stranger")
        .String("m_lamp40geo", node + "geo_0")
        .String("m_lamp60geo", node + "geo_1")
        .String("m_lamp40faders_name", node + "fader_0")
        .String("m_lamp60faders_name", node + "fader_1")
        .String("m_necklacefader_name", node + "video_0")
        .String("m_necklace_panel", node + "panel_0")
        .String("m_necklace_panel_state", node + "video_1")
        .String("m_lampclick_panel", node + "panel_1")
        .String("m_button_panel", node + "panel_1")
        .String("m_doors_panel", node + "panel_0")
        .String("m_doors_panel_state", node + "video_1")
        .String("m_doors_panel_state_kf_open", state + "necklace")
        .String("m_subnodeName", "w1_z09_n061")
        .String("m_subnodeName2", "w1_z09_n062")
        .String("m_subnodeName3", "w1_z09_n063")
        .String("m_railHotspot[0]", node + "geo_1")
        .String("m_railHotspot[1]", node + "stranger")
        .String("m_rail[0]", node + "rail_0")
        .String("m_rail[1]", node + "rail_1")
        .String("m_bigDoorOpen_variable", state + "bed")
        .String("m_doorsOpen_variable", state + "desk")
        .String("m_amuletOnFloor_variable", state + "necklace")
        .String("m_key_panel[0][0]", node + "panel_0")
        .String("m_key_panel_video[0][0]", node + "video_0")
        .String("m_key_panel_video_kf[0][0][1]", state + "bed")
        .Bool("solutionArray[0][0]", true)
        .String("m_ctrlpnwin_panel", node + "panel_1")
        .String("m_ctrlpnwin_panel_video[1]", node + "video_1")
        .String("m_plant_panel[0]", node + "panel_0")
        .String("m_plant_panel_state[0]", node + "video_0")
        .String("m_interpolator[0]", node + "ramp_0")
        .String("m_interpolator[1]", node + "ramp_1")
        .Integer("m_maxFPS[0]", "u32", 20)
        .Integer("m_minFPS[1]", "u32", 10);
    const std::string text = lines.Text();

    std::vector<std::vector<std::byte>> seeds;
    for (std::uint8_t which = 0; which < Makers().size(); ++which) {
        // Every flag set for every other seed; for the rest cleared flags of
        // another type.
        const std::array<std::uint8_t, kHeader> header =
            which % 2 == 0 ? std::array<std::uint8_t, kHeader>{which, which, 1, 1, 1, 0}
                           : std::array<std::uint8_t, kHeader>{which, 0xC0, 0, 0, 0, 0x0F};
        seeds.push_back(fuzz::SeedOf(header, text));
    }
    return seeds;
}
