#pragma once
// Writes of the user's data go through a temporary file in the same folder,
// flushed and renamed over the old file, so a failed write never leaves a
// half-written savegame or settings file behind; the folder is flushed after
// the rename, so a write that succeeded survives a power loss.

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>

namespace vt {

// Returns false and fills `error` when the file could not be written; the old
// file, if any, is then untouched, unless the error says that the new one
// replaced it but its folder could not be flushed.
bool WriteFileAtomically(const std::filesystem::path& path, std::span<const std::byte> bytes,
                         std::string& error);

}  // namespace vt
