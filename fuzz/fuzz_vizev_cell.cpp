// Binds and starts the splinter cell's family (the lights, the instrument,
// the utilities, the locks, a sub-node, the figurines and the manager) from
// arbitrary member lines and game state. The input: nineteen bytes of the
// puzzle's state (solved, flap, four lock states, four lock frames, three
// notes, tuned, on the statue, the container at the Nara, the two statue
// places, the Nara broken), a byte whose bits give the first eight of them
// cells of another type, three bytes of the consoles' powers and one of their
// strangeness, four bytes of the published lock table and a byte shaping the
// lock animations' videos; the rest are the member lines, which every
// behaviour reads. The manager's frame runs, the sub-node's loops run over
// their stops, the node is left and the behaviours die.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/hierarchy/hierarchy_rail.h"
#include "core/object/scene.h"
#include "fuzz/behaviour_node.h"
#include "fuzz/fuzz_target.h"
#include "game/ages/vizev/cell_locks_figurines.h"
#include "game/ages/vizev/cell_puzzle.h"
#include "game/ages/vizev/statuette_nodes_cell_lights.h"
#include "game/kit/behaviour_context.h"
#include "game/kit/engine_store.h"
#include "render/video/animated_texture.h"
#include "testkit/object_stream_writer.h"

namespace {

using namespace vt;

constexpr std::size_t kStateBytes = 19;
constexpr std::size_t kPowerBytes = 3;
constexpr std::size_t kHeader = kStateBytes + 1 + kPowerBytes + 1 + kCellLocks + 1;
constexpr std::size_t kPanels = 6;
constexpr std::size_t kVideos = 6;
constexpr std::size_t kDrawables = 6;
constexpr std::size_t kKeyFrames = 4;
constexpr std::size_t kRails = 3;
constexpr std::size_t kTextures = 4;
constexpr std::size_t kSounds = 2;

constexpr std::array<fuzz::StateSpec, kStateBytes> kState = {{{"puzzleOver", TVValueKind::Bool},
                                                              {"control_panel_position", TVValueKind::Bool},
                                                              {"lock_quartz_state", TVValueKind::U8},
                                                              {"lock_ruby_state", TVValueKind::U8},
                                                              {"lock_roc_state", TVValueKind::U8},
                                                              {"lock_nara_state", TVValueKind::U8},
                                                              {"current_frame_quartz", TVValueKind::U32},
                                                              {"current_frame_ruby", TVValueKind::U32},
                                                              {"current_frame_roc", TVValueKind::U32},
                                                              {"current_frame_nara", TVValueKind::U32},
                                                              {"note_0", TVValueKind::U8},
                                                              {"note_1", TVValueKind::U8},
                                                              {"note_2", TVValueKind::U8},
                                                              {"tuned", TVValueKind::Bool},
                                                              {"on_statue", TVValueKind::Bool},
                                                              {"bac_statuette_position", TVValueKind::Bool},
                                                              {"statue_in_roc_container", TVValueKind::Bool},
                                                              {"statue_in_nara_container", TVValueKind::Bool},
                                                              {"nara_state", TVValueKind::Bool}}};
constexpr std::array<fuzz::StateSpec, kPowerBytes> kPowers = {{{"n070_power", TVValueKind::S8},
                                                               {"n230_power", TVValueKind::S8},
                                                               {"z04n130_power", TVValueKind::S8}}};

// The family in the order the game lists it: the lights first, the manager last.
constexpr std::array<std::string_view, 7> kNames = {"lights", "instrument", "utils", "locks",
                                                    "subnodes", "figurines", "manager"};

std::unique_ptr<TVAIObject> MakeMember(std::size_t which, const TVBehaviourContext& context)
{
    switch (which) {
    case 0: return std::make_unique<w3_splinter_cell_lights>(context);
    case 1: return std::make_unique<w3_sc_music_instrument>(context);
    case 2: return std::make_unique<w3_sc_utils>(context);
    case 3: return std::make_unique<w3_sc_locks>(context);
    case 4: return std::make_unique<w3_sc_subnodes>(context);
    case 5: return std::make_unique<w3_sc_figurines>(context);
    default: return std::make_unique<w3_sc_manager>(context);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < kHeader)
        return 0;
    fuzz::BehaviourNode node;
    TVScene& scene = node.scene;
    fuzz::AddStateGroup(scene, "c", kState, data, data[kStateBytes]);
    fuzz::AddStateGroup(scene, "rockship_puzzle", kPowers, data + kStateBytes + 1, data[kStateBytes + 1 + kPowerBytes]);
    node.AddObjects(kPanels, kVideos, kDrawables, kKeyFrames,
                    [data](std::size_t i) { return static_cast<std::int8_t>(data[6 + i]) * 3; });
    fuzz::AddRails(node, kRails);
    TVAnimatedTextureContext textures;
    fuzz::AddAnimatedTextures(node, textures, kTextures, data[kHeader - 1]);
    for (std::size_t i = 0; i < kSounds; ++i)
        node.Add(std::make_unique<fuzz::PlayingSound>(node.events), fuzz::Numbered("sound", i));

    TVEngineStore store;
    TVCellLockTable& table = store.Get<TVCellLockTable>();
    for (std::size_t i = 0; i < kCellLocks; ++i)
        table.states[i] = data[kStateBytes + 2 + kPowerBytes + i];
    const TVBehaviourContext context{.scene = scene, .clock = node.clock, .random = node.random,
                                     .cameras = &node.cameras, .store = &store};
    const std::span<const std::uint8_t> lines{data + kHeader, size - kHeader};
    std::vector<TVAIObject*> family;
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        std::unique_ptr<TVAIObject> behaviour = MakeMember(i, context);
        if (!fuzz::BehaviourNode::LoadLines(*behaviour, lines))
            return 0;
        family.push_back(&node.Add(std::move(behaviour), std::string(kNames[i])));
    }
    for (TVAIObject* behaviour : family)
        behaviour->BindMembersAndRelease();
    scene.NodeLoadedEvent().Fire();
    // Videos of at most 15 frames at 15 a second: the shorter segments stop
    // within these frames, and their loops start again.
    node.Frames(12);
    scene.NodeLeavingEvent().Fire();
    node.Frames(1);
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    const std::string node = std::string(fuzz::BehaviourNode::kName) + ".";
    const std::string puzzle = "global.state.c.";
    std::size_t n = 0;
    const auto next = [&](testkit::MemberLines& lines, const std::string& member, std::string_view kind,
                          std::size_t count) { lines.String(member, node + fuzz::Numbered(kind, n++ % count)); };
    const auto at = [](std::string_view member, std::initializer_list<std::size_t> indices) {
        return TVAIObject::ElementName(member, indices);
    };
    constexpr std::string_view kMaterials[kCellLocks] = {"quartz", "ruby", "roc", "nara"};

