#pragma once
// The drives of the machine, as Windows would list them: here the mounted
// volumes of the mount table. A volume mounted as iso9660 or udf is a CD/DVD
// drive, which is where the game's DVD is looked for.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vt::win {

enum class TVDriveType { Fixed, Removable, Remote, CdRom, RamDisk };

struct TVDrive {
    std::filesystem::path root;  // the mount point
    std::string device;
    std::string fileSystem;
    TVDriveType type = TVDriveType::Fixed;
};

inline constexpr std::string_view kProcessMountTable = "/proc/self/mounts";

// The type of a volume by its file system. The kernel's own file systems
// (proc, sysfs, cgroup ...) hold no drive: IsDriveFileSystem is false for them.
TVDriveType DriveTypeOf(std::string_view fileSystem);
bool IsDriveFileSystem(std::string_view fileSystem);

// Parses a mount table in the kernel's format ("device mountpoint type options
// dump pass", with octal escapes such as "\040" for a space), in its order.
// Lines that do not have those fields are skipped.
std::vector<TVDrive> ParseMountTable(std::string_view text);
// Reads the table at `mountTable`; an unreadable table gives no drives.
std::vector<TVDrive> ReadDrives(const std::filesystem::path& mountTable = std::filesystem::path(kProcessMountTable));

// Where the device manager names each labelled volume by a link to its device.
inline constexpr std::string_view kVolumeLabelFolder = "/dev/disk/by-label";
// The label of the drive's volume (a disc's volume identifier); empty when
// the volume has none or the machine does not say.
std::string VolumeLabel(const TVDrive& drive,
                        const std::filesystem::path& labelFolder = std::filesystem::path(kVolumeLabelFolder));

}  // namespace vt::win
