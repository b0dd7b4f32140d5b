// The study of Zazuvur by night loaded in its nodes: the door locked or
// unlocked, the node behind it, the oil lamp's light and video by the
// lever's saved position, the desk's rail, flame, handle, book and fly-by by
// the position, the flame's key frame and the node the player came from; the
// tab's lamp edit reaching the desk; and bad data.
#include "game/ages/zazuvur/study_lamp_desk.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "app/model/state_rules/zazuvur_rules.h"
#include "core/file/stream.h"
#include "render/frame/drawable.h"
#include "render/render_procedures.h"
#include "render/video/video.h"
#include "render/video/video_procedures.h"
#include "tests/game/ages/zazuvur/night_case_writer.h"
#include "tests/game/ages/zazuvur/room_case.h"

namespace vt::gametest {
namespace {

constexpr std::string_view kLampPath = "global.state.zazuvur_general.davur_desk_lamp_position";
constexpr std::string_view kBookOpenPath = "global.state.zazuvur_general.z01_n090_book_open";
constexpr std::string_view kDoorUnlockedPath = "global.state.zazuvur_general.z03_n010_door_unlocked";
constexpr std::string_view kDoorOpenPath = "global.state.zazuvur_general.z03_n060_door_open";
constexpr std::string_view kFlameFramePath = "global.state.zazuvur_keys.flame_full";
constexpr std::string_view kBookFramePath = "global.state.zazuvur_keys.book_full";
constexpr std::string_view kLampSound = "lamp_click";
constexpr TVNodeLocation kDesk{1, 3, 90};
constexpr TVNodeLocation kStudy{1, 3, 80};
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

void Lamp(NightCaseWriter& w, float p)
{
    // Shared by the oil lamp and the desk, which read the same lever position. A NaN passes
    // through the widening to double, and LoadedRoom then stores it in the cell as bytes.
    w.Variable("m_LampCurrentRailPositionVariable", kLampPath, TVValueKind::F32, double{p});
    w.Objects("m_lampLightSet", NightObject::Lightset, 2);
    w.Object("m_lamp_panel", NightObject::Panel).Object("m_lamp_panel_state", NightObject::Video);
}

BehaviourCase DoorCase(bool unlocked)
{
    NightCaseWriter w(w1_z03_n010::kKey, {1, 3, 10});
    w.Objects("m_door_panel", NightObject::Panel, 2).Objects("m_door_panel_state", NightObject::Video, 2);
    // One lock panel has two videos; the door test expects the first of them, locked or not.
    w.Object("m_lock_panel", NightObject::Panel).Objects("m_lock_panel_state", NightObject::Video, 2);
    w.Object("m_h_to_w3_z04_n010", NightObject::Hotspot);
    w.Variable("m_door_unlockedVariable", kDoorUnlockedPath, TVValueKind::Bool, unlocked);
    return w.Unused({"m_h_lock"}).Done();
}

BehaviourCase BehindTheDoorCase()
{
    NightCaseWriter w(w1_z03_n060::kKey, {1, 3, 60});
    return w.Variable("m_doorOpen_variable", kDoorOpenPath, TVValueKind::Bool, true).Done();
}

BehaviourCase LampCase(float p, TVNodeLocation node = kStudy)
{
    NightCaseWriter w(w1_z03_oil_lamp_effect::kKey, node);
    Lamp(w, p);
    return w.Done();
}

BehaviourCase DeskCase(float p, std::uint32_t flameFrames, bool bookOpen)
{
    // flameFrames is the value of the key frame variable and not the length of the flame's video,
    // so a case can ask for more frames than the video has. The book's key frame is fixed at 12.
    NightCaseWriter w(w1_z03_n090::kKey, kDesk);
    Lamp(w, p);
    w.Object("m_rail", NightObject::Rail);
    for (std::string_view part : {"flame", "manette", "flyby", "flybyFS"})
        w.Object("m_" + std::string(part) + "_panel", NightObject::Panel)
            .Object("m_" + std::string(part) + "_panel_state", NightObject::Video);
    // The state's name is spelled with "bool" and the panel's with "book"; the tests look the
    // video up under the same spelling, so the two must change together.
    w.Object("m_linking_book_panel", NightObject::Panel).Object("m_linking_bool_panel_state", NightObject::Video);
    w.Variable("m_flame_panel_state_kf", kFlameFramePath, TVValueKind::U32, std::int64_t{flameFrames});
    w.Variable("m_linking_bool_panel_state_kf", kBookFramePath, TVValueKind::U32, std::int64_t{12});
    w.Variable("m_book_openVariable", kBookOpenPath, TVValueKind::Bool, bookOpen);
    w.Object("m_hotspotRailBook", NightObject::Link).Object("m_h_to_w4_z01_n010", NightObject::Link);
    return w
        .Unused({"m_hand", "m_animHandGrabRail", "m_animHandGrabRailEnd", "m_rail_book", "m_hotspotRail",
                 "m_last_nodeVariable"})
        .Done();
}

BehaviourCase ClickCase()
{
    NightCaseWriter w(w1_z03_lampe_livre::kKey, kDesk);
    w.Object("m_lamp_panel", NightObject::Panel).Object("m_click_interpolator", NightObject::Interpolator);
    return w.Sound("m_sndLamp", kLampSound).Done();
}

bool Enabled(BehaviourTestBed& bed, std::string_view member)
{
    // Reads the object's shown flag, which hotspots and links have as well; Visible below asks a
    // drawable for its own visibility instead.
    return bed.Find(ObjectOf(member))->Shown();
}

bool Visible(BehaviourTestBed& bed, std::string_view member)
{
    return bed.Find<TVDrawable>(ObjectOf(member))->IsVisible();
}

// Both lightsets play at the light level, their alpha kept.
void ExpectLight(BehaviourTestBed& bed, float level)
{
    for (std::size_t i = 0; i < 2; ++i) {
        // The objects carry their index as _0 and _1, where the members have [0] and [1].
        const auto* lightset = bed.Find<TVLightset>("m_lampLightSet_" + std::to_string(i));
        const std::array<float, 4> intensity = LightsetGetIntensity(lightset);
        for (std::size_t c = 0; c < 3; ++c)
            EXPECT_FLOAT_EQ(intensity[c], level);
        EXPECT_FLOAT_EQ(intensity[3], 0.5f);
        // The sources play at level 0 too, so a dark lamp is a playing light with no intensity.
        EXPECT_TRUE(lightset->Source()->IsPlaying());
    }
}

bool Warned(BehaviourTestBed& bed)
{
    // The text begins with the member's name, so warnings about other members do not count.
    return bed.LogSinceStart().find("m_LampCurrentRailPositionVariable is") != std::string::npos;
}

TEST(StudyDoor, TheDoorShowsShutAndEitherItsPanelsOrTheWayThroughAreOff)
{
    // Locked means panels on and the way through off, unlocked the reverse; the pictures are the
    // first video of each pair in both cases.
    for (bool unlocked : {false, true}) {
        SCOPED_TRACE(unlocked ? "unlocked" : "locked");
        auto bed = LoadedRoom(DoorCase(unlocked));
        for (std::string_view i : {"0", "1"}) {
            const std::string panel = "m_door_panel[" + std::string(i) + "]";
            EXPECT_EQ(ShownOn(*bed, panel), ObjectNamed(*bed, "m_door_panel_state[" + std::string(i) + "]"));
            EXPECT_EQ(Enabled(*bed, panel), !unlocked);
        }
        EXPECT_EQ(ShownOn(*bed, "m_lock_panel"), ObjectNamed(*bed, "m_lock_panel_state[0]"));
        EXPECT_EQ(Enabled(*bed, "m_lock_panel"), !unlocked);
        EXPECT_EQ(HotspotOn(*bed, "m_h_to_w3_z04_n010"), unlocked);
    }
}

TEST(StudyDoor, BehindTheDoorOnlyTheFirstFrameLooksAtTheDoor)
{
    for (bool fromVudurir : {false, true}) {
        SCOPED_TRACE(fromVudurir ? "from Vudurir" : "from elsewhere");
        BehaviourCase c = BehindTheDoorCase();
        // The wrong kind is reported only when the variable is read, so the log tells whether the
        // behaviour looked at the door.
        StateOf(c, kDoorOpenPath).kind = TVValueKind::U32;  // a wrong type shows whether it is read
        auto bed = LoadedRoom(c, fromVudurir ? std::optional<TVNodeLocation>{TVNodeLocation{4, 1, 10}} : std::nullopt);
        const std::size_t hooks = bed->scene.FrameEvent().Records().size();
        bed->Frames(3);
        // The behaviour drops its frame hook after the first frame, whether or not it read the
        // variable; three frames show that only one record goes.
        EXPECT_EQ(bed->scene.FrameEvent().Records().size(), hooks - 1);
        EXPECT_EQ(bed->LogSinceStart().find("Incorrect type") != std::string::npos, fromVudurir);
    }
}

TEST(OilLamp, TheLightFollowsTheLeverAndTheLitLampPlaysOutsideTheDesk)
{
    // The saved position and the node go in; light is the level after bad positions are bounded,
    // and warned tells whether the position was reported.
    struct Row {
        float saved;
        TVNodeLocation node;
        float light;
        bool videoPlays;
        bool warned;
    };
    // The video starts at 0.1, so 0.0999 lights the room without it, and at the desk it stays off
    // even at 0.5. NaN and -1 count as 0 and 2 counts as 1, each with a warning.
    const Row rows[] = {
        {0.0f, kStudy, 0.0f, false, false},  {0.0999f, kStudy, 0.0999f, false, false},
        {0.1f, kStudy, 0.1f, true, false},   {0.5f, kStudy, 0.5f, true, false},
        {0.5f, kDesk, 0.5f, false, false},   {kNaN, kStudy, 0.0f, false, true},
        {-1.0f, kStudy, 0.0f, false, true},  {2.0f, kStudy, 1.0f, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.saved) + " at node " + std::to_string(row.node.node));
        auto bed = LoadedRoom(LampCase(row.saved, row.node));
        ExpectLight(*bed, row.light);
        // A video that does not play is not put on the panel either, so the panel has no source.
        EXPECT_EQ(ShownOn(*bed, "m_lamp_panel") != nullptr, row.videoPlays);
        EXPECT_EQ(VideoNamed(*bed, "m_lamp_panel_state")->IsPlaying(), row.videoPlays);
        EXPECT_EQ(Warned(*bed), row.warned) << bed->LogSinceStart();
    }
}

TEST(OilLamp, ALampWithoutPositionIsDark)
{
    BehaviourCase c = LampCase(0.7f);
    // The member still names the variable but no value is saved for it, so the 0.7 is lost and the
    // lamp has to fall back to 0.
    c.state.clear();
    auto bed = LoadedRoom(c);
    ExpectLight(*bed, 0.0f);
    EXPECT_FALSE(VideoNamed(*bed, "m_lamp_panel_state")->IsPlaying());
}

TEST(LampDesk, TheDeskShowsTheLampAtItsPositionAndTheFlameBurnsOnlyFullyUp)
{
    constexpr std::uint32_t kMax = std::numeric_limits<std::uint32_t>::max();
    struct Row {
        float saved;
        std::uint32_t flameFrames;
        float p;
        std::uint32_t flameFrame;
        bool burns;
    };
    // The flame's frame is the position times the key frame, cut to a whole number and at least 1:
    // 0.5 * 20 gives 10, 0.9499 * 20 = 18.998 gives 18, and 0.005 * 20 = 0.1 gives 1. An oversized
    // key frame stops at kLeverVideoFrames. The flame burns from 0.95 up.
    const Row rows[] = {
        {0.5f, 20, 0.5f, 10, false},    {0.005f, 20, 0.005f, 1, false}, {0.9499f, 20, 0.9499f, 18, false},
        {0.95f, 20, 0.95f, 19, true},   {1.0f, 20, 1.0f, 20, true},     {kNaN, 20, 0.0f, 1, false},
        {-1.0f, 20, 0.0f, 1, false},    {2.0f, 20, 1.0f, 20, true},     {0.5f, 0, 0.5f, 1, false},
        {0.0f, kMax, 0.0f, 1, false},   {0.5f, kMax, 0.5f, kLeverVideoFrames, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.saved) + " of " + std::to_string(row.flameFrames));
        auto bed = LoadedRoom(DeskCase(row.saved, row.flameFrames, false));
        const TVRail* rail = bed->Find<TVRail>("m_rail");
        // The start has to set the first value of each rail segment, so one segment left out fails
        // the test.
        for (std::size_t i = 0; i < rail->SegmentCount(); ++i)
            EXPECT_FLOAT_EQ(rail->SegmentValues(i)[0], w1_z03_n090::kRailSensitivity);
        EXPECT_FLOAT_EQ(rail->Position(), row.p);
        ExpectLight(*bed, row.p);
        TVVideo* flame = VideoNamed(*bed, "m_flame_panel_state");
        EXPECT_EQ(ShownOn(*bed, "m_flame_panel"), flame);
        EXPECT_TRUE(flame->Looping());
        // The test's video may be shorter than the frame a row asks for, in which case its last
        // frame is expected.
        EXPECT_EQ(flame->CurrentFrame(), std::min(row.flameFrame, flame->FrameCount()));
        // A lit flame still stands right after the load and begins to play with the first frame,
        // checked further down.
        EXPECT_FALSE(flame->IsPlaying());
        TVVideo* handle = VideoNamed(*bed, "m_manette_panel_state");
        EXPECT_EQ(ShownOn(*bed, "m_manette_panel"), handle);
        // The handle follows the position over its whole video, without a key frame variable.
        EXPECT_EQ(handle->CurrentFrame(), GetVideoFrameAtFraction(handle, row.p));
        // The lamp's own video is the desk's business here.
        EXPECT_EQ(ShownOn(*bed, "m_lamp_panel"), nullptr);

        const std::size_t hooks = bed->scene.FrameEvent().Records().size();
        bed->Frame();
        EXPECT_EQ(flame->IsPlaying(), row.burns);
        // The frame hook goes once it has started the flame; with the lever lower it stays
        // registered.
        EXPECT_EQ(bed->scene.FrameEvent().Records().size(), hooks - (row.burns ? 1 : 0));
        bed->Frames(2);
        // Two more frames must change nothing: a burning flame keeps playing and a still one does
        // not start late.
        EXPECT_EQ(flame->IsPlaying(), row.burns);
    }
}

