// Binds and starts a behaviour of Vudurir's shamans' village (the ring-bell,
// the bell, the shaman nodes, the rail panels, the temple, the guides' node)
// from arbitrary member lines and game state. The input: a byte choosing the
// class, eight bytes of its state (the shaman at nodes 20, 10 and 90, his
// first time at 90, at the hotel, the test begun and done, its result), a
// byte whose bits give those variables cells of another type, the engine's
// ring count, a byte shaping the textures and the key frames (of either
// sign); the rest are the behaviour's member lines. The node holds panels,
// videos, drawables, animated textures, rails of zero to two points, a cube
// node, a ring-bell of its own that rings every tick and an object of no
// class a behaviour expects. Once started, frames run while the bells ring,
// the node is loaded again and left, the behaviour dies, and the ring-bell
// rings on: nothing may reach the freed behaviour.
#include <array>
#include <memory>
#include <string>

#include "core/object/scene.h"
#include "fuzz/behaviour_node.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/node_cube.h"
#include "game/ages/vudurir/bell_shaman_nodes.h"
#include "game/ages/vudurir/guides_node.h"
#include "game/ages/vudurir/ring_bell_timer.h"
#include "game/kit/behaviour_context.h"
#include "game/kit/engine_store.h"
#include "testkit/object_stream_writer.h"

namespace {

using namespace vt;

// The class byte, eight state bytes, the type bits at 9, the ring count at 10 and the shape at 11.
// These offsets are written out by hand in the entry point, so a new state entry moves the last
// three and changes this size.
constexpr std::size_t kHeader = 12;
// The seeds name objects by number, up to panel_3, video_3, geo_2 and texture_2. Lowering one of
// these counts can leave a seed line naming an object that the node doesn't hold.
constexpr std::size_t kPanels = 4;
constexpr std::size_t kVideos = 4;
constexpr std::size_t kDrawables = 4;
constexpr std::size_t kKeyFrames = 3;
constexpr std::size_t kTextures = 3;
constexpr std::size_t kRails = 3;

// The order is part of the input format: entry i takes its value from byte 1 + i, so shaman20
// reads byte 1 and result byte 8. The names are also the last part of the paths used by the seeds
// and by AddRingBell. With eight entries, one byte has a bit for each.
constexpr std::array<fuzz::StateSpec, 8> kState = {{{"shaman20", TVValueKind::Bool},
                                                     {"shaman10", TVValueKind::Bool},
                                                     {"shaman90", TVValueKind::Bool},
                                                     {"first90", TVValueKind::Bool},
                                                     {"hotel", TVValueKind::Bool},
                                                     {"test", TVValueKind::Bool},
                                                     {"done", TVValueKind::Bool},
                                                     {"result", TVValueKind::S8}}};

// The order of the types gives the meaning of the input's first byte, and perClass in Seeds() must
// list its member lines in the same order.
const auto& Makers()
{
    return fuzz::MakersOf<w4_ring_bell, w4_z03_bell, w4_z03_n010, w4_z03_n020, w4_z03_n021, w4_z03_n090, w4_z03_temple,
                          w4_z03_n050>();
}

// The ring-bell the lines may name: due at once, so it rings every tick.
void AddRingBell(fuzz::BehaviourNode& node, const TVBehaviourContext& context)
{
    // With every delay zero there is no wait between rings. The state variable is the same
    // shaman20 that the n020 seed names, so both behaviours work on one cell, whose type the input
    // may have changed.
    testkit::MemberLines lines;
    lines.String("m_isShamanN20", "global.state.g.shaman20")
        .Integer("m_timeBeforeRingBellMin", "s32", 0)
        .Integer("m_timeBeforeRingBellMax", "s32", 0)
        .Integer("m_timeBeforeStartSound", "s32", 0);
    const std::string text = lines.Text();
    // Made with the caller's context, which must therefore outlive the ring-bell once the node
    // owns it.
    auto ringBell = std::make_unique<w4_ring_bell>(context);
    // The text is kept in a named string so that the pointer and the size describe the same live
    // buffer. If the lines don't load, the ring-bell is dropped here and the node simply has no
    // object called "ringbell".
    if (!fuzz::BehaviourNode::LoadLines(*ringBell, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}))
        return;
    // Binding comes after loading, since the lines say which objects and variables to bind.
    // Ownership then moves to the node, so the ring-bell outlives the behaviour under test.
    ringBell->BindMembersAndRelease();
    node.Add(std::move(ringBell), "ringbell");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Exactly twelve bytes is enough: the behaviour then gets an empty block of member lines.
    if (size < kHeader)
        return 0;
    fuzz::BehaviourNode node;
    fuzz::RailsTexturesCube extra(node);
    TVScene& scene = node.scene;
    // The group must exist before the ring-bell and the behaviour bind, as both may name paths
    // under global.state.g.
    fuzz::AddStateGroup(scene, "g", kState, data + 1, data[9]);
    const std::uint8_t shape = data[11];
    // The shape byte is read as signed and scaled by position: 0x12 gives 1800, 3600 and 5400,
    // while 0xF3 is -13 and gives -1300, -2600 and -3900. The extremes, -38400 and 38100, fit
    // easily in an int.
    node.AddObjects(kPanels, kVideos, kDrawables, kKeyFrames,
                    [shape](std::size_t i) { return static_cast<std::int8_t>(shape) * static_cast<int>(i + 1) * 100; });
    extra.Add(node, kRails, kTextures, shape);

