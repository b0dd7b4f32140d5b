/*
 * Runs the new, open, save and quit flows of TVGameFlows against a real temporary folder, with
 * fakes standing in for the live game, the host, the message boxes and the dialog. A test scripts
 * the user first, by queueing box answers and dialog steps, then calls a flow and checks its
 * result, the boxes shown, the host calls, the files on disk and the slots in memory. The
 * fixture's members share state: the flows read the clock, edition and world at the time of the
 * call, so a test changes them between calls. The last two tests leave the flows out and drive the
 * saved-games list and the pre-save rules directly.
 */
#include "app/model/savegame/game_flows.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>

#include "app/model/savegame/savegame_codec.h"
#include "core/object/base.h"
#include "core/object/scene.h"
#include "core/object/state_variable.h"
#include "testkit/savegame_writer.h"
#include "testkit/support/temp_dir.h"
#include "tests/app/model/savegame/live_state_scene.h"

namespace vt {
namespace {

using testkit::SaveBool;
using testkit::SaveS8;
using testkit::SavegameContents;
using win::TVMessageKind;
using win::TVMessageResult;

// Joins the interface the flows talk to with the scene that holds the live variables. A variable
// added through LiveStateScene is found by path through the same scene, so a test can change a
// live value and look for it in the written file.
class FakeLiveGame final : public TVLiveGame, public LiveStateScene {
public:
    TVBase* ResolvePath(std::string_view path) override { return scene.ResolvePath(path); }
    TVCameraAngles CameraAngles() const override { return {}; }
    void SetCameraAngles(float, float) override {}
    // The fixed position is what a save made in these tests records, hence the node 60 expected in
    // the file.
    TVNodePosition CurrentNode() const override { return {1, 3, 60}; }
    void SetTargetNode(std::uint8_t world, std::uint8_t zone, std::uint16_t node) override
    {
        target = TVNodePosition{world, zone, node};
    }
    void ResetPreviousNode() override {}
    // The 16 bytes fit the 2 by 2 size at four bytes a pixel.
    std::optional<TVThumbnail> CaptureView() override { return TVThumbnail{2, 2, std::vector<std::byte>(16)}; }

    std::optional<TVNodePosition> target;
};

// The disk folder, with writes that can be made to fail like a full disk.
class FlakyFolder final : public TVSavegameFolder {
public:
    explicit FlakyFolder(std::filesystem::path folder) : m_disk(std::move(folder)) {}
    std::vector<std::string> ListSavegames() const override { return m_disk.ListSavegames(); }
    bool Exists(std::string_view name) const override { return m_disk.Exists(name); }
    std::optional<std::vector<std::byte>> Read(std::string_view name, std::size_t maxBytes,
                                               std::string& error) const override
    {
        return m_disk.Read(name, maxBytes, error);
    }
    bool Write(std::string_view name, std::span<const std::byte> bytes, std::string& error) override
    {
        // Fails before the disk is touched, so no partial file appears. The text set here is the
        // one the user must see after "The game could not be saved: ".
        if (failWrites) {
            error = "no space left on the device";
            return false;
        }
        return m_disk.Write(name, bytes, error);
    }
    bool Remove(std::string_view name, std::string& error) override { return m_disk.Remove(name, error); }

    // Affects writes alone: listing, reading and removing still reach the disk, so a test can look
    // at what a failed save left behind.
    bool failWrites = false;

private:
    TVDiskSavegameFolder m_disk;
};

// Plays the program around the flows. Calls that change the interface are logged as text in one
// list, so a test can compare their order as well as their arguments, for example "select 6 1 21".
class FakeHost final : public TVGameFlowHost {
public:
    explicit FakeHost(const std::filesystem::path& saveFolder) : folder(saveFolder)
    {
        // The starting state is the full edition with saves allowed and the journal pictures in a
        // folder inside the save folder. Tests change the fields, or reset the optional to act as
        // if no edition had been chosen.
        edition = TVFlowEdition{TVEdition::Full, true, saveFolder / "journal"};
    }
    std::optional<TVFlowEdition> Edition() const override { return edition; }
    TVSavegameFolder& SavegameFolder() override { return folder; }
    std::optional<TVStream> OpenArchiveItem(std::string_view path) override
    {
        // Looks up with find so that asking for an absent item does not add an empty one. The
        // empty result is how a test makes a template missing.
        auto it = archive.find(std::string(path));
        if (it == archive.end())
            return std::nullopt;
        return TVStream::FromBytes(it->second, std::string(path));
    }
    std::uint8_t CurrentWorld() const override { return world; }
    void ShowEditionInterface(TVEdition e) override { calls.push_back("interface " + std::to_string(int(e))); }
    void SelectWorldZoneNode(int w, int z, int n) override
    {
        calls.push_back("select " + std::to_string(w) + " " + std::to_string(z) + " " + std::to_string(n));
    }
    void ResetWorldHandlerFlag() override { calls.push_back("reset handlers"); }
    void SetGameStarted() override { calls.push_back("started"); }

