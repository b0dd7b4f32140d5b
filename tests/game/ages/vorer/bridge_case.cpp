/*
 * Builds the test cases for the Vorer's bridge nodes and the small probes the tests read results
 * with. One table maps each class key to a maker. A maker starts a writer that already holds the
 * two enter-node blocks, adds the bridge variable and the members of its class, and returns the
 * finished case. BridgeCase and BridgeKeys both read that table, so a key added there also reaches
 * the tests that loop over the keys. The command blocks report through a Lua global, which
 * BlockRuns reads back.
 */
#include "tests/game/ages/vorer/bridge_case.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>

#include "core/loading/node_loader.h"
#include "game/ages/vorer/bridge_mechanisms.h"
#include "game/ages/vorer/lakehouse_bridges.h"
#include "tests/game/ages/vorer/spare_case_writer.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt::gametest::vorer {
namespace {

// The order is the index into kSpare. A new kind needs its spare name at the same position, a
// branch in Add and an entry in the list Writer passes on.
enum class Kind { Panel, Video, Rail, Hotspot, LinkNode, Block };

constexpr std::string_view kSpare[] = {"spare_panel", "spare_video", "spare_rail",
                                       "spare_hotspot", "spare_link", "spare_block"};

std::string_view SpareOf(Kind kind) { return kSpare[static_cast<std::size_t>(kind)]; }

// The first run finds the global nil, so the Lua line starts from an empty string. The space
// before each word keeps runs apart: down and then up gives " down up".
std::string EnterLine(std::string_view word)
{
    return "bridge_runs = (bridge_runs or '') .. ' " + std::string(word) + "'";
}

void Add(NodeBuilder& b, const std::string& name, Kind kind)
{
    switch (kind) {
    case Kind::Panel: b.Panel(name); break;
    case Kind::Video: b.Video(name, kBridgeVideoFrames); break;
    case Kind::Rail: b.Rail(name, {0.0f, 1.0f}); break;
    case Kind::Hotspot: b.Hotspot(name); break;
    case Kind::LinkNode: b.LinkNode(name); break;
    case Kind::Block:
        // The object's name picks the word: m_EnterNode_1 says "down", the shared spare says
        // "spare", and any other block says "up". A spare that runs by mistake therefore shows up
        // in BlockRuns.
        b.CommandBlock(name, {EnterLine(name == SpareOf(Kind::Block) ? "spare"
                                        : name == "m_EnterNode_1"   ? "down"
                                                                    : "up")});
        break;
    }
}

using CaseWriter = SpareCaseWriter<Kind>;

// A case whose two enter-node blocks are its first objects.
CaseWriter Writer(std::string_view key, TVNodeLocation node)
{
    CaseWriter w(key, node,
                 {SpareOf, Add, {Kind::Panel, Kind::Video, Kind::Rail, Kind::Hotspot, Kind::LinkNode, Kind::Block},
                  {}});
    // Index 0 is the block for the raised bridge and index 1 the one for the lowered bridge; Add
    // depends on this numbering.
    w.Object("m_EnterNode[0]", Kind::Block).Object("m_EnterNode[1]", Kind::Block);
    return w;
}

StateRow HandDown() { return {std::string(kHandDownPath), TVValueKind::Bool, false}; }

CaseWriter Lakehouse(std::string_view key, std::uint16_t node)
{
    CaseWriter w = Writer(key, {2, 6, node});
    w.Variable("m_BridgeIsDown", HandDown());
    return w;
}

BehaviourCase BoneMechanism()
{
    CaseWriter w = Lakehouse(w2_z06_n010::kKey, 10);
    constexpr std::size_t kBones = w2_z06_n010::kBones;
    w.Numbers("m_SymbolStop", w2_z06_n010::kSymbols, "u32");
    w.Objects("m_BonesPanel", kBones, Kind::Panel).Objects("m_BonesVideo", kBones, Kind::Video);
    w.Objects("m_BonesGrabGeometry", kBones, Kind::Rail).UnusedArray("m_BonesGrabHotspot", kBones, Kind::LinkNode);
    w.Number("m_BonesBlockingRailMax", "f32", "0.9");
    w.Unused("m_HandleGrabGeometry", Kind::Rail).Unused("m_HandleGrabHotspot", Kind::LinkNode);
    w.Number("m_HandleBlockingPos", "f32", "0.4").Number("m_HandleBlockingPosAlreadyWin", "f32", "0.6");
    w.Numbers("m_WinningNumber", kBones, "u32");
    w.UnusedArray("m_BridgePanel", w2_z06_n010::kBridgePanels, Kind::Panel);
    w.Unused("m_BridgeVideoLoose", Kind::Video).Unused("m_BridgeVideoWin", Kind::Video);
    w.Number("m_WinningDelta", "u32", "3");
    w.Object("m_HandlePanel", Kind::Panel).Object("m_HandleVideoWin", Kind::Video);
    // Bone 2, for example, starts at 140, the last frame of its video. kSampleBonePlaces has five
    // entries, so kBones must not exceed five.
    for (std::size_t i = 0; i < kBones; ++i)
        w.Variable(TVAIObject::ElementName("m_BonesGlobalState", {i}),
                   {BonePath(i), TVValueKind::U32, std::int64_t{kSampleBonePlaces[i]}});
    w.UnusedArray("m_WinningCombination", w2_z06_n010::kWinningCombinations, Kind::Block);
    w.Objects("m_BoiteAPainPanels", w2_z06_n010::kLids, Kind::Panel);
    w.UnusedArray("m_BoiteAPainBloque", w2_z06_n010::kLids, Kind::Video);
    w.Objects("m_BoiteAPainLeve", w2_z06_n010::kLids, Kind::Video);
    w.Unused("m_h_to_w2_z06_n011", Kind::Hotspot);
    w.Object("m_contrepoid_panel", Kind::Panel).Object("m_contrepoid_panel_state", Kind::Video);
    // Likewise bounded by the three entries of kCounterweightKeyFrames; index 1 gives key frame
    // 30.
    for (std::size_t i = 0; i < w2_z06_n010::kCounterweightFrames; ++i)
        w.Variable(TVAIObject::ElementName("m_contrepoid_panel_state_kf", {i}),
                   {KeyFramePath(i), TVValueKind::U32, std::int64_t{kCounterweightKeyFrames[i]},
                    std::int64_t{kBridgeVideoFrames}});
    return w.Done();
}

BehaviourCase PullHandle()
{
    CaseWriter w = Lakehouse(w2_z06_n050::kKey, 50);
    w.Object("m_ManettePanel", Kind::Panel).Object("m_ManetteVideo", Kind::Video);
    w.Unused("m_ManetteGeometry", Kind::Rail).Unused("m_ManetteHotspot", Kind::LinkNode);
    w.Number("m_ManetteBlockingPos", "f32", "0.3").Number("m_BridgeWinningPos", "f32", "0.95");
    w.Unused("m_PullDownBridgeCommandBlock", Kind::Block);
    w.UnusedArray("m_BridgePanel", w2_z06_n050::kBridgeParts, Kind::Panel);
    w.UnusedArray("m_BridgeVideo", w2_z06_n050::kBridgeParts, Kind::Video);
    return w.Done();
}

const CaseMakers& Makers()
{
    // Holds makers and not finished cases, so a test may edit the case it gets without changing
    // the next one.
    static const CaseMakers makers = {
        {w2_z04_n080::kKey,
         [] {
             // Uses Writer directly because this node lies in zone 4 and reads its own bool, not
             // the totem puzzle's.
             CaseWriter w = Writer(w2_z04_n080::kKey, {2, 4, 80});
             return w.Variable("m_BridgeIsDown", {std::string(kOwnBridgePath), TVValueKind::Bool, false}).Done();
         }},
        {w2_z06_n010::kKey, BoneMechanism},
        {w2_z06_n020::kKey,
         [] { return Lakehouse(w2_z06_n020::kKey, 20).Object("m_MovingFromZ6N20ToZ6N30", Kind::Hotspot).Done(); }},
        {w2_z06_n040::kKey,
         [] { return Lakehouse(w2_z06_n040::kKey, 40).Object("m_MovingFromZ6N30ToZ6N20", Kind::Hotspot).Done(); }},
        {w2_z06_n050::kKey, PullHandle},
        {w2_z06_n060::kKey, [] { return Lakehouse(w2_z06_n060::kKey, 60).Done(); }},
    };
    return makers;
}

}  // namespace

