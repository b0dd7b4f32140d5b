#include <gtest/gtest.h>

#include "platform/win/drives.h"
#include "platform/win/environment.h"
#include "platform/win/message_box.h"
#include "testkit/support/temp_dir.h"

namespace vt::win {
namespace {

TEST(Drives, MountTableGivesVolumesAndDvds)
{
    // Ten lines yield six drives in table order. The proc entry, the blank line, the line without
    // fields and the relative mount point are dropped. Octal escapes in paths are decoded: \040
    // becomes a space and \134 a backslash.
    const auto drives = ParseMountTable(
        "proc /proc proc rw,nosuid 0 0\n"
        "/dev/nvme0n1p2 / ext4 rw,relatime 0 0\n"
        "/dev/sr0 /media/me/VIDI\\040IV iso9660 ro,nosuid 0 0\n"
        "/dev/sr1 /run/media/me/DISC2 udf ro 0 0\n"
        "server:/export /mnt/share nfs4 rw 0 0\n"
        "tmpfs /tmp tmpfs rw 0 0\n"
        "\n"
        "broken-line-without-fields\n"
        "/dev/sdb1 relative/mount vfat rw 0 0\n"
        "/dev/sdc1 /mnt/back\\134slash ext4 rw 0 0\n");
    const struct {
        const char* root;
        TVDriveType type;
    } expected[] = {
        {"/", TVDriveType::Fixed},
        {"/media/me/VIDI IV", TVDriveType::CdRom},
        {"/run/media/me/DISC2", TVDriveType::CdRom},
        {"/mnt/share", TVDriveType::Remote},
        {"/tmp", TVDriveType::RamDisk},
        {"/mnt/back\\slash", TVDriveType::Fixed},
    };
    // The size check comes first because the loop uses the index of drives for expected as well.
    ASSERT_EQ(drives.size(), std::size(expected));
    for (std::size_t i = 0; i < drives.size(); ++i) {
        EXPECT_EQ(drives[i].root, expected[i].root);
        EXPECT_EQ(drives[i].type, expected[i].type) << expected[i].root;
    }
    EXPECT_EQ(drives[1].device, "/dev/sr0");
    EXPECT_EQ(drives[1].fileSystem, "iso9660");
}

// The junk text below passes its length of 13 explicitly, because it begins with a NUL byte and a
// string_view made from the bare literal would be empty. Its \777 is also an octal escape too
// large for one byte.
TEST(Drives, MountTablePathIsInjectable)
{
    testkit::TempDir dir;
    auto table = dir.WriteFile("mounts", "/dev/sr0 /media/dvd udf ro 0 0\n");
    auto drives = ReadDrives(table);
    ASSERT_EQ(drives.size(), 1u);
    EXPECT_EQ(drives[0].type, TVDriveType::CdRom);
    EXPECT_TRUE(ReadDrives(dir / "missing").empty());
    // Binary junk is no table, but no crash either.
    EXPECT_TRUE(ParseMountTable(std::string_view("\0\xff\\\\\\0 \\777 x", 13)).empty());
}

TEST(Drives, VolumeLabelsFromTheDeviceManagersLinks)
{
    testkit::TempDir dir;
    // The device files must exist for the relative links to resolve: ../../sr0, seen from
    // dev/disk/by-label, is dev/sr0.
    dir.WriteFile("dev/sr0", "");
    dir.WriteFile("dev/sr1", "");
    dir.WriteFile("dev/sda1", "");
    std::filesystem::create_directories(dir / "dev/disk/by-label");
    // The label is the link's name, with the space written as \x20; the lookup has to find the
    // link by its target and then decode the name.
    std::filesystem::create_symlink("../../sr0", dir / "dev/disk/by-label/VIDI4\\x20DVD1");
    std::filesystem::create_symlink("../../sda1", dir / "dev/disk/by-label/home");
    // A link whose target is absent must not disturb the search for the other devices.
    std::filesystem::create_symlink("../../gone", dir / "dev/disk/by-label/dangling");
    const auto labels = dir / "dev/disk/by-label";
    const auto drive = [&](const char* device) { return TVDrive{"/media/x", (dir / device).string(), "iso9660", TVDriveType::CdRom}; };
    EXPECT_EQ(VolumeLabel(drive("dev/sr0"), labels), "VIDI4 DVD1");
    EXPECT_EQ(VolumeLabel(drive("dev/sda1"), labels), "home");
    EXPECT_EQ(VolumeLabel(drive("dev/sr1"), labels), "");  // no label
    EXPECT_EQ(VolumeLabel(drive("dev/missing"), labels), "");
    EXPECT_EQ(VolumeLabel(drive("dev/sr0"), dir / "no-such-folder"), "");
}

TEST(Environment, XdgFolders)
{
    // A relative XDG path is disregarded, so the state folder falls back to the one below HOME.
    auto env = FixedEnvironment({{"HOME", "/home/me"}, {"XDG_STATE_HOME", "relative/ignored"}});
    EXPECT_EQ(XdgConfigHome(env), "/home/me/.config");
    EXPECT_EQ(XdgStateHome(env), "/home/me/.local/state");
    auto set = FixedEnvironment({{"HOME", "/home/me"}, {"XDG_CONFIG_HOME", "/cfg"}, {"XDG_STATE_HOME", "/st"}});
    EXPECT_EQ(XdgConfigHome(set), "/cfg");
    EXPECT_EQ(XdgStateHome(set), "/st");
    // Without an absolute HOME there is nothing to build the fallback from, and the result is
    // nullopt instead of a relative path.
    EXPECT_EQ(XdgConfigHome(FixedEnvironment({})), std::nullopt);
    EXPECT_EQ(XdgConfigHome(FixedEnvironment({{"HOME", "not/absolute"}})), std::nullopt);
}

TEST(Environment, UserDirsEntries)
{
    const std::filesystem::path home = "/home/me";
    const struct {
        const char* text;
        std::optional<std::filesystem::path> documents;
    } cases[] = {
        {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n", "/home/me/Dokumente"},
        {"XDG_DOCUMENTS_DIR=\"/data/docs\"", "/data/docs"},
        {"XDG_DOCUMENTS_DIR=\"$HOME\"", "/home/me"},
        {"  XDG_DOCUMENTS_DIR = \"$HOME/My\\\"Docs\"\r\n", "/home/me/My\"Docs"},
        {"XDG_DOCUMENTS_DIR=\"relative\"", std::nullopt},
        {"XDG_DOCUMENTS_DIR=\"$HOMEx/y\"", std::nullopt},
        {"XDG_DOCUMENTS_DIR=\"$HOME/unterminated", std::nullopt},
        {"XDG_DOCUMENTS_DIR=$HOME/unquoted", std::nullopt},
        {"XDG_DOCUMENTS_DIRX=\"/x\"", std::nullopt},
        {"", std::nullopt},
    };
    // The value must be quoted, closed and absolute once $HOME is replaced. $HOME counts only as a
    // whole path component, so $HOMEx/y is refused, and the key must match in full, so
    // XDG_DOCUMENTS_DIRX is not taken for it. Spaces around the key and a CRLF ending are
    // tolerated.
    for (const auto& c : cases)
        EXPECT_EQ(ParseUserDirsEntry(c.text, "XDG_DOCUMENTS_DIR", home), c.documents) << c.text;

    testkit::TempDir dir;
    dir.WriteFile("config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n");
    auto env = FixedEnvironment({{"HOME", "/home/me"}, {"XDG_CONFIG_HOME", (dir / "config").string()}});
    EXPECT_EQ(XdgDocumentsFolder(env), "/home/me/Docs");
    // With no user-dirs.dirs to read, the documents folder falls back to HOME itself.
    EXPECT_EQ(XdgDocumentsFolder(FixedEnvironment({{"HOME", "/home/me"}, {"XDG_CONFIG_HOME", "/nowhere"}})), "/home/me");
}

TEST(Environment, SystemLanguageFromLocale)
{
    const struct {
        std::map<std::string, std::string, std::less<>> env;
        std::uint16_t id;
    } cases[] = {
        {{{"LANG", "de_DE.UTF-8"}}, 0x0407},
        {{{"LANG", "fr_FR"}, {"LC_MESSAGES", "es_ES.UTF-8"}}, 0x040A},
        {{{"LC_ALL", "it_IT@euro"}, {"LANG", "de_DE"}}, 0x0410},
        {{{"LC_ALL", ""}, {"LANG", "nl_NL"}}, 0x0413},
        {{{"LANG", "C"}}, 0x0409},
        {{{"LANG", "ja_JP.eucJP"}}, 0x0411},
        {{{"LANG", "xx_YY"}}, 0x0409},
        {{}, 0x0409},
    };
    // LC_ALL outranks LC_MESSAGES, which outranks LANG, and an empty LC_ALL counts as unset.
    // Codeset and modifier are ignored, so it_IT@euro gives 0x0410. The C locale, an unknown
    // locale and an empty environment end at 0x0409.
    for (const auto& c : cases)
        EXPECT_EQ(SystemDefaultLanguageId(FixedEnvironment(c.env)), c.id);
}

TEST(MessageBoxRecorder, AnswersInOrderAndClosesWhenOutOfAnswers)
{
    TVMessageBoxRecorder boxes;
    boxes.QueueAnswer(TVMessageResult::No);
    boxes.QueueAnswer(TVMessageResult::Ok);  // a YesNoCancel box has no Ok
    TVMessageBox question{"Do you want to save this game?", "New game", TVMessageKind::Question,
                          TVMessageButtons::YesNoCancel, TVMessageOwner::None};
    EXPECT_EQ(boxes.Show(question), TVMessageResult::No);
    // The queued Ok does not fit these buttons, so the box reports Cancel. The closing answer
    // depends on the button set: the later YesNo box gives No and the Ok box gives Ok.
    EXPECT_EQ(boxes.Show(question), TVMessageResult::Cancel);
    EXPECT_EQ(boxes.Show({"x", "y", TVMessageKind::Question, TVMessageButtons::YesNo, TVMessageOwner::None}),
              TVMessageResult::No);
    EXPECT_EQ(boxes.Show({"x", "y", TVMessageKind::Error, TVMessageButtons::Ok, TVMessageOwner::None}),
              TVMessageResult::Ok);
    ASSERT_EQ(boxes.Shown().size(), 4u);
    EXPECT_EQ(boxes.Shown()[0].caption, "New game");
}

}  // namespace
}  // namespace vt::win
