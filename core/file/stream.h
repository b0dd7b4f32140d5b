#pragma once
// The one reader of the game's bytes. Every format reader goes through TVStream,
// so a truncated or lying file becomes a TVStreamError naming the file and the
// offset instead of a read past a buffer.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/file/data_error.h"

namespace vt {

static_assert(std::endian::native == std::endian::little,
              "the game's streams are little-endian and are read in place");

class TVStreamError : public TVDataError {
public:
    TVStreamError(std::string streamName, std::uint64_t offset, const std::string& what);

    const std::string& StreamName() const { return m_streamName; }
    std::uint64_t Offset() const { return m_offset; }

private:
    std::string m_streamName;
    std::uint64_t m_offset;
};

// A seekable, read-only view of bytes: a whole file, an archive item inside a
// mapped archive, or a buffer in memory. The bytes stay alive as long as the
// stream through `keepAlive`, which holds whatever owns them (a mapping, a vector).
class TVStream {
public:
    TVStream() = default;
    TVStream(std::span<const std::byte> bytes, std::string name,
             std::shared_ptr<const void> keepAlive = {});
    // A stream that owns its bytes.
    static TVStream FromBytes(std::vector<std::byte> bytes, std::string name);
    static TVStream FromText(std::string_view text, std::string name);

    const std::string& Name() const { return m_name; }
    std::uint64_t Size() const { return m_bytes.size(); }
    std::uint64_t Position() const { return m_pos; }
    std::uint64_t Remaining() const { return m_bytes.size() - m_pos; }
    bool AtEnd() const { return m_pos == m_bytes.size(); }
    std::span<const std::byte> Bytes() const { return m_bytes; }

    // Seeking past the end is an error; seeking to the end is not.
    void Seek(std::uint64_t position);
    void Skip(std::uint64_t count);

    // Reads exactly out.size() bytes or throws without moving.
    void Read(std::span<std::byte> out);
    // A view of the next `count` bytes, advancing past them.
    std::span<const std::byte> ReadView(std::uint64_t count);
    // Reads up to out.size() bytes; returns how many were read.
    std::size_t ReadSome(std::span<std::byte> out);

    std::uint8_t ReadU8() { return ReadScalar<std::uint8_t>(); }
    std::int8_t ReadS8() { return ReadScalar<std::int8_t>(); }
    std::uint16_t ReadU16() { return ReadScalar<std::uint16_t>(); }
    std::int16_t ReadS16() { return ReadScalar<std::int16_t>(); }
    std::uint32_t ReadU32() { return ReadScalar<std::uint32_t>(); }
    std::int32_t ReadS32() { return ReadScalar<std::int32_t>(); }
    std::uint64_t ReadU64() { return ReadScalar<std::uint64_t>(); }
    float ReadF32() { return ReadScalar<float>(); }
    double ReadF64() { return ReadScalar<double>(); }
    bool ReadBool() { return ReadU8() != 0; }

    // Checks that `count` records of `recordSize` bytes can still follow, so a
    // huge count from a file fails before anything is allocated for it.
    void RequireRecords(std::uint64_t count, std::uint64_t recordSize) const;
    // The same test without the error, for a reader whose error names the
    // field the count belongs to. A division, not count * recordSize, which
    // may overflow.
    bool CanHoldRecords(std::uint64_t count, std::uint64_t recordSize) const
    {
        return recordSize == 0 || count <= Remaining() / recordSize;
    }

    // A sub-stream over the next `count` bytes (sharing the same bytes).
    TVStream SubStream(std::uint64_t count, std::string name);

    [[noreturn]] void Fail(const std::string& what) const;

private:
    template <typename T>
    T ReadScalar()
    {
        if (Remaining() < sizeof(T)) [[unlikely]]
            FailShortRead(sizeof(T));
        T value;
        std::memcpy(&value, m_bytes.data() + m_pos, sizeof(T));
        m_pos += sizeof(T);
        return value;
    }
    [[noreturn]] void FailShortRead(std::uint64_t wanted) const;

    std::span<const std::byte> m_bytes;
    std::uint64_t m_pos = 0;
    std::string m_name;
    std::shared_ptr<const void> m_keepAlive;
};

// Builds the game's byte layouts in memory (savegames, test fixtures).
class TVStreamWriter {
public:
    void WriteBytes(std::span<const std::byte> bytes);
    void WriteBytes(std::string_view bytes);
    void WriteZeros(std::size_t count);
    void WriteU8(std::uint8_t v) { WriteScalar(v); }
    void WriteS8(std::int8_t v) { WriteScalar(v); }
    void WriteU16(std::uint16_t v) { WriteScalar(v); }
    void WriteS16(std::int16_t v) { WriteScalar(v); }
    void WriteU32(std::uint32_t v) { WriteScalar(v); }
    void WriteS32(std::int32_t v) { WriteScalar(v); }
    void WriteU64(std::uint64_t v) { WriteScalar(v); }
    void WriteF32(float v) { WriteScalar(v); }
    void WriteF64(double v) { WriteScalar(v); }
    void WriteBool(bool v) { WriteU8(v ? 1 : 0); }

    // Overwrites an already written u32, for sizes and offsets known only later.
    void PatchU32(std::size_t at, std::uint32_t v);

    std::size_t Size() const { return m_bytes.size(); }
    const std::vector<std::byte>& Bytes() const { return m_bytes; }
    std::vector<std::byte> Take() { return std::move(m_bytes); }
    TVStream ToStream(std::string name) const;

private:
    template <typename T>
    void WriteScalar(T v)
    {
        std::size_t at = m_bytes.size();
        m_bytes.resize(at + sizeof(T));
        std::memcpy(m_bytes.data() + at, &v, sizeof(T));
    }
    std::vector<std::byte> m_bytes;
};

std::span<const std::byte> AsBytes(std::string_view text);

}  // namespace vt
