// The viewer engine on the sample installation: the Vizev's winches,
// telescope, roulettes and ball panels, loaded by the node loader, show the
// sample game (both rocks free, the roulettes at 6, 2 and 3, the balls 1, 20,
// 100, 2, 10 and 200); the sky's lightning flashes, its lightset following
// the ramp its animation texture holds; a small rock brought back on the
// Vizev tab blocks winch 1 once the node is loaded again.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "app/model/state_rules/vizev_rules.h"
#include "core/hierarchy/hierarchy_rail.h"
#include "core/loading/node_loader.h"
#include "core/object/state_variable.h"
#include "game/ages/vizev/lightning_flashes.h"
#include "render/hierarchy/node_drawable.h"
#include "render/material/effect.h"
#include "render/panorama/lightset.h"
#include "render/video/video.h"
#include "render/video/video_surface.h"
#include "testkit/sample/sample_vizev_zone04_06.h"
#include "testkit/support/log_capture.h"
#include "tests/game/support/sample_engine_fixture.h"
#include "tests/game/support/state_table.h"

namespace vt {
namespace {

using testkit::SampleVizevZoneKeyFrame;

// Both tests load nodes through Load and read the objects back by name. The first checks what each
// load leaves on show and never ticks; the second drives the frames itself with Tick.
class SampleVizevZoneFourSixTest : public gametest::SampleEngineFixture {
protected:
    // SetNode only picks the node, so LoadNode has to follow it. Loading the same node again is
    // how a state edit gets to show.
    void Load(std::uint8_t world, std::uint8_t zone, std::uint16_t node)
    {
        engine->NodeLoader().SetNode(world, zone, node);
        engine->NodeLoader().LoadNode();
    }
    // The null check on the source matters: a panel without a source and a video name that finds
    // nothing would otherwise compare equal, and the check would pass.
    bool Shows(std::string_view panel, std::string_view video) const
    {
        auto* surface = Find<TVVideoSurface>(panel);
        return surface != nullptr && surface->CurrentSource() != nullptr && surface->CurrentSource() == Find(video);
    }
    // A missing video reads as frame 0, just like one at its start, so a check against a low frame
    // also needs Shows to prove that the video is there.
    std::uint32_t FrameOf(std::string_view video) const
    {
        auto* v = Find<TVVideo>(video);
        return v != nullptr ? v->CurrentFrame() : 0u;
    }
    // The sample game's rocks, roulettes and balls, over the new game's.
    void SetSampleGame() const
    {
        const std::pair<std::string_view, std::int64_t> values[] = {
            {"revavo_general.z04_n110_blockingrock_up", 1}, {"revavo_general.z04_n170_blockingrock_free", 1},
            {"tuning_puzzle.roulette1State", 6},            {"tuning_puzzle.roulette2State", 2},
            {"tuning_puzzle.roulette3State", 3},            {"revavokey_puzzle.good_sol_ball_color_at_3", 1},
            {"revavokey_puzzle.good_sol_ball_color_at_7", 20}, {"revavokey_puzzle.good_sol_ball_color_at_11", 100},
            {"revavokey_puzzle.good_sol_ball_color_at_15", 2}, {"revavokey_puzzle.good_sol_ball_color_at_19", 10},
            {"revavokey_puzzle.good_sol_ball_color_at_23", 200}};
        for (const auto& [name, value] : values) {
            // The cast gives null both for a path that resolves to nothing and for an object that
            // is no state variable.
            auto* variable = dynamic_cast<TVStateVariable*>(services.scene->ResolvePath("global.state." + std::string(name)));
            // A failed ASSERT leaves this helper only; the calling test runs on with the remaining
            // values unset.
            ASSERT_NE(variable, nullptr) << name;
            // The cell's own kind picks the type written: a flag gets value != 0, so 1 becomes
            // true, while a roulette's 6 goes in as a number.
            if (variable->Value()->Kind() == TVValueKind::Bool)
                gametest::SetCell(*variable->Value(), value != 0);
            else
                gametest::SetCell(*variable->Value(), value);
        }
    }
    // One frame; the lightnings' effects scroll as their draw would scroll them.
    void Tick()
    {
        // Nothing is drawn here, so the effects have to be updated by hand or the scroll would
        // stand still. Quads or effects that the loaded node lacks are skipped.
        for (std::size_t k = 0; k < testkit::kSampleLightnings; ++k)
            if (auto* quad = Find<TVNodeDrawable>(testkit::SampleLightningQuad(k)))
                if (TVEffect* effect = quad->FindEffect(testkit::SampleLightningQuad(k) + "_effect"))
                    effect->Update();
        // The time moves on before the clock ticks, and the clock before the scene updates, so
        // each update sees a step of 50 ms.
        now += std::chrono::milliseconds(50);
        services.clock->Tick();
        services.scene->Update();
    }
};

TEST_F(SampleVizevZoneFourSixTest, TheNodesShowTheSampleGameAndTheTabsEditAfterAReload)
{
    SetSampleGame();
    // Capturing starts after the state is set, so the counts at the end cover the loads and the
    // tab's edit.
    testkit::LogCapture log;
    Load(3, 4, 170);
    ASSERT_EQ(engine->NodeLoader().CurrentNodeName(), testkit::kSampleWinchesNode);
    for (std::size_t i = 1; i <= 3; ++i) {
        const std::string n = std::to_string(i);
        EXPECT_TRUE(Shows("winch_panel_" + n, "winch_turning_" + n)) << i;
        EXPECT_EQ(FrameOf("winch_turning_" + n), SampleVizevZoneKeyFrame(0)) << i;
    }
    EXPECT_TRUE(Shows("handle_panel", "handle_active"));

    Load(3, 4, 200);
    EXPECT_TRUE(Shows("gauge_panel", "gauge_video"));
    EXPECT_EQ(FrameOf("gauge_video"), SampleVizevZoneKeyFrame(testkit::kSampleTelescopeTension));
    EXPECT_TRUE(Shows("background_panel_7", "background_state_7"));

    Load(3, 6, 80);
    // The states count roulettes from 1 and the videos from 0: roulette1State at 6 is checked on
    // roulette_video_0, its string video and its rail's point 6.
    const std::size_t positions[] = {6, 2, 3};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE("roulette " + std::to_string(i));
        const std::string n = std::to_string(i);
        EXPECT_EQ(FrameOf("roulette_video_" + n), SampleVizevZoneKeyFrame(positions[i]));
        EXPECT_EQ(FrameOf("string_video_" + n + "_0"), SampleVizevZoneKeyFrame(positions[i]));
        auto* rail = Find<TVRail>("roulette_rail_" + n);
        ASSERT_NE(rail, nullptr);
        EXPECT_EQ(rail->CurrentPoint(), positions[i]);
        // The rail's upper limit moves with the roulette's position, while the lower one is 1 for
        // all three.
        EXPECT_FLOAT_EQ(rail->RangeUpper(), testkit::SampleRoulettePointTime(positions[i]));
        EXPECT_FLOAT_EQ(rail->RangeLower(), 1.0f);
    }
    EXPECT_EQ(Find("string_panel_1_1"), nullptr);

