#pragma once
// The sound pack index ("/sound/data/gamesnd_vidi4.sp0"): for each node, and
// for global groups, the names of the SB0 banks it needs.
//
// Layout, from the item's start (version 0x100000 is the other layout of the
// same kind): u32 version; 52 unused bytes (48); u32 table offset T; u32
// unused; 36 unused bytes (28); u32 entry offset U; u32 entry count n; at
// T + U, n entries of {72-byte name; u32 list offset L; u32 bank count m};
// the m bank names of an entry at T + L, each {72-byte name; 4 unused bytes}.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/file/stream.h"

namespace vt {

inline constexpr std::uint32_t kSoundPackVersion100000 = 0x100000;

struct TVSoundPackEntry {
    std::string name;
    std::vector<std::string> banks;
};

// Every offset and count is checked against the item; a pack that does not
// fit is logged and gives nullopt.
std::optional<std::vector<TVSoundPackEntry>> ReadSoundPack(TVStream& stream);

}  // namespace vt