TEST(LampDesk, TheBookIsOpenOnlyForWhoStepsBackFromIt)
{
    struct Row {
        std::optional<TVNodeLocation> previous;
        bool saved;
        bool open;
    };
    // Both conditions are needed: coming from node 91 or 93, and the book saved as open. Node 92,
    // a book saved shut, or no previous node each leave it shut.
    const Row rows[] = {
        {TVNodeLocation{1, 3, 91}, true, true},   {TVNodeLocation{1, 3, 93}, true, true},
        {TVNodeLocation{1, 3, 92}, true, false},  {TVNodeLocation{1, 3, 91}, false, false},
        {std::nullopt, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.previous ? row.previous->node : 0) + (row.saved ? " open" : " shut"));
        auto bed = LoadedRoom(DeskCase(0.25f, 20, row.saved), row.previous);
        TVVideo* book = VideoNamed(*bed, "m_linking_bool_panel_state");
        EXPECT_EQ(ShownOn(*bed, "m_linking_book_panel"), book);
        // An open book stands at the lamp's fraction of its video, 0.25 here, and a shut one at
        // the start of its range.
        EXPECT_EQ(book->CurrentFrame(), row.open ? GetVideoFrameAtFraction(book, 0.25f) : book->RangeStart());
        EXPECT_EQ(ShownOn(*bed, "m_flybyFS_panel"), ObjectNamed(*bed, "m_flybyFS_panel_state"));
        // This panel has its video in each row but stays hidden, while the smaller fly-by below
        // plays only with the open book.
        EXPECT_FALSE(Visible(*bed, "m_flybyFS_panel"));
        TVVideo* flyby = VideoNamed(*bed, "m_flyby_panel_state");
        EXPECT_EQ(ShownOn(*bed, "m_flyby_panel") == flyby, row.open);
        EXPECT_EQ(flyby->IsPlaying(), row.open);
        // The two links exclude each other: the one on the rail and book works while the book is
        // shut, the other while it is open.
        EXPECT_EQ(Enabled(*bed, "m_hotspotRailBook"), !row.open);
        EXPECT_EQ(Enabled(*bed, "m_h_to_w4_z01_n010"), row.open);
    }
}

