#pragma once
// What the tests of the age rules share: the loaded game as the rules see it,
// and a runner for tables of rule cases (values before, an edit, the values
// after in the saved and the live game alike).

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "app/model/savegame/state_binding.h"
#include "app/model/savegame/state_slot_table.h"
#include "core/object/event.h"
#include "core/object/state_variable.h"
#include "core/object/value.h"
#include "testkit/state_groups_writer.h"

namespace vt::testing_model {

// Values by "group.name", as the values' texts.
using StateTexts = std::vector<std::pair<std::string, std::string>>;

// The loaded game as the rules see it: a saved variable in its slot for each
// of the age's variables, bound to a live game-state variable of the same
// type. Names ("group.name") in `lacking` are left out, as a file without
// them has it.
template <typename AgeContext>
class StateRulesGame {
public:
    using Context = AgeContext;

    explicit StateRulesGame(std::span<const testkit::StateVariable> variables,
                            const std::set<std::string>& lacking = {})
    {
        for (const testkit::StateVariable& variable : variables) {
            const std::string full = std::string(variable.group) + "." + std::string(variable.name);
            if (lacking.count(full))
                continue;
            const std::optional<TVValueKind> kind = ValueKindOfTypeCode(variable.typeCode);
            if (!kind) {
                ADD_FAILURE() << full << ": type code " << int{variable.typeCode} << " has no value kind";
                continue;
            }
            auto live = std::make_unique<TVStateVariable>(events);
            live->SetName(std::string(variable.name));
            live->CreateValue(*kind);
            auto saved =
                std::make_unique<TVSavedVariable>(std::string(variable.name), std::make_unique<TVValue>(*kind));
            saved->BindLive(live.get());
            EXPECT_TRUE(table.BindStateVariable(*saved, variable.group, variable.name)) << full;
            m_saved[full] = saved.get();
            m_live.push_back(std::move(live));
            m_owned.push_back(std::move(saved));
        }
    }
    // The slot table and the context hold pointers into the game.
    StateRulesGame(const StateRulesGame&) = delete;
    StateRulesGame& operator=(const StateRulesGame&) = delete;

    TVSavedVariable& Saved(const std::string& full) { return Find(full); }
    // Sets the saved and the live cell, as a loaded game has them.
    void Set(const std::string& full, std::string_view value)
    {
        Saved(full).Value().SetString(value);
        Saved(full).ApplyToGame();
    }
    std::string SavedText(const std::string& full) const { return Find(full).Value().GetString(); }
    std::string LiveText(const std::string& full) const { return Find(full).LiveVariable()->Value()->GetString(); }
    // Every saved value by name.
    std::map<std::string, std::string> Snapshot() const
    {
        std::map<std::string, std::string> all;
        for (const auto& [name, variable] : m_saved)
            all[name] = variable->Value().GetString();
        return all;
    }

    TVEventRegistry events;
    StateSlotTable table;
    Context rules{table};

private:
    TVSavedVariable& Find(const std::string& full) const { return *m_saved.at(full); }

    std::vector<std::unique_ptr<TVStateVariable>> m_live;
    std::vector<std::unique_ptr<TVSavedVariable>> m_owned;
    std::map<std::string, TVSavedVariable*> m_saved;
};

template <typename Context, typename Texts = StateTexts>
struct RuleCase {
    const char* what;
    Texts before;
    std::function<void(Context&)> action;
    Texts after;  // saved and live; everything not listed keeps its value
};

// How a table runs.
template <typename Game>
struct RuleRun {
    // Run once the values before are set, before the edit (caches the rules
    // load from the game).
    std::function<void(Game&)> prepare;
    // Every value `after` lists must differ from its value before: the table
    // says exactly what changes.
    bool listsExactlyTheChanges = false;
};

// Runs every case on a fresh game.
template <typename Game, typename Texts = StateTexts>
void RunCases(std::type_identity_t<std::span<const RuleCase<typename Game::Context, Texts>>> cases,
              const RuleRun<Game>& run = {})
{
    for (const RuleCase<typename Game::Context, Texts>& c : cases) {
        SCOPED_TRACE(c.what);
        Game game;
        for (const auto& [name, value] : c.before)
            game.Set(name, value);
        if (run.prepare)
            run.prepare(game);
        const std::map<std::string, std::string> before = game.Snapshot();
        std::map<std::string, std::string> expected = before;
        for (const auto& [name, value] : c.after) {
            if (run.listsExactlyTheChanges) {
                const auto was = before.find(name);
                EXPECT_TRUE(was == before.end() || was->second != value) << name << " is listed but keeps " << value;
            }
            expected[name] = value;
        }
        c.action(game.rules);
        for (const auto& [name, value] : expected) {
            EXPECT_EQ(game.SavedText(name), value) << name;
            EXPECT_EQ(game.LiveText(name), value) << name << " (live)";
        }
    }
}
template <typename Game, typename Texts = StateTexts>
void RunCases(std::initializer_list<RuleCase<typename Game::Context, Texts>> cases, const RuleRun<Game>& run = {})
{
    RunCases<Game, Texts>(std::span(cases.begin(), cases.size()), run);
}

}  // namespace vt::testing_model
