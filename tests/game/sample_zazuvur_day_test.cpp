// The viewer engine on the sample installation: Zazuvur's day nodes, loaded
// by the node loader with the sample's saved game open, show the sound
// puzzle, the microscope, the incubator, the lamp and the intro panel as
// the game saved them, and follow the Zazuvur tab's edits on the next load.
#include <gtest/gtest.h>

#include <string>

#include "app/model/state_rules/zazuvur_rules.h"
#include "core/hierarchy/hierarchy_rail.h"
#include "core/loading/node_loader.h"
#include "core/object/state_variable.h"
#include "game/ages/zazuvur/day_zone02.h"
#include "game/ages/zazuvur/day_zone04_intro.h"
#include "game/ages/zazuvur/signal_device.h"
#include "render/video/video.h"
#include "render/video/video_surface.h"
#include "testkit/sample/sample_installation.h"
#include "testkit/sample/sample_zazuvur_day.h"
#include "testkit/support/temp_dir.h"
#include "tests/game/support/sample_engine_fixture.h"
#include "tests/game/support/state_table.h"

namespace vt {
namespace {

// Loads day nodes on top of the sample's saved game, or of a new game for the intro, and checks
// the panels, rails, frames and behaviour objects they set up. LoadNode() keeps the name of the
// node it reached, and the lookups by name search under that name, so a load has to come first.
// Tab edits go into the live state and are checked after a further load. Where a behaviour acts
// over time, the test also runs a tick before reading.
class SampleDayTest : public gametest::SampleEngineFixture {
protected:
    void LoadNode(std::uint8_t world, std::uint8_t zone, std::uint16_t node)
    {
        engine->NodeLoader().SetNode(world, zone, node);
        engine->NodeLoader().LoadNode();
        // Taken from the loader after the load, so Find() and Shows() follow the node really
        // reached and not the numbers asked for.
        m_node = engine->NodeLoader().CurrentNodeName();
    }
    template <typename T = TVBase>
    T* Find(std::string_view name) const
    {
        return dynamic_cast<T*>(services.scene->ResolvePath(m_node + "." + std::string(name)));
    }
    // Finds a node's behaviour by type instead of name: the first match in the scene's node list,
    // or null if there is none.
    template <typename T>
    T* Behaviour() const
    {
        for (TVBase* object : services.scene->List(TVSceneList::Node))
            if (auto* behaviour = dynamic_cast<T*>(object))
                return behaviour;
        return nullptr;
    }
    bool Shows(std::string_view panel, std::string_view video) const
    {
        auto* surface = Find<TVVideoSurface>(panel);
        // The null check matters: an empty panel and a missing video would both be null, and would
        // otherwise compare equal.
        return surface != nullptr && surface->CurrentSource() != nullptr && surface->CurrentSource() == Find(video);
    }
    // Takes a full path, not one below the current node. A missing variable reads as false, just
    // like one that is off.
    bool Variable(std::string_view path) const
    {
        auto* variable = dynamic_cast<TVStateVariable*>(services.scene->ResolvePath(path));
        return variable != nullptr && GetBoolValue(variable->Value());
    }

