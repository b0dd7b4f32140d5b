#pragma once
// Game state for behaviour tests. Live game-state variables come from a table
// of (path, type, value) rows, made where the game keeps them: the global
// object "state", a child per group, the variable a child of its group, so
// "global.state.<group>.<name>" resolves as in the game. A tab binding then
// gives the editor's side: one saved variable per live variable, bound to it
// and to its state slot, behind the context the age tabs' rules take; a rule
// writes the saved cell and applies it to the live variable, as on a tab.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/model/savegame/state_binding.h"
#include "app/model/savegame/state_slot_table.h"
#include "core/math/math_vector.h"
#include "core/object/value.h"

namespace vt {
class TVEventRegistry;
class TVScene;
class TVStateVariable;
}  // namespace vt

namespace vt::gametest {

using StateInit = std::variant<bool, std::int64_t, double, std::string, Vector3, Vector2>;

struct StateRow {
    std::string path;  // "global.state.<group>.<name>"
    TVValueKind kind = TVValueKind::U32;
    StateInit value = std::int64_t{0};
    // The variable indexes something with this many entries: the robustness
    // table tries indices outside it.
    std::optional<std::int64_t> indexLimit = std::nullopt;
};

// Stores `value` in the cell by the cell's kind (numbers converted to it).
void SetCell(TVValue& cell, const StateInit& value);

// The variable at the row's path, made (with its group and the "state"
// object) when missing, its cell replaced by one of the row's kind holding
// the row's value. A path that does not begin "global.state." or lacks a
// group or a name fails the test and makes nothing.
TVStateVariable* AddStateVariable(TVScene& scene, const StateRow& row);
void AddStateVariables(TVScene& scene, std::span<const StateRow> rows);

// Every live variable below "global.state", group by group.
std::vector<TVStateVariable*> LiveStateVariables(const TVScene& scene);

// The editor's side of the live variables: saved copies bound to them and to
// their slots, over which a test makes the age rules' context
// (TVZazuvurContext z{binding.Slots()}). Variables made after the binding are
// not in it.
class StateTabBinding {
public:
    explicit StateTabBinding(TVScene& scene);
    StateTabBinding(const StateTabBinding&) = delete;
    StateTabBinding& operator=(const StateTabBinding&) = delete;

    StateSlotTable& Slots() { return m_slots; }
    // The saved variable of "global.state.<group>.<name>"; nullptr when the
    // binding has none.
    TVSavedVariable* Saved(std::string_view group, std::string_view name) const;

private:
    struct Entry {
        std::string group;
        std::unique_ptr<TVSavedVariable> variable;
    };
    std::vector<Entry> m_saved;
    StateSlotTable m_slots;
};

}  // namespace vt::gametest