    // The locks' and the sub-node's lines: every lock's variables, panel,
    // animation and some of its key frames.
    testkit::MemberLines locks;
    for (std::size_t i = 0; i < kCellLocks; ++i) {
        locks.String(at("m_lock_state_variable", {i}), puzzle + "lock_" + std::string(kMaterials[i]) + "_state");
        locks.String(at("m_lock_current_frame_variable", {i}), puzzle + "current_frame_" + std::string(kMaterials[i]));
        next(locks, at("m_lock_panel", {i}), "panel", kPanels);
        next(locks, at("m_lock_panel_state", {i}), "texture", kTextures);
        next(locks, at("m_shared_lock_panel_state", {i}), "texture", kTextures);
        next(locks, at("m_lock_panel_state_kf", {i}), "kf", kKeyFrames);
        next(locks, at("m_lock_panel_state_kf", {i, i % 2}), "kf", kKeyFrames);
        next(locks, at("m_shared_lock_panel_state_kf", {i, 3 - i}), "kf", kKeyFrames);
    }
    next(locks, "m_lock_panel_state", "texture", kTextures);
    locks.Integer("m_this_material", "u8", 2);

    // The rest of the family: siblings, variables, one of each panel kind.
    testkit::MemberLines family;
    for (std::string_view name : kNames)
        if (name != "manager")
            family.String("m_" + std::string(name == "instrument" ? "music_instrument" : name) + "_string",
                          node + std::string(name));
    for (const auto& [member, variable] : std::initializer_list<std::pair<std::string_view, std::string_view>>{
             {"m_puzzle_over_variable", "puzzleOver"}, {"m_bavette_position_variable", "control_panel_position"},
             {"m_instrument_well_tuned_variable", "tuned"}, {"m_selecteur_on_statue_variable", "on_statue"},
             {"m_is_bac_at_nara_variable", "bac_statuette_position"},
             {"m_statue_in_container_variable[0]", "statue_in_roc_container"},
             {"m_nara_roc_is_broken_variable", "nara_state"}})
        family.String(member, puzzle + std::string(variable));
    for (std::size_t i = 0; i < w3_sc_music_instrument::kSelectors; ++i) {
        family.String(at("m_current_note_variable", {i}), puzzle + "note_" + std::to_string(i));
        next(family, at("m_select_panel", {i}), "panel", kPanels);
        next(family, at("m_select_panel_state", {i}), "video", kVideos);
        next(family, at("m_rail", {i}), "rail", kRails);
        next(family, at("m_select_panel_state_keyframe", {i, i + 1}), "kf", kKeyFrames);
        next(family, at("m_sound", {i % 2, i, i}), "sound", kSounds);
    }
    next(family, "m_glare[0]", "geo", kDrawables);
    for (std::size_t i = 0; i < 8; ++i)
        next(family, at("m_figurines_glow", {i}), "geo", kDrawables);
    next(family, "m_mask[1]", "geo", kDrawables);
    next(family, "m_bac_light[0]", "geo", kDrawables);
    next(family, "m_statue_in_bac_light[2]", "geo", kDrawables);
    next(family, "m_lights[0]", "geo", kDrawables);
    next(family, "m_h_to_subnodes[2]", "geo", kDrawables);
    for (std::string_view member : {"m_slider_panel", "m_trap_panel", "m_trap_button_panel", "m_nara_panel"})
        next(family, std::string(member), "panel", kPanels);
    for (std::string_view member : {"m_trap_panel_state[0]", "m_trap_panel_state[1]", "m_nara_panel_state"})
        next(family, std::string(member), "video", kVideos);
    family.String("m_rail", node + "rail_2").String("m_layer_default", node + "stranger");
    family.F32("m_MinPitch", -30.0f).F32("m_MaxYaw", 400.0f);

    std::vector<std::vector<std::byte>> seeds;
    // The sample game with the whole family's lines, then every edge at once
    // (notes above 12, lock states 255, huge frames, a negative power, a full
    // lock table) with the locks' lines alone.
    const std::array<std::uint8_t, kHeader> sample = {0, 1, 2, 0, 4, 1, 45, 1, 100, 10, 1, 2, 0, 0, 0, 1, 1, 0, 1,
                                                      0, 2, 0, 0, 0, 0, 0, 4, 0, 0xF5};
    const std::array<std::uint8_t, kHeader> edges = {1, 0, 255, 3, 4, 2, 255, 0, 255, 7, 13, 255, 12, 1, 0, 0, 1, 1, 0,
                                                     0x0C, 0x80, 127, 3, 0x02, 4, 4, 1, 255, 0x3F};
    seeds.push_back(fuzz::SeedOf(sample, locks.Text() + family.Text()));
    seeds.push_back(fuzz::SeedOf(edges, locks.Text()));
    return seeds;
}
