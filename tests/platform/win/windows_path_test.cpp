#include "platform/win/windows_path.h"

#include <gtest/gtest.h>

#include "testkit/support/temp_dir.h"
#include "testkit/wine_prefix_writer.h"

namespace vt::win {
namespace {

TEST(WindowsPath, FullFormIsLexical)
{
    const struct {
        const char* path;
        const char* full;  // nullptr: no full form
    } cases[] = {
        {"C:\\Games\\Vidi\\bin\\..\\data\\", "C:\\Games\\Vidi\\data"},
        {"c:/games/./vidi//data/", "C:\\games\\vidi\\data"},
        {"C:\\..\\..\\x", "C:\\x"},
        {"C:\\", "C:\\"},
        {"C:/", "C:\\"},
        {"\\\\?\\unix\\home\\me\\..\\you", "\\\\?\\unix\\home\\you"},
        {"\\\\?\\UNIX\\..", "\\\\?\\unix\\"},
        {"\\\\?\\D:\\x", "D:\\x"},
        {"C:", nullptr},
        {"C:data", nullptr},
        {"\\data", nullptr},
        {"data\\x", nullptr},
        {"", nullptr},
        {"\\\\server\\share\\x", nullptr},
        {"\\\\?\\unixish\\x", nullptr},
        {"1:\\x", nullptr},
    };
    for (const auto& c : cases) {
        auto full = FullWindowsPath(c.path);
        // Null rows branch off first, because comparing a string with a null char pointer is
        // undefined.
        if (c.full == nullptr)
            EXPECT_FALSE(full) << c.path;
        else
            EXPECT_EQ(full, c.full) << c.path;
    }
}

TEST(WindowsPath, ResolvesAgainstAFolder)
{
    const struct {
        const char* base;
        const char* path;
        const char* resolved;
    } cases[] = {
        {"C:\\Game\\bin", "../data/", "C:\\Game\\data"},
        {"C:\\Game\\bin", "\\data", "C:\\data"},
        {"C:\\Game\\bin", "D:\\Data", "D:\\Data"},
        {"C:\\Game\\bin", "", "C:\\Game\\bin"},
        {"\\\\?\\unix\\opt\\vidi\\bin", "..\\data", "\\\\?\\unix\\opt\\vidi\\data"},
        {"\\\\?\\unix\\opt\\vidi\\bin", "\\x", "\\\\?\\unix\\x"},
        {"C:\\Game\\bin", "D:data", nullptr},
        {"C:\\Game\\bin", "\\\\server\\share", nullptr},
        {"relative", "x", nullptr},
    };
    for (const auto& c : cases) {
        auto resolved = ResolveWindowsPath(c.base, c.path);
        if (c.resolved == nullptr)
            EXPECT_FALSE(resolved) << c.base << " + " << c.path;
        else
            EXPECT_EQ(resolved, c.resolved) << c.base << " + " << c.path;
    }
    EXPECT_EQ(JoinWindowsPath("C:\\x", "y"), "C:\\x\\y");
    EXPECT_EQ(JoinWindowsPath("C:\\x\\", "y"), "C:\\x\\y");
}

TEST(WindowsPath, UnixPathsTakeWinesForm)
{
    EXPECT_EQ(UnixPathToWindows("/home/me/./vidi iv/"), "\\\\?\\unix\\home\\me\\vidi iv");
    EXPECT_EQ(UnixPathToWindows("/"), "\\\\?\\unix\\");
    EXPECT_FALSE(UnixPathToWindows("relative/path"));
    // A backslash is legal in a Unix name but would read as a separator in the Windows form, so
    // such a path has no result.
    EXPECT_FALSE(UnixPathToWindows("/home/odd\\name"));
}

TEST(WinePathMapper, MapsDrivesAndMatchesCaseOfEachComponent)
{
    testkit::TempDir dir;
    testkit::WinePrefixWriter writer(dir / "prefix");
    const auto dvd = dir / "media" / "VIDI4";
    std::filesystem::create_directories(dvd / "COMMON");
    writer.MapDrive('D', dvd);
    writer.Write();
    const auto game = writer.ProgramFilesFolder() / "DORAZUD" / "Vidi IV - Vantorhune";
    std::filesystem::create_directories(game / "Bin");

    TVWinePathMapper mapper(dir / "prefix" / "dosdevices");
    // Expected paths run through the drive's entry in dosdevices and keep its name, c: or d:,
    // instead of the folder it leads to.
    const auto c = dir / "prefix" / "dosdevices" / "c:";
    const struct {
        const char* windows;
        std::filesystem::path linux;
    } cases[] = {
        {"C:\\PROGRAM FILES (X86)\\dorazud\\VIDI IV - VANTORHUNE\\bin",
         c / "Program Files (x86)" / "DORAZUD" / "Vidi IV - Vantorhune" / "Bin"},
        // Below the first missing component the path is kept as written.
        {"c:\\program files (x86)\\Missing\\Save Games\\", c / "Program Files (x86)" / "Missing" / "Save Games"},
        {"d:\\common\\data", dir / "prefix" / "dosdevices" / "d:" / "COMMON" / "data"},
        {"\\\\?\\unix\\", "/"},
    };
    for (const auto& testCase : cases)
        EXPECT_EQ(mapper.ToLinux(testCase.windows), testCase.linux) << testCase.windows;
    EXPECT_TRUE(std::filesystem::exists(*mapper.ToLinux("C:\\program files (x86)\\dorazud")));
    EXPECT_FALSE(mapper.ToLinux("Q:\\no drive"));
    EXPECT_FALSE(mapper.ToLinux("relative"));

    TVWinePathMapper noPrefix;
    EXPECT_FALSE(noPrefix.ToLinux("C:\\x"));
    auto unix = UnixPathToWindows(game);
    ASSERT_TRUE(unix);
    EXPECT_EQ(noPrefix.ToLinux(*unix), game);
}

}  // namespace
}  // namespace vt::win
