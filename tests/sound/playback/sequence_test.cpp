// Sequences and families with a timer the test fires: the order of the
// picks, passes, loops, the sequence's rate and the end of a sequence.
#include "sound/playback/sequence.h"

#include <gtest/gtest.h>

#include "sound/playback/emitter.h"
#include "tests/sound/sound_test_fixture.h"

namespace vt::snd {
namespace {

using soundtest::FakeTimer;
using soundtest::LevelSample;
using testkit::SndFamily;
using testkit::SndSequence;
using testkit::SndSound;
using testkit::SndValue;

// Keeps sound ends and sequence ends in separate lists, so a test can check the order of the picks
// and, apart from it, whether the sequence itself finished.
class EndLog : public TVEventTarget, public SequenceEndHandler {
public:
    explicit EndLog(TVEventRegistry& events) : TVEventTarget(&events) {}
    void OnEnded(TVBase* sender) { ends.push_back(sender->Name()); }
    void OnSequenceEnded(Sequence& sequence) override { sequencesEnded.push_back(&sequence); }
    std::vector<std::string> ends;
    std::vector<Sequence*> sequencesEnded;
};

SndSound MusicSound(std::string name, std::uint16_t soundId)
{
    SndSound s;
    s.name = std::move(name);
    s.soundId = soundId;
    // Make files its bank entries under the same 9; with different numbers the sounds would not
    // match their samples.
    s.projectId = 9;
    s.line = 0;
    s.defaults.playMode = 1;
    return s;
}

// Make builds a loaded sequence with its bank, and Step moves it on by one firing of each armed
// timer. No timer runs by itself, so a test decides how far a family gets.
class Sequences : public soundtest::SoundFixture {
protected:
    Sequences() { manager.Context().SetSequenceEnded(&log); }
    // The log is a member of this class and is destroyed before the base fixture, so the context
    // must let go of it here.
    ~Sequences() override { manager.Context().SetSequenceEnded(nullptr); }

    // A sequence of `count` short sounds named s1, s2, ... and the families
    // given, every sound bound to a bank and heard by the log.
    Sequence& Make(std::size_t count, std::vector<SndFamily> families, SndValue loops = SndValue::S32(0),
                   SndValue rate = SndValue::F32(1))
    {
        SndSequence sequence;
        sequence.name = "music";
        sequence.loopCount = std::move(loops);
        sequence.rate = std::move(rate);
        testkit::Sb0Writer bank;
        for (std::size_t i = 0; i < count; ++i) {
            const auto id = static_cast<std::uint16_t>(i + 1);
            sequence.sounds.push_back(MusicSound("s" + std::to_string(i + 1), id));
            // At 0.03 s a sound is over within the 0.05 s that Step plays, so each pick ends in
            // the step that started it.
            bank.AddEntry(id, 9, bank.AddSample(LevelSample(8000, 0.03)));
        }
        sequence.families = std::move(families);
        Sequence& made = AddSequence(sequence);
        AddBank(bank);
        for (const auto& sound : made.Sounds())
            sound->AddListener<&EndLog::OnEnded>(&log);
        return made;
    }
    // The three delays differ on purpose: 500, 250 and 1000 ms in a timer's list of arms tell
    // which delay was used.
    static SndFamily Family(std::vector<std::string> sounds, std::uint32_t mode = 0, std::int32_t repeat = 0)
    {
        SndFamily f;
        f.name = "f";
        f.sounds = std::move(sounds);
        f.mode = mode;
        f.repeat = SndValue::S32(repeat);
        f.startDelay = SndValue::F32(0.5f);
        f.withinPass = SndValue::F32(0.25f);
        f.betweenPasses = SndValue::F32(1);
        return f;
    }
    // Fires every armed timer, then plays until the sounds have ended.
    void Step()
    {
        // The loop runs over a copy because a family that finishes takes its timer out of the
        // list.
        for (FakeTimer* timer : std::vector<FakeTimer*>(timers))
            if (timer->armed)
                timer->Fire();
        // The queue has to run before the output plays, since the work a firing posts is done on
        // the main thread.
        queue.RunAll();
        Play(0.05);
    }
    void Steps(int n)
    {
        for (int i = 0; i < n; ++i)
            Step();
    }