TEST(LampDesk, TheLampFollowsTheZazuvurTabAfterAReload)
{
    const BehaviourCase c = DeskCase(0.0f, 20, false);
    // The bed is set up by hand because the tab's binding is made between the state and the load,
    // where LoadedRoom has no hook.
    BehaviourTestBed bed;
    bed.SetState(c.state);
    StateTabBinding binding(bed.scene);
    bed.Load(c.node, RecipeOf(c));
    EXPECT_EQ(VideoNamed(bed, "m_flame_panel_state")->CurrentFrame(), 1u);

    TVZazuvurContext tab{binding.Slots()};
    // Step 26 of the scale stands for a position of 0.5, which puts the flame at frame 0.5 * 20 =
    // 10 after the reload.
    ZazuvurSetOilLampPosition(tab, kZazuvurOilLampScale.ValueOf(26));
    bed.Reload();
    ExpectLight(bed, 0.5f);
    EXPECT_EQ(VideoNamed(bed, "m_flame_panel_state")->CurrentFrame(), 10u);
    EXPECT_FLOAT_EQ(bed.Find<TVRail>("m_rail")->Position(), 0.5f);
    EXPECT_EQ(bed.Warnings(), 0u) << bed.LogSinceStart();
}

TEST(LampClick, LeavingTheNodeStopsTheClick)
{
    auto bed = LoadedRoom(ClickCase());
    auto* click = bed->Find<TVInterpolatorObject>("m_click_interpolator");
    // The click is started by hand, as no input reaches the lamp in this test.
    click->Start();
    NodeLoad leaving = bed->BeginLoad({1, 3, 80}, {});
    // The load is carried only as far as the deactivate step, so the click has to be stopped by
    // leaving the node and not by a later step of the load.
    leaving.Through(LoadStep::Deactivate);
    EXPECT_FALSE(click->IsPlaying());
}

