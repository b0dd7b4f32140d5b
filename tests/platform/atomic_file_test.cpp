#include "platform/atomic_file.h"

#include <gtest/gtest.h>

#include "core/file/stream.h"
#include "testkit/support/temp_dir.h"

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
