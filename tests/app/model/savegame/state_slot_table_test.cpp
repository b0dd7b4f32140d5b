/*
 * Checks the fixed list of state slots and the table that points each slot at a saved variable.
 * Names are turned into slots at compile time or at run time, and both ways have to agree. Binding
 * puts a saved variable into its slot; reads and writes by slot then go through that variable, and
 * a write is passed on to the live variable tied to it. The table does not own what it points at,
 * so each test keeps its saved variables alive itself.
 */
#include "app/model/savegame/state_slot_table.h"

#include <gtest/gtest.h>

#include <set>

#include "core/object/state_variable.h"

namespace vt {
namespace {

std::unique_ptr<TVSavedVariable> Saved(std::string name, TVValueKind kind)
{
    return std::make_unique<TVSavedVariable>(std::move(name), std::make_unique<TVValue>(kind));
}

TEST(StateSlotTableTest, TheListNamesEveryGroupAndVariableOnce)
{
    // Sets drop duplicates, so as many full names as slots means that no group and name pair is
    // listed twice.
    std::set<std::string_view> groups;
    std::set<std::string> full;
    for (const TVStateSlotName& n : kStateSlotNames) {
        groups.insert(n.group);
        full.insert(std::string(n.group) + "." + std::string(n.name));
    }
    EXPECT_EQ(kStateSlotCount, 677u);
    EXPECT_EQ(groups.size(), 61u);
    EXPECT_EQ(full.size(), 677u);

    // Compile-time and run-time lookups agree, for every slot.
    constexpr TVStateSlot bridge = StateSlot("zazuvur_general", "bridge_at200");
    EXPECT_EQ(StateSlotFullName(bridge), "zazuvur_general.bridge_at200");
    for (std::size_t i = 0; i < kStateSlotCount; ++i) {
        const std::optional<TVStateSlot> found = FindStateSlot(kStateSlotNames[i].group, kStateSlotNames[i].name);
        ASSERT_TRUE(found) << i;
        EXPECT_EQ(static_cast<std::size_t>(*found), i);
    }
}

TEST(StateSlotTableTest, BindsExactNamesOnly)
{
    StateSlotTable table;
    auto bridge = Saved("bridge_at200", TVValueKind::Bool);
    auto upper = Saved("Bridge_at200", TVValueKind::Bool);
    auto unknown = Saved("not_listed", TVValueKind::Bool);
    struct Case {
        std::string_view group;
        TVSavedVariable* variable;
        bool bound;
    };
    // The first row binds and the rest must not disturb it, so one slot is bound after the loop.
    // The last row shows that the group is given without its "global.state." path.
    const Case cases[] = {
        {"zazuvur_general", bridge.get(), true},
        {"zazuvur_general", upper.get(), false},  // case counts
        {"Zazuvur_general", bridge.get(), false},
        {"game", unknown.get(), false},  // a listed group, not a listed name
        {"global.state.zazuvur_general", bridge.get(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(table.BindStateVariable(*c.variable, c.group, c.variable->Name()), c.bound)
            << c.group << "." << c.variable->Name();
    EXPECT_EQ(table.Variable(StateSlot("zazuvur_general", "bridge_at200")), bridge.get());
    EXPECT_EQ(table.BoundCount(), 1u);

    // A name read twice keeps the later variable.
    auto later = Saved("bridge_at200", TVValueKind::Bool);
    table.BindStateVariable(*later, "zazuvur_general", "bridge_at200");
    // The slot now points at `later`; `bridge` is merely let go and still belongs to its
    // unique_ptr.
    EXPECT_EQ(table.Variable(StateSlot("zazuvur_general", "bridge_at200")), later.get());

    auto fromZip = Saved("from_zip", TVValueKind::Bool);
    table.BindStateVariable(*fromZip, "zip", "from_zip");
    table.ResetStateVariables();
    EXPECT_EQ(table.BoundCount(), 0u);
    EXPECT_EQ(table.Variable(StateSlot("zip", "from_zip")), nullptr);
    EXPECT_EQ(table.UnboundSlots().size(), kStateSlotCount);
}

TEST(StateSlotTableTest, WritersChangeTheSavedAndTheLiveGame)
{
    TVEventRegistry events;
    TVStateVariable live(events);
    TVValue& liveCell = live.CreateValue(TVValueKind::S32);
    int liveChanges = 0;
    struct Counter {
        int* n;
        void Changed(TVValue*) { ++*n; }
    } counter{&liveChanges};
    liveCell.AddChangeHandler<&Counter::Changed>(&counter);

    StateSlotTable table;
    constexpr TVStateSlot slot = StateSlot("rockship_puzzle", "rockship_level");
    auto saved = Saved("rockship_level", TVValueKind::S32);
    saved->BindLive(&live);
    table.BindStateVariable(*saved, "rockship_puzzle", "rockship_level");

    // One call changes the saved value and applies it to the live cell, which raises a single
    // change event there.
    EXPECT_TRUE(table.SetS32(slot, 3));
    EXPECT_EQ(saved->Value().GetS32(), 3);
    EXPECT_EQ(liveCell.GetS32(), 3);
    EXPECT_EQ(liveChanges, 1);
    EXPECT_TRUE(table.SetS32(slot, 3));  // the same value: no change event
    EXPECT_EQ(liveChanges, 1);

    // Writing the cell without applying changes only the saved game.
    table.Cell(slot)->SetS32(9);
    EXPECT_EQ(table.GetS32(slot), 9);
    EXPECT_EQ(liveCell.GetS32(), 3);

    // Empty slots read as zero and refuse writes.
    constexpr TVStateSlot empty = StateSlot("zip", "has_used_zip");
    EXPECT_FALSE(table.SetBool(empty, true));
    EXPECT_FALSE(table.GetBool(empty));
    EXPECT_EQ(table.GetString(empty), "");
    EXPECT_EQ(table.GetVector3(empty), std::nullopt);
    // `counter` is destroyed before `live`, so its handler must come off first.
    liveCell.RemoveChangeHandler<&Counter::Changed>(&counter);
}

}  // namespace
}  // namespace vt