    std::optional<TVFlowEdition> edition;
    FlakyFolder folder;
    std::map<std::string, std::vector<std::byte>> archive;
    // Matches the world of the live game's fixed position. A test sets it to 6 to reach the case
    // where saving is refused.
    std::uint8_t world = 1;
    std::vector<std::string> calls;
};

// Plays the user's part in the saved-games dialog, one step per showing.
class ScriptedDialog final : public TVSavedGamesDialog {
public:
    using Step = std::function<bool(TVSavedGamesList&)>;
    // Notes the caption and the number of entries before the step runs, so shownEntries tells how
    // the list opened and not what the step did to it.
    bool ShowModal(std::string_view caption, TVSavedGamesList& list) override
    {
        captions.emplace_back(caption);
        shownEntries.push_back(list.Entries().size());
        // An empty script acts like a user who cancels, which is how tests get a cancelled save
        // without queueing a step.
        if (steps.empty())
            return false;
        // The step is taken out of the queue before it runs, so it serves one showing and the next
        // showing gets the following step.
        Step step = std::move(steps.front());
        steps.pop_front();
        return step(list);
    }
    std::deque<Step> steps;
    std::vector<std::string> captions;
    std::vector<std::size_t> shownEntries;
};

// The title is captured by value because the step runs later, inside the flow. Its result is that
// of Ok, so typing a title the list refuses makes the showing count as cancelled.
ScriptedDialog::Step TypeTitle(std::u16string title)
{
    return [title](TVSavedGamesList& list) {
        list.SetEditText(title);
        return list.Ok();
    };
}
// Picks by position, which a title cannot do when several entries share it.
ScriptedDialog::Step PickEntry(std::size_t index)
{
    return [index](TVSavedGamesList& list) {
        list.Select(index);
        return list.Ok();
    };
}

// Ignores both arguments and returns the same four bytes, so a test can compare the thumbnail in a
// file with FakeJpeg({}, 0).
std::vector<std::byte> FakeJpeg(const TVThumbnail&, int)
{
    return {std::byte{0xFF}, std::byte{0xD8}, std::byte{0xFF}, std::byte{0xD9}};
}

// Builds a moment on a fixed day, so that file names are predictable. At(14, 7, 9) leads to
// "2007.3.5___14_7_9.m4s", with no zeros padding the numbers.
std::chrono::system_clock::time_point At(int hour, int minute, int second)
{
    using namespace std::chrono;
    return time_point_cast<system_clock::duration>(sys_days{year{2007} / March / 5} + hours{hour} +
                                                   minutes{minute} + seconds{second});
}

std::vector<std::byte> FileBytes(const std::filesystem::path& path)
{
    const std::string text = testkit::ReadFileText(path);
    const auto* p = reinterpret_cast<const std::byte*>(text.data());
    // The bytes are copied into the result here, while the text that the pointer refers to is
    // still alive.
    return {p, p + text.size()};
}

TVSavegameFile ReadFile(const std::filesystem::path& path)
{
    TVStream s = TVStream::FromBytes(FileBytes(path), path.filename().string());
    return ReadSavegameFile(s);
}

// Returns the first record with this group and name, or null when there is none. The pointer leads
// into the given file, so it is good only while that object lives unchanged.
const TVSavegameVariableRecord* FindRecord(const TVSavegameFile& file, std::string_view group, std::string_view name)
{
    for (const auto& g : file.groups)
        if (g.name == group)
            for (const auto& v : g.variables)
                if (v.name == name)
                    return &v;
    return nullptr;
}

// The members are built in the order they are declared and destroyed in reverse. The temporary
// folder therefore comes before the host that uses its path, and the flows come last because they
// are built from the members above them.
class GameFlowsTest : public ::testing::Test {
protected:
    GameFlowsTest()
    {
        // The archive holds three templates for four editions: the full and the DVD edition are
        // both expected to start with the title "New game". The short demo's template is in the
        // older version 1 format.
        host.archive["/common/save/full.m4s"] = testkit::WriteSavegame(testkit::StartTemplate());
        SavegameContents longDemo = testkit::StartTemplate();
        longDemo.title = u"Long demo";
        host.archive["/common/save/long.m4s"] = testkit::WriteSavegame(longDemo);
        host.archive["/common/save/short.m4s"] = testkit::WriteSavegame(testkit::Version1Template());
    }

    std::filesystem::path Saves() const { return dir / "save"; }
    // Writes straight to the disk, past the host's folder object, so the file appears as if it had
    // been there before the flow began.
    void PutSave(std::string_view name, const SavegameContents& contents)
    {
        dir.WriteFile("save/" + std::string(name), testkit::WriteSavegame(contents));
    }
    static SavegameContents Titled(std::u16string title)
    {
        SavegameContents contents = testkit::StartTemplate();
        contents.title = std::move(title);
        return contents;
    }
    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& b : boxes.Shown())
            texts.push_back(b.text);
        return texts;
    }

