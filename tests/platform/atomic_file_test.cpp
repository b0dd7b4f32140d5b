#include "platform/atomic_file.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "core/file/stream.h"
#include "testkit/support/temp_dir.h"

// The calls that decide what survives a power loss, and the mask that other
// threads' files are made with, seen on their way to the C library: this test
// program's own definitions take the place of the library's and pass each
// call on.
namespace {

bool g_recording = false;
std::vector<std::string> g_calls;

template <typename Function>
Function Next(const char* name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int fsync(int fd)
{
    static const auto next = Next<int (*)(int)>("fsync");
    struct stat info {};
    if (g_recording)
        g_calls.push_back(::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode) ? "flush folder" : "flush file");
    return next(fd);
}

extern "C" int rename(const char* from, const char* to) noexcept
{
    static const auto next = Next<int (*)(const char*, const char*)>("rename");
    if (g_recording)
        g_calls.push_back("rename");
    return next(from, to);
}

extern "C" mode_t umask(mode_t mask) noexcept
{
    static const auto next = Next<mode_t (*)(mode_t)>("umask");
    if (g_recording)
        g_calls.push_back("umask");
    return next(mask);
}

namespace vt {
namespace {

TEST(AtomicFile, ReplacesWholeFileAndLeavesNoTemporary)
{
    testkit::TempDir dir;
    auto path = dir.WriteFile("save.m4s", "old contents that are longer");
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(path, AsBytes("new"), error)) << error;
    EXPECT_EQ(testkit::ReadFileText(path), "new");
    std::size_t files = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.Path()))
        ++files;
    EXPECT_EQ(files, 1u);
}

TEST(AtomicFile, TheDataAndTheRenameReachTheDiskAndTheMaskStaysAlone)
{
    testkit::TempDir dir;
    auto path = dir.WriteFile("save.m4s", "old");
    std::string error;
    g_calls.clear();
    g_recording = true;
    const bool written = WriteFileAtomically(path, AsBytes("new"), error);
    g_recording = false;
    ASSERT_TRUE(written) << error;
    // The data before the name, the name before the call returns; the
    // process's mask is never set, not even for a moment.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"flush file", "rename", "flush folder"}));
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    const mode_t mask = ::umask(022);
    ::umask(mask);
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
}

TEST(AtomicFile, FailureKeepsTheOldFileAndSaysWhy)
{
    testkit::TempDir dir;
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(dir / "missing-folder" / "save.m4s", AsBytes("x"), error));
    EXPECT_NE(error.find("missing-folder"), std::string::npos);

    // A folder in the way of the rename: the write fails, nothing is lost.
    std::filesystem::create_directory(dir / "taken");
    dir.WriteFile("taken/keep.txt", "keep");
    EXPECT_FALSE(WriteFileAtomically(dir / "taken", AsBytes("x"), error));
    EXPECT_EQ(testkit::ReadFileText(dir / "taken" / "keep.txt"), "keep");
}

}  // namespace
}  // namespace vt
