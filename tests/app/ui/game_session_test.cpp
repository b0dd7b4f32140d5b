// The game flows through the File menu of the main window, on the sample
// installation: a new game from the start template when the edition is
// selected and from "&New", "Save &As..." into the savegame folder, "&Open..."
// of a saved game, the save-first and quit questions, and a damaged file that
// is refused while the current game stays.

#include "app/ui/game_session.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QSlider>
#include <QTabWidget>

#include <chrono>
#include <fstream>
#include <functional>

#include "app/model/savegame/savegame_codec.h"
#include "app/ui/tabs/zazuvur_tab.h"
#include "app/ui/viewer/viewer_runtime.h"
#include "testkit/savegame_writer.h"
#include "ui_test_support.h"

namespace vt {
namespace {

namespace fs = std::filesystem;
using testing_ui::ProgramFixture;
using win::TVMessageResult;
using C = TVZazuvurControl;

// The dialog as the user would answer it: each showing runs the next answer.
class AnsweringDialog final : public TVSavedGamesDialog {
public:
    using Answer = std::function<bool(TVSavedGamesList&)>;
    bool ShowModal(std::string_view caption, TVSavedGamesList& list) override
    {
        captions.emplace_back(caption);
        listed.clear();
        for (const TVSaveSlotItem& entry : list.Entries())
            listed.push_back(entry.title);
        if (answers.empty())
            return false;
        Answer answer = std::move(answers.front());
        answers.erase(answers.begin());
        return answer(list);
    }
    std::vector<Answer> answers;
    std::vector<std::string> captions;
    std::vector<std::u16string> listed;
};

// Types the title (or picks the entry of that title) and presses "&OK".
AnsweringDialog::Answer Title(std::u16string title)
{
    return [title = std::move(title)](TVSavedGamesList& list) {
        list.SetEditText(title);
        return list.Ok();
    };
}

TVViewerRuntimeOptions NoDevices()
{
    TVViewerRuntimeOptions options;
    options.allowHardware = false;
    options.allowSoftware = false;
    return options;
}

std::vector<std::byte> ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<char> chars((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::byte> bytes(chars.size());
    std::memcpy(bytes.data(), chars.data(), chars.size());
    return bytes;
}

std::vector<fs::path> Savegames(const fs::path& folder)
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".m4s")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

class GameSessionTest : public ::testing::Test {
protected:
    GameSessionTest()
    {
        program.window->Create(NoDevices());
        // The two device failures of a machine without devices.
        program.boxes.Clear();
    }

    TVMainWindow& Window() { return *program.window; }
    void Trigger(TVMenuItem item) { Window().Action(item)->trigger(); }
    TVZazuvurTab& Tab() { return *session.Tabs().ZazuvurTab(); }
    bool Saved(TVStateSlot slot) { return session.Slots().GetBool(slot); }
    std::vector<std::string> Captions()
    {
        std::vector<std::string> captions;
        for (const auto& box : program.boxes.Shown())
            captions.push_back(box.caption + ": " + box.text);
        return captions;
    }

    static constexpr TVStateSlot kNecklace = StateSlot("zazuvur_general", "necklace_on_ground");
    static constexpr TVStateSlot kBridge = StateSlot("zazuvur_general", "bridge_at200");

