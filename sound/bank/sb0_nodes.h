#pragma once
// The nodes of an SB0 sound bank and the play cursors that walk them. A voice
// holds a root cursor; each call of Next moves the walk on to the next sample
// and hands it over as a sample source, or nothing once the tree is done.
// A cursor's chain mirrors the path from the entry's root node down to the
// node whose sample is playing.

#include <atomic>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "sound/bank/sample_stream.h"

namespace vt {

namespace audio {
class Mixer;
}

class SoundNode;

struct PlayCursor {
    // -1 not started, -2 finished, else the child (or sample) in use.
    std::int32_t pick = -1;
    std::uint32_t loopCounter = 0;
    const SoundNode* node = nullptr;
    PlayCursor* parent = nullptr;
    std::unique_ptr<PlayCursor> child;
    bool silent = false;
    bool atLast = true;
    bool repeat = false;
};

// A copy of the cursor and the chain below it, so that a walk can be tried
// ahead on the copy while the original goes on being used; and the copy's
// chain taken over by the original once the walk is wanted. The chain is no
// deeper than a walk goes (BankWalk::kMaxDepth).
std::unique_ptr<PlayCursor> CopyCursorChain(const PlayCursor& root);
void AdoptCursorChain(PlayCursor& root, PlayCursor& walked);

// A uniform draw in [0, bound), bound > 0.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual std::uint32_t Below(std::uint32_t bound) = 0;
};

class DefaultRandomSource final : public RandomSource {
public:
    DefaultRandomSource() : m_engine(std::random_device{}()) {}
    explicit DefaultRandomSource(std::uint32_t seed) : m_engine(seed) {}
    std::uint32_t Below(std::uint32_t bound) override
    {
        return std::uniform_int_distribution<std::uint32_t>(0, bound - 1)(m_engine);
    }

private:
    std::mt19937 m_engine;
};

// One walk step's surroundings: the mixer that makes the streams (none: the
// sources come without one), the random picks, and the limits that keep a
// broken bank from recursing or looping without end: a walk never goes
// deeper than kMaxDepth nodes, nor visits more than kVisitBudget nodes to
// find one sample. Like the cursors, it serves one thread at a time: walks
// run under the sound lock.
class BankWalk {
public:
    static constexpr int kMaxDepth = 32;
    static constexpr std::uint32_t kVisitBudget = 10000;

    BankWalk(audio::Mixer* mixer, RandomSource& random) : m_mixer(mixer), m_random(random) {}

    // The mixer that plays the walk's samples; null: sources come without streams.
    audio::Mixer* Output() const { return m_mixer; }
    RandomSource& Random() const { return m_random; }

    // Counts a visit; false once the budget is spent.
    bool Visit();
    bool Exhausted() const { return m_visits > kVisitBudget; }
    bool CanDescend() const { return m_depth < kMaxDepth; }
    void Descend() { ++m_depth; }
    void Ascend() { --m_depth; }
    // Starts the count again for the next sample.
    void Reset();

private:
    audio::Mixer* m_mixer;
    RandomSource& m_random;
    int m_depth = 0;
    std::uint32_t m_visits = 0;
};

enum class SoundNodeKind { Empty, Sample, Silence, Sequence, Random, LoopLast };

// Every node asks its child cursor first; what a node does after that is
// its own. The base is the node without children: it finishes at once and
// yields nothing. It also stands in for node records of an unknown kind,
// so that the indices of the others stay right.
class SoundNode {
public:
    virtual ~SoundNode() = default;
    virtual SoundNodeKind Kind() const { return SoundNodeKind::Empty; }
    virtual std::unique_ptr<SampleSource> Next(PlayCursor& cursor, BankWalk& walk) const;

protected:
    static std::unique_ptr<SampleSource> Finish(PlayCursor& cursor);
};

class SampleNode final : public SoundNode {
public:
    SoundNodeKind Kind() const override { return SoundNodeKind::Sample; }
    std::unique_ptr<SampleSource> Next(PlayCursor& cursor, BankWalk& walk) const override;

    // Seconds; replaced by the mixer stream's own length once one is made.
    float Duration() const { return m_duration.load(std::memory_order_relaxed); }
    void SetDuration(float seconds) const { m_duration.store(seconds, std::memory_order_relaxed); }
    SampleStreamInfo StreamInfo() const;

    SampleFormat format = SampleFormat::NoData;
    std::uint32_t dataSize = 0;
    std::uint32_t channels = 0;
    std::uint32_t bitsPerSample = 0;
    std::uint32_t sampleRate = 0;
    bool loop = false;
    bool external = false;
    std::string fileName;
    // Where the data lies: the bank itself or an external sample file. None
    // when the data cannot be found.
    std::shared_ptr<SampleReader> data;
    std::uint64_t dataPosition = 0;

private:
    mutable std::atomic<float> m_duration{0.0f};
};

class SilenceNode final : public SoundNode {
public:
    SoundNodeKind Kind() const override { return SoundNodeKind::Silence; }
    std::unique_ptr<SampleSource> Next(PlayCursor& cursor, BankWalk& walk) const override;

    float duration = 0.0f;
};

// Children resolved from the link table; a null child is an index that named
// no node, and plays nothing. Every group walks alike: its current child
// first, and only once that has nothing more does the group pick the next.
class SoundGroup : public SoundNode {
public:
    std::unique_ptr<SampleSource> Next(PlayCursor& cursor, BankWalk& walk) const final;

    std::vector<const SoundNode*> children;

protected:
    // Sets cursor.pick to the child to play next (children is not empty);
    // false when the group has nothing more for this walk.
    virtual bool PickNext(PlayCursor& cursor, BankWalk& walk) const = 0;
};

// Plays its children in order, and a section of them again: the section from
// loop first to loop last repeats for ever with a loop count of 0, else it is
// played loop count + 1 more times.
class SequenceSoundGroup final : public SoundGroup {
public:
    SoundNodeKind Kind() const override { return SoundNodeKind::Sequence; }

    bool loop = false;
    std::uint32_t loopFirst = 0;
    std::uint32_t loopLast = 0;
    std::uint32_t loopCount = 0;
    float duration = 0.0f;

private:
    bool PickNext(PlayCursor& cursor, BankWalk& walk) const override;
};

// Picks one child per walk by weight; a draw that falls into the reserve
// picks nothing.
class RandomSoundGroup final : public SoundGroup {
public:
    static constexpr std::uint32_t kWeightRange = 65536;

    SoundNodeKind Kind() const override { return SoundNodeKind::Random; }

    std::vector<std::uint32_t> weights;
    std::uint32_t weightReserve = 0;

private:
    bool PickNext(PlayCursor& cursor, BankWalk& walk) const override;
};

// Plays its children in order, then the last one for ever.
class LoopLastSoundGroup final : public SoundGroup {
public:
    SoundNodeKind Kind() const override { return SoundNodeKind::LoopLast; }

    float duration = 0.0f;

private:
    bool PickNext(PlayCursor& cursor, BankWalk& walk) const override;
};

}  // namespace vt
