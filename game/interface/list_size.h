#pragma once
// The size of a list that a behaviour's property lines give (".size"
// members, "m_numModifier"): the game's files say how many entries to read,
// and nothing else bounds it, so one limit holds for every such list.

#include <cstdint>
#include <string_view>

namespace vt {

class TVAIObject;

// Far above the longest list the game's interface lines hold.
inline constexpr std::uint32_t kMaxMemberListSize = 256;

// The member's integer value; missing, empty or negative gives 0; above
// kMaxMemberListSize it is logged (behaviour and member) and cut there.
std::uint32_t ReadListSize(const TVAIObject& behaviour, std::string_view member);

}  // namespace vt
