/*
 * Compile-time constants, each pairing a puzzle name with a variable name, so that both users
 * address a variable through the same key. They hold no values: the cache passes them to its
 * context's typed getters and writers, and the type is chosen there, not here. The strings must
 * match the saved names exactly.
 */
#pragma once
// The saved variables of Vudurir's irrigation and bathysphere, which both the
// water cache and the tab's procedures read and write.

#include <array>

#include "app/model/savegame/state_slot_table.h"
#include "app/model/state_rules/vudurir_water_cache.h"

namespace vt::vudurir_slots {

// irrigation_puzzle
inline constexpr TVStateSlot kDevice1 = StateSlot("irrigation_puzzle", "IrrigationDevice1State_var");
inline constexpr TVStateSlot kDevice2 = StateSlot("irrigation_puzzle", "IrrigationDevice2State_var");
inline constexpr TVStateSlot kDevice2Block = StateSlot("irrigation_puzzle", "IrrigationDevice2BlockState_var");
inline constexpr TVStateSlot kDevice3 = StateSlot("irrigation_puzzle", "IrrigationDevice3State_var");
inline constexpr TVStateSlot kDevice4 = StateSlot("irrigation_puzzle", "IrrigationDevice4State_var");
// The order carries meaning: stream n sits at index n - 1, so kStreams[6] is stream 7. Reordering
// entries would silently rewire the water rules.
inline constexpr std::array<TVStateSlot, TVVudurirWaterCache::kStreamCount> kStreams{
    StateSlot("irrigation_puzzle", "m_Ruisseau1State_var"), StateSlot("irrigation_puzzle", "m_Ruisseau2State_var"),
    StateSlot("irrigation_puzzle", "m_Ruisseau3State_var"), StateSlot("irrigation_puzzle", "m_Ruisseau4State_var"),
    StateSlot("irrigation_puzzle", "m_Ruisseau5State_var"), StateSlot("irrigation_puzzle", "m_Ruisseau6State_var"),
    StateSlot("irrigation_puzzle", "m_Ruisseau7State_var"), StateSlot("irrigation_puzzle", "m_Ruisseau8State_var"),
    StateSlot("irrigation_puzzle", "m_Ruisseau9State_var"),
};
// bathysphere_puzzle
inline constexpr TVStateSlot kBathysphere = StateSlot("bathysphere_puzzle", "bathysphere");
inline constexpr TVStateSlot kBathyDoor = StateSlot("bathysphere_puzzle", "bathydoor");
inline constexpr TVStateSlot kDrain = StateSlot("bathysphere_puzzle", "drain");
inline constexpr TVStateSlot kFilled = StateSlot("bathysphere_puzzle", "water_filled");
// Read and written as an 8-bit number; the other variables of this puzzle are bools.
inline constexpr TVStateSlot kWaterLevel = StateSlot("bathysphere_puzzle", "water_level");
// The cache reads this one to choose the highest water level and does not write it.
inline constexpr TVStateSlot kIrrigation = StateSlot("bathysphere_puzzle", "irrigation");

}  // namespace vt::vudurir_slots
