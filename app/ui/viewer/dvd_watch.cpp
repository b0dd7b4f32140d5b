/*
 * Follows one disc through successive mount tables as a two-state machine, present or missing.
 * While present, it is looked up by its mount point alone; while missing, the CD drives are
 * searched for its identity, and a match moves the root there.
 */
#include "app/ui/viewer/dvd_watch.h"

#include "platform/case_insensitive_path.h"

namespace vt {

namespace {

// The result points into `drives` and is valid only as long as that vector is unchanged.
const win::TVDrive* DiscAt(const std::vector<win::TVDrive>& drives, const std::filesystem::path& root)
{
    for (const win::TVDrive& drive : drives)
        if (drive.type == win::TVDriveType::CdRom && drive.root == root)
            return &drive;
    return nullptr;
}

}  // namespace

std::optional<TVDiscIdentity> DiscIdentityOnMachine(const win::TVDrive& drive)
{
    const auto data = FindPathCaseInsensitive(drive.root / "common" / "data" / "data.m4b");
    std::error_code ec;
    if (!data || !std::filesystem::is_regular_file(*data, ec))
        return std::nullopt;
    // The disc can vanish after the check above; the error code turns that into no identity
    // instead of an exception.
    const std::uintmax_t size = std::filesystem::file_size(*data, ec);
    if (ec)
        return std::nullopt;
    return TVDiscIdentity{win::VolumeLabel(drive), size};
}

TVDvdWatch::TVDvdWatch(std::filesystem::path dvdRoot, const std::vector<win::TVDrive>& drives,
                       TVDiscIdentityOf identityOf)
    : m_root(std::move(dvdRoot)), m_identityOf(std::move(identityOf))
{
    if (const win::TVDrive* disc = DiscAt(drives, m_root); disc != nullptr && m_identityOf)
        m_identity = m_identityOf(*disc);
}

TVDvdChange TVDvdWatch::OnMountTable(const std::vector<win::TVDrive>& drives)
{
    if (!m_missing) {
        if (DiscAt(drives, m_root) != nullptr)
            return TVDvdChange::None;
        m_missing = true;
        return TVDvdChange::Removed;
    }
    for (const win::TVDrive& drive : drives) {
        if (drive.type != win::TVDriveType::CdRom)
            continue;
        const std::optional<TVDiscIdentity> identity = m_identityOf ? m_identityOf(drive) : std::nullopt;
        if (!identity)
            continue;
        // Without a stored identity only the old folder counts, though the disc there must still
        // yield one. With one, a disc that left /media/DVD and returns at /media/DVD1 is
        // recognised.
        if (m_identity ? *identity == *m_identity : drive.root == m_root) {
            m_root = drive.root;
            m_missing = false;
            return TVDvdChange::Arrived;
        }
    }
    return TVDvdChange::None;
}

std::filesystem::path DvdRootOfDataFolder(const std::filesystem::path& dataFolder)
{
    std::filesystem::path folder = dataFolder;
    // For "/mnt/dvd/common/data/" this only drops the separator; two more parents then give
    // "/mnt/dvd".
    if (!folder.has_filename())
        folder = folder.parent_path();  // a trailing separator
    return folder.parent_path().parent_path();
}

}  // namespace vt
