// The Vizev's zone 01 nodes loaded in their nodes: the tension gauge at every
// saved tension, the levers, the linking book, and bad data.
#include "game/ages/vizev/zone01_nodes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/object/state_variable.h"
#include "tests/game/ages/vizev/vizev_node_case.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt::gametest {
namespace {

// Each test builds a case with VizevNodeCase, may overwrite one saved variable, loads the node and
// then reads back the panels, frames, hotspots and warnings. An edit through StateOf has to come
// before LoadedCase, because the node takes its state while it loads. The last two tests walk this
// array, so a key missing here gets neither the manifest check nor the bad data run.
constexpr std::string_view kZoneOneKeys[] = {w3_z01_n110::kKey, w3_z01_n251::kKey, w3_z01_n252::kKey,
                                             w3_z01_n271::kKey};

TEST(ZoneOneNodes, TheGaugeShowsTheTensionsItHasFramesFor)
{
    struct Row {
        std::int64_t tension;
        bool framed;
    };
    // 8 is the last tension with a key frame and 9 the first without one; 255 is the largest value
    // a U8 holds.
    for (const Row row : {Row{0, true}, Row{8, true}, Row{9, false}, Row{255, false}}) {
        SCOPED_TRACE("tension " + std::to_string(row.tension));
        BehaviourCase c = VizevNodeCase(w3_z01_n110::kKey);
        StateOf(c, kTensionPath).value = row.tension;
        auto bed = LoadedCase(c);
        TVBase* slider = ObjectNamed(*bed, "m_tensiometre_slide_video");
        EXPECT_EQ(ShownOn(*bed, "m_tensiometre_slide"), slider);
        // The start of the range is the expected fallback: a tension without a frame must leave
        // the slider there.
        const std::uint32_t before = bed->Find<TVVideo>("m_tensiometre_slide_video")->RangeStart();
        // KeyFrameAt gives 3 i + 2, so tension 0 expects frame 2 and tension 8 expects frame 26,
        // still inside the 30 frames of a node video.
        EXPECT_EQ(FrameOf(*bed, "m_tensiometre_slide_video"),
                  row.framed ? static_cast<std::uint32_t>(KeyFrameAt(static_cast<std::size_t>(row.tension))) : before);
        // Checked both ways: a framed tension must load without a warning, and an unframed one
        // must not pass silently.
        EXPECT_EQ(bed->Warnings() > 0, !row.framed) << bed->LogSinceStart();
    }
}

TEST(ZoneOneNodes, LeversAndTheBookShowTheirStates)
{
    {
        auto bed = LoadedCase(VizevNodeCase(w3_z01_n251::kKey));
        EXPECT_EQ(ShownOn(*bed, "m_lever_panel"), ObjectNamed(*bed, "m_lever_panel_state"));
        EXPECT_EQ(ShownOn(*bed, "m_cadran_panel"), ObjectNamed(*bed, "m_cadran_panel_state"));
    }
    {
        auto bed = LoadedCase(VizevNodeCase(w3_z01_n252::kKey));
        EXPECT_EQ(ShownOn(*bed, "m_lever_panel"), ObjectNamed(*bed, "m_lever_panel_state"));
    }
    {
        auto bed = LoadedCase(VizevNodeCase(w3_z01_n271::kKey));
        EXPECT_EQ(ShownOn(*bed, "m_linking_book_panel"), ObjectNamed(*bed, "m_linking_book_panel_state"));
        EXPECT_FALSE(HotspotOn(*bed, "m_h_to_w1_z06_n010"));
    }
}

TEST(ZoneOneNodes, TheFullManifestsBindQuietly)
{
    for (std::string_view key : kZoneOneKeys) {
        SCOPED_TRACE(key);
        ExpectManifestBindsQuietly(VizevNodeCase(key));
    }
}

TEST(ZoneOneNodes, BadDataLeavesDefinedFallbacks)
{
    for (std::string_view key : kZoneOneKeys) {
        SCOPED_TRACE(key);
        const BehaviourCase base = VizevNodeCase(key);
        RunRobustnessTable(base, RobustnessTable(base), [key](BehaviourTestBed& bed, const RobustnessCase& robustness) {
            if (key != w3_z01_n110::kKey)
                return;
            auto* slider = bed.Find<TVVideo>("m_tensiometre_slide_video");
            const TVValue* tension = bed.State(kTensionPath)->Value();
            // The kind is tested before GetU8, because one row of the table gives the variables
            // another type.
            if (tension->Kind() == TVValueKind::U8 && tension->GetU8() >= w3_z01_n110::kTensions) {
                // No frame for the tension: the slider is where its source put it.
                EXPECT_EQ(slider->CurrentFrame(), slider->RangeStart());
                EXPECT_GT(bed.Warnings(), 0u);
            }
            // Rows are matched by their name, so renaming this one in the table would stop the
            // check from running without failing the test.
            if (robustness.name == "variables of another type") {
                EXPECT_GT(bed.Warnings(), 0u);
            }
        });
    }
}

}  // namespace
}  // namespace vt::gametest
