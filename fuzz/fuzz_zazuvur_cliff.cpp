// Binds and activates the Zazuvur iris holder, linking book stand, cabin or
// power station from arbitrary member lines and game state. The input: a
// byte choosing the class, two bytes of flags (the visit to the linking
// chamber and the iris, which the cabin and the station read as their own
// flags), a byte whose bits give those flags cells of another type, a byte of
// the timer's value; the rest are the behaviour's member lines. The node
// holds panels, videos, key frames, rails, link nodes, a drawable of no link,
// an interpolator with a lightset it drives, a sound and an object of no
// class a behaviour expects, all of which the lines may name. The behaviour
// is bound and activated twice as the engine does it (an invalid cast ends
// only that call), the node-loaded event fires, the cabin rides, a few frames
// run with the interpolator playing, it is deactivated and dies.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "core/object/invalid_cast.h"
#include "core/script/engine_procedures.h"
#include "fuzz/activated_behaviour.h"
#include "fuzz/behaviour_node.h"
#include "fuzz/fuzz_target.h"
#include "core/animation/interpolator_object.h"
#include "game/ages/zazuvur/joyride_elevators.h"
#include "game/ages/zazuvur/power_station_book_stand.h"
#include "render/panorama/lightset.h"
#include "game/kit/behaviour_context.h"
#include "render/hierarchy/hierarchy_link.h"
#include "testkit/object_stream_writer.h"

namespace {

using namespace vt;

constexpr std::size_t kHeader = 5;
constexpr std::size_t kPanels = 2;
constexpr std::size_t kVideos = 3;

constexpr std::array<fuzz::StateSpec, 3> kState = {
    {{"been", TVValueKind::Bool}, {"iris", TVValueKind::Bool}, {"timer", TVValueKind::U32}}};

const auto& Makers()
{
    return fuzz::MakersOf<w1_z01_n021, w1_z01_n270, w1_z01_n290, w1_z01_n140>();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < kHeader)
        return 0;
    fuzz::BehaviourNode node;
    TVScene& scene = node.scene;
    const std::array<std::uint8_t, 3> flags = {data[1], data[2], data[4]};
    fuzz::AddStateGroup(scene, "g", kState, flags.data(), data[3]);
    node.AddObjects(kPanels, kVideos, 1, 3, [](std::size_t i) { return static_cast<std::int32_t>(i) * 20 - 1; });
    node.Add(std::make_unique<TVLinkNode>(node.events, &node.hierarchies), "link");
    node.Add(std::make_unique<TVLinkNode>(node.events, &node.hierarchies), "glow");
    fuzz::AddRails(node, 3);
    auto& fade = node.Add(std::make_unique<TVInterpolatorObject>(node.events, &node.clock), "fade");
    fade.SetKinds(0, data[2] % 2);
    fade.Start();
    node.Add(std::make_unique<TVLightset>(node.events, &scene), "lights").SetSource(&fade);
    node.Add(std::make_unique<fuzz::PlayingSound>(node.events), "sound");

    TVScriptWarnings warnings{node.events};
    const TVBehaviourContext context{.scene = scene, .clock = node.clock, .random = node.random,
                                     .cameras = &node.cameras, .warnings = &warnings};
    std::unique_ptr<TVAIObject> behaviour = Makers()[data[0] % Makers().size()](context);
    if (!fuzz::BehaviourNode::LoadLines(*behaviour, {data + kHeader, size - kHeader}))
        return 0;
    behaviour->Create(behaviour->Name());
    behaviour->BindMembersAndRelease();
    for (int i = 0; i < 2; ++i)
        fuzz::Activate(*behaviour);
    CallStoppingAtInvalidCast(behaviour->Name(), [&] { scene.NodeLoadedEvent().Fire(); });
    if (auto* cabin = dynamic_cast<JoyrideElevatorBase*>(behaviour.get()))
        CallStoppingAtInvalidCast(behaviour->Name(), [&] { cabin->StartRide(); });
    node.Frames(2);
    fuzz::DeactivateAndFree(behaviour);
    node.Frames(1);
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    const std::string node = std::string(fuzz::BehaviourNode::kName) + ".";
    const std::string state = "global.state.g.";
    // One text for both classes: each binds what it reads and leaves the rest.
    testkit::MemberLines lines;
    lines.String("m_beento_w1_z06_n010Variable", state + "been")
        .String("m_irisOpenVariable", state + "iris")
        .String("m_timer_valueVariable", state + "timer")
        .Integer("m_timer_length", "u32", 10)
        .String("m_cmd_sound_iris", node + "stranger")
        .String("m_linking_book_panel", node + "panel_0")
        .String("m_linking_book_panel_state", node + "video_1")
        .String("m_flybyFS_panel", node + "panel_1")
        .String("m_flybyFS_panel_state", node + "video_2")
        .String("m_h_to_w4_z01_n010", node + "link")
        .String("m_rail_book", node + "geo_0")
        .String("m_lever_panel[0]", node + "panel_0")
        .String("m_lever_panel_state[0]", node + "video_1")
        .String("m_lever_panel_state_kf", node + "kf_1")
        .String("m_rail[0]", node + "rail_2")
        .String("m_rail[1]", node + "rail_0")
        .String("m_elevator_at_n040Variable", state + "been")
        .String("m_elevator_at_n190Variable", state + "iris")
        .String("m_glow[1]", node + "glow")
        .String("m_glow_interpolator", node + "fade")
        .String("m_exterior_lightset_interpolator", node + "fade")
        .String("m_exterior_lightset", node + "lights")
        .String("m_sndImpactEnd", node + "sound")
        .F32("m_shake_time", 0.2f)
        .F32("m_shakeAmplitude", 2)
        .F32("m_shakeFrequency", 5)
        .String("m_joyride_panel[0]", node + "panel_1")
        .String("m_joyride_panel_state[1][0]", node + "video_2")
        .String("m_joyride_panel_state_kf[0][0]", node + "kf_2")
        .String("m_accu_panel", node + "panel_0")
        .String("m_accu_panel_video", node + "video_2")
        .String("m_accu_panel_video_kf[2]", node + "kf_0")
        .String("m_eaud_panel_video[0]", node + "video_1")
        .String("m_eaug_panel_video_kf[0][0]", node + "kf_2")
        .String("m_eaug_panel_video_kf[0][1]", node + "kf_1")
        .String("m_roue_panel_video[1]", node + "video_2")
        .String("m_rowsOnVariable[2]", state + "been")
        .String("m_rowsOnVariable[3]", state + "iris")
        .String("m_clap1OpenVariable", state + "timer")
        .String("m_lightning_lightset", node + "lights")
        .String("m_wheelLoop_sound", node + "panel_1");
    const std::string text = lines.Text();

    std::vector<std::vector<std::byte>> seeds;
    for (std::uint8_t which = 0; which < Makers().size(); ++which) {
        seeds.push_back(fuzz::SeedOf(std::array<std::uint8_t, kHeader>{which, 0, 1, 0, 5}, text));
        seeds.push_back(fuzz::SeedOf(std::array<std::uint8_t, kHeader>{which, 1, 0, 0x07, 0xFF}, text));
    }
    return seeds;
}
