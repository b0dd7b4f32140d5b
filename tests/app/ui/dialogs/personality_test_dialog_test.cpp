/*
 * Runs the personality test dialog against nine saved variables, each tied to a live variable of
 * the running game, and checks what opening, closing and OK do to them. A test writes values with
 * Set, acts on the open dialog through Run, and compares State from before and after. The expected
 * values show how list places map to stored numbers: the guide list is one ahead of its variable,
 * and a line list is one behind. A stored number without a place gives index -1 and must survive
 * an OK.
 */
#include "app/ui/dialogs/personality_test_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/model/savegame/state_slot_table.h"
#include "core/object/state_variable.h"
#include "tests/app/ui/ui_test_support.h"

namespace vt {
namespace {

struct Variable {
    const char* group;
    const char* name;
    TVValueKind kind;
};

// The done flag exists twice, in the groups "personality_test" and "sound". The tests expect OK to
// write both alike, so both must be in the table.
const Variable kVariables[] = {
    {"personality_test", "player_personality_var", TVValueKind::S8},
    {"personality_test", "player_personality_testDone", TVValueKind::Bool},
    {"sound", "personality_done", TVValueKind::Bool},
    {"personality_test", "player_personality_HeadLine", TVValueKind::U8},
    {"personality_test", "player_personality_FateLine", TVValueKind::U8},
    {"personality_test", "player_personality_LifeLine", TVValueKind::U8},
    {"personality_test", "player_personality_OffspringLine", TVValueKind::U8},
    {"personality_test", "player_personality_HeartLine", TVValueKind::U8},
    {"personality_test", "player_personality_HealthLine", TVValueKind::U8},
};

using Values = std::map<std::string, std::string>;

class PersonalityDialogTest : public ::testing::Test {
protected:
    // Each variable gets a live and a saved half of the same kind. They are joined before the
    // saved half goes into the table under its group and name.
    PersonalityDialogTest()
    {
        for (const Variable& v : kVariables) {
            auto live = std::make_unique<TVStateVariable>(events);
            live->SetName(v.name);
            live->CreateValue(v.kind);
            auto saved = std::make_unique<TVSavedVariable>(v.name, std::make_unique<TVValue>(v.kind));
            saved->BindLive(live.get());
            table.BindStateVariable(*saved, v.group, v.name);
            // The key is "group.name", as in "sound.personality_done". The raw pointer is taken
            // before the owner moves into m_owned; moving a unique_ptr leaves the object where it
            // is, so the pointer stays good.
            m_saved[std::string(v.group) + "." + v.name] = saved.get();
            m_live.push_back(std::move(live));
            m_owned.push_back(std::move(saved));
        }
    }
    // Changes the saved value and then pushes it to the live one, so State finds both equal. A
    // misspelt key throws from at() instead of adding an entry.
    void Set(const Values& values)
    {
        for (const auto& [full, value] : values) {
            m_saved.at(full)->Value().SetString(value);
            m_saved.at(full)->ApplyToGame();
        }
    }
    // Returns the saved values and, on the way, expects each live value to have the same text.
    // Comparing two States therefore covers both halves.
    Values State() const
    {
        Values all;
        for (const auto& [full, saved] : m_saved) {
            all[full] = saved->Value().GetString();
            EXPECT_EQ(saved->LiveVariable()->Value()->GetString(), all[full]) << full;
        }
        return all;
    }
    static std::string Line(const char* name) { return std::string("personality_test.player_personality_") + name; }
    QComboBox* LineList(TVPersonalityLine line) { return dialog.LineList(line); }
    // setCurrentIndex alone does not emit activated, which Qt keeps for a choice made by the user,
    // so the signal is sent by hand.
    static void Pick(QComboBox* list, int index)
    {
        list->setCurrentIndex(index);
        Q_EMIT list->activated(index);
    }
    // Opens the dialog modally, lets `user` act on it, and returns the result.
    int Run(const std::function<void()>& user)
    {
        // Queued before Open because Open blocks: the timer fires from the dialog's own event
        // loop. Capturing `user` by reference works since Run does not return before Open does.
        QTimer::singleShot(0, [&] {
            user();
            if (dialog.isVisible())
                dialog.reject();  // the close box
        });
        return dialog.Open();
    }

