// Binds and activates a Vorer lakehouse close-up behaviour (canvas, chests,
// drawing, telescope and notebook, the telescope view) from arbitrary member
// lines and game state. The input: a byte choosing the class (its top bits:
// the node the player came from, among the close-ups' own and others), two
// bytes of state (canvas lifted, notebook open), a byte whose bits give them
// cells of another type, a byte shaping the two field-of-view interpolators
// (double values, looping, how long) and a byte of clicks, the rest the
// behaviour's member lines. The node holds panels, videos (the first without
// frames), rails (the first without points), hotspots, link nodes, key
// frames past both ends, the interpolators and an object of no class a
// behaviour expects. Once activated (twice), clicks and frames run, the
// behaviour deactivates and dies, and the clicks and frames after must not
// reach it.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "core/animation/interpolator.h"
#include "core/animation/interpolator_object.h"
#include "fuzz/activated_behaviour.h"
#include "fuzz/behaviour_node.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/node_history.h"
#include "game/ages/vorer/lakehouse_closeups.h"
#include "game/ages/vorer/telescope_lens_view.h"
#include "game/kit/behaviour_context.h"
#include "render/frame/click_dispatcher.h"
#include "testkit/object_stream_writer.h"

namespace {

using namespace vt;

constexpr std::size_t kHeader = 6;
constexpr std::size_t kPanels = 3;
constexpr std::size_t kVideos = 4;
constexpr std::size_t kRails = 3;
constexpr std::size_t kLinks = 2;
constexpr std::uint16_t kFrom[] = {93, 121, 143, 152, 171, 180, 80, 91};
constexpr fuzz::StateSpec kState[] = {{"toile", TVValueKind::Bool}, {"carnet", TVValueKind::Bool}};

const auto& Makers()
{
    return fuzz::MakersOf<w2_z06_n090, w2_z06_n120, w2_z06_n140, w2_z06_n150, w2_z06_n170, w2_z06_n180>();
}

// Zoom `i` from the shape byte: bit i doubles its values, bit 2 + i loops it,
// the top nibble its length (0 ms too).
void AddZoom(fuzz::BehaviourNode& node, std::size_t i, std::uint8_t shape)
{
    auto zoom = std::make_unique<TVInterpolatorObject>(node.events, &node.clock);
    zoom->SetKinds(0, static_cast<std::uint8_t>((shape >> i) & 1));
    zoom->Interpolator()->SetRange(i == 0 ? 90.0f : 20.0f, i == 0 ? 20.0f : 90.0f);
    zoom->Interpolator()->SetDuration(static_cast<std::uint32_t>(shape >> 4) * 40u);
    zoom->SetLooping(((shape >> (2 + i)) & 1) != 0);
    node.Add(std::move(zoom), fuzz::Numbered("zoom", i));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < kHeader)
        return 0;
    fuzz::BehaviourNode node;
    TVScene& scene = node.scene;
    fuzz::NodeHistory history{node};
    history.Enter(2, 6, kFrom[(data[0] >> 5) & 7]);
    history.Enter(2, 6, 170);
    fuzz::AddStateGroup(scene, "g", kState, data + 1, data[3]);

    node.AddObjects(kPanels, kVideos, 0, 0, [](std::size_t) { return 0; });
    fuzz::AddFrameVariablesSevenThenLargest(node, 2);
    fuzz::AddRails(node, kRails);
    fuzz::AddHotspotsAndLinks(node, history.registry, kLinks);
    AddZoom(node, 0, data[4]);
    AddZoom(node, 1, data[4]);

