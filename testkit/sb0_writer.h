#pragma once
// SB0 sound banks of either version with every node kind, for tests,
// benchmarks, fuzz seeds and the sample installation. Nodes are numbered in
// the order they are added; samples given inline bytes get them placed in the
// bank's data area.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vt::testkit {

inline constexpr std::uint32_t kSb0Version100000 = 0x100000;
// Any other version number reads the older layout.
inline constexpr std::uint32_t kSb0VersionOlder = 0x0F;

struct Sb0Sample {
    std::uint32_t format = 1;
    std::uint32_t sampleRate = 44100;
    std::uint32_t bitsPerSample = 16;
    std::uint32_t channels = 1;
    // Both set: the sample loops.
    bool twoPart = false;
    bool countFlag = false;
    std::uint32_t sampleCount = 0;
    std::uint32_t byteCount = 0;
    std::uint32_t sampleCount2 = 0;
    std::uint32_t byteCount2 = 0;
    bool external = false;
    std::string fileName;
    std::uint32_t dataOffset = 0;
    std::uint32_t dataSize = 0;
    // When not empty: appended to the data area, and dataOffset and dataSize
    // (unless set) describe it.
    std::vector<std::byte> inlineData;
};

// A sample held in the bank, with counts that give its true length.
Sb0Sample InlineSample(std::uint32_t format, std::uint32_t channels, std::uint32_t sampleRate,
                       std::uint32_t bitsPerSample, std::vector<std::byte> data, bool loop = false);

struct Sb0Loop {
    bool loop = false;
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    std::uint32_t count = 0;
};

struct Sb0Weighted {
    std::uint32_t node = 0;
    std::uint32_t weight = 0;
};

class Sb0Writer {
public:
    explicit Sb0Writer(std::uint32_t version = kSb0Version100000);

    void AddEntry(std::uint16_t soundId, std::uint16_t projectId, std::uint32_t rootIndex,
                  std::uint32_t volumeControl = 1);
    std::uint32_t AddSample(Sb0Sample sample);
    std::uint32_t AddSilence(float seconds);
    std::uint32_t AddSequence(std::vector<std::uint32_t> children, Sb0Loop loop = {}, float seconds = 0);
    std::uint32_t AddRandom(std::vector<Sb0Weighted> children, std::uint32_t weightReserve);
    std::uint32_t AddLoopLast(std::vector<std::uint32_t> children, float seconds = 0);
    // A record of a kind the reader does not know (156 zero bytes of content).
    std::uint32_t AddUnknown(std::uint32_t kindCode);
    // The header's link words: 8 bytes each of padding before the data area.
    void SetLinkWords(std::uint32_t words) { m_linkWords = words; }

    // Byte positions in the built bank, for tests that break it on purpose.
    std::size_t EntryOffset(std::uint32_t entry) const;
    std::size_t NodeContentOffset(std::uint32_t node) const;
    std::size_t LinkTableOffset() const;
    std::size_t DataStart() const;

    std::vector<std::byte> Build() const;

private:
    enum class Kind { Sample, Silence, Sequence, Random, LoopLast, Unknown };
    struct Node {
        Kind kind = Kind::Unknown;
        std::uint32_t unknownCode = 0;
        Sb0Sample sample;
        float seconds = 0;
        Sb0Loop loop;
        std::vector<Sb0Weighted> children;
        std::uint32_t weightReserve = 0;
    };
    struct Entry {
        std::uint16_t soundId, projectId;
        std::uint32_t rootIndex, volumeControl;
    };

    std::uint32_t KindCode(const Node& node) const;
    std::size_t EntrySize() const;
    std::size_t LinkTableSize() const;
    std::uint32_t Add(Node node);

    std::uint32_t m_version;
    std::uint32_t m_linkWords = 0;
    std::vector<Entry> m_entries;
    std::vector<Node> m_nodes;
    std::vector<std::byte> m_data;
};

}  // namespace vt::testkit