    // Members are built in this order and each needs those above it: widgets need the application,
    // the rules refer to the table, and the dialog to the rules.
    testing_ui::ApplicationFirst application;
    TVEventRegistry events;
    StateSlotTable table;
    TVStateTabContext rules{table};
    TVPersonalityTestDialog dialog{rules};

private:
    // Declared before m_owned and so destroyed after it: the saved variables, which are bound to
    // these, go first.
    std::vector<std::unique_ptr<TVStateVariable>> m_live;
    std::vector<std::unique_ptr<TVSavedVariable>> m_owned;
    std::map<std::string, TVSavedVariable*> m_saved;
};

TEST_F(PersonalityDialogTest, ShowsTheGameAsItIsWhenItOpens)
{
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Test results"));
    EXPECT_EQ(dialog.size(), QSize(187, 241));
    Set({{Line("HeadLine"), "4"}, {Line("FateLine"), "2"}});
    dialog.Refresh();
    // Not done: "---", every line "None" and disabled, whatever they hold.
    EXPECT_EQ(dialog.GuideList()->currentIndex(), 0);
    EXPECT_EQ(LineList(TVPersonalityLine::Head)->currentIndex(), 0);
    EXPECT_FALSE(LineList(TVPersonalityLine::Head)->isEnabled());

    // The game changes after the refresh; the dialog shows the change.
    Set({{"personality_test.player_personality_var", "2"}, {"personality_test.player_personality_testDone", "true"},
         {Line("LifeLine"), "0"}, {Line("HeartLine"), "7"}});
    // -2 is no index a combo box reports, so it would show that the callback never ran.
    int guide = -2;
    std::vector<int> lines;
    bool enabled = false;
    EXPECT_EQ(Run([&] {
                  guide = dialog.GuideList()->currentIndex();
                  for (auto line : {TVPersonalityLine::Head, TVPersonalityLine::Fate, TVPersonalityLine::Life,
                                    TVPersonalityLine::Heart})
                      lines.push_back(LineList(line)->currentIndex());
                  enabled = LineList(TVPersonalityLine::Health)->isEnabled();
              }),
              QDialog::Rejected);
    // The variable holds 2 and the list starts with "---" for -1, so the place is 2 + 1 = 3.
    EXPECT_EQ(guide, 3);
    // A line's place is its value less one: head 4 gives 3 and fate 2 gives 1. Life 0 and heart 7
    // have no entry and give -1.
    EXPECT_EQ(lines, (std::vector<int>{3, 1, -1, -1}));
    EXPECT_TRUE(enabled);
}

TEST_F(PersonalityDialogTest, OkWritesTheChosenResultAndTheCloseBoxNothing)
{
    Values before = State();
    // The user picks Fire and a tiny head line, then closes the window.
    Run([&] {
        Pick(dialog.GuideList(), 3);
        Pick(LineList(TVPersonalityLine::Head), 1);
    });
    EXPECT_EQ(State(), before);

    // And again, with OK.
    EXPECT_EQ(Run([&] {
                  EXPECT_EQ(dialog.GuideList()->currentIndex(), 0) << "the close box's choice is gone";
                  Pick(dialog.GuideList(), 3);
                  EXPECT_TRUE(LineList(TVPersonalityLine::Head)->isEnabled());
                  Pick(LineList(TVPersonalityLine::Head), 1);
                  dialog.OkButton()->click();
              }),
              QDialog::Accepted);
    // Guide place 3 is stored as 2 and head place 1 as 2. The five lines left on "None", place 0,
    // are stored as 1.
    Values after = before;
    after["personality_test.player_personality_var"] = "2";
    after["personality_test.player_personality_testDone"] = "true";
    after["sound.personality_done"] = "true";
    for (const char* name : {"FateLine", "LifeLine", "OffspringLine", "HeartLine", "HealthLine"})
        after[Line(name)] = "1";
    after[Line("HeadLine")] = "2";
    EXPECT_EQ(State(), after);

    // "---" in the list: the lines go to "None", disabled; a guide again
    // enables them. OK with "---" writes no line and empties the lists.
    Run([&] {
        Pick(dialog.GuideList(), 0);
        EXPECT_FALSE(LineList(TVPersonalityLine::Fate)->isEnabled());
        EXPECT_EQ(LineList(TVPersonalityLine::Head)->currentIndex(), 0);
        Pick(dialog.GuideList(), 1);
        EXPECT_TRUE(LineList(TVPersonalityLine::Fate)->isEnabled());
        Pick(dialog.GuideList(), 0);
        dialog.OkButton()->click();
    });
    // `after` still holds the line values of the first OK, so the comparison also proves that this
    // OK left them alone.
    after["personality_test.player_personality_var"] = "-1";
    after["personality_test.player_personality_testDone"] = "false";
    after["sound.personality_done"] = "false";
    EXPECT_EQ(State(), after);
    EXPECT_EQ(LineList(TVPersonalityLine::Life)->currentIndex(), -1);
    EXPECT_FALSE(LineList(TVPersonalityLine::Life)->isEnabled());
}

// Guide 5, head 9 and fate 0 have no entry. Health goes from 3 to place 4, stored as 5, and must
// be the one difference after OK.
TEST_F(PersonalityDialogTest, StoredValuesNoEntryStandsForAreKept)
{
    Set({{"personality_test.player_personality_var", "5"},
         {"personality_test.player_personality_testDone", "true"},
         {Line("HeadLine"), "9"},
         {Line("FateLine"), "0"},
         {Line("HealthLine"), "3"}});
    Values before = State();
    Run([&] {
        EXPECT_EQ(dialog.GuideList()->currentIndex(), -1);
        EXPECT_EQ(LineList(TVPersonalityLine::Head)->currentIndex(), -1);
        Pick(LineList(TVPersonalityLine::Health), 4);
        dialog.OkButton()->click();
    });
    before[Line("HealthLine")] = "5";
    EXPECT_EQ(State(), before);
}

}  // namespace
}  // namespace vt
