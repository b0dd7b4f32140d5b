/*
 * Checks the SB0 bank loader and the walk through a bank's node tree, with banks built in memory
 * by Sb0Writer. Loading turns the entry, node and link tables into entries whose root node leads
 * to groups, samples and silences. A walk then asks an entry for one source at a time, and a
 * PlayCursor remembers the place between calls. Most tests give each sample a length that names it
 * and compare the lengths a walk yields. The later ones damage the bytes, or let the mixer play
 * what the walk delivers.
 */
#include "sound/bank/sb0_bank.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>

#include "core/log.h"
#include "platform/audio/mixer.h"
#include "testkit/sb0_writer.h"
#include "testkit/support/log_capture.h"
#include "testkit/support/temp_dir.h"
#include "testkit/wav_writer.h"

namespace vt {
namespace {

using testkit::Sb0Writer;

using testkit::LogCapture;

// Gives out the listed draws in turn, starting over at the end, and notes the bound of every call,
// so that a test can check both how often and from what range a group draws. The list must not be
// empty, because the index is taken modulo its size.
class ScriptedRandom final : public RandomSource {
public:
    explicit ScriptedRandom(std::vector<std::uint32_t> draws = {0}) : m_draws(std::move(draws)) {}
    std::uint32_t Below(std::uint32_t bound) override
    {
        EXPECT_GT(bound, 0u);
        bounds.push_back(bound);
        // The scripted value is returned as it is, not reduced to the bound.
        return m_draws[m_next++ % m_draws.size()];
    }
    std::vector<std::uint32_t> bounds;

private:
    std::vector<std::uint32_t> m_draws;
    std::size_t m_next = 0;
};

// A sample that says which it is through its length: `tag` milliseconds.
testkit::Sb0Sample Tagged(std::uint32_t tag)
{
    testkit::Sb0Sample s;
    s.sampleRate = 1000;
    // With this flag the length is sampleCount divided by sampleRate, so tag 5 lasts 0.005 s.
    s.countFlag = true;
    s.sampleCount = tag;
    // A walk passes over samples without data, so there has to be some. Two bytes make one 16-bit
    // mono frame.
    s.inlineData = std::vector<std::byte>(2);
    return s;
}

// The stream ends with this function while the bank lives on, and its samples must still be
// readable after that.
std::unique_ptr<SoundBank> Load(const std::vector<std::byte>& bytes, const SoundBankSources& sources = {})
{
    TVStream stream = TVStream::FromBytes(bytes, "bank.sb0");
    return LoadSoundBank(stream, sources);
}

// The tags of the first `n` samples of a walk, stopping where it ends.
std::vector<int> Walk(const SoundBankEntry& entry, std::size_t n, RandomSource& random, PlayCursor* cursor = nullptr)
{
    PlayCursor own;
    // With a cursor passed in, the walk goes on from where that cursor stands and leaves it moved;
    // otherwise each call starts from the beginning.
    PlayCursor& root = cursor ? *cursor : own;
    // Without a mixer no streams are opened and the sources carry just their timing.
    BankWalk walk(nullptr, random);
    std::vector<int> tags;
    // The limit is needed because looping groups never end. A result shorter than n means that the
    // walk itself came to an end.
    while (tags.size() < n) {
        auto source = entry.Next(root, walk);
        if (!source)
            break;
        // 0.005f times 1000 may fall just short of 5, so it is rounded and not cut.
        tags.push_back(static_cast<int>(std::lround(source->duration * 1000)));
    }
    return tags;
}

std::vector<int> Walk(const SoundBankEntry& entry, std::size_t n)
{
    ScriptedRandom random;
    return Walk(entry, n, random);
}

TEST(SoundBank, ReadsBothLayouts)
{
    for (std::uint32_t version : {testkit::kSb0Version100000, testkit::kSb0VersionOlder}) {
        SCOPED_TRACE(version);
        Sb0Writer w(version);
        // The third argument is the root's node index, given before that node exists; node 1 will
        // be the sequence.
        w.AddEntry(7, 9, 1, 1);
        w.AddEntry(8, 9, 2, 0);
        std::uint32_t sample = w.AddSample(Tagged(5));
        // Child 2 is the silence added next, so links can point forward and can be resolved only
        // once all nodes are read.
        w.AddSequence({sample, 2});
        w.AddSilence(2.5f);
        w.SetLinkWords(3);
        // Two entries and three nodes: the link table follows at 28 + 208 + 492
        // in the newer layout, four bytes further per entry in the older.
        EXPECT_EQ(w.LinkTableOffset(), version == testkit::kSb0Version100000 ? 728u : 736u);
        auto bytes = w.Build();
        auto bank = Load(bytes);
        ASSERT_TRUE(bank);
        EXPECT_EQ(bank->version, version);
        ASSERT_EQ(bank->entries.size(), 2u);
        const SoundBankEntry& e = *bank->entries[0];
        EXPECT_EQ(e.soundId, 7);
        EXPECT_EQ(e.projectId, 9);
        EXPECT_EQ(e.rootIndex, 1u);
        EXPECT_EQ(e.volumeControl, 1u);
        EXPECT_EQ(bank->entries[1]->soundId, 8);
        EXPECT_EQ(bank->entries[1]->volumeControl, 0u);
        EXPECT_EQ(&bank->entries[1]->Bank(), bank.get());
        ASSERT_EQ(bank->nodes.size(), 3u);
        EXPECT_EQ(bank->dataStart, w.DataStart());
        auto& seq = static_cast<const SequenceSoundGroup&>(*bank->nodes[1]);
        ASSERT_EQ(seq.Kind(), SoundNodeKind::Sequence);
        // The children are pointers to the bank's own nodes and not copies, so they hold only as
        // long as the bank does.
        EXPECT_EQ(seq.children, (std::vector<const SoundNode*>{bank->Node(0), bank->Node(2)}));
        EXPECT_EQ(bank->nodes[2]->Kind(), SoundNodeKind::Silence);
        EXPECT_EQ(static_cast<const SilenceNode&>(*bank->nodes[2]).duration, 2.5f);
        auto& s = static_cast<const SampleNode&>(*bank->nodes[0]);
        ASSERT_TRUE(s.data);
        EXPECT_EQ(s.dataPosition, w.DataStart());
        // Silence counts as a source like any sample: 2.5 s shows as 2500.
        EXPECT_EQ(Walk(e, 5), (std::vector<int>{5, 2500}));
    }
}

TEST(SoundBank, ReadsTheFieldsOfEveryNodeKind)
{
    struct SampleCase {
        bool twoPart, countFlag;
        std::uint32_t channels;
        bool loops;
        float seconds;
    };
    // Counts 300 + 100 samples and 1600 + 800 bytes at 100 Hz: with the count
    // flag the samples count, else the bytes shifted by the channel count.
    const SampleCase cases[] = {{false, false, 1, false, 8.0f},
                                {false, false, 2, false, 4.0f},
                                {false, true, 1, false, 3.0f},
                                {true, false, 1, false, 12.0f},
                                {true, true, 2, true, 4.0f}};
    Sb0Writer w(testkit::kSb0VersionOlder);
    for (const SampleCase& c : cases) {
        testkit::Sb0Sample s;
        s.format = 3;
        s.sampleRate = 100;
        s.bitsPerSample = 16;
        s.channels = c.channels;
        s.twoPart = c.twoPart;
        s.countFlag = c.countFlag;
        s.sampleCount = 300;
        s.sampleCount2 = 100;
        s.byteCount = 1600;
        s.byteCount2 = 800;
        // No lookup is passed to Load, so the files stay unopened; the fields must be read all the
        // same.
        s.external = true;
        s.fileName = "NAME.SS0";
        w.AddSample(s);
    }
    std::uint32_t seq = w.AddSequence({0, 1, 2}, {.loop = true, .first = 1, .last = 2, .count = 5}, 1.5f);
    std::uint32_t random = w.AddRandom({{0, 100}, {1, 200}}, 65000);
    std::uint32_t loopLast = w.AddLoopLast({3, 4}, 0.75f);
    auto bank = Load(w.Build());
    ASSERT_TRUE(bank);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        auto& s = static_cast<const SampleNode&>(*bank->nodes[i]);
        EXPECT_EQ(s.format, SampleFormat::ImaAdpcm);
        EXPECT_EQ(s.sampleRate, 100u);
        EXPECT_EQ(s.channels, cases[i].channels);
        EXPECT_TRUE(s.external);
        EXPECT_EQ(s.fileName, "NAME.SS0");
        EXPECT_EQ(s.loop, cases[i].loops);
        EXPECT_FLOAT_EQ(s.Duration(), cases[i].seconds);
    }
    auto& sequence = static_cast<const SequenceSoundGroup&>(*bank->nodes[seq]);
    EXPECT_TRUE(sequence.loop);
    EXPECT_EQ(sequence.loopFirst, 1u);
    EXPECT_EQ(sequence.loopLast, 2u);
    EXPECT_EQ(sequence.loopCount, 5u);
    EXPECT_EQ(sequence.duration, 1.5f);
    auto& r = static_cast<const RandomSoundGroup&>(*bank->nodes[random]);
    EXPECT_EQ(r.weights, (std::vector<std::uint32_t>{100, 200}));
    EXPECT_EQ(r.weightReserve, 65000u);
    EXPECT_EQ(r.children.size(), 2u);
    auto& l = static_cast<const LoopLastSoundGroup&>(*bank->nodes[loopLast]);
    EXPECT_EQ(l.duration, 0.75f);
    EXPECT_EQ(l.children, (std::vector<const SoundNode*>{bank->Node(3), bank->Node(4)}));
}

TEST(SoundBank, UnknownNodeKindKeepsTheOtherNodesInPlace)
{
    LogCapture log;
    Sb0Writer w;
    // The root is node 3, the sequence added last.
    w.AddEntry(1, 1, 3);
    w.AddSample(Tagged(1));
    w.AddUnknown(99);
    w.AddSample(Tagged(2));
    w.AddSequence({0, 1, 2});
    auto bank = Load(w.Build());
    ASSERT_TRUE(bank);
    ASSERT_EQ(bank->nodes.size(), 4u);
    // An unreadable node leaves an empty one in its place. Were it dropped, index 2 in the link
    // table would name the wrong node.
    EXPECT_EQ(bank->nodes[1]->Kind(), SoundNodeKind::Empty);
    EXPECT_EQ(bank->nodes[2]->Kind(), SoundNodeKind::Sample);
    EXPECT_EQ(Walk(*bank->entries[0], 5), (std::vector<int>{1, 2}));
    EXPECT_NE(log.Text().find("ERROR: Error loading SB0"), std::string::npos);
}

TEST(SoundBank, SequenceGroupsPlayInOrderAndLoopTheirSection)
{
    struct Case {
        const char* name;
        std::uint32_t children;
        testkit::Sb0Loop loop;
        std::vector<int> expected;
    };
    // The loop fields are on or off, first child, last child and count. A count of n above 0 goes
    // back n + 1 times: with 2 the section 1, 2 is heard four times before child 3 follows, and
    // with 1 the whole sequence is heard three times.
    const Case cases[] = {
        {"no loop", 3, {}, {0, 1, 2}},
        {"loop count 0 loops for ever", 3, {true, 1, 2, 0}, {0, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1}},
        {"loop count 2 goes back 3 times", 4, {true, 1, 2, 2}, {0, 1, 2, 1, 2, 1, 2, 1, 2, 3}},
        {"a section to the last child", 3, {true, 0, 2, 1}, {0, 1, 2, 0, 1, 2, 0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sb0Writer w;
        std::vector<std::uint32_t> children;
        for (std::uint32_t i = 0; i < c.children; ++i)
            children.push_back(w.AddSample(Tagged(i)));
        w.AddEntry(1, 1, w.AddSequence(children, c.loop));
        auto bank = Load(w.Build());
        ASSERT_TRUE(bank);
        // Twelve is more than any finite case yields, so those cases also prove that the walk
        // stops. Tag 0 has no length but still counts as a source.
        EXPECT_EQ(Walk(*bank->entries[0], 12), c.expected);
    }
}

TEST(SoundBank, LoopLastGroupRepeatsItsLastChildForEver)
{
    Sb0Writer w;
    // Calls inside braces run from left to right, so the samples become nodes 0, 1 and 2 and are
    // linked in that order.
    w.AddEntry(1, 1, w.AddLoopLast({w.AddSample(Tagged(0)), w.AddSample(Tagged(1)), w.AddSample(Tagged(2))}));
    auto bank = Load(w.Build());
    ASSERT_TRUE(bank);
    EXPECT_EQ(Walk(*bank->entries[0], 7), (std::vector<int>{0, 1, 2, 2, 2, 2, 2}));
}

TEST(SoundBank, RandomGroupPicksByWeightOncePerWalk)
{
    struct Case {
        std::uint32_t reserve, draw;
        std::vector<int> expected;
        std::vector<std::uint32_t> bounds;
    };
    // The bound is 65536 less the reserve, here 60000. Draws 0 to 29999 pick the first child and
    // 30000 to 59999 the second. With reserve 0 a draw of 60000 lies past both weights and picks
    // nothing.
    const Case cases[] = {
        {5536, 0, {0}, {60000}},         {5536, 29999, {0}, {60000}}, {5536, 30000, {1}, {60000}},
        {5536, 59999, {1}, {60000}},     {0, 60000, {}, {65536}},
        // A reserve past the range leaves nothing to draw from.
        {70000, 0, {}, {}},              {65536, 0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.reserve << " " << c.draw);
        Sb0Writer w;
        std::uint32_t a = w.AddSample(Tagged(0));
        std::uint32_t b = w.AddSample(Tagged(1));
        w.AddEntry(1, 1, w.AddRandom({{a, 30000}, {b, 30000}}, c.reserve));
        auto bank = Load(w.Build());
        ASSERT_TRUE(bank);
        ScriptedRandom random({c.draw});
        // Three sources are asked for and at most one comes, with at most one draw: the group does
        // not pick again within a walk.
        EXPECT_EQ(Walk(*bank->entries[0], 3, random), c.expected);
        EXPECT_EQ(random.bounds, c.bounds);
    }
}

TEST(SoundBank, NestedGroupsWalkDepthFirst)
{
    Sb0Writer w;
    // Weight 1 covers draw 0 alone, so the scripted 100 falls to the second child, tag 2.
    std::uint32_t pick = w.AddRandom({{w.AddSample(Tagged(1)), 1}, {w.AddSample(Tagged(2)), 65535}}, 0);
    std::uint32_t tail = w.AddLoopLast({w.AddSample(Tagged(3)), w.AddSample(Tagged(4))});
    w.AddEntry(1, 1, w.AddSequence({pick, tail}));
    auto bank = Load(w.Build());
    ASSERT_TRUE(bank);
    ScriptedRandom random({100});
    // The tail never finishes, so the sequence stays in its last child and tag 4 goes on to the
    // limit.
    EXPECT_EQ(Walk(*bank->entries[0], 6, random), (std::vector<int>{2, 3, 4, 4, 4, 4}));
}

TEST(SoundBank, CursorsAreCountedResetAndCarryTheSilentFlag)
{
    audio::Mixer mixer;
    ASSERT_TRUE(mixer.Init(audio::OutputMode::NoDevice));
    Sb0Writer w;
    w.AddEntry(1, 1, w.AddSequence({w.AddSample(Tagged(1)), w.AddSample(Tagged(2))}));
    // Names root 50 in a bank of three nodes; the entry must still load.
    w.AddEntry(2, 1, 50);
    auto bank = Load(w.Build());
    ASSERT_TRUE(bank);
    SoundBankEntry& entry = *bank->entries[0];
    auto cursor = entry.NewCursor(true);
    auto other = entry.NewCursor(false);
    EXPECT_EQ(entry.CursorCount(), 2u);
    ScriptedRandom random;
    BankWalk walk(&mixer, random);
    // A silent cursor gets the timing without a stream.
    auto source = entry.Next(*cursor, walk);
    ASSERT_TRUE(source);
    EXPECT_EQ(source->handle, 0u);
    EXPECT_FLOAT_EQ(source->duration, 0.001f);
    // Cursors nest as the nodes do: the root's child stands for the sequence and the child below
    // it for the sample. The silent flag must reach the lowest one, where a stream would be
    // opened.
    EXPECT_TRUE(cursor->child->child->silent);
    // The cursor has already used up the first sample, so the walk goes on with the second and
    // then ends.
    EXPECT_EQ(Walk(entry, 5, random, cursor.get()), std::vector<int>{2});
    SoundBankEntry::ResetCursor(*cursor);
    EXPECT_EQ(Walk(entry, 5, random, cursor.get()), (std::vector<int>{1, 2}));
    // Not silent: the sample becomes a mixer stream, and its length the
    // stream's (one frame at 1000 Hz).
    auto played = entry.Next(*other, walk);
    ASSERT_TRUE(played);
    EXPECT_NE(played->handle, 0u);
    EXPECT_FLOAT_EQ(played->duration, 0.001f);
    // Cursors are handed back by move, and the entry counts them down to 0, so each one from
    // NewCursor has to be returned this way.
    entry.FreeCursor(std::move(cursor));
    entry.FreeCursor(std::move(other));
    EXPECT_EQ(entry.CursorCount(), 0u);

    // A root index past the node list plays nothing.
    EXPECT_EQ(bank->entries[1]->RootNode(), nullptr);
    EXPECT_TRUE(Walk(*bank->entries[1], 3).empty());
}

// Serves files from a map, notes every path asked for, found or not, and answers null for a path
// it does not hold.
class RecordingLookup final : public SampleFileLookup {
public:
    std::shared_ptr<SampleReader> OpenSampleFile(std::string_view path) override
    {
        asked.emplace_back(path);
        auto it = files.find(std::string(path));
        return it == files.end() ? nullptr : MakeSampleReader(TVStream::FromBytes(it->second, it->first));
    }
    std::map<std::string, std::vector<std::byte>> files;
    std::vector<std::string> asked;
};

TEST(SoundBank, ExternalSamplesAreFoundByTheirEnding)
{
    RecordingLookup lookup;
    lookup.files["/sound/data/A.SS0"] = std::vector<std::byte>(100);
    lookup.files["/sound/data/fr/B.LS0"] = std::vector<std::byte>(100);
    Sb0Writer w;
    // One name for each outcome. A.SS0 is looked up in the data folder and B.LS0 in the language
    // folder below it. D.SS0 is asked for but not there. The small letters of c.ss0 and the ending
    // of E.WAV match no rule, so they are never asked for.
    for (const char* name : {"A.SS0", "B.LS0", "c.ss0", "D.SS0", "E.WAV"}) {
        testkit::Sb0Sample s = Tagged(1);
        s.inlineData.clear();
        s.external = true;
        s.fileName = name;
        s.dataOffset = 10;
        s.dataSize = 50;
        w.AddSample(s);
    }
    auto bank = Load(w.Build(), {nullptr, &lookup, "fr"});
    ASSERT_TRUE(bank);
    EXPECT_EQ(lookup.asked, (std::vector<std::string>{"/sound/data/A.SS0", "/sound/data/fr/B.LS0", "/sound/data/D.SS0"}));
    const bool found[] = {true, true, false, false, false};
    for (std::size_t i = 0; i < 5; ++i) {
        auto& s = static_cast<const SampleNode&>(*bank->nodes[i]);
        EXPECT_EQ(s.data != nullptr, found[i]) << i;
        // In an external file the offset counts from the file's start, so 10 stays 10 and the
        // bank's data start is not added. It is set even where no file was found.
        EXPECT_EQ(s.dataPosition, 10u);
    }
}

TEST(SoundBank, MalformedBanksFailClearly)
{
    Sb0Writer w;
    // The nodes below get indices 0 to 4, so root 3 is the sequence.
    w.AddEntry(1, 1, 3);
    std::uint32_t a = w.AddSample(Tagged(1));
    std::uint32_t b = w.AddSample(Tagged(2));
    w.AddRandom({{a, 1000}}, 0);
    w.AddSequence({a, b});
    w.AddLoopLast({b});
    const auto good = w.Build();
    const std::size_t linksEnd = w.DataStart();

    LogCapture log;
    // Tries every shorter length, the empty bank included. At cut == linksEnd all tables are whole
    // and no sample byte is left, and the bank still loads.
    for (std::size_t cut = 0; cut < good.size(); ++cut) {
        auto bank = Load(std::vector<std::byte>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut)));
        // Cut in the records it is refused; cut in the sample data it loads
        // with the samples cut down to what is there.
        ASSERT_EQ(bank != nullptr, cut >= linksEnd) << cut;
    }

    auto patched = [&](std::size_t at, std::uint32_t value) {
        // Each call changes a new copy of the good bank, so the four faults do not add up.
        auto bytes = good;
        std::memcpy(bytes.data() + at, &value, 4);
        return Load(bytes);
    };
    EXPECT_FALSE(patched(4, 0xFFFFFFFFu));                            // entry count
    EXPECT_FALSE(patched(8, 0x10000000u));                            // node count
    // Times 4 bytes per link this is 2 to the power of 32, which is 0 in 32 bits, so a narrow size
    // check would let it through.
    EXPECT_FALSE(patched(w.NodeContentOffset(3) + 32, 0x40000000u));  // child count
    EXPECT_FALSE(patched(w.NodeContentOffset(2) + 16, 5000));         // child count past the table
    EXPECT_NE(log.Text().find("ERROR: Error loading SB0"), std::string::npos);
}

TEST(SoundBank, IndicesOffsetsAndSizesAreCheckedAgainstTheBank)
{
    LogCapture log;
    Sb0Writer w;
    std::uint32_t a = w.AddSample(Tagged(1));
    std::uint32_t b = w.AddSample(Tagged(2));
    std::uint32_t far = w.AddSample(Tagged(3));
    std::uint32_t big = w.AddSample(Tagged(4));
    // Loops children 1 to 7 though there are three, so indices 0 to 2 are the valid ones. The 0 in
    // the middle only holds the place for the bad link written below.
    std::uint32_t seq = w.AddSequence({a, 0, b}, {.loop = true, .first = 1, .last = 7, .count = 0});
    w.AddEntry(1, 1, seq);
    auto bytes = w.Build();
    auto put = [&bytes](std::size_t at, std::uint32_t v) { std::memcpy(bytes.data() + at, &v, 4); };
    put(w.LinkTableOffset() + 4, 4000);               // the middle child names no node
    put(w.NodeContentOffset(far) + 8, 0x7FFFFFF0u);   // data offset past the bank
    put(w.NodeContentOffset(big) + 0, 0x7FFFFFF0u);   // data size past the bank
    auto bank = Load(bytes);
    // Faults inside single nodes do not refuse the bank, unlike broken tables: each costs just the
    // link, loop or sample it concerns.
    ASSERT_TRUE(bank);
    auto& group = static_cast<const SequenceSoundGroup&>(*bank->nodes[seq]);
    EXPECT_EQ(group.children[1], nullptr);
    EXPECT_FALSE(group.loop);
    // The missing child plays nothing and the walk goes on; the broken loop
    // section does not loop.
    EXPECT_EQ(Walk(*bank->entries[0], 10), (std::vector<int>{1, 2}));
    // A start past the bank leaves nothing to read, so the sample has no data at all, while a size
    // that is too large is only cut to the bank's end.
    EXPECT_EQ(static_cast<const SampleNode&>(*bank->nodes[far]).data, nullptr);
    auto& clamped = static_cast<const SampleNode&>(*bank->nodes[big]);
    EXPECT_EQ(clamped.dataPosition + clamped.dataSize, bytes.size());
    std::string text = log.Text();
    EXPECT_NE(text.find("names node 4000"), std::string::npos);
    EXPECT_NE(text.find("loops children 1 to 7 of 3"), std::string::npos);
    EXPECT_NE(text.find("begins past the end"), std::string::npos);
    EXPECT_NE(text.find("runs past the end"), std::string::npos);
}

TEST(SoundBank, WalksOfBrokenTreesEnd)
{
    // Groups that contain themselves, a loop over children without data and
    // a repeated last child that yields nothing: each walk step ends, with
    // nothing, in bounded time.
    Sb0Writer w;
    testkit::Sb0Sample noData = Tagged(1);
    noData.inlineData.clear();
    noData.external = true;
    noData.fileName = "gone.wav";
    std::uint32_t empty = w.AddSample(noData);
    // This sequence is node 1 and its own only child; node 2 below does the same as a loop-last
    // group.
    std::uint32_t self = w.AddSequence({1});
    std::uint32_t selfLast = w.AddLoopLast({2});
    std::uint32_t emptyLoop = w.AddSequence({empty, empty}, {.loop = true, .first = 0, .last = 1, .count = 0});
    std::uint32_t emptyLast = w.AddLoopLast({empty});
    // Adding 1 to this count wraps to 0 in 32 bits, and going round four billion times over a
    // child that yields nothing would never finish in practice. The walk has to give up once a
    // pass brings no source.
    std::uint32_t hugeCount = w.AddSequence({empty}, {.loop = true, .first = 0, .last = 0, .count = 0xFFFFFFFFu});
    for (std::uint32_t root : {self, selfLast, emptyLoop, emptyLast, hugeCount})
        w.AddEntry(1, 1, root);
    auto bank = Load(w.Build());
    ASSERT_TRUE(bank);
    for (const auto& entry : bank->entries)
        EXPECT_TRUE(Walk(*entry, 3).empty());
}

TEST(SoundBank, SamplesThatCannotOpenAreLoggedAndPlayNothing)
{
    audio::Mixer mixer;
    ASSERT_TRUE(mixer.Init(audio::OutputMode::NoDevice));
    LogCapture log;
    Sb0Writer w;
    auto pcm24 = testkit::InlineSample(1, 1, 44100, 24, std::vector<std::byte>(30));
    // Raw data opens with any bytes, so this one is found out only when its missing WAV header is
    // noticed.
    auto rawNotWav = testkit::InlineSample(4, 1, 44100, 16, std::vector<std::byte>(64, std::byte{'x'}));
    auto noData = testkit::InlineSample(2, 1, 44100, 16, std::vector<std::byte>(8));
    auto unknown = testkit::InlineSample(7, 1, 44100, 16, std::vector<std::byte>(8));
    for (const auto& s : {pcm24, rawNotWav, noData, unknown})
        w.AddEntry(1, 1, w.AddSample(s));
    auto bank = Load(w.Build());
    ASSERT_TRUE(bank);
    ScriptedRandom random;
    BankWalk walk(&mixer, random);
    for (const auto& entry : bank->entries) {
        PlayCursor root;
        auto source = entry->Next(root, walk);
        // A source does come back, with handle 0: the walk has not ended, this sample just cannot
        // sound.
        ASSERT_TRUE(source);
        EXPECT_EQ(source->handle, 0u);
    }
    // Nothing may be left in the mixer by a stream that failed on the way.
    EXPECT_EQ(mixer.StreamCount(), 0u);
    std::string text = log.Text();
    auto count = [&text](std::string_view what) {
        std::size_t n = 0;
        for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    };
    // Three of the four: the sample of format 2, which has no data by its format, opens quietly
    // and is not reported.
    EXPECT_EQ(count("cannot open sample"), 3u);
    EXPECT_EQ(count("24 bits per sample"), 1u);
    EXPECT_EQ(count("not a WAV file"), 1u);
    EXPECT_EQ(count("unknown sample format 7"), 1u);
}

// What a channel voice does: each sample's end sync frees it and starts the
// entry's next one, until the walk is done.
class BankPlayer {
public:
    BankPlayer(audio::Mixer& mixer, const SoundBankEntry& entry) : m_mixer(mixer), m_entry(entry), m_walk(&mixer, m_random)
    {
    }
    void PlayNext()
    {
        auto source = m_entry.Next(m_cursor, m_walk);
        // No source means that the walk is over, and handle 0 a sample that could not open. This
        // player stops at both.
        if (!source || source->handle == 0) {
            done = true;
            return;
        }
        audio::Handle h = source->handle;
        // The callback holds this object's address, so the player must not move or go away while a
        // stream can still end.
        m_mixer.ChannelSetSync(h, audio::SyncType::End, 0, [this](audio::SyncHandle, audio::Handle ended, audio::SyncEvent) {
            // The ended stream is freed inside its own callback. The next one is then started
            // during the same render call, at the frame where the last one stopped, which is why
            // no gap appears.
            m_mixer.StreamFree(ended);
            endFrames.push_back(m_mixer.MixedFrames());
            PlayNext();
        });
        m_mixer.ChannelPlay(h, true);
    }
    std::vector<std::uint64_t> endFrames;
    bool done = false;

private:
    audio::Mixer& m_mixer;
    const SoundBankEntry& m_entry;
    // Must stay above m_walk, which is built from it: members are set up in the order they are
    // declared.
    ScriptedRandom m_random;
    BankWalk m_walk;
    PlayCursor m_cursor;
};

TEST(SoundBank, ABanksSamplesPlayOneAfterAnotherWithoutGaps)
{
    std::vector<std::int16_t> quarter(100, 8192);
    // Three hundred values from -7000 to 7950 give the encoder a signal that moves.
    std::vector<std::int16_t> ramp(300);
    for (std::size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<std::int16_t>(i * 50 - 7000);
    auto adpcm = testkit::EncodeAdpcm(1, ramp);
    std::vector<std::int16_t> tail = {1000, 2000, 3000, -3000};

    Sb0Writer w(testkit::kSb0VersionOlder);
    std::uint32_t a = w.AddSample(testkit::InlineSample(1, 1, 44100, 16, testkit::Pcm16Bytes(quarter)));
    std::uint32_t b = w.AddSample(testkit::InlineSample(3, 1, 44100, 16, adpcm.stored));
    std::uint32_t gap = w.AddSilence(0.01f);
    std::uint32_t c = w.AddSample(
        testkit::InlineSample(4, 1, 44100, 16, testkit::WavFile(1, 44100, 16, testkit::Pcm16Bytes(tail))));
    w.AddEntry(1, 1, w.AddSequence({a, b, gap, c}));
    auto bytes = w.Build();
    auto bank = Load(bytes);
    ASSERT_TRUE(bank);

    audio::Mixer mixer;
    ASSERT_TRUE(mixer.Init(audio::OutputMode::NoDevice));
    BankPlayer player(mixer, *bank->entries[0]);
    player.PlayNext();
    // Room for 2000 stereo frames, more than the four parts take, so the end is inside what is
    // rendered.
    std::vector<float> out(2 * 2000);
    mixer.Render(out);

    std::vector<float> expected;
    for (auto v : quarter)
        expected.push_back(v / 32768.0f);
    for (auto v : adpcm.decoded)
        expected.push_back(v / 32768.0f);
    // The silence of 0.01 s is 441 frames at 44100 Hz.
    expected.insert(expected.end(), 441, 0.0f);
    for (auto v : tail)
        expected.push_back(v / 32768.0f);
    for (std::size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(out[2 * i], expected[i]) << "frame " << i;
    EXPECT_EQ(out[2 * expected.size()], 0.0f);
    const std::uint64_t afterB = 100 + adpcm.decoded.size();
    // The silence ends with a sync of its own, as it is a stream too: the ends are 100, then the
    // decoded ADPCM, 441 of silence and 4 of tail.
    EXPECT_EQ(player.endFrames, (std::vector<std::uint64_t>{100, afterB, afterB + 441, afterB + 445}));
    EXPECT_TRUE(player.done);
    EXPECT_EQ(mixer.StreamCount(), 0u);
    // The node's length is now the stream's own.
    EXPECT_FLOAT_EQ(static_cast<const SampleNode&>(*bank->nodes[a]).Duration(), 100.0f / 44100);
}

}  // namespace
}  // namespace vt
