// Binds and starts a node behaviour of Zazuvur by day (zones 02 and 04, the
// fireplace button, the intro panel) from arbitrary member lines and game
// state. The input: a byte choosing the class, seven bytes of state (status,
// solved, lens, row 6, butterflies, Viduzi at the vivarium, first visit), a
// byte whose bits give those cells another type, a byte whose low bit makes
// the last node "none", four bytes of the saved fraction's f32; the rest
// are the behaviour's member lines. The node holds panels, videos (one of 0
// frames), animated textures, rails (one without points), drawables, a
// signal device and an object of no class a behaviour expects, all of which
// the lines may name. The behaviour is activated twice, two node-loaded
// events fire with frames between them, the textures are played to their
// end so drawers and items switch, the node is left, and the behaviour dies
// before a last frame.
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "core/object/invalid_cast.h"
#include "fuzz/behaviour_node.h"
#include "fuzz/fuzz_target.h"
#include "game/ages/zazuvur/day_zone02.h"
#include "game/ages/zazuvur/day_zone04_intro.h"
#include "game/ages/zazuvur/signal_device.h"
#include "game/kit/behaviour_context.h"
#include "render/video/video_procedures.h"
#include "testkit/object_stream_writer.h"

namespace {

using namespace vt;

constexpr std::size_t kHeader = 14;
constexpr std::size_t kStateAt = 1;
constexpr std::size_t kStrangeAt = 8;
constexpr std::size_t kNowhereAt = 9;
constexpr std::size_t kFractionAt = 10;
constexpr std::size_t kPanels = 4;
constexpr std::size_t kVideos = 3;
constexpr std::size_t kDrawables = 2;
constexpr std::size_t kKeyFrames = 2;
constexpr std::size_t kTextures = 3;

constexpr std::array<fuzz::StateSpec, 8> kState = {{{"status", TVValueKind::U32},
                                                     {"solved", TVValueKind::Bool},
                                                     {"lens", TVValueKind::U8},
                                                     {"row6", TVValueKind::Bool},
                                                     {"butterflies", TVValueKind::Bool},
                                                     {"vivarium", TVValueKind::Bool},
                                                     {"first", TVValueKind::Bool},
                                                     {"fraction", TVValueKind::F32}}};

const auto& Makers()
{
    return fuzz::MakersOf<w5_z02_n020, w5_z02_n030, w5_z02_n060, w5_z02_n070, w5_z02_n130, w5_z02_n140, w5_z04_incub,
                          w5_z04_n040, w5_z04_n050, w5_z04_n090, w5_z04_n110, w5_z04_n130, w5_z04_n140, w5_z09_n030,
                          w6_z01_n021>();
}

void AddLastNode(TVScene& scene, bool nowhere)
{
    TVBase* state = scene.ResolvePath("global.state");
    if (state == nullptr)
        return;
    TVBase& game = fuzz::Container(*state, "game");
    auto variable = std::make_unique<TVStateVariable>(scene.Events());
    variable->SetName("last_node");
    variable->CreateValue(TVValueKind::String).SetString(nowhere ? "none" : "w5_z02_n020");
    game.AddChild(std::move(variable));
}

void Each(TVAIObject& behaviour, const std::function<void()>& step)
{
    CallStoppingAtInvalidCast(behaviour.Name(), step);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < kHeader)
        return 0;
    fuzz::BehaviourNode node;
    TVScene& scene = node.scene;
    float fraction = 0;
    std::memcpy(&fraction, data + kFractionAt, sizeof fraction);
    fuzz::AddStateGroup(scene, "g", kState, data + kStateAt, data[kStrangeAt], fraction);
    AddLastNode(scene, (data[kNowhereAt] & 1) != 0);
    node.AddObjects(kPanels, kVideos, kDrawables, kKeyFrames, [](std::size_t i) { return i == 0 ? -3 : 1 << 30; });
    fuzz::AddRailsFirstStraight(node, 2);
    const TVAnimatedTextureContext textureContext;
    std::vector<TVBase*> textures;
    for (std::size_t i = 0; i < kTextures; ++i) {
        auto texture = std::make_unique<TVAnimatedTexture>(node.events, textureContext, nullptr);
        for (std::uint32_t frames : {3u, 5u})
            texture->AddVideo(node.VideoOfFrames(frames + static_cast<std::uint32_t>(i)));
        textures.push_back(&node.Add(std::move(texture), fuzz::Numbered("texture", i)));
    }

