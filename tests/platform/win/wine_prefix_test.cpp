/*
 * Checks what a Wine prefix answers once its registry files are read. Most tests write a prefix
 * into a temporary folder, open it, and ask for machine keys, shell folders, the Windows version
 * or expanded variables. The machine hive is required and the user hive is optional, so several
 * answers have a fallback or are empty. Finding the prefix from environment variables is tested
 * apart, without any folder on disk.
 */
#include "platform/win/wine_prefix.h"

#include <gtest/gtest.h>

#include "testkit/support/temp_dir.h"
#include "testkit/wine_prefix_writer.h"

namespace vt::win {
namespace {

TVWinePrefix OpenWritten(const testkit::WinePrefixWriter& writer)
{
    std::vector<std::string> problems;
    auto prefix = TVWinePrefix::Open(writer.Write(), problems);
    // The streamed message is evaluated only when the expectation fails, so front() is never
    // called on an empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
    // ASSERT macros return without a value and cannot be used in a function that returns one. The
    // exception ends the test instead, and gtest reports it as a failure.
    if (!prefix)
        throw std::runtime_error("prefix did not open");
    return std::move(*prefix);
}

// Software keys are looked for under Wow6432Node first and then in the plain place: Both exists
// twice and gives "redirected", PlainOnly exists once and gives "plain". Keys outside Software are
// read where they stand, and letter case does not matter.
TEST(WinePrefix, AnswersAsToA32BitProgram)
{
    testkit::TempDir dir;
    testkit::WinePrefixWriter writer(dir / "prefix");
    writer.System().Key("Software\\Both").String("v", "plain");
    writer.System().Key("Software\\Wow6432Node\\Both").String("v", "redirected");
    writer.System().Key("Software\\PlainOnly").String("v", "plain");
    writer.System().Key("System\\NotSoftware").String("v", "machine");
    TVWinePrefix prefix = OpenWritten(writer);

    EXPECT_TRUE(prefix.Is64Bit());
    const struct {
        const char* key;
        const char* value;
    } cases[] = {
        {"SOFTWARE\\both", "redirected"},
        {"Software\\PlainOnly", "plain"},
        {"System\\NotSoftware", "machine"},
    };
    for (const auto& c : cases) {
        const TVRegistryKey* key = prefix.OpenMachineKey(c.key);
        ASSERT_NE(key, nullptr) << c.key;
        EXPECT_EQ(key->ReadString("v"), c.value) << c.key;
    }
    EXPECT_EQ(prefix.OpenMachineKey("Software\\Missing"), nullptr);
    EXPECT_EQ(prefix.ShellFolder(TVShellFolder::ProgramFiles), "C:\\Program Files (x86)");
    EXPECT_EQ(prefix.ShellFolder(TVShellFolder::Documents), "C:\\users\\player\\Documents");
    // Goes from the registry's folder through the path mapper to the disk, so the answer has to
    // name a directory that really exists in the prefix.
    auto documents = prefix.Paths().ToLinux(*prefix.ShellFolder(TVShellFolder::Documents));
    ASSERT_TRUE(documents);
    EXPECT_TRUE(std::filesystem::is_directory(*documents));
}

TEST(WinePrefix, ThirtyTwoBitPrefixHasOneProgramFiles)
{
    testkit::TempDir dir;
    testkit::WinePrefixWriter writer(dir / "prefix", {.win64 = false});
    TVWinePrefix prefix = OpenWritten(writer);
    EXPECT_FALSE(prefix.Is64Bit());
    EXPECT_EQ(prefix.ShellFolder(TVShellFolder::ProgramFiles), "C:\\Program Files");
}

// A version name in the user's Wine key wins over the machine keys, in both directions: winxp
// lowers 10.0 to 5.1 and win7 raises 5.1 to 6.1. A name that is not known is passed over, so the
// last row keeps the machine's 6.1.
TEST(WinePrefix, WindowsVersionFromWineSettingOrMachineKeys)
{
    const struct {
        unsigned major, minor;
        const char* wineSetting;  // the user's "Software\Wine" "Version", or nullptr
        TVWindowsVersion expected;
    } cases[] = {
        {10, 0, nullptr, {10, 0}},
        {6, 1, nullptr, {6, 1}},
        {5, 1, nullptr, {5, 1}},
        {10, 0, "winxp", {5, 1}},
        {10, 0, "WIN2003", {5, 2}},
        {5, 1, "win7", {6, 1}},
        {6, 1, "not a version", {6, 1}},
    };
    for (const auto& c : cases) {
        // Each row gets a new prefix, so a Version value written for one row cannot reach the
        // next.
        testkit::TempDir dir;
        testkit::WinePrefixWriter writer(dir / "prefix", {.major = c.major, .minor = c.minor});
        if (c.wineSetting != nullptr)
            writer.User().Key("Software\\Wine").String("Version", c.wineSetting);
        EXPECT_EQ(OpenWritten(writer).WindowsVersion(), c.expected) << c.major << "." << c.minor;
    }
    // Nothing said at all: Wine's own default.
    TVWinePrefix bare("/nowhere", TVRegistryHive(), TVRegistryHive());
    EXPECT_EQ(bare.WindowsVersion(), (TVWindowsVersion{10, 0}));
}

TEST(WinePrefix, ExpandsThePrefixEnvironment)
{
    testkit::TempDir dir;
    testkit::WinePrefixWriter writer(dir / "prefix");
    writer.User().Key("Environment").ExpandString("LOOP_A", "%LOOP_B%").ExpandString("LOOP_B", "%LOOP_A%");
    // No key is named here, so the value joins the Environment key selected just before. It is
    // written as a plain string, yet its own variable is expanded too: %GAMES%\Vidi becomes
    // %SystemDrive%\Games\Vidi and then C:\Games\Vidi.
    writer.User().String("GAMES", "%SystemDrive%\\Games");
    TVWinePrefix prefix = OpenWritten(writer);
    const struct {
        const char* text;
        const char* expanded;  // nullptr: cannot be expanded
    } cases[] = {
        {"%USERPROFILE%\\Documents", "C:\\users\\player\\Documents"},
        {"%username%", "player"},
        {"%windir%\\system32", "C:\\windows\\system32"},  // through the CurrentControlSet link
        {"%ProgramFiles%\\DORAZUD", "C:\\Program Files (x86)\\DORAZUD"},
        {"%GAMES%\\Vidi", "C:\\Games\\Vidi"},
        {"%ProgramData%", "C:\\ProgramData"},
        {"100% sure", "100% sure"},
        {"%%", "%%"},
        {"%UNKNOWN%\\x", nullptr},
        {"%LOOP_A%", nullptr},
    };
    // An unknown name or a loop makes the whole text fail instead of leaving part of it
    // unexpanded. Percent signs that enclose no name stay as they are.
    for (const auto& c : cases) {
        auto expanded = prefix.ExpandEnvironment(c.text);
        if (c.expanded == nullptr)
            EXPECT_FALSE(expanded) << c.text;
        else
            EXPECT_EQ(expanded, c.expanded) << c.text;
    }
}

// The first value names a variable that is not set, so it cannot be expanded and the second key
// has to answer.
TEST(WinePrefix, DocumentsFallBackFromUserShellFoldersToShellFolders)
{
    testkit::TempDir dir;
    testkit::WinePrefixWriter writer(dir / "prefix");
    // A later key section of the same key replaces the value.
    writer.User()
        .Key("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders")
        .ExpandString("Personal", "%NOT_SET%\\Documents");
    writer.User().Key("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders").String("Personal", "D:\\Docs");
    EXPECT_EQ(OpenWritten(writer).ShellFolder(TVShellFolder::Documents), "D:\\Docs");

    TVWinePrefix bare("/nowhere", TVRegistryHive(), TVRegistryHive());
    EXPECT_EQ(bare.ShellFolder(TVShellFolder::Documents), std::nullopt);
}

TEST(WinePrefix, OpenNeedsTheMachineHive)
{
    testkit::TempDir dir;
    std::vector<std::string> problems;
    EXPECT_FALSE(TVWinePrefix::Open(dir.Path(), problems));
    EXPECT_EQ(problems.size(), 1u);

    // Without user.reg the prefix opens, without user settings.
    testkit::WinePrefixWriter writer(dir / "prefix");
    writer.Write();
    std::filesystem::remove(dir / "prefix" / "user.reg");
    // Cleared so that the count below covers the second Open alone. A missing user.reg is still
    // reported, but does not stop the opening.
    problems.clear();
    auto prefix = TVWinePrefix::Open(dir / "prefix", problems);
    ASSERT_TRUE(prefix);
    EXPECT_EQ(problems.size(), 1u);
    EXPECT_EQ(prefix->ShellFolder(TVShellFolder::Documents), std::nullopt);
}

// An empty WINEPREFIX counts as unset and leaves the choice to HOME. A relative one is refused
// outright: it gives no location even though HOME is set.
TEST(WinePrefix, LocatedByWineprefixElseHome)
{
    const struct {
        std::map<std::string, std::string, std::less<>> env;
        std::optional<std::filesystem::path> root;
        bool fromEnvironment;
    } cases[] = {
        {{{"WINEPREFIX", "/games/vidi"}, {"HOME", "/home/me"}}, "/games/vidi", true},
        {{{"WINEPREFIX", ""}, {"HOME", "/home/me"}}, "/home/me/.wine", false},
        {{{"HOME", "/home/me"}}, "/home/me/.wine", false},
        {{{"WINEPREFIX", "relative/prefix"}, {"HOME", "/home/me"}}, std::nullopt, false},
        {{}, std::nullopt, false},
    };
    for (const auto& c : cases) {
        auto location = LocateWinePrefix(FixedEnvironment(c.env));
        ASSERT_EQ(location.has_value(), c.root.has_value());
        if (location) {
            EXPECT_EQ(location->root, *c.root);
            EXPECT_EQ(location->fromEnvironment, c.fromEnvironment);
        }
    }
}

}  // namespace
}  // namespace vt::win
