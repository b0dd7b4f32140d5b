/*
 * Implements a bounds-checked read cursor over shared bytes and a writer that builds such bytes in
 * memory. Reads compare the wanted count with what remains, or clamp to it, before m_pos moves, so
 * the position stays within the size and a failed read leaves it unchanged. Errors go through
 * Fail, which attaches the stream's name and current offset.
 */
#include "core/file/stream.h"

#include <algorithm>

namespace vt {

TVStreamError::TVStreamError(std::string streamName, std::uint64_t offset, const std::string& what)
    : TVDataError("\"" + streamName + "\" at offset " + std::to_string(offset) + ": " + what),
      m_streamName(std::move(streamName)),
      m_offset(offset)
{
}

TVStream::TVStream(std::span<const std::byte> bytes, std::string name,
                   std::shared_ptr<const void> keepAlive)
    : m_bytes(bytes), m_name(std::move(name)), m_keepAlive(std::move(keepAlive))
{
}

TVStream TVStream::FromBytes(std::vector<std::byte> bytes, std::string name)
{
    // The vector lives on the heap behind the shared_ptr, so the span stays valid when the pointer
    // is moved into the stream.
    auto owned = std::make_shared<const std::vector<std::byte>>(std::move(bytes));
    std::span<const std::byte> view(*owned);
    return TVStream(view, std::move(name), std::move(owned));
}

TVStream TVStream::FromText(std::string_view text, std::string name)
{
    auto bytes = AsBytes(text);
    return FromBytes(std::vector<std::byte>(bytes.begin(), bytes.end()), std::move(name));
}

void TVStream::Seek(std::uint64_t position)
{
    if (position > Size())
        Fail("seek to " + std::to_string(position) + " past the end (size " +
             std::to_string(Size()) + ")");
    m_pos = position;
}

void TVStream::Skip(std::uint64_t count)
{
    // Tested against the remainder, because m_pos + count could wrap around for a huge count.
    if (count > Remaining())
        FailShortRead(count);
    m_pos += count;
}

void TVStream::Read(std::span<std::byte> out)
{
    if (out.size() > Remaining())
        FailShortRead(out.size());
    // An empty stream may have a null data pointer, which memcpy must not get even for zero bytes.
    if (!out.empty())
        std::memcpy(out.data(), m_bytes.data() + m_pos, out.size());
    m_pos += out.size();
}

std::span<const std::byte> TVStream::ReadView(std::uint64_t count)
{
    if (count > Remaining())
        FailShortRead(count);
    // The view does not hold m_keepAlive, so it must not outlive the owner of the bytes.
    auto view = m_bytes.subspan(m_pos, count);
    m_pos += count;
    return view;
}

std::size_t TVStream::ReadSome(std::span<std::byte> out)
{
    // Asking for 10 bytes with 4 left reads 4; at the end it reads 0 without an error.
    std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(out.size(), Remaining()));
    if (n != 0)
        std::memcpy(out.data(), m_bytes.data() + m_pos, n);
    m_pos += n;
    return n;
}

void TVStream::RequireRecords(std::uint64_t count, std::uint64_t recordSize) const
{
    // With 20 bytes left and 8-byte records, 20 / 8 gives 2: a count of 2 passes and 3 fails.
    if (!CanHoldRecords(count, recordSize))
        Fail("count " + std::to_string(count) + " of " + std::to_string(recordSize) +
             "-byte records exceeds the " + std::to_string(Remaining()) + " bytes that remain");
}

TVStream TVStream::SubStream(std::uint64_t count, std::string name)
{
    auto view = ReadView(count);
    // The new stream starts at position 0, so offsets in its errors count from its own start, not
    // the parent's.
    return TVStream(view, std::move(name), m_keepAlive);
}

void TVStream::Fail(const std::string& what) const
{
    throw TVStreamError(m_name, m_pos, what);
}

void TVStream::FailShortRead(std::uint64_t wanted) const
{
    Fail("read of " + std::to_string(wanted) + " bytes past the end (" +
         std::to_string(Remaining()) + " remain)");
}

void TVStreamWriter::WriteBytes(std::span<const std::byte> bytes)
{
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
}

void TVStreamWriter::WriteBytes(std::string_view bytes)
{
    WriteBytes(AsBytes(bytes));
}

void TVStreamWriter::WriteZeros(std::size_t count)
{
    m_bytes.insert(m_bytes.end(), count, std::byte{0});
}

void TVStreamWriter::PatchU32(std::size_t at, std::uint32_t v)
{
    // The first test keeps the subtraction from wrapping. With 10 bytes written, 6 is the last
    // valid position; 7 leaves only 3 bytes and throws.
    if (at > m_bytes.size() || m_bytes.size() - at < sizeof v)
        throw std::out_of_range("patch past the end of the written bytes");
    std::memcpy(m_bytes.data() + at, &v, sizeof v);
}

TVStream TVStreamWriter::ToStream(std::string name) const
{
    // Copies the bytes, so the writer can go on without changing the stream.
    return TVStream::FromBytes(m_bytes, std::move(name));
}

std::span<const std::byte> AsBytes(std::string_view text)
{
    return {reinterpret_cast<const std::byte*>(text.data()), text.size()};
}

}  // namespace vt