    EndLog log{events};
};

using Names = std::vector<std::string>;

TEST_F(Sequences, InOrderEachPassAlike)
{
    Sequence& seq = Make(3, {Family({"s1", "s2", "s3"}, 0, 1)});
    seq.Start();
    ASSERT_TRUE(seq.IsPlaying());
    ASSERT_EQ(timers.size(), 1u);
    EXPECT_EQ(timers[0]->arms, (std::vector<std::int64_t>{500}));
    Steps(6);
    EXPECT_EQ(log.ends, (Names{"s1", "s2", "s3", "s1", "s2", "s3"}));
    // The start delay comes first, then each sound's end arms the next delay: 250 within a pass,
    // 1000 after its last sound. Six sounds therefore make seven arms.
    EXPECT_EQ(timers[0]->arms, (std::vector<std::int64_t>{500, 250, 250, 1000, 250, 250, 1000}));
    EXPECT_TRUE(log.sequencesEnded.empty());
    // The last between-passes delay has no sound: the family finishes.
    Step();
    EXPECT_TRUE(timers.empty());
    EXPECT_FALSE(seq.IsPlaying());
    EXPECT_EQ(log.sequencesEnded, std::vector<Sequence*>{&seq});
}

TEST_F(Sequences, RandomWithoutRepeatNeverRepeatsWithinAPass)
{
    Sequence& seq = Make(3, {Family({"s1", "s2", "s3"}, 2, -1)});
    // Three draws for each pass, which stay in range while the choice shrinks from three sounds to
    // two to one.
    random.Script({1, 1, 0, 2, 0, 0, 1, 1, 0});
    seq.Start();
    Steps(9);
    ASSERT_EQ(log.ends.size(), 9u);
    for (std::size_t pass = 0; pass < 3; ++pass) {
        Names names(log.ends.begin() + static_cast<std::ptrdiff_t>(3 * pass),
                    log.ends.begin() + static_cast<std::ptrdiff_t>(3 * pass + 3));
        // Sorting drops the order, which is free; what counts is that each pass holds all three
        // sounds once.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (Names{"s1", "s2", "s3"})) << pass;
    }
}

TEST_F(Sequences, RandomMayRepeat)
{
    Sequence& seq = Make(3, {Family({"s1", "s2", "s3"}, 1, 0)});
    // The same draw each time picks the first sound again and again, which mode 2 would not allow.
    random.Script({0});
    seq.Start();
    Steps(3);
    EXPECT_EQ(log.ends, (Names{"s1", "s1", "s1"}));
}

struct PassCase {
    std::int32_t repeat;
    std::size_t passes;  // 0: endless
};

class FamilyPasses : public Sequences, public ::testing::WithParamInterface<PassCase> {};

TEST_P(FamilyPasses, RepeatCountGivesPassesPlusOne)
{
    Sequence& seq = Make(2, {Family({"s1", "s2"}, 0, GetParam().repeat)});
    seq.Start();
    const bool endless = GetParam().passes == 0;
    // An endless family can't be waited out, so six passes that leave it playing stand for it.
    const std::size_t passes = endless ? 6 : GetParam().passes;
    // The step after the last pass finishes a family that has an end.
    Steps(static_cast<int>(2 * passes + (endless ? 0 : 1)));
    // A repeat of 2 gives three passes of two sounds: seven steps but six ends, as the finishing
    // step plays nothing.
    EXPECT_EQ(log.ends.size(), 2 * passes);
    EXPECT_EQ(seq.IsPlaying(), GetParam().passes == 0);
    EXPECT_EQ(log.sequencesEnded.size(), GetParam().passes == 0 ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Repeats, FamilyPasses,
                         ::testing::Values(PassCase{0, 1}, PassCase{2, 3}, PassCase{-1, 0}));

TEST_F(Sequences, LoopCountOneRunsTheFamiliesTwice)
{
    Sequence& seq = Make(2, {Family({"s1"}), Family({"s2"})}, SndValue::S32(1));
    seq.Start();
    EXPECT_EQ(seq.RunningFamilies(), 2u);
    // Each run needs a step that plays and one that finishes, so six steps leave room for a third
    // run, which the counts of 2 rule out.
    Steps(6);
    EXPECT_EQ(std::count(log.ends.begin(), log.ends.end(), "s1"), 2);
    EXPECT_EQ(std::count(log.ends.begin(), log.ends.end(), "s2"), 2);
    EXPECT_EQ(log.sequencesEnded.size(), 1u);
    EXPECT_FALSE(seq.IsPlaying());
}

TEST_F(Sequences, RateStretchesAllButTheStartDelay)
{
    SndFamily f = Family({"s1", "s2"}, 0, 1);
    f.startDelay = SndValue::F32(1.5f);
    f.withinPass = SndValue::F32(1.5f);
    // At rate 2 this is 0.8 ms, which rounds to 1; unstretched, 0.4 ms would round to 0. The 1.5 s
    // within a pass becomes 3000 ms, while the same 1.5 s as start delay stays 1500.
    f.betweenPasses = SndValue::F32(0.0004f);
    Sequence& seq = Make(2, {f}, SndValue::S32(0), SndValue::F32(2));
    seq.Start();
    Steps(2);
    // Delays to the nearest whole millisecond.
    EXPECT_EQ(timers[0]->arms, (std::vector<std::int64_t>{1500, 3000, 1}));
}

TEST_F(Sequences, AnEmptyFamilyDoesNotHoldTheSequence)
{
    // Make(1) creates only s1, so the name "nobody" finds no sound and its family stays empty.
    // Were that family counted as running, no sound's end could ever finish it.
    Sequence& seq = Make(1, {Family({"nobody"}), Family({"s1"})});
    ASSERT_TRUE(seq.Families()[0]->Sounds().empty());
    seq.Start();
    EXPECT_EQ(seq.RunningFamilies(), 1u);
    Steps(2);
    EXPECT_EQ(log.sequencesEnded.size(), 1u);
    // Nothing but empty families: nothing runs and nothing plays.
    Sequence& empty = Make(0, {Family({"x"})});
    empty.Start();
    EXPECT_FALSE(empty.IsPlaying());
}

TEST_F(Sequences, StopEndsTimersAndSoundsWithoutAnEnd)
{
    Sequence& seq = Make(2, {Family({"s1", "s2"}, 0, -1)});
    seq.Start();
    Step();
    // Fires by hand instead of through Step, which would play s2 to its end; the stop has to meet
    // a sound that is still playing.
    for (FakeTimer* timer : std::vector<FakeTimer*>(timers))
        timer->Fire();
    queue.RunAll();
    Sound& playing = *seq.FindSound("s2");
    ASSERT_TRUE(playing.IsPlaying());
    seq.Stop();
    EXPECT_TRUE(timers.empty());
    EXPECT_FALSE(seq.IsPlaying());
    // Longer than s2 itself, so an end wrongly reported after the stop would have time to show up.
    Play(0.1);
    EXPECT_FALSE(playing.IsPlaying());
    EXPECT_TRUE(log.sequencesEnded.empty());
    // A start after the stop runs as new.
    seq.Start();
    // One timer again, not two: the stopped run left none behind.
    EXPECT_EQ(timers.size(), 1u);
}

TEST_F(Sequences, LevelsAddUpOnThePickedSound)
{
    SndFamily f = Family({"s1"}, 0, -1);
    f.level = SndValue::F32(-3);
    Sequence& seq = Make(1, {f}, SndValue::S32(0));
    seq.Start();
    Sound& s = *seq.FindSound("s1");
    // No timer has fired yet, so the family picks its sound and sets the level when it arms the
    // delay, not when the sound starts.
    EXPECT_FLOAT_EQ(s.KeptLevel(), -3);
    seq.FadeVolume(0.5, -10);
    // The family's -3 and the sequence's -10 add up to -13. The kept level shows the sum at once,
    // without waiting for the fade.
    EXPECT_FLOAT_EQ(s.KeptLevel(), -13);
}

TEST_F(Sequences, RulesAreLoggedNotRead)
{
    soundtest::LogCapture capture;
    SndFamily f = Family({"s1"});
    f.rules = 2;
    f.flagText = "unused text";
    Sequence& seq = Make(1, {f});
    // Rules cost the family nothing but a log entry: its sound is still there.
    EXPECT_EQ(seq.Families()[0]->Sounds().size(), 1u);
    EXPECT_NE(capture.Text().find("ERROR: Rules!"), std::string::npos);
}

TEST_F(Sequences, MalformedSequenceFilesKeepWhatWasWhole)
{
    soundtest::LogCapture capture;
    SndSequence sequence;
    sequence.name = "broken";
    sequence.sounds = {MusicSound("a", 1), MusicSound("b", 2)};
    sequence.families = {Family({"a", "b"})};
    const auto bytes = testkit::WriteSoundSequence(sequence);
    // Cuts the file at every length short of the whole, so each field is once the one that breaks
    // off.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        TVStream stream =
            TVStream::FromBytes({bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n)}, "broken.seq");
        Sequence seq(manager.Context());
        SoundValueReader values(random);
        // The result is not checked, as only the state left behind matters: sounds have an end
        // handler exactly when the family was read with its sounds.
        seq.Load(stream, values);
        // A family that was cut short takes no sound's end.
        for (const auto& sound : seq.Sounds())
            ASSERT_EQ(sound->EndHandler() == nullptr, seq.Families().empty() || seq.Families()[0]->Sounds().empty());
    }
    // Counts beyond the file fail before reading.
    auto huge = bytes;
    // Adds up to 42, the place of a count in this very sequence's bytes. Data of another length
    // ahead of it moves the count, and this sum must follow.
    const std::size_t countAt = 8 + 4 + 4 + 13 + 4 + 6 + 3;
    ASSERT_LT(countAt + 4, huge.size());
    // The largest positive signed 32-bit value, so a check for negative counts would not catch it;
    // the count has to be held against the size of the file.
    std::uint32_t lie = 0x7FFFFFFF;
    // Copied bytewise because offset 42 is not a multiple of 4.
    std::memcpy(huge.data() + countAt, &lie, 4);
    TVStream stream = TVStream::FromBytes(huge, "huge.seq");
    Sequence seq(manager.Context());
    SoundValueReader values(random);
    EXPECT_FALSE(seq.Load(stream, values));
    EXPECT_TRUE(seq.Sounds().empty());
    EXPECT_NE(capture.Text().find("Error loading sound sequence"), std::string::npos);
}

TEST_F(Sequences, WrongVersionReadsNothing)
{
    SndSequence sequence;
    sequence.name = "new";
    sequence.version = 5;
    sequence.sounds = {MusicSound("a", 1)};
    TVStream stream = TVStream::FromBytes(testkit::WriteSoundSequence(sequence), "v5.seq");
    Sequence seq(manager.Context());
    SoundValueReader values(random);
    // Load returns true here although it reads nothing, so a true result alone does not mean that
    // the sequence has content; the empty name and sound list show it.
    EXPECT_TRUE(seq.Load(stream, values));
    EXPECT_TRUE(seq.Sounds().empty());
    EXPECT_EQ(seq.Name(), "");
}

}  // namespace
}  // namespace vt::snd
