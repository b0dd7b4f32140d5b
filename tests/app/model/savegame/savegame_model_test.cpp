/*
 * Takes saved games through their whole life against a fake running game: a testkit description is
 * turned into file bytes, loaded into a model, activated, changed by play, saved and read back.
 * The fixture's Open loads into a separate model, moves that into `model` and calls Activate,
 * which ties together the live scene, the slot table and the journal folder. Tests that expect a
 * live variable to be bound therefore add it before Open. Save runs the other way through
 * PrepareSave, BuildFile and CommitSave, and hands back what the written bytes parse to. Other
 * tests call Load or BuildFile directly to look at refusals, log lines and error texts.
 */
#include "app/model/savegame/savegame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "app/model/savegame/savegame_codec.h"
#include "app/model/savegame/state_slot_table.h"
#include "core/camera/camera_controller.h"
#include "core/hierarchy/transform_state.h"
#include "core/log.h"
#include "core/object/base.h"
#include "core/object/scene.h"
#include "core/object/state_variable.h"
#include "testkit/savegame_writer.h"
#include "testkit/support/log_capture.h"
#include "testkit/support/temp_dir.h"
#include "tests/app/model/savegame/live_state_scene.h"

namespace vt {
namespace {

using testkit::SaveBool;
using testkit::SavegameContents;

// The running game as the saved game sees it: a real scene holding
// "global.state.<group>.<name>" variables, and recorded camera, node and view.
class FakeLiveGame final : public TVLiveGame, public LiveStateScene {
public:
    // Both bases meet here: the lookup that TVLiveGame asks for is answered by the scene that
    // LiveStateScene holds, so variables added through AddVariable are found by path.
    TVBase* ResolvePath(std::string_view path) override { return scene.ResolvePath(path); }
    TVCameraAngles CameraAngles() const override { return camera; }
    void SetCameraAngles(float yaw, float pitch) override
    {
        camera.yaw = yaw;
        camera.pitch = pitch;
        // Counted so that a test can tell one camera change during activation from none or
        // several.
        ++cameraSets;
    }
    TVNodePosition CurrentNode() const override { return current; }
    void SetTargetNode(std::uint8_t world, std::uint8_t zone, std::uint16_t node) override
    {
        target = TVNodePosition{world, zone, node};
    }
    void ResetPreviousNode() override { previousNodeReset = true; }
    std::optional<TVThumbnail> CaptureView() override { return view; }

    TVCameraAngles camera;
    int cameraSets = 0;
    // Differs from the node in the fixture files, such as {2, 5, 171}, so a save shows whether it
    // took the position from the running game or kept the loaded one.
    TVNodePosition current{4, 6, 200};
    // Stays empty until SetTargetNode is called, which keeps "never sent anywhere" apart from a
    // jump to node 0.
    std::optional<TVNodePosition> target;
    bool previousNodeReset = false;
    // An empty view stands for a moment when nothing can be captured.
    std::optional<TVThumbnail> view;
};

// The picture's size as its "JPEG": enough to see what was encoded.
std::vector<std::byte> FakeJpeg(const TVThumbnail& picture, int quality)
{
    // Three 32-bit words make the 12 bytes: a picture of 8 by 4 at quality 90 becomes 8, 4, 90, so
    // comparing the bytes checks both the size and the quality handed to the encoder.
    std::vector<std::byte> bytes(12);
    const std::uint32_t words[3] = {picture.width, picture.height, static_cast<std::uint32_t>(quality)};
    std::memcpy(bytes.data(), words, sizeof words);
    return bytes;
}

TVThumbnail Picture(std::uint32_t w, std::uint32_t h)
{
    // Four bytes per pixel, so 8 by 4 gives 128 bytes. The width is widened to size_t first, so
    // the product is not computed in 32 bits.
    return {w, h, std::vector<std::byte>(std::size_t{w} * h * 4, std::byte{0x40})};
}

class SavegameModelTest : public ::testing::Test {
protected:
    // Passes the version named in the contents, so file and caller agree here. The test for
    // refused files calls Load itself in order to make them disagree.
    bool LoadInto(TVSavegame& target, const SavegameContents& contents, std::string& error)
    {
        const std::vector<std::byte> bytes = testkit::WriteSavegame(contents);
        TVStream s(bytes, "game.m4s");
        return target.Load(s, contents.version, error);
    }
    // Reads the fixture into a fresh model and makes it the live game.
    TVActivationReport Open(const SavegameContents& contents)
    {
        TVSavegame fresh;
        std::string error;
        // A non-fatal check, because gtest's ASSERT macros need a function that returns void.
        // After a failed load the test runs on with whatever `fresh` holds.
        EXPECT_TRUE(LoadInto(fresh, contents, error)) << error;
        model.TakeGame(std::move(fresh));
        return model.Activate(live, slots, journal.Path() / "journal");
    }
    TVSavegameFile Save(std::u16string title = u"Saved")
    {
        // The date fields run year, month, day of the week, day: 2008, 2, 5, 29 is Friday, 29
        // February 2008.
        TVSaveSnapshot snapshot = model.PrepareSave(live, FakeJpeg, std::move(title), TVSystemTime{2008, 2, 5, 29});
        std::string error;
        std::optional<std::vector<std::byte>> bytes = model.BuildFile(snapshot, error);
        EXPECT_TRUE(bytes) << error;
        if (!bytes)
            return {};
        // Comes after the file has been built, so a failed build returns above without the model
        // taking over the new title, camera and thumbnail.
        model.CommitSave(std::move(snapshot));
        TVStream s(*bytes, "saved.m4s");
        return ReadSavegameFile(s);
    }

