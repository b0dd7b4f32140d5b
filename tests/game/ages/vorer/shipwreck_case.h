#pragma once
// The shipwreck's nodes for behaviour tests, as bridge_case.h describes the
// bridges: each case names every member its class reads, an object member
// the node's object of the member's own name ("m_crate_hs[1]" names
// "m_crate_hs_1"), a member no step uses a spare object of its class. The
// four shared variables are the Vorer tab's (crate 0, balls 0, basket 0,
// elevator 0); the crate's key frames are u32 variables of their own, 10,
// 20, ... 50. Every rail starts halfway, every video has 60 frames.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tests/game/ages/vorer/bridge_case.h"

namespace vt::gametest::vorer {

inline constexpr std::string_view kCratePath = "global.state.shipwreck_puzzle.boxposition_state";
inline constexpr std::string_view kBallsPath = "global.state.shipwreck_puzzle.ballsbox_state";
inline constexpr std::string_view kBasketPath = "global.state.shipwreck_puzzle.elevator_ballsbox_state";
inline constexpr std::string_view kElevatorPath = "global.state.shipwreck_puzzle.bridge_state";
inline constexpr std::string_view kFirstVisitPath = "global.state.dozivaz_general.firstTime_w2_z01_n150";
inline constexpr std::uint32_t kShipwreckVideoFrames = 60;
inline constexpr float kRailStart = 0.5f;

// "global.state.shipwreck_keys.box_out_<i>", holding 10 * (i + 1).
std::string OutKeyFramePath(std::size_t index);

// The case of one class key, in its node ("w2_z01_n040" in 2/1/40;
// "w2_z01_tangage" in 2/1/170).
BehaviourCase ShipwreckCase(std::string_view key);
std::vector<std::string_view> ShipwreckKeys();

// Link nodes and hotspots: their enable flag; false for no such object.
bool EnabledOn(BehaviourTestBed& bed, std::string_view member);
// Panels: whether they are drawn; false for no such panel.
bool VisibleOn(BehaviourTestBed& bed, std::string_view member);

}  // namespace vt::gametest::vorer
