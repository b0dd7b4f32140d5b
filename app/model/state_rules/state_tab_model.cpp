/*
 * Converts slider positions to stored floats and back, and gives an age's rules their way to the
 * saved variables and the live game. The setters change the saved cell alone and Apply then
 * carries it into the live variable; for a slot the game lacks, both do nothing. BeginRefreshAll
 * has to run before the age's own refreshes, because it resets the controls they then fill.
 */
#include "app/model/state_rules/state_tab_model.h"

#include <cmath>
#include <limits>
#include <string>

#include "core/log.h"

namespace vt {

float TVTrackScale::ValueOf(int position) const
{
    return static_cast<float>(static_cast<double>(position - offset) / divisor);
}

int TVTrackScale::PositionOf(float value) const
{
    if (std::isnan(value))
        return minimum;
    const double scaled = static_cast<double>(value) * divisor + offset;
    // Testing the ends first also keeps infinities and huge values away from the cast to int.
    if (scaled <= minimum)
        return minimum;
    if (scaled >= maximum)
        return maximum;
    int position = static_cast<int>(std::trunc(scaled));
    // A step's float can lie just below the step: with divisor 10 and offset 0, 0.7f scales to
    // about 6.9999999 and truncates to 6, but ValueOf(7) gives 0.7f again, so the result is 7.
    if (position < maximum && ValueOf(position + 1) == value)
        ++position;
    return position < minimum ? minimum : position;
}

int EntryIndexOf(std::uint32_t value)
{
    return value <= static_cast<std::uint32_t>(std::numeric_limits<int>::max()) ? static_cast<int>(value) : -1;
}

void TVStateTabContext::SetBool(TVStateSlot slot, bool value)
{
    if (TVValue* cell = m_slots.Cell(slot))
        cell->SetBool(value);
}

void TVStateTabContext::SetU8(TVStateSlot slot, std::uint8_t value)
{
    if (TVValue* cell = m_slots.Cell(slot))
        cell->SetU8(value);
}

void TVStateTabContext::SetU32(TVStateSlot slot, std::uint32_t value)
{
    if (TVValue* cell = m_slots.Cell(slot))
        cell->SetU32(value);
}

void TVStateTabContext::SetF32(TVStateSlot slot, float value)
{
    if (TVValue* cell = m_slots.Cell(slot))
        cell->SetF32(value);
}

void TVStateTabContext::Apply(TVStateSlot slot)
{
    if (TVSavedVariable* variable = m_slots.Variable(slot))
        variable->ApplyToGame();
}

void TVStateTabContext::BeginRefreshAll(std::initializer_list<std::span<const TVControlSlot>> shown)
{
    if (!m_tab)
        return;
    m_tab->ResetControls();
    // Cleared here so that the next loaded game logs its own missing slots.
    m_reported.reset();
    for (std::span<const TVControlSlot> list : shown) {
        for (const TVControlSlot& entry : list) {
            if (m_slots.Variable(entry.slot))
                continue;
            // The reset cleared every mark, so a control with several slots
            // stays marked when any of them is missing.
            m_tab->SetSlotMissing(entry.control, true);
            const auto index = static_cast<std::size_t>(entry.slot);
            if (!m_reported[index]) {
                m_reported[index] = true;
                TVLog::WarningLine("The game has no state variable global.state." + StateSlotFullName(entry.slot) +
                                   "; its control stays disabled.");
            }
        }
    }
}

}  // namespace vt
