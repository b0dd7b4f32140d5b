// Binds and activates a Vorer forest behaviour (the lock, the gate, the
// fruit tree with its omnis, the neighbouring node and the timer) from
// arbitrary member lines and game state. The input: a byte choosing the
// class, sixteen bytes of its state (three slider positions and two hammer
// states as u8, two hammer rail places, two keys, the gate's two flags, the
// predator, the omnis gone, the fruit taken, the fruit on the ground and its
// place), a byte whose bits give the first eight variables cells of another
// type, four bytes of the f32 every rail place holds (any pattern: NaN,
// infinities), a byte seeding the generator, the rest the behaviour's member
// lines. The node holds panels, videos (the first without frames), rails,
// hotspots, link nodes and an object of no class a behaviour expects, all of
// which the lines may name. Once activated (twice), every rail is dragged,
// frames run (the omnis' videos stop and start again), the behaviour
// deactivates and dies, and the drags and frames after must not reach it.
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include "core/file/stream.h"
#include "core/hierarchy/hierarchy_rail.h"
#include "core/object/state_variable.h"
#include "core/loading/class_registry.h"
#include "core/file/archive_fs.h"
#include "fuzz/activated_behaviour.h"
#include "fuzz/behaviour_node.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/node_history.h"
#include "game/ages/vorer/forest_fruit_omnis.h"
#include "game/ages/vorer/forest_gate_lock.h"
#include "game/kit/behaviour_context.h"
#include "testkit/object_stream_writer.h"

namespace {

using namespace vt;

constexpr std::size_t kStates = 16;
constexpr std::size_t kHeader = 1 + kStates + 1 + 4 + 1;
constexpr std::size_t kPanels = 4;
constexpr std::size_t kVideos = 4;
constexpr std::size_t kRails = 3;
constexpr std::size_t kHotspots = 2;

constexpr std::array<fuzz::StateSpec, kStates> kState = {{{"slider_0", TVValueKind::U8},
                                                          {"slider_1", TVValueKind::U8},
                                                          {"slider_2", TVValueKind::U8},
                                                          {"hammer_0", TVValueKind::U8},
                                                          {"hammer_1", TVValueKind::U8},
                                                          {"pin_0", TVValueKind::F32},
                                                          {"pin_1", TVValueKind::F32},
                                                          {"key_0", TVValueKind::Bool},
                                                          {"key_1", TVValueKind::Bool},
                                                          {"solved", TVValueKind::Bool},
                                                          {"first", TVValueKind::Bool},
                                                          {"predator", TVValueKind::Bool},
                                                          {"left", TVValueKind::Bool},
                                                          {"taken", TVValueKind::Bool},
                                                          {"ground", TVValueKind::Bool},
                                                          {"place", TVValueKind::F32}}};

const auto& Makers()
{
    return fuzz::MakersOf<w2_z12_n151, w2_z12_n150, w2_z12_n200, w2_z12_n210, w2_z12_timer>();
}

// A few drag steps on every rail of the node.
void DragRails(TVScene& scene, std::uint8_t step)
{
    for (std::size_t i = 0; i < kRails; ++i)
        if (auto* rail = dynamic_cast<TVRail*>(fuzz::BehaviourNode::Find(scene, fuzz::Numbered("rail", i)))) {
            rail->Drag(static_cast<float>(step) / 255.0f);
            rail->Drag(-0.5f);
            rail->Drag(1.0f);
        }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < kHeader)
        return 0;
    fuzz::BehaviourNode node;
    TVScene& scene = node.scene;
    TM4BFileSystem files;
    TVClassRegistry registry{scene, files};
    fuzz::AddStateGroup(scene, "g", kState, data + 1, data[1 + kStates]);
    // Stored as a saved game stores them, so that a NaN stays (a cell's
    // setters keep it out).
    for (std::string_view place : {"pin_0", "pin_1", "place"})
        if (auto* variable = dynamic_cast<TVStateVariable*>(scene.ResolvePath("global.state.g." + std::string(place))))
            if (TVValue* cell = variable->Value(); cell != nullptr && cell->Kind() == TVValueKind::F32) {
                TVStream stream({reinterpret_cast<const std::byte*>(data + 2 + kStates), 4}, "place");
                cell->ReadValue(stream);
            }
    node.random.Seed(data[kHeader - 1]);
    node.AddObjects(kPanels, kVideos, 0, 0, [](std::size_t) { return 0; });
    for (std::size_t i = 0; i < kRails; ++i)
        node.Add(std::make_unique<TVRail>(node.events), fuzz::Numbered("rail", i));
    fuzz::AddHotspotsAndLinks(node, registry, kHotspots);