    testkit::TempDir dir;
    FakeLiveGame live;
    StateSlotTable slots;
    TVSavegame savegame;
    FakeHost host{dir / "save"};
    win::TVMessageBoxRecorder boxes;
    ScriptedDialog dialog;
    // The clock given to the flows reads this field at each call, so assigning it moves the time
    // for the next save.
    std::chrono::system_clock::time_point now = At(14, 7, 9);
    TVGameFlows flows{savegame, slots, live, host, boxes, dialog, FakeJpeg, [this] { return now; }};
};

TEST_F(GameFlowsTest, NewGameStartsTheEditionsTemplate)
{
    struct Case {
        TVEdition edition;
        std::u16string title;
        std::string select;
    };
    const Case cases[] = {
        {TVEdition::Full, u"New game", "select 6 1 21"},
        {TVEdition::Dvd, u"New game", "select 6 1 21"},
        {TVEdition::LongDemo, u"Long demo", "select 6 1 21"},
        {TVEdition::ShortDemo, u"Short demo", "select 6 1 12"},  // a version-1 template
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.edition));
        host.edition->mode = c.edition;
        // From the second round on a game is already loaded, and NewGame without an argument would
        // ask whether to save it. With saves not allowed there is no question, which the check for
        // no boxes after the loop relies on.
        host.edition->savesAllowed = false;
        host.calls.clear();
        ASSERT_TRUE(flows.NewGame());
        EXPECT_TRUE(flows.IsGameLoaded());
        EXPECT_EQ(savegame.Title(), c.title);
        // The order counts: the interface is set up, the game marked as started and the node
        // selected before the handlers are reset.
        EXPECT_EQ(host.calls, (std::vector<std::string>{"interface " + std::to_string(int(c.edition)), "started",
                                                        c.select, "reset handlers"}));
        // A game begun from a template has no file of its own until it is first saved.
        EXPECT_TRUE(flows.SavegameFileName().empty());
    }
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_TRUE(slots.GetBool(StateSlot("demo", "demo_mode")));
}

TEST_F(GameFlowsTest, WithoutAnEditionEveryFlowAsksToChooseOne)
{
    host.edition.reset();
    EXPECT_FALSE(flows.NewGame());
    EXPECT_FALSE(flows.OpenGame());
    EXPECT_FALSE(flows.SaveGame());
    // One box for each of the three flows; none of them got as far as the dialog.
    ASSERT_EQ(boxes.Shown().size(), 3u);
    for (const auto& box : boxes.Shown()) {
        EXPECT_EQ(box.text, "Please choose a game first by using the Options menu.");
        EXPECT_EQ(box.caption, "Error");
        EXPECT_EQ(box.kind, TVMessageKind::Warning);
    }
    EXPECT_TRUE(dialog.captions.empty());
}

TEST_F(GameFlowsTest, MissingOrDamagedTemplateKeepsTheCurrentGame)
{
    ASSERT_TRUE(flows.NewGame(false));
    // A mark in the current game: had a failed start replaced or cleared the slots, this value
    // would be lost.
    slots.SetBool(StateSlot("zazuvur_general", "bridge_at200"), true);

    // The shortened template is reported as damaged, while the erased one is reported as missing.
    // Both must leave the loaded game as it was.
    host.archive["/common/save/full.m4s"].resize(300);
    EXPECT_FALSE(flows.NewGame(false));
    host.archive.erase("/common/save/full.m4s");
    EXPECT_FALSE(flows.NewGame(false));
    ASSERT_EQ(boxes.Shown().size(), 2u);
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // that the text begins with this prefix.
    EXPECT_EQ(BoxTexts()[0].rfind("Damaged savegame \"/common/save/full.m4s\": ", 0), 0u) << BoxTexts()[0];
    EXPECT_NE(BoxTexts()[1].find("is missing"), std::string::npos);
    EXPECT_EQ(boxes.Shown()[1].kind, TVMessageKind::Error);
    EXPECT_TRUE(flows.IsGameLoaded());
    EXPECT_TRUE(slots.GetBool(StateSlot("zazuvur_general", "bridge_at200")));
}

