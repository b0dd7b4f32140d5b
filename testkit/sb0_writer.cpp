/*
 * Assembles a sound bank in memory: header, entries, node records, link table, link words and then
 * the sample data. Each Add function stores a node and returns its index, which parent nodes and
 * entries use to refer to it, so children are normally added first. The version given at the start
 * decides the entry size and the numbers of the node kinds. The offset functions work from the
 * entries and nodes added so far, so their results hold only once nothing more is added. Build
 * writes it all and can be called again, as it changes nothing.
 */
#include "testkit/sb0_writer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "core/file/game_strings.h"
#include "core/file/stream.h"

namespace vt::testkit {
namespace {

// Five 32-bit words and 8 zero bytes, as Build writes them.
constexpr std::size_t kHeaderSize = 28;
// A zero word and the kind code, 8 bytes together, then the content of kContentSize bytes.
constexpr std::size_t kNodeRecordSize = 164;
constexpr std::size_t kContentSize = 156;

using Content = std::array<std::byte, kContentSize>;

// `at` counts from the start of the content, not of the record, and must leave room for 4 bytes,
// so it can be 152 at most.
void Put(Content& c, std::size_t at, std::uint32_t v) { std::memcpy(c.data() + at, &v, 4); }

// Fixed point with 16 fraction bits: 1.5 seconds become 98304.
std::uint32_t Fixed(float seconds) { return static_cast<std::uint32_t>(std::lround(seconds * 65536.0f)); }

}  // namespace

Sb0Sample InlineSample(std::uint32_t format, std::uint32_t channels, std::uint32_t sampleRate,
                       std::uint32_t bitsPerSample, std::vector<std::byte> data, bool loop)
{
    Sb0Sample s;
    s.format = format;
    s.channels = channels;
    s.sampleRate = sampleRate;
    s.bitsPerSample = bitsPerSample;
    s.twoPart = loop;
    s.countFlag = loop;
    // Bytes of one frame over all channels; depths under 8 bits count as one byte. `channels` must
    // not be 0, since the next line divides by the result. 400 bytes of 16-bit stereo make 4 bytes
    // a frame and 100 frames, and byteCount below becomes 100 << 2 = 400. An incomplete last frame
    // is not counted.
    const std::uint32_t frameBytes = channels * std::max<std::uint32_t>(bitsPerSample / 8, 1);
    s.sampleCount = static_cast<std::uint32_t>(data.size()) / frameBytes;
    // The bank's byte count, shifted right by the channel count, gives the
    // frames of 16-bit samples.
    s.byteCount = s.sampleCount << channels;
    s.inlineData = std::move(data);
    return s;
}

Sb0Writer::Sb0Writer(std::uint32_t version) : m_version(version) {}

void Sb0Writer::AddEntry(std::uint16_t soundId, std::uint16_t projectId, std::uint32_t rootIndex,
                         std::uint32_t volumeControl)
{
    m_entries.push_back({soundId, projectId, rootIndex, volumeControl});
}

std::uint32_t Sb0Writer::Add(Node node)
{
    m_nodes.push_back(std::move(node));
    return static_cast<std::uint32_t>(m_nodes.size() - 1);
}

std::uint32_t Sb0Writer::AddSample(Sb0Sample sample)
{
    // An offset or size of 0 means not set and is filled in from the data; any other value is kept
    // as the caller gave it. The bytes are appended in both cases. Offsets count from the start of
    // the sample data, which is DataStart() in the finished bank.
    if (!sample.inlineData.empty()) {
        if (sample.dataOffset == 0)
            sample.dataOffset = static_cast<std::uint32_t>(m_data.size());
        if (sample.dataSize == 0)
            sample.dataSize = static_cast<std::uint32_t>(sample.inlineData.size());
        m_data.insert(m_data.end(), sample.inlineData.begin(), sample.inlineData.end());
    }
    Node node;
    node.kind = Kind::Sample;
    node.sample = std::move(sample);
    return Add(std::move(node));
}

std::uint32_t Sb0Writer::AddSilence(float seconds)
{
    Node node;
    node.kind = Kind::Silence;
    node.seconds = seconds;
    return Add(std::move(node));
}

// The children share the weighted form that random nodes use; the 0 is a filler that Build does
// not write for this kind.
std::uint32_t Sb0Writer::AddSequence(std::vector<std::uint32_t> children, Sb0Loop loop, float seconds)
{
    Node node;
    node.kind = Kind::Sequence;
    for (std::uint32_t c : children)
        node.children.push_back({c, 0});
    node.loop = loop;
    node.seconds = seconds;
    return Add(std::move(node));
}

std::uint32_t Sb0Writer::AddRandom(std::vector<Sb0Weighted> children, std::uint32_t weightReserve)
{
    Node node;
    node.kind = Kind::Random;
    node.children = std::move(children);
    node.weightReserve = weightReserve;
    return Add(std::move(node));
}

std::uint32_t Sb0Writer::AddLoopLast(std::vector<std::uint32_t> children, float seconds)
{
    Node node;
    node.kind = Kind::LoopLast;
    for (std::uint32_t c : children)
        node.children.push_back({c, 0});
    node.seconds = seconds;
    return Add(std::move(node));
}

// The code is written as given in either version, and the content stays all zero.
std::uint32_t Sb0Writer::AddUnknown(std::uint32_t kindCode)
{
    Node node;
    node.kind = Kind::Unknown;
    node.unknownCode = kindCode;
    return Add(std::move(node));
}

// The versions number the kinds differently, and only a sample is 1 in both. Code 4 is a sequence
// in version kSb0Version100000 but a random node otherwise, so a code means nothing without the
// version.
std::uint32_t Sb0Writer::KindCode(const Node& node) const
{
    const bool v1 = m_version == kSb0Version100000;
    switch (node.kind) {
    case Kind::Sample: return 1;
    case Kind::Sequence: return v1 ? 4 : 2;
    case Kind::Random: return v1 ? 10 : 4;
    case Kind::LoopLast: return v1 ? 12 : 5;
    case Kind::Silence: return v1 ? 15 : 8;
    case Kind::Unknown: return node.unknownCode;
    }
    return 0;
}

std::size_t Sb0Writer::EntrySize() const { return m_version == kSb0Version100000 ? 104 : 108; }

std::size_t Sb0Writer::EntryOffset(std::uint32_t entry) const { return kHeaderSize + entry * EntrySize(); }

// The 8 skips the zero word and the kind code. With one entry of 108 bytes, node 1 has its content
// at 28 + 108 + 164 + 8 = 308. A later AddEntry moves it.
std::size_t Sb0Writer::NodeContentOffset(std::uint32_t node) const
{
    return kHeaderSize + m_entries.size() * EntrySize() + node * kNodeRecordSize + 8;
}

std::size_t Sb0Writer::LinkTableOffset() const
{
    return kHeaderSize + m_entries.size() * EntrySize() + m_nodes.size() * kNodeRecordSize;
}

// The bytes per child, 4, 16 and 20, must match what Build writes for each kind. If they differ,
// the size in the header and DataStart() no longer point at the sample data.
std::size_t Sb0Writer::LinkTableSize() const
{
    std::size_t size = 0;
    for (const Node& node : m_nodes) {
        if (node.kind == Kind::Sequence)
            size += 4 * node.children.size();
        else if (node.kind == Kind::Random)
            size += 16 * node.children.size();
        else if (node.kind == Kind::LoopLast)
            size += 20 * node.children.size();
    }
    return size;
}

std::size_t Sb0Writer::DataStart() const { return LinkTableOffset() + LinkTableSize() + 8 * m_linkWords; }

std::vector<std::byte> Sb0Writer::Build() const
{
    TVStreamWriter w;
    w.WriteU32(m_version);
    w.WriteU32(static_cast<std::uint32_t>(m_entries.size()));
    w.WriteU32(static_cast<std::uint32_t>(m_nodes.size()));
    w.WriteU32(m_linkWords);
    // The extra bytes cover the link table, so the data follows it.
    w.WriteU32(static_cast<std::uint32_t>(LinkTableSize()));
    w.WriteZeros(8);
    for (const Entry& e : m_entries) {
        w.WriteU16(e.soundId);
        w.WriteU16(e.projectId);
        w.WriteZeros(4);
        w.WriteU32(e.rootIndex);
        w.WriteZeros(4);
        w.WriteU32(e.volumeControl);
        w.WriteZeros(4);
        // The fields above take 24 bytes; zeros fill the entry up to its 104 or 108.
        w.WriteZeros(EntrySize() - 24);
    }
    for (const Node& node : m_nodes) {
        w.WriteZeros(4);
        w.WriteU32(KindCode(node));
        // Starts as all zeros, so every field not set below is written as 0.
        Content c{};
        switch (node.kind) {
        case Kind::Sample: {
            const Sb0Sample& s = node.sample;
            Put(c, 0, s.dataSize);
            Put(c, 8, s.dataOffset);
            Put(c, 28, s.external ? 1 : 0);
            Put(c, 32, s.twoPart ? 1 : 0);
            Put(c, 36, s.countFlag ? 1 : 0);
            Put(c, 40, s.sampleCount);
            Put(c, 44, s.byteCount);
            Put(c, 48, s.sampleCount2);
            Put(c, 52, s.byteCount2);
            Put(c, 60, s.sampleRate);
            Put(c, 64, s.bitsPerSample);
            Put(c, 68, s.channels);
            Put(c, 72, s.format);
            // The name goes through a stream of its own to get its fixed-width form. It starts at
            // 76, so it must not be longer than the 80 bytes left in the content.
            TVStreamWriter name;
            WriteFixedString(name, s.fileName);
            std::memcpy(c.data() + 76, name.Bytes().data(), name.Size());
            break;
        }
        case Kind::Silence:
            Put(c, 16, Fixed(node.seconds));
            break;
        // The child count and the time sit at different places in each kind: 32 and 36 here, 32
        // and 24 for LoopLast, while Random has its count at 16 and no time.
        case Kind::Sequence:
            Put(c, 16, node.loop.loop ? 1 : 0);
            Put(c, 20, node.loop.first);
            Put(c, 24, node.loop.last);
            Put(c, 28, node.loop.count);
            Put(c, 32, static_cast<std::uint32_t>(node.children.size()));
            Put(c, 36, Fixed(node.seconds));
            break;
        case Kind::Random:
            Put(c, 16, static_cast<std::uint32_t>(node.children.size()));
            Put(c, 20, node.weightReserve);
            break;
        case Kind::LoopLast:
            Put(c, 24, Fixed(node.seconds));
            Put(c, 32, static_cast<std::uint32_t>(node.children.size()));
            break;
        case Kind::Unknown:
            break;
        }
        w.WriteBytes(c);
    }
    // No record says where its links start, so they must follow in the order of the nodes, and for
    // each node in the order of its children. The child counts in the records are what divides
    // them up.
    for (const Node& node : m_nodes) {
        for (const Sb0Weighted& child : node.children) {
            if (node.kind == Kind::Sequence) {
                w.WriteU32(child.node);
            } else if (node.kind == Kind::Random) {
                w.WriteU32(child.node);
                w.WriteU32(child.weight);
                w.WriteZeros(8);
            } else if (node.kind == Kind::LoopLast) {
                w.WriteU32(child.node);
                w.WriteZeros(16);
            }
        }
    }
    // The same 8 bytes per link word that DataStart counts.
    w.WriteZeros(8 * std::size_t{m_linkWords});
    w.WriteBytes(m_data);
    return w.Take();
}

}  // namespace vt::testkit
