#pragma once
// What the four age tabs share without widgets: the way their state rules
// reach the loaded game's saved variables and the live game, the updating
// count that keeps control events from writing while a refresh moves
// controls, the view through which the rules see their tab (or nothing, when
// no tab exists), slider scales, and the steps every refresh-all takes before
// the age's own refreshes run.
//
// An age's rules are plain functions over its context (the slot table, the
// tab or nothing, the updating count). Game state is changed in one way: the
// saved cell's typed setter, then ApplyToGame into the live variable, whose
// change event tells the objects that watch it. "Set" below means the setter
// alone, "write" the setter followed at once by the apply. A slot the loaded
// game lacks reads as false or 0 and takes no write.
//
// Everything here runs on the GUI thread.

#include <bitset>
#include <cstdint>
#include <initializer_list>
#include <span>

#include "app/model/savegame/state_slot_table.h"

namespace vt {

// Held while a refresh moves controls from code; the guarded edits return at
// once while any hold is active. A count rather than a flag, so that a
// refresh run from inside another one does not end the outer one's hold.
class TVUpdatingCounter {
public:
    bool Held() const { return m_holds != 0; }
    int Holds() const { return m_holds; }

    class Scope {
    public:
        explicit Scope(TVUpdatingCounter& counter) : m_counter(counter) { ++m_counter.m_holds; }
        ~Scope() { --m_counter.m_holds; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        TVUpdatingCounter& m_counter;
    };

private:
    int m_holds = 0;
};

// A control of an age tab, numbered by the age's own control enumeration.
using TVControlId = std::uint16_t;

template <typename E>
constexpr TVControlId ControlId(E control)
{
    return static_cast<TVControlId>(control);
}

// What an age's rules see of its tab. The events follow the controls the
// rules were written for:
//   - a check box runs its handler whenever its checked state really
//     changes, from code as from the user;
//   - a choice list runs its handler only on the user's choice, never when
//     code selects an entry;
//   - a track bar and an up-down run their handlers whenever their position
//     really changes, from code as from the user; an up-down lets no value
//     outside its range through;
//   - a toggle button is disabled while it is checked, so a pressed button
//     cannot be pressed again until code releases it.
class TVStateTabView {
public:
    virtual ~TVStateTabView() = default;

    // Check boxes and toggle buttons.
    virtual bool Checked(TVControlId control) const = 0;
    virtual void SetChecked(TVControlId control, bool checked) = 0;
    // Choice lists: the entry, -1 for none. An index outside the entries
    // selects none.
    virtual int Index(TVControlId control) const = 0;
    virtual void SetIndex(TVControlId control, int index) = 0;
    // Track bars and up-downs. A position outside the range is shown at the
    // nearer end.
    virtual int Position(TVControlId control) const = 0;
    virtual void SetPosition(TVControlId control, int position) = 0;
    // Any control. Enabled answers what the rules asked for, whatever a
    // missing slot or a pressed toggle button make of it on screen.
    virtual bool Enabled(TVControlId control) const = 0;
    virtual void SetEnabled(TVControlId control, bool enabled) = 0;
    virtual void SetVisible(TVControlId control, bool visible) = 0;
    // A covered section: its cover panel shows when `show` is false, and
    // every other control of the section the other way.
    virtual void Uncover(TVControlId section, bool show) = 0;