TEST_F(GameFlowsTest, SaveWritesTheGameAsPlayed)
{
    // Added before the game starts, so that loading the template can tie the saved slot to this
    // live variable.
    TVValue& bridge = live.AddVariable("zazuvur_general", "bridge_at200", TVValueKind::Bool);
    TVValue& zizurodo = live.AddVariable("mainage_general", "is_zizurodo_n130", TVValueKind::Bool);
    ASSERT_TRUE(flows.NewGame(false));
    // Changes the live variable and not the slot. The byte 1 found in the file further down
    // therefore shows that saving collects the live values first.
    bridge.SetBool(true);  // the game's behaviours moved on

    dialog.steps.push_back(TypeTitle(u"My game"));
    ASSERT_TRUE(flows.SaveGame());
    EXPECT_EQ(dialog.captions, std::vector<std::string>{"Save game"});
    EXPECT_EQ(flows.SavegameFileName(), "2007.3.5___14_7_9.m4s");
    EXPECT_EQ(flows.SavegameTitle(), u"My game");
    EXPECT_EQ(savegame.Title(), u"My game");

    const TVSavegameFile file = ReadFile(Saves() / "2007.3.5___14_7_9.m4s");
    EXPECT_EQ(file.title, u"My game");
    EXPECT_EQ(file.saveTime.hour.value, 14);
    EXPECT_EQ(file.node, 60);
    EXPECT_EQ(file.thumbnail, FakeJpeg({}, 0));
    EXPECT_EQ(FindRecord(file, "zazuvur_general", "bridge_at200")->value, std::vector<std::byte>{std::byte{1}});
    // The pre-save rule reached the file, was undone in the model, and never
    // touched the live game.
    EXPECT_EQ(FindRecord(file, "mainage_general", "is_zizurodo_n130")->value, std::vector<std::byte>{std::byte{1}});
    EXPECT_FALSE(slots.GetBool(StateSlot("mainage_general", "is_zizurodo_n130")));
    EXPECT_FALSE(zizurodo.GetBool());
    // The file reads back through the codec exactly as written.
    EXPECT_EQ(WriteSavegameFile(file), FileBytes(Saves() / "2007.3.5___14_7_9.m4s"));
}

TEST_F(GameFlowsTest, OverwriteReplacesTheOldFileOnlyOnceTheNewOneIsWritten)
{
    ASSERT_TRUE(flows.NewGame(false));
    dialog.steps.push_back(TypeTitle(u"Game A"));
    ASSERT_TRUE(flows.SaveGame());
    const auto first = Saves() / "2007.3.5___14_7_9.m4s";

    // The later time gives the new save another file name, so the old file has to be removed as a
    // separate step once the new one exists.
    now = At(15, 0, 0);
    // The answer must be queued before the flow runs, since the question comes up inside SaveGame.
    boxes.QueueAnswer(TVMessageResult::Yes);
    dialog.steps.push_back(TypeTitle(u"game a"));  // titles match ignoring case
    ASSERT_TRUE(flows.SaveGame());
    EXPECT_EQ(boxes.Shown().back().text, "Would you like to overwrite this saved game?");
    EXPECT_EQ(boxes.Shown().back().caption, "Save");
    const auto second = Saves() / "2007.3.5___15_0_0.m4s";
    EXPECT_FALSE(std::filesystem::exists(first));
    ASSERT_TRUE(std::filesystem::exists(second));
    const std::vector<std::byte> kept = FileBytes(second);

    // A failed write: the old save survives byte for byte, the game in memory
    // stays as it was, and the user is told.
    now = At(16, 0, 0);
    host.folder.failWrites = true;
    // A change made after the last good save. It must outlast the failed one, while the values set
    // by the pre-save rules must not.
    slots.SetBool(StateSlot("zazuvur_general", "bridge_at200"), true);
    boxes.QueueAnswer(TVMessageResult::Yes);
    dialog.steps.push_back(TypeTitle(u"game a"));
    EXPECT_FALSE(flows.SaveGame());
    EXPECT_EQ(boxes.Shown().back().text, "The game could not be saved: no space left on the device");
    EXPECT_EQ(boxes.Shown().back().kind, TVMessageKind::Error);
    EXPECT_EQ(FileBytes(second), kept);
    EXPECT_FALSE(std::filesystem::exists(Saves() / "2007.3.5___16_0_0.m4s"));
    // The name still points to the 15:00 save, the last one that was written, and not to the 16:00
    // name that was tried.
    EXPECT_EQ(flows.SavegameFileName(), "2007.3.5___15_0_0.m4s");
    EXPECT_EQ(savegame.Title(), u"game a");
    EXPECT_TRUE(slots.GetBool(StateSlot("zazuvur_general", "bridge_at200")));
    EXPECT_FALSE(slots.GetBool(StateSlot("mainage_general", "is_zizurodo_n130")));  // the rules undone
    EXPECT_TRUE(flows.IsGameLoaded());
}

TEST_F(GameFlowsTest, MissingJournalPictureFailsTheSaveAndKeepsTheOldFile)
{
    PutSave("journal.m4s", testkit::JournalPicturesSavegame());
    dialog.steps.push_back(TypeTitle(u"Journal \u00e9t\u00e9"));
    ASSERT_TRUE(flows.OpenGame());
    const std::vector<std::byte> before = FileBytes(Saves() / "journal.m4s");
    // Opening the save unpacked its pictures into the journal folder. Taking one away means the
    // next save cannot gather the whole journal.
    std::filesystem::remove(Saves() / "journal" / "picture7");

    // The typed title belongs to the file just opened, so the overwrite question comes up before
    // the save fails.
    boxes.QueueAnswer(TVMessageResult::Yes);
    dialog.steps.push_back(TypeTitle(u"Journal \u00e9t\u00e9"));
    EXPECT_FALSE(flows.SaveGame());
    EXPECT_NE(boxes.Shown().back().text.find("journal entry 7"), std::string::npos) << boxes.Shown().back().text;
    EXPECT_EQ(FileBytes(Saves() / "journal.m4s"), before);
    // The old file is the only savegame in the folder, so the failed save left no new one beside
    // it.
    EXPECT_EQ(host.folder.ListSavegames(), std::vector<std::string>{"journal.m4s"});
}

