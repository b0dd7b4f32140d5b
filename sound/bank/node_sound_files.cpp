/*
 * Keeps the sound manager's banks matched to the current node. RegisterSoundBanks fills the pack
 * entries once the archives are mounted; LoadSoundFile then turns them into a list of wanted bank
 * names, compares it with the loaded ones, and removes, rebinds or loads banks accordingly.
 * m_loaded runs parallel to the manager's banks, so the two must change together and in the same
 * order.
 */
#include "sound/bank/node_sound_files.h"

#include <algorithm>
#include <cstdio>

#include "core/file/archive_fs.h"
#include "core/file/game_strings.h"
#include "core/log.h"
#include "sound/sound_manager.h"

namespace vt {
namespace {

bool EndsWithIgnoreCase(std::string_view text, std::string_view ending)
{
    return text.size() >= ending.size() && EqualsIgnoreCaseAscii(text.substr(text.size() - ending.size()), ending);
}

}  // namespace

TVSoundBankLoader::TVSoundBankLoader(TVSoundManager& manager, const TM4BFileSystem& files)
    : m_manager(manager), m_files(files)
{
}

void TVSoundBankLoader::Clear()
{
    m_entries.clear();
    m_loaded.clear();
}

void TVSoundBankLoader::RegisterSoundBanks(bool shortDemo)
{
    if (const TM4BFolder* folder = m_files.FindFolder("/sound"))
        for (const TM4BItem* item = folder->FirstItem(); item != nullptr; item = item->Next())
            if (EndsWithIgnoreCase(item->Name(), ".snd"))
                m_manager.LoadProject(*item, "/sound/" + item->Name());
    if (!shortDemo)
        if (const TM4BFolder* folder = m_files.FindFolder("/sound/sequence"))
            for (const TM4BItem* item = folder->FirstItem(); item != nullptr; item = item->Next())
                m_manager.LoadSequence(*item, "/sound/sequence/" + item->Name());
    std::optional<TVStream> pack = m_files.OpenItem(kSoundPackPath);
    if (!pack) {
        TVLog::WarningLine("Sound pack index missing: " + std::string(kSoundPackPath));
        return;
    }
    // An index that cannot be read leaves the earlier entries as they are.
    if (auto entries = ReadSoundPack(*pack))
        m_entries = std::move(*entries);
}

std::string TVSoundBankLoader::NodeName(const TVNodeLocation& node)
{
    char name[32];
    std::snprintf(name, sizeof name, "w%u_z%02u_n%03u", static_cast<unsigned>(node.world),
                  static_cast<unsigned>(node.zone), static_cast<unsigned>(node.node));
    return name;
}

bool TVSoundBankLoader::Wanted(const TVSoundPackEntry& entry, std::string_view nodeName)
{
    const std::string_view name = entry.name;
    if (name == nodeName)
        return true;
    if (name.size() >= 3 && EqualsIgnoreCaseAscii(name.substr(0, 3), "seq"))
        return true;
    // On node w2_z03_n007 an entry "common" is wanted, while "w2_z03_n008" and an entry with an
    // empty name are not.
    return !name.empty() && name[0] != 'w' && name[0] != 'W';
}

void TVSoundBankLoader::LoadSoundFile(const TVNodeLocation& node)
{
    // Comes before the banks are rebound or loaded, so that the manager already has the new node
    // by then.
    m_manager.SetCurrentNode(node);
    const std::string nodeName = NodeName(node);
    std::vector<std::string> wanted;
    for (const TVSoundPackEntry& entry : m_entries)
        if (Wanted(entry, nodeName))
            for (const std::string& bank : entry.banks)
                if (std::find(wanted.begin(), wanted.end(), bank) == wanted.end())
                    wanted.push_back(bank);

    // Runs from the back so that a removal shifts only banks already handled. With a, b, c loaded
    // and a, c wanted, c is rebound as 2, b is removed as 1 and a is rebound as 0; c then has
    // index 1 in both lists.
    for (std::size_t i = m_loaded.size(); i-- > 0;) {
        if (std::find(wanted.begin(), wanted.end(), m_loaded[i]) == wanted.end()) {
            TVLog::WriteLine("Unloading sound file: " + m_loaded[i]);
            m_loaded.erase(m_loaded.begin() + static_cast<std::ptrdiff_t>(i));
            m_manager.RemoveBank(i);
        } else {
            m_manager.RebindBank(i);
        }
    }

    for (const std::string& name : wanted) {
        if (std::find(m_loaded.begin(), m_loaded.end(), name) != m_loaded.end())
            continue;
        std::string path = "/sound/data/" + name + ".sb0";
        // The path without a language wins; the language folder is tried when that item is absent.
        if (m_files.FindItem(path) == nullptr)
            path = "/sound/data/" + m_manager.Language() + "/" + name + ".sb0";
        if (m_files.FindItem(path) == nullptr)
            continue;
        TVLog::WriteLine("Loading sound file: " + name);
        // The name is recorded only on success, as a failed bank would put the indices out of
        // step. It is then tried again at the next node that wants it.
        if (m_manager.LoadBank(path))
            m_loaded.push_back(name);
    }
    m_manager.FadeOutStrays();
}

}  // namespace vt
