#pragma once
// TVSoundBankLoader decides which SB0 banks are loaded. When an edition's
// archives are mounted it loads the sound projects and sequences and reads
// the sound pack index; whenever a node is loaded it unloads the banks the new
// node does not need, binds the kept ones again and loads the missing ones.
//
// Main thread only.

#include <string>
#include <string_view>
#include <vector>

#include "core/services/sound_services.h"
#include "sound/bank/sound_pack.h"

namespace vt {

class TM4BFileSystem;
class TVSoundManager;

inline constexpr std::string_view kSoundPackPath = "/sound/data/gamesnd_vidi4.sp0";

class TVSoundBankLoader {
public:
    TVSoundBankLoader(TVSoundManager& manager, const TM4BFileSystem& files);

    // Edition switch: the pack entries and the loaded names go (the manager
    // clears its banks at the same time).
    void Clear();
    // After the edition's archives are mounted: every ".snd" item of
    // "/sound" as a project, every item of "/sound/sequence" as a sequence
    // (not in the short demo), then the pack index. A missing index is
    // logged as a warning: no node will have sound.
    void RegisterSoundBanks(bool shortDemo);
    // Before the node's objects are read: `node` becomes current, the banks
    // follow the pack entries wanted on it, and sounds without settings for
    // it fade out.
    void LoadSoundFile(const TVNodeLocation& node);

    const std::vector<TVSoundPackEntry>& PackEntries() const { return m_entries; }
    // Entry i names the manager's bank i.
    const std::vector<std::string>& LoadedFiles() const { return m_loaded; }

    // "w2_z03_n007".
    static std::string NodeName(const TVNodeLocation& node);
    // The entry named like the node, every entry whose name begins with
    // "seq" (any case), and every entry whose name does not begin with w or W.
    static bool Wanted(const TVSoundPackEntry& entry, std::string_view nodeName);

private:
    TVSoundManager& m_manager;
    const TM4BFileSystem& m_files;
    std::vector<TVSoundPackEntry> m_entries;
    std::vector<std::string> m_loaded;
};

}  // namespace vt