TEST_F(GameFlowsTest, AnsweringNoToOverwriteShowsTheDialogAgain)
{
    ASSERT_TRUE(flows.NewGame(false));
    PutSave("a.m4s", Titled(u"A"));
    boxes.QueueAnswer(TVMessageResult::No);
    dialog.steps.push_back(TypeTitle(u"A"));
    dialog.steps.push_back(TypeTitle(u"B"));
    ASSERT_TRUE(flows.SaveGame());
    EXPECT_EQ(dialog.captions, (std::vector<std::string>{"Save game", "Save game"}));
    // Both showings list the one file on disk. The game in memory has not been saved, so it adds
    // no entry.
    EXPECT_EQ(dialog.shownEntries, (std::vector<std::size_t>{1, 1}));
    EXPECT_TRUE(std::filesystem::exists(Saves() / "a.m4s"));
    // "B" matches no entry, so it goes to a new file without a second question; that is why a
    // single answer was queued.
    EXPECT_EQ(ReadFile(Saves() / flows.SavegameFileName()).title, u"B");
}

TEST_F(GameFlowsTest, TheDialogActsOnTheEntryThePlayerPicked)
{
    ASSERT_TRUE(flows.NewGame(false));
    PutSave("a.m4s", Titled(u"Same"));
    PutSave("b.m4s", Titled(u"Same"));
    boxes.QueueAnswer(TVMessageResult::Yes);
    // The two files share a title, so only the position tells them apart: entry 0 is a.m4s and
    // entry 1 is b.m4s. The save must replace the second, though a search by title would find the
    // first.
    dialog.steps.push_back(PickEntry(1));
    ASSERT_TRUE(flows.SaveGame());
    EXPECT_TRUE(std::filesystem::exists(Saves() / "a.m4s"));
    EXPECT_FALSE(std::filesystem::exists(Saves() / "b.m4s"));

    // The next showing selects this game's own file among those of its title.
    PutSave("c.m4s", Titled(u"Same"));
    // The list now holds the dated file, a.m4s and c.m4s under one title, so entry 2 is c.m4s. The
    // step deletes it and then cancels.
    dialog.steps.push_back([](TVSavedGamesList& list) {
        EXPECT_EQ(list.Entries()[*list.Selection()].fileName, "2007.3.5___14_7_9.m4s");
        // Delete acts on the selected entry, not the first of the title.
        list.Select(2);
        list.Delete();
        return false;
    });
    boxes.QueueAnswer(TVMessageResult::Yes);
    // The save is cancelled, yet the deletion made inside the dialog stands.
    EXPECT_FALSE(flows.SaveGame());
    EXPECT_EQ(boxes.Shown().back().text, "Are you sure you want to delete this game?");
    EXPECT_EQ(host.folder.ListSavegames(), (std::vector<std::string>{"2007.3.5___14_7_9.m4s", "a.m4s"}));
}

TEST_F(GameFlowsTest, SavesWithinOneSecondKeepTheirOwnFiles)
{
    ASSERT_TRUE(flows.NewGame(false));
    dialog.steps.push_back(TypeTitle(u"One"));
    dialog.steps.push_back(TypeTitle(u"Two"));
    ASSERT_TRUE(flows.SaveGame());
    ASSERT_TRUE(flows.SaveGame());
    // Two saves fall on the same second under different titles. The second gets "-2" before the
    // extension instead of replacing the first file.
    EXPECT_EQ(flows.SavegameFileName(), "2007.3.5___14_7_9-2.m4s");
    EXPECT_EQ(ReadFile(Saves() / "2007.3.5___14_7_9.m4s").title, u"One");
    EXPECT_EQ(ReadFile(Saves() / "2007.3.5___14_7_9-2.m4s").title, u"Two");
}