    TVClickDispatcher clicks{node.events};
    const TVBehaviourContext context{
        .scene = scene, .nodes = &history.loader, .clock = node.clock, .random = node.random, .cameras = &node.cameras,
        .clicks = &clicks};
    auto behaviour = fuzz::BoundBehaviour(Makers(), data[0] & 0x1F, context, {data + kHeader, size - kHeader});
    if (!behaviour)
        return 0;
    // As the loader activates: an invalid cast stops the call alone.
    for (int i = 0; i < 2; ++i)
        fuzz::Activate(*behaviour);
    for (int bit = 0; bit < 8; ++bit) {
        if (((data[5] >> bit) & 1) != 0)
            clicks.Dispatch();
        node.Frames(3);
    }
    // Half the runs leave as the loader does, half as an edition switch: freed
    // without deactivating.
    if ((data[5] & 1) != 0)
        fuzz::Deactivate(*behaviour);
    behaviour.reset();
    clicks.Dispatch();
    node.Frames(10);
    scene.ClearLists(kSceneNodeListsBit);
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    const std::string node = "n.";
    const std::string state = "global.state.g.";
    const auto object = [&node](std::string_view kind, std::size_t i) { return node + fuzz::Numbered(kind, i); };
    // One text for every class: each binds what it reads and leaves the rest.
    testkit::MemberLines lines;
    for (std::string_view panel :
         {"m_toile_panel", "m_coffre_panel", "m_dessin_panel", "m_telescope_panel", "m_carnet_panel"})
        lines.String(panel, object("panel", panel.size() % kPanels));
    for (std::string_view video :
         {"m_toileBalance_panel_video", "m_toileSouleve_panel_video", "m_coffre_panel_video",
          "m_dessinDeRoule_panel_video", "m_coffreOuvre_panel_video", "m_telescopeUp_panel_video",
          "m_carnet_panel_video"})
        lines.String(video, object("video", video.size() % kVideos));
    lines.String("m_toileSouleve_panel_video_kf_Open", object("kf", 1))
        .String("m_coffre_panel_state_kf[1]", object("kf", 0))
        .String("m_telescopeUp_panel_video_kf_Up", object("kf", 1))
        .String("m_r_toile", object("rail", 2))
        .String("m_rail", object("rail", 0))
        .String("m_dessin_rail", object("rail", 1))
        .String("m_coffre_rail", object("rail", 2))
        .String("m_carnet_rail", object("rail", 1))
        .String("m_hs_toile", object("link", 0))
        .String("m_h_to_w2_z06_n092", object("hotspot", 0))
        .String("m_h_to_w2_z06_n094", object("hotspot", 1))
        .String("m_hs_to_w2_z06_n121", object("hotspot", 0))
        .String("m_h_to_w2_z06_n143", node + "stranger")
        .String("m_h_to_w2_z06_n152", object("hotspot", 1))
        .String("m_h_to_w2_z06_n171", object("hotspot", 0))
        .String("m_toileOpen_variable", state + "toile")
        .String("m_carnetOpen_variable", state + "carnet")
        .F32("m_rail_sensibility", 0.2f)
        .F32("m_yaw", 40.0f)
        .F32("m_pitch", -10.0f)
        .F32("m_MinPitch", -20.0f)
        .F32("m_MaxPitch", 20.0f)
        .F32("m_MinYaw", 100.0f)
        .F32("m_MaxYaw", 160.0f)
        .F32("m_InitialPitch", 35.0f)
        .F32("m_InitialYaw", 130.0f)
        .String("m_fovinterpolator", object("zoom", 0))
        .String("m_fovinterpolatorR", object("zoom", 1))
        .String("m_lensGeometry", object("link", 1))
        .String("m_lensGeometryHighLight", node + "stranger")
        .F32("m_lensCameraDistance", 3.0f);
    const std::string text = lines.Text();

    std::vector<std::vector<std::byte>> seeds;
    for (std::uint8_t which = 0; which < Makers().size(); ++which) {
        seeds.push_back(fuzz::SeedOf(std::array<std::uint8_t, kHeader>{which, 1, 1, 0, 0x31, 0x15}, text));
        seeds.push_back(fuzz::SeedOf(
            std::array<std::uint8_t, kHeader>{static_cast<std::uint8_t>(which | 0xA0), 1, 0, 0x02, 0x56, 0xFE}, text));
    }
    return seeds;
}
