// Binds and activates a Vorer zone 03 behaviour (the instrument's wheels,
// node n070's wheels and plan, the plants, the puzzle's sounds) from
// arbitrary member lines and game state. The input: a byte choosing the
// class, three bytes of state (the plan unrolled, the puzzle over, the
// plan's key frame), four bytes of the f32 every wheel position holds (NaN
// and infinities included), a byte whose bits give the state variables
// cells of another type, a byte seeding the generator, the rest the
// behaviour's member lines. The node holds panels, videos (the first
// without frames), rails (the first without points), hotspots, link nodes,
// quad widgets, sounds and an object of no class a behaviour expects. Once
// activated (twice), frames run, the behaviour deactivates and dies, and the
// frames after must not reach it.
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "core/file/archive_fs.h"
#include "core/loading/class_registry.h"
#include "core/loading/load_lists.h"
#include "core/loading/node_loader.h"
#include "fuzz/activated_behaviour.h"
#include "fuzz/behaviour_node.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/node_history.h"
#include "game/ages/vorer/zone03_wheels_plan_sounds.h"
#include "game/kit/behaviour_context.h"
#include "render/widget/widget_quad.h"
#include "testkit/object_stream_writer.h"

namespace {

using namespace vt;

constexpr std::size_t kHeader = 10;
constexpr std::size_t kPanels = 3;
constexpr std::size_t kVideos = 4;
constexpr std::size_t kRails = 2;
constexpr std::size_t kLinks = 2;
constexpr std::size_t kWidgets = 2;
constexpr std::size_t kSounds = 3;
constexpr fuzz::StateSpec kState[] = {{"plan", TVValueKind::Bool},  {"over", TVValueKind::Bool},
                                      {"plan_kf", TVValueKind::U32}, {"wheel_0", TVValueKind::F32},
                                      {"wheel_1", TVValueKind::F32}, {"wheel_2", TVValueKind::F32}};

const auto& Makers()
{
    return fuzz::MakersOf<w2_instrument_music, w2_z03_n070, w2_z03_n050, w2_z03_n073>();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < kHeader)
        return 0;
    fuzz::BehaviourNode node;
    TVScene& scene = node.scene;
    node.random.Seed(data[9]);
    std::uint32_t wheelBits = 0;
    std::memcpy(&wheelBits, data + 4, sizeof wheelBits);
    // The three state bytes, then the wheels (which take the f32).
    const std::array<std::uint8_t, 6> bytes = {data[1], data[2], data[3], 0, 0, 0};
    fuzz::AddStateGroup(scene, "g", kState, bytes.data(), data[8], std::bit_cast<float>(wheelBits));

    TM4BFileSystem files;
    TVClassRegistry registry{scene, files};
    node.AddObjects(kPanels, kVideos, 0, 0, [](std::size_t) { return 0; });
    fuzz::AddRails(node, kRails);
    fuzz::AddHotspotsAndLinks(node, registry, kLinks);
    const TVWidgetContext widgets{.host = {.cameras = &node.cameras}};
    for (std::size_t i = 0; i < kWidgets; ++i)
        node.Add(std::make_unique<TVQuadWidget>(node.events, widgets, nullptr, &scene), fuzz::Numbered("widget", i));
    for (std::size_t i = 0; i < kSounds; ++i)
        node.Add(std::make_unique<fuzz::PlayingSound>(node.events), fuzz::Numbered("sound", i));

    const TVBehaviourContext context{.scene = scene, .clock = node.clock, .random = node.random};
    auto behaviour = fuzz::BoundBehaviour(Makers(), data[0], context, {data + kHeader, size - kHeader});
    // 6.5 s of frames: the sounds drawn shortest have played.
    if (behaviour)
        node.VisitAsLoader(behaviour, 130);
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    const std::string node = "n.";
    const auto object = [&node](std::string_view kind, std::size_t i) { return node + fuzz::Numbered(kind, i); };
    // One text for every class: each binds what it reads and leaves the rest.
    testkit::MemberLines lines;
    lines.String("m_plan_derouleVariable", "global.state.g.plan")
        .String("m_puzzle_over_variable", "global.state.g.over")
        .String("m_plan_panel_state_kf", "global.state.g.plan_kf")
        .String("m_plan_panel", object("panel", 0))
        .String("m_plan_panel_state", object("video", 3))
        .String("m_plan_hotspot", object("link", 1))
        .String("m_h_to_w2_z03_n100", object("hotspot", 0))
        .Integer("m_plan_fps", "u32", 12);
    for (std::size_t i = 0; i < 3; ++i) {
        lines.String(fuzz::Indexed("m_posWheelName", i), "global.state.g.wheel_" + std::to_string(i))
            .String(fuzz::Indexed("m_panelWheel", i), object("panel", i))
            .String(fuzz::Indexed("m_videoWheel", i), object("video", i + 1))
            .String(fuzz::Indexed("m_rail", i), object("rail", i % kRails))
            .String(fuzz::Indexed("m_widgetText", i), i == 2 ? node + "stranger" : object("widget", i));
    }
    for (std::size_t i = 0; i < 2; ++i)
        lines.String(fuzz::Indexed("m_plante_panel", i), object("panel", i))
            .String(fuzz::Indexed("m_plante_panel_state", i), object("video", i))
            .String(fuzz::Indexed("m_plante_hotspot", i), object("link", i));
    for (std::size_t i = 0; i < w2_z03_n073::kSounds; ++i)
        lines.String(fuzz::Indexed("m_sounds", i), i == 4 ? node + "stranger" : object("sound", i % kSounds));
    const std::string text = lines.Text();

    std::vector<std::vector<std::byte>> seeds;
    const std::uint32_t half = std::bit_cast<std::uint32_t>(0.5f);
    const std::uint32_t nan = 0x7FC00000u;
    for (std::uint8_t which = 0; which < Makers().size(); ++which)
        for (const std::uint32_t bits : {half, nan}) {
            std::array<std::uint8_t, kHeader> header = {which, static_cast<std::uint8_t>(bits == nan), 0, 7};
            std::memcpy(header.data() + 4, &bits, sizeof bits);
            header[8] = bits == nan ? 0x04 : 0;
            header[9] = 5;
            seeds.push_back(fuzz::SeedOf(header, text));
        }
    return seeds;
}