TEST_F(GameFlowsTest, OpenReplacesTheGameAndItsJournal)
{
    // The journal save carries this variable as true and the plain one does not hold it. The test
    // uses that to see a value reach the live game, and its slot vanish with the next game.
    TVValue& demo = live.AddVariable("zip", "has_used_zip", TVValueKind::Bool);
    PutSave("journal.m4s", testkit::JournalPicturesSavegame());
    PutSave("plain.m4s", Titled(u"Plain"));
    // No game is loaded yet, so this opening asks no question and needs no queued answer.
    dialog.steps.push_back(TypeTitle(u"Journal \u00e9t\u00e9"));
    ASSERT_TRUE(flows.OpenGame());
    EXPECT_EQ(dialog.captions, std::vector<std::string>{"Load game"});
    EXPECT_EQ(flows.SavegameFileName(), "journal.m4s");
    EXPECT_TRUE(demo.GetBool());
    EXPECT_TRUE(std::filesystem::exists(Saves() / "journal" / "picture998"));
    // Opening marks the game as started before showing the interface, the reverse of a new game,
    // and selects no node through the host.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"started", "interface 0", "reset handlers"}));

    dialog.steps.push_back(TypeTitle(u"plain"));
    boxes.QueueAnswer(TVMessageResult::No);  // not saved first
    ASSERT_TRUE(flows.OpenGame());
    EXPECT_EQ(boxes.Shown().back().text, "Do you want to save this game?");
    EXPECT_EQ(boxes.Shown().back().caption, "Open game");
    // The title comes from the file, "Plain", and not from the "plain" that was typed to find it.
    EXPECT_EQ(savegame.Title(), u"Plain");
    EXPECT_FALSE(std::filesystem::exists(Saves() / "journal" / "picture998"));
    // Opening replaces the set of variables instead of merging it, so a slot known only to the
    // earlier game is gone.
    EXPECT_EQ(slots.Variable(StateSlot("zip", "has_used_zip")), nullptr);
}

TEST_F(GameFlowsTest, DamagedFileLeavesTheCurrentGameUntouched)
{
    TVValue& bridge = live.AddVariable("zazuvur_general", "bridge_at200", TVValueKind::Bool);
    ASSERT_TRUE(flows.NewGame(false));
    std::vector<std::byte> broken = testkit::WriteSavegame(Titled(u"Broken"));
    // Half the file is cut off, yet the list can still show its title, since the case below finds
    // the entry by typing "Broken".
    broken.resize(broken.size() / 2);
    dir.WriteFile("save/broken.m4s", broken);
    // Version 1 is accepted as an edition's template but refused when a player opens it as a saved
    // game.
    dir.WriteFile("save/v1.m4s", testkit::WriteSavegame(testkit::Version1Template()));
    SavegameContents hugeCount = Titled(u"Huge");
    // 0x12345 is 74565, far above the 255 that an eight-bit world number can hold. Cut down to
    // eight bits it would become 0x45, or 69, so the load has to refuse it rather than shorten it.
    hugeCount.world = 0x12345;
    PutSave("far.m4s", hugeCount);

    struct Case {
        std::u16string title;
        const char* reason;
    };
    const Case cases[] = {
        {u"Broken", "Damaged savegame \"broken.m4s\": \"broken.m4s\" at offset"},
        {u"Short demo", "Damaged savegame \"v1.m4s\": a savegame of version 1, not of version 3"},
        {u"Huge", "Damaged savegame \"far.m4s\": the saved position"},
    };
    for (const Case& c : cases) {
        // Cleared so that box 0 is this round's question about saving and box 1 is the damage
        // report.
        boxes.Clear();
        boxes.QueueAnswer(TVMessageResult::No);
        dialog.steps.push_back(TypeTitle(c.title));
        EXPECT_FALSE(flows.OpenGame());
        ASSERT_EQ(boxes.Shown().size(), 2u);
        EXPECT_EQ(boxes.Shown()[1].text.rfind(c.reason, 0), 0u) << boxes.Shown()[1].text;
        EXPECT_EQ(boxes.Shown()[1].caption, "Open game");
        EXPECT_EQ(savegame.Title(), u"New game");
        EXPECT_TRUE(flows.IsGameLoaded());
        EXPECT_NE(slots.Variable(StateSlot("zazuvur_general", "bridge_at200")), nullptr);
        // The link to the live variable must survive as well. Without it the slot would still
        // exist, but later changes in the live game would no longer reach a save.
        EXPECT_EQ(slots.Variable(StateSlot("zazuvur_general", "bridge_at200"))->LiveVariable() != nullptr, true);
        EXPECT_FALSE(bridge.GetBool());
    }
}

