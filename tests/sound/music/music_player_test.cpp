// The music player over music.bin tables: which entry and step a node gets,
// the music state it writes, the next sequence of a step, the long-play pause.
#include "sound/music/music_player.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "core/object/value.h"
#include "tests/sound/sound_test_fixture.h"

namespace vt {
namespace {

using soundtest::FakeTimer;
using testkit::MusicEntry;
using testkit::MusicReference;
using testkit::MusicStep;
using testkit::MusicTable;
using testkit::SndFamily;
using testkit::SndSequence;
using testkit::SndValue;

// The music state as a savegame would take it.
class RecordingState final : public TVMusicStateSink {
public:
    // Records the write under its path even when there is no cell, so tests can check variables
    // that the fixture gives no cell. With a cell the value is stored there too, and later reads
    // through the cell see it.
    void SetNumber(std::string_view path, TVValue* cell, std::uint32_t value) override
    {
        numbers[std::string(path)] = value;
        if (cell != nullptr)
            cell->SetU32(value);
    }
    void SetText(std::string_view path, TVValue* cell, std::string_view value) override
    {
        texts[std::string(path)] = std::string(value);
        if (cell != nullptr)
            cell->SetString(value);
    }
    std::map<std::string, std::uint32_t> numbers;
    std::map<std::string, std::string> texts;
};

class MusicPlayer : public soundtest::SoundFixture {
protected:
    MusicPlayer()
    {
        cells["global.state.game.sequencePlaying"] = std::make_unique<TVValue>(TVValueKind::String);
        cells["global.state.game.sequenceFamilly"] = std::make_unique<TVValue>(TVValueKind::String);
        cells["global.state.w1.lake"] = std::make_unique<TVValue>(TVValueKind::U8);
        // The lookup answers null for a path without a cell. Only the three paths above have one,
        // so sequenceNode, sequenceVar and sequencePos can be checked through state alone.
        player = std::make_unique<TVMusicPlayer>(
            manager,
            [this](std::string_view path) -> TVValue* {
                auto found = cells.find(std::string(path));
                return found != cells.end() ? found->second.get() : nullptr;
            },
            &state);
    }
    // The player was given a lookup into cells and a pointer to state, so it is destroyed while
    // both still exist.
    ~MusicPlayer() override { player.reset(); }

    // A sequence of `families` one-sound families (a single family never
    // takes the long-play pause).
    snd::Sequence& Music(const std::string& name, int families = 2)
    {
        SndSequence sequence;
        sequence.name = name;
        for (int i = 0; i < families; ++i) {
            // Sound names carry the index to stay distinct, since a family refers to its sound by
            // name: Music("theme") gives family f0 the sound theme0 and f1 the sound theme1.
            testkit::SndSound s = soundtest::PlainSound(name + std::to_string(i), static_cast<std::uint16_t>(i + 1), 0);
            sequence.sounds.push_back(s);
            SndFamily f;
            f.name = "f" + std::to_string(i);
            f.sounds = {s.name};
            sequence.families.push_back(f);
        }
        return AddSequence(sequence);
    }
    void Load(const MusicTable& table)
    {
        // The table goes through its byte form, so these tests also depend on the writer and
        // reader agreeing. ASSERT_TRUE requires this helper to return void.
        TVStream stream = TVStream::FromBytes(testkit::WriteMusicTable(table), "music.bin");
        ASSERT_TRUE(player->Load(stream));
    }
    // Turns short names into references: "night" becomes the label "label_night" and the path
    // "shared.sound.sequence.night". An empty condition makes a step that holds whatever the
    // state; otherwise the variable must equal expected, and set is written to it when the step is
    // chosen.
    static MusicStep StepOf(std::vector<std::string> sequences, std::string condition = "", std::uint8_t expected = 0,
                            std::uint8_t set = 0)
    {
        MusicStep step;
        step.condition = std::move(condition);
        step.expected = expected;
        step.set = set;
        for (std::string& name : sequences)
            step.references.push_back({"label_" + name, "shared.sound.sequence." + name});
        return step;
    }
    // A zero works as a wildcard: (1, 2, 0) covers zone 2 of world 1, and (1, 0, 0) the whole
    // world.
    static MusicEntry EntryOf(std::uint32_t w, std::uint32_t z, std::uint32_t n, std::vector<MusicStep> steps)
    {
        MusicEntry e;
        e.world = w;
        e.zone = z;
        e.node = n;
        e.steps = std::move(steps);
        return e;
    }
    std::string Playing() const { return cells.at("global.state.game.sequencePlaying")->GetString(); }
    // Every family of the sequence runs to its end.
    void FinishFamilies()
    {
        // Loops over a copy because firing a timer can change the fixture's own list. This pass
        // fires the armed timers, and the queue must run before the sounds are reported as ended.
        for (FakeTimer* timer : std::vector<FakeTimer*>(timers))
            if (timer->armed)
                timer->Fire();
        queue.RunAll();
        // Their sounds have no banks: each family's next step is its finish,
        // at once when its delay is nothing (the timer goes with the run).
        for (FakeTimer* timer : std::vector<FakeTimer*>(timers)) {
            timer->Family().OnSoundEnded(*timer->Family().Sounds().front());
            // Ending the sound may already have removed the timer, so it is looked up in the live
            // list before its armed flag is read.
            if (std::find(timers.begin(), timers.end(), timer) != timers.end() && timer->armed)
                timer->Fire();
        }
        queue.RunAll();
    }

