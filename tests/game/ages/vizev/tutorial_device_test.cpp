// The tutorial device, the circuit book, the rock ship and the tutorial lever
// loaded in their nodes: what each shows of the game state and of the node
// the player came from, the pedestal's descent ending, bad data, and a Vizev
// tab edit moving the rock ship.
#include "game/ages/vizev/tutorial_device.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "app/model/state_rules/vizev_rules.h"
#include "core/hierarchy/hierarchy_rail.h"
#include "core/object/state_variable.h"
#include "render/video/animated_texture.h"
#include "render/video/video.h"
#include "render/video/video_procedures.h"
#include "tests/game/ages/vizev/vizev_node_case.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt::gametest {
namespace {

// The quiet-binding test and the bad-data test both walk this list, so a key added here is covered
// by both, provided VizevNodeCase has an entry for it.
constexpr std::string_view kKeys[] = {w3_tutorial_device::kKey, w3_circuit_book_open::kKey, w3_rockship::kKey,
                                      w3_z02_tutor_state::kKey};

// Spells an array member the way the manifests do, with a zero-based index: ("m_RockShipState", 1)
// gives "m_RockShipState[1]".
std::string Element(std::string_view member, std::int64_t i)
{
    return std::string(member) + "[" + std::to_string(i) + "]";
}

// Counts the visible glows among the members. A glow missing from the bed fails the test inside
// GlowOf, so a misspelt name does not pass as merely unlit.
std::size_t LitOf(BehaviourTestBed& bed, std::initializer_list<std::string_view> members)
{
    std::size_t lit = 0;
    for (std::string_view member : members)
        lit += GlowOf(bed, member).IsVisible() ? 1 : 0;
    return lit;
}

TEST(TutorialDevice, TheChargeFlagsLightTheRowsAndTheDeviceStandsReady)
{
    struct Row {
        bool stone;
        std::int64_t statuette;
        std::size_t stoneLit, statuetteLit;
    };
    // The stone is a plain flag with one glow, while the statuette is a number with two. Any value
    // but zero counts as charged, which is why both 5 and -1 expect two lit glows.
    for (const Row& row : {Row{false, 0, 0, 0}, Row{true, 0, 1, 0}, Row{false, 5, 0, 2}, Row{true, -1, 1, 2}}) {
        SCOPED_TRACE("stone " + std::to_string(row.stone) + ", statuette " + std::to_string(row.statuette));
        BehaviourCase c = VizevNodeCase(w3_tutorial_device::kKey);
        // The state goes into the case before it is loaded, because the test is about what loading
        // alone puts on screen.
        StateOf(c, kStoneChargedPath).value = row.stone;
        StateOf(c, kStatuetteChargedPath).value = row.statuette;
        auto bed = LoadedCase(c);
        EXPECT_EQ(LitOf(*bed, {"m_pierre_charged"}), row.stoneLit);
        EXPECT_EQ(LitOf(*bed, {"m_statuette_charged_glow", "m_statuette_charged_lo"}), row.statuetteLit);
        EXPECT_EQ(ShownOn(*bed, "m_manivelle_panel"), ObjectNamed(*bed, "m_manivelle_panel_video"));
        EXPECT_EQ(ShownOn(*bed, "m_socle_panel"), ObjectNamed(*bed, "m_socle_panel_video_descend"));
        EXPECT_FALSE(GlowOf(*bed, "m_energy_transfer").IsVisible());
        // The case lays its rails out at 0.0, 0.5 and 1.0, so point 0 at position 0 means neither
        // rail has begun to move.
        for (std::string_view rail : {"m_manivelle_rail", "m_socle_rail"}) {
            EXPECT_EQ(bed->Find<TVRail>(ObjectOf(rail))->CurrentPoint(), 0u) << rail;
            EXPECT_EQ(bed->Find<TVRail>(ObjectOf(rail))->Position(), 0.0f) << rail;
        }
    }
}

TEST(TutorialDevice, ThePedestalDownHidesTheBeamAndWaitsToRise)
{
    auto bed = LoadedCase(VizevNodeCase(w3_tutorial_device::kKey));
    // Loading leaves the beam hidden, so it is switched on by hand. Otherwise the last check would
    // hold even if the end of the descent did nothing.
    GlowOf(*bed, "m_energy_transfer").SetVisible(true);
    bed->Find<TVAnimatedTexture>(ObjectOf("m_socle_panel_video_descend"))->Play();
    // After five frames the descent is still running and the beam must still show. This proves
    // that it is the end of the video that hides it, not the start.
    bed->Frames(5);
    EXPECT_TRUE(GlowOf(*bed, "m_energy_transfer").IsVisible());
    bed->Frames(static_cast<int>(kNodeVideoFrames) * 5);
    EXPECT_FALSE(GlowOf(*bed, "m_energy_transfer").IsVisible());
    EXPECT_EQ(ShownOn(*bed, "m_socle_panel"), ObjectNamed(*bed, "m_socle_panel_video_monte"));
    // The rising video is put on the panel but rests on its first frame, ready for the next move.
    EXPECT_EQ(GetVideoCurrentFrame(ObjectNamed(*bed, "m_socle_panel_video_monte")), 1u);
}

TEST(TutorialDevice, APedestalThatIsNoAnimatedTextureIsWarnedAndNeverHeard)
{
    // Three ways to bind the descent wrongly: to a real video that is not an animated texture, to
    // an object of an unrelated type, and to a name that no object has.
    for (std::string_view target : {"m_manivelle_panel_video", "stranger", "nothing"}) {
        SCOPED_TRACE(target);
        BehaviourCase c = VizevNodeCase(w3_tutorial_device::kKey);
        MemberOf(c, "m_socle_panel_video_descend").value = "w3_z02_n052." + std::string(target);
        // The capture copies the case's own object builder before the member is overwritten. The
        // new builder has to call that copy first, or the node would lose its usual objects and
        // hold just the stranger.
        c.objects = [objects = c.objects](NodeBuilder& b) {
            objects(b);
            b.Stranger("stranger");
        };
        auto bed = LoadedCase(c);
        EXPECT_GT(bed->Warnings(), 0u);
        // Plays the wrongly bound video through to its end. If the device listened to it, the
        // pedestal panel would change to the rising video.
        BaseVideoPlay(ObjectNamed(*bed, "m_manivelle_panel_video"), false);
        bed->Frames(static_cast<int>(kNodeVideoFrames) * 5);
        // A plain video can still be shown, so the panel keeps it. With the other two targets
        // there is nothing to show and the panel stays empty.
        EXPECT_EQ(ShownOn(*bed, "m_socle_panel"), target == "m_manivelle_panel_video"
                                                      ? ObjectNamed(*bed, "m_manivelle_panel_video")
                                                      : nullptr);
    }
}

TEST(CircuitBook, BackFromItsSubNodeTheBookCloses)
{
    const std::optional<TVNodeLocation> previous[] = {kBookSubNode, TVNodeLocation{3, 2, 152},
                                                      TVNodeLocation{3, 1, 151}, std::nullopt};
    // Only an exact match with the sub-node counts as coming back. An empty optional compares
    // unequal to it, so a start with no previous node shows the open book, as the other nodes do.
    for (const std::optional<TVNodeLocation>& from : previous) {
        const bool back = from == kBookSubNode;
        SCOPED_TRACE(from ? std::to_string(from->zone) + "/" + std::to_string(from->node) : "no previous node");
        auto bed = LoadedCase(VizevNodeCase(w3_circuit_book_open::kKey), from ? &*from : nullptr);
        EXPECT_EQ(ShownOn(*bed, "m_bookPanel"),
                  ObjectNamed(*bed, back ? "m_bookPanelStateClose" : "m_bookPanelStateOpen"));
        EXPECT_EQ(IsVideoPlaying(ObjectNamed(*bed, "m_bookPanelStateClose")), back);
    }
}

TEST(Rockship, TheRockShipLoopsTheVideoOfItsLevel)
{
    // Levels count from 1 and the videos from 0, so level 2 shows m_RockShipState[1] and level 9
    // shows m_RockShipState[8]. The values -1, 0 and 10 lie just outside that range or beyond it,
    // and must leave the panel empty with a warning.
    for (std::int64_t level : {-1, 0, 1, 2, 9, 10}) {
        SCOPED_TRACE("level " + std::to_string(level));
        BehaviourCase c = VizevNodeCase(w3_rockship::kKey);
        StateOf(c, kRockshipLevelState).value = level;
        auto bed = LoadedCase(c);
        const bool valid = level >= 1 && level <= 9;
        TVBase* video = valid ? ObjectNamed(*bed, Element("m_RockShipState", level - 1)) : nullptr;
        EXPECT_EQ(ShownOn(*bed, "m_rockship_panel"), video);
        for (std::int64_t i = 0; i < 9; ++i) {
            auto* state = bed->Find<TVVideo>(ObjectOf(Element("m_RockShipState", i)));
            // Checks all nine videos, not just the expected one, so a second loop running unseen
            // would fail. For a bad level the expected video is null, and so none may be looping.
            EXPECT_EQ(state->IsPlaying() && state->Looping(), state == video) << i;
        }
        EXPECT_EQ(ShownOn(*bed, "m_bridgePanel"), level == 2 ? ObjectNamed(*bed, "m_bridgePanelState") : nullptr);
        EXPECT_EQ(bed->Warnings() > 0, !valid) << bed->LogSinceStart();
    }
}

TEST(TutorialLever, TheLeverShowsItsPositionAndTheGlowIsHidden)
{
    // Positions 0 and 1 each have a video; -1 and 2 fall on either side of them and must give an
    // empty panel and a warning. The glow is hidden in all four cases.
    for (std::int64_t position : {-1, 0, 1, 2}) {
        SCOPED_TRACE("lever " + std::to_string(position));
        BehaviourCase c = VizevNodeCase(w3_z02_tutor_state::kKey);
        StateOf(c, kGardenLeverPath).value = position;
        auto bed = LoadedCase(c);
        const bool valid = position == 0 || position == 1;
        EXPECT_EQ(ShownOn(*bed, "m_leverPanel"),
                  valid ? ObjectNamed(*bed, Element("m_leverPanelStates", position)) : nullptr);
        EXPECT_EQ(GlowOf(*bed, "m_stElmoGeometry").alpha, 0.0f);
        EXPECT_FALSE(GlowOf(*bed, "m_stElmoGeometry").IsVisible());
        EXPECT_EQ(bed->Warnings() > 0, !valid) << bed->LogSinceStart();
    }
}

TEST(TutorialDevice, TheFullManifestsBindQuietly)
{
    for (std::string_view key : kKeys) {
        SCOPED_TRACE(key);
        ExpectManifestBindsQuietly(VizevNodeCase(key));
    }
}

TEST(TutorialDevice, BadDataLeavesDefinedFallbacks)
{
    for (std::string_view key : kKeys) {
        SCOPED_TRACE(key);
        const BehaviourCase base = VizevNodeCase(key);
        // The callback adds checks of its own to each row of the table, which is derived from the
        // same base case.
        RunRobustnessTable(base, RobustnessTable(base), [key](BehaviourTestBed& bed, const RobustnessCase&) {
            if (key == w3_rockship::kKey) {
                const TVValue* level = bed.State(kRockshipLevelState)->Value();
                // The kind is tested before GetS8 is called, since a row may have left the state
                // with another type. Levels that are in range are not checked here.
                if (level->Kind() == TVValueKind::S8 && (level->GetS8() < 1 || level->GetS8() > 9)) {
                    EXPECT_EQ(ShownOn(bed, "m_rockship_panel"), nullptr);
                }
            }
            // A row may leave the member bound to nothing, so the descent is played only when an
            // object was found.
            if (key == w3_tutorial_device::kKey && bed.Find(ObjectOf("m_socle_panel_video_descend")) != nullptr) {
                // The pedestal's descent, whatever it was bound to, ends quietly.
                BaseVideoPlay(bed.Find(ObjectOf("m_socle_panel_video_descend")), false);
                bed.Frames(static_cast<int>(kNodeVideoFrames) * 5);
            }
        });
    }
}

TEST(Rockship, AGardenPowerChosenOnTheVizevTabMovesTheRockShipAfterAReload)
{
    BehaviourCase c = VizevNodeCase(w3_rockship::kKey);
    BehaviourTestBed bed;
    bed.SetState(c.state);
    // These powers are what the tab edit will compute from. The level itself still starts at the
    // case's own 2, which is why the first check expects m_RockShipState[1].
    bed.SetState({{std::string(kGardenPowerPath), TVValueKind::S8, std::int64_t{2}},
                  {std::string(kDockingPowerPath), TVValueKind::S8, std::int64_t{0}}});
    StateTabBinding binding(bed.scene);
    bed.Load(c.node, RecipeOf(c));
    ASSERT_EQ(ShownOn(bed, "m_rockship_panel"), ObjectNamed(bed, "m_RockShipState[1]"));

    TVVizevContext tab{binding.Slots()};
    // The garden's last step, its first choice: power 1, so level 1 - 0 + 7.
    const int last = VizevConsoleLastStep(TVVizevConsole::Garden);
    VizevConsoleStepChanged(tab, TVVizevConsole::Garden, last);
    VizevSetConsoleChoice(tab, TVVizevConsole::Garden, last, 0);
    ASSERT_EQ(bed.State(kRockshipLevelState)->Value()->GetS8(), 8);
    // The edit changes the state variable, and the behaviour picks the new level up when its node
    // loads again.
    bed.Reload();

    EXPECT_EQ(ShownOn(bed, "m_rockship_panel"), ObjectNamed(bed, "m_RockShipState[7]"));
    // The object is looked up by its own name, which ends in _7, whereas the manifest member is
    // spelt with [7].
    EXPECT_TRUE(bed.Find<TVVideo>("m_RockShipState_7")->IsPlaying());
    EXPECT_EQ(ShownOn(bed, "m_bridgePanel"), nullptr);
}

}  // namespace
}  // namespace vt::gametest
