#pragma once
// Which edition a copied installation holds, told from its data folder
// alone: no registry key names it. The short demo's archives have flat
// tables; the full edition and the long demo carry their own start template
// ("/common/save/full.m4s", "/common/save/long.m4s") and their own share of
// the video archives (eight against four).

#include <filesystem>
#include <optional>
#include <string>

#include "core/file/edition.h"

namespace vt {

struct TVEditionClue {
    std::optional<TVEdition> edition;  // nothing: the files do not tell
    std::string clue;                  // what told it, or why nothing did, for the log
};

TVEditionClue EditionHeldIn(const std::filesystem::path& dataFolder);

}  // namespace vt