    // The store and the context are declared after the node, so they are destroyed before it. That
    // is why the scene has to be emptied by hand at the end.
    TVEngineStore store;
    // The cast lets the count start below zero: a byte of 0xFF gives -1. It is set before any
    // ring-bell exists, so the first ring already finds this value.
    store.Get<TVBellRingRecord>().bellRingCount = static_cast<std::int8_t>(data[10]);
    const TVBehaviourContext context{.scene = scene, .clock = node.clock, .random = node.random,
                                     .cameras = &node.cameras, .store = &store};
    // Added before the behaviour is bound, so that a line such as m_ringBellAi can find "ringbell"
    // in the node.
    AddRingBell(node, context);
    auto behaviour = fuzz::BoundBehaviour(Makers(), data[0], context, {data + kHeader, size - kHeader});
    // Without a behaviour there is nothing to run, and only the clearing of the scene remains.
    if (behaviour) {
        behaviour->Activate();
        scene.NodeLoadedEvent().Fire();
        node.Frames(30);
        // The second load comes with no leaving event between, so the behaviour has to cope with
        // being started while it is already running.
        scene.NodeLoadedEvent().Fire();
        node.Frames(4);
        // The leaving event fires while the behaviour is still active; deactivation and
        // destruction follow in that order.
        scene.NodeLeavingEvent().Fire();
        behaviour->Deactivate();
        behaviour.reset();
        // The scene and the ring-bell are still alive here, so a subscription left behind by the
        // behaviour would be called during these frames and show up as a use of freed memory.
        node.Frames(8);
    }
    // The node's objects go while the contexts they were made with exist.
    scene.ClearAll();
    return 0;
}