    std::string m_node;
};

TEST_F(SampleDayTest, TheSoundRoomShowsThePuzzleAsSavedAndSwitchesTheDeviceOffOnceTheTabEndsIt)
{
    // The saved game has to be open before the node is loaded, since the node takes up the state
    // as it loads.
    OpenSampleSavedGame();
    LoadNode(5, 2, 30);
    ASSERT_EQ(m_node, testkit::kSampleSoundRoomNode);
    auto* room = Behaviour<w5_z02_n030>();
    ASSERT_NE(room, nullptr);
    ASSERT_NE(Behaviour<sounddevice>(), nullptr);
    EXPECT_TRUE(Shows("slider_panel", "slider"));
    EXPECT_TRUE(Shows("back_panel_1", "back_state_1"));
    EXPECT_EQ(Find<TVRail>("slider_rail")->Position(), 1.0f);
    Ticks(1);
    // Davur introduced (status 2): shown only to who was loaded in the room.
    EXPECT_EQ(room->DavurState(), room->FromNowhere() ? 1u : w5_z02_n030::kNoDavur);
    EXPECT_FALSE(Variable("global.state.sound_puzzle.sound_device_remove_power"));

    gametest::StateTabBinding binding(*services.scene);
    TVZazuvurContext tab{binding.Slots()};
    ZazuvurSetDavurState(tab, 3);
    ZazuvurSetDavurPuzzleStatus(tab, 3);
    LoadNode(5, 2, 30);
    // As after the first load, one tick runs before the flags are read, which gives the room's
    // behaviours a turn to act on the new status.
    Ticks(1);
    EXPECT_TRUE(Variable("global.state.sound_puzzle.sound_device_force_flatlines"));
    EXPECT_TRUE(Variable("global.state.sound_puzzle.sound_device_remove_power"));
    EXPECT_TRUE(Find("room_way_3")->Shown());
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(SampleDayTest, TheMicroscopeOpensTheWayOfItsLensAndFollowsTheTab)
{
    OpenSampleSavedGame();
    LoadNode(5, 4, 110);
    ASSERT_EQ(m_node, testkit::kSampleMicroscopeNode);
    ASSERT_NE(Behaviour<w5_z04_n110>(), nullptr);
    ASSERT_NE(Behaviour<w5_z04_incub>(), nullptr);
    EXPECT_EQ(Behaviour<w5_z04_incub>()->ItemCount(), 3u);
    // The saved lens is the middle one.
    EXPECT_TRUE(Find("way_112")->Shown());
    EXPECT_FALSE(Find("way_113")->Shown());
    EXPECT_FALSE(Find("way_114")->Shown());
    // The way numbers do not rise with the lens size: size 1, the saved one, opens way 112, and
    // size 2, set below, opens way 114. The frame table is indexed by the size itself.
    EXPECT_EQ(Find<TVVideo>("microscope")->CurrentFrame(), testkit::kSampleLensFrames[1]);
    EXPECT_TRUE(Shows("lever_panel", "lever"));

    gametest::StateTabBinding binding(*services.scene);
    TVZazuvurContext tab{binding.Slots()};
    ZazuvurSetLensSize(tab, 2);
    LoadNode(5, 4, 110);
    EXPECT_FALSE(Find("way_112")->Shown());
    EXPECT_FALSE(Find("way_113")->Shown());
    EXPECT_TRUE(Find("way_114")->Shown());
    EXPECT_EQ(Find<TVVideo>("microscope")->CurrentFrame(), testkit::kSampleLensFrames[2]);
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(SampleDayTest, TheLampStandsWhereTheGameSavedItAndFollowsTheTab)
{
    OpenSampleSavedGame();
    LoadNode(5, 4, 130);
    ASSERT_EQ(m_node, testkit::kSampleLampNode);
    ASSERT_NE(Behaviour<w5_z04_n130>(), nullptr);
    EXPECT_TRUE(Shows("lamp_panel", "lamp"));
    EXPECT_EQ(Find<TVRail>("lamp_rail")->Position(), 0.0f);
    // With the lamp at 0 the second rail stands one sixtieth along, not at 0. That fraction has no
    // exact float value, hence the tolerant comparison, while 0 and 1 are compared exactly.
    EXPECT_FLOAT_EQ(Find<TVRail>("lamp_rail_2")->Position(), 1.0f / 60.0f);

    gametest::StateTabBinding binding(*services.scene);
    TVZazuvurContext tab{binding.Slots()};
    ZazuvurSetGarden2LampPosition(tab, 1.0f);
    LoadNode(5, 4, 130);
    EXPECT_EQ(Find<TVRail>("lamp_rail")->Position(), 1.0f);
    // The end of the rail gives a frame one below the video's frame count: with 100 frames it
    // would be 99.
    EXPECT_EQ(Find<TVVideo>("lamp")->CurrentFrame(), testkit::kSampleDayVideoFrames - 1);
    // A rail held at its end would read 1 here; 0 shows that the lamp's late frames do not move
    // it.
    EXPECT_EQ(Find<TVRail>("lamp_rail_2")->Position(), 0.0f) << "past frame 60 the second rail keeps its time";
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(SampleDayTest, ANewGamesStartShowsTheIntroPanel)
{
    // No saved game is opened here, so the node is loaded with the state of a new game.
    LoadNode(6, 1, 21);
    ASSERT_EQ(m_node, testkit::kSampleIntroNode);
    EXPECT_TRUE(Shows("intro_panel", "intro_0"));
}

}  // namespace
}  // namespace vt
