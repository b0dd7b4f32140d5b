// Binds and activates a Vorer shipwreck behaviour (the five crate and
// cannonball machines, the rigging, trap, scavenger and rocking) from
// arbitrary member lines and game state. The input: a byte choosing the
// class (its top bit: the player came up from node 171), four bytes of the
// shared state (crate, balls, basket, elevator: s32 cells holding the byte
// as a signed number, 127 the largest s32 and -128 the smallest), the first
// visit and the trap, a byte whose bits give those six variables cells of
// another type, a byte seeding the generator, the rest the behaviour's
// member lines. The node holds panels, videos (the first without frames),
// u32 key frames, rails, hotspots, link nodes, an interpolator and an object
// of no class a behaviour expects, all of which the lines may name. Once
// activated (twice), a few frames run, the behaviour deactivates and dies,
// and the frames after must not reach it.
#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "core/animation/interpolator_object.h"
#include "core/hierarchy/hierarchy_rail.h"
#include "fuzz/activated_behaviour.h"
#include "fuzz/behaviour_node.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/node_history.h"
#include "game/ages/vorer/shipwreck_machines.h"
#include "game/ages/vorer/shipwreck_rigging.h"
#include "game/kit/behaviour_context.h"
#include "testkit/object_stream_writer.h"

namespace {

using namespace vt;

constexpr std::size_t kHeader = 9;
constexpr std::size_t kPanels = 4;
constexpr std::size_t kVideos = 4;
constexpr std::size_t kKeyFrames = 2;
constexpr std::size_t kRails = 2;
constexpr std::size_t kHotspots = 2;
constexpr std::string_view kShared[] = {"crate", "balls", "basket", "elevator"};

const auto& Makers()
{
    return fuzz::MakersOf<w2_z01_n040, w2_z01_n050, w2_z01_n070, w2_z01_n080, w2_z01_n100, w2_z01_n170, w2_z01_n140,
                          w2_z01_n150, w2_z01_tangage>();
}

std::int32_t SignedState(std::uint8_t byte)
{
    const auto value = static_cast<std::int8_t>(byte);
    if (value == std::numeric_limits<std::int8_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (value == std::numeric_limits<std::int8_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return value;
}

// "global.state.<group>.<name>" holding a cell of `kind`, or a u32 of the
// byte when `strange`.
void AddVariable(TVScene& scene, TVBase*& state, std::string_view group, std::string_view name, TVValueKind kind,
                 std::uint8_t byte, bool strange)
{
    if (state == nullptr) {
        auto root = std::make_unique<TVBase>(scene.Events());
        root->SetName("state");
        root->SetPathContainer(true);
        state = scene.AddObject(std::move(root), TVSceneList::Global);
    }
    TVBase* folder = state->FindChild(group);
    if (folder == nullptr)
        folder = &fuzz::Container(*state, group);
    auto variable = std::make_unique<TVStateVariable>(scene.Events());
    variable->SetName(std::string(name));
    TVValue& cell = variable->CreateValue(strange ? TVValueKind::U32 : kind);
    if (strange)
        cell.SetU32(byte);
    else if (kind == TVValueKind::S32)
        cell.SetS32(SignedState(byte));
    else
        cell.SetBool(byte != 0);
    folder->AddChild(std::move(variable));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < kHeader)
        return 0;
    fuzz::BehaviourNode node;
    TVScene& scene = node.scene;
    fuzz::NodeHistory history{node};
    // The node before: the one the rigging's raised arrangement follows, or another.
    history.Enter(2, 1, (data[0] & 0x80) != 0 ? 171 : 160);
    history.Enter(2, 1, 170);
    node.random.Seed(data[8]);

    const std::uint8_t strange = data[7];
    TVBase* state = nullptr;
    for (std::size_t i = 0; i < std::size(kShared); ++i)
        AddVariable(scene, state, "ship", kShared[i], TVValueKind::S32, data[1 + i], ((strange >> i) & 1) != 0);
    AddVariable(scene, state, "dozivaz_general", "firstTime_w2_z01_n150", TVValueKind::Bool, data[5], (strange & 0x10) != 0);
    AddVariable(scene, state, "dozivaz_general", "shipwreck_piege_ouvert", TVValueKind::Bool, data[6], (strange & 0x20) != 0);

    node.AddObjects(kPanels, kVideos, 0, 0, [](std::size_t) { return 0; });
    fuzz::AddFrameVariablesSevenThenLargest(node, kKeyFrames);
    for (std::size_t i = 0; i < kRails; ++i)
        node.Add(std::make_unique<TVRail>(node.events), fuzz::Numbered("rail", i));
    fuzz::AddHotspotsAndLinks(node, history.registry, kHotspots);
    auto rocking = std::make_unique<TVInterpolatorObject>(node.events, &node.clock);
    rocking->SetKinds(0, (data[0] & 0x40) != 0 ? 1 : 0);
    if (TVInterpolator* interpolator = rocking->Interpolator()) {
        interpolator->SetRange(0.0, 1.0);
        interpolator->SetDuration(100);
    }
    node.Add(std::move(rocking), "rocking");

    const TVBehaviourContext context{
        .scene = scene, .nodes = &history.loader, .clock = node.clock, .random = node.random};
    auto behaviour = fuzz::BoundBehaviour(Makers(), data[0] & 0x3F, context, {data + kHeader, size - kHeader});
    if (behaviour)
        node.VisitAsLoader(behaviour, 3);
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    const std::string node = "w2_z01_n170.";
    const std::string ship = "global.state.ship.";
    // One text for every class: each binds what it reads and leaves the rest.
    testkit::MemberLines lines;
    const auto object = [&](std::string_view member, std::string_view kind, std::size_t i, std::size_t count) {
        lines.String(member, node + fuzz::Numbered(kind, i % count));
    };
    lines.String("m_crateState_variable", ship + "crate")
        .String("m_ballsState_variable", ship + "balls")
        .String("m_elevatorBallsState_variable", ship + "basket")
        .String("m_elevatorState_variable", ship + "elevator")
        .String("m_firstTimeInNode_variable", "global.state.dozivaz_general.firstTime_w2_z01_n150");
    for (std::string_view panel : {"m_boulet040_panel", "m_box040_panel", "m_box_panel", "m_boulet080_panel",
                                   "m_crateBalls080_panel", "m_crateBalls_panel", "m_fullscreen_panel", "m_piege_panel",
                                   "m_chime_panel", "m_scav3_panel", "m_voile1_panel", "m_loquet_panel"})
        object(panel, "panel", panel.size(), kPanels);
    for (std::size_t i = 0; i < 5; ++i) {
        object(fuzz::Indexed("m_box040_panel_state", i), "video", i, kVideos);
        object(fuzz::Indexed("m_box_panel_state", i), "video", i + 1, kVideos);
        object(fuzz::Indexed("m_box040_panel_state_out_maxkf", i), "kf", i, kKeyFrames);
        object(fuzz::Indexed("m_corde_panel", i), "panel", i, kPanels);
        object(fuzz::Indexed("m_corde_panel_video", i, 1), "video", i, kVideos);
        object(fuzz::Indexed("m_rope_panel_video", i), "video", i, kVideos);
    }
    for (std::size_t i = 0; i < 4; ++i) {
        object(fuzz::Indexed("m_boulet040_panel_state_static", i), "video", i, kVideos);
        object(fuzz::Indexed("m_boulet080_panel_state_in", i), "video", i, kVideos);
        object(fuzz::Indexed("m_crateBalls080_panel_state", i), "video", i + 2, kVideos);
        object(fuzz::Indexed("m_tobox_hs", i), "link", i, kHotspots);
        object(fuzz::Indexed("m_lock_panel", i), "panel", i, kPanels);
    }
    for (std::size_t i = 0; i < 2; ++i) {
        object(fuzz::Indexed("m_crate_hs", i), "link", i, kHotspots);
        object(fuzz::Indexed("m_crate_rail", i), "rail", i, kRails);
        object(fuzz::Indexed("m_poids_panel_video", i, 2), "video", i, kVideos);
    }
    object(fuzz::Indexed("m_counterweights_panel_state", 0, 3), "video", 3, kVideos);
    object("m_frombox_hs", "link", 1, kHotspots);
    object("m_winch_hs", "link", 0, kHotspots);
    object("m_hs_w2_z01_n030", "hotspot", 0, kHotspots);
    object("m_h_to_w2_z01_n160", "hotspot", 0, kHotspots);
    object("m_h_to_w2_z01_n171", "hotspot", 1, kHotspots);
    object("m_hotspotTo160", "hotspot", 1, kHotspots);
    object("m_scav3_panel_video[0]", "video", 2, kVideos);
    object("m_chime_panel_video", "video", 1, kVideos);
    object("m_piegeFerme_panel_video", "video", 2, kVideos);
    object("m_voile1_panel_video[3]", "video", 3, kVideos);
    lines.String("m_interpolator", node + "rocking")
        .String("m_layer", node + "stranger")
        .String("m_layerPontHaut", "state_up")
        .F32("m_purcentOfScavThere", 1.0f)
        .F32("m_maxAngle", 30.0f)
        .F32("m_yawAxeRotation", 45.0f);
    const std::string text = lines.Text();

    std::vector<std::vector<std::byte>> seeds;
    for (std::uint8_t which = 0; which < Makers().size(); ++which) {
        // In range for every other seed (the rigging arrived); for the rest
        // values without an entry, the largest s32, and cells of another type.
        const std::array<std::uint8_t, kHeader> header =
            which % 2 == 0 ? std::array<std::uint8_t, kHeader>{static_cast<std::uint8_t>(which | 0x80), 0, 2, 1, 0, 1, 0, 0, 3}
                           : std::array<std::uint8_t, kHeader>{static_cast<std::uint8_t>(which | 0x40), 2, 127, 0xFF, 1, 0, 1, 0x12, 9};
        seeds.push_back(fuzz::SeedOf(header, text));
    }
    return seeds;
}
