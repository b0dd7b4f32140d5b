/*
 * Builds the test data for the scavenger, predator and herbivore behaviours of zones 7 and 12: the
 * manifest members, the saved states behind them and the node objects they name. One maker per
 * behaviour key fills a case through ZoneCaseWriter, and a shared table maps each key to its
 * maker, so asking for a case always builds a fresh one that a test may change freely. The step
 * lookups turn a step number into member names for the tests. The rest supports watching videos:
 * whether one is playing, and how deeply their end events nest, which depends on handlers being
 * added on both sides of the behaviour's own.
 */
#include "tests/game/ages/vorer/scavenger_case.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "game/ages/vorer/forest_animals.h"
#include "game/ages/vorer/scavenger_animations.h"
#include "render/video/video.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt::gametest::vorer {
namespace {

using K = ZoneKind;

// Position is meaning here: step n is entry n - 1, so step 5 is the fifth name. This list and the
// videos' list must keep the same order and length, since one index is used for both.
constexpr std::string_view kStepPanels[] = {
    "m_ScavengerFlyingPanel",     "m_ScavengerLandingPanel",     "m_ScavengerLandingPanel2",
    "m_ScavengerWaitingPanel",    "m_ScavengerGoEatingPanel",    "m_ScavengerStartEatingPanel",
    "m_ScavengerStopEatingPanel", "m_ScavengerDechiqStartPanel", "m_ScavengerDechiqStopPanel",
    "m_ScavengerStartLookPanel",  "m_ScavengerStopLookPanel",    "m_ScavengerLeavePanel",
    "m_ScavengerLeavePanel2",
};
constexpr std::string_view kStepVideos[] = {
    "m_ScavengerFlyingVideo",     "m_ScavengerLandingVideo",     "m_ScavengerLandingVideo2",
    "m_ScavengerWaitingVideo",    "m_ScavengerGoEatingVideo",    "m_ScavengerStartEatingVideo",
    "m_ScavengerStopEatingVideo", "m_ScavengerDechiqStartVideo", "m_ScavengerDechiqStopVideo",
    "m_ScavengerStartLookVideo",  "m_ScavengerStopLookVideo",    "m_ScavengerLeaveVideo",
    "m_ScavengerLeaveVideo2",
};

// The path is copied into the row, so the row does not depend on the view's storage.
StateRow Flag(std::string_view path, bool value) { return {std::string(path), TVValueKind::Bool, value}; }
StateRow Step(std::string_view path, std::int64_t value)
{
    // Steps 1..13 start something: the table tries saved steps beyond them.
    return {std::string(path), TVValueKind::U32, value, 14};
}

// The three nodes differ only in key and number. The defaults put the predator at 2 and the
// scavengers on steps 4 and 1, with both flags off, so an unchanged case opens with the eating
// scene, one waiting and one flying.
BehaviourCase Sequence(std::string_view key, std::uint16_t node)
{
    ZoneCaseWriter w(key, {2, 7, node});
    w.Unused("m_RunningPanel", K::Panel).Unused("m_RunningVideo", K::Video);
    w.Object("m_EatingPanel", K::Panel).Object("m_EatingVideo", K::Video);
    for (std::size_t i = 0; i < std::size(kStepPanels); ++i)
        w.Object(kStepPanels[i], K::Panel).Object(kStepVideos[i], K::Video);
    // Written apart from the loop because the third leaving pair is not in the step tables.
    w.Object("m_ScavengerLeavePanel3", K::Panel).Object("m_ScavengerLeaveVideo3", K::Video);
    w.Variable("m_PredatorStates", {std::string(kPredatorStatePath), TVValueKind::U32, std::int64_t{2}});
    w.Variable("m_FirstTimeIn", Flag(kFirstVisit10Path, false));
    w.Variable("m_LeaveZone", Flag(kLeaveZonePath, false));
    w.Object("m_OmniDeadPanel", K::Panel).Object("m_OmniDeadStatic", K::Video);
    w.Variable("m_ScavengerStates[0]", Step(kScavengerStatePath, 4));
    w.Variable("m_ScavengerStates[1]", Step(kScavenger2StatePath, 1));
    return w.Done();
}

BehaviourCase RestingPredator()
{
    ZoneCaseWriter w(w2_z07_n060::kKey, {2, 7, 60});
    // The size member must equal the number of item members added below; both come from the same
    // table so that they cannot drift apart.
    w.Number("m_geo.size", "u32", std::to_string(std::size(kPredatorGeometries)));
    w.Object("m_PredatorStartingPanel", K::Panel).Object("m_PredatorStartingVideo", K::Video);
    w.Object("m_PredatorEndPanel", K::Panel).Object("m_PredatorEndVideo", K::Video);
    w.Object("m_PredatorBreathingVideo", K::Video);
    w.Variable("m_FirstTimeInNode", Flag(kFirstVisit60Path, false));
    w.Variable("m_LeaveToZone12", Flag(kQuitPredatorPath, false));
    BehaviourCase c = w.Done();
    // The list's items are appended after Done because their names carry an index, as in
    // m_geo.item[0].m_geometry, and their values need the finished case to name its node.
    for (std::size_t i = 0; i < std::size(kPredatorGeometries); ++i)
        c.members.push_back({"m_geo.item[" + std::to_string(i) + "].m_geometry", "string",
                             InNode(c, kPredatorGeometries[i])});
    // Both members name the same spare interpolator, so one object in the node is enough.
    for (std::size_t i = 0; i < 2; ++i)
        c.members.push_back({"m_interpolator[" + std::to_string(i) + "]", "string", InNode(c, "spare_interpolator")});
    // The list's size is an index of sorts: the table tries it far out.
    for (ManifestMember& m : c.members)
        if (m.name == "m_geo.size")
            m.indexLimit = std::int64_t{std::size(kPredatorGeometries)};
    // The capture copies the old builder before the assignment replaces it. Calling c.objects from
    // inside the new one would make it call itself. The additions give the geometry and
    // interpolator names something to resolve to.
    c.objects = [objects = c.objects](NodeBuilder& b) {
        objects(b);
        for (std::string_view name : kPredatorGeometries)
            b.LinkNode(name);
        b.Interpolator("spare_interpolator", 0, 1, 100);
    };
    return c;
}

// The two panels each get a full set of videos of the same count, so an index valid for one
// herbivore is valid for the other.
BehaviourCase Herbivores()
{
    using H = w2_z12_n100;
    ZoneCaseWriter w(H::kKey, {2, 12, 100});
    w.Variable("m_firstTimeN100", Flag(kHerbivoresPath, true));
    w.Unused("m_hotspot", K::Hotspot);
    w.Object("m_herb1Panel", K::Panel).Objects("m_herb1Video", H::kVideos, K::Video);
    w.Object("m_herb2Panel", K::Panel).Objects("m_herb2Video", H::kVideos, K::Video);
    return w.Done();
}

// Starts with the eating flag on and the fruit flag off. The cycle bounds are 2 and 4, a range
// with room between its ends, so a draw within it is a real choice.
BehaviourCase FruitTreeScavenger()
{
    using T = w2_z12_n130;
    ZoneCaseWriter w(T::kKey, {2, 12, 130});
    w.Variable("m_scavEatingFishName", Flag(kScavEatingPath, true));
    w.Variable("m_fruitOnFloorName", Flag(kFruitOnFloorPath, false));
    w.Variable("m_scavFirstTimeName", Flag("global.state.z12.spare", false));
    w.Object("m_treePanel", K::Panel).Objects("m_treeVideo", T::kTreeVideos, K::Video);
    w.Unused("m_treeHotspot", K::LinkNode).Unused("m_treeRail", K::Rail);
    w.Unused("m_fruitSolPanel", K::Panel).Unused("m_fruitSolVideo", K::Video);
    w.Unused("m_fruitPanel", K::Panel).Unused("m_fruitVideo", K::Video);
    w.Object("m_scavPanel", K::Panel).Objects("m_scavVideo", T::kScavengerVideos, K::Video);
    w.Object("m_omniPanel", K::Panel).Object("m_omniVideo", K::Video);
    w.Number("m_minCycleEat", "u32", "2").Number("m_maxCycleEat", "u32", "4");
    return w.Done();
}

BehaviourCase Perch()
{
    using P = w2_z12_n190;
    ZoneCaseWriter w(P::kKey, {2, 12, 190});
    w.Object("m_panelScav2", K::Panel).Objects("m_videoScav2", P::kVideos, K::Video);
    w.Object("m_panelScav3", K::Panel).Objects("m_videoScav3", P::kVideos, K::Video);
    w.Object("m_panelScav4", K::Panel).Object("m_videoScav4", K::Video);
    return w.Done();
}

// Built on the first call and kept for the program's life, so the returned reference stays valid.
// The sequence's entries are lambdas because its maker needs the key and node number, while the
// table calls makers without arguments.
const CaseMakers& Makers()
{
    static const CaseMakers makers = {
        {w2_z07_n010::kKey, [] { return Sequence(w2_z07_n010::kKey, 10); }},
        {w2_z07_n020::kKey, [] { return Sequence(w2_z07_n020::kKey, 20); }},
        {w2_z07_n021::kKey, [] { return Sequence(w2_z07_n021::kKey, 21); }},
        {w2_z07_n060::kKey, RestingPredator},
        {w2_z12_n100::kKey, Herbivores},
        {w2_z12_n130::kKey, FruitTreeScavenger},
        {w2_z12_n190::kKey, Perch},
    };
    return makers;
}

}  // namespace