    const TVBehaviourContext context{.scene = scene, .clock = node.clock, .random = node.random};
    auto behaviour = fuzz::BoundBehaviour(Makers(), data[0], context, {data + kHeader, size - kHeader});
    if (!behaviour)
        return 0;
    // As the loader activates: an invalid cast stops the call alone.
    for (int i = 0; i < 2; ++i)
        fuzz::Activate(*behaviour);
    DragRails(scene, data[0]);
    node.Frames(30);
    fuzz::DeactivateAndFree(behaviour);
    DragRails(scene, data[1]);
    node.Frames(2);
    scene.ClearLists(kSceneNodeListsBit);
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    const std::string node = std::string(fuzz::BehaviourNode::kName) + ".";
    const std::string state = "global.state.g.";
    // One text for every class: each binds what it reads and leaves the rest.
    testkit::MemberLines lines;
    const auto object = [&](const std::string& member, std::string_view kind, std::size_t i, std::size_t count) {
        lines.String(member, node + fuzz::Numbered(kind, i % count));
    };
    for (std::size_t i = 0; i < 3; ++i) {
        lines.String(fuzz::Indexed("m_sliderName", i), state + fuzz::Numbered("slider", i));
        object(fuzz::Indexed("m_sliderPanel", i), "panel", i, kPanels);
        object(fuzz::Indexed("m_sliderVideo", i), "video", i + 1, kVideos);
        object(fuzz::Indexed("m_sliderRail", i), "rail", i, kRails);
        object(fuzz::Indexed("m_barrePanel", i), "panel", i + 1, kPanels);
        object(fuzz::Indexed("m_barreVideo", i), "video", i, kVideos);
        object(fuzz::Indexed("m_gateStaticPanel", i), "panel", i, kPanels);
        object(fuzz::Indexed("m_gateStaticFrame", i, i % 2), "video", i, kVideos);
        object(fuzz::Indexed("m_videoOmni2", i), "video", i, kVideos);
        object(fuzz::Indexed("m_videoFruit", i), "video", i + 1, kVideos);
    }
    for (std::size_t h = 0; h < 2; ++h) {
        lines.String(fuzz::Indexed("m_hammerName", h), state + fuzz::Numbered("hammer", h))
            .String(fuzz::Indexed("m_hammerControlPointName", h), state + fuzz::Numbered("pin", h))
            .String(fuzz::Indexed("m_hammerKeyEnterName", h), state + fuzz::Numbered("key", h));
        object(fuzz::Indexed("m_hammerPanel", h), "panel", h + 2, kPanels);
        object(fuzz::Indexed("m_hammerSerrureVideo", h), "video", h + 2, kVideos);
        for (std::size_t s = 0; s < 6; ++s) {
            object(fuzz::Indexed("m_hammerVideo", h, s), "video", s, kVideos);
            object(fuzz::Indexed("m_hammerRail", h, s), "rail", s + h, kRails);
        }
    }
    for (std::size_t i = 0; i < 4; ++i)
        object(fuzz::Indexed("m_videoOmni1", i), "video", i, kVideos);
    object("m_couverclePanel", "panel", 0, kPanels);
    object("m_couvercleVideo", "video", 3, kVideos);
    object("m_barreGauchePanel", "panel", 3, kPanels);
    object("m_barreGaucheVideo", "video", 2, kVideos);
    object("m_gatePanel", "panel", 3, kPanels);
    object("m_gateVideo", "video", 2, kVideos);
    object("m_panelOmni1", "panel", 0, kPanels);
    object("m_panelOmni2", "panel", 1, kPanels);
    object("m_panelTree", "panel", 2, kPanels);
    object("m_panelFruit", "panel", 3, kPanels);
    object("m_videoTree", "video", 3, kVideos);
    object("m_rail", "rail", 2, kRails);
    object("m_hotspot", "link", 1, kHotspots);
    object("m_geo_w2_z12_n190", "hotspot", 0, kHotspots);
    lines.String("m_puzzleGateFinishName", state + "solved")
        .String("m_firstTimeGateFinishName", state + "first")
        .String("m_predFirstTimeName", state + "predator")
        .String("m_n200LeaveName", state + "left")
        .String("m_n200FruitOmniName", state + "taken")
        .String("m_n200FruitOnGroundName", state + "ground")
        .String("m_posFruitName", state + "place")
        .String("m_commandBlockVeget", node + "stranger")
        .Integer("m_posYaw", "u32", 90)
        .Integer("m_time", "u32", 30);
    const std::string text = lines.Text();

    std::vector<std::vector<std::byte>> seeds;
    for (std::uint8_t which = 0; which < Makers().size(); ++which)
        for (const bool wild : {false, true}) {
            // In range (the sample game, omnis there and the fruit up); or
            // positions and states without an entry, a NaN place and
            // variables of another type.
            const std::array<std::uint8_t, kStates> tame = {3, 1, 2, 2, 3, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0};
            const std::array<std::uint8_t, kStates> odd = {4, 255, 0, 6, 255, 0, 0, 1, 1, 1, 1, 0, 1, 0, 1, 0};
            auto header = fuzz::StateHeader<kHeader>(which, wild ? odd : tame, wild ? 0x81 : 0, wild ? 7 : 1);
            const float real = wild ? std::numeric_limits<float>::quiet_NaN() : 0.25f;
            std::memcpy(header.data() + 2 + kStates, &real, sizeof real);
            seeds.push_back(fuzz::SeedOf(header, text));
        }
    return seeds;
}
