/*
 * Drives the static TVLog through a fixture that swaps in a fake clock and a recording message
 * sink, so file names, time stamps and boxes can be compared exactly. A typical test opens the log
 * in its own temporary folder, writes lines, then calls CloseAndRead for the finished text.
 * TVLog's state is shared between tests, so the fixture closes the log and takes its hooks out
 * after each one.
 */
#include "core/log.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "testkit/support/temp_dir.h"

namespace vt {
namespace {

struct RecordingSink : TVMessageSink {
    struct Box {
        std::string text, caption;
        TVMessageIcon icon;
    };
    std::vector<Box> boxes;
    // Copies the views into strings, because a string_view owns nothing and its text may be gone
    // by the time a test looks at the box.
    void ShowMessage(std::string_view text, std::string_view caption, TVMessageIcon icon) override
    {
        boxes.push_back({std::string(text), std::string(caption), icon});
    }
};

// FakeNow reads this without a lock from whichever thread logs, so change it only while no other
// thread is writing.
std::chrono::system_clock::time_point g_now;
std::chrono::system_clock::time_point FakeNow() { return g_now; }

std::chrono::system_clock::time_point LocalTimePoint(int year, int month, int day, int h, int m,
                                                     int s, int ms)
{
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = h;
    tm.tm_min = m;
    tm.tm_sec = s;
    // With -1, mktime works out daylight saving itself. Years count from 1900 and months from 0,
    // so December 2026 is stored as 126 and 11.
    tm.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&tm)) + std::chrono::milliseconds(ms);
}

class LogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TVLog::SetMessageSink(&sink);
        TVLog::SetClockForTesting(&FakeNow);
        g_now = LocalTimePoint(2026, 12, 25, 23, 33, 39, 7);
    }
    void TearDown() override
    {
        // Close runs while the hooks are still in place. The sink is a member and dies with the
        // fixture, so TVLog must not keep its address.
        TVLog::Close();
        TVLog::SetClockForTesting(nullptr);
        TVLog::SetMessageSink(nullptr);
    }
    std::string CloseAndRead()
    {
        auto path = TVLog::FilePath();
        TVLog::Close();
        return testkit::ReadFileText(path);
    }
    testkit::TempDir dir;
    RecordingSink sink;
};

TEST_F(LogTest, FileIsNamedAfterStartTimeAndFramed)
{
    ASSERT_TRUE(TVLog::Open(dir.Path()));
    EXPECT_EQ(TVLog::FilePath(), dir / "logs" / "2026-12-25 23_33_39.txt");
    TVLog::WriteLine("hello");
    EXPECT_EQ(CloseAndRead(),
              "***2026/12/25***\r\n"
              "[23:33:39:007] --Beginning of file--\r\n"
              "[23:33:39:007] hello\r\n"
              "--End of file--\r\n");
}

TEST_F(LogTest, DateLineBeforeFirstLineOfNewDay)
{
    g_now = LocalTimePoint(2026, 12, 31, 23, 59, 59, 900);
    ASSERT_TRUE(TVLog::Open(dir.Path()));
    g_now = LocalTimePoint(2027, 1, 1, 0, 0, 0, 150);
    TVLog::WriteLine("after midnight");
    EXPECT_EQ(CloseAndRead(),
              "***2026/12/31***\r\n"
              "[23:59:59:900] --Beginning of file--\r\n"
              "***2027/01/01***\r\n"
              "[00:00:00:150] after midnight\r\n"
              "--End of file--\r\n");
}

TEST_F(LogTest, OtherThreadsCarryTheirId)
{
    ASSERT_TRUE(TVLog::Open(dir.Path()));
    std::thread([] { TVLog::WriteLine("from sound"); }).join();
    TVLog::WriteLine("from main");
    std::string text = CloseAndRead();
    auto other = text.find("(T:$");
    ASSERT_NE(other, std::string::npos);
    // Skips the 4 characters of "(T:$" and the 8 of the thread id, 4 + 8 = 12, to land on the
    // closing bracket.
    EXPECT_EQ(text.substr(other + 12, 13), ") from sound\r");
    EXPECT_NE(text.find("] from main"), std::string::npos);
}

TEST_F(LogTest, LevelsGateErrorAndWarningLinesButNotBoxes)
{
    const struct {
        std::uint8_t level;
        bool error, warning;
    } cases[] = {{1, false, false}, {2, true, false}, {3, true, true}};
    for (const auto& c : cases) {
        sink.boxes.clear();
        ASSERT_TRUE(TVLog::Open(dir.Path()));
        // The level has to be set after Open, because SetLevel on a closed log leaves Level() at
        // 0.
        TVLog::SetLevel(c.level);
        TVLog::Error("bad thing", "Error loading file");
        TVLog::Warning("odd thing", "Careful");
        std::string text = CloseAndRead();
        EXPECT_EQ(text.find("ERROR: bad thing") != std::string::npos, c.error) << int(c.level);
        EXPECT_EQ(text.find("WARNING: odd thing") != std::string::npos, c.warning) << int(c.level);
        ASSERT_EQ(sink.boxes.size(), 2u);
        EXPECT_EQ(sink.boxes[0].caption, "Error loading file");
        EXPECT_EQ(sink.boxes[0].icon, TVMessageIcon::Error);
        EXPECT_EQ(sink.boxes[1].icon, TVMessageIcon::Warning);
    }
}

TEST_F(LogTest, NothingIsWrittenWhileClosedAndUnwritableFolderFails)
{
    TVLog::WriteLine("lost");
    TVLog::SetLevel(3);
    EXPECT_EQ(TVLog::Level(), 0);
    dir.WriteFile("blocker", "a file, not a folder");
    // A plain file stands where the parent folder should be, so no logs folder can be created
    // below it.
    EXPECT_FALSE(TVLog::Open(dir / "blocker"));
    EXPECT_FALSE(TVLog::IsOpen());
}

TEST_F(LogTest, ConcurrentLinesNeverInterleave)
{
    ASSERT_TRUE(TVLog::Open(dir.Path()));
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 200; ++i)
                TVLog::WriteLine(std::string(40, static_cast<char>('a' + t)));
        });
    for (auto& th : threads)
        th.join();
    std::string text = CloseAndRead();
    std::size_t lines = 0;
    for (std::size_t pos = 0; (pos = text.find("\r\n", pos)) != std::string::npos; pos += 2) {
        // The first line has no '\n' before it: rfind gives npos, and start + 1 wraps to 0, the
        // beginning of the text.
        std::size_t start = text.rfind('\n', pos - 1);
        std::string line = text.substr(start + 1, pos - start - 1);
        // The ") " after a thread id marks the lines of the four workers and leaves out the date
        // and framing lines, so 4 * 200 = 800 must be counted.
        if (line.find(") ") != std::string::npos) {
            std::string body = line.substr(line.find(") ") + 2);
            EXPECT_EQ(body, std::string(40, body[0]));
            ++lines;
        }
    }
    EXPECT_EQ(lines, 800u);
}

}  // namespace
}  // namespace vt
