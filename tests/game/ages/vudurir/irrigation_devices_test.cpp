// Vudurir's irrigation nodes loaded in their nodes: each machine at every
// state the network gives it, values the devices do not have, the copies
// following the variables, the Vudurir tab's edits and bad data.
#include "game/ages/vudurir/irrigation_devices.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "app/model/state_rules/vudurir_rules.h"
#include "core/hierarchy/hierarchy_rail.h"
#include "core/object/state_variable.h"
#include "render/video/video.h"
#include "render/video/video_procedures.h"
#include "tests/game/ages/vudurir/vudurir_node_case.h"
#include "tests/game/support/behaviour_test_bed.h"
#include "tests/game/support/recording_sound.h"

namespace vt::gametest {
namespace {

using namespace vudurir;

// The last two tests walk this whole list, so a key added here gets the quiet binding and the bad
// data runs at once. The tests by state name their own node and have to be written for it.
constexpr std::string_view kIrrigationKeys[] = {w4_z01_n070::kKey, w4_z02_n160::kKey, w4_z02_n190::kKey,
                                                w4_z02_n200::kKey, w4_z02_n290::kKey, w4_z02_n300::kKey,
                                                w4_z05_n120::kKey};

// Names one element of an array member, such as "m_rope_panel_state[0]" for i = 0. A member with
// two indices calls ElementName itself, as the wheel rails of w4_z05_n120 do below.
std::string Element(std::string_view member, std::size_t i)
{
    return TVAIObject::ElementName(member, {i});
}

// --- w4_z01_n070 -------------------------------------------------------------------

TEST(IrrigationNodes, TheHandleRunsTheGearsFlowsAndSoundsOfTheSideItFeeds)
{
    // For each side, "runs" expects element 0 of its videos shown, playing and looping, and
    // "still" expects element 2 shown. Both false means that neither of these two pictures is on
    // the panel.
    struct Row {
        std::int64_t handle;
        bool leftRuns, rightRuns;
        bool leftStill, rightStill;
    };
    // Handle 0 runs the left side alone, 2 the right side alone and 1 both. At 3 nothing runs, and
    // the still picture does not come up either, which sets 3 apart from the resting side of 0 or
    // 2.
    const Row rows[] = {{0, true, false, false, true}, {1, true, true, false, false}, {2, false, true, true, false},
                        {3, false, false, false, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE("handle " + std::to_string(row.handle));
        BehaviourCase c = VudurirNodeCase(w4_z01_n070::kKey);
        // The state goes into the case before LoadedCase, because the node picks its pictures at
        // its load. A variable set afterwards would change the node's copy but no panel.
        SetState(c, DevicePath(3), row.handle);
        auto bed = LoadedCase(c);
        // The side's name is a std::string from the start: it is appended to literals below, and
        // two plain character pointers cannot be added.
        for (const auto& [side, runs, still] : {std::tuple{std::string("Gauche"), row.leftRuns, row.leftStill},
                                                std::tuple{std::string("Droit"), row.rightRuns, row.rightStill}}) {
            for (const std::string& part : {"m_engInter" + side, "m_flux" + side}) {
                TVBase* shown = ShownOn(*bed, part + "_panel");
                // The comparison itself is held against the flag, so the check works both ways: a
                // running side must show this very object, and a resting one must show something
                // else or nothing.
                EXPECT_EQ(shown == ObjectNamed(*bed, Element(part + "_panel_video", 0)), runs) << part;
                EXPECT_EQ(shown == ObjectNamed(*bed, Element(part + "_panel_video", 2)), still) << part;
                // Asked apart from what the panel shows, so that a video on show but stopped, or
                // one running unseen, fails too.
                EXPECT_EQ(Playing(*bed, Element(part + "_panel_video", 0)), runs) << part;
                EXPECT_EQ(Looping(*bed, Element(part + "_panel_video", 0)), runs) << part;
            }
        }
        // The sounds go by the running flag alone. With handle 3 all four are silent, though no
        // still picture is shown.
        EXPECT_EQ(SoundPlaying(*bed, "m_leftWater_sound"), row.leftRuns);
        EXPECT_EQ(SoundPlaying(*bed, "m_leftMech_sound"), row.leftRuns);
        EXPECT_EQ(SoundPlaying(*bed, "m_rightWater_sound"), row.rightRuns);
        EXPECT_EQ(SoundPlaying(*bed, "m_rightMech_sound"), row.rightRuns);
        // The wheel and the transmission run whatever the handle.
        EXPECT_TRUE(Playing(*bed, "m_roueAube_panel_video") && Looping(*bed, "m_roueAube_panel_video"));
        EXPECT_TRUE(Playing(*bed, "m_transmission_panel_video_loop"));
        EXPECT_EQ(ShownOn(*bed, "m_Chariot_panel"), ObjectNamed(*bed, "m_Chariot_panel_video"));
    }
}

TEST(IrrigationNodes, TheCartStandsAtTheRailPointOfTheHandleAndARailWithoutThatPointKeepsItsOwn)
{
    for (std::int64_t handle : {0, 1, 2, 3}) {
        SCOPED_TRACE("handle " + std::to_string(handle));
        BehaviourCase c = VudurirNodeCase(w4_z01_n070::kKey);
        SetState(c, DevicePath(3), handle);
        auto bed = LoadedCase(c);
        TVRail* rail = RailNamed(*bed, "m_r_Chariot");
        // A handle at or past the number of points the case gives a rail has no point to stand at.
        // The rail then stays at point 0 and the load logs a warning.
        const bool refused = handle >= static_cast<std::int64_t>(kCaseRailPoints);
        EXPECT_EQ(rail->CurrentPoint(), refused ? 0u : static_cast<std::size_t>(handle));
        // The time is read from the point the rail really stands at and not from the handle, so
        // the two checks that follow hold for a refused handle as well.
        const float t = *rail->PointTime(rail->CurrentPoint());
        EXPECT_FLOAT_EQ(rail->Position(), t);
        TVVideo* cart = VideoNamed(*bed, "m_Chariot_panel_video");
        // The cart's video has to stand at the frame of the rail's own fraction; a cart drawn
        // elsewhere than its rail would pass the rail checks and fail here.
        EXPECT_EQ(cart->CurrentFrame(), GetVideoFrameAtFraction(cart, t));
        // Tested in both directions: a refused handle must warn, and a handle with a point must
        // load without any warning.
        EXPECT_EQ(bed->Warnings() > 0, refused) << bed->LogSinceStart();
    }
}

// --- w4_z02_n160 ---------------------------------------------------------------------

TEST(IrrigationNodes, DeviceOneAndStreamsSevenAndNineSetTheWheelsWaterAndSound)
{
    // `pair` is the element each of the three irrigation panels shows. `lower`, `upper` and `time`
    // are the range and the position expected of each wheel rail.
    struct Row {
        std::int64_t device1;
        bool stream7, stream9;
        std::size_t pair;
        bool wheelsSet, water, sound;
        float lower, upper, time;
    };
    // The picture is the other one of the pair: device 1 at 0 shows element 1, at 1 element 0. The
    // range goes with it, 0 to 0.55 with the wheel at 0, or 0.45 to 1 with the wheel at 1, so a
    // wheel starts at the outer end of its range. The third row expects the full range 0 to 1,
    // which is how the rails are built.
    const Row rows[] = {
        {0, true, true, 1, true, true, true, 0.0f, 0.55f, 0.0f},
        {1, true, false, 0, true, false, false, 0.45f, 1.0f, 1.0f},
        // Without stream 7 the wheels, the water and the sound keep their state.
        {1, false, true, 0, false, true, false, 0.0f, 1.0f, 0.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("device 1 " + std::to_string(row.device1) + ", streams 7 and 9 " + std::to_string(row.stream7) +
                     std::to_string(row.stream9));
        BehaviourCase c = VudurirNodeCase(w4_z02_n160::kKey);
        SetState(c, DevicePath(1), row.device1);
        SetState(c, StreamPath(7), row.stream7);
        SetState(c, StreamPath(9), row.stream9);
        auto bed = LoadedCase(c);
        // These panels follow device 1 alone: the row without stream 7 still expects the picture
        // of its device value.
        for (std::string_view part : {"droite", "gauche", "milieu"}) {
            const std::string base = "m_irrig1_" + std::string(part) + "_panel";
            EXPECT_EQ(ShownOn(*bed, base), ObjectNamed(*bed, Element(base + "_video", row.pair))) << part;
        }
        // Water and sound have separate flags because they part in the third row: untouched, the
        // water stays visible as loaded while the sound stays silent.
        EXPECT_EQ(VisibleOn(*bed, "m_water_fx"), row.water);
        EXPECT_EQ(SoundPlaying(*bed, "m_water_r9_sound"), row.sound);
        // The video of the water on the right shares the sound's flag; the two start together or
        // not at all.
        EXPECT_EQ(Playing(*bed, "m_eauDroite_panel_video_loop"), row.sound);
        for (std::size_t i = 0; i < w4_z02_n160::kWheels; ++i) {
            const TVRail* wheel = RailNamed(*bed, Element("m_r_wheel", i));
            EXPECT_FLOAT_EQ(wheel->RangeLower(), row.lower);
            EXPECT_FLOAT_EQ(wheel->RangeUpper(), row.upper);
            EXPECT_FLOAT_EQ(wheel->Position(), row.time);
        }
    }
}

// --- w4_z02_n190 and w4_z02_n290 and w4_z02_n300: device 2 ------------------------------

TEST(IrrigationNodes, TheCarriageAndBlockShowTheCartTrapsAndRopeOfNode190)
{
    // Indexed by the carriage value: 0 to 2 are the front side from left to right, 3 to 5 the back
    // side in the same order. Carriage 4 is therefore the back centre.
    constexpr std::string_view kTextures[] = {"m_chariot_front_left_texture", "m_chariot_front_center_texture",
                                              "m_chariot_front_right_texture", "m_chariot_back_left_texture",
                                              "m_chariot_back_center_texture", "m_chariot_back_right_texture"};
    // All 18 pairs are loaded although the cart depends on the carriage alone and the traps and
    // rope on the block alone. A node that mixed the two up would fail in some pair.
    for (std::int64_t carriage = 0; carriage < 6; ++carriage)
        for (std::int64_t block = 0; block < 3; ++block) {
            SCOPED_TRACE(std::to_string(carriage) + ", block " + std::to_string(block));
            BehaviourCase c = VudurirNodeCase(w4_z02_n190::kKey);
            SetState(c, DevicePath(2), carriage);
            SetState(c, BlockPath(), block);
            auto bed = LoadedCase(c);
            EXPECT_EQ(ShownOn(*bed, "m_chariot_panel"), ObjectNamed(*bed, kTextures[carriage]));
            // The block value is the element number for all three panels, so block 2 shows element
            // 2 of each.
            for (std::string_view part : {"m_leftTrap_panel", "m_rope_panel", "m_rightTrap_panel"})
                EXPECT_EQ(ShownOn(*bed, part),
                          ObjectNamed(*bed, Element(std::string(part) + "_state", static_cast<std::size_t>(block))));
            EXPECT_EQ(bed->Warnings(), 0u) << bed->LogSinceStart();
        }
}

TEST(IrrigationNodes, TheCartOfNode290StandsAtItsPositionWithinItsVideo)
{
    // `frames` is the length of the cart's video, `frame` where it has to stand and `t` the
    // position of both rails.
    struct Row {
        std::uint32_t frames;
        std::int64_t carriage;
        std::uint32_t frame;
        float t;
    };
    // The column sets t: carriage 0 or 3 gives 0, 1 or 4 gives 0.5, 2 or 5 gives 1. The frames
    // follow 1 + t * (frames - 4), never below 1: 100 frames at 0.5 give 1 + 48 = 49, at 1.0 they
    // give 97, and 5 frames at 1.0 give 2. The videos of 4, 3 and 1 frames test the lower end,
    // where the cart stays at frame 1.
    const Row rows[] = {{100, 0, 1, 0.0f}, {100, 1, 49, 0.5f}, {100, 3, 1, 0.0f}, {100, 4, 49, 0.5f},
                        {100, 5, 97, 1.0f}, {100, 2, 97, 1.0f}, {4, 5, 1, 1.0f},  {3, 5, 1, 1.0f},
                        {1, 4, 1, 0.5f},   {5, 5, 2, 1.0f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.frames) + " frames, carriage " + std::to_string(row.carriage));
        BehaviourCase c = VudurirNodeCase(w4_z02_n290::kKey);
        SetState(c, DevicePath(2), row.carriage);
        // The case's own builder is copied out before it is replaced. The new one calls this copy;
        // calling c.objects from inside itself would never end.
        const auto objects = c.objects;
        c.objects = [objects, frames = row.frames](NodeBuilder& b) {
            // The row's video goes in ahead of the case's own objects. The expected frames are
            // worked out from this length, so the node has to get this video and no other of that
            // name.
            b.Video("m_chariot_panel_video", frames);
            objects(b);
        };
        auto bed = LoadedCase(c);
        TVVideo* cart = VideoNamed(*bed, "m_chariot_panel_video");
        EXPECT_EQ(ShownOn(*bed, "m_chariot_panel"), cart);
        EXPECT_EQ(cart->CurrentFrame(), row.frame);
        // The rate is expected at each length, down to the video of a single frame.
        EXPECT_EQ(GetVideoFPS(cart), 24u);
        // The rails take t itself, not a value read back from the frame: with one frame and
        // carriage 4 the video stays at frame 1 while both rails stand at 0.5.
        EXPECT_FLOAT_EQ(RailNamed(*bed, "m_r_railGauche")->Position(), row.t);
        EXPECT_FLOAT_EQ(RailNamed(*bed, "m_r_railDroite")->Position(), row.t);
        // No row sets the block, so the rope shows the state of the case's own value whatever the
        // carriage does.
        EXPECT_EQ(ShownOn(*bed, "m_rope_panel"), ObjectNamed(*bed, "m_rope_panel_state[0]"));
    }
}

TEST(IrrigationNodes, TheCartOfNode300OpensTheWayTo290FromTheFrontSideOnly)
{
    struct Row {
        std::int64_t carriage;
        std::size_t picture;
        bool front;
    };
    // The picture is (carriage + 2) % 3: 0 gives 2, 1 gives 0, 2 gives 1, and the back side
    // repeats the same three. Front and back thus share their pictures and differ in the frame,
    // the rail and the way.
    const Row rows[] = {{0, 2, true}, {1, 0, true}, {2, 1, true}, {3, 2, false}, {4, 0, false}, {5, 1, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE("carriage " + std::to_string(row.carriage));
        BehaviourCase c = VudurirNodeCase(w4_z02_n300::kKey);
        SetState(c, DevicePath(2), row.carriage);
        // The block is held at 2 in each row, so the traps must show their element 2 whatever the
        // carriage is.
        SetState(c, BlockPath(), 2);
        auto bed = LoadedCase(c);
        TVBase* cart = ObjectNamed(*bed, Element("m_chariot_panel_video", row.picture));
        EXPECT_EQ(ShownOn(*bed, "m_chariot_panel"), cart);
        EXPECT_EQ(ShownOn(*bed, "m_crochet_panel"), ObjectNamed(*bed, Element("m_crochet_panel_video", row.picture)));
        // A cart in front stands at the last frame of its video and one at the back at the first,
        // frames being counted from 1. The cast is unchecked and relies on the case building these
        // elements as videos.
        EXPECT_EQ(static_cast<TVVideo*>(cart)->CurrentFrame(), row.front ? kCaseVideoFrames : 1u);
        // The way on to node 290 is open exactly when the carriage is 0 to 2; at 3 to 5 the node
        // has to switch the hotspot off.
        EXPECT_EQ(HotspotOn(*bed, "m_h_w4_z02_n290"), row.front);
        EXPECT_FLOAT_EQ(RailNamed(*bed, "m_r_chariot")->Position(), row.front ? 1.0f : 0.0f);
        EXPECT_EQ(ShownOn(*bed, "m_leftTrap_panel"), ObjectNamed(*bed, "m_leftTrap_panel_static[2]"));
        EXPECT_EQ(ShownOn(*bed, "m_rightTrap_panel"), ObjectNamed(*bed, "m_rightTrap_panel_static[2]"));
    }
}

// --- w4_z02_n200: the jack table -----------------------------------------------------------

TEST(IrrigationNodes, TheJacksShowThePictureOfTheCarriageAndBlock)
{
    // Row is the carriage, column the block, value the picture of the jacks: carriage 4 with block
    // 2 shows picture 9. The 18 cells use 16 pictures. Picture 4 serves carriages 0 and 3 at block
    // 2, and 7 serves carriages 2 and 5 at block 0, so these repeats are not slips to be evened
    // out.
    constexpr std::size_t kTable[6][3] = {{15, 11, 4}, {14, 1, 12}, {7, 10, 13}, {5, 6, 4}, {8, 0, 9}, {7, 3, 2}};
    // Stills of the middle jack for carriages 0 to 2, the same order as the pictures of the cart
    // in node 300.
    constexpr std::size_t kFrontStill[3] = {2, 0, 1};
    for (std::size_t carriage = 0; carriage < 6; ++carriage)
        for (std::size_t block = 0; block < 3; ++block) {
            SCOPED_TRACE(std::to_string(carriage) + ", block " + std::to_string(block));
            BehaviourCase c = VudurirNodeCase(w4_z02_n200::kKey);
            SetState(c, DevicePath(2), static_cast<std::int64_t>(carriage));
            SetState(c, BlockPath(), static_cast<std::int64_t>(block));
            auto bed = LoadedCase(c);
            const std::size_t j = kTable[carriage][block];
            EXPECT_EQ(ShownOn(*bed, "m_cric1_panel"), ObjectNamed(*bed, Element("m_cric1_panel_video", j)));
            EXPECT_EQ(ShownOn(*bed, "m_cric3_panel"), ObjectNamed(*bed, Element("m_cric3_panel_video", j)));
            // The middle jack leaves the table on the front side: carriage 1 shows still 0 at any
            // block. From carriage 3 on it takes the same picture number as its two neighbours.
            EXPECT_EQ(ShownOn(*bed, "m_cric2_panel"),
                      carriage < 3 ? ObjectNamed(*bed, Element("m_cric2_panel_static", kFrontStill[carriage]))
                                   : ObjectNamed(*bed, Element("m_cric2_panel_video", j)));
        }
}

TEST(IrrigationNodes, TheBlockSetsTheTrapDoorsAndWithStreamThreeTheWaterOfStreamsFourAndSix)
{
    struct Row {
        std::int64_t block;
        bool stream3;
        std::size_t rightTrap, leftTrap;
        bool river, r4, r6;
    };
    // Blocks 0 and 1 swap the elements of the two traps and block 2 shows element 2 on both. With
    // stream 3 running, block 0 feeds stream 6, block 2 stream 4 and block 1 both. The last row
    // has block 0 without stream 3: the traps are still set, but the river is gone.
    const Row rows[] = {
        {0, true, 1, 0, true, false, true},  {1, true, 0, 1, true, true, true},
        {2, true, 2, 2, false, true, false}, {0, false, 1, 0, false, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("block " + std::to_string(row.block) + ", stream 3 " + std::to_string(row.stream3));
        BehaviourCase c = VudurirNodeCase(w4_z02_n200::kKey);
        SetState(c, BlockPath(), row.block);
        SetState(c, StreamPath(3), row.stream3);
        auto bed = LoadedCase(c);
        EXPECT_EQ(ShownOn(*bed, "m_trappeDroite_panel"), ObjectNamed(*bed, Element("m_trappeDroite_panel_video", row.rightTrap)));
        EXPECT_EQ(ShownOn(*bed, "m_trappeGauche_panel"), ObjectNamed(*bed, Element("m_trappeGauche_panel_video", row.leftTrap)));
        // An empty panel is how the river is taken away, so the check asks whether anything is
        // shown at all.
        EXPECT_EQ(ShownOn(*bed, "m_riviereDroite_panel") != nullptr, row.river);
        EXPECT_EQ(Playing(*bed, "m_riviereDroite_panel_video_loop"), row.river);
        // The loop flag is expected even in the rows where the video does not play.
        EXPECT_TRUE(Looping(*bed, "m_riviereDroite_panel_video_loop"));
        // Without stream 3 the water keeps the state it was loaded in: shown.
        EXPECT_EQ(VisibleOn(*bed, "m_waterLeftR4_fx"), row.r4);
        EXPECT_EQ(VisibleOn(*bed, "m_waterRightR6_fx"), row.r6);
        // The sound follows the river and not the visible water. In the row without stream 3 the
        // water of stream 6 is still visible as loaded, yet nothing may be heard.
        EXPECT_EQ(SoundPlaying(*bed, "m_waterRightR6_sound"), row.river);
        // Both handle rails start at their first point at each block; the block moves the traps,
        // not the handles.
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(RailNamed(*bed, Element("m_r_poignee", i))->CurrentPoint(), 0u);
            EXPECT_FLOAT_EQ(RailNamed(*bed, Element("m_r_poignee", i))->Position(), 0.0f);
        }
    }
}

// --- w4_z05_n120 -------------------------------------------------------------------------

TEST(IrrigationNodes, TheAgeKeyShowsBeforeAndAfterSuccessAndItsWayClosesWhenItIsGone)
{
    struct Row {
        bool success, gone;
        std::string_view shown;
        bool way;
    };
    // "Gone" counts only after success: with success still false the key shows and the way is open
    // even if the gone flag is set.
    const Row rows[] = {{false, false, "m_dozivaz_key_panel_texture", true},
                        {false, true, "m_dozivaz_key_panel_texture", true},
                        {true, false, "m_dozivaz_key_panel_texture_fin", true},
                        {true, true, "", false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.success) + std::to_string(row.gone));
        BehaviourCase c = VudurirNodeCase(w4_z05_n120::kKey);
        SetState(c, std::string(kKeySuccessPath), row.success);
        SetState(c, std::string(kKeyGonePath), row.gone);
        auto bed = LoadedCase(c);
        // An empty name in the row stands for an empty panel. It is turned into null here so that
        // no object is looked up under an empty name.
        EXPECT_EQ(ShownOn(*bed, "m_dozivaz_key_panel"), row.shown.empty() ? nullptr : ObjectNamed(*bed, row.shown));
        EXPECT_EQ(HotspotOn(*bed, "m_h_w4_z05_n121"), row.way);
    }
}

TEST(IrrigationNodes, DeviceFourTurnsTheWheelsAndResetsTheirRailsOfItsColumn)
{
    for (std::size_t d = 0; d < 2; ++d) {
        SCOPED_TRACE("device 4 " + std::to_string(d));
        BehaviourCase c = VudurirNodeCase(w4_z05_n120::kKey);
        SetState(c, DevicePath(4), static_cast<std::int64_t>(d));
        auto bed = LoadedCase(c);
        for (std::string_view wheel : {"m_roue_panel", "m_roue_panel_d", "m_roue_panel_g"}) {
            // Puts "_panel_video" in place of "_panel" and keeps the suffix: "m_roue_panel_d"
            // gives "m_roue_panel_video_d", and Element then adds the device value. The plain name
            // is exactly 12 characters long, and substr at the very end of a view is allowed and
            // gives an empty suffix.
            const std::string video = std::string(wheel.substr(0, 6)) + "_panel_video" + std::string(wheel.substr(12));
            TVBase* shown = ObjectNamed(*bed, Element(video, d));
            EXPECT_EQ(ShownOn(*bed, wheel), shown) << wheel;
            // The wheel on show has to stand at its first frame, ready to be turned from its
            // start.
            EXPECT_EQ(static_cast<TVVideo*>(shown)->CurrentFrame(), 1u);
        }
        EXPECT_EQ(VisibleOn(*bed, "m_water_sfx"), d == 0);
        EXPECT_EQ(VisibleOn(*bed, "m_mist_sfx"), d == 0);
        EXPECT_TRUE(Looping(*bed, "m_water_video[2]"));
        // The rails form a table of wheel and device value. Checked here is the column of the
        // current value, which the node has to put back to 0.
        for (std::size_t i = 0; i < w4_z05_n120::kWheelRails; ++i)
            EXPECT_FLOAT_EQ(RailNamed(*bed, TVAIObject::ElementName("m_r_wheel", {i, d}))->Position(), 0.0f);
    }
}

// --- values the devices do not have ---------------------------------------------------------

TEST(IrrigationNodes, AValueNoDeviceHasChangesNothingItChoosesAndIsLogged)
{
    struct Row {
        std::string_view key;
        std::string path;
        std::int64_t value;
        std::vector<std::string_view> unchanged;
    };
    // Most values are the first one past the end: device 1 and device 4 have two states, device 2
    // has six and the block three. The rows with 255 try a value far outside. A row lists the
    // panels it checks, not all the panels of its node.
    const Row rows[] = {
        {w4_z02_n160::kKey, DevicePath(1), 2, {"m_irrig1_droite_panel", "m_irrig1_gauche_panel", "m_irrig1_milieu_panel"}},
        {w4_z02_n160::kKey, DevicePath(1), 255, {"m_irrig1_droite_panel"}},
        {w4_z02_n190::kKey, DevicePath(2), 6, {"m_chariot_panel"}},
        {w4_z02_n190::kKey, BlockPath(), 3, {"m_leftTrap_panel", "m_rope_panel", "m_rightTrap_panel"}},
        {w4_z02_n200::kKey, DevicePath(2), 6, {"m_cric1_panel", "m_cric2_panel", "m_cric3_panel"}},
        {w4_z02_n200::kKey, BlockPath(), 3,
         {"m_cric1_panel", "m_cric3_panel", "m_trappeDroite_panel", "m_trappeGauche_panel", "m_riviereDroite_panel"}},
        {w4_z02_n290::kKey, BlockPath(), 3, {"m_rope_panel"}},
        {w4_z02_n290::kKey, DevicePath(2), 6, {"m_chariot_panel"}},
        {w4_z02_n300::kKey, DevicePath(2), 6, {"m_chariot_panel", "m_crochet_panel"}},
        {w4_z02_n300::kKey, BlockPath(), 255, {"m_leftTrap_panel", "m_rightTrap_panel"}},
        {w4_z05_n120::kKey, DevicePath(4), 2, {"m_roue_panel", "m_roue_panel_d", "m_roue_panel_g"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.key) + ": " + row.path + " = " + std::to_string(row.value));
        BehaviourCase c = VudurirNodeCase(row.key);
        SetState(c, row.path, row.value);
        auto bed = LoadedCase(c);
        // The case leaves these panels empty, so null means that the node chose nothing for them.
        // A clamped value would show a picture here.
        for (std::string_view panel : row.unchanged)
            EXPECT_EQ(ShownOn(*bed, panel), nullptr) << panel;
        // Asks for at least one warning and not for a number, since one bad value may be met in
        // more than one choice.
        EXPECT_GT(bed->Warnings(), 0u);
    }
    // Beyond the back side the way to node 290 stays as loaded.
    BehaviourCase c = VudurirNodeCase(w4_z02_n300::kKey);
    // 200 is neither on the front side, which opens the way, nor one of 3 to 5, which close it.
    // The hotspot therefore keeps the enabled state it was built with.
    SetState(c, DevicePath(2), 200);
    EXPECT_TRUE(HotspotOn(*LoadedCase(c), "m_h_w4_z02_n290"));
}

// --- the copies -------------------------------------------------------------------------------

TEST(IrrigationNodes, AnEditWhileTheNodeIsShownChangesTheCopyAndShowsAtTheNextLoad)
{
    const BehaviourCase c = VudurirNodeCase(w4_z02_n190::kKey);
    auto bed = LoadedCase(c);
    // The case's own carriage is the back centre, 4. The test stops here if that changes, as the
    // checks below need a start that differs from 0.
    ASSERT_EQ(ShownOn(*bed, "m_chariot_panel"), ObjectNamed(*bed, "m_chariot_back_center_texture"));
    // Written into the live variables while the node is loaded, so the copies can learn of it only
    // by following them, not by a new load.
    bed->State(DevicePath(2))->Value()->SetU8(0);
    bed->State(StreamPath(9))->Value()->SetBool(true);
    auto* node = bed->Find<w4_z02_n190>(std::string(w4_z02_n190::kKey));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->Device2(), 0u);
    EXPECT_TRUE(node->Stream(9));
    // The copy already holds 0, yet the panel still shows the picture chosen at the load. Pictures
    // are chosen again at the reload below.
    EXPECT_EQ(ShownOn(*bed, "m_chariot_panel"), ObjectNamed(*bed, "m_chariot_back_center_texture"));
    bed->Reload();
    EXPECT_EQ(ShownOn(*bed, "m_chariot_panel"), ObjectNamed(*bed, "m_chariot_front_left_texture"));
}

TEST(IrrigationNodes, TheHandleSetOnTheVudurirTabReachesTheCopiesAtOnceAndTheNodeAtItsReload)
{
    const BehaviourCase c = VudurirNodeCase(w4_z01_n070::kKey);
    // The bed is put together by hand instead of with LoadedCase so that the tab's binding is made
    // between the state and the node's load and lives as long as the test.
    BehaviourTestBed bed;
    c.prepare(bed);
    bed.SetState(c.state);
    StateTabBinding binding(bed.scene);
    bed.Load(c.node, RecipeOf(c));
    // The case's own handle runs the right side alone. Setting it to 0 below therefore has to
    // change both sides.
    ASSERT_TRUE(Playing(bed, "m_engInterDroit_panel_video[0]"));
    ASSERT_FALSE(Playing(bed, "m_engInterGauche_panel_video[0]"));

    // The tab works on the slots of the same variables the node follows, so its edits need no
    // further step to reach the copies.
    TVVudurirContext tab{binding.Slots()};
    tab.Water().LoadIrrigation();
    VudurirSetHandle(tab, 0);
    auto* node = bed.Find<w4_z01_n070>(std::string(w4_z01_n070::kKey));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->Device3(), 0u);
    // The handle at 0 feeds stream 1 and no longer stream 3.
    EXPECT_TRUE(node->Stream(1));
    EXPECT_FALSE(node->Stream(3));
    bed.Reload();
    // The left side now runs, the right one shows its still element 2 and the cart stands at point
    // 0: the picture of handle 0 in the first test of this node.
    EXPECT_TRUE(Playing(bed, "m_engInterGauche_panel_video[0]"));
    EXPECT_TRUE(Playing(bed, "m_fluxGauche_panel_video[0]"));
    EXPECT_EQ(ShownOn(bed, "m_engInterDroit_panel"), ObjectNamed(bed, "m_engInterDroit_panel_video[2]"));
    EXPECT_EQ(RailNamed(bed, "m_r_Chariot")->CurrentPoint(), 0u);

