// The viewer engine on the sample installation: Zazuvur's tuning node, loaded
// by the node loader with the sample's saved game open, shows its panels and
// sliders with the selector where the game saved it, its device times the
// trace, and the Zazuvur tab's "Gone" shows once the node is loaded again.
#include <gtest/gtest.h>

#include <string>

#include "app/model/state_rules/zazuvur_rules.h"
#include "core/hierarchy/hierarchy_rail.h"
#include "core/loading/node_loader.h"
#include "game/ages/zazuvur/signal_device.h"
#include "render/video/video.h"
#include "render/video/video_surface.h"
#include "testkit/sample/sample_installation.h"
#include "testkit/sample/sample_zazuvur_signal.h"
#include "testkit/support/temp_dir.h"
#include "tests/game/support/sample_engine_fixture.h"
#include "tests/game/support/state_table.h"

namespace vt {
namespace {

using testkit::kSampleSignalNode;

// Loads the tuning node on top of the sample saved game and examines it from two sides: the
// panels, rails and videos by name, and the two objects that run the puzzle by their type. The
// first test reads the saved selector and then ticks to see the trace move. The second edits one
// state value and loads the node again to see the puzzle disabled. Both open the saved game before
// the first load, since the node has to come up with what the game saved.
class SampleSignalTest : public gametest::SampleEngineFixture {
protected:
    void LoadTuningNode()
    {
        engine->NodeLoader().SetNode(5, 2, 31);
        engine->NodeLoader().LoadNode();
        // A fatal assert in a helper ends only the helper, so both tests also assert on the
        // behaviour they fetch next.
        ASSERT_EQ(engine->NodeLoader().CurrentNodeName(), kSampleSignalNode);
    }
    // Hides the fixture's lookup of the same name. It puts the tuning node's name and a dot before
    // the given name, and yields null if the object is missing or of another type.
    template <typename T = TVBase>
    T* Find(std::string_view name) const
    {
        return dynamic_cast<T*>(services.scene->ResolvePath(std::string(kSampleSignalNode) + "." + std::string(name)));
    }
    template <typename T>
    T* Behaviour() const
    {
        // Searches by type, so the first match in the scene's node list is returned.
        for (TVBase* object : services.scene->List(TVSceneList::Node))
            if (auto* behaviour = dynamic_cast<T*>(object))
                return behaviour;
        return nullptr;
    }
    bool Shows(std::string_view panel, std::string_view video) const
    {
        auto* surface = Find<TVVideoSurface>(panel);
        // The source is checked for null first; otherwise an empty panel and a missing video, both
        // null, would count as a match.
        return surface != nullptr && surface->CurrentSource() != nullptr && surface->CurrentSource() == Find(video);
    }
};

TEST_F(SampleSignalTest, TheTuningNodeShowsTheSavedSelectorAndCentredSlidersAndItsDeviceTimesTheTrace)
{
    OpenSampleSavedGame();
    LoadTuningNode();
    auto* tuning = Behaviour<w5_z02_n031>();
    ASSERT_NE(tuning, nullptr);
    EXPECT_EQ(tuning->SelectorIndex(), 1u);
    EXPECT_EQ(tuning->SelectorPosition(), testkit::kSampleSelectorPosition);
    EXPECT_EQ(tuning->Enabled(), 1);
    EXPECT_EQ(tuning->Status(), 1);
    EXPECT_FLOAT_EQ(tuning->Target(1, 1).normalisedAmplitude, 1.0f);
    for (std::size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const std::string index = std::to_string(k);
        EXPECT_TRUE(Shows("signal_slider_panel_" + index, "signal_slider_" + index));
        auto* rail = Find<TVRail>("signal_rail_" + index);
        ASSERT_NE(rail, nullptr);
        // Rails 0 to 2 are the tuning sliders at their centre, and rail 3 is the selector at its
        // end.
        EXPECT_FLOAT_EQ(rail->Position(), k == 3 ? 1.0f : 0.5f);
    }
    // The selector's video at its last frame, a tuning slider's between.
    auto* selector = Find<TVVideo>("signal_slider_3");
    auto* centred = Find<TVVideo>("signal_slider_0");
    ASSERT_NE(selector, nullptr);
    ASSERT_NE(centred, nullptr);
    EXPECT_EQ(selector->CurrentFrame(), testkit::kSampleSignalVideoFrames - 1);
    EXPECT_GT(centred->CurrentFrame(), centred->RangeStart());
    // With the check before it, this places the centred slider strictly between its range start
    // and the selector's last frame.
    EXPECT_LT(centred->CurrentFrame(), selector->CurrentFrame());
    for (std::string_view side : {"front", "back"})
        for (std::size_t i = 0; i < 2; ++i)
            EXPECT_TRUE(Shows("signal_" + std::string(side) + "_panel_" + std::to_string(i),
                              "signal_" + std::string(side) + "_state_" + std::to_string(i)));
    EXPECT_TRUE(Shows("signal_button_panel", "signal_button_state"));

    auto* signal = Behaviour<sounddevice>();
    ASSERT_NE(signal, nullptr);
    EXPECT_EQ(signal->Fading().on, 1);
    Ticks(5);
    EXPECT_GT(signal->ScrollOffset(), 0.0f);
    // Five ticks must add up to 250, which works out at 50 a tick.
    EXPECT_EQ(signal->Dot(0).elapsed, 250u);
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(SampleSignalTest, GoneOnTheZazuvurTabDisablesThePuzzleOnTheNextLoad)
{
    OpenSampleSavedGame();
    LoadTuningNode();
    ASSERT_NE(Behaviour<w5_z02_n031>(), nullptr);
    // Taken before the edit, so that the 0 at the end can be put down to it.
    EXPECT_EQ(Behaviour<w5_z02_n031>()->Enabled(), 1);

    gametest::StateTabBinding binding(*services.scene);
    TVZazuvurContext tab{binding.Slots()};
    ZazuvurSetDavurState(tab, 3);  // "Gone"
    LoadTuningNode();
    ASSERT_NE(Behaviour<w5_z02_n031>(), nullptr);
    // The behaviour is fetched again and not kept from before, as the node has been loaded anew.
    EXPECT_EQ(Behaviour<w5_z02_n031>()->Enabled(), 0);
}

}  // namespace
}  // namespace vt
