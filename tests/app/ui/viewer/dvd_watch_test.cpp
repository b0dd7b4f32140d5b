#include "app/ui/viewer/dvd_watch.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

using win::TVDrive;
using win::TVDriveType;

TEST(DvdWatch, TheDiscLeavesAndComesBackOnlyWithTheGameOnIt)
{
    bool holdsGame = true;
    TVDvdWatch watch("/media/cdrom", [&] { return holdsGame; });
    const TVDrive dvd{"/media/cdrom", "/dev/sr0", "iso9660", TVDriveType::CdRom};
    const TVDrive otherDisc{"/media/cdrom1", "/dev/sr1", "udf", TVDriveType::CdRom};
    const TVDrive disk{"/", "/dev/sda1", "ext4", TVDriveType::Fixed};

    EXPECT_EQ(watch.OnMountTable({disk, dvd, otherDisc}), TVDvdChange::None);
    // Another disc leaving changes nothing.
    EXPECT_EQ(watch.OnMountTable({disk, dvd}), TVDvdChange::None);
    EXPECT_EQ(watch.OnMountTable({disk}), TVDvdChange::Removed);
    EXPECT_TRUE(watch.Missing());
    EXPECT_EQ(watch.OnMountTable({disk}), TVDvdChange::None);
    // A disc mounted there without the game is no arrival.
    holdsGame = false;
    EXPECT_EQ(watch.OnMountTable({disk, dvd}), TVDvdChange::None);
    holdsGame = true;
    EXPECT_EQ(watch.OnMountTable({disk, dvd}), TVDvdChange::Arrived);
    EXPECT_FALSE(watch.Missing());
    // The same mount point as a hard disk's folder is not the disc.
    EXPECT_EQ(watch.OnMountTable({disk, TVDrive{"/media/cdrom", "/dev/sdb1", "ext4", TVDriveType::Fixed}}),
              TVDvdChange::Removed);
}

TEST(DvdWatch, TheRootIsTwoFoldersAboveTheData)
{
    EXPECT_EQ(DvdRootOfDataFolder("/media/cdrom/COMMON/DATA"), "/media/cdrom");
    EXPECT_EQ(DvdRootOfDataFolder("/media/cdrom/common/data/"), "/media/cdrom");
}

}  // namespace
}  // namespace vt