TEST_F(GameFlowsTest, AFileGoneBeforeItIsReadKeepsTheCurrentGame)
{
    ASSERT_TRUE(flows.NewGame(false));
    PutSave("gone.m4s", Titled(u"Gone"));
    // Turns off the question about saving the current game, so that a box shown here could come
    // only from the failed opening.
    host.edition->savesAllowed = false;
    dialog.steps.push_back([this](TVSavedGamesList& list) {
        // The file disappears after the list was filled but before the flow reads it. The entry is
        // still listed, so Ok accepts it and the flow meets the missing file itself, ending
        // without a message.
        std::filesystem::remove(Saves() / "gone.m4s");
        list.SetEditText(u"Gone");
        return list.Ok();
    });
    EXPECT_FALSE(flows.OpenGame());
    EXPECT_TRUE(flows.IsGameLoaded());
    EXPECT_EQ(savegame.Title(), u"New game");
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(GameFlowsTest, QuestionsBeforeAGameIsReplacedOrTheProgramQuits)
{
    // Nothing loaded, or an edition without saves: no question.
    EXPECT_TRUE(flows.ConfirmQuit());
    ASSERT_TRUE(flows.NewGame(false));
    host.edition->savesAllowed = false;
    EXPECT_TRUE(flows.ConfirmQuit());
    EXPECT_TRUE(boxes.Shown().empty());
    host.edition->savesAllowed = true;

    struct Case {
        TVMessageResult answer;
        bool dialogOk;
        bool result;
    };
    // Cancel stops the quit and No lets it go on unsaved. Yes leads to the save dialog, and the
    // quit then depends on whether the save is made.
    const Case quits[] = {
        {TVMessageResult::Cancel, false, false},
        {TVMessageResult::No, false, true},
        {TVMessageResult::Yes, false, false},  // the save dialog was cancelled
        {TVMessageResult::Yes, true, true},
    };
    for (const Case& c : quits) {
        boxes.Clear();
        boxes.QueueAnswer(c.answer);
        // Without a step the scripted dialog returns false, which stands for cancelling it.
        if (c.dialogOk)
            dialog.steps.push_back(TypeTitle(u"Before quitting"));
        EXPECT_EQ(flows.ConfirmQuit(), c.result);
        EXPECT_EQ(boxes.Shown().front().caption, "Quitting");
        EXPECT_EQ(boxes.Shown().front().buttons, win::TVMessageButtons::YesNoCancel);
    }

    // In the interface world the game cannot be saved first.
    host.world = 6;
    boxes.Clear();
    // Two answers are needed: Yes to saving, then the reply to the question that follows when
    // saving turns out to be impossible.
    boxes.QueueAnswer(TVMessageResult::Yes);
    boxes.QueueAnswer(TVMessageResult::No);
    EXPECT_FALSE(flows.NewGame());
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{
                              "Do you want to save this game?",
                              "Unable to save in the current node. Do you want to create a new game anyway?"}));
    boxes.Clear();
    // Remembered so that the check below can show that no save dialog appeared, even though the
    // user asked to save.
    const std::size_t dialogs = dialog.captions.size();
    boxes.QueueAnswer(TVMessageResult::Yes);
    boxes.QueueAnswer(TVMessageResult::Yes);
    EXPECT_TRUE(flows.NewGame());
    EXPECT_EQ(dialog.captions.size(), dialogs);  // went on without saving
}

TEST_F(GameFlowsTest, SavedGamesListShowsTitlesAndEnablesItsButtons)
{
    // These two names are separate files only where the file system tells upper and lower case
    // apart. The list leaves out the lower-case name and keeps the other.
    PutSave("default.m4s", Titled(u"Hidden"));
    PutSave("DEFAULT.M4S", Titled(u"Shown"));
    PutSave("a.m4s", Titled(u"Alpha"));
    dir.WriteFile("save/empty.m4s", "");
    dir.WriteFile("save/notes.txt", "not a save");
    // A folder whose name ends like a savegame must not be listed. With the empty file, the text
    // file and default.m4s left out as well, two entries remain.
    std::filesystem::create_directories(Saves() / "folder.m4s");

    TVSavedGamesList list;
    // With true the list accepts only a title that it holds, as for loading. "ALPHA" finds "Alpha"
    // because case is ignored, and selects entry 1.
    list.Show(host.folder, boxes, true, u"ALPHA", "");
    ASSERT_EQ(list.Entries().size(), 2u);
    EXPECT_EQ(list.Entries()[0].fileName, "DEFAULT.M4S");
    EXPECT_EQ(list.Entries()[0].title, u"Shown");
    EXPECT_EQ(list.Entries()[1].title, u"Alpha");
    EXPECT_EQ(list.Selection(), std::size_t{1});
    EXPECT_TRUE(list.OkEnabled());
    EXPECT_TRUE(list.DeleteEnabled());

    list.Show(host.folder, boxes, true, u"Nothing", "");
    EXPECT_FALSE(list.OkEnabled());
    EXPECT_FALSE(list.DeleteEnabled());
    EXPECT_FALSE(list.Ok());
    // Selecting an entry puts its title into the edit field, which in turn enables both buttons.
    list.Select(0);
    EXPECT_EQ(list.EditText(), u"Shown");
    EXPECT_TRUE(list.OkEnabled());
    EXPECT_TRUE(list.DeleteEnabled());

    // With false the list works as for saving: a new title is accepted, but an empty one is not.
    list.Show(host.folder, boxes, false, u"", "");
    list.SetEditText(u"");
    EXPECT_FALSE(list.OkEnabled());
    list.SetEditText(u"A brand new game");
    ASSERT_TRUE(list.Ok());
    // No entry has this title, so no file is chosen and the title is passed on as typed.
    EXPECT_EQ(list.ChosenFileName(), "");
    EXPECT_EQ(list.ChosenTitle(), u"A brand new game");
    // Selects the entry and accepts it in one call. The deletion below then acts on this same
    // entry.
    EXPECT_TRUE(list.Activate(1));
    EXPECT_EQ(list.ChosenFileName(), "a.m4s");

    // Delete asks; No keeps the file.
    boxes.QueueAnswer(TVMessageResult::No);
    list.Delete();
    EXPECT_EQ(list.Entries().size(), 2u);
    boxes.QueueAnswer(TVMessageResult::Yes);
    list.Delete();
    EXPECT_EQ(list.Entries().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(Saves() / "a.m4s"));
    EXPECT_EQ(boxes.Shown().back().caption, "Delete game");
    list.Close();
    EXPECT_TRUE(list.Entries().empty());
}