    // Members are destroyed in reverse order, so the model goes first. Its destruction empties
    // slots and deletes journal pictures, which needs the slot table and the folder still to be
    // there; keep `model` last.
    testkit::TempDir journal;
    FakeLiveGame live;
    StateSlotTable slots;
    TVSavegame model;
};

TEST_F(SavegameModelTest, LoadAppliesTheGameAndBindsTheSlots)
{
    // Four of the file's twelve variables get a live counterpart, each of a kind that accepts the
    // saved value. The other eight exist in the saved game alone.
    TVValue& bridge = live.AddVariable("zazuvur_general", "bridge_at200", TVValueKind::Bool);
    TVValue& node = live.AddVariable("game", "sequenceNode", TVValueKind::Name);
    TVValue& vector = live.AddVariable("game", "anim_factor2", TVValueKind::Vector3);
    TVValue& personality = live.AddVariable("personality_test", "player_personality_var", TVValueKind::S8);

    const TVActivationReport report = Open(testkit::EveryTypeCodeSavegame());
    EXPECT_TRUE(model.IsLoaded());
    EXPECT_EQ(model.Title(), u"Every type");
    EXPECT_EQ(model.SaveTime(), (TVSystemTime{2007, 3, 1, 5, 14, 7, 9, 250}));
    EXPECT_TRUE(bridge.GetBool());
    EXPECT_EQ(node.GetString(), "w1_z03_n060");
    EXPECT_EQ(vector.GetVector3(), (Vector3{1.5f, -2.0f, 8.0f}));
    EXPECT_EQ(personality.GetS8(), 2);

    // Slots: all twelve variables of the file are listed names.
    EXPECT_EQ(slots.BoundCount(), 12u);
    EXPECT_TRUE(report.unboundNames.empty());
    // The list has 677 names, so 677 - 12 = 665 slots stay empty.
    EXPECT_EQ(report.unboundSlots, kStateSlotCount - 12);
    // Twelve saved variables less the four added above. Lacking a live variable does not keep a
    // saved one out of its slot, as the reads below show.
    EXPECT_EQ(report.withoutLiveVariable.size(), 8u);
    // None of these four has a live variable, so the values can come only from the saved variables
    // behind the slots.
    EXPECT_EQ(slots.GetU32(StateSlot("game", "last_yaw")), 0xDEADBEEF);
    EXPECT_EQ(slots.GetS16(StateSlot("game", "last_pitch")), -300);
    EXPECT_EQ(slots.GetF32(StateSlot("zazuvur_general", "z01_n020_timer_value")), 12.5f);
    EXPECT_EQ(slots.GetString(StateSlot("game", "sequenceVar")), "lake1");

    // The camera, yaw then pitch; version 3 forgets the previous node.
    EXPECT_EQ(live.cameraSets, 1);
    EXPECT_EQ(live.camera.pitch, -12.5f);
    EXPECT_EQ(live.camera.yaw, 271.25f);
    EXPECT_TRUE(live.previousNodeReset);
    EXPECT_EQ(live.target, (TVNodePosition{2, 5, 171}));
    EXPECT_EQ(model.Position(), (TVNodePosition{2, 5, 171}));
    ASSERT_EQ(model.ItemGroups().size(), 2u);
    EXPECT_EQ(model.Triples().size(), 2u);
}

TEST_F(SavegameModelTest, Version1TemplateTakesTheCameraFromItsMatrix)
{
    Open(testkit::Version1Template());
    // A yaw of 90 looks along -X and the template's matrix looks along +X, hence 270.
    EXPECT_NEAR(model.Yaw(), 270.0f, 1e-4);
    EXPECT_NEAR(model.Pitch(), 0.0f, 1e-4);
    // A version 1 game leaves the previous node alone, unlike the version 3 game in the test
    // above.
    EXPECT_FALSE(live.previousNodeReset);
    EXPECT_EQ(live.target, (TVNodePosition{6, 1, 12}));

    // Pitch from a view tilted up by 30 degrees about x.
    const float c = std::cos(0.5235988f), s = std::sin(0.5235988f);
    const TVCameraAngles tilted = AnglesOfVersion1Matrix(MatMake(1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1));
    EXPECT_NEAR(tilted.pitch, 30.0f, 1e-3);
    // An unturned view comes out as 360 and not as 0, so code that compares yaws has to treat the
    // two as the same heading.
    EXPECT_NEAR(tilted.yaw, 360.0f, 1e-3);
    // A matrix that sends the points to infinity gives a level camera.
    const TVCameraAngles none = AnglesOfVersion1Matrix(MatMake(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0));
    EXPECT_EQ(none.pitch, 0.0f);
    EXPECT_EQ(none.yaw, 0.0f);
}

// The angles a version-1 template gives turn the camera to look where the
// template's matrix looks: along the image of the forward axis +Y.
TEST(Version1CameraAngles, TheCameraLooksWhereTheMatrixLooks)
{
    constexpr float kRadians = std::numbers::pi_v<float> / 180;
    // Points are row vectors here, so the left factor acts first: the view is pitched about X and
    // then turned about Z. With the factors swapped the turned view would be tilted about the
    // world's X axis, and the pitch would no longer be its elevation.
    const auto turned = [&](float pitch, float yaw) {
        return MatRotationX(pitch * kRadians) * MatRotationZ(yaw * kRadians);
    };
    const Matrix cases[] = {
        MatMake(0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1),  // the template's: along +X
        turned(0, 90),   // along -X
        turned(30, 135), turned(-20, 200), turned(10, 330),
    };
    TVTransformState transforms;
    TVCameraController camera(nullptr, transforms, nullptr);
    for (const Matrix& m : cases) {
        // The test compares directions and not angles, since different angles can mean the same
        // view, as 0 and 360 do.
        const TVCameraAngles angles = AnglesOfVersion1Matrix(m);
        SCOPED_TRACE(::testing::PrintToString(angles.pitch) + " / " + ::testing::PrintToString(angles.yaw));
        camera.SetYaw(angles.yaw);
        camera.SetPitch(angles.pitch);
        // The matrices carry no translation, so the image of the point (0, 1, 0) is itself the
        // unit view direction.
        const Vector3 wanted = Vec3TransformPoint({0, 1, 0}, m);
        const Vector3 looked = camera.GetViewCamera().GetViewDirection();
        EXPECT_NEAR(looked.x, wanted.x, 1e-4f);
        EXPECT_NEAR(looked.y, wanted.y, 1e-4f);
        EXPECT_NEAR(looked.z, wanted.z, 1e-4f);
    }
}

TEST_F(SavegameModelTest, RefusedFilesLeaveTheModelEmpty)
{
    SavegameContents farNode = testkit::MinimalSavegame();
    // World is an 8-bit number in the running game. Cut down to that, 300 would turn into 44 and
    // lead to a wrong but plausible place, so the load has to refuse it.
    farNode.world = 300;
    SavegameContents negativeNode = testkit::MinimalSavegame();
    // Nodes are unsigned 16-bit numbers in the game, where -1 would become 65535.
    negativeNode.node = -1;
    SavegameContents longText = testkit::MinimalSavegame();
    longText.groups = {{"game", {{"sequenceVar", testkit::SaveText(std::string(101, 'x'))}}}};

    struct Case {
        const char* name;
        std::vector<std::byte> bytes;
        std::int32_t version;
        const char* reason;
    };
    const std::vector<std::byte> v3 = testkit::WriteSavegame(testkit::EveryTypeCodeSavegame());
    // The first two rows give sound bytes with the wrong version. The truncated row keeps the
    // first 400 bytes and looks just for the stream's name in the message, because the exact
    // wording depends on where the data runs out.
    const std::vector<Case> cases = {
        {"version 3 read as version 1", v3, 1, "of version 3, not of version 1"},
        {"version 1 read as version 3", testkit::WriteSavegame(testkit::Version1Template()), 3, "of version 1"},
        {"not a savegame", std::vector<std::byte>(64, std::byte{'a'}), 3, "not a savegame"},
        {"truncated", std::vector<std::byte>(v3.begin(), v3.begin() + 400), 3, "game.m4s"},
        {"world out of range", testkit::WriteSavegame(farNode), 3, "out of range"},
        {"node out of range", testkit::WriteSavegame(negativeNode), 3, "out of range"},
        {"text longer than the game reads", testkit::WriteSavegame(longText), 3, "101 bytes long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new model per case, so whatever is found in it after the refusal can only have been
        // left by this load.
        TVSavegame fresh;
        TVStream s(c.bytes, "game.m4s");
        std::string error;
        EXPECT_FALSE(fresh.Load(s, c.version, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // A load that fails half way must not leave the part it had already read.
        EXPECT_TRUE(fresh.Groups().empty());
        EXPECT_TRUE(fresh.Title().empty());
        EXPECT_EQ(fresh.Position(), TVNodePosition{});
    }
}

TEST_F(SavegameModelTest, MismatchesWithTheSlotTableAreLoggedOncePerLoad)
{
    testkit::TempDir logDir;
    ASSERT_TRUE(TVLog::Open(logDir.Path()));
    // The log is shared by the whole process, so its level is remembered and put back for the
    // tests that follow.
    const std::uint8_t level = TVLog::Level();
    TVLog::SetLevel(3);
    SavegameContents contents = testkit::EveryTypeCodeSavegame();
    // Adds a second group called "game" whose two names are not in the slot list. The twelve
    // listed variables still bind, so the number of empty slots stays at 665.
    contents.groups.push_back({"game", {{"new_in_a_patch", SaveBool(true)}, {"another", SaveBool(false)}}});
    Open(contents);
    // The path is asked for while the log is open; the text is read after Close.
    const std::filesystem::path logFile = TVLog::FilePath();
    TVLog::SetLevel(level);
    TVLog::Close();

    const std::string log = testkit::ReadFileText(logFile);
    // Counts places where the text starts, overlapping ones included. The text must not be empty,
    // since an empty one matches at every position.
    const auto count = [&](std::string_view text) {
        std::size_t n = 0;
        for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count("2 saved variables fill no state slot: game.new_in_a_patch, game.another"), 1u);
    EXPECT_EQ(count(std::to_string(kStateSlotCount - 12) + " state slots stay empty: 3guides_puzzle."), 1u);
    // The message spells out 20 of the 665 empty slots and sums up the rest as "and 645 more".
    EXPECT_EQ(count("and " + std::to_string(kStateSlotCount - 12 - 20) + " more"), 1u);
}

TEST_F(SavegameModelTest, FileNamesReachOnlyGameStateVariables)
{
    // A child that is no state variable, and a group nested in a group.
    TVBase& group = live.Group("zazuvur_general");
    // Carries the name of a saved variable but is a plain object, so a lookup by name alone would
    // wrongly accept it.
    auto panel = std::make_unique<TVBase>(live.events);
    panel->SetName("bridge_at200");
    group.AddChild(std::move(panel));
    auto inner = std::make_unique<TVBase>(live.events);
    inner->SetName("inner");
    // This makes "zazuvur_general.inner" a path that really leads to a group with a `lamp`, so the
    // saved group name has to be turned down for its form and not because nothing is there.
    TVBase& innerGroup = *group.AddChild(std::move(inner));
    auto nested = std::make_unique<TVStateVariable>(live.events);
    nested->SetName("lamp");
    // The reference stays valid when `nested` is moved below: the pointer changes hands, but the
    // object stays where it is.
    TVValue& lamp = nested->CreateValue(TVValueKind::Bool);
    innerGroup.AddChild(std::move(nested));
    // Group and variable both exist and the type fits, so nothing but the group name "NULL" stands
    // in the way of a binding.
    live.AddVariable("NULL", "lamp", TVValueKind::Bool);

    SavegameContents contents = testkit::MinimalSavegame();
    contents.groups = {{"zazuvur_general", {{"bridge_at200", SaveBool(true)}}},
                   {"zazuvur_general.inner", {{"lamp", SaveBool(true)}}},
                   {"NULL", {{"lamp", SaveBool(true)}}}};
    const TVActivationReport report = Open(contents);
    EXPECT_FALSE(lamp.GetBool());
    // One for each of the three saved groups: wrong kind of object, nested group, and the name
    // "NULL".
    EXPECT_EQ(report.withoutLiveVariable.size(), 3u);
    for (const auto& g : model.Groups())
        for (const auto& v : g->Variables())
            EXPECT_EQ(v->LiveVariable(), nullptr) << g->Name() << "." << v->Name();
}

TEST_F(SavegameModelTest, LiveCellOfAnotherTypeIsNotWritten)
{
    // The file holds this variable as a Bool. Writing it into an S32 cell would replace 77 with 1
    // or 0, so the live cell is left alone and the name is reported.
    TVValue& live32 = live.AddVariable("zazuvur_general", "bridge_at200", TVValueKind::S32);
    live32.SetS32(77);
    const TVActivationReport report = Open(testkit::EveryTypeCodeSavegame());
    EXPECT_EQ(live32.GetS32(), 77);
    ASSERT_EQ(report.typeMismatches.size(), 1u);
    EXPECT_EQ(report.typeMismatches[0], "zazuvur_general.bridge_at200");
    // Still saved and slotted.
    EXPECT_TRUE(slots.GetBool(StateSlot("zazuvur_general", "bridge_at200")));
}

TEST_F(SavegameModelTest, ClearReleasesOnlyItsOwnPictures)
{
    Open(testkit::JournalPicturesSavegame());
    const auto folder = journal.Path() / "journal";
    const auto contents = testkit::JournalPicturesSavegame();
    for (std::size_t slot : {0u, 7u, 998u})
        EXPECT_TRUE(std::filesystem::exists(folder / JournalPictureFileName(slot))) << slot;
    // Entry 3 has a caption but no picture, so activation writes no file for it.
    EXPECT_FALSE(std::filesystem::exists(folder / "picture3"));
    EXPECT_EQ(testkit::ReadFileText(folder / "picture7").size(), 200u);
    // Puts a file under the very name entry 3 would use. Clear has to go by the pictures its
    // entries own, not by the names it finds in the folder.
    journal.WriteFile("journal/picture3", "someone else's");
    EXPECT_TRUE(model.Journal()[3].caption == u"No picture" && !model.Journal()[3].hasPicture);

    model.Clear();
    EXPECT_FALSE(model.IsLoaded());
    EXPECT_EQ(slots.BoundCount(), 0u);
    for (std::size_t slot : {0u, 7u, 998u})
        EXPECT_FALSE(std::filesystem::exists(folder / JournalPictureFileName(slot))) << slot;
    EXPECT_TRUE(std::filesystem::exists(folder / "picture3"));
    EXPECT_TRUE(model.Groups().empty());
    EXPECT_EQ(model.ViewMatrix(), kIdentityMatrix);

    // Destroying a live game releases its pictures too.
    {
        // Declared inside this block so that it is destroyed at the closing brace, with `slots`
        // and the folder still there for the checks after it.
        TVSavegame other;
        TVSavegame fresh;
        std::string error;
        ASSERT_TRUE(LoadInto(fresh, contents, error));
        other.TakeGame(std::move(fresh));
        // Clear had removed the files, so finding picture998 next shows that this activation wrote
        // it.
        other.Activate(live, slots, folder);
        EXPECT_TRUE(std::filesystem::exists(folder / "picture998"));
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "picture998"));
    EXPECT_EQ(slots.BoundCount(), 0u);
}

TEST_F(SavegameModelTest, SaveWritesWhatWasPlayedAndReadsBackTheSame)
{
    TVValue& bridge = live.AddVariable("zazuvur_general", "bridge_at200", TVValueKind::Bool);
    TVValue& timer = live.AddVariable("zazuvur_general", "z01_n020_timer_value", TVValueKind::F32);
    Open(testkit::EveryTypeCodeSavegame());
    // Played since the load: the game's behaviours changed live variables.
    bridge.SetBool(false);
    timer.SetF32(99.0f);
    // Carries the two changes from the live cells into the saved variables, from which the file is
    // written.
    model.CopyLiveValuesBack();

    // The first number is the pitch and the second the yaw, as the checks further down show: 10
    // and 45.
    live.camera = {10.0f, 45.0f, 5.0f};
    live.view = Picture(8, 4);
    const TVSavegameFile first = Save(u"Second try");
    const auto& zaz = first.groups[0];
    EXPECT_EQ(zaz.name, "zazuvur_general");
    EXPECT_EQ(zaz.variables[0].name, "bridge_at200");
    // A Bool takes one byte in the file and an F32 four, so the timer is copied out of its raw
    // bytes below.
    EXPECT_EQ(zaz.variables[0].value, std::vector<std::byte>{std::byte{0}});
    float savedTimer;
    std::memcpy(&savedTimer, zaz.variables[1].value.data(), 4);
    EXPECT_EQ(savedTimer, 99.0f);

    EXPECT_EQ(first.version, 3);
    EXPECT_EQ(first.title, u"Second try");
    EXPECT_EQ(first.saveTime.year.value, 2008);
    EXPECT_EQ(first.saveTime.day.value, 29);
    // World, zone and node come from the running game's current node {4, 6, 200}, not from the
    // loaded position {2, 5, 171}.
    EXPECT_EQ(first.world, 4);
    EXPECT_EQ(first.zone, 6);
    EXPECT_EQ(first.node, 200);
    EXPECT_EQ(first.afterItemGroups, (std::array<std::int32_t, 2>{4, 0}));
    EXPECT_EQ(first.pitch, 10.0f);
    EXPECT_EQ(first.yaw, 45.0f);
    EXPECT_EQ(first.viewSettings, DefaultViewSettingsBytes());
    const Matrix expected = SavedViewMatrix(live.camera);
    // The matrix is stored row by row: element 1 of the flat array is row 0, column 1.
    EXPECT_EQ(first.viewMatrix[1], expected.m[0][1]);
    EXPECT_EQ(first.viewMatrix[15], 1.0f);
    EXPECT_EQ(first.thumbnail, FakeJpeg(Picture(8, 4), 90));
    EXPECT_EQ(first.itemGroups.size(), 2u);
    // The largest signed 32-bit number passes through load and save unchanged.
    EXPECT_EQ(first.triples[1][2], 2147483647);
    // CommitSave makes the snapshot the model's own state, so title and pitch now answer with the
    // saved values and not the loaded ones.
    EXPECT_EQ(model.Title(), u"Second try");
    EXPECT_EQ(model.Pitch(), 10.0f);

    // A second save writes the same names, and without a view to capture it
    // keeps the last thumbnail.
    live.view.reset();
    const TVSavegameFile second = Save(u"Second try");
    EXPECT_EQ(second.groups, first.groups);
    EXPECT_EQ(second.thumbnail, first.thumbnail);
}

TEST_F(SavegameModelTest, BytesAfterANulAreKeptAndTheGameReadsUpToIt)
{
    using namespace std::string_literals;
    TVValue& bridge = live.AddVariable("zazuvur_general", "bridge_at200", TVValueKind::Bool);
    TVValue& sequence = live.AddVariable("game", "sequenceVar", TVValueKind::String);
    SavegameContents contents = testkit::EveryTypeCodeSavegame();
    // The `s` suffix keeps the whole literal. Built from a plain pointer, the string would end at
    // the first NUL and the test would check nothing.
    contents.title = u"Lake\0 side"s;
    contents.journal = {{4, u"Page\0 four"s, std::nullopt, 0}};
    contents.groups[0].variables[0].name = "bridge_at200\0old"s;
    contents.groups[1].variables[1].value = testkit::SaveText("lake1\0two"s);
    // Up to its NUL this group reads as "game", which the file already has. That is accepted
    // because its variable "new_in_a_patch" clashes with none in the earlier group.
    contents.groups.push_back({"game\0copy"s, {{"new_in_a_patch", SaveBool(true)}}});
    Open(contents);

    // The model holds what the file holds.
    EXPECT_EQ(model.Title(), u"Lake\0 side"s);
    EXPECT_EQ(model.Journal()[4].caption, u"Page\0 four"s);
    EXPECT_EQ(model.Groups()[0]->Variables()[0]->Name(), "bridge_at200\0old"s);
    EXPECT_EQ(model.Groups()[3]->Name(), "game\0copy"s);
    // The game, the live variables and the slots know them by the text up to the NUL.
    EXPECT_TRUE(bridge.GetBool());
    EXPECT_EQ(sequence.GetString(), "lake1");
    EXPECT_EQ(slots.Variable(StateSlot("zazuvur_general", "bridge_at200")), model.Groups()[0]->Variables()[0].get());
    // The slot reads the saved variable and so returns the tail as well, while the live variable
    // above holds just "lake1".
    EXPECT_EQ(slots.GetString(StateSlot("game", "sequenceVar")), "lake1\0two"s);

    // Played without a change, saved: every byte comes back.
    model.CopyLiveValuesBack();
    const TVSavegameFile saved = Save();
    EXPECT_EQ(saved.groups[0].variables[0].name, "bridge_at200\0old"s);
    const auto& text = saved.groups[1].variables[1].value;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(text.data()), text.size()), "lake1\0two"s);
    EXPECT_EQ(saved.groups[3].name, "game\0copy"s);
    EXPECT_EQ(saved.journal[4].caption, u"Page\0 four"s);
    // A text the game changed is saved as the game has it.
    sequence.SetString("lake2");
    model.CopyLiveValuesBack();
    const TVSavegameFile again = Save();
    const auto& changed = again.groups[1].variables[1].value;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(changed.data()), changed.size()), "lake2");
}

