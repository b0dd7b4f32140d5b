// The Zazuvur iris holder and linking book stand loaded in their nodes: the
// stand's fly-by and book before and after the linking chamber, the link
// towards Vudurir kept shut, and bad data for both.
#include "game/ages/zazuvur/power_station_book_stand.h"

#include <gtest/gtest.h>

#include "tests/game/ages/zazuvur/night_lever_case.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt::gametest {
namespace {

TEST(LinkingBookStand, TheFlyByWaitsHiddenAndTheBookShowsUntilTheLinkingChamberIsSeen)
{
    for (bool beenThere : {false, true}) {
        SCOPED_TRACE(beenThere ? "been to the chamber" : "not yet");
        BehaviourCase c = NightLeverCase(w1_z01_n270::kKey);
        StateOf(c, kBeenToLinkingChamberPath).value = beenThere;
        auto bed = LoadedCase(c);
        const auto* flyby = bed->Find<TVVideoSurface>("m_flybyFS_panel");
        ASSERT_NE(flyby, nullptr);
        EXPECT_EQ(ShownOn(*bed, "m_flybyFS_panel"), beenThere ? nullptr : ObjectNamed(*bed, "m_flybyFS_panel_state"));
        // Showing the fly-by made it visible; the stand hides it again.
        EXPECT_FALSE(flyby->IsVisible());
        EXPECT_EQ(ShownOn(*bed, "m_linking_book_panel"),
                  beenThere ? nullptr : ObjectNamed(*bed, "m_linking_book_panel_state"));
        EXPECT_FALSE(bed->Find<TVLinkNode>("m_h_to_w4_z01_n010")->Shown());
        EXPECT_EQ(bed->Warnings(), 0u) << bed->LogSinceStart();
    }
}

TEST(ZazuvurHolders, TheFullManifestsBindQuietly)
{
    for (std::string_view key : {w1_z01_n021::kKey, w1_z01_n270::kKey}) {
        SCOPED_TRACE(key);
        ExpectManifestBindsQuietly(NightLeverCase(key));
    }
}

TEST(ZazuvurHolders, BadDataLeavesDefinedFallbacks)
{
    for (std::string_view key : {w1_z01_n021::kKey, w1_z01_n270::kKey}) {
        SCOPED_TRACE(key);
        const BehaviourCase base = NightLeverCase(key);
        RunRobustnessTable(base, RobustnessTable(base), [key](BehaviourTestBed& bed, const RobustnessCase& row) {
            // An unreadable visit counts as none; the link stays shut whatever the lines say.
            if (key == w1_z01_n270::kKey && row.name == "variables of another type") {
                EXPECT_EQ(ShownOn(bed, "m_linking_book_panel"), ObjectNamed(bed, "m_linking_book_panel_state"));
                EXPECT_FALSE(bed.Find<TVLinkNode>("m_h_to_w4_z01_n010")->Shown());
            }
        });
    }
}

}  // namespace
}  // namespace vt::gametest