    // Every control back to what it showed when it was built, without
    // running any handler; no control counts as missing its slot any more.
    virtual void ResetControls() = 0;
    // A control whose slot the loaded game lacks stays disabled, whatever
    // the rules ask, until it is cleared again.
    virtual void SetSlotMissing(TVControlId control, bool missing) = 0;
};

// The view's setters by an age's own control enumeration, for the rules'
// files to take in with a using-directive.
namespace tab_controls {
template <typename E>
void Check(TVStateTabView& tab, E control, bool checked)
{
    tab.SetChecked(ControlId(control), checked);
}
template <typename E>
void Choose(TVStateTabView& tab, E control, int index)
{
    tab.SetIndex(ControlId(control), index);
}
template <typename E>
void Move(TVStateTabView& tab, E control, int position)
{
    tab.SetPosition(ControlId(control), position);
}
template <typename E>
void Enable(TVStateTabView& tab, E control, bool enabled)
{
    tab.SetEnabled(ControlId(control), enabled);
}
}  // namespace tab_controls

// The slot that a control shows and edits.
struct TVControlSlot {
    TVControlId control;
    TVStateSlot slot;
};

// A track bar's scale between its positions and the f32 value it edits:
// value = (position - offset) / divisor.
struct TVTrackScale {
    int minimum = 0;
    int maximum = 0;
    int offset = 0;
    int divisor = 1;

    float ValueOf(int position) const;
    // The position that shows the value: Trunc(value * divisor + offset), or
    // the step above when the value is exactly what that step writes (the
    // product of a stored f32 falls just short of a whole step about half of
    // the time), limited to the range; a NaN shows the minimum. So every
    // value written by a position shows that position again.
    int PositionOf(float value) const;
};

// The index of a choice list for an entry number read from the file, -1
// when it cannot be one; the list shows none for an index it lacks.
int EntryIndexOf(std::uint32_t value);

// The per-age state of the rules: the loaded game's slots, the live tab or
// nothing, the updating count, and which missing slots were reported.
class TVStateTabContext {
public:
    explicit TVStateTabContext(StateSlotTable& table) : m_slots(table) {}
    TVStateTabContext(const TVStateTabContext&) = delete;
    TVStateTabContext& operator=(const TVStateTabContext&) = delete;

    StateSlotTable& Slots() const { return m_slots; }
    // The tab, nullptr when none exists: the rules then change variables only.
    TVStateTabView* Tab() const { return m_tab; }
    void SetTab(TVStateTabView* tab) { m_tab = tab; }
    TVUpdatingCounter& Updating() { return m_updating; }
    bool IsUpdating() const { return m_updating.Held(); }

    // Readers: false or 0 for a slot the loaded game lacks.
    bool GetBool(TVStateSlot slot) const { return m_slots.GetBool(slot); }
    std::uint8_t GetU8(TVStateSlot slot) const { return m_slots.GetU8(slot); }
    std::uint32_t GetU32(TVStateSlot slot) const { return m_slots.GetU32(slot); }
    float GetF32(TVStateSlot slot) const { return m_slots.GetF32(slot); }

    // The saved cell's setter alone.
    void SetBool(TVStateSlot slot, bool value);
    void SetU8(TVStateSlot slot, std::uint8_t value);
    void SetU32(TVStateSlot slot, std::uint32_t value);
    void SetF32(TVStateSlot slot, float value);
    // The saved value into the live game.
    void Apply(TVStateSlot slot);
    // Setter, then apply.
    void WriteBool(TVStateSlot slot, bool value) { m_slots.SetBool(slot, value); }
    void WriteU8(TVStateSlot slot, std::uint8_t value) { m_slots.SetU8(slot, value); }
    void WriteU32(TVStateSlot slot, std::uint32_t value) { m_slots.SetU32(slot, value); }
    void WriteF32(TVStateSlot slot, float value) { m_slots.SetF32(slot, value); }

    // The steps every refresh-all takes before it covers its sections and runs
    // its refreshes: the tab's controls go back to their built state, so what
    // the refreshes' control events write depends on the loaded game alone and
    // never on what the previous game left in the controls; and every listed
    // control whose slot the loaded game lacks is disabled, each such slot
    // logged once for this game. Nothing without a tab.
    void BeginRefreshAll(std::initializer_list<std::span<const TVControlSlot>> shown);

private:
    StateSlotTable& m_slots;
    TVStateTabView* m_tab = nullptr;
    TVUpdatingCounter m_updating;
    std::bitset<kStateSlotCount> m_reported;
};

}  // namespace vt
