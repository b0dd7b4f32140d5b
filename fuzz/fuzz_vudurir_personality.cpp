// Binds, activates and starts a behaviour of Vudurir's personality test (the
// hand lines, the three guides) from arbitrary member lines and game state.
// The input: a byte choosing the class, nine bytes of its state (the test
// done, the guide, the puzzle won, the six lines), a byte whose bits give
// those variables cells of another type, the three guides' stored places;
// the rest are the behaviour's member lines. The node holds drawables,
// panels, videos, particle systems, interpolators, the shared flare
// interpolators and an object of no class a behaviour expects. Once
// started, frames run past the fades while the flares play, the node is
// loaded again, left, and the behaviour dies; then the flares play again,
// and nothing may hear a freed behaviour.
#include <array>
#include <memory>
#include <string>

#include "core/animation/interpolator_object.h"
#include "core/object/scene.h"
#include "fuzz/behaviour_node.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/node_particles.h"
#include "game/ages/vudurir/hand_lines.h"
#include "game/ages/vudurir/three_guides.h"
#include "game/kit/behaviour_context.h"
#include "testkit/object_stream_writer.h"

namespace {

using namespace vt;

// One class byte, nine state bytes, one byte of type bits and three place bytes: 1 + 9 + 1 + 3 =
// 14. The member lines start right after, so a new state variable must move this count and the
// fixed offsets 10 and 11 below.
constexpr std::size_t kHeader = 14;
constexpr std::size_t kPanels = 2;
constexpr std::size_t kVideos = 2;
constexpr std::size_t kDrawables = 8;

constexpr std::size_t kSystems = 3;
constexpr std::size_t kFades = 2;

// The order is the input's layout: entry i takes its value from byte 1 + i, so "guide" reads byte
// 2 and "line_0" byte 4. Reordering the entries changes what the seed headers mean.
constexpr std::array<fuzz::StateSpec, 9> kState = {{{"done", TVValueKind::Bool},
                                                     {"guide", TVValueKind::S8},
                                                     {"won", TVValueKind::Bool},
                                                     {"line_0", TVValueKind::U8},
                                                     {"line_1", TVValueKind::U8},
                                                     {"line_2", TVValueKind::U8},
                                                     {"line_3", TVValueKind::U8},
                                                     {"line_4", TVValueKind::U8},
                                                     {"line_5", TVValueKind::U8}}};

// The order matters to the seeds, whose first byte is 0 for the hand lines and 1 for the guides.
const auto& Makers()
{
    return fuzz::MakersOf<TVAIHandLines, TVAIGuidesManager>();
}

// Returns a ramp from 0 to 1 that runs once and is not yet started. SetKinds comes first because
// an interpolator object has no interpolator to set up until its kinds are given.
std::unique_ptr<TVInterpolatorObject> Ramp(fuzz::BehaviourNode& node, std::uint32_t milliseconds)
{
    auto ramp = std::make_unique<TVInterpolatorObject>(node.events, &node.clock);
    ramp->SetKinds(0, 0);
    ramp->Interpolator()->SetRange(0.0, 1.0);
    ramp->Interpolator()->SetDuration(milliseconds);
    ramp->SetLooping(false);
    return ramp;
}

// The guides' stored places, s8, where the manager looks for them.
void AddPlaces(TVScene& scene, const std::uint8_t* bytes)
{
    TVBase* state = scene.ResolvePath("global.state");
    if (state == nullptr)
        return;
    TVBase& group = fuzz::Container(*state, "3guides_puzzle");
    // Fire, water, wind: the bytes follow this order, while the lists in Seeds run fire, wind,
    // water, so an index of one does not serve the other.
    constexpr std::string_view kPlaces[] = {"FireGuidePosition", "WaterGuidePosition", "WindGuidePosition"};
    for (std::size_t i = 0; i < std::size(kPlaces); ++i) {
        auto variable = std::make_unique<TVStateVariable>(scene.Events());
        variable->SetName(std::string(kPlaces[i]));
        variable->CreateValue(TVValueKind::S8).SetS8(static_cast<std::int8_t>(bytes[i]));
        group.AddChild(std::move(variable));
    }
}

// "ps_<i>", the last with a force.
void AddSystems(fuzz::BehaviourNode& node, fuzz::NodeParticles& particles)
{
    for (std::size_t i = 0; i < kSystems; ++i) {
        testkit::ParticleSystemData data;
        data.name = fuzz::Numbered("ps", i);
        if (i + 1 == kSystems)
            data.forces = {{3, "orbit", {}, {}, 0, 0, 0, 1}};
        particles.Add(node, data);
    }
}

// The ramps go into the scene's shared list rather than the node, since PlayFlares looks them up
// under "shared."; the names here and there must agree.
void AddFlares(fuzz::BehaviourNode& node)
{
    for (std::string_view name : {"i_guide_flare_fade_in", "i_guide_flare_fade_out"}) {
        std::unique_ptr<TVInterpolatorObject> flare = Ramp(node, 150);
        flare->SetName(std::string(name));
        node.scene.AddObject(std::move(flare), TVSceneList::Shared);
    }
}

// Starts the fade-in ramp only. A path that resolves to nothing, or to an object of another class,
// leaves the call without effect.
void PlayFlares(TVScene& scene)
{
    if (auto* fadeIn = dynamic_cast<TVInterpolatorObject*>(scene.ResolvePath("shared.i_guide_flare_fade_in")))
        fadeIn->Start();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The fixed offsets below reach data[13], so a shorter input would be read past its end. An
    // input of exactly 14 bytes passes and gives the behaviour no member lines.
    if (size < kHeader)
        return 0;
    fuzz::BehaviourNode node;
    TVScene& scene = node.scene;
    fuzz::AddStateGroup(scene, "g", kState, data + 1, data[10]);
    // Comes after the state group, which hangs under global.state: AddPlaces returns without
    // adding anything when that path does not resolve.
    AddPlaces(scene, data + 11);
    node.AddObjects(kPanels, kVideos, kDrawables, 0, [](std::size_t) { return 0; });
    fuzz::NodeParticles particles(node);
    AddSystems(node, particles);
    for (std::size_t i = 0; i < kFades; ++i)
        node.Add(Ramp(node, 100), fuzz::Numbered("fade", i));
    AddFlares(node);

    const TVBehaviourContext context{.scene = scene, .clock = node.clock, .random = node.random,
                                     .cameras = &node.cameras};
    // May come back null, in which case no event fires and no frame runs; the scene is just
    // cleared.
    auto behaviour = fuzz::BoundBehaviour(Makers(), data[0], context, {data + kHeader, size - kHeader});
    if (behaviour) {
        behaviour->Activate();
        scene.NodeLoadedEvent().Fire();
        PlayFlares(scene);
        node.Frames(24);
        // The second load comes with no leaving event in between, so the behaviour starts again on
        // top of what its first start set up.
        scene.NodeLoadedEvent().Fire();
        PlayFlares(scene);
        node.Frames(4);
        scene.NodeLeavingEvent().Fire();
        behaviour->Deactivate();
        behaviour.reset();
        // The behaviour is gone by now, but the flares and the scene live on. Starting the ramp
        // and running frames would call any handler it had left connected, which is why this
        // follows the reset.
        PlayFlares(scene);
        node.Frames(8);
    }
    // Locals die in reverse order, so the particles' helper would go before the node that holds
    // the systems made with it. Clearing the scene here destroys those objects while the helper
    // still exists.
    scene.ClearAll();
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    const std::string node = std::string(fuzz::BehaviourNode::kName) + ".";
    const std::string state = "global.state.g.";
    testkit::MemberLines lines;
    lines.String("m_player_personality_testDone_variable", state + "done")
        .String("m_player_personality_type", state + "guide")
        .String("m_handline_background", node + "geo_0")
        .String("m_handline_glow", node + "stranger");
    // The row variables resolve only for rows 0 to 5, the lines kState holds. Drawables are shared
    // along the diagonals: row 2, column 3 names geo_5, and a sum of 8 wraps to geo_0.
    for (std::size_t row = 0; row < TVAIHandLines::kRows; ++row) {
        lines.String(TVAIHandLines::kRowVariables[row], state + fuzz::Numbered("line", row));
        for (std::size_t column = 0; column < TVAIHandLines::kLengths; ++column)
            lines.String(TVAIObject::ElementName("m_handline", {row, column}),
                         node + fuzz::Numbered("geo", (row + column) % kDrawables));
    }
    const std::string hand = lines.Text();

    testkit::MemberLines guides;
    guides.String("m_player_personality_var", state + "guide")
        .String("m_player_personality_test_done_var", state + "done")
        .String("m_guidePuzzleWon_var", state + "won")
        .String("m_aiGeoColorController", node + "stranger");
    constexpr std::string_view kLists[] = {"fireGuides", "windGuides", "waterGuides"};
    // Paired with kLists by index: a twin is the guide nested inside an item of the list at the
    // same position.
    constexpr std::string_view kTwins[] = {"m_adjacentFireGuide.", "m_adjacentWindGuide.", "m_adjacentWaterGuide."};
    // Counts every guide written, twins included, from 0 to 11, and spreads the few node objects
    // over them. At n = 5 the fade is fade_1, the hotspot geo_5, the flare geo_6, the sparks ps_2
    // and the smoke ps_0.
    std::size_t n = 0;
    for (std::size_t kind = 0; kind < std::size(kLists); ++kind) {
        guides.Integer(std::string(kLists[kind]) + ".size", "u32", 2);
        for (std::size_t i = 0; i < 2; ++i)
            for (const bool twin : {false, true}) {
                // For the first wind guide's twin this gives
                // "windGuides.item[0].m_adjacentWindGuide."; for the guide itself it stops after
                // "item[0].".
                const std::string prefix = std::string(kLists[kind]) + ".item[" + std::to_string(i) + "]." +
                                           (twin ? std::string(kTwins[kind]) : std::string());
                // A guide names the fuzz node and its twin another one, so both cases of the
                // adjacent flag appear. Every kind gets the same lines, whichever members it has.
                // Of the two geometry_fire entries only the second is named, and m_psOrbital takes
                // ps_2, the system with a force.
                guides.String(prefix + "m_guideNode", twin ? "elsewhere" : std::string(fuzz::BehaviourNode::kName))
                    .Integer(prefix + "m_isAnAdjacentNode", "bool", twin ? 1 : 0)
                    .Integer(prefix + "m_isValidAtStart", "bool", i == 1 ? 1 : 0)
                    .String(prefix + "m_interpolatorLinearFade", node + fuzz::Numbered("fade", n % kFades))
                    .String(prefix + "m_guideHotspot", node + fuzz::Numbered("geo", n % kDrawables))
                    .String(prefix + "m_flash_flare", node + fuzz::Numbered("geo", (n + 1) % kDrawables))
                    .String(prefix + "m_ps_sparks", node + fuzz::Numbered("ps", n % kSystems))
                    .String(prefix + "m_flashFlareAiGeoFaderRes", node + "stranger")
                    .String(prefix + "m_psSmoke", node + fuzz::Numbered("ps", (n + 1) % kSystems))
                    .Integer(prefix + "geometry_fire.size", "u32", 2)
                    .String(prefix + "geometry_fire.item[1].m_geometry", node + fuzz::Numbered("geo", n % kDrawables))
                    .String(prefix + "m_aiRippleFire", node + "stranger")
                    .String(prefix + "m_actor", node + fuzz::Numbered("geo", 2))
                    .String(prefix + "m_wave", node + fuzz::Numbered("geo", 3))
                    .String(prefix + "m_psOrbital", node + fuzz::Numbered("ps", 2))
                    .String(prefix + "m_psDustOrbitalRenderer", node + "stranger")
                    .String(prefix + "m_tornado", node + fuzz::Numbered("geo", 4));
                ++n;
            }
    }
    const std::string three = guides.Text();

    std::vector<std::vector<std::byte>> seeds;
    for (const std::array<std::uint8_t, kHeader>& header :
         {std::array<std::uint8_t, kHeader>{0, 1, 2, 0, 2, 3, 4, 5, 0, 1, 0, 0, 0, 0},
          std::array<std::uint8_t, kHeader>{0, 1, 255, 1, 5, 6, 255, 2, 3, 4, 0x06, 0, 0, 0},
          std::array<std::uint8_t, kHeader>{0, 0, 1, 0, 2, 2, 2, 2, 2, 2, 0, 0, 0, 0}})
        seeds.push_back(fuzz::SeedOf(header, hand));
    // The last three bytes are the places. The first header stores fire 0, water 1 and wind -1;
    // the second 127, -1 and -1; the third has the puzzle won, one type bit set and places 1, 0
    // and 2.
    for (const std::array<std::uint8_t, kHeader>& header :
         {std::array<std::uint8_t, kHeader>{1, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 255},
          std::array<std::uint8_t, kHeader>{1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x7F, 255, 255},
          std::array<std::uint8_t, kHeader>{1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0x02, 1, 0, 2}})
        seeds.push_back(fuzz::SeedOf(header, three));
    return seeds;
}