// Valid for steps 1 to 13 only; 0 would wrap to a huge index and 14 would read past the table.
std::string_view StepPanel(std::uint32_t step) { return kStepPanels[step - 1]; }
std::string_view StepVideo(std::uint32_t step) { return kStepVideos[step - 1]; }

BehaviourCase ScavengerCase(std::string_view key)
{
    return CaseOf(Makers(), key);
}

std::vector<std::string_view> ScavengerKeys()
{
    return KeysOf(Makers());
}

// A video that cannot be found counts as not playing, so a false result alone does not show that
// the video exists.
bool PlayingNow(BehaviourTestBed& bed, std::string_view videoMember)
{
    const TVVideo* video = VideoNamed(bed, videoMember);
    return video != nullptr && video->IsPlaying();
}

void EndDepth::Enter(TVBase*)
{
    // The depth is raised before it is compared, so a lone end records 1 and an end sent inside
    // another's handling records 2.
    deepest = std::max(deepest, ++depth);
    ++ends;
}

// Brackets the behaviour's end handler between two of its own: Enter is added before the behaviour
// subscribes and Leave after the load is complete. As handlers run in the order they were added,
// the depth stays raised exactly while the behaviour handles the end. `depth` must outlive the
// returned bed's events.
std::unique_ptr<BehaviourTestBed> LoadedWatchingEnds(const BehaviourCase& c, const std::vector<std::string>& objects,
                                                     EndDepth& depth)
{
    auto bed = std::make_unique<BehaviourTestBed>();
    bed->SetState(c.state);
    NodeLoad load = bed->BeginLoad(c.node, RecipeOf(c));
    // Pauses the load at the point where the videos can be found but the behaviour has not yet
    // added its handlers; running it to the end first would put Enter behind them.
    load.Through(LoadStep::BindMembers);
    std::vector<TVVideo*> videos;
    for (const std::string& name : objects) {
        videos.push_back(bed->Find<TVVideo>(name));
        // A wrong name fails the test and returns the bed with its load unfinished, instead of
        // subscribing through a null pointer.
        if (videos.back() == nullptr) {
            ADD_FAILURE() << "no video " << name;
            return bed;
        }
        videos.back()->Stopped().Add<&EndDepth::Enter>(&depth);
    }
    load.Finish();
    for (TVVideo* video : videos)
        video->Stopped().Add<&EndDepth::Leave>(&depth);
    return bed;
}

}  // namespace vt::gametest::vorer
