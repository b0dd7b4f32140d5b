/*
 * Builds the test cases of the forest's five behaviour classes, one maker function per class, and
 * a lookup that picks a maker by class key. Each maker starts a writer for its class and node,
 * names the members one after another together with the objects and state variables behind them,
 * and ends with Done, which gives the finished case. The kind given with a member decides both how
 * its own object is built and which spare object stands in when no step uses it. A test can change
 * the case it gets before loading it, since each maker builds its case anew.
 */
#include "tests/game/ages/vorer/forest_case.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <limits>
#include <map>
#include <utility>

#include "core/file/stream.h"
#include "core/loading/node_loader.h"
#include "core/object/state_variable.h"
#include "game/ages/vorer/forest_fruit_omnis.h"
#include "game/ages/vorer/forest_gate_lock.h"
#include "tests/game/ages/vorer/spare_case_writer.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt::gametest::vorer {
namespace {

// The values index kSpare, so the order here and the order there must change together. SliderVideo
// is a kind of its own because its videos have 74 frames instead of 60.
enum class Kind { Panel, Video, SliderVideo, Rail, Hotspot, LinkNode, Block };

// One entry for each Kind, in the enum's order. Video and SliderVideo both give "spare_video", as
// the length of an unused video makes no difference.
constexpr std::string_view kSpare[] = {"spare_panel", "spare_video", "spare_video", "spare_rail",
                                       "spare_hotspot", "spare_link", "spare_block"};

std::string_view SpareOf(Kind kind) { return kSpare[static_cast<std::size_t>(kind)]; }

// Puts one object of the given kind into the node under the member's own object name. The rail is
// moved to its halfway start here, so a test can tell a rail the behaviour placed from one it left
// alone.
void Add(NodeBuilder& b, const std::string& name, Kind kind)
{
    switch (kind) {
    case Kind::Panel: b.Panel(name); break;
    case Kind::Video: b.Video(name, kForestFrames); break;
    case Kind::SliderVideo: b.Video(name, kSliderFrames); break;
    case Kind::Rail: b.Rail(name, {0.0f, 1.0f}).SetPosition(kForestRailStart); break;
    case Kind::Hotspot: b.Hotspot(name); break;
    case Kind::LinkNode: b.LinkNode(name); break;
    case Kind::Block: b.CommandBlock(name, {}); break;
    }
}

using ForestWriter = SpareCaseWriter<Kind>;

// Ties a class key to its node in 2/12 and hands the writer this file's two hooks, the spare's
// name and the object builder. SliderVideo is not in the list of kinds, as its spare name is the
// one Video already brings.
ForestWriter Writer(std::string_view key, std::uint16_t node)
{
    return ForestWriter(key, {2, 12, node},
                        {SpareOf, Add,
                         {Kind::Panel, Kind::Video, Kind::Rail, Kind::Hotspot, Kind::LinkNode, Kind::Block},
                         {"global.state.z12.spare", TVValueKind::Bool, false}});
}

StateRow Bool(std::string_view path, bool value) { return {std::string(path), TVValueKind::Bool, value}; }

// The lock's case holds one saved state in which hammer 0 is locked and hammer 1 is not: hammer 0
// is in state 2 with slider 0 at 3, hammer 1 in state 3 with slider 2 at 2. Tests move single
// values away from this start.
BehaviourCase Lock()
{
    using L = w2_z12_n151;
    ForestWriter w = Writer(L::kKey, 151);
    w.Object("m_couverclePanel", Kind::Panel).Object("m_couvercleVideo", Kind::Video);
    w.Unused("m_couvercleRail", Kind::Rail).Unused("m_couvercleHotspot", Kind::LinkNode);
    w.UnusedVariable("m_couvercleOuvert_kf");
    w.Objects("m_sliderPanel", L::kSliders, Kind::Panel).Objects("m_sliderVideo", L::kSliders, Kind::SliderVideo);
    w.Objects("m_sliderRail", L::kSliders, Kind::Rail).UnusedArray("m_sliderHotspot", L::kSliders, Kind::LinkNode);
    w.Objects("m_barrePanel", L::kBars, Kind::Panel).Objects("m_barreVideo", L::kBars, Kind::Video);
    w.Object("m_barreGauchePanel", Kind::Panel).Object("m_barreGaucheVideo", Kind::Video);
    w.Objects("m_hammerPanel", L::kHammers, Kind::Panel);
    // One video and one rail for each pair of hammer and state, so the first index is the hammer
    // and the second its state.
    w.Grid("m_hammerVideo", L::kHammers, L::kHammerStates, Kind::Video);
    w.Grid("m_hammerRail", L::kHammers, L::kHammerStates, Kind::Rail);
    w.UnusedGrid("m_hammerHotspot", L::kHammers, L::kHammerStates, Kind::LinkNode);
    w.UnusedGrid("m_hammerSlideVideo", L::kHammers, L::kHammerSlides, Kind::Video);
    w.Objects("m_hammerSerrureVideo", L::kHammers, Kind::Video);
    // Members count from 0 and saved paths from 1: m_sliderName[0] reads the path ending in
    // "sliderPos1", which holds 3.
    constexpr std::uint8_t kSliders[] = {3, 1, 2};
    for (std::size_t i = 0; i < L::kSliders; ++i)
        w.Variable(At("m_sliderName", i),
                   {Numbered1(kSliderPathPrefix, i), TVValueKind::U8, std::int64_t{kSliders[i]}, 4});
    constexpr std::uint8_t kStates[] = {2, 3};
    for (std::size_t h = 0; h < L::kHammers; ++h) {
        w.Variable(At("m_hammerName", h), {Numbered1(kHammerPathPrefix, h), TVValueKind::U8, std::int64_t{kStates[h]}, 6});
        // Hammer 0 gets 1.0 and hammer 1 gets 0.0, so the two ends of the rail are both covered by
        // the unchanged case.
        w.Variable(At("m_hammerControlPointName", h),
                   {Numbered1(kPinPathPrefix, h), TVValueKind::F32, h == 0 ? 1.0 : 0.0});
        w.Variable(At("m_hammerKeyEnterName", h), Bool(Numbered1(kKeyPathPrefix, h), h == 0));
    }
    // Gate() names the same path with the same value, so the state of both cases can be set on one
    // bed without a conflict.
    w.Variable("m_puzzleGateFinishName", Bool(kGateSolvedPath, false));
    return w.Done();
}

BehaviourCase Gate()
{
    using G = w2_z12_n150;
    ForestWriter w = Writer(G::kKey, 150);
    w.Variable("m_puzzleGateFinishName", Bool(kGateSolvedPath, false));
    w.Variable("m_firstTimeGateFinishName", Bool(kGateFirstTimePath, false));
    w.Unused("m_geo_w2_z12_n190", Kind::Hotspot).Unused("m_geo_w2_z12_n151", Kind::Hotspot);
    w.Object("m_gatePanel", Kind::Panel).Object("m_gateVideo", Kind::Video);
    w.Objects("m_gateStaticPanel", G::kStillPanels, Kind::Panel);
    w.Grid("m_gateStaticFrame", G::kStillPanels, G::kStillStates, Kind::Video);
    w.UnusedVariable("m_gateOpen_kf");
    return w.Done();
}

// In this state the omnis have left and the fruit lies on the ground untaken, which makes the
// fruit visible and its hotspot enabled after the load. The saved place 20/70 is about 0.286,
// inside the rail's range of 0 to 1.
BehaviourCase FruitTree()
{
    using F = w2_z12_n200;
    ForestWriter w = Writer(F::kKey, 200);
    w.Variable("m_predFirstTimeName", Bool(kPredatorPath, false));
    w.UnusedVariable("m_n200ActionStartName");
    w.Variable("m_n200LeaveName", Bool(kOmnisLeftPath, true));
    w.Variable("m_n200FruitOmniName", Bool(kFruitTakenPath, false));
    w.Variable("m_n200FruitOnGroundName", Bool(kFruitOnGroundPath, true));
    w.Variable("m_posFruitName", {std::string(kFruitPlacePath), TVValueKind::F32, 20.0 / 70.0});
    w.Object("m_panelOmni1", Kind::Panel).Objects("m_videoOmni1", F::kOmni1Videos, Kind::Video);
    w.Object("m_panelOmni2", Kind::Panel).Objects("m_videoOmni2", F::kOmni2Videos, Kind::Video);
    w.Object("m_panelTree", Kind::Panel).Object("m_videoTree", Kind::Video);
    w.Object("m_panelFruit", Kind::Panel).Objects("m_videoFruit", F::kFruitVideos, Kind::Video);
    w.Object("m_rail", Kind::Rail).Object("m_hotspot", Kind::LinkNode);
    return w.Done();
}

// Only the two position numbers carry values here; the other members are bound to spares, so the
// case tests binding and little else.
BehaviourCase Neighbour()
{
    ForestWriter w = Writer(w2_z12_n210::kKey, 210);
    w.UnusedVariable("m_predFirstTimeName").UnusedVariable("m_omniLeave");
    w.Unused("m_panelOmni1", Kind::Panel).Unused("m_videoOmni1", Kind::Video);
    w.Unused("m_panelOmni2", Kind::Panel).Unused("m_videoOmni2", Kind::Video);
    w.Unused("m_panelPred", Kind::Panel).Unused("m_videoPred", Kind::Video);
    for (std::string_view member : {"m_predKeyFrame", "m_omni2KeyFrame", "m_vegetOmni2KeyFrame", "m_vegetPredKeyFrame"})
        w.UnusedVariable(member);
    w.Unused("m_commandBlockVeget", Kind::Block).Unused("m_hotspot", Kind::Hotspot);
    w.Number("m_posYaw", "u32", "90").Number("m_posPitch", "u32", "10");
    return w.Done();
}

// Shares node 200 with the fruit tree, so the class key and not the node tells the two cases
// apart.
BehaviourCase Timer()
{
    ForestWriter w = Writer(w2_z12_timer::kKey, 200);
    w.UnusedVariable("m_n200LeaveName").UnusedVariable("m_n200ActionStartName").Number("m_time", "u32", "30");
    return w.Done();
}

// Built on the first call and kept, so the reference stays valid for the whole run. A new class
// needs its row here to be found by ForestCase and listed by ForestKeys.
const CaseMakers& Makers()
{
    static const CaseMakers makers = {
        {w2_z12_n151::kKey, Lock},       {w2_z12_n150::kKey, Gate},   {w2_z12_n200::kKey, FruitTree},
        {w2_z12_n210::kKey, Neighbour}, {w2_z12_timer::kKey, Timer},
    };
    return makers;
}

}  // namespace

