/*
 * Turns an SB0 bank from a stream into entries and a flat list of nodes, and hands out the cursors
 * with which voices walk those nodes. Loading goes strictly forward: header, entry records, node
 * records, then the link table that ties groups to their children. Child counts noted while the
 * nodes are read tell the link pass how many records belong to which group. Samples do not copy
 * their data; they keep a shared reader with a position and a size cut to fit. Once loaded, an
 * entry starts the walk at its root node and leaves the rest to the nodes' own Next.
 */
#include "sound/bank/sb0_bank.h"

#include <algorithm>

#include "core/file/game_strings.h"
#include "core/log.h"

namespace vt {
namespace {

// Five 32-bit fields are read and 8 bytes skipped, which makes 28. It must agree with the reads at
// the start of LoadSoundBank, as the data start is computed from it.
constexpr std::uint64_t kHeaderSize = 28;
// 4 skipped bytes, the 4-byte kind code and the 156 bytes of content.
constexpr std::uint64_t kNodeRecordSize = 164;
constexpr std::uint64_t kNodeContentSize = 156;
constexpr std::uint64_t kSequenceLinkSize = 4;
constexpr std::uint64_t kRandomLinkSize = 16;
constexpr std::uint64_t kLoopLastLinkSize = 20;

// Only the first 20 bytes of an entry are read, but the full size is needed to find the next entry
// and everything behind the list.
std::uint64_t EntrySize(std::uint32_t version) { return version == kSb0Version100000 ? 104 : 108; }

// The same code means different things in the two layouts: 4 is a sequence in version 0x100000 and
// a random group in the others. Codes without a case become Empty.
SoundNodeKind KindOf(std::uint32_t code, std::uint32_t version)
{
    if (version == kSb0Version100000) {
        switch (code) {
        case 1: return SoundNodeKind::Sample;
        case 4: return SoundNodeKind::Sequence;
        case 10: return SoundNodeKind::Random;
        case 12: return SoundNodeKind::LoopLast;
        case 15: return SoundNodeKind::Silence;
        default: return SoundNodeKind::Empty;
        }
    }
    switch (code) {
    case 1: return SoundNodeKind::Sample;
    case 2: return SoundNodeKind::Sequence;
    case 4: return SoundNodeKind::Random;
    case 5: return SoundNodeKind::LoopLast;
    case 8: return SoundNodeKind::Silence;
    default: return SoundNodeKind::Empty;
    }
}

void LogBankError(const std::string& what) { TVLog::ErrorLine("Error loading SB0: " + what); }

// 16.16 fixed point: 98304 gives 1.5 seconds.
float FixedSeconds(std::uint32_t v) { return static_cast<float>(v) / 65536.0f; }

// Offsets count from the start of the node's content, not from the last read, so fields can be
// fetched in any order.
std::uint32_t U32At(TVStream& content, std::uint64_t at)
{
    content.Seek(at);
    return content.ReadU32();
}

// What the nodes share during one load. The reference to the sources must not outlive the
// LoadSoundBank call; the reader may, as samples take shares in it.
struct BankContext {
    const SoundBankSources& sources;
    std::shared_ptr<SampleReader> bankData;
    std::uint64_t dataStart;
};

// Where the sample's bytes lie: inside the bank, or in a sample file found
// by the name's ending (".SS0" in the data folder, ".LS0" in the language
// folder; endings are compared as written).
void FindSampleData(SampleNode& node, std::uint32_t dataOffset, std::uint32_t index, const BankContext& bank)
{
    // The flag, file name and data size must already be set in the node. Offsets of samples inside
    // the bank count from its data area, those of external samples from the start of their own
    // file. A name with neither ending, or a file that is not found, leaves the node without data,
    // and it then plays nothing.
    if (!node.external) {
        node.data = bank.bankData;
        node.dataPosition = bank.dataStart + dataOffset;
    } else {
        std::string_view name = node.fileName;
        std::string path;
        if (name.ends_with(".SS0"))
            path = "/sound/data/" + node.fileName;
        else if (name.ends_with(".LS0"))
            path = "/sound/data/" + bank.sources.language + "/" + node.fileName;
        if (!path.empty() && bank.sources.files != nullptr)
            node.data = bank.sources.files->OpenSampleFile(path);
        node.dataPosition = dataOffset;
    }
    if (!node.data)
        return;
    const std::uint64_t size = node.data->Size();
    // This test must come first, because the subtraction below would wrap for a position past the
    // end. With 1000 bytes, a position of 900 and a size of 200, the second test finds 200 > 100
    // and cuts the size to 100.
    if (node.dataPosition > size) {
        LogBankError("the data of node " + std::to_string(index) + " begins past the end of its file");
        node.data.reset();
    } else if (node.dataSize > size - node.dataPosition) {
        LogBankError("the data of node " + std::to_string(index) + " runs past the end of its file");
        node.dataSize = static_cast<std::uint32_t>(size - node.dataPosition);
    }
}

std::unique_ptr<SoundNode> ReadSampleNode(TVStream& content, std::uint32_t index, const BankContext& bank)
{
    auto node = std::make_unique<SampleNode>();
    node->dataSize = U32At(content, 0);
    const std::uint32_t dataOffset = U32At(content, 8);
    node->external = U32At(content, 28) != 0;
    const bool twoPart = U32At(content, 32) != 0;
    const bool countFlag = U32At(content, 36) != 0;
    // Held in 64 bits so that adding the second part cannot wrap.
    std::uint64_t samples = U32At(content, 40);
    std::uint64_t bytes = U32At(content, 44);
    if (twoPart) {
        samples += U32At(content, 48);
        bytes += U32At(content, 52);
    }
    node->sampleRate = U32At(content, 60);
    node->bitsPerSample = U32At(content, 64);
    node->channels = U32At(content, 68);
    node->format = static_cast<SampleFormat>(U32At(content, 72));
    content.Seek(76);
    node->fileName = ReadFixedString(content);
    node->loop = twoPart && countFlag;
    // The byte count over the channel count is the bank's own measure of
    // frames; a channel count too large to shift by counts as no frames.
    const std::uint64_t frames = countFlag ? samples : (node->channels < 64 ? bytes >> node->channels : 0);
    // Without the count flag, 176400 bytes in two channels shift down to 44100 frames, which is
    // one second at 44100 Hz. This length serves until SampleNode::Next gets a measured one from
    // the mixer.
    node->SetDuration(node->sampleRate == 0 ? 0.0f
                                            : static_cast<float>(static_cast<double>(frames) / node->sampleRate));
    FindSampleData(*node, dataOffset, index, bank);
    return node;
}

// Fills in what the node's own record holds. Children cannot be attached yet, since their links
// follow all the node records, so a group only leaves its count in childCounts; other kinds keep
// the 0 there.
std::unique_ptr<SoundNode> ReadNode(SoundNodeKind kind, TVStream& content, std::uint32_t index,
                                    const BankContext& bank, std::vector<std::uint32_t>& childCounts)
{
    switch (kind) {
    case SoundNodeKind::Sample:
        return ReadSampleNode(content, index, bank);
    case SoundNodeKind::Silence: {
        auto node = std::make_unique<SilenceNode>();
        node->duration = FixedSeconds(U32At(content, 16));
        return node;
    }
    case SoundNodeKind::Sequence: {
        auto node = std::make_unique<SequenceSoundGroup>();
        node->loop = U32At(content, 16) != 0;
        node->loopFirst = U32At(content, 20);
        node->loopLast = U32At(content, 24);
        node->loopCount = U32At(content, 28);
        childCounts[index] = U32At(content, 32);
        node->duration = FixedSeconds(U32At(content, 36));
        return node;
    }
    case SoundNodeKind::Random: {
        auto node = std::make_unique<RandomSoundGroup>();
        childCounts[index] = U32At(content, 16);
        node->weightReserve = U32At(content, 20);
        return node;
    }
    case SoundNodeKind::LoopLast: {
        auto node = std::make_unique<LoopLastSoundGroup>();
        node->duration = FixedSeconds(U32At(content, 24));
        childCounts[index] = U32At(content, 32);
        return node;
    }
    case SoundNodeKind::Empty:
        break;
    }
    return std::make_unique<SoundNode>();
}

// Needs the complete node list, because a group may name a node that comes after it. A bad index
// is logged and gives null.
const SoundNode* ResolveChild(const SoundBank& bank, std::uint32_t child, std::uint32_t parent)
{
    const SoundNode* node = bank.Node(child);
    if (node == nullptr)
        LogBankError("node " + std::to_string(parent) + " names node " + std::to_string(child) + " of " +
                     std::to_string(bank.nodes.size()));
    return node;
}

// The link table: for each group in node order, its children's indices (and
// a random group's weights).
void ReadLinks(TVStream& stream, SoundBank& bank, const std::vector<std::uint32_t>& childCounts)
{
    // The table is read in sequence and has no marks between groups, so each group must consume
    // exactly its own records or the later ones would get wrong children.
    for (std::uint32_t i = 0; i < bank.nodes.size(); ++i) {
        SoundNode& node = *bank.nodes[i];
        const std::uint32_t count = childCounts[i];
        switch (node.Kind()) {
        case SoundNodeKind::Sequence: {
            auto& group = static_cast<SequenceSoundGroup&>(node);
            stream.RequireRecords(count, kSequenceLinkSize);
            group.children.reserve(count);
            // Null children are stored too, so that the loop bounds still count the right
            // positions.
            for (std::uint32_t c = 0; c < count; ++c)
                group.children.push_back(ResolveChild(bank, stream.ReadU32(), i));
            // SequenceSoundGroup::PickNext jumps to loopFirst without checking it against the
            // children, so the bounds must hold from here on. With 3 children, a loopLast of 3
            // switches the loop off.
            if (group.loop && (group.loopFirst > group.loopLast || group.loopLast >= count)) {
                LogBankError("node " + std::to_string(i) + " loops children " +
                             std::to_string(group.loopFirst) + " to " + std::to_string(group.loopLast) +
                             " of " + std::to_string(count));
                group.loop = false;
            }
            break;
        }
        case SoundNodeKind::Random: {
            auto& group = static_cast<RandomSoundGroup&>(node);
            stream.RequireRecords(count, kRandomLinkSize);
            group.children.reserve(count);
            group.weights.reserve(count);
            for (std::uint32_t c = 0; c < count; ++c) {
                // Children and weights grow together, as PickNext pairs them by index. The 4-byte
                // index, the 4-byte weight and 8 unused bytes make up the 16-byte link.
                group.children.push_back(ResolveChild(bank, stream.ReadU32(), i));
                group.weights.push_back(stream.ReadU32());
                stream.Skip(8);
            }
            break;
        }
        case SoundNodeKind::LoopLast: {
            auto& group = static_cast<LoopLastSoundGroup&>(node);
            stream.RequireRecords(count, kLoopLastLinkSize);
            group.children.reserve(count);
            for (std::uint32_t c = 0; c < count; ++c) {
                group.children.push_back(ResolveChild(bank, stream.ReadU32(), i));
                stream.Skip(16);
            }
            break;
        }
        default:
            break;
        }
    }
}

}  // namespace

const SoundNode* SoundBankEntry::RootNode() const { return m_bank->Node(rootIndex); }

// The entry only lists the cursor's address; the caller owns the object. Dropping it without
// FreeCursor would leave a dangling pointer in the list and a wrong count.
std::unique_ptr<PlayCursor> SoundBankEntry::NewCursor(bool silent)
{
    auto cursor = std::make_unique<PlayCursor>();
    cursor->silent = silent;
    std::lock_guard lock(m_lock);
    m_cursors.push_back(cursor.get());
    return cursor;
}

void SoundBankEntry::FreeCursor(std::unique_ptr<PlayCursor> cursor)
{
    // The lock covers just the list. The cursor is a parameter and is destroyed after the lock is
    // released, together with its whole chain of children.
    std::lock_guard lock(m_lock);
    std::erase(m_cursors, cursor.get());
}

std::size_t SoundBankEntry::CursorCount() const
{
    std::lock_guard lock(m_lock);
    return m_cursors.size();
}

void SoundBankEntry::ResetCursor(PlayCursor& cursor) { cursor.child.reset(); }

std::unique_ptr<SampleSource> SoundBankEntry::Next(PlayCursor& root, BankWalk& walk) const
{
    const SoundNode* node = RootNode();
    if (node == nullptr)
        return nullptr;
    // Depth and visits are counted anew for each call, so a walk that ran out of budget can go on
    // in the next one.
    walk.Reset();
    root.atLast = true;
    // The root cursor stands above the tree: its child, not the cursor itself, stands for the root
    // node. That is why ResetCursor only has to drop the child.
    if (!root.child) {
        root.child = std::make_unique<PlayCursor>();
        root.child->node = node;
        root.child->parent = &root;
        root.child->silent = root.silent;
    }
    return root.child->node->Next(*root.child, walk);
}

std::unique_ptr<SoundBank> LoadSoundBank(TVStream& stream, const SoundBankSources& sources)
{
    try {
        const std::uint64_t base = stream.Position();
        auto bank = std::make_unique<SoundBank>();
        bank->name = stream.Name();
        bank->version = stream.ReadU32();
        const std::uint32_t entryCount = stream.ReadU32();
        const std::uint32_t nodeCount = stream.ReadU32();
        const std::uint32_t linkWords = stream.ReadU32();
        const std::uint32_t extraBytes = stream.ReadU32();
        stream.Skip(8);

        const std::uint64_t entrySize = EntrySize(bank->version);
        stream.RequireRecords(entryCount, entrySize);
        stream.RequireRecords(nodeCount, kNodeRecordSize);
        // With 2 entries of 104 bytes and 3 nodes the table starts at 28 + 208 + 492 = 728. The
        // products are 64-bit, so large counts do not wrap.
        const std::uint64_t linkTable = kHeaderSize + entryCount * entrySize + nodeCount * kNodeRecordSize;
        bank->dataStart = base + linkTable + extraBytes + 8 * std::uint64_t{linkWords};

        bank->entries.reserve(entryCount);
        for (std::uint32_t i = 0; i < entryCount; ++i) {
            // Taking the whole record as a substream moves the main stream on to the next one,
            // however little of the record is read.
            TVStream record = stream.SubStream(entrySize, stream.Name());
            // The entry keeps the bank's address, which stays the same when the owning pointer is
            // returned.
            auto entry = std::make_unique<SoundBankEntry>(*bank);
            entry->soundId = record.ReadU16();
            entry->projectId = record.ReadU16();
            record.Skip(4);
            entry->rootIndex = record.ReadU32();
            record.Skip(4);
            entry->volumeControl = record.ReadU32();
            bank->entries.push_back(std::move(entry));
        }

        // One reader serves all the samples inside the bank. Positions include the stream position
        // at which the bank began, so a supplied reader must count from the same origin.
        BankContext context{sources, sources.bankData ? sources.bankData : MakeSampleReader(stream),
                            bank->dataStart};
        std::vector<std::uint32_t> childCounts(nodeCount, 0);
        bank->nodes.reserve(nodeCount);
        for (std::uint32_t i = 0; i < nodeCount; ++i) {
            stream.Skip(4);
            const std::uint32_t code = stream.ReadU32();
            TVStream content = stream.SubStream(kNodeContentSize, stream.Name());
            SoundNodeKind kind = KindOf(code, bank->version);
            if (kind == SoundNodeKind::Empty)
                TVLog::ErrorLine("Error loading SB0");
            bank->nodes.push_back(ReadNode(kind, content, i, context, childCounts));
        }

        // By now the stream stands right behind the last node record, where the link table begins.
        ReadLinks(stream, *bank, childCounts);
        return bank;
    } catch (const TVStreamError& e) {
        // The partly built bank is freed on the way here, so callers get a full bank or null.
        LogBankError(e.what());
        return nullptr;
    }
}

}  // namespace vt
