/*
 * Turns the text of a mount table into a list of drives, and finds the label of a drive's volume.
 * ReadDrives loads the table and hands it to ParseMountTable, which cuts each line into fields,
 * undoes the octal escapes, drops file systems that hold no drive and types the rest by file
 * system name. VolumeLabel works apart from this, matching a drive's device against the links in a
 * label folder.
 */
#include "platform/win/drives.h"

#include <array>

#include "platform/win/text_file.h"

namespace vt::win {

namespace {

// "\040" and its kin: the kernel escapes space, tab, newline and backslash.
std::string Unescape(std::string_view field)
{
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            const char a = field[i + 1], b = field[i + 2], c = field[i + 3];
            // The first digit stops at 3 so that the value fits one byte: "\040" gives 0*64 + 4*8
            // + 0 = 32, a space, and "\377" gives 255. Any other sequence is copied as it stands,
            // backslash included.
            if (a >= '0' && a <= '3' && b >= '0' && b <= '7' && c >= '0' && c <= '7') {
                out += static_cast<char>((a - '0') * 64 + (b - '0') * 8 + (c - '0'));
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

std::vector<std::string_view> Fields(std::string_view line)
{
    std::vector<std::string_view> fields;
    while (!line.empty()) {
        auto start = line.find_first_not_of(" \t");
        if (start == std::string_view::npos)
            break;
        line.remove_prefix(start);
        auto end = line.find_first_of(" \t");
        fields.push_back(line.substr(0, end));
        line.remove_prefix(end == std::string_view::npos ? line.size() : end);
    }
    return fields;
}

}  // namespace

TVDriveType DriveTypeOf(std::string_view fileSystem)
{
    if (fileSystem == "iso9660" || fileSystem == "udf")
        return TVDriveType::CdRom;
    static constexpr std::array<std::string_view, 11> remote{
        "nfs", "nfs4", "cifs", "smb3", "smbfs", "9p", "afs", "ceph", "glusterfs", "fuse.sshfs", "davfs"};
    // Whole names are compared, so "fuse.sshfs" is remote while a "fuse." type not listed here
    // ends up as Fixed.
    for (auto name : remote)
        if (fileSystem == name)
            return TVDriveType::Remote;
    if (fileSystem == "tmpfs" || fileSystem == "ramfs")
        return TVDriveType::RamDisk;
    return TVDriveType::Fixed;
}

bool IsDriveFileSystem(std::string_view fileSystem)
{
    static constexpr std::array<std::string_view, 23> kernel{
        "proc",       "sysfs",      "devtmpfs", "devpts",    "cgroup",   "cgroup2", "securityfs", "debugfs",
        "tracefs",    "pstore",     "bpf",      "mqueue",    "hugetlbfs", "configfs", "fusectl",  "autofs",
        "binfmt_misc", "efivarfs",  "rpc_pipefs", "nsfs",    "selinuxfs", "rootfs",  "fuse.portal"};
    for (auto name : kernel)
        if (fileSystem == name)
            return false;
    // A file system counts as a drive unless it is listed above, so an unknown disk format still
    // shows up.
    return !fileSystem.empty();
}

std::vector<TVDrive> ParseMountTable(std::string_view text)
{
    std::vector<TVDrive> drives;
    while (!text.empty()) {
        auto end = text.find('\n');
        auto fields = Fields(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (fields.size() < 3)
            continue;
        // Unescaping has to come after the split: a mount point with an escaped space would
        // otherwise fall apart into two fields.
        std::string root = Unescape(fields[1]);
        std::string fileSystem = Unescape(fields[2]);
        if (root.empty() || root.front() != '/' || !IsDriveFileSystem(fileSystem))
            continue;
        drives.push_back({root, Unescape(fields[0]), fileSystem, DriveTypeOf(fileSystem)});
    }
    return drives;
}

namespace {

// The device manager writes a byte that a file name cannot hold well (a
// space, a slash) as "\x" and two hex digits.
std::string UnescapeLabel(std::string_view name)
{
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x' && hex(name[i + 2]) >= 0 &&
            hex(name[i + 3]) >= 0) {
            // "\x20" gives 2*16 + 0 = 32, a space.
            out += static_cast<char>(hex(name[i + 2]) * 16 + hex(name[i + 3]));
            i += 3;
            continue;
        }
        out += name[i];
    }
    return out;
}

}  // namespace

std::string VolumeLabel(const TVDrive& drive, const std::filesystem::path& labelFolder)
{
    std::error_code ec;
    // Both sides are resolved to real paths before they are compared, since the table may itself
    // name the device through a link. A device that does not resolve gives an empty label.
    const std::filesystem::path device = std::filesystem::canonical(drive.device, ec);
    if (ec)
        return {};
    for (const auto& entry : std::filesystem::directory_iterator(labelFolder, ec)) {
        std::error_code linkError;
        // An entry that fails to resolve is passed over and the search goes on.
        if (std::filesystem::canonical(entry.path(), linkError) == device && !linkError)
            return UnescapeLabel(entry.path().filename().string());
    }
    return {};
}

std::vector<TVDrive> ReadDrives(const std::filesystem::path& mountTable)
{
    auto text = ReadTextFile(mountTable);
    return text ? ParseMountTable(*text) : std::vector<TVDrive>{};
}

}  // namespace vt::win