    // Once the node is left, an edit reaches no behaviour of it.
    bed.Load({4, 2, 10});
    VudurirSetHandle(tab, 2);
    // The edit still lands in the variable itself. The point is that it runs through with the
    // node's behaviour no longer there to hear it.
    EXPECT_EQ(bed.State(DevicePath(3))->Value()->GetU8(), 2u);
}

TEST(IrrigationNodes, AMissingVariableIsHeardOfNeverAndReadsZero)
{
    BehaviourCase c = VudurirNodeCase(w4_z02_n190::kKey);
    // Points the member at a path for which the case has no variable, while the real one keeps its
    // value.
    MemberOf(c, "m_IrrigationDevice2State_variable").value = "global.state.irrigation_puzzle.none";
    auto bed = LoadedCase(c);
    // Front left is carriage 0. The case's own value would show the back centre, so this picture
    // proves that the copy reads zero and not the real variable.
    EXPECT_EQ(ShownOn(*bed, "m_chariot_panel"), ObjectNamed(*bed, "m_chariot_front_left_texture"));
    EXPECT_EQ(bed->Warnings(), 0u) << bed->LogSinceStart();
}

// --- the whole manifests and bad data -----------------------------------------------------------

TEST(IrrigationNodes, TheFullManifestsBindQuietly)
{
    // Binding each key with its full set of members finds a member name or type that no longer
    // fits its class, which the tests by state may never touch.
    ExpectCasesBindQuietly(kIrrigationKeys);
}

TEST(IrrigationNodes, BadDataLeavesDefinedFallbacks)
{
    RunCasesRobustness(kIrrigationKeys);
}

}  // namespace
}  // namespace vt::gametest
