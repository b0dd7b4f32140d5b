#pragma once
// The table of an `.m4b` archive as its bytes lay it out: the folders and
// the items (name, offset, size), nothing mounted. The file system reads a
// table in full with ReadArchiveTable before it touches its tree, so a
// truncated or lying table changes nothing; a test or a fuzz target needs
// the bytes alone.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/file/edition.h"

namespace vt {

class TVStream;

// How an archive lays out its table: folder tables behind a signature, or
// the short demo's flat tables without one.
enum class TVArchiveTable : std::uint8_t { Folders, Flat };

// The table kind of an edition's archives.
constexpr TVArchiveTable ArchiveTableOf(TVEdition edition)
{
    return edition == TVEdition::ShortDemo ? TVArchiveTable::Flat : TVArchiveTable::Folders;
}

// Deeper nesting of folder records is refused as a bad table.
inline constexpr std::size_t kMaxArchiveFolderDepth = 1024;

struct TM4BTable {
    // Folders [0] and [1] stand for the folder the archive is mounted at and
    // the root of the tree; every other folder comes after its parent.
    static constexpr std::uint32_t kMountFolder = 0;
    static constexpr std::uint32_t kRoot = 1;

    struct Folder {
        std::uint32_t parent = kMountFolder;
        std::string name;
    };
    struct Item {
        std::uint32_t folder = kMountFolder;
        std::string name;
        // From the start of the archive; the item lies inside it.
        std::uint64_t offset = 0;
        std::uint64_t size = 0;
    };

    std::vector<Folder> folders{{kMountFolder, {}}, {kRoot, {}}};
    std::vector<Item> items;
};

// Reads the table of the archive whose bytes the stream holds, from its
// start. Nullopt when a folder-table archive lacks its signature; a table
// that is cut short, holds a count its bytes cannot hold, nests deeper than
// kMaxArchiveFolderDepth or names an item beyond the archive's end is a
// TVStreamError.
std::optional<TM4BTable> ReadArchiveTable(TVStream& stream, TVArchiveTable kind);

}  // namespace vt
