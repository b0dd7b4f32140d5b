// Zone 02 of Zazuvur by day at each load: Davur and the signal device as
// the sound puzzle stands, the selector slider at its saved place, the
// levers, the map, the elevator stop and the drawers' flags.
#include "game/ages/zazuvur/day_zone02.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/camera/camera_controller.h"
#include "game/ages/zazuvur/signal_device.h"
#include "render/video/video_procedures.h"
#include "tests/game/ages/zazuvur/night_case_writer.h"

namespace vt::gametest {
namespace {

// World, zone and node number, so {5, 2, 30} is the node written w5_z02_n030 in names and
// references.
constexpr TVNodeLocation kSoundRoom{5, 2, 30};
constexpr TVNodeLocation kElsewhere{5, 2, 20};
// The tests use these paths both to set the state before a load and to read it back afterwards, so
// the member that binds a path and the check on it cannot drift apart.
const std::string kStatus = "global.state.sound_puzzle.davur_status";
const std::string kSolved = "global.state.sound_puzzle.is_solved";
const std::string kSlider = "global.state.sound_puzzle.slider_position";
const std::string kLastNode = "global.state.game.last_node";
const std::string kRemovePower = "global.state.sound_puzzle.sound_device_remove_power";
const std::string kFlatLines = "global.state.sound_puzzle.sound_device_force_flatlines";
const std::string kDoorOpen = "global.state.zazuvur_general.z02_n130_door_open";
const std::string kTimer = "global.state.zazuvur_general.z02_n130_timer_value";

std::string E(std::string_view member, std::size_t i)
{
    return TVAIObject::ElementName(member, {i});
}

// The starting point of the room's tests: puzzle unsolved, status 0, slider halfway, arrival from
// another node. A test changes just the entries it is about, through StateOf and MemberOf.
BehaviourCase SoundRoomCase()
{
    NightCaseWriter w(w5_z02_n030::kKey, kSoundRoom);
    w.Variable("m_statusVariable", kStatus, TVValueKind::U32, std::int64_t{0});
    w.Variable("m_soundPuzzleCompleted", kSolved, TVValueKind::Bool, false);
    w.Variable("m_sliderPositionVariable", kSlider, TVValueKind::F32, 0.5);
    for (std::string_view panel : {"m_davurPanel", "m_davurPanel2", "m_davurPanel3", "m_davurPanel4"})
        w.Object(panel, NightObject::Panel);
    w.Objects("m_davurVideos", NightObject::Video, w5_z02_n030::kDavurVideos);
    w.Objects("m_hotspots", NightObject::Hotspot, w5_z02_n030::kHotspots);
    // This reference carries the signal device's key. The room's case does not hold the device
    // itself; LoadedRoom adds it to the recipe as a second behaviour.
    w.Refer("m_soundDeviceRes", sounddevice::kKey);
    for (std::string_view m : {"m_signalFrontPannels", "m_signalBackPannels"})
        w.Objects(m, NightObject::Panel, 2);
    for (std::string_view m : {"m_signalFrontPannelsState", "m_signalBackPannelsState"})
        w.Objects(m, NightObject::Video, 2);
    w.Object("m_sliderPannel", NightObject::Panel).Object("m_sliderVideo", NightObject::Video);
    w.Object("m_sliderRail", NightObject::Rail);
    w.Unused({"m_firstTimeInNode", "m_soundPuzzleEnable", "m_davurVideoIntro", "m_explosion", "m_disableSFX",
              "m_offSFX"});
    for (std::string_view f : {"m_soundDevice_volumeMultiplier", "m_sliderShutdownSpeed", "m_liveActionMinPitch"})
        w.Number(f, "f32", "1.5");
    for (std::string_view s : {"m_inactivityReactionTime", "m_explosionMarker", "m_introWaitTime"})
        w.Number(s, "s32", "12");
    BehaviourCase c = w.Done();
    // No member of the room is bound to these three here, so they are added to the state by hand.
    // The last node decides FromNowhere: "none" means loaded here, and a node name such as this
    // one means arrival from there.
    c.state.push_back({kLastNode, TVValueKind::String, std::string("w5_z02_n020")});
    c.state.push_back({kRemovePower, TVValueKind::Bool, false});
    c.state.push_back({kFlatLines, TVValueKind::Bool, false});
    return c;
}

// The room with its signal device beside it.
std::unique_ptr<BehaviourTestBed> LoadedRoom(const BehaviourCase& c)
{
    auto bed = std::make_unique<BehaviourTestBed>();
    bed->SetState(c.state);
    // The device is added under the key that the room's m_soundDeviceRes names, and its two
    // variables are given as paths. The room switches the device off through it, and the tests see
    // the result in those two flags.
    bed->Load(kSoundRoom, RecipeOf(c).Behaviour(std::string(sounddevice::kKey),
                                                testkit::MemberLines()
                                                    .String("m_removePowerVariable", kRemovePower)
                                                    .String("m_forceFlatLinesVariable", kFlatLines)));
    return bed;
}

// One saved situation and its result. The davur field is the index of the video he should play,
// and deviceOff is expected of both the flat-lines and the remove-power flag.
struct DavurCase {
    const char* what;
    bool completed;
    std::int64_t status;
    const char* lastNode;
    std::uint32_t davur;  // kNoDavur: as loaded
    bool deviceOff;
};

TEST(SoundRoom, TheFirstFrameShowsDavurOrSwitchesTheDeviceOffAsThePuzzleStands)
{
    const std::uint32_t asLoaded = w5_z02_n030::kNoDavur;
    // A solved puzzle is looked at first: status 8 switches the device off, while 7 and 0 give
    // Davur 3. Unsolved, status 0 gives Davur 0, and statuses 2 and 3 give Davur 1 and 2 just when
    // the last node is "none". Status 4 switches the device off. An unsolved 8 and 0xFFFFFFFF do
    // nothing.
    const DavurCase cases[] = {
        {"over", true, 8, "w5_z02_n020", asLoaded, true},
        {"solved, Davur not yet told", true, 7, "w5_z02_n020", 3, false},
        {"solved at status 0", true, 0, "none", 3, false},
        {"not begun", false, 0, "w5_z02_n020", 0, false},
        {"introduced, come from a node", false, 2, "w5_z02_n020", asLoaded, false},
        {"introduced, loaded here", false, 2, "none", 1, false},
        {"tuning, come from a node", false, 3, "w5_z02_n020", asLoaded, false},
        {"tuning, loaded here", false, 3, "none", 2, false},
        {"exploded", false, 4, "none", asLoaded, true},
        {"status 8 unsolved", false, 8, "none", asLoaded, false},
        {"u32 past s32", false, 0xFFFFFFFF, "none", asLoaded, false},
    };
    for (const DavurCase& row : cases) {
        SCOPED_TRACE(row.what);
        BehaviourCase c = SoundRoomCase();
        StateOf(c, kSolved).value = row.completed;
        StateOf(c, kStatus).value = row.status;
        StateOf(c, kLastNode).value = std::string(row.lastNode);
        auto bed = LoadedRoom(c);
        auto* room = bed->Find<w5_z02_n030>(w5_z02_n030::kKey);
        ASSERT_NE(room, nullptr);
        EXPECT_EQ(room->FromNowhere(), std::string(row.lastNode) == "none");
        EXPECT_EQ(room->DavurState(), asLoaded) << "nothing before the first frame";
        // The decision falls in the first frame and not in the load, so the state is compared on
        // both sides of this call.
        bed->Frame();
        EXPECT_EQ(room->DavurState(), row.davur);
        EXPECT_EQ(GetBoolValue(bed->State(kFlatLines)->Value()), row.deviceOff);
        EXPECT_EQ(GetBoolValue(bed->State(kRemovePower)->Value()), row.deviceOff);
        for (std::size_t i = 0; i < w5_z02_n030::kHotspots; ++i)
            EXPECT_EQ(HotspotOn(*bed, E("m_hotspots", i)), true) << "as loaded, or on when over";
        // Without Davur there is no panel to look up, and kNoDavur is no index into the four
        // entries of panelOf.
        if (row.davur == asLoaded)
            continue;
        // Davur on exactly the panel of his video.
        const char* panelOf[] = {"m_davurPanel", "m_davurPanel2", "m_davurPanel2", "m_davurPanel2"};
        EXPECT_EQ(ShownOn(*bed, panelOf[row.davur]), ObjectNamed(*bed, E("m_davurVideos", row.davur)));
        // Video 0 belongs to m_davurPanel and videos 1 to 3 share m_davurPanel2. The loop also
        // demands that the other panels are hidden, so two Davurs can never stand in the room at
        // once.
        for (const char* panel : {"m_davurPanel", "m_davurPanel2", "m_davurPanel3", "m_davurPanel4"})
            EXPECT_EQ(bed->Find<TVDrawable>(panel)->IsVisible(), std::string(panel) == panelOf[row.davur]) << panel;
    }
}

TEST(SoundRoom, TheFirstFrameActsOnceAndAgainOnTheNextLoad)
{
    BehaviourCase c = SoundRoomCase();
    auto bed = LoadedRoom(c);
    auto* room = bed->Find<w5_z02_n030>(w5_z02_n030::kKey);
    bed->Frame();
    ASSERT_EQ(room->DavurState(), 0u);
    // Solving the puzzle while the player is in the room must not change Davur, because the first
    // frame has passed. After the reload the same state, solved at status 0, gives Davur 3.
    SetCell(*bed->State(kSolved)->Value(), true);
    bed->Frames(3);
    EXPECT_EQ(room->DavurState(), 0u);
    bed->Reload();
    bed->Frame();
    EXPECT_EQ(bed->Find<w5_z02_n030>(w5_z02_n030::kKey)->DavurState(), 3u);
}

TEST(SoundRoom, TheSelectorStandsAtTheSavedFractionHeldWithinItsTravel)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Row {
        double saved;
        float at;
        bool logged;
    };
    // A cell takes no NaN: it keeps the 0 it had.
    const Row rows[] = {{0.0, 0.0f, false}, {0.5, 0.5f, false}, {1.0, 1.0f, false},
                        {nan, 0.0f, false}, {-1.0, 0.0f, true}, {2.0, 1.0f, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.saved);
        BehaviourCase c = SoundRoomCase();
        StateOf(c, kSlider).value = row.saved;
        auto bed = LoadedRoom(c);
        EXPECT_EQ(bed->Find<TVRail>("m_sliderRail")->Position(), row.at);
        EXPECT_EQ(ShownOn(*bed, "m_sliderPannel"), ObjectNamed(*bed, "m_sliderVideo"));
        // The video's frame is derived from the held position and not from the saved value, so
        // picture and rail agree even for a saved 2, where both are at the far end.
        EXPECT_EQ(FrameOf(*bed, "m_sliderVideo"), GetVideoFrameAtFraction(ObjectNamed(*bed, "m_sliderVideo"), row.at));
        EXPECT_EQ(bed->Warnings(), row.logged ? 1u : 0u);
        EXPECT_EQ(ShownOn(*bed, "m_signalBackPannels[1]"), ObjectNamed(*bed, "m_signalBackPannelsState[1]"));
    }
}

TEST(SoundRoom, LeavingTheRoomFreesTheView)
{
    auto bed = LoadedRoom(SoundRoomCase());
    bed->cameras.SetPitchMin(10.0f);
    // The limit is read back from the controller instead of assuming the 10 just set, so the test
    // compares with what was really in force before leaving.
    const float narrowed = bed->cameras.PitchMin();
    bed->Load(kElsewhere);
    EXPECT_NE(bed->cameras.PitchMin(), narrowed);
}

TEST(SoundRoom, TheFullManifestBindsQuietly)
{
    ExpectManifestBindsQuietly(SoundRoomCase());
}

TEST(SoundRoom, BadDataLeavesDavurAsLoadedOrOnOnePanel)
{
    const BehaviourCase c = SoundRoomCase();
    std::vector<RobustnessCase> table = RobustnessTable(c);
    // Solved at status 8 is the situation in which the room switches its device off. With the
    // reference naming a panel there is no device to switch, so the flag must stay false and a
    // warning must be logged.
    table.push_back({"a device naming a panel", [](BehaviourCase& b) {
                         MemberOf(b, "m_soundDeviceRes").value = "w5_z02_n030.m_davurPanel";
                         StateOf(b, kSolved).value = true;
                         StateOf(b, kStatus).value = std::int64_t{8};
                     }});
    RunRobustnessTable(c, table, [](BehaviourTestBed& bed, const RobustnessCase& row) {
        SCOPED_TRACE(row.name);
        auto* room = bed.Find<w5_z02_n030>(w5_z02_n030::kKey);
        ASSERT_NE(room, nullptr);
        // Whatever the bad row did, the state must be one of the videos or kNoDavur, the highest
        // value accepted here.
        EXPECT_LE(room->DavurState(), w5_z02_n030::kNoDavur);
        if (row.name == "a device naming a panel") {
            EXPECT_FALSE(GetBoolValue(bed.State(kFlatLines)->Value()));
            EXPECT_GE(bed.Warnings(), 1u);
        }
    });
}

// --- the levers, the map and the elevator stop ---------------------------------

BehaviourCase LeverCase(std::string_view key)
{
    NightCaseWriter w(key, {5, 2, 20});
    w.Object("m_lever_panel", NightObject::Panel).Object("m_lever_panel_state", NightObject::Video);
    w.Object("m_leverRail", NightObject::Rail);
    if (key == w5_z02_n020::kKey)
        w.Object("m_planetarium_panel", NightObject::Panel).Object("m_planetarium_panel_state", NightObject::Video);
    return w.Done();
}

BehaviourCase MapCase()
{
    NightCaseWriter w(w5_z02_n070::kKey, {5, 2, 70});
    w.Objects("m_map_panel", NightObject::Panel, 4).Objects("m_map_panel_video", NightObject::Video, 4);
    w.Object("m_mapRail", NightObject::Rail);
    return w.Done();
}

// By default the door is open, the cabin's key frame is 12 and 40 is left on the timer, so a test
// has to shut the door itself.
BehaviourCase ElevatorStopCase()
{
    NightCaseWriter w(w5_z02_n130::kKey, {5, 2, 130});
    w.Object("m_lever_panel", NightObject::Panel).Object("m_lever_panel_state", NightObject::Video);
    w.Object("m_rail", NightObject::Rail);
    w.Object("m_elevator_panel", NightObject::Panel).Object("m_elevator_panel_state", NightObject::Video);
    w.Variable("m_elevator_panel_state_kf", "global.state.zazuvur_keys.z02_n130_elevator", TVValueKind::S32,
               std::int64_t{12});
    w.Variable("m_door_openedVariable", kDoorOpen, TVValueKind::Bool, true);
    w.Variable("m_timer_valueVariable", kTimer, TVValueKind::S32, std::int64_t{40});
    w.Object("m_h_to_w5_z01_n290", NightObject::Hotspot);
    w.Unused({"m_last_node_variable"}).Number("m_timer_length", "s32", "100");
    return w.Done();
}

TEST(DayLevers, TheLeversStandAtTheirFirstPointAndTheDomeLeverIsBlocked)
{
    for (std::string_view key : {w5_z02_n020::kKey, w5_z02_n060::kKey}) {
        SCOPED_TRACE(key);
        auto bed = LoadedCase(LeverCase(key));
        auto* rail = bed->Find<TVRail>("m_leverRail");
        EXPECT_EQ(rail->CurrentPoint(), 0u);
        EXPECT_EQ(rail->Position(), 0.0f);
        EXPECT_EQ(ShownOn(*bed, "m_lever_panel"), ObjectNamed(*bed, "m_lever_panel_state"));
        // The two classes share their members but not their range: n060 keeps its lever within 0
        // to 0.1, while n020 leaves the whole travel free.
        const bool blocked = key == w5_z02_n060::kKey;
        EXPECT_EQ(rail->RangeUpper(), blocked ? 0.1f : 1.0f);
        EXPECT_EQ(rail->RangeLower(), 0.0f);
        if (!blocked) {
            EXPECT_EQ(ShownOn(*bed, "m_planetarium_panel"), ObjectNamed(*bed, "m_planetarium_panel_state"));
        }
    }
    auto map = LoadedCase(MapCase());
    EXPECT_EQ(map->Find<TVRail>("m_mapRail")->Position(), 0.0f);
    EXPECT_EQ(ShownOn(*map, "m_map_panel[3]"), ObjectNamed(*map, "m_map_panel_video[3]"));
}

TEST(DayElevatorStop, AnOpenDoorShowsTheCabinAtItsKeyFrameWithinTheVideoAndOpensTheWay)
{
    struct Row {
        bool open;
        std::int64_t keyFrame;
        std::uint32_t frame;
    };
    // Frames count from 1, so key frames -1 and 0 both show frame 1, and 400 is held at the
    // video's last frame. With the door shut the key frame is passed over: 12 still shows frame 1.
    const Row rows[] = {{true, 12, 12}, {true, -1, 1}, {true, 0, 1}, {true, 400, kLeverVideoFrames}, {false, 12, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.keyFrame);
        BehaviourCase c = ElevatorStopCase();
        StateOf(c, kDoorOpen).value = row.open;
        StateOf(c, "global.state.zazuvur_keys.z02_n130_elevator").value = row.keyFrame;
        auto bed = LoadedCase(c);
        EXPECT_EQ(FrameOf(*bed, "m_elevator_panel_state"), row.frame);
        EXPECT_EQ(HotspotOn(*bed, "m_h_to_w5_z01_n290"), row.open);
        EXPECT_EQ(bed->Find<TVRail>("m_rail")->Position(), 0.0f);
        // The state holds 40 in every row, so the 0 with a shut door comes from the behaviour and
        // not from the data.
        EXPECT_EQ(bed->Find<w5_z02_n130>(w5_z02_n130::kKey)->TimerValue(), row.open ? 40 : 0);
        EXPECT_EQ(ShownOn(*bed, "m_elevator_panel"), ObjectNamed(*bed, "m_elevator_panel_state"));
    }
}

TEST(DayLevers, TheFullManifestsBindQuietlyAndBadDataLeavesTheRailsInRange)
{
    const BehaviourCase cases[] = {LeverCase(w5_z02_n020::kKey), LeverCase(w5_z02_n060::kKey), MapCase(),
                                   ElevatorStopCase()};
    for (const BehaviourCase& c : cases) {
        SCOPED_TRACE(c.key);
        ExpectManifestBindsQuietly(c);
        RunRobustnessTable(c, RobustnessTable(c), [](BehaviourTestBed& bed, const RobustnessCase& row) {
            SCOPED_TRACE(row.name);
            // Each case has just one of these rails, and a bad row may leave even that one
            // unbuilt. Find then gives null and the name is skipped; a rail that does exist must
            // stand within its travel.
            for (const char* name : {"m_leverRail", "m_rail", "m_mapRail"})
                if (auto* rail = bed.Find<TVRail>(name)) {
                    EXPECT_GE(rail->Position(), 0.0f);
                    EXPECT_LE(rail->Position(), 1.0f);
                }
        });
    }
}

// --- the drawers --------------------------------------------------------------------

BehaviourCase DrawersCase(bool textures)
{
    NightCaseWriter w(w5_z02_n140::kKey, {5, 2, 140});
    for (const char* drawer : {"141", "142", "143"}) {
        const std::string video = std::string("m_video") + drawer;
        if (textures)
            w.Refer(video, video).Build([video](NodeBuilder& b) { b.AnimatedTexture(video, {4, 6}); });
        else
            w.Object(video, NightObject::Video);
        w.Variable(std::string("m_tiroir") + drawer + "_open",
                   std::string("global.state.zazuvur_general.z02_n140_drawer") + drawer, TVValueKind::Bool,
                   std::string(drawer) == "142");
    }
    return w.Done();
}

// Starts the video and runs 20 frames of 0.1 s, two seconds in all. That has to outlast the video,
// because a drawer's flag turns over when its video stops and not when it starts.
void PlayToItsEnd(BehaviourTestBed& bed, const char* video)
{
    VideoPlayRangeOrWhole(bed.Find(video), true);
    bed.Frames(20, 0.1);
}

TEST(DayDrawers, EachStopOfADrawerTurnsItsFlagOverAndNothingIsWrittenBack)
{
    auto bed = LoadedCase(DrawersCase(true));
    auto* drawers = bed->Find<w5_z02_n140>(w5_z02_n140::kKey);
    EXPECT_FALSE(drawers->DrawerOpen(0));
    EXPECT_TRUE(drawers->DrawerOpen(1));
    PlayToItsEnd(*bed, "m_video141");
    EXPECT_TRUE(drawers->DrawerOpen(0));
    EXPECT_TRUE(drawers->DrawerOpen(1));
    EXPECT_FALSE(drawers->DrawerOpen(2));
    // The video is played the same way both times, so the flag is toggled at each stop and not
    // set: drawer 141 goes from shut to open and back to shut.
    PlayToItsEnd(*bed, "m_video141");
    EXPECT_FALSE(drawers->DrawerOpen(0)) << "a second stop turns it back";
    PlayToItsEnd(*bed, "m_video142");
    EXPECT_FALSE(drawers->DrawerOpen(1));
    // Drawer 142 is shut by now but its variable still holds the true it was loaded with, which
    // proves that nothing is written back. Drawer 141 was turned twice, so its variable would read
    // false either way.
    EXPECT_TRUE(GetBoolValue(bed->State("global.state.zazuvur_general.z02_n140_drawer142")->Value()));
    EXPECT_FALSE(GetBoolValue(bed->State("global.state.zazuvur_general.z02_n140_drawer141")->Value()));
}

TEST(DayDrawers, PlainVideosAsDrawersAreLoggedAndKeepTheirFlags)
{
    auto bed = LoadedCase(DrawersCase(false));
    // One warning for each of the three drawers. Playing such a video to its end then leaves the
    // flag as loaded.
    EXPECT_EQ(bed->Warnings(), 3u);
    PlayToItsEnd(*bed, "m_video141");
    EXPECT_FALSE(bed->Find<w5_z02_n140>(w5_z02_n140::kKey)->DrawerOpen(0));
    // The manifest and bad-data checks start from the animated textures, since plain videos would
    // log warnings before a row had spoiled anything.
    const BehaviourCase c = DrawersCase(true);
    ExpectManifestBindsQuietly(c);
    RunRobustnessTable(c, RobustnessTable(c), [](BehaviourTestBed& robust, const RobustnessCase& row) {
        SCOPED_TRACE(row.name);
        EXPECT_NE(robust.Find<w5_z02_n140>(w5_z02_n140::kKey), nullptr);
    });
}

}  // namespace
}  // namespace vt::gametest