    const TVBehaviourContext context{.scene = scene, .clock = node.clock, .random = node.random,
                                     .cameras = &node.cameras};
    auto device = std::make_unique<sounddevice>(context);
    device->Create("device");
    device->BindMembersAndRelease();
    struct DeviceInNode {
        TVScene& scene;
        std::vector<TVBase*> device;
        ~DeviceInNode() { scene.RemoveObjects(device, TVSceneList::Node); }
    } deviceInNode{scene, {scene.AddObject(std::move(device), TVSceneList::Node)}};

    auto behaviour = fuzz::BoundBehaviour(Makers(), data[0], context, {data + kHeader, size - kHeader});
    if (!behaviour)
        return 0;
    Each(*behaviour, [&] { behaviour->Activate(); });
    Each(*behaviour, [&] { behaviour->Activate(); });
    Each(*behaviour, [&] { scene.NodeLoadedEvent().Fire(); });
    node.Frames(3);
    for (TVBase* texture : textures)
        VideoPlayRangeOrWhole(texture, true);
    node.Frames(8);
    Each(*behaviour, [&] { scene.NodeLoadedEvent().Fire(); });
    node.Frames(2);
    Each(*behaviour, [&] { scene.NodeLeavingEvent().Fire(); });
    behaviour.reset();
    node.Frames(2);
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    const std::string n = std::string(fuzz::BehaviourNode::kName) + ".";
    const std::string g = "global.state.g.";
    testkit::MemberLines lines;
    lines.String("m_statusVariable", g + "status")
        .String("m_soundPuzzleCompleted", g + "solved")
        .String("m_sliderPositionVariable", g + "fraction")
        .String("m_lampPosition_variable", g + "fraction")
        .String("m_sliderRail", n + "rail_0")
        .String("m_lampRail", n + "rail_1")
        .String("m_lampRail2", n + "rail_0")
        .String("m_sliderPannel", n + "panel_0")
        .String("m_sliderVideo", n + "video_2")
        .String("m_lamp_panel", n + "panel_1")
        .String("m_lamp_panel_state", n + "video_1")
        .String("m_soundDeviceRes", n + "device")
        .String("m_davurPanel2", n + "geo_0")
        .String("m_davurVideos[1]", n + "video_0")
        .String("m_hotspots[0]", n + "geo_1")
        .String("m_video141", n + "texture_0")
        .String("m_video142", n + "video_1")
        .String("m_tiroir141_open", g + "first")
        .String("m_elevator_panel_state", n + "video_2")
        .String("m_elevator_panel_state_kf", n + "kf_1")
        .String("m_door_openedVariable", g + "first")
        .String("m_isRow6Activated", g + "row6")
        .Integer("m_timeMin", "s32", 0)
        .Integer("m_timeMax", "s32", 40)
        .Integer("m_incubator.size", "s32", 3)
        .String("m_incubator.item[0].m_panel", n + "panel_2")
        .String("m_incubator.item[0].m_video", n + "texture_1")
        .String("m_incubator.item[1].m_video", n + "texture_2")
        .String("m_incubator.item[2].m_video", n + "video_1")
        .String("m_lensState_variable", g + "lens")
        .String("m_microscope_panel_state", n + "video_2")
        .String("m_microscope_panel_state_kf[1]", n + "kf_0")
        .String("m_hotspotTo112", n + "geo_0")
        .String("m_viduziAtVivarium_variable", g + "vivarium")
        .String("m_butterflysOut_variable", g + "butterflies")
        .String("m_firstTimeInNode_variable", g + "first")
        .String("m_viduziInGarden2_variable", g + "first")
        .String("m_yee_panel", n + "panel_3")
        .String("m_yee_panel_state[0]", n + "stranger")
        .String("m_introPanel", n + "panel_0")
        .String("m_introState[0]", n + "texture_0");
    const std::string text = lines.Text();
    std::vector<std::vector<std::byte>> seeds;
    for (std::uint8_t key = 0; key < 15; ++key)
        for (const float fraction : {0.5f, 7.0f}) {
            std::array<std::uint8_t, kHeader> header = {key, 8, 1, 2, 1, 0, 0, 1, 0, 1, 0, 0, 0, 0};
            std::memcpy(header.data() + kFractionAt, &fraction, sizeof fraction);
            seeds.push_back(fuzz::SeedOf(header, text));
        }
    return seeds;
}
