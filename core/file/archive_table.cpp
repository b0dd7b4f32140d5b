#include "core/file/archive_table.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include "core/file/game_strings.h"
#include "core/file/stream.h"

namespace vt {

namespace {

constexpr std::string_view kSignature = "RUV_BF_SIG";
constexpr std::uint32_t kSignatureLength = 11;
// The signature's u32 length, its NUL-padded text and 4 bytes after it.
constexpr std::uint64_t kHeaderSize = 4 + kSignatureLength + 4;
// The smallest file record: an empty name's count, the size and the offset.
constexpr std::uint64_t kMinFileRecord = 12;

// A folder path relative to `parent`; empty pieces name no folder.
std::uint32_t AddFolderPath(TM4BTable& table, std::uint32_t parent, std::string_view path)
{
    std::size_t pos = 0;
    while (pos <= path.size()) {
        std::size_t end = std::min(path.find('/', pos), path.size());
        if (end > pos) {
            table.folders.push_back({parent, std::string(path.substr(pos, end - pos))});
            parent = static_cast<std::uint32_t>(table.folders.size() - 1);
        }
        pos = end + 1;
    }
    return parent;
}

void RequireInside(const TVStream& s, std::string_view name, std::uint64_t offset, std::uint64_t size)
{
    if (offset > s.Size() || size > s.Size() - offset)
        s.Fail("item \"" + std::string(name) + "\" (offset " + std::to_string(offset) + ", size " +
               std::to_string(size) + ") lies beyond the " + std::to_string(s.Size()) +
               " bytes of the archive");
}

bool HasSignature(TVStream& s)
{
    if (s.Remaining() < kHeaderSize - 4)
        return false;
    auto head = s.ReadView(kHeaderSize - 4);
    std::uint32_t length;
    std::memcpy(&length, head.data(), 4);
    const char* text = reinterpret_cast<const char*>(head.data() + 4);
    std::string_view signature(text, strnlen(text, kSignatureLength));
    return length == kSignatureLength && signature == kSignature;
}

// After the header, one folder record: its name (plain string; empty: the
// folder it lies in), a u8 count of subfolders, that many folder records,
// then a u32 count of files and the files, each a name (plain string), a u32
// size and a u32 offset. The records nest; they are read with an explicit
// stack so that a deep archive cannot exhaust the call stack.
void ReadFolderTable(TVStream& s, TM4BTable& table)
{
    struct OpenRecord {
        std::uint32_t folder;
        std::uint32_t subfoldersLeft;
    };
    std::vector<OpenRecord> open;
    auto beginRecord = [&](std::uint32_t parent) {
        if (open.size() >= kMaxArchiveFolderDepth)
            s.Fail(std::string("folders nested deeper than ") + std::to_string(kMaxArchiveFolderDepth) +
                   " levels");
        std::string name = ReadString(s);
        std::uint32_t folder = name.empty() ? parent : AddFolderPath(table, parent, name);
        std::uint8_t subfolders = s.ReadU8();
        open.push_back({folder, subfolders});
    };
    beginRecord(TM4BTable::kMountFolder);
    while (!open.empty()) {
        OpenRecord& top = open.back();
        if (top.subfoldersLeft > 0) {
            --top.subfoldersLeft;
            beginRecord(top.folder);
            continue;
        }
        std::uint32_t folder = top.folder;
        std::uint32_t count = s.ReadU32();
        s.RequireRecords(count, kMinFileRecord);
        for (std::uint32_t i = 0; i < count; ++i) {
            std::string name = ReadString(s);
            std::uint32_t size = s.ReadU32();
            std::uint32_t offset = s.ReadU32();
            RequireInside(s, name, offset, size);
            table.items.push_back({folder, std::move(name), offset, size});
        }
        open.pop_back();
    }
}

// A u32, the offset where the table ends, then entries up to there, each a
// path (plain string, lower-cased as read; a leading "/" starts at the root,
// any other at the mount folder), a u32 size and a u32 offset.
void ReadFlatTable(TVStream& s, TM4BTable& table)
{
    std::uint32_t end = s.ReadU32();
    if (end > s.Size())
        s.Fail(std::string("table end ") + std::to_string(end) + " lies beyond the " +
               std::to_string(s.Size()) + " bytes of the archive");
    std::unordered_map<std::string, std::uint32_t> folderOf;
    while (s.Position() < end) {
        std::string path = ToLowerAscii(ReadString(s));
        std::uint32_t size = s.ReadU32();
        std::uint32_t offset = s.ReadU32();
        RequireInside(s, path, offset, size);
        std::size_t slash = path.rfind('/');
        std::uint32_t folder = TM4BTable::kMountFolder;
        if (slash != std::string::npos) {
            auto [it, added] = folderOf.try_emplace(path.substr(0, slash), 0);
            if (added)
                it->second = AddFolderPath(table, path.front() == '/' ? TM4BTable::kRoot : TM4BTable::kMountFolder,
                                           it->first);
            folder = it->second;
        }
        table.items.push_back({folder, path.substr(slash + 1), offset, size});
    }
}

}  // namespace

std::optional<TM4BTable> ReadArchiveTable(TVStream& stream, TVArchiveTable kind)
{
    // Offsets and the flat table's end count from the archive's first byte.
    stream.Seek(0);
    TM4BTable table;
    if (kind == TVArchiveTable::Flat) {
        ReadFlatTable(stream, table);
        return table;
    }
    if (!HasSignature(stream))
        return std::nullopt;
    stream.Skip(4);
    ReadFolderTable(stream, table);
    return table;
}

}  // namespace vt
