/*
 * Checks how a command block runs its script lines through the runner: in order, across jumps,
 * waits, errors and restarts, and when it is freed halfway. The fixture registers commands that
 * act back on the block, so a script line can free, restart or pause the block that is running it.
 * Waits subscribe the block to a fake video or sound, and firing that event resumes it at the next
 * line. The texts passed to Say show which lines ran.
 */
#include "core/script/command_block.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "core/file/game_strings.h"
#include "core/file/stream.h"
#include "core/script/script_engine.h"
#include "core/services/sound_services.h"
#include "testkit/support/log_capture.h"

namespace vt {
namespace {

// A video as far as the waits see one: its stop and frame-change events.
class FakeVideo final : public TVBase {
public:
    explicit FakeVideo(TVEventRegistry& events) : TVBase(events), stopped(&events), frameChanged(&events) {}
    // The comma subscribes and then returns true, which tells the caller that there is a video to
    // wait for.
    bool SubscribeVideoStop(const TVNotifyEvent::Binding& b) override { return stopped.Add(b), true; }
    // True only if the binding was really there to remove.
    bool UnsubscribeVideoStop(const TVNotifyEvent::Binding& b) override { return stopped.Remove(b) > 0; }
    bool SubscribeVideoFrameChange(const TVNotifyIntEvent::Binding& b) override { return frameChanged.Add(b), true; }
    bool UnsubscribeVideoFrameChange(const TVNotifyIntEvent::Binding& b) override
    {
        return frameChanged.Remove(b) > 0;
    }
    TVNotifyEvent stopped;
    TVNotifyIntEvent frameChanged;
};

class FakeSound final : public TVSoundObject {
public:
    explicit FakeSound(TVEventRegistry& events) : TVSoundObject(events) {}
    void Play() override { playing = true; }
    void Stop() override { playing = false; }
    void Restart() override {}
    void FadeVolume(bool, float, float) override {}
    bool IsPlaying() const override { return playing; }
    // Starts as true, since a wait on a silent sound does not pause the block.
    bool playing = true;
};

class CommandBlockTest : public ::testing::Test {
protected:
    CommandBlockTest()
    {
        engine.RegisterCommand("Say", [this](TVScriptCall& call) { said.push_back(call.String(1)); });
        // Destroys the block while one of its own lines is still executing, so the run must not
        // touch the block after the call returns.
        engine.RegisterCommand("Free", [this](TVScriptCall&) { block.reset(); });
        engine.RegisterCommand("Again", [this](TVScriptCall&) { block->Run(); });
        engine.RegisterCommand("RunOther", [this](TVScriptCall&) { other->Run(); });
        engine.RegisterCommand("WaitStop", [this](TVScriptCall&) { runner.WaitForVideoStop(video); });
        engine.RegisterCommand("WaitFrame", [this](TVScriptCall&) { runner.WaitForVideoFrameChange(video); });
        engine.RegisterCommand("WaitSound", [this](TVScriptCall&) { runner.WaitForSound(sound); });
        // Uses a plain object without the video overrides, so there is no stop event behind it.
        engine.RegisterCommand("WaitPlain", [this](TVScriptCall&) { runner.WaitForVideoStop(plain); });
        block = std::make_unique<TVCommandBlock>(events, runner);
    }
    void Lines(std::vector<std::string> lines) { block->SetLines(std::move(lines)); }