// The rules object changes the slots when it is built and puts them back when it is destroyed.
// Each case checks the four affected slots inside its scope and again after it.
TEST(PreSaveRulesTest, SetsWhatTheGameCountsAsDoneAndPutsItBack)
{
    struct Case {
        const char* name;
        bool firstZ04N020, firstZ04N090, hotel, firstZizurodo;
        std::int8_t personality;
        // After the rules: shaman z04_n090, hotel, zizurodo n130, personality begin.
        bool shaman, hotelAfter, zizurodo, begin;
    };
    // In these rows the shaman value follows its first-time flag, and so does zizurodo. The begin
    // value becomes true only where the personality is 0 and the zizurodo flag is false: the
    // second row has both, while the fourth also has 0 but fails on the flag.
    const Case cases[] = {
        {"all first times done", true, false, false, false, 0, false, false, false, true},
        {"shaman seen at 090", false, true, false, false, 0, true, true, false, true},
        {"shaman at 090, personality", false, true, false, false, 1, true, false, false, false},
        {"zizurodo first time", false, false, false, true, 0, false, false, true, false},
        {"hotel already", false, true, true, true, -3, true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Owns the variables that the slot table is bound to. It is declared before the table so
        // that it is destroyed after it, and the pointers keep each variable in place while the
        // vector grows.
        std::vector<std::unique_ptr<TVSavedVariable>> vars;
        StateSlotTable slots;
        // The name is used twice, for the variable and for its slot, so only the cell is moved.
        auto add = [&](std::string_view group, std::string name, std::unique_ptr<TVValue> cell) {
            vars.push_back(std::make_unique<TVSavedVariable>(name, std::move(cell)));
            slots.BindStateVariable(*vars.back(), group, name);
        };
        auto boolean = [](bool v) {
            auto cell = std::make_unique<TVValue>(TVValueKind::Bool);
            cell->SetBool(v);
            return cell;
        };
        add("mainage_general", "is_shaman_first_time_z04_n020", boolean(c.firstZ04N020));
        add("mainage_general", "is_shaman_first_time_z04_n090", boolean(c.firstZ04N090));
        add("mainage_general", "is_shaman_z04_n090", boolean(false));
        add("mainage_general", "is_shaman_hotel_n50", boolean(c.hotel));
        add("mainage_general", "is_zizurodo_first_time_n130", boolean(c.firstZizurodo));
        add("mainage_general", "is_zizurodo_n130", boolean(false));
        add("mainage_general", "is_test_personality_begin_n50", boolean(false));
        auto personality = std::make_unique<TVValue>(TVValueKind::S8);
        personality->SetS8(c.personality);
        add("personality_test", "player_personality_var", std::move(personality));
        {
            // Named so that it lives until the end of this inner block; an unnamed object would be
            // destroyed at once, and the changes undone before the checks.
            const TVPreSaveRules rules(slots);
            EXPECT_EQ(slots.GetBool(StateSlot("mainage_general", "is_shaman_z04_n090")), c.shaman);
            EXPECT_EQ(slots.GetBool(StateSlot("mainage_general", "is_shaman_hotel_n50")), c.hotelAfter);
            EXPECT_EQ(slots.GetBool(StateSlot("mainage_general", "is_zizurodo_n130")), c.zizurodo);
            EXPECT_EQ(slots.GetBool(StateSlot("mainage_general", "is_test_personality_begin_n50")), c.begin);
        }
        EXPECT_FALSE(slots.GetBool(StateSlot("mainage_general", "is_shaman_z04_n090")));
        // The hotel slot must return to its value from before, not simply to false: in the "hotel
        // already" row it was true and stays true.
        EXPECT_EQ(slots.GetBool(StateSlot("mainage_general", "is_shaman_hotel_n50")), c.hotel);
        EXPECT_FALSE(slots.GetBool(StateSlot("mainage_general", "is_zizurodo_n130")));
        EXPECT_FALSE(slots.GetBool(StateSlot("mainage_general", "is_test_personality_begin_n50")));
    }
}

}  // namespace
}  // namespace vt