    std::map<std::string, std::unique_ptr<TVValue>> cells;
    RecordingState state;
    std::unique_ptr<TVMusicPlayer> player;
};

struct SelectCase {
    TVNodeLocation node;
    const char* sequence;  // "" for none
};

TEST_F(MusicPlayer, EntriesMatchTheNodeThenTheZoneThenTheWorld)
{
    Music("exact");
    Music("zone");
    Music("world");
    // The entries run from the widest to the narrowest, so taking the first match would give
    // "world" for every case below.
    Load({.entries = {EntryOf(1, 0, 0, {StepOf({"world"})}), EntryOf(1, 2, 0, {StepOf({"zone"})}),
                      EntryOf(1, 2, 30, {StepOf({"exact"})})}});
    // Node 30 of zone 5 gets "world", because the exact entry needs its zone to match as well. The
    // last case repeats the first to show that earlier choices leave no trace in the matching.
    for (const SelectCase& c : {SelectCase{{1, 2, 30}, "exact"}, SelectCase{{1, 2, 31}, "zone"},
                                SelectCase{{1, 5, 30}, "world"}, SelectCase{{1, 2, 30}, "exact"}}) {
        player->SelectMusicFor(c.node);
        ASSERT_NE(player->Current(), nullptr);
        EXPECT_EQ(player->Current()->Name(), c.sequence);
    }
    // World 1 has a world-wide entry, so an unlisted zone still has music. World 2 has none,
    // although zone 2 and node 30 occur under world 1.
    EXPECT_TRUE(player->HasMusicFor({1, 9, 9}));
    EXPECT_FALSE(player->HasMusicFor({2, 2, 30}));
}

TEST_F(MusicPlayer, AChoiceWritesTheMusicState)
{
    snd::Sequence& night = Music("night");
    Music("day");
    // Steps are tried in order. The lake variable is not 1 yet, so step 0 fails and the
    // unconditional step 1 wins, starting at its first reference: sequenceVar 1, sequencePos 0,
    // "night".
    Load({.entries = {EntryOf(3, 0, 0, {StepOf({"day"}, "global.state.w1.lake", 1, 0), StepOf({"night", "day"})})}});
    manager.SetCurrentNode({3, 1, 10});
    player->SelectMusic();
    EXPECT_EQ(player->Current(), &night);
    EXPECT_TRUE(night.IsPlaying());
    EXPECT_EQ(state.numbers["global.state.game.sequenceNode"], 0u);
    EXPECT_EQ(state.numbers["global.state.game.sequenceVar"], 1u);
    EXPECT_EQ(state.numbers["global.state.game.sequencePos"], 0u);
    EXPECT_EQ(Playing(), "shared.sound.sequence.night");
    EXPECT_EQ(state.texts["global.state.game.sequenceFamilly"], "label_night");

    // The lake's state makes the first step hold; its variable is set.
    cells["global.state.w1.lake"]->SetU8(1);
    // The node is unchanged but the step is now another one, so the music does switch. Choosing
    // step 0 also writes its set value, taking the lake from 1 back to 0.
    player->SelectMusic();
    EXPECT_EQ(player->Current()->Name(), "day");
    EXPECT_EQ(state.numbers["global.state.game.sequenceVar"], 0u);
    EXPECT_EQ(cells["global.state.w1.lake"]->GetU8(), 0);
    EXPECT_FALSE(night.IsPlaying());
}

TEST_F(MusicPlayer, TheSameNodeAgainOnlyRestoresTheLevel)
{
    snd::Sequence& theme = Music("theme");
    Load({.entries = {EntryOf(1, 0, 0, {StepOf({"theme"})})}});
    manager.SetCurrentNode({1, 1, 10});
    player->SelectMusic();
    player->FadeOut(500, -20);
    EXPECT_FLOAT_EQ(theme.FadeOffset(), -20);
    // An unchanged timer count serves as the sign that the families were not started a second
    // time.
    const std::size_t timersBefore = timers.size();
    player->SelectMusic();
    EXPECT_FLOAT_EQ(theme.FadeOffset(), 0);
    EXPECT_EQ(timers.size(), timersBefore);
    EXPECT_TRUE(theme.IsPlaying());
}

TEST_F(MusicPlayer, WithoutAStepThePlayingVariableDecides)
{
    snd::Sequence& saved = Music("saved");
    Load({.entries = {}});
    // With an empty table no step can match, so the path saved in this variable picks the
    // sequence. It has to be set before the selection reads it.
    cells["global.state.game.sequencePlaying"]->SetString("shared.sound.sequence.saved");
    player->SelectMusicFor({4, 4, 4});
    EXPECT_EQ(player->Current(), &saved);
}

TEST_F(MusicPlayer, AnEndedSequenceMakesWayForTheNextOfTheStep)
{
    Music("first");
    snd::Sequence& second = Music("second");
    Load({.entries = {EntryOf(1, 0, 0, {StepOf({"first", "second"})})}});
    player->SelectMusicFor({1, 1, 1});
    // Both families must end before the sequence counts as ended; the player then moves from
    // position 0 to 1 within the same step.
    FinishFamilies();
    EXPECT_EQ(player->Current(), &second);
    EXPECT_EQ(player->Position(), 1u);
    EXPECT_EQ(state.numbers["global.state.game.sequencePos"], 1u);
    EXPECT_EQ(Playing(), "shared.sound.sequence.second");
    // Position 1 was the last of two references. The step does not wrap round to "first"; both
    // text variables are cleared instead.
    FinishFamilies();
    EXPECT_EQ(Playing(), "");
    EXPECT_EQ(state.texts["global.state.game.sequenceFamilly"], "");
}

TEST_F(MusicPlayer, LongMusicPausesForAMinuteAfterFifteen)
{
    snd::Sequence& theme = Music("theme", 2);
    Load({.entries = {EntryOf(1, 0, 0, {StepOf({"theme"})})}});
    player->SelectMusicFor({1, 1, 1});
    ASSERT_TRUE(theme.IsPlaying());
    // The limit is 15 x 60 = 900 seconds and is inclusive: 899 plays on, 900 pauses. The clock
    // alone changes nothing here, as the player looks at it in Update.
    clock.Advance(899);
    player->Update();
    EXPECT_TRUE(theme.IsPlaying());
    clock.Advance(1);
    player->Update();
    EXPECT_FALSE(theme.IsPlaying());
    EXPECT_TRUE(player->PausedForSilence());
    // The silence is tested at the same kind of edge: 59.5 seconds is still quiet, and exactly 60
    // resumes the same sequence.
    clock.Advance(59.5);
    player->Update();
    EXPECT_FALSE(theme.IsPlaying());
    clock.Advance(0.5);
    player->Update();
    EXPECT_TRUE(theme.IsPlaying());
    EXPECT_FALSE(player->PausedForSilence());
}

TEST_F(MusicPlayer, ASingleFamilyNeverPauses)
{
    snd::Sequence& single = Music("single", 1);
    Load({.entries = {EntryOf(1, 0, 0, {StepOf({"single"})})}});
    player->SelectMusicFor({1, 1, 1});
    // Far beyond the 900 seconds that pause a sequence of two families. A deadline of 0 means that
    // none is set.
    clock.Advance(5000);
    player->Update();
    EXPECT_TRUE(single.IsPlaying());
    EXPECT_EQ(player->Deadline(), 0);
}

TEST_F(MusicPlayer, MusicOffChoosesButDoesNotStart)
{
    // The setting is off before the selection, so the choice is made and kept without sound. Start
    // can then play it without another selection, while Stop also drops the choice.
    manager.SetMusicSetting(false);
    snd::Sequence& theme = Music("theme");
    Load({.entries = {EntryOf(1, 0, 0, {StepOf({"theme"})})}});
    player->SelectMusicFor({1, 1, 1});
    EXPECT_EQ(player->Current(), &theme);
    EXPECT_FALSE(theme.IsPlaying());
    manager.SetMusicSetting(true);
    player->Start();
    EXPECT_TRUE(theme.IsPlaying());
    player->Stop();
    EXPECT_FALSE(theme.IsPlaying());
    EXPECT_EQ(player->Current(), nullptr);
}

TEST(MusicTableReader, ReadsWhatTheWriterWrote)
{
    MusicTable table;
    // The first entry gives its fields distinct values, so a swap of two of them would show up.
    // The second has no steps and must still be read as an entry.
    table.entries = {{2, 3, 40, {{"global.state.a.b", 1, 2, {{"l1", "p1"}, {"l2", "p2"}}}}}, {5, 0, 0, {}}};
    TVStream stream = TVStream::FromBytes(testkit::WriteMusicTable(table), "music.bin");
    auto read = ReadMusicTable(stream);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->playingVariable, "global.state.game.sequencePlaying");
    ASSERT_EQ(read->entries.size(), 2u);
    EXPECT_EQ(read->entries[0].node, 40u);
    ASSERT_EQ(read->entries[0].steps.size(), 1u);
    EXPECT_EQ(read->entries[0].steps[0].condition, "global.state.a.b");
    EXPECT_EQ(read->entries[0].steps[0].set, 2);
    EXPECT_EQ(read->entries[0].steps[0].references[1].path, "p2");
    EXPECT_TRUE(read->entries[1].steps.empty());
}

TEST(MusicTableReader, MalformedTablesAreAClearError)
{
    soundtest::LogCapture log;
    MusicTable table;
    table.entries = {{1, 0, 0, {{"", 0, 0, {{"l", "shared.sound.sequence.x"}}}}}};
    const auto bytes = testkit::WriteMusicTable(table);
    // Tries every length short of the full file, from no bytes to all but the last one.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        TVStream stream =
            TVStream::FromBytes({bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n)}, "music.bin");
        EXPECT_FALSE(ReadMusicTable(stream)) << n;
    }
    // The counts of entries, steps and references, each far beyond the file.
    const std::size_t entryCount = 24 + 4 + 33 + 4 + 33;
    // The entry count lies at byte 98. World, zone and node follow it, which puts the step count
    // at 98 + 16 = 114 and the reference count at 98 + 26 = 124. The last offset relies on the
    // step's condition being empty; a longer one would push the count back.
    for (std::size_t at : {entryCount, entryCount + 16, entryCount + 20 + 4 + 2}) {
        auto lying = bytes;
        const std::uint32_t huge = 0x20000000u;
        // These offsets are not multiples of four, so the bytes are copied in rather than written
        // through an integer pointer.
        std::memcpy(lying.data() + at, &huge, 4);
        TVStream stream = TVStream::FromBytes(lying, "music.bin");
        EXPECT_FALSE(ReadMusicTable(stream)) << at;
    }
    EXPECT_NE(log.Text().find("Error loading music table"), std::string::npos);
}

}  // namespace
}  // namespace vt