// Gives sixteen seeds, two headers for each of the eight classes, each with only the lines written
// for its class.
std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    const std::string node = std::string(fuzz::BehaviourNode::kName) + ".";
    const std::string state = "global.state.g.";
    // Takes string members only; integer and numbered lines are appended to the returned object,
    // as for ring, n020 and temple.
    const auto lines = [](std::initializer_list<std::pair<std::string_view, std::string>> members) {
        testkit::MemberLines l;
        for (const auto& [member, value] : members)
            l.String(member, value);
        return l;
    };

    testkit::MemberLines ring = lines({{"m_isShamanN20", state + "shaman20"}, {"m_commandBlock", node + "stranger"}});
    // The first range is reversed, 100 to 50. The second is so wide that its span, 4294967294,
    // doesn't fit in a signed 32-bit integer.
    ring.Integer("m_timeBeforeRingBellMin", "s32", 100).Integer("m_timeBeforeRingBellMax", "s32", 50)
        .Integer("m_timeBeforeRingBellLastMin", "s32", -2147483647).Integer("m_timeBeforeRingBellLastMax", "s32", 2147483647)
        .Integer("m_timeBeforeStartSound", "s32", 0);
    // Names the ring-bell that AddRingBell puts in the node, so this seed joins two behaviours.
    const testkit::MemberLines bell = lines(
        {{"m_bell_panel", node + "panel_0"}, {"m_bell_video", node + "video_1"}, {"m_ringBellAi", node + "ringbell"}});
    const testkit::MemberLines n010 = lines({{"m_shaman_panel", node + "panel_1"},
                                             {"m_shaman_panel_state", node + "video_2"},
                                             {"m_isShaman_n10", state + "shaman10"}});
    // Some lines name another kind of object than their neighbours do: a texture beside a video,
    // and the stranger as the second bell panel. Binding must cope with each.
    testkit::MemberLines n020 = lines({{"m_isShaman_n20", state + "shaman20"},
                                       {"m_corde", node + "panel_0"},
                                       {"m_corde_static", node + "video_0"},
                                       {"m_shaman_panel[0]", node + "panel_1"},
                                       {"m_shaman_panel[1]", node + "panel_2"},
                                       {"m_shaman_panel_state[0]", node + "texture_1"},
                                       {"m_shaman_panel_state[1]", node + "video_3"},
                                       {"m_bellPanel[0]", node + "panel_3"},
                                       {"m_bellPanel[1]", node + "stranger"},
                                       {"m_bellVideo[0]", node + "video_2"},
                                       {"m_bellVideo[1]", node + "texture_2"}});
    // Twelve lines share three key frames, and the remainder keeps each index in range. Count 2
    // gets key frames 2, 0, 1 and count 3 gets 0, 1, 2, so the times come both in and out of
    // ascending order.
    for (int count = 2; count <= 5; ++count)
        for (std::size_t i = 0; i < 3; ++i)
            n020.String("m_cloche" + std::to_string(count) + "_kf[" + std::to_string(i) + "]",
                        node + fuzz::Numbered("kf", (static_cast<std::size_t>(count) + i) % kKeyFrames));
    const testkit::MemberLines n021 = lines({{"m_panel[0]", node + "panel_0"},
                                             {"m_panel[1]", node + "panel_1"},
                                             {"m_video[0]", node + "video_0"},
                                             {"m_video[1]", node + "texture_0"},
                                             {"m_rail", node + "rail_0"}});
    // Of the hotspots only index 2 gets a line.
    const testkit::MemberLines n090 = lines({{"m_shaman_panel[0]", node + "panel_0"},
                                             {"m_shaman_panel[1]", node + "panel_1"},
                                             {"m_shaman_panel_state[0]", node + "video_0"},
                                             {"m_shaman_panel_state[1]", node + "video_1"},
                                             {"m_hotSpot[2]", node + "geo_0"},
                                             {"m_panelBol", node + "panel_2"},
                                             {"m_stateBol", node + "video_2"},
                                             {"m_is_shaman_n90", state + "shaman90"},
                                             {"m_is_shaman_first_time_n90", state + "first90"}});
    testkit::MemberLines temple = lines({{"m_testPersonalityDoneName", state + "done"},
                                         {"m_testPersonalityVarName", state + "result"},
                                         {"m_subNodeHotspot", node + "geo_1"}});
    // A negative value; the second header's result byte, 0xFE, is the same -2 when read as S8.
    temple.Integer("m_guideAtNode", "s8", -2);
    // panel_3 serves two members at once, and the last two values are plain names without the
    // node's prefix.
    testkit::MemberLines guides = lines({{"m_isShamanHotel", state + "hotel"},
                                         {"m_isTestPersonalityBegin", state + "test"},
                                         {"m_wind_guide_panel", node + "panel_0"},
                                         {"m_water_guide_panel", node + "panel_1"},
                                         {"m_fire_guide_panel", node + "panel_2"},
                                         {"m_wind_guide_panel_video[1]", node + "video_1"},
                                         {"m_fire_guide_panel_video[0]", node + "texture_1"},
                                         {"m_wind_guide_cine_panel", node + "panel_3"},
                                         {"m_wind_guide_cine_video", node + "video_2"},
                                         {"m_firefx_blow_panel", node + "stranger"},
                                         {"m_fireWaterBallPanel", node + "panel_3"},
                                         {"m_fireWaterBallVideo[0]", node + "video_3"},
                                         {"m_h_to_w4_z03_n051", node + "geo_0"},
                                         {"m_dreamSphere", node + "geo_1"},
                                         {"m_insense_fire", node + "geo_2"},
                                         {"m_layer_default", node + "cube"},
                                         {"m_podium_high", "podium"},
                                         {"m_default", "default"}});

    std::vector<std::vector<std::byte>> seeds;
    // Must keep the order of Makers(), because the index becomes the seed's class byte. Swapping
    // two entries would hand each class the other's lines.
    const testkit::MemberLines* perClass[] = {&ring, &bell, &n010, &n020, &n021, &n090, &temple, &guides};
    for (std::uint8_t key = 0; key < std::size(perClass); ++key)
        for (const std::array<std::uint8_t, kHeader - 1>& rest :
             {std::array<std::uint8_t, kHeader - 1>{1, 1, 1, 0, 1, 1, 1, 1, 0, 3, 0x12},
              std::array<std::uint8_t, kHeader - 1>{1, 0, 0, 1, 1, 0, 1, 0xFE, 0x81, 5, 0xF3}}) {
            // Only the class byte is set here; the eleven bytes of rest then fill the header
            // exactly. In the second set, 0x81 has the lowest and highest bits on, which changes
            // the type of the first and last variables, shaman20 and result.
            std::array<std::uint8_t, kHeader> header{key};
            std::copy(rest.begin(), rest.end(), header.begin() + 1);
            seeds.push_back(fuzz::SeedOf(header, perClass[key]->Text()));
        }
    return seeds;
}
