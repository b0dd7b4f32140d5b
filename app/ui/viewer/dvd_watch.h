#pragma once
// The game DVD leaving and coming back, told from the mount table: the DVD's
// volume is gone from it (removal), or is mounted again and holds the game
// (arrival). Other volumes never matter. Without Qt; the program feeds it the
// mount table each time the kernel reports a change of it.

#include <filesystem>
#include <functional>
#include <vector>

#include "platform/win/drives.h"

namespace vt {

enum class TVDvdChange { None, Removed, Arrived };

class TVDvdWatch {
public:
    // `dvdRoot`: the mount point of the DVD the program plays from.
    // `holdsGame`: whether that drive holds the game's data again.
    TVDvdWatch(std::filesystem::path dvdRoot, std::function<bool()> holdsGame)
        : m_root(std::move(dvdRoot)), m_holdsGame(std::move(holdsGame))
    {
    }

    // The mount table after a change. Removed only while the DVD was there,
    // Arrived only while it was missing.
    TVDvdChange OnMountTable(const std::vector<win::TVDrive>& drives);
    bool Missing() const { return m_missing; }
    const std::filesystem::path& Root() const { return m_root; }

private:
    bool Mounted(const std::vector<win::TVDrive>& drives) const;

    std::filesystem::path m_root;
    std::function<bool()> m_holdsGame;
    bool m_missing = false;
};

// The mount point of the DVD whose game data lies in `dataFolder`
// ("<root>/common/data").
std::filesystem::path DvdRootOfDataFolder(const std::filesystem::path& dataFolder);

}  // namespace vt
