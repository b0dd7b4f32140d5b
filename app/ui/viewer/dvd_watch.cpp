#include "app/ui/viewer/dvd_watch.h"

namespace vt {

bool TVDvdWatch::Mounted(const std::vector<win::TVDrive>& drives) const
{
    for (const win::TVDrive& drive : drives)
        if (drive.type == win::TVDriveType::CdRom && drive.root == m_root)
            return true;
    return false;
}

TVDvdChange TVDvdWatch::OnMountTable(const std::vector<win::TVDrive>& drives)
{
    const bool mounted = Mounted(drives);
    if (!m_missing && !mounted) {
        m_missing = true;
        return TVDvdChange::Removed;
    }
    if (m_missing && mounted && (!m_holdsGame || m_holdsGame())) {
        m_missing = false;
        return TVDvdChange::Arrived;
    }
    return TVDvdChange::None;
}

std::filesystem::path DvdRootOfDataFolder(const std::filesystem::path& dataFolder)
{
    std::filesystem::path folder = dataFolder;
    if (!folder.has_filename())
        folder = folder.parent_path();  // a trailing separator
    return folder.parent_path().parent_path();
}

}  // namespace vt
