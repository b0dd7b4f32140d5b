#pragma once
// The seeds of the targets whose first input byte selects what the rest is
// read as (a class, a kind of record, a file version): that byte, then the
// record.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vt::fuzz {

inline std::vector<std::byte> SelectedSeed(std::uint8_t selector, std::vector<std::byte> record)
{
    record.insert(record.begin(), std::byte{selector});
    return record;
}

}  // namespace vt::fuzz
