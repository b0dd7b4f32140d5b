/*
 * Builds the behaviour cases of zone 5, one function per class key. Each function opens a
 * SouthForestWriter through Writer, adds the class's members with the objects and state rows they
 * refer to, and ends with Done, which moves the case out, so a writer serves a single case. Makers
 * ties the keys to these functions, and both SouthForestCase and SouthForestKeys work from that
 * table. State paths and sample values come from the header, so classes that share a variable name
 * the same row. MakeFrameless alters a case that is already finished.
 */
#include "tests/game/ages/vorer/south_forest_case.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "core/loading/node_loader.h"
#include "game/ages/vorer/age_key_creatures.h"
#include "game/ages/vorer/omnis_compass_luminous.h"
#include "game/ages/vorer/predator_hunt.h"
#include "tests/game/ages/vorer/forest_case.h"
#include "tests/game/ages/vorer/spare_case_writer.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt::gametest::vorer {
namespace {

// The enumerators index kSpare, so both must keep the same order.
enum class Kind { Panel, Video, Hotspot, LinkNode, Rail, Cube };

// One spare per Kind, in enumerator order: Kind::Rail is 4 and gives "spare_rail". A new kind
// needs its name at the matching place.
constexpr std::string_view kSpare[] = {"spare_panel", "spare_video", "spare_hotspot",
                                       "spare_link",  "spare_rail",  "spare_cube"};
// Unused variable members of all cases share this path. Done adds its row, a Bool that is false,
// after the case's own rows.
constexpr std::string_view kSpareVariable = "global.state.z05.spare";

std::string_view SpareOf(Kind kind) { return kSpare[static_cast<std::size_t>(kind)]; }

// Builds spares and case objects alike, so a spare video also has kSouthForestFrames frames. The
// switch covers every Kind and has no default, which lets a compiler warn when a new kind is not
// handled.
void Add(NodeBuilder& b, const std::string& name, Kind kind)
{
    switch (kind) {
    case Kind::Panel: b.Panel(name); break;
    case Kind::Video: b.Video(name, kSouthForestFrames); break;
    case Kind::Hotspot: b.Hotspot(name); break;
    case Kind::LinkNode: b.LinkNode(name); break;
    case Kind::Rail: b.Rail(name, {0.0f, 1.0f}); break;
    case Kind::Cube: b.CubeNode(name); break;
    }
}

using SouthForestWriter = SpareCaseWriter<Kind>;

// Fixes world 2 and zone 5, leaving the node to the caller. Every case gets all six spares, built
// before its own objects, whether or not a member names them.
SouthForestWriter Writer(std::string_view key, std::uint16_t node)
{
    return SouthForestWriter(key, {2, 5, node},
                             {SpareOf, Add,
                              {Kind::Panel, Kind::Video, Kind::Hotspot, Kind::LinkNode, Kind::Rail, Kind::Cube},
                              {std::string(kSpareVariable), TVValueKind::Bool, false}});
}

StateRow Bool(std::string_view path, bool value) { return {std::string(path), TVValueKind::Bool, value}; }
StateRow U32(std::string_view path, std::uint32_t value, std::int64_t limit)
{
    // Integer rows carry their value as a 64-bit integer whatever the variable's kind, and any
    // 32-bit value fits. The callers pass a limit one above the largest value they mean: 5 for
    // nests 0 to 4, and 11 for key frames of ten-frame videos.
    return {std::string(path), TVValueKind::U32, std::int64_t{value}, limit};
}

// These elements are named by enumerator text, not by number, so they are written out here. The
// order must follow OmniNestPath and kSampleOmniNests, A to D.
constexpr std::string_view kOmniPositionMembers[] = {"m_posOmniName[eOmniA]", "m_posOmniName[eOmniB]",
                                                     "m_posOmniName[eOmniC]", "m_posOmniName[eOmniD]"};

// Shared by the clearing and its close-up, so both see the same nests. For i = 1 the member
// m_posOmniName[eOmniB] names the path ending in posOmniB, which holds 4.
void OmniNests(SouthForestWriter& w)
{
    for (std::size_t i = 0; i < 4; ++i)
        w.Variable(kOmniPositionMembers[i], U32(OmniNestPath(i), kSampleOmniNests[i], 5));
}

BehaviourCase Arrival()
{
    using A = w2_z05_n040;
    SouthForestWriter w = Writer(A::kKey, 40);
    w.Variable("m_isPredArriveN40Name", Bool(kArrivedPath, true));
    w.Variable("m_isComm2PuzzleFinishName", Bool(kHuntOverPath, false));
    // Object and Objects do two things at once: they put the object in the node and make the
    // member name it. Unused only points the member at a spare that is there already.
    w.Object("m_panelPred", Kind::Panel).Objects("m_videoPred", A::kVideos, Kind::Video);
    w.Unused("m_h_to_w2_z05_n090_fakegeo", Kind::LinkNode).Object("m_h_to_w2_z05_n090", Kind::Hotspot);
    return w.Done();
}

// This class reads three variables and no objects, so its node holds nothing but the spares.
BehaviourCase Path060()
{
    SouthForestWriter w = Writer(w2_z05_n060::kKey, 60);
    w.Variable("m_isPredArriveN40Name", Bool(kArrivedPath, true));
    w.Variable("m_isPredIntroPlayed", Bool(kIntroPlayedPath, true));
    w.Variable("m_isComm2PuzzleFinishName", Bool(kHuntOverPath, false));
    return w.Done();
}

BehaviourCase Clearing()
{
    using C = w2_z05_n080;
    SouthForestWriter w = Writer(C::kKey, 80);
    w.Variable("m_isPredArriveN40Name", Bool(kArrivedPath, true));
    w.Variable("m_isComm2PuzzleFinishName", Bool(kHuntOverPath, false));
    w.Variable("m_isPredIntroPlayed", Bool(kIntroPlayedPath, true));
    // The nest rows have to agree with each other. The omnis take 0, 4, 2 and 1, which leaves 3 as
    // the empty nest, and the predator shares nest 1 with omni D.
    w.Variable("m_posPredName", U32(kPredatorNestPath, 1, 5));
    OmniNests(w);
    w.Variable("m_posNoOmniName", U32(kEmptyNestPath, 3, 5));
    w.Variable("m_isBackSubNodeName", Bool(kBackPath, false));
    w.Variable("m_lastPosOmniShowName", U32(kLastSeenPath, 4, 5));
    w.Unused("m_panelFruitLeft", Kind::Panel).Unused("m_videoFruitLeftPred", Kind::Video);
    w.Unused("m_videoFruitLeftPredMiss", Kind::Video).Unused("m_videoFruitLeftBCD", Kind::Video);
    w.Unused("m_panelFruitRight", Kind::Panel).Unused("m_videoFruitRightPred", Kind::Video);
    w.Unused("m_videoFruitRightPredMiss", Kind::Video);
    w.Object("m_panelPlant", Kind::Panel).Object("m_videoPlantGrow", Kind::Video);
    w.Unused("m_videoPlantExplode", Kind::Video);
    w.Object("m_panelPred", Kind::Panel);
    w.Object("m_panelPredCine", Kind::Panel).Object("m_videoPredCine", Kind::Video);
    w.Objects("m_videoPredWait", C::kNests, Kind::Video).Objects("m_videoPredWaitBreaker", C::kNests, Kind::Video);
    w.Grid("m_videoPredMove", C::kNests, C::kNests, Kind::Video);
    // Of the fall and escape videos, only m_videoPredFallLeft gets an object of its own, just
    // below; these five share the spare video.
    for (std::string_view member : {"m_videoPredTryEscapeLeft", "m_videoPredTryEscapeRight", "m_videoPredFallRight",
                                    "m_videoPredEscapeLeft", "m_videoPredEscapeRight"})
        w.Unused(member, Kind::Video);
    w.Object("m_videoPredFallLeft", Kind::Video);
    w.UnusedArray("m_panelOmni", C::kOmnis, Kind::Panel);
    w.Objects("m_panelOmniCine", C::kOmnis, Kind::Panel);
    w.UnusedVariable("m_predArriveKf").Unused("m_panelOmniBCD", Kind::Panel);
    w.Objects("m_videoOmniCine", C::kOmnis, Kind::Video);
    // The writer has helpers for one and two indices only, so the names with three are built here.
    // Every combination is still named, though all lead to the same spare video.
    for (std::size_t i = 0; i < C::kNests; ++i)
        for (std::size_t j = 0; j < C::kNests; ++j)
            for (std::size_t k = 0; k < C::kOmnis; ++k)
                w.Unused(TVAIObject::ElementName("m_videoOmniMove", {i, j, k}), Kind::Video);
    w.Unused("m_videoOmniAThrow", Kind::Video).UnusedArray("m_videoOmniBCDThrow", C::kBCDOmnis, Kind::Video);
    w.UnusedVariable("m_kfOmniAThrow");
    for (std::size_t i = 0; i < C::kBCDOmnis; ++i)
        w.UnusedVariable(At("m_kfOmniBCDThrow", i));
    w.Objects("m_panelNid", C::kNests, Kind::Panel);
    w.Grid("m_videoNidOpen", C::kNests, C::kNestLooks, Kind::Video);
    w.Grid("m_videoNidClose", C::kNests, C::kNestLooks, Kind::Video);
    // Numbers are stored as text beside their type word, so the text must be readable as that
    // type.
    w.Number("m_addTimeBeforePlantExplosion", "u32", "3000").Number("m_timeBeforeCloseNid", "f32", "1.5");
    w.Number("m_cinePitch", "f32", "-10").Number("m_cineYaw", "f32", "40");
    // The key frame must lie within the video: 7 of 10 frames, with a limit of 11. The member has
    // a real row although the video it is named after is a spare.
    w.Variable("m_videoFruitLeftPred_kf", U32(kFallFramePath, kFallFrame, kSouthForestFrames + 1));
    return w.Done();
}

BehaviourCase CloseUp()
{
    using X = w2_z05_n08x;
    // The class key ends in a letter, so the node number cannot be read from it and is given as
    // 81.
    SouthForestWriter w = Writer(X::kKey, 81);
    w.Objects("m_panelOmni", X::kOmnis, Kind::Panel).Grid("m_videoOmni", X::kOmnis, X::kLooks, Kind::Video);
    OmniNests(w);
    w.Variable("m_isBackSubNodeName", Bool(kBackPath, false));
    w.Variable("m_lastPosOmniShowName", U32(kLastSeenPath, 4, 5));
    // The same path as the clearing's m_posPredName: one variable reached through two member
    // names. Changing its sample value in one case calls for the same change in the other.
    w.Variable("m_lastPosPredName", U32(kPredatorNestPath, 1, 5));
    return w.Done();
}

BehaviourCase KeyCreatures()
{
    using K = w2_z05_n090;
    SouthForestWriter w = Writer(K::kKey, 90);
    w.Objects("m_mainagekey_panel", K::kCreatures, Kind::Panel).Object("m_omni02_panel", Kind::Panel);
    w.Objects("m_mainagekey_panel_state", K::kCreatures, Kind::Video);
    w.Objects("m_omni02_panel_state", K::kOmniVideos, Kind::Video);
    // kCreatureKeyFrames needs an entry for each creature. Creature 1 gets the path ending in
    // mainagekey_kf1, the value 8 and the limit 11, so both key frames fall inside the ten-frame
    // videos.
    for (std::size_t i = 0; i < K::kCreatures; ++i)
        w.Variable(At("m_mainagekey_panel_state_kf", i),
                   U32(KeyFramePathOf(i), kCreatureKeyFrames[i], kSouthForestFrames + 1));
    w.Variable("m_firstTimeIn090_variable", Bool(kFirstTime090Path, true));
    w.Object("m_hs_to_w2_z05_n100", Kind::Hotspot);
    // Minimum and maximum differ here, so a test can tell a time taken from the low end from one
    // taken from the high end.
    w.Number("m_timePauseMin", "u32", "2000").Number("m_timePauseMax", "u32", "4000");
    w.Number("m_timeComebackMin", "u32", "500").Number("m_timeComebackMax", "u32", "1500");
    return w.Done();
}

BehaviourCase KeyCreaturesElsewhere()
{
    using K = w2_z05_n110;
    SouthForestWriter w = Writer(K::kKey, 110);
    w.Objects("m_mainagekey_panel", K::kCreatures, Kind::Panel).Object("m_omni00_panel", Kind::Panel);
    w.Objects("m_mainagekey_panel_state", K::kCreatures, Kind::Video).Object("m_omni00_panel_state", Kind::Video);
    // Equal bounds leave 1000 as the one possible value, so the comeback time does not depend on a
    // draw. This case adds no state row beyond the spare variable.
    w.Number("m_timeComebackMin", "u32", "1000").Number("m_timeComebackMax", "u32", "1000");
    return w.Done();
}

// The idle omni's panel and videos, shared by nodes 140, 150, 160 and 170. The member names must
// stay the same in all four classes for this to serve them.
void OmniIdleSet(SouthForestWriter& w)
{
    w.Object("m_omni6_panel", Kind::Panel).Objects("m_omni6_panel_state", OmniIdleNode::kIdleVideos, Kind::Video);
}

BehaviourCase Compass()
{
    SouthForestWriter w = Writer(w2_z05_n130::kKey, 130);
    w.Object("m_boussole_panel", Kind::Panel).Object("m_boussole_panel_video", Kind::Video);
    return w.Done();
}

BehaviourCase Omni140()
{
    SouthForestWriter w = Writer(w2_z05_n140::kKey, 140);
    OmniIdleSet(w);
    return w.Done();
}

BehaviourCase Omni150()
{
    SouthForestWriter w = Writer(w2_z05_n150::kKey, 150);
    w.Object("m_omni_panel", Kind::Panel).Object("m_omni_panel_state", Kind::Video);
    OmniIdleSet(w);
    // Both conditions are true here, whereas nodes 160 and 170 start with the same two paths
    // false.
    w.Variable("m_finalJoyRideDone_variable", Bool(kJoyrideDonePath, true));
    w.Variable("m_AgeKeyWinState", Bool(kKeyWonPath, true));
    return w.Done();
}

BehaviourCase Omni160()
{
    SouthForestWriter w = Writer(w2_z05_n160::kKey, 160);
    OmniIdleSet(w);
    w.Variable("m_finalJoyRideDone_variable", Bool(kJoyrideDonePath, false));
    w.Variable("m_AgeKeyWinState", Bool(kKeyWonPath, false));
    w.Object("m_layerDefault", Kind::Cube).Object("m_w2_z05_n170_hs", Kind::Hotspot);
    // This member holds a plain name, not an object. String stores it without the node prefix and
    // adds nothing to the node.
    w.String("m_layerJoyrideGone", "joyride_gone");
    return w.Done();
}

BehaviourCase Plant170()
{
    SouthForestWriter w = Writer(w2_z05_n170::kKey, 170);
    w.Object("m_luminou_panel", Kind::Panel).Object("m_luminou_panel_texture", Kind::Video);
    w.Object("m_luminou_panel_texture_fin", Kind::Video);
    w.Variable("m_AgeKeyWinState", Bool(kKeyWonPath, false));
    w.Variable("m_AgeKeyGoneState", Bool(kKeyGonePath, false));
    OmniIdleSet(w);
    w.Object("m_transitionagekey_panel", Kind::Panel).Object("m_transitionagekey_panel_state", Kind::Video);
    w.Object("m_joyride_panel", Kind::Panel).Object("m_joyride_panel_state", Kind::Video);
    // The sample view lies inside both ranges: pitch 5 between -20 and 20, yaw 60 between 10 and
    // 80.
    w.Number("m_minPitch", "f32", "-20").Number("m_maxPitch", "f32", "20");
    w.Number("m_minYaw", "f32", "10").Number("m_maxYaw", "f32", "80");
    w.Number("m_yaw", "f32", "60").Number("m_pitch", "f32", "5");
    w.Variable("m_finalJoyRideDone_variable", Bool(kJoyrideDonePath, false));
    w.Unused("m_lever_geo", Kind::LinkNode);
    return w.Done();
}

BehaviourCase Warming171()
{
    SouthForestWriter w = Writer(w2_z05_n171::kKey, 171);
    // Here m_AgeKeyWinState names the spare variable, not kKeyWonPath as in nodes 150 to 170, so
    // setting the key's state does not reach this member.
    w.UnusedVariable("m_AgeKeyWinState").Number("m_nbrWarming", "u32", "3");
    w.Unused("m_WarmingHotspot", Kind::LinkNode).Unused("m_WarmingRail", Kind::Rail);
    w.Unused("m_FaceHotspot", Kind::LinkNode).Number("m_maxToleranceAngle", "u32", "15");
    w.Unused("m_luminouReset_panel", Kind::Panel).Unused("m_luminouReset_panel_video", Kind::Video);
    // Of the three panel and video pairs, only this one has its own objects; the reset and wait
    // members share the spare panel and the spare video.
    w.Object("m_luminouWin1_panel", Kind::Panel).Object("m_luminouWin1_panel_video", Kind::Video);
    w.Unused("m_luminouWait_panel", Kind::Panel).Unused("m_luminouWait_panel_video", Kind::Video);
    for (std::size_t i = 0; i < LuminousWarmingBase::kPreviousNodes; ++i)
        w.Number(At("m_prevNode", i), "u32", std::to_string(160 + i));
    w.Number("m_railSensibility", "f32", "0.5").Unused("m_FakeRailHotspot", Kind::LinkNode);
    return w.Done();
}

const CaseMakers& Makers()
{
    // Built on the first call and kept, so the returned reference stays valid. It holds functions,
    // not finished cases. A class left out of this table is neither listed by SouthForestKeys nor
    // available from SouthForestCase.
    static const CaseMakers makers = {
        {w2_z05_n040::kKey, Arrival},
        {w2_z05_n060::kKey, Path060},
        {w2_z05_n080::kKey, Clearing},
        {w2_z05_n08x::kKey, CloseUp},
        {w2_z05_n090::kKey, KeyCreatures},
        {w2_z05_n110::kKey, KeyCreaturesElsewhere},
        {w2_z05_n130::kKey, Compass},
        {w2_z05_n140::kKey, Omni140},
        {w2_z05_n150::kKey, Omni150},
        {w2_z05_n160::kKey, Omni160},
        {w2_z05_n170::kKey, Plant170},
        {w2_z05_n171::kKey, Warming171},
    };
    return makers;
}

}  // namespace

