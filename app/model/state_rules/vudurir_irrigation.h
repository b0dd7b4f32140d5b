#pragma once
// What the numbers of Vudurir's irrigation mean, for the tab's water rules
// and for the node behaviours that show the devices: the same saved byte
// must mean the same machine position on both sides.

#include <cstdint>

namespace vt::vudurir_irrigation {

// Device 1 (the wheel of zone 02) and device 4 (the outlet of zone 05) are
// off or on.
inline constexpr std::uint8_t kDeviceStates = 2;

// Device 2's carriage: side * kCarriagePositions + position, the front side
// first, the positions left, centre, right.
inline constexpr std::uint8_t kCarriagePositions = 3;
inline constexpr std::uint8_t kCarriageSides = 2;
inline constexpr std::uint8_t kCarriageStates = kCarriagePositions * kCarriageSides;
inline constexpr std::uint8_t kCarriageLeft = 0;
inline constexpr std::uint8_t kCarriageCentre = 1;
inline constexpr std::uint8_t kCarriageRight = 2;
constexpr std::uint8_t CarriageSide(std::uint8_t carriage) { return carriage / kCarriagePositions; }
constexpr std::uint8_t CarriagePosition(std::uint8_t carriage) { return carriage % kCarriagePositions; }

// Device 2's block, which sets its traps and rope.
inline constexpr std::uint8_t kBlockStates = 3;

// Device 3's handle, which is also its cart's rail point.
inline constexpr std::uint8_t kHandlePositions = 3;

inline constexpr int kStreamCount = 9;

}  // namespace vt::vudurir_irrigation
