/*
 * Checks how the watch over the game's DVD turns successive mount tables into Removed, Arrived or
 * None. A test hands it the drives present at the start and a reader that tells the identity of a
 * disc, then feeds it new tables in order, since each answer depends on whether the disc was
 * missing before. The last two tests cover how an identity and the disc's root folder are found.
 */
#include "app/ui/viewer/dvd_watch.h"

#include <gtest/gtest.h>

#include <map>

#include "testkit/support/temp_dir.h"

namespace vt {
namespace {

using win::TVDrive;
using win::TVDriveType;

// The discs of a test, by mount point: what their volumes are.
struct Discs {
    std::map<std::filesystem::path, std::optional<TVDiscIdentity>> at;
    TVDiscIdentityOf Reader()
    {
        // The lambda keeps a pointer to this object and looks into the map at each call, so a test
        // can swap discs after the watch is built. The Discs object has to outlive the watch.
        return [this](const TVDrive& drive) -> std::optional<TVDiscIdentity> {
            auto it = at.find(drive.root);
            return it != at.end() ? it->second : std::nullopt;
        };
    }
};

TEST(DvdWatch, TheDiscLeavesAndComesBackOnlyWithTheGameOnIt)
{
    Discs discs;
    const TVDiscIdentity game{"VIDI4_DVD1", 4096};
    discs.at["/media/cdrom"] = game;
    const TVDrive dvd{"/media/cdrom", "/dev/sr0", "iso9660", TVDriveType::CdRom};
    const TVDrive otherDisc{"/media/cdrom1", "/dev/sr1", "udf", TVDriveType::CdRom};
    const TVDrive disk{"/", "/dev/sda1", "ext4", TVDriveType::Fixed};
    TVDvdWatch watch("/media/cdrom", {disk, dvd, otherDisc}, discs.Reader());

    EXPECT_EQ(watch.OnMountTable({disk, dvd, otherDisc}), TVDvdChange::None);
    // Another disc leaving changes nothing.
    EXPECT_EQ(watch.OnMountTable({disk, dvd}), TVDvdChange::None);
    EXPECT_EQ(watch.OnMountTable({disk}), TVDvdChange::Removed);
    EXPECT_TRUE(watch.Missing());
    EXPECT_EQ(watch.OnMountTable({disk}), TVDvdChange::None);
    // A disc mounted there without the game is no arrival.
    discs.at["/media/cdrom"] = std::nullopt;
    EXPECT_EQ(watch.OnMountTable({disk, dvd}), TVDvdChange::None);
    discs.at["/media/cdrom"] = game;
    // The table is the same as in the previous call and only the identity differs, so the watch
    // has to read the disc again while it is missing.
    EXPECT_EQ(watch.OnMountTable({disk, dvd}), TVDvdChange::Arrived);
    EXPECT_FALSE(watch.Missing());
    // The same mount point as a hard disk's folder is not the disc.
    EXPECT_EQ(watch.OnMountTable({disk, TVDrive{"/media/cdrom", "/dev/sdb1", "ext4", TVDriveType::Fixed}}),
              TVDvdChange::Removed);
}

TEST(DvdWatch, TheDiscIsKnownByItsIdentityWhereverItIsMounted)
{
    const TVDiscIdentity game{"VIDI4_DVD1", 4096};
    const TVDrive disk{"/", "/dev/sda1", "ext4", TVDriveType::Fixed};
    const TVDrive first{"/media/me/VIDI4_DVD1", "/dev/sr0", "iso9660", TVDriveType::CdRom};
    const struct {
        const char* what;
        std::filesystem::path root;
        std::optional<TVDiscIdentity> identity;
        bool back;
    } cases[] = {
        {"the same disc, the automounter's suffix", "/media/me/VIDI4_DVD11", game, true},
        {"the same disc on another drive", "/media/me/cdrom1", game, true},
        {"another disc of the same size", "/media/me/OTHER", TVDiscIdentity{"OTHER", 4096}, false},
        {"a disc of the same label with other files", "/media/me/VIDI4_DVD11", TVDiscIdentity{"VIDI4_DVD1", 5}, false},
        {"another disc at the old folder", "/media/me/VIDI4_DVD1", TVDiscIdentity{"MUSIC", 4096}, false},
        {"no game on it", "/media/me/VIDI4_DVD11", std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Discs discs;
        discs.at[first.root] = game;
        TVDvdWatch watch(first.root, {disk, first}, discs.Reader());
        ASSERT_EQ(watch.OnMountTable({disk}), TVDvdChange::Removed);
        // Forgets the old mount point, so the identity can come only from where the disc is now.
        discs.at.clear();
        discs.at[c.root] = c.identity;
        const TVDrive again{c.root, "/dev/sr0", "udf", TVDriveType::CdRom};
        EXPECT_EQ(watch.OnMountTable({disk, again}), c.back ? TVDvdChange::Arrived : TVDvdChange::None);
        EXPECT_EQ(watch.Missing(), !c.back);
        // The root moves with a returning disc, for example to /media/me/cdrom1, and keeps its old
        // value while the game is missing.
        EXPECT_EQ(watch.Root(), c.back ? c.root : first.root);
    }
}

TEST(DvdWatch, TheIdentityIsTheLabelAndTheGamesData)
{
    testkit::TempDir dir;
    dir.WriteFile("disc/COMMON/DATA/DATA.M4B", "12345");
    dir.WriteFile("copy/common/data/data.m4b", "12345");
    dir.WriteFile("empty/readme.txt", "x");
    const auto identity = [&](const char* root) {
        // The device file does not exist, so these identities have to come out without a readable
        // volume.
        return DiscIdentityOnMachine(TVDrive{dir / root, (dir / "no-device").string(), "iso9660", TVDriveType::CdRom});
    };
    ASSERT_TRUE(identity("disc"));
    // The size is that of the data file, the 5 bytes of "12345". Its path is found in upper and in
    // lower case.
    EXPECT_EQ(identity("disc")->dataSize, 5u);
    EXPECT_EQ(identity("disc"), identity("copy"));
    EXPECT_FALSE(identity("empty"));
}

TEST(DvdWatch, TheRootIsTwoFoldersAboveTheData)
{
    EXPECT_EQ(DvdRootOfDataFolder("/media/cdrom/COMMON/DATA"), "/media/cdrom");
    // A trailing slash must not count as a folder, or the result would be /media/cdrom/common.
    EXPECT_EQ(DvdRootOfDataFolder("/media/cdrom/common/data/"), "/media/cdrom");
}

}  // namespace
}  // namespace vt
