// Binds and activates the Zazuvur iris holder or linking book stand from
// arbitrary member lines and game state. The input: a byte choosing the
// class, two bytes of flags (the visit to the linking chamber, the iris), a
// byte whose bits give those flags cells of another type, a byte of the
// timer's value; the rest are the behaviour's member lines. The node holds
// panels, videos, a link node, a drawable of no link, a timer variable and
// an object of no class a behaviour expects, all of which the lines may name.
// The behaviour is activated twice as the engine does it (an invalid cast
// ends only that call), a few frames run, it is deactivated and dies.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "core/object/invalid_cast.h"
#include "core/script/engine_procedures.h"
#include "fuzz/behaviour_node.h"
#include "fuzz/fuzz_target.h"
#include "game/ages/zazuvur/power_station_book_stand.h"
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

using fuzz::Make;
using fuzz::Maker;

const std::array<Maker, 2>& Makers()
{
    static const std::array<Maker, 2> makers = {Make<w1_z01_n021>(), Make<w1_z01_n270>()};
    return makers;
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
    node.AddObjects(kPanels, kVideos, 1, 0, [](std::size_t) { return 0; });
    node.Add(std::make_unique<TVLinkNode>(node.events, &node.hierarchies), "link");

    TVScriptWarnings warnings{node.events};
    const TVBehaviourContext context{.scene = scene, .clock = node.clock, .random = node.random,
                                     .cameras = &node.cameras, .warnings = &warnings};
    std::unique_ptr<TVAIObject> behaviour = Makers()[data[0] % Makers().size()](context);
    if (!fuzz::BehaviourNode::LoadLines(*behaviour, {data + kHeader, size - kHeader}))
        return 0;
    behaviour->BindMembersAndRelease();
    for (int i = 0; i < 2; ++i)
        CallStoppingAtInvalidCast(behaviour->Name(), [&] { behaviour->Activate(); });
    node.Frames(2);
    CallStoppingAtInvalidCast(behaviour->Name(), [&] { behaviour->Deactivate(); });
    behaviour.reset();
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
        .String("m_rail_book", node + "geo_0");
    const std::string text = lines.Text();

    std::vector<std::vector<std::byte>> seeds;
    for (std::uint8_t which = 0; which < Makers().size(); ++which) {
        seeds.push_back(fuzz::SeedOf(std::array<std::uint8_t, kHeader>{which, 0, 1, 0, 5}, text));
        seeds.push_back(fuzz::SeedOf(std::array<std::uint8_t, kHeader>{which, 1, 0, 0x07, 0xFF}, text));
    }
    return seeds;
}
