#pragma once
// The game DVD leaving and coming back, told from the mount table: the DVD's
// volume is gone from it (removal), or a volume that is the same disc is
// mounted again (arrival), wherever it is mounted: a desktop's automounter
// picks another folder (it adds a suffix) when the old one is still taken.
// A disc is known by its identity, its volume label and the game's files on
// it, never by its folder. Other volumes never matter. Without Qt; the
// program feeds it the mount table each time the kernel reports a change.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/win/drives.h"

namespace vt {

enum class TVDvdChange { None, Removed, Arrived };

// What makes one disc that disc: its volume label and the size of the game's
// data archive on it.
struct TVDiscIdentity {
    std::string label;
    std::uintmax_t dataSize = 0;
    friend bool operator==(const TVDiscIdentity&, const TVDiscIdentity&) = default;
};

// The identity of the disc in a CD/DVD drive; nothing when the drive holds no
// game data ("<root>/common/data/data.m4b").
using TVDiscIdentityOf = std::function<std::optional<TVDiscIdentity>(const win::TVDrive& drive)>;
// From the volume label the device manager gives and the files on the disc.
std::optional<TVDiscIdentity> DiscIdentityOnMachine(const win::TVDrive& drive);

class TVDvdWatch {
public:
    // `dvdRoot`: the mount point of the DVD the program plays from, in
    // `drives` now; its identity is taken from there.
    TVDvdWatch(std::filesystem::path dvdRoot, const std::vector<win::TVDrive>& drives, TVDiscIdentityOf identityOf);

    // The mount table after a change. Removed only while the DVD was there,
    // Arrived only while it was missing; after an arrival Root() is where the
    // disc is mounted now.
    TVDvdChange OnMountTable(const std::vector<win::TVDrive>& drives);
    bool Missing() const { return m_missing; }
    const std::filesystem::path& Root() const { return m_root; }

private:
    std::filesystem::path m_root;
    TVDiscIdentityOf m_identityOf;
    // Nothing when the disc could not be told at the start: then only its
    // folder brings it back.
    std::optional<TVDiscIdentity> m_identity;
    bool m_missing = false;
};

// The mount point of the DVD whose game data lies in `dataFolder`
// ("<root>/common/data").
std::filesystem::path DvdRootOfDataFolder(const std::filesystem::path& dataFolder);

}  // namespace vt