std::string OmniNestPath(std::size_t omni)
{
    // 0 gives the path ending in posOmniA and 3 the one ending in posOmniD. The index is not
    // checked, so callers must stay within 0 to 3. The cast is needed because the sum has the
    // index's integer type.
    return "global.state.comm2_puzzle.posOmni" + std::string(1, static_cast<char>('A' + omni));
}

std::string KeyFramePathOf(std::size_t creature)
{
    return "global.state.z05.mainagekey_kf" + std::to_string(creature);
}

BehaviourCase SouthForestCase(std::string_view key)
{
    return CaseOf(Makers(), key);
}

std::vector<std::string_view> SouthForestKeys()
{
    return KeysOf(Makers());
}

void MakeFrameless(BehaviourCase& c, std::initializer_list<std::string_view> members)
{
    // Only the member's value changes. The original object keeps its name and its frames, and the
    // member now names a second video.
    for (std::string_view member : members)
        MemberOf(c, member).value = InNode(c, "frameless_" + ObjectOf(member));
    // The previous builder is copied into the new one before the assignment replaces it, so the
    // case's own objects are still built first. The names are kept as views, so their characters
    // must outlive the case, as string literals do.
    c.objects = [objects = c.objects, names = std::vector<std::string_view>(members)](NodeBuilder& b) {
        objects(b);
        for (std::string_view member : names)
            b.Video("frameless_" + ObjectOf(member), 0);
    };
}

}  // namespace vt::gametest::vorer
