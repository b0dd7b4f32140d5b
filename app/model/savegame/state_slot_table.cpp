/*
 * Maps a (group, name) pair to its slot number and keeps a saved-variable pointer for each slot.
 * Slot numbers follow the order of kStateSlotNames; a separate index, sorted at compile time,
 * serves the binary search. Binding goes through that lookup, and the queries at the end tell
 * filled slots from null ones. The pointers are not owned, so a bound variable must outlive its
 * use here.
 */
#include "app/model/savegame/state_slot_table.h"

#include <algorithm>
#include <numeric>

namespace vt {

namespace {

constexpr bool SlotLess(const TVStateSlotName& a, const TVStateSlotName& b)
{
    // Names decide only within equal groups, which keeps a group's slots side by side in the
    // index; GroupCount depends on that.
    return a.group != b.group ? a.group < b.group : a.name < b.name;
}

// The slots ordered by (group, name), made by the compiler, for the lookups of
// names read from a file.
constexpr auto kSortedSlots = [] {
    std::array<std::uint16_t, kStateSlotCount> order{};
    std::iota(order.begin(), order.end(), std::uint16_t{0});
    std::sort(order.begin(), order.end(),
              [](std::uint16_t a, std::uint16_t b) { return SlotLess(kStateSlotNames[a], kStateSlotNames[b]); });
    return order;
}();

constexpr bool NoSlotTwice()
{
    // Sorting makes equal pairs neighbours, so comparing each entry with the one before it finds a
    // duplicate.
    for (std::size_t i = 1; i < kSortedSlots.size(); ++i) {
        const TVStateSlotName& a = kStateSlotNames[kSortedSlots[i - 1]];
        const TVStateSlotName& b = kStateSlotNames[kSortedSlots[i]];
        if (a.group == b.group && a.name == b.name)
            return false;
    }
    return true;
}

constexpr std::size_t GroupCount()
{
    std::size_t n = 0;
    // Counts a group at its first entry: groups a, a, b give 2.
    for (std::size_t i = 0; i < kSortedSlots.size(); ++i)
        if (i == 0 || kStateSlotNames[kSortedSlots[i - 1]].group != kStateSlotNames[kSortedSlots[i]].group)
            ++n;
    return n;
}

static_assert(NoSlotTwice(), "a game-state variable is listed twice");
static_assert(kStateSlotCount == 677 && GroupCount() == 61, "the list holds 677 variables of 61 groups");

}  // namespace

std::optional<TVStateSlot> FindStateSlot(std::string_view group, std::string_view name)
{
    const TVStateSlotName key{group, name};
    auto it = std::lower_bound(kSortedSlots.begin(), kSortedSlots.end(), key,
                               [](std::uint16_t slot, const TVStateSlotName& k) {
                                   return SlotLess(kStateSlotNames[slot], k);
                               });
    // lower_bound gives the first slot not less than the key, which can be the end or a greater
    // name, so equality is tested here.
    if (it == kSortedSlots.end() || kStateSlotNames[*it].group != group || kStateSlotNames[*it].name != name)
        return std::nullopt;
    return TVStateSlot(*it);
}

std::string StateSlotFullName(TVStateSlot slot)
{
    const TVStateSlotName& n = StateSlotName(slot);
    std::string full(n.group);
    full += '.';
    full += n.name;
    return full;
}

bool StateSlotTable::BindStateVariable(TVSavedVariable& variable, std::string_view group, std::string_view name)
{
    const std::optional<TVStateSlot> slot = FindStateSlot(group, name);
    if (!slot)
        return false;
    // Binding the same slot again replaces the earlier pointer.
    m_slots[static_cast<std::size_t>(*slot)] = &variable;
    return true;
}

std::size_t StateSlotTable::BoundCount() const
{
    return static_cast<std::size_t>(std::count_if(m_slots.begin(), m_slots.end(), [](auto* v) { return v != nullptr; }));
}

std::vector<TVStateSlot> StateSlotTable::UnboundSlots() const
{
    std::vector<TVStateSlot> unbound;
    for (std::size_t i = 0; i < m_slots.size(); ++i)
        if (!m_slots[i])
            unbound.push_back(TVStateSlot(static_cast<std::uint16_t>(i)));
    return unbound;
}

}  // namespace vt