std::string Numbered1(std::string_view prefix, std::size_t index) { return std::string(prefix) + std::to_string(index + 1); }

// The order matters: SetState creates the variable, the raw read then overwrites its value, and
// only after that does Load let the behaviour see it. The path must be one of the case's own state
// rows, as the result of the lookup is used unchecked.
std::unique_ptr<BehaviourTestBed> LoadedWithNaN(const BehaviourCase& c, std::string_view path)
{
    auto bed = std::make_unique<BehaviourTestBed>();
    bed->SetState(c.state);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The float's bytes are copied as they are and read back through a stream, which takes the way
    // of a saved game and not that of a setter.
    std::array<std::byte, sizeof nan> bytes{};
    std::memcpy(bytes.data(), &nan, sizeof nan);
    TVStream stream(bytes, "nan");
    bed->State(path)->Value()->ReadValue(stream);
    bed->Load(c.node, RecipeOf(c));
    return bed;
}

std::string At(std::string_view member, std::size_t i) { return TVAIObject::ElementName(member, {i}); }
std::string At(std::string_view member, std::size_t i, std::size_t j) { return TVAIObject::ElementName(member, {i, j}); }

BehaviourCase ForestCase(std::string_view key)
{
    return CaseOf(Makers(), key);
}

std::vector<std::string_view> ForestKeys()
{
    return KeysOf(Makers());
}

}  // namespace vt::gametest::vorer
