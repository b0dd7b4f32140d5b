#pragma once
// The table of game-state slots: one slot per game-state variable that the
// editor's code reads or changes (the state rules behind the age tabs, the
// rules around a save, the music player, the world routes, the node loader's
// state rules). A slot refers to the loaded game's saved variable of that
// group and name, or to nothing; the table is filled while a savegame is read
// and emptied when the game is cleared. It never owns what it refers to.
//
// Slots are named where they are used, checked when the program is built:
//   table.GetBool(StateSlot("zazuvur_general", "bridge_at200"))
// StateSlot is evaluated by the compiler; a name that the list does not hold
// does not compile. The list itself is state_slots.inc.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/model/savegame/state_binding.h"
#include "core/math/math_vector.h"

namespace vt {

struct TVStateSlotName {
    std::string_view group;
    std::string_view name;
};

inline constexpr TVStateSlotName kStateSlotNames[] = {
#include "app/model/savegame/state_slots.inc"
};
inline constexpr std::size_t kStateSlotCount = std::size(kStateSlotNames);

// A slot's number: its place in the list.
enum class TVStateSlot : std::uint16_t {};

// The slot of the group and name, compared exactly (case counts).
consteval TVStateSlot StateSlot(std::string_view group, std::string_view name)
{
    for (std::size_t i = 0; i < kStateSlotCount; ++i)
        if (kStateSlotNames[i].group == group && kStateSlotNames[i].name == name)
            return TVStateSlot(static_cast<std::uint16_t>(i));
    throw "no such game-state slot";  // reached only for a name the list lacks: a build error
}

// The same at run time; nothing for a name the list lacks.
std::optional<TVStateSlot> FindStateSlot(std::string_view group, std::string_view name);
constexpr const TVStateSlotName& StateSlotName(TVStateSlot slot)
{
    return kStateSlotNames[static_cast<std::size_t>(slot)];
}
// "group.name".
std::string StateSlotFullName(TVStateSlot slot);

class StateSlotTable {
public:
    StateSlotTable() { m_slots.fill(nullptr); }
    StateSlotTable(const StateSlotTable&) = delete;
    StateSlotTable& operator=(const StateSlotTable&) = delete;

    // The slot of that group and name := the variable; false, and nothing
    // changes, when the table has no such slot. A name bound twice keeps the
    // later variable.
    bool BindStateVariable(TVSavedVariable& variable, std::string_view group, std::string_view name);
    // Every slot := nothing.
    void ResetStateVariables() { m_slots.fill(nullptr); }

    TVSavedVariable* Variable(TVStateSlot slot) const { return m_slots[static_cast<std::size_t>(slot)]; }
    TVValue* Cell(TVStateSlot slot) const
    {
        TVSavedVariable* v = Variable(slot);
        return v ? &v->Value() : nullptr;
    }
    std::size_t BoundCount() const;
    // The slots that hold nothing, in list order.
    std::vector<TVStateSlot> UnboundSlots() const;

    // Readers: 0, false, "" or no vector for an empty slot.
    bool GetBool(TVStateSlot slot) const { return GetBoolValue(Cell(slot)); }
    std::uint8_t GetU8(TVStateSlot slot) const { return GetU8Value(Cell(slot)); }
    std::int8_t GetS8(TVStateSlot slot) const { return GetS8Value(Cell(slot)); }
    std::uint16_t GetU16(TVStateSlot slot) const { return GetU16Value(Cell(slot)); }
    std::int16_t GetS16(TVStateSlot slot) const { return GetS16Value(Cell(slot)); }
    std::uint32_t GetU32(TVStateSlot slot) const { return GetU32Value(Cell(slot)); }
    std::int32_t GetS32(TVStateSlot slot) const { return GetS32Value(Cell(slot)); }
    float GetF32(TVStateSlot slot) const { return GetF32Value(Cell(slot)); }
    std::string GetString(TVStateSlot slot) const { return GetStringValue(Cell(slot)); }
    std::optional<Vector3> GetVector3(TVStateSlot slot) const { return GetVector3Value(Cell(slot)); }

    // Writers of game state: the saved cell's setter (its change event fires
    // only on a real change), then ApplyToGame, so the value lands in the saved
    // game and in the live game at once. False for an empty slot.
    bool SetBool(TVStateSlot slot, bool value) { return Write(slot, [&](TVValue& c) { c.SetBool(value); }); }
    bool SetU8(TVStateSlot slot, std::uint8_t value) { return Write(slot, [&](TVValue& c) { c.SetU8(value); }); }
    bool SetS8(TVStateSlot slot, std::int8_t value) { return Write(slot, [&](TVValue& c) { c.SetS8(value); }); }
    bool SetU16(TVStateSlot slot, std::uint16_t value) { return Write(slot, [&](TVValue& c) { c.SetU16(value); }); }
    bool SetS16(TVStateSlot slot, std::int16_t value) { return Write(slot, [&](TVValue& c) { c.SetS16(value); }); }
    bool SetU32(TVStateSlot slot, std::uint32_t value) { return Write(slot, [&](TVValue& c) { c.SetU32(value); }); }
    bool SetS32(TVStateSlot slot, std::int32_t value) { return Write(slot, [&](TVValue& c) { c.SetS32(value); }); }
    bool SetF32(TVStateSlot slot, float value) { return Write(slot, [&](TVValue& c) { c.SetF32(value); }); }
    bool SetString(TVStateSlot slot, std::string_view value)
    {
        return Write(slot, [&](TVValue& c) { c.SetString(value); });
    }
    bool SetVector3(TVStateSlot slot, const Vector3& value)
    {
        return Write(slot, [&](TVValue& c) { c.SetVector3(value); });
    }

private:
    template <typename Setter>
    bool Write(TVStateSlot slot, Setter&& set)
    {
        TVSavedVariable* v = Variable(slot);
        if (!v)
            return false;
        set(v->Value());
        v->ApplyToGame();
        return true;
    }

    std::array<TVSavedVariable*, kStateSlotCount> m_slots;
};

}  // namespace vt
