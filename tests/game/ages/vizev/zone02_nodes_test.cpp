// The Vizev's zone 02 nodes loaded in their nodes: the trap and unlock
// panels, the rockship hotspot at each level, the crystal machine's lever at
// each saved position, the rockship window at each zone with its view and
// limits until the node is left, and bad data.
#include "game/ages/vizev/zone02_nodes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/object/state_variable.h"
#include "tests/game/ages/vizev/vizev_node_case.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt::gametest {
namespace {

// The tests set a saved level, lever position or zone in a case, load the node and compare what
// its panels, hotspots, geometry and camera then show. Most work on a fully loaded bed; the camera
// test also begins a second load and halts it halfway, to see the state at the moment the node is
// left. The array feeds the manifest and bad data tests, so a new node of this zone belongs in it.
constexpr std::string_view kZoneTwoKeys[] = {w3_z02_n060::kKey, w3_z02_n201::kKey, w3_z02_n210::kKey,
                                             w3_z02_n104::kKey, w3_z02_n500::kKey};

TEST(ZoneTwoNodes, TheTrapAndTheUnlockPanelShowTheirStates)
{
    {
        auto bed = LoadedCase(VizevNodeCase(w3_z02_n060::kKey));
        EXPECT_EQ(ShownOn(*bed, "m_trapPanel"), ObjectNamed(*bed, "m_trapPanelState"));
    }
    {
        auto bed = LoadedCase(VizevNodeCase(w3_z02_n201::kKey));
        EXPECT_EQ(ShownOn(*bed, "m_unlockPanel"), ObjectNamed(*bed, "m_unlockPanelState"));
    }
}

TEST(ZoneTwoNodes, TheRockshipHotspotOpensAtLevelTwoOnly)
{
    // 1 and 9 lie on either side of 2, so a test for "at least 2" in the node would fail here just
    // as "at most 2" would.
    for (std::int64_t level : {1, 2, 9}) {
        SCOPED_TRACE("level " + std::to_string(level));
        BehaviourCase c = VizevNodeCase(w3_z02_n210::kKey);
        StateOf(c, kRockshipLevelState).value = level;
        auto bed = LoadedCase(c);
        EXPECT_EQ(HotspotOn(*bed, "m_rockship_hotspot"), level == 2);
    }
}

TEST(ZoneTwoNodes, TheCrystalMachinesLeverShowsItsPositionsState)
{
    // Only 0 and 1 are lever positions; -1 and 2 are the nearest values outside them on each side.
    for (std::int64_t position : {-1, 0, 1, 2}) {
        SCOPED_TRACE("lever " + std::to_string(position));
        BehaviourCase c = VizevNodeCase(w3_z02_n104::kKey);
        StateOf(c, kGardenLeverPath).value = position;
        auto bed = LoadedCase(c);
        // The wheel, cylinder and rock panels must show their states at every position, also when
        // the lever's own is invalid.
        EXPECT_EQ(ShownOn(*bed, "m_wheelPanel"), ObjectNamed(*bed, "m_wheelPanelState"));
        EXPECT_EQ(ShownOn(*bed, "m_cylinderPanel"), ObjectNamed(*bed, "m_cylinderPanelState"));
        EXPECT_EQ(ShownOn(*bed, "m_rockPanel"), ObjectNamed(*bed, "m_rockState"));
        const bool valid = position == 0 || position == 1;
        // Position 1 expects m_leverRailState_StartStop[1]; an invalid position expects a panel
        // that shows nothing, together with a warning.
        EXPECT_EQ(ShownOn(*bed, "m_leverPanel"),
                  valid ? ObjectNamed(*bed, "m_leverRailState_StartStop[" + std::to_string(position) + "]")
                        : nullptr);
        EXPECT_EQ(bed->Warnings() > 0, !valid) << bed->LogSinceStart();
    }
}

TEST(ZoneTwoNodes, TheWindowOpensTheWayAwayFromTheRockship)
{
    for (std::int64_t zone : {2, 4}) {
        SCOPED_TRACE("zone " + std::to_string(zone));
        BehaviourCase c = VizevNodeCase(w3_z02_n500::kKey);
        StateOf(c, kRockshipZonePath).value = zone;
        auto bed = LoadedCase(c);
        const bool atZoneTwo = zone == 2;
        EXPECT_EQ(ShownOn(*bed, "m_leverPanel"), ObjectNamed(*bed, "m_leverVideo"));
        for (std::size_t i = 0; i < w3_z02_n500::kWindowPanels; ++i) {
            const std::string n = "[" + std::to_string(i) + "]";
            // The same window videos are expected in both zones; only the exits and the hidden
            // geometry depend on the zone.
            EXPECT_EQ(ShownOn(*bed, "m_windowPanels" + n), ObjectNamed(*bed, "m_windowVideoZ02ToZ04" + n));
        }
        // The two exits exclude each other: zone 2 opens the first and zone 4 the second.
        EXPECT_EQ(HotspotOn(*bed, "m_exitZone2Hotspot"), atZoneTwo);
        EXPECT_EQ(HotspotOn(*bed, "m_exitZone4Hotspot"), !atZoneTwo);
        EXPECT_EQ(bed->Find<TVNodeDrawable>("m_stelmosGeoToHide")->IsVisible(), atZoneTwo);
    }
}

TEST(ZoneTwoNodes, TheWindowSetsTheViewAndItsLimitsUntilItsNodeIsLeft)
{
    auto bed = LoadedCase(VizevNodeCase(w3_z02_n500::kKey));
    // A reference to the bed's own controller, so the checks after leaving read its current values
    // and not a copy.
    const TVCameraController& cameras = bed->cameras;
    // Pitch 10 lies within -20..30 and yaw 150 within 100..200, so the limits do not alter the
    // view that the node sets.
    EXPECT_FLOAT_EQ(cameras.Pitch(), 10.0f);
    EXPECT_FLOAT_EQ(cameras.Yaw(), 150.0f);
    EXPECT_FLOAT_EQ(cameras.PitchMin(), -20.0f);
    EXPECT_FLOAT_EQ(cameras.PitchMax(), 30.0f);
    EXPECT_FLOAT_EQ(cameras.YawMin(), 100.0f);
    EXPECT_FLOAT_EQ(cameras.YawMax(), 200.0f);

    // Before the camera's reset of the next load.
    NodeLoad leaving = bed->BeginLoad({3, 2, 10}, {});
    // The load is run only up to this step. Run to its end it would pass the camera reset as well,
    // and the test could not tell whether the node itself gave the limits back.
    leaving.Through(LoadStep::NodeLeaving);
    EXPECT_FLOAT_EQ(cameras.PitchMin(), -90.0f);
    EXPECT_FLOAT_EQ(cameras.PitchMax(), 90.0f);
    EXPECT_FLOAT_EQ(cameras.YawMin(), 0.0f);
    EXPECT_FLOAT_EQ(cameras.YawMax(), 360.0f);
}

TEST(ZoneTwoNodes, TheFullManifestsBindQuietly)
{
    for (std::string_view key : kZoneTwoKeys) {
        SCOPED_TRACE(key);
        ExpectManifestBindsQuietly(VizevNodeCase(key));
    }
}

TEST(ZoneTwoNodes, BadDataLeavesDefinedFallbacks)
{
    for (std::string_view key : kZoneTwoKeys) {
        SCOPED_TRACE(key);
        const BehaviourCase base = VizevNodeCase(key);
        RunRobustnessTable(base, RobustnessTable(base), [key](BehaviourTestBed& bed, const RobustnessCase&) {
            if (key != w3_z02_n104::kKey)
                return;
            const TVValue* lever = bed.State(kGardenLeverPath)->Value();
            // The same rule as in the lever test, here for whatever value a row of the table
            // leaves: outside 0..1 the panel shows nothing and a warning is logged. The kind comes
            // first because GetS8 fits only an S8.
            if (lever->Kind() == TVValueKind::S8 && (lever->GetS8() < 0 || lever->GetS8() > 1)) {
                EXPECT_EQ(ShownOn(bed, "m_leverPanel"), nullptr);
                EXPECT_GT(bed.Warnings(), 0u);
            }
        });
    }
}

}  // namespace
}  // namespace vt::gametest
