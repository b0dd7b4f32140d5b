/*
 * Walks a bank's node tree for one voice and yields one sample source at a time. The nodes are
 * shared between voices, so the progress of a walk lives in a chain of cursors, one for each level
 * from the root down to the node now playing. Groups share one loop that asks the current child
 * first and then calls PickNext, where the kinds of group differ. BankWalk supplies the mixer and
 * the random numbers, and bounds the depth and the work of each walk.
 */
#include "sound/bank/sb0_nodes.h"

#include "core/log.h"
#include "platform/audio/mixer.h"

namespace vt {
namespace {

// Makes the cursor's child for `node`; nothing when the node is missing or
// the chain is as deep as a walk may go (which is also where a bank whose
// groups contain themselves stops).
bool MakeChild(PlayCursor& cursor, const SoundNode* node, const BankWalk& walk)
{
    // On failure no child is made. SoundGroup::Next only gets here without a child, so its loop
    // then simply picks again.
    if (node == nullptr || !walk.CanDescend())
        return false;
    cursor.child = std::make_unique<PlayCursor>();
    cursor.child->node = node;
    cursor.child->parent = &cursor;
    cursor.child->silent = cursor.silent;
    return true;
}

// Asks the child first. When it has nothing more its chain is freed and the
// group moves on; when the walk's budget ran out the chain stays, so the next
// walk goes on from there.
std::unique_ptr<SampleSource> AskChild(PlayCursor& cursor, BankWalk& walk)
{
    // Descend and Ascend must stay paired around the call, so that the depth matches the level in
    // the chain that CanDescend is asked about.
    walk.Descend();
    auto source = cursor.child->node->Next(*cursor.child, walk);
    walk.Ascend();
    if (!source && !walk.Exhausted())
        cursor.child.reset();
    return source;
}

void LogCannotOpen(const SampleNode& node, const std::string& reason)
{
    std::string where = node.external ? "\"" + node.fileName + "\""
                                      : "at " + std::to_string(node.dataPosition);
    TVLog::ErrorLine("cannot open sample " + where + ": " + reason);
}

}  // namespace

// The copy has its own cursors and parent links but points to the same nodes. Walking it leaves
// the original chain as it was, and AdoptCursorChain can take the result over.
std::unique_ptr<PlayCursor> CopyCursorChain(const PlayCursor& root)
{
    auto copy = std::make_unique<PlayCursor>();
    PlayCursor* to = copy.get();
    for (const PlayCursor* from = &root; from != nullptr; from = from->child.get()) {
        to->pick = from->pick;
        to->loopCounter = from->loopCounter;
        to->node = from->node;
        to->silent = from->silent;
        to->atLast = from->atLast;
        to->repeat = from->repeat;
        if (from->child) {
            to->child = std::make_unique<PlayCursor>();
            to->child->parent = to;
            to = to->child.get();
        }
    }
    return copy;
}

// The root keeps its own node and silent flag. The first child must be pointed at its new parent,
// or it would still refer to the walked cursor; deeper cursors do not move in memory, so their
// links stay right.
void AdoptCursorChain(PlayCursor& root, PlayCursor& walked)
{
    root.pick = walked.pick;
    root.loopCounter = walked.loopCounter;
    root.atLast = walked.atLast;
    root.repeat = walked.repeat;
    root.child = std::move(walked.child);
    if (root.child)
        root.child->parent = &root;
}

// Counts before comparing, so exactly kVisitBudget visits succeed after a Reset.
bool BankWalk::Visit() { return ++m_visits <= kVisitBudget; }

void BankWalk::Reset()
{
    m_depth = 0;
    m_visits = 0;
}

std::unique_ptr<SampleSource> SoundNode::Next(PlayCursor& cursor, BankWalk&) const
{
    return Finish(cursor);
}

// In a cursor's pick, -1 means not started, -2 finished, and 0 or more the child or sample in
// play.
std::unique_ptr<SampleSource> SoundNode::Finish(PlayCursor& cursor)
{
    cursor.pick = -2;
    cursor.repeat = false;
    cursor.atLast = true;
    cursor.child.reset();
    return nullptr;
}

SampleStreamInfo SampleNode::StreamInfo() const
{
    // Filled by position, so the order must follow the fields of SampleStreamInfo.
    return {format, dataSize, channels, bitsPerSample, sampleRate, dataPosition};
}

std::unique_ptr<SampleSource> SampleNode::Next(PlayCursor& cursor, BankWalk& walk) const
{
    if (cursor.pick != -1) {
        // A sample plays once per walk.
        cursor.pick = -2;
        return nullptr;
    }
    cursor.repeat = loop;
    cursor.atLast = true;
    // Without data there is not even a timing to give, so the group above moves on to its next
    // child.
    if (!data)
        return nullptr;
    cursor.pick = 0;
    auto source = std::make_unique<SampleSource>();
    source->duration = Duration();
    source->loop = loop;
    if (cursor.silent)
        return source;

    OpenedSampleStream opened = OpenSampleStream(StreamInfo(), data);
    // From here on a failure still returns the source, with handle 0: the voice keeps its timing
    // although nothing sounds.
    if (!opened.stream) {
        LogCannotOpen(*this, opened.error);
        return source;
    }
    audio::Mixer* mixer = walk.Output();
    if (mixer == nullptr)
        return source;
    audio::Handle handle = mixer->StreamCreateFileUser({.loop = loop, .mono = channels == 1},
                                                       std::move(opened.stream));
    if (handle == 0) {
        audio::ErrorCode error = mixer->ErrorGetCode();
        // "No data" is what the bank says, not a fault.
        if (format != SampleFormat::NoData)
            LogCannotOpen(*this, error == audio::ErrorCode::Format ? "not a WAV file of 8 or 16-bit PCM"
                                                                   : "the data cannot be read");
        return source;
    }
    // The measured length replaces the bank's figure in the node as well, so later silent walks
    // get it too. If either call gives nothing, the bank's figure stands.
    if (auto bytes = mixer->ChannelGetLength(handle)) {
        if (auto seconds = mixer->ChannelBytes2Seconds(handle, *bytes)) {
            SetDuration(static_cast<float>(*seconds));
            source->duration = static_cast<float>(*seconds);
        }
    }
    source->handle = handle;
    return source;
}

std::unique_ptr<SampleSource> SilenceNode::Next(PlayCursor& cursor, BankWalk& walk) const
{
    if (cursor.pick != -1) {
        cursor.pick = -2;
        return nullptr;
    }
    cursor.pick = 0;
    auto source = std::make_unique<SampleSource>();
    source->duration = duration;
    // Rate and channel count must match what SilenceStream fills in, or the silence would last a
    // different time than its duration says.
    if (audio::Mixer* mixer = walk.Output())
        source->handle = mixer->StreamCreate(kSilenceRate, 1, {}, std::make_unique<SilenceStream>(duration));
    return source;
}

std::unique_ptr<SampleSource> SoundGroup::Next(PlayCursor& cursor, BankWalk& walk) const
{
    if (children.empty())
        return Finish(cursor);
    // Each turn costs one visit. This ends the loop even when a LoopLast group keeps picking a
    // last child that is missing.
    for (;;) {
        if (!walk.Visit())
            return nullptr;
        if (cursor.child) {
            if (auto source = AskChild(cursor, walk))
                return source;
            // The child is still there only when the budget ran out inside it; picking now would
            // lose its place.
            if (cursor.child)
                return nullptr;
        }
        if (!PickNext(cursor, walk))
            return nullptr;
        MakeChild(cursor, children[static_cast<std::size_t>(cursor.pick)], walk);
    }
}

bool SequenceSoundGroup::PickNext(PlayCursor& cursor, BankWalk&) const
{
    const auto count = static_cast<std::int64_t>(children.size());
    ++cursor.pick;
    if (cursor.pick < 0)
        return false;
    cursor.atLast = false;
    if (loop) {
        cursor.repeat = true;
        // This must come before the end test: with 3 children and loopLast 2 the pick arrives here
        // as 3 and would otherwise end the sequence. A loopCount of 0 never raises the counter, so
        // the section repeats without end. With loopCount 2 and a counter starting at 0, the jump
        // back happens at 1, 2 and 3 and not at 4.
        if (cursor.pick == std::int64_t{loopLast} + 1) {
            if (loopCount != 0)
                ++cursor.loopCounter;
            // Counted in 64 bits, so that the largest counts mean "very
            // often" rather than wrapping to "never".
            if (std::int64_t{loopCount} + 1 >= std::int64_t{cursor.loopCounter})
                cursor.pick = static_cast<std::int32_t>(loopFirst);
        }
    }
    if (cursor.pick >= count) {
        cursor.pick = -2;
        return false;
    }
    if (cursor.pick == count - 1) {
        cursor.repeat = false;
        cursor.atLast = true;
    }
    return true;
}

bool RandomSoundGroup::PickNext(PlayCursor& cursor, BankWalk& walk) const
{
    cursor.repeat = false;
    cursor.atLast = true;
    if (cursor.pick != -1) {
        // One pick per walk.
        cursor.pick = -2;
        return false;
    }
    // A reserve beyond the range leaves nothing to draw from, rather than
    // wrapping around to a huge range.
    std::uint32_t range = kWeightRange - std::min(weightReserve, kWeightRange);
    if (range == 0)
        return false;
    std::uint64_t draw = walk.Random().Below(range);
    for (std::size_t i = 0; i < children.size(); ++i) {
        std::uint64_t weight = i < weights.size() ? weights[i] : 0;
        // With weights 30 and 70, a draw of 45 passes the first child, leaving 15, and picks the
        // second. A weight of 0 is never picked, and a draw beyond the sum of the weights picks
        // nothing.
        if (draw < weight) {
            cursor.pick = static_cast<std::int32_t>(i);
            return true;
        }
        draw -= weight;
    }
    return false;
}

bool LoopLastSoundGroup::PickNext(PlayCursor& cursor, BankWalk&) const
{
    const auto count = static_cast<std::int64_t>(children.size());
    cursor.atLast = true;
    ++cursor.pick;
    if (cursor.pick < 0)
        return false;
    if (cursor.pick < count - 1)
        cursor.atLast = false;
    // Three children play as 0, 1, 2, 2, 2 and so on. The list is not empty here, as
    // SoundGroup::Next has checked, so the pick cannot become -1.
    if (cursor.pick >= count)
        cursor.pick = static_cast<std::int32_t>(count - 1);
    cursor.repeat = true;
    return true;
}

}  // namespace vt
