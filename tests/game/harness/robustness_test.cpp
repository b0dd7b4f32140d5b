// The robustness table on the harness's small behaviour: every case loads,
// runs and reloads sanitizer-clean and falls back to the shut gate; the full
// manifest binds without a word.
#include <gtest/gtest.h>

#include "tests/game/harness/small_gate.h"

namespace vt::gametest {
namespace {

TEST(SmallGateRobustness, EveryCaseFallsBackToTheShutGate)
{
    const BehaviourCase gate = SmallGateCase();
    const std::vector<RobustnessCase> table = RobustnessTable(gate);
    // Four cases of the whole and four values of the one index variable.
    EXPECT_EQ(table.size(), 8u);
    RunRobustnessTable(gate, table, [](BehaviourTestBed& bed, const RobustnessCase& robustness) {
        const auto* shown = bed.Find<SmallGate>(kSmallGateKey);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->ShownState(), 0u);
        const TVBase* source = bed.Find<TVVideoSurface>("gate_panel")->CurrentSource();
        // Where the panel and the state videos are still named, the panel
        // shows the shut gate; otherwise it shows nothing.
        const bool panelNamed = robustness.name.find(" = ") != std::string::npos ||
                                robustness.name == "variables of another type";
        EXPECT_EQ(source, panelNamed ? bed.Find("gate_shut") : nullptr);
        EXPECT_FALSE(bed.sound.Sound("gate")->IsPlaying());
    });
}

TEST(SmallGateRobustness, TheFullManifestBindsQuietly)
{
    ExpectManifestBindsQuietly(SmallGateCase());
}

}  // namespace
}  // namespace vt::gametest