std::string BonePath(std::size_t bone) { return "global.state.totem_puzzle.pos_bone_" + std::to_string(bone); }

std::string KeyFramePath(std::size_t index)
{
    return "global.state.vorer_keys.contrepoid_kf_" + std::to_string(index);
}

BehaviourCase BridgeCase(std::string_view key)
{
    return CaseOf(Makers(), key);
}

std::vector<std::string_view> BridgeKeys()
{
    return KeysOf(Makers());
}

void ExpectBindsAndStaysInItsNode(const BehaviourCase& c)
{
    ExpectManifestBindsQuietly(c);
    RunRobustnessTable(c, RobustnessTable(c),
                       [&c](BehaviourTestBed& bed, const RobustnessCase&) { EXPECT_EQ(bed.CurrentNode(), c.node); });
}

void DropMembers(BehaviourCase& c, std::string_view name)
{
    // "m_EnterNode" drops both elements and "m_EnterNode[1]" only that one, while "m_Bridge"
    // leaves "m_BridgePanel[0]" alone because the next character is no bracket. The size is
    // compared first so that the index stays in range.
    std::erase_if(c.members, [name](const ManifestMember& m) {
        return m.name == name || (m.name.starts_with(name) && m.name.size() > name.size() && m.name[name.size()] == '[');
    });
}

float RailAt(BehaviourTestBed& bed, std::string_view member)
{
    // A member that names no rail gives -1 instead of a null dereference.
    auto* rail = bed.Find<TVRail>(ObjectOf(member));
    return rail != nullptr ? rail->Position() : -1.0f;
}

// Empty when no block has run, since the global is then still unset.
std::string BlockRuns(BehaviourTestBed& bed) { return bed.scripts.GlobalString("bridge_runs").value_or(""); }

}  // namespace vt::gametest::vorer
