#pragma once
// What every fuzz target file provides besides LLVMFuzzerTestOneInput.

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace vt::fuzz {

// Well-formed inputs, made by the testkit writers.
std::vector<std::vector<std::byte>> Seeds();

}  // namespace vt::fuzz