std::vector<BehaviourCase> StudyCases()
{
    // One case for each behaviour of the study; the desk's position of 0.95 is high enough for its
    // flame to burn.
    return {DoorCase(false), BehindTheDoorCase(), LampCase(0.5f), DeskCase(0.95f, 20, true), ClickCase()};
}

TEST(StudyLampDesk, TheFullManifestsBindQuietly)
{
    for (const BehaviourCase& c : StudyCases()) {
        SCOPED_TRACE(c.key);
        ExpectManifestBindsQuietly(c);
    }
}

TEST(StudyLampDesk, BadDataLeavesDefinedFallbacks)
{
    for (const BehaviourCase& c : StudyCases()) {
        SCOPED_TRACE(c.key);
        std::vector<RobustnessCase> rows = RobustnessTable(c);
        rows.push_back({"a panel naming a sound", [](BehaviourCase& b) {
                            // The match takes plain panel members and the lamp's panel with its
                            // state; array elements such as m_door_panel[0] end in a bracket and
                            // keep their values.
                            for (ManifestMember& m : b.members)
                                if (m.name.ends_with("_panel") || m.name.starts_with("m_lamp_panel"))
                                    m.value = "shared.sound." + std::string(kLampSound);
                            // The sound is added before the load, so the name leads to an object
                            // of the wrong kind and not to a missing one. The hook replaces any
                            // the case had.
                            b.prepare = [](BehaviourTestBed& bed) { bed.sound.AddSound(kLampSound); };
                        }});
        // The click's panel is bound, never used.
        const bool panelsUsed = c.key != w1_z03_n060::kKey && c.key != w1_z03_lampe_livre::kKey;
        RunRobustnessTable(c, rows, [panelsUsed](BehaviourTestBed& bed, const RobustnessCase& row) {
            // Only the lamp and desk cases have lightsets, so the lookup picks them out; a
            // position of the wrong type has to leave the light at 0.
            if (row.name == "variables of another type" && bed.Find<TVLightset>("m_lampLightSet_0") != nullptr) {
                ExpectLight(bed, 0.0f);
            }
            if (row.name == "a panel naming a sound") {
                // Compared in both directions: a panel in use has to report an error, and a case
                // that uses none must not.
                EXPECT_EQ(bed.LogSinceStart().find("ERROR: ") != std::string::npos, panelsUsed);
            }
        });
    }
}

}  // namespace
}  // namespace vt::gametest
