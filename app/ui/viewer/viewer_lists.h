#pragma once
// What the viewer tab's world, zone and node lists show: the sub-folders of
// "/global" in the mounted archives, each entry carrying its folder name
// ("w1", "z03", "n060") and showing a display name from the program's string
// table, or the node number. Without Qt, so that the rules are tested alone.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/file/archive_fs.h"

namespace vt {

class TM4BFileSystem;

// The program's names of worlds (id world x 100) and zones (world x 100 +
// zone); nullopt for an id without one.
std::optional<std::string_view> ViewerStringText(int id);

// The nodes the node list never offers (they exist only as parts of others).
bool IsExcludedNode(int world, int zone, int node);

// The number in the last `count` characters of a folder name ("z03" and 2
// give 3); nullopt when the name is shorter or those are not all digits.
std::optional<int> TrailingNumber(std::string_view name, std::size_t count);

struct TVViewerListEntry {
    std::string folder;  // the archive folder name
    std::string text;    // what the list shows
    bool operator==(const TVViewerListEntry&) const = default;
};

// Every sub-folder of "/global", in the archive's folder order; none when
// "/global" is missing.
std::vector<TVViewerListEntry> WorldListEntries(const TM4BFileSystem& files);
// The zones of a world folder. The short demo (archive table mode 2) has no
// zone 103.
std::vector<TVViewerListEntry> ZoneListEntries(const TM4BFileSystem& files, std::string_view worldFolder,
                                               TVArchiveTable table);
// The nodes of a zone folder, without the excluded ones, shown by number.
std::vector<TVViewerListEntry> NodeListEntries(const TM4BFileSystem& files, std::string_view worldFolder,
                                               std::string_view zoneFolder);

// The node list's text of a folder name: the name without its letters n,
// as a number without leading zeros ("n060" shows "60"); a name that is no
// number then is shown as it is without them.
std::string NodeDisplayText(std::string_view folder);

}  // namespace vt