TEST_F(SavegameModelTest, AVariableThatReadsAsAnEarlierOneIsADamagedFile)
{
    using namespace std::string_literals;
    // A variable is known by group and name, each read up to its NUL. So "a" and "a\0b" in "game"
    // are both "game.a", in whichever order they come, and so is "a" in "game\0x". "game.a" and
    // "zip.a" differ, and the last case loads.
    const struct {
        const char* what;
        std::vector<testkit::SaveGroup> groups;
        bool refused;
    } cases[] = {
        {"a name that reads as an earlier one up to its NUL",
         {{"game", {{"a", SaveBool(true)}, {"a\0b"s, SaveBool(false)}}}}, true},
        {"the same name twice", {{"game", {{"a", SaveBool(true)}, {"a", SaveBool(false)}}}}, true},
        {"groups that read the same", {{"game", {{"a", SaveBool(true)}}}, {"game\0x"s, {{"a", SaveBool(false)}}}},
         true},
        {"a later name that reads as an earlier one's full name", {{"game", {{"a\0b"s, SaveBool(true)}, {"a", SaveBool(false)}}}},
         true},
        {"one name in two groups", {{"game", {{"a", SaveBool(true)}}}, {"zip", {{"a", SaveBool(false)}}}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SavegameContents contents = testkit::MinimalSavegame();
        contents.groups = c.groups;
        TVSavegame fresh;
        std::string error;
        EXPECT_EQ(LoadInto(fresh, contents, error), !c.refused);
        if (c.refused) {
            EXPECT_NE(error.find("as an earlier variable of the file does"), std::string::npos) << error;
            // The message gives the name as the game reads it, without the bytes after the NUL, so
            // one text fits the four refused cases.
            EXPECT_NE(error.find("\"game.a\""), std::string::npos) << error;
            EXPECT_TRUE(fresh.Groups().empty());
        }
    }
}

TEST_F(SavegameModelTest, OnlyAWrongStateBlockLengthIsLogged)
{
    const SavegameContents contents = testkit::EveryTypeCodeSavegame();
    const std::vector<std::byte> sound = testkit::WriteSavegame(contents);
    // The length word follows the header, the thumbnail, the position, the
    // view and the two angles.
    const std::size_t at = 12 + 4 + 2 * contents.title.size() + 32 + 4 + contents.thumbnail.size() + 12 + 16 + 64 + 8;
    TVStream probe(sound, "probe.m4s");
    const std::uint32_t length = SavegameStateBlockLength(ReadSavegameFile(probe));
    std::uint32_t stored = 0;
    std::memcpy(&stored, sound.data() + at, 4);
    // Proves that the offset really points at the length word before it is overwritten. If the
    // layout shifted, the write below would damage some other field.
    ASSERT_EQ(stored, length);
    std::vector<std::byte> lying = sound;
    const std::uint32_t wrong = length + 5;
    std::memcpy(lying.data() + at, &wrong, 4);

    const struct {
        const char* what;
        const std::vector<std::byte>& bytes;
        std::size_t warnings;
    } cases[] = {{"a sound file", sound, 0}, {"a wrong length", lying, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case, so warnings from the case before are not counted.
        testkit::LogCapture log;
        TVSavegame fresh;
        TVStream s(c.bytes, "game.m4s");
        std::string error;
        // The wrong length is only worth a warning: the game still loads, since the block's real
        // size is known from what it holds.
        EXPECT_TRUE(fresh.Load(s, 3, error)) << error;
        EXPECT_EQ(log.Count("gives its state block as"), c.warnings);
        if (c.warnings > 0) {
            EXPECT_EQ(log.Count("as " + std::to_string(wrong) + " bytes; it holds " + std::to_string(length)), 1u);
        }
    }
}

TEST_F(SavegameModelTest, SaveTakesJournalPicturesFromTheirFiles)
{
    const auto contents = testkit::JournalPicturesSavegame();
    Open(contents);
    const auto folder = journal.Path() / "journal";
    // The game replaced a picture meanwhile.
    journal.WriteFile("journal/picture7", "new picture");
    const TVSavegameFile saved = Save();
    EXPECT_EQ(saved.journal[0].picture, *contents.journal[0].picture);
    const std::string seven(reinterpret_cast<const char*>(saved.journal[7].picture.data()), saved.journal[7].picture.size());
    EXPECT_EQ(seven, "new picture");
    EXPECT_EQ(saved.journal[3].hasPicture, 0);
    EXPECT_EQ(saved.journal[3].flag, 2);

    // A missing picture fails the save with the reason; the model is unchanged.
    std::filesystem::remove(folder / "picture998");
    TVSaveSnapshot snapshot = model.PrepareSave(live, FakeJpeg, u"Lost", TVSystemTime{});
    std::string error;
    // PrepareSave still returns a snapshot with the picture gone; the failure appears when the
    // file is built.
    EXPECT_FALSE(model.BuildFile(snapshot, error));
    EXPECT_NE(error.find("journal entry 998"), std::string::npos) << error;
    // "Saved" is the title committed by the earlier Save. The failed snapshot's "Lost" never
    // reached the model, because CommitSave was not called.
    EXPECT_EQ(model.Title(), u"Saved");
}

TEST_F(SavegameModelTest, TextTooLongForTheGameFailsTheSave)
{
    Open(testkit::EveryTypeCodeSavegame());
    // The slot takes the 150 characters; the length is checked when the file is built, so such a
    // text is not written into a file that Load would refuse.
    slots.SetString(StateSlot("game", "sequenceVar"), std::string(150, 'y'));
    TVSaveSnapshot snapshot = model.PrepareSave(live, FakeJpeg, u"x", TVSystemTime{});
    std::string error;
    EXPECT_FALSE(model.BuildFile(snapshot, error));
    EXPECT_NE(error.find("game.sequenceVar"), std::string::npos) << error;
}

TEST_F(SavegameModelTest, NoThumbnailWhenNothingCouldBeEncoded)
{
    Open(testkit::MinimalSavegame());
    live.view = Picture(4, 4);
    TVSaveSnapshot snapshot =
        model.PrepareSave(live, [](const TVThumbnail&, int) { return std::vector<std::byte>{}; }, u"t", {});
    std::string error;
    auto bytes = model.BuildFile(snapshot, error);
    ASSERT_TRUE(bytes);
    TVStream s(*bytes, "t.m4s");
    EXPECT_TRUE(ReadSavegameFile(s).thumbnail.empty());
}

TEST(SavegameTimeTest, FileNameAndSystemTime)
{
    using namespace std::chrono;
    const sys_days day = year{2007} / March / 5;
    const auto at = day + hours{14} + minutes{7} + seconds{9} + milliseconds{321};
    // The sum above counts in milliseconds, while UtcSystemTime takes the system clock's own
    // duration, hence the cast.
    const TVSystemTime t = UtcSystemTime(time_point_cast<system_clock::duration>(at));
    EXPECT_EQ(t, (TVSystemTime{2007, 3, 1, 5, 14, 7, 9, 321}));
    // Month, day and time are written without leading zeros, and the weekday and milliseconds are
    // dropped, so two saves within the same second get the same name.
    EXPECT_EQ(SavegameFileNameOf(t), "2007.3.5___14_7_9.m4s");
    EXPECT_EQ(JournalPictureFileName(42), "picture42");
}

}  // namespace
}  // namespace vt