    Load(3, 6, 91);
    // The key frames run 1, 10, 100, 2, 20, 200, not by size. Ball panel 1 goes with color_at_7,
    // which holds 20, hence index 4.
    const std::size_t indices[] = {0, 4, 2, 3, 1, 5};
    for (std::size_t b = 0; b < 6; ++b) {
        const std::string n = std::to_string(b);
        EXPECT_TRUE(Shows("ball_panel_" + n, "ball_state_" + n)) << b;
        EXPECT_EQ(FrameOf("ball_state_" + n), SampleVizevZoneKeyFrame(indices[b])) << b;
    }

    gametest::StateTabBinding binding(*services.scene);
    TVVizevContext tab{binding.Slots()};
    // False brings the rock back. The edit changes the state, and the load after it makes the
    // winch panel follow.
    VizevSetSmallRockGone(tab, false);
    Load(3, 4, 170);
    EXPECT_TRUE(Shows("winch_panel_1", "winch_blocked"));
    // Winch 2 still turning shows that the edit blocks one winch and leaves the other alone.
    EXPECT_TRUE(Shows("winch_panel_2", "winch_turning_2"));
    for (std::string_view key : {"w3_z04_n170:", "w3_z04_n200:", "w3_z06_n080:", "w3_z06_n091:"})
        EXPECT_EQ(log.Count(key), 0u) << key << "\n" << log.Text().substr(0, 6000);
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(SampleVizevZoneFourSixTest, TheSkysLightningFlashesWithItsLightsetFollowingTheRamp)
{
    testkit::LogCapture log;
    Load(3, 4, 10);
    auto* lightning = Find<w3_lightning>("w3_lightning");
    ASSERT_NE(lightning, nullptr);
    auto* light = Find<TVLightset>(testkit::kSampleLightningLightset);
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->ColorFactor().r, 0.0f);

    // The pause lies within 2 .. 6 s.
    int ticks = 0;
    // The limit of 130 ticks is 6.5 s, just past the longest pause, so a lightning that never
    // flashes fails the test instead of hanging it.
    while (!lightning->Flashing() && ticks < 130) {
        Tick();
        ++ticks;
    }
    ASSERT_TRUE(lightning->Flashing());
    // Two seconds are 40 ticks of 50 ms; 39 leaves one tick of slack.
    EXPECT_GE(ticks, 39);
    // The index has to be read during the flash, as Flashing is empty once it ends; the quad found
    // with it is checked again afterwards.
    const std::size_t k = *lightning->Flashing();
    auto* quad = Find<TVNodeDrawable>(testkit::SampleLightningQuad(k));
    EXPECT_TRUE(quad->IsVisible());

    // The scroll runs through the ramp in 1.25 s: the light rises to full and
    // falls back, every value one of the ramp's.
    float brightest = 0;
    // The count carries on from the pause, so at least 70 ticks, or 3.5 s, remain for a scroll of
    // about 25.
    while (lightning->Flashing() && ticks < 200) {
        Tick();
        ++ticks;
        const float r = light->ColorFactor().r;
        brightest = std::max(brightest, r);
        // The comparison is exact on purpose: a blend of two neighbouring ramp values, such as 100
        // / 255, fails.
        const bool aRampValue = r == 0.0f || r == 60 / 255.0f || r == 140 / 255.0f || r == 1.0f;
        EXPECT_TRUE(aRampValue) << r;
    }
    EXPECT_FALSE(lightning->Flashing());
    EXPECT_EQ(brightest, 1.0f);
    EXPECT_EQ(light->ColorFactor().r, 0.0f);
    EXPECT_FALSE(quad->IsVisible());
    EXPECT_EQ(log.Count("w3_lightning:"), 0u) << log.Text().substr(0, 6000);
}

}  // namespace
}  // namespace vt
