#pragma once
// The game's data sources, numbered as the installation numbers them. The one
// enumeration every layer speaks: the installation finds them, the archives
// read their tables by them, the node loader and the shell ask which runs.

#include <cstdint>

namespace vt {

// The DVD is played as the full edition; None: no source is selected.
enum class TVEdition : std::uint8_t { Full = 0, LongDemo = 1, ShortDemo = 2, Dvd = 4, None = 255 };

}  // namespace vt