    TVEventRegistry events;
    TVScriptEngine engine;
    // Declared before the blocks built with it, so it is destroyed after them.
    TVCommandBlockRunner runner{engine};
    FakeVideo video{events};
    FakeSound sound{events};
    TVBase plain{events};
    std::unique_ptr<TVCommandBlock> block;
    std::unique_ptr<TVCommandBlock> other = std::make_unique<TVCommandBlock>(events, runner);
    std::vector<std::string> said;
};

TEST_F(CommandBlockTest, RunsLinesInOrderIgnoringCommentsAndGoesOnAfterErrors)
{
    // The second line is not valid Lua; the error ends that line alone and the third still runs.
    Lines({"Say('a'); a comment", "this is not lua", "Say('b')"});
    block->Run();
    EXPECT_EQ(said, (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(block->IsRunning());
    // A finished block is back at its first line, and the runner no longer names it as executing.
    EXPECT_EQ(block->CurrentLine(), 0u);
    EXPECT_EQ(runner.Executing(), nullptr);
}

TEST_F(CommandBlockTest, PausedBlockResumesAtTheFollowingLine)
{
    // A wait on each position, the last and next-to-last included: the block
    // must go on after the wait, never replay from the top.
    const struct {
        // Expected texts are cumulative: afterResume includes what was said before the pause.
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
        // The same block serves all cases, so nothing of a former pause may carry over into the
        // next run.
        Lines(c.lines);
        block->Run();
        EXPECT_EQ(said, c.beforeResume);
        // A block waiting for an event does not count as running.
        EXPECT_FALSE(block->IsRunning());
        // Called directly in place of a real event, as PauseBlock subscribes to nothing here.
        block->OnAwaitedEvent();
        EXPECT_EQ(said, c.afterResume);
        EXPECT_FALSE(block->IsRunning());
        block->OnAwaitedEvent();  // a second event replays nothing
        EXPECT_EQ(said, c.afterResume);
    }
}

TEST_F(CommandBlockTest, JumpsFindLabelsBeforeAndAfterTheCurrentLine)
{
    // The run passes the first label without effect, then jumps over 'skipped' to a label further
    // down.
    Lines({"Say('start')", "Label('back')", "Say('once')", "GotoLabel('ahead')", "Say('skipped')",
           "Label('ahead')", "Say('end')"});
    block->Run();
    EXPECT_EQ(said, (std::vector<std::string>{"start", "once", "end"}));

    said.clear();
    // A jump to a label that does not exist ends the run, so the line after it is never reached.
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
    // Both ways of starting, Run and Resume, must respect this setting.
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
    // The runner must forget the block even though the block freed itself and could not report its
    // end.
    EXPECT_EQ(runner.Executing(), nullptr);
}

TEST_F(CommandBlockTest, LoadsItsRecordAllOrNothing)
{
    // The record holds a leading word, the scrambled name, the number of lines and then each line
    // scrambled.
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

    // Each shorter prefix must throw and leave the two lines loaded above, so new lines may be put
    // in place only after all of them were read.
    for (std::size_t cut = 0; cut < w.Size(); ++cut) {
        // A copy, so that shortening it leaves the writer's own bytes whole for the next cut.
        auto bytes = w.Bytes();
        bytes.resize(cut);
        TVStream t = TVStream::FromBytes(bytes, "cut.bin");
        EXPECT_THROW(block->LoadFromStream(t), TVStreamError);
        EXPECT_EQ(block->Lines().size(), 2u);
    }
}

TEST_F(CommandBlockTest, EachResumeHandlerResumesOnceAndLeavesItsSource)
{
    struct Case {
        // The script line that makes the block wait; `fire` then raises the matching event from
        // outside.
        const char* wait;
        std::function<void()> fire;
    };
    const Case cases[] = {
        {"WaitStop()", [this] { video.stopped.Fire(&video); }},
        {"WaitFrame()", [this] { video.frameChanged.Fire(&video, 12); }},
        {"WaitSound()", [this] { sound.Listeners().Fire(&sound); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wait);
        said.clear();
        Lines({"Say('a')", c.wait, "Say('b')", "Say('c')"});
        block->Run();
        EXPECT_EQ(said, (std::vector<std::string>{"a"}));
        // The first wait line pauses the block before 'b', and the event then carries it through
        // to the end.
        EXPECT_TRUE(block->IsPaused());
        c.fire();
        EXPECT_EQ(said, (std::vector<std::string>{"a", "b", "c"}));
        // The handler left the source: a second event finds nobody.
        EXPECT_TRUE(video.stopped.Empty());
        EXPECT_TRUE(video.frameChanged.Empty());
        EXPECT_TRUE(sound.Listeners().Empty());
        c.fire();
        EXPECT_EQ(said.size(), 3u);
    }
}

TEST_F(CommandBlockTest, AWaitOnNothingThatEndsGoesOnAtOnce)
{
    // No video behind the object, or a sound that does not play: the block
    // would wait for ever.
    sound.playing = false;
    // Neither wait has an event that could end it, so both fall through within the same run and
    // leave no listener behind.
    Lines({"Say('a')", "WaitPlain()", "WaitSound()", "Say('b')"});
    block->Run();
    EXPECT_EQ(said, (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(block->IsPaused());
    EXPECT_TRUE(sound.Listeners().Empty());
}

TEST_F(CommandBlockTest, ABlockFreedWhileWaitingLeavesEverySource)
{
    Lines({"WaitStop()", "WaitFrame()", "WaitSound()", "Say('never')"});
    // The block stops at its first wait, so the other two wait lines do not run.
    block->Run();
    // Waiting on the first; subscribe the others by hand, as a block resumed
    // in between would have.
    video.frameChanged.Add<&TVCommandBlock::OnVideoFrameChanged>(block.get());
    sound.AddListener<&TVCommandBlock::OnSoundEnded>(block.get());
    // The destructor must leave all three sources, not just the one the block was waiting on.
    block.reset();
    EXPECT_TRUE(video.stopped.Empty());
    EXPECT_TRUE(video.frameChanged.Empty());
    EXPECT_TRUE(sound.Listeners().Empty());
    // Any subscription left behind would call into the freed block here.
    video.stopped.Fire(&video);
    sound.Listeners().Fire(&sound);
    EXPECT_TRUE(said.empty());
}

TEST_F(CommandBlockTest, LoopsWithoutAWaitAndBlocksStartingThemselvesAreStopped)
{
    testkit::LogCapture log;
    struct Case {
        const char* what;
        std::vector<std::string> lines;
    };
    // The three ways of going round without a wait: a jump back, a restart by the block's own
    // line, and a restart through a second block.
    const Case cases[] = {
        {"a label loop", {"Label('top')", "Say('x')", "GotoLabel('top')"}},
        {"a block starting itself", {"Say('x')", "Again()"}},
        {"two blocks starting each other", {"Say('x')", "RunOther()"}},
    };
    other->SetName("other");
    other->SetLines({"Again()"});  // starts the block whose line started it
    block->SetName("looping");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        said.clear();
        Lines(c.lines);
        block->Run();
        EXPECT_FALSE(block->IsRunning());
        EXPECT_FALSE(other->IsRunning());
        // The count must return to zero, or a stopped loop would leave later runs looking nested.
        EXPECT_EQ(runner.Nesting(), 0);
        // The line budget covers the whole loop and not each restart. In the label loop only one
        // line in three is a Say, so far fewer texts than lines are expected there.
        EXPECT_LE(said.size(), TVCommandBlock::kLineBudget);
    }
    // One message for each case. The pair of blocks is also reported once, under the name of the
    // block that started it.
    EXPECT_EQ(log.Count("Command block looping: 10000 lines without a wait, stopped"), 3u);
}

TEST_F(CommandBlockTest, ABlockStartedAgainByItsOwnLineStartsOverWithoutNesting)
{
    int depth = 0;
    // Records the deepest nesting seen, measured from inside a running line.
    engine.RegisterCommand("Depth", [&](TVScriptCall&) { depth = std::max(depth, runner.Nesting()); });
    // `first` is a Lua global and outlives the restarts: it counts 1, 2, 3, and the first two
    // rounds call Again. Each restart gives up the rest of its round, so 'a' is said three times
    // but 'b' only once, and the depth stays at 1.
    Lines({"Say('a')", "first = (first or 0) + 1", "if first < 3 then Again() end", "Depth()", "Say('b')"});
    block->Run();
    EXPECT_EQ(said, (std::vector<std::string>{"a", "a", "a", "b"}));
    EXPECT_EQ(depth, 1);
    EXPECT_FALSE(block->IsRunning());
}

}  // namespace
}  // namespace vt