    ProgramFixture program;
    AnsweringDialog dialog;
    // 14:07:09 UTC on 5 March 2007.
    TVGameSession session{program.services, *program.window, program.boxes, &dialog,
                          [] { return std::chrono::system_clock::time_point(std::chrono::seconds(1173103629)); }};
};

TEST_F(GameSessionTest, SelectingTheEditionStartsANewGameThatNewStartsAgain)
{
    // The window's creation selected the only edition, which started a game
    // from the template: the start node in the lists, the Zazuvur page shown
    // and filled from the template's start values.
    EXPECT_TRUE(session.IsGameLoaded());
    EXPECT_EQ(session.Savegame().Title(), u"New game");
    EXPECT_EQ(Window().WorldList()->currentText(), "Interface");
    EXPECT_EQ(Window().NodeList()->currentText(), "21");
    EXPECT_TRUE(Window().Pages()->isTabVisible(1));
    EXPECT_TRUE(Window().Pages()->isTabVisible(4));
    EXPECT_TRUE(Window().Action(TVMenuItem::SaveAs)->isEnabled());
    auto* necklace = Tab().ControlAs<QCheckBox>(C::NecklaceOnGround);
    EXPECT_TRUE(necklace->isEnabled());
    EXPECT_FALSE(necklace->isChecked());

    // An edit, then "&New": the question first (No: do not save), then the
    // template's values again.
    necklace->click();
    EXPECT_TRUE(Saved(kNecklace));
    program.boxes.QueueAnswer(TVMessageResult::No);
    Trigger(TVMenuItem::New);
    EXPECT_EQ(Captions(), (std::vector<std::string>{"New game: Do you want to save this game?"}));
    EXPECT_FALSE(Saved(kNecklace));
    EXPECT_FALSE(necklace->isChecked());
    EXPECT_TRUE(dialog.captions.empty());

    // Cancel keeps the game as it is.
    necklace->click();
    program.boxes.QueueAnswer(TVMessageResult::Cancel);
    Trigger(TVMenuItem::New);
    EXPECT_TRUE(Saved(kNecklace));
}

TEST_F(GameSessionTest, SaveAsWritesTheGameAndOpenBringsItBack)
{
    Tab().ControlAs<QCheckBox>(C::NecklaceOnGround)->click();
    dialog.answers.push_back(Title(u"Mine"));
    Trigger(TVMenuItem::SaveAs);
    EXPECT_EQ(dialog.captions, (std::vector<std::string>{"Save game"}));
    EXPECT_EQ(dialog.listed, (std::vector<std::u16string>{u"Sample game"}));
    const fs::path written = program.sample.savegames / "2007.3.5___14_7_9.m4s";
    // The sample's own saved game has that name too; a new save never takes
    // another game's file.
    const fs::path mine = program.sample.savegames / "2007.3.5___14_7_9-2.m4s";
    ASSERT_TRUE(fs::exists(mine));
    EXPECT_EQ(ReadAll(written), testkit::WriteSavegame(testkit::SampleSavedGame()));
    {
        const std::vector<std::byte> bytes = ReadAll(mine);
        TVStream stream(bytes, "mine");
        const TVSavegameFile file = ReadSavegameFile(stream);
        EXPECT_EQ(file.title, u"Mine");
        // The codec writes back what it read, byte for byte.
        EXPECT_EQ(WriteSavegameFile(file), bytes);
    }

    // Open the sample's game, then the one saved: each brings its own values.
    dialog.answers.push_back(Title(u"Sample game"));
    program.boxes.QueueAnswer(TVMessageResult::No);
    Trigger(TVMenuItem::Open);
    // In the order of their file names.
    EXPECT_EQ(dialog.listed, (std::vector<std::u16string>{u"Mine", u"Sample game"}));
    EXPECT_EQ(session.Savegame().Title(), u"Sample game");
    EXPECT_FALSE(Saved(kNecklace));
    EXPECT_EQ(Tab().ControlAs<QComboBox>(C::Bridge)->currentIndex(), 0);
    EXPECT_EQ(Tab().ControlAs<QSlider>(C::OilLamp)->value(), 26);

    dialog.answers.push_back(Title(u"Mine"));
    program.boxes.QueueAnswer(TVMessageResult::No);
    Trigger(TVMenuItem::Open);
    EXPECT_EQ(session.Savegame().Title(), u"Mine");
    EXPECT_TRUE(Saved(kNecklace));
    EXPECT_TRUE(Tab().ControlAs<QCheckBox>(C::NecklaceOnGround)->isChecked());
    EXPECT_EQ(session.Flows().SavegameFileName(), mine.filename().string());

    // Saving over it asks first and leaves one file of that title.
    dialog.answers.push_back(Title(u"Mine"));
    program.boxes.QueueAnswer(TVMessageResult::Yes);
    Trigger(TVMenuItem::SaveAs);
    EXPECT_EQ(Captions().back(), "Save: Would you like to overwrite this saved game?");
    EXPECT_EQ(Savegames(program.sample.savegames).size(), 2u);
}

TEST_F(GameSessionTest, YesToTheSaveFirstQuestionSavesBeforeOpening)
{
    Tab().ControlAs<QCheckBox>(C::NecklaceOnGround)->click();
    program.boxes.QueueAnswer(TVMessageResult::Yes);
    dialog.answers.push_back(Title(u"Before opening"));
    dialog.answers.push_back(Title(u"Sample game"));
    Trigger(TVMenuItem::Open);
    EXPECT_EQ(dialog.captions, (std::vector<std::string>{"Save game", "Load game"}));
    EXPECT_EQ(Captions(), (std::vector<std::string>{"Open game: Do you want to save this game?"}));
    EXPECT_EQ(session.Savegame().Title(), u"Sample game");
    EXPECT_EQ(Savegames(program.sample.savegames).size(), 2u);
}

TEST_F(GameSessionTest, ADamagedFileIsRefusedAndTheCurrentGameStays)
{
    // A file whose title reads but whose state block lies about its groups.
    testkit::SavegameContents damaged = testkit::SampleSavedGame();
    damaged.title = u"Broken";
    std::vector<std::byte> bytes = testkit::WriteSavegame(damaged);
    bytes.resize(bytes.size() / 2);
    std::ofstream(program.sample.savegames / "broken.m4s", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

    Tab().ControlAs<QCheckBox>(C::NecklaceOnGround)->click();
    program.boxes.QueueAnswer(TVMessageResult::No);
    dialog.answers.push_back(Title(u"Broken"));
    Trigger(TVMenuItem::Open);
    ASSERT_EQ(program.boxes.Shown().size(), 2u);
    EXPECT_EQ(program.boxes.Shown()[1].caption, "Open game");
    EXPECT_EQ(program.boxes.Shown()[1].text.rfind("Damaged savegame \"broken.m4s\": ", 0), 0u)
        << program.boxes.Shown()[1].text;
    // The game in memory, its slots and its tab are as they were.
    EXPECT_TRUE(session.IsGameLoaded());
    EXPECT_EQ(session.Savegame().Title(), u"New game");
    EXPECT_TRUE(Saved(kNecklace));
    EXPECT_TRUE(Tab().ControlAs<QCheckBox>(C::NecklaceOnGround)->isChecked());
    EXPECT_FALSE(Saved(kBridge));
}

TEST_F(GameSessionTest, ClosingAsksWhetherToSave)
{
    program.boxes.QueueAnswer(TVMessageResult::Cancel);
    EXPECT_FALSE(Window().close());
    EXPECT_EQ(Captions(), (std::vector<std::string>{"Quitting: Do you want to save this game?"}));
    program.boxes.QueueAnswer(TVMessageResult::No);
    EXPECT_TRUE(Window().close());
}

TEST_F(GameSessionTest, TheNodeRulesReachTheLoadedGamesVariables)
{
    // The start template lacks them: the node loader leaves them out. It
    // holds the last node, which a fresh start has as "none".
    for (auto which : {TVNodeRuleVariable::ZoneLevel, TVNodeRuleVariable::ZoneFlag,
                       TVNodeRuleVariable::PassageChoice})
        EXPECT_EQ(Window().NodeRuleVariable(which), nullptr);
    ASSERT_NE(Window().NodeRuleVariable(TVNodeRuleVariable::Passage), nullptr);
    EXPECT_EQ(Window().NodeRuleVariable(TVNodeRuleVariable::Passage)->GetString(), "none");

    testkit::SavegameContents game = testkit::SampleSavedGame();
    game.title = u"Rules";
    game.groups.push_back({"rockship_puzzle", {{"rockship_zone", testkit::SaveU8(2)}}});
    // In place of the fresh start's "none".
    for (testkit::SaveGroup& group : game.groups)
        std::erase_if(group.variables, [](const testkit::SaveVariable& v) { return v.name == "last_node"; });
    game.groups.push_back({"game", {{"last_node", testkit::SaveText("w4_z06_n330")}}});
    const std::vector<std::byte> bytes = testkit::WriteSavegame(game);
    std::ofstream(program.sample.savegames / "rules.m4s", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    program.boxes.QueueAnswer(TVMessageResult::No);
    dialog.answers.push_back(Title(u"Rules"));
    Trigger(TVMenuItem::Open);
    ASSERT_EQ(session.Savegame().Title(), u"Rules");

    TVValue* zone = Window().NodeRuleVariable(TVNodeRuleVariable::ZoneLevel);
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->GetU8(), 2);
    ASSERT_NE(Window().NodeRuleVariable(TVNodeRuleVariable::Passage), nullptr);
    EXPECT_EQ(Window().NodeRuleVariable(TVNodeRuleVariable::Passage)->GetString(), "w4_z06_n330");
    EXPECT_EQ(Window().NodeRuleVariable(TVNodeRuleVariable::ZoneFlag), nullptr);
    Window().ApplyNodeRuleVariable(TVNodeRuleVariable::ZoneFlag);  // nothing to apply: no harm
}

TEST(GameSessionEditions, EachEditionStartsFromItsOwnTemplate)
{
    ProgramFixture program(testkit::SampleEdition::Full, {}, true);
    AnsweringDialog dialog;
    TVGameSession session(program.services, *program.window, program.boxes, &dialog);
    TVMainWindow& window = *program.window;
    window.Create(NoDevices());
    // Two editions: nothing is started until the user chooses one.
    EXPECT_FALSE(session.IsGameLoaded());
    program.boxes.Clear();

    window.Action(TVMenuItem::UseFullVersion)->trigger();
    ASSERT_TRUE(session.IsGameLoaded());
    EXPECT_TRUE(program.boxes.Shown().empty());
    EXPECT_TRUE(window.Pages()->isTabVisible(2));
    TVZazuvurTab& tab = *session.Tabs().ZazuvurTab();
    EXPECT_TRUE(tab.Control(C::Garden)->isVisibleTo(&tab));

    // Leaving a game asks first; the long demo's template then gives the
    // long demo's tab alone.
    tab.ControlAs<QCheckBox>(C::NecklaceOnGround)->click();
    program.boxes.QueueAnswer(TVMessageResult::No);
    window.Action(TVMenuItem::UseLongDemo)->trigger();
    ASSERT_EQ(program.boxes.Shown().size(), 1u);
    EXPECT_EQ(program.boxes.Shown()[0].caption, "New game");
    EXPECT_EQ(program.services.installation->Edition(), TVEdition::LongDemo);
    ASSERT_TRUE(session.IsGameLoaded());
    EXPECT_EQ(session.Flows().SavegameFileName(), "");
    EXPECT_FALSE(session.Slots().GetBool(StateSlot("zazuvur_general", "necklace_on_ground")));
    EXPECT_TRUE(window.Pages()->isTabVisible(1));
    EXPECT_FALSE(window.Pages()->isTabVisible(2));
    EXPECT_TRUE(tab.Control(C::DavurPuzzle)->isVisibleTo(&tab));
    EXPECT_FALSE(tab.Control(C::Garden)->isVisibleTo(&tab));
}

}  // namespace
}  // namespace vt
