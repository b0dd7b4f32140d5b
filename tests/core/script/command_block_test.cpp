#include "core/script/command_block.h"

#include <gtest/gtest.h>

#include "core/file/game_strings.h"
#include "core/file/stream.h"
#include "core/script/script_engine.h"

namespace vt {
namespace {

class CommandBlockTest : public ::testing::Test {
protected:
    CommandBlockTest()
    {
        engine.RegisterCommand("Say", [this](TVScriptCall& call) { said.push_back(call.String(1)); });
        engine.RegisterCommand("Free", [this](TVScriptCall&) { block.reset(); });
        block = std::make_unique<TVCommandBlock>(events, runner);
    }
    void Lines(std::vector<std::string> lines) { block->SetLines(std::move(lines)); }

    TVEventRegistry events;
    TVScriptEngine engine;
    TVCommandBlockRunner runner{engine};
    std::unique_ptr<TVCommandBlock> block;
    std::vector<std::string> said;
};

TEST_F(CommandBlockTest, RunsLinesInOrderIgnoringCommentsAndGoesOnAfterErrors)
{
    Lines({"Say('a'); a comment", "this is not lua", "Say('b')"});
    block->Run();
    EXPECT_EQ(said, (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(block->IsRunning());
    EXPECT_EQ(block->CurrentLine(), 0u);
    EXPECT_EQ(runner.Executing(), nullptr);
}

TEST_F(CommandBlockTest, PausedBlockResumesAtTheFollowingLine)
{
    // A wait on each position, the last and next-to-last included: the block
    // must go on after the wait, never replay from the top.
    const struct {
        std::vector<std::string> lines;
        std::vector<std::string> beforeResume, afterResume;
    } cases[] = {
        {{"Say('a')", "PauseBlock()", "Say('b')", "Say('c')"}, {"a"}, {"a", "b", "c"}},
        {{"Say('a')", "PauseBlock()", "Say('b')"}, {"a"}, {"a", "b"}},
        {{"Say('a')", "PauseBlock()"}, {"a"}, {"a"}},
        {{"PauseBlock()"}, {}, {}},
    };
    for (const auto& c : cases) {
        said.clear();
        Lines(c.lines);
        block->Run();
        EXPECT_EQ(said, c.beforeResume);
        EXPECT_FALSE(block->IsRunning());
        block->OnAwaitedEvent();
        EXPECT_EQ(said, c.afterResume);
        EXPECT_FALSE(block->IsRunning());
        block->OnAwaitedEvent();  // a second event replays nothing
        EXPECT_EQ(said, c.afterResume);
    }
}

TEST_F(CommandBlockTest, JumpsFindLabelsBeforeAndAfterTheCurrentLine)
{
    Lines({"Say('start')", "Label('back')", "Say('once')", "GotoLabel('ahead')", "Say('skipped')",
           "Label('ahead')", "Say('end')"});
    block->Run();
    EXPECT_EQ(said, (std::vector<std::string>{"start", "once", "end"}));

    said.clear();
    Lines({"Label('top')", "Say('x')", "GotoLabel('missing')", "Say('never')"});
    block->Run();
    EXPECT_EQ(said, (std::vector<std::string>{"x"}));
    EXPECT_FALSE(block->IsRunning());
}

TEST_F(CommandBlockTest, EmptyOrQualityOffBlocksDoNothing)
{
    Lines({});
    block->Run();
    EXPECT_FALSE(block->IsRunning());
    Lines({"Say('a')"});
    block->SetQualityOff(1);
    block->Run();
    block->Resume();
    EXPECT_TRUE(said.empty());
}

TEST_F(CommandBlockTest, BlockFreedByItsOwnLineStopsSafely)
{
    Lines({"Say('a')", "Free()", "Say('never')"});
    block->Run();
    EXPECT_EQ(block, nullptr);
    EXPECT_EQ(said, (std::vector<std::string>{"a"}));
    EXPECT_EQ(runner.Executing(), nullptr);
}

TEST_F(CommandBlockTest, LoadsItsRecordAllOrNothing)
{
    TVStreamWriter w;
    w.WriteU32(0);
    WriteCryptedString(w, "w1_z03_n060_init");
    w.WriteU32(2);
    WriteCryptedString(w, "Say('a')");
    WriteCryptedString(w, "Say('b')");
    TVStream s = w.ToStream("block.bin");
    block->LoadFromStream(s);
    EXPECT_EQ(block->Name(), "w1_z03_n060_init");
    EXPECT_EQ(block->Lines().size(), 2u);

    for (std::size_t cut = 0; cut < w.Size(); ++cut) {
        auto bytes = w.Bytes();
        bytes.resize(cut);
        TVStream t = TVStream::FromBytes(bytes, "cut.bin");
        EXPECT_THROW(block->LoadFromStream(t), TVStreamError);
        EXPECT_EQ(block->Lines().size(), 2u);
    }
}

}  // namespace
}  // namespace vt
