/*
 * Turns a tree of folders, or a flat list of paths, into archive bytes. Both forms work in two
 * passes: the table is written first with zero offsets while a list of pending offsets is
 * gathered, then AppendData adds each file's bytes and patches its offset. The order of that list
 * is therefore the order of the data. The M4BFolder methods build the tree, and AddArchive nests
 * one archive by storing its finished bytes as a file.
 */
#include "testkit/m4b_writer.h"

#include <stdexcept>

#include "core/file/game_strings.h"
#include "core/file/stream.h"

namespace vt::testkit {

namespace {

// An offset still to be filled in: where its field lies, and which bytes it refers to. The pointer
// leads into the caller's files, which must stay in place until AppendData has run.
struct PendingOffset {
    std::size_t field;
    const std::vector<std::byte>* bytes;
    std::optional<std::uint32_t> lie;
};

std::uint32_t CheckedU32(std::size_t n)
{
    if (n > 0xFFFFFFFFu)
        throw std::length_error("an archive field beyond 32 bits");
    return static_cast<std::uint32_t>(n);
}

void WriteFileRecord(TVStreamWriter& w, std::string_view name, const std::vector<std::byte>& bytes,
                     std::optional<std::uint32_t> sizeField, std::optional<std::uint32_t> offsetField,
                     std::vector<PendingOffset>& pending)
{
    WriteString(w, name);
    w.WriteU32(sizeField.value_or(CheckedU32(bytes.size())));
    // The position is noted before the placeholder is written, so it points at the offset field
    // itself.
    pending.push_back({w.Size(), &bytes, offsetField});
    w.WriteU32(0);
}

void WriteFolderRecord(TVStreamWriter& w, const M4BFolder& folder, std::vector<PendingOffset>& pending)
{
    WriteString(w, folder.name);
    if (folder.folders.size() > 255)
        throw std::length_error("a folder record holds at most 255 subfolders");
    // A substituted count changes only this byte; the real subfolders are still all written below.
    w.WriteU8(folder.subfolderCountField.value_or(static_cast<std::uint8_t>(folder.folders.size())));
    // Subfolders come before the folder's own files, so deeper files also come first in the data.
    for (const M4BFolder& sub : folder.folders)
        WriteFolderRecord(w, sub, pending);
    w.WriteU32(folder.fileCountField.value_or(CheckedU32(folder.files.size())));
    for (const M4BFile& file : folder.files)
        WriteFileRecord(w, file.name, file.bytes, file.sizeField, file.offsetField, pending);
}

// The files' bytes follow the table in table order.
std::vector<std::byte> AppendData(TVStreamWriter& w, const std::vector<PendingOffset>& pending)
{
    for (const PendingOffset& p : pending) {
        // The current size is where the next bytes land: after a table of 60 bytes, files of 10
        // and 5 bytes get offsets 60 and 70. A substituted offset leaves the data where it is.
        w.PatchU32(p.field, p.lie.value_or(CheckedU32(w.Size())));
        w.WriteBytes(*p.bytes);
    }
    // The loop checks where each file starts, so the end of the last one is checked here.
    CheckedU32(w.Size());
    return w.Take();
}

}  // namespace

M4BFolder& M4BFolder::Folder(std::string_view path)
{
    M4BFolder* folder = this;
    std::size_t pos = 0;
    while (pos < path.size()) {
        // find gives npos for the last piece, which min cuts to the path's length.
        std::size_t end = std::min(path.find('/', pos), path.size());
        // Empty pieces are skipped, so "/a//b" leads to the same folder as "a/b".
        if (end > pos) {
            std::string_view piece = path.substr(pos, end - pos);
            M4BFolder* next = nullptr;
            for (M4BFolder& sub : folder->folders) {
                if (sub.name == piece)
                    next = &sub;
            }
            if (next == nullptr) {
                // Adding here can move sibling folders, so references to them from earlier calls
                // may no longer hold.
                folder->folders.push_back(M4BFolder{std::string(piece), {}, {}, {}, {}});
                next = &folder->folders.back();
            }
            folder = next;
        }
        pos = end + 1;
    }
    return *folder;
}

// Appends without looking for an existing file of that name, so duplicates stay side by side. The
// returned reference holds until the folder's file list grows again.
M4BFile& M4BFolder::AddFile(std::string_view path, std::vector<std::byte> bytes)
{
    std::size_t slash = path.rfind('/');
    M4BFolder& folder = slash == std::string_view::npos ? *this : Folder(path.substr(0, slash));
    std::string_view fileName = slash == std::string_view::npos ? path : path.substr(slash + 1);
    folder.files.push_back(M4BFile{std::string(fileName), std::move(bytes), {}, {}});
    return folder.files.back();
}

M4BFile& M4BFolder::AddFile(std::string_view path, std::string_view text)
{
    return AddFile(path, BytesOf(text));
}

M4BFile& M4BFolder::AddArchive(std::string_view path, const M4BFolder& archive)
{
    return AddFile(path, WriteFolderTableArchive(archive));
}

std::vector<std::byte> WriteFolderTableArchive(const M4BFolder& root)
{
    TVStreamWriter w;
    w.WriteU32(11);
    // The explicit length keeps the closing NUL, which the 11 written before it counts.
    w.WriteBytes(std::string_view("RUV_BF_SIG\0", 11));
    w.WriteU32(0);
    std::vector<PendingOffset> pending;
    WriteFolderRecord(w, root, pending);
    return AppendData(w, pending);
}

std::vector<std::byte> WriteFlatArchive(std::span<const M4BFlatEntry> entries)
{
    TVStreamWriter w;
    w.WriteU32(0);
    std::vector<PendingOffset> pending;
    for (const M4BFlatEntry& e : entries)
        WriteFileRecord(w, e.path, e.bytes, e.sizeField, e.offsetField, pending);
    // The first word holds the table's end, so it must be patched before AppendData adds any data.
    w.PatchU32(0, CheckedU32(w.Size()));
    return AppendData(w, pending);
}

std::vector<std::byte> BytesOf(std::string_view text)
{
    auto bytes = AsBytes(text);
    return {bytes.begin(), bytes.end()};
}

M4BFolder NestFilePaths(const M4BFolder& archive)
{
    M4BFolder nested;
    nested.name = archive.name;
    nested.folders.reserve(archive.folders.size());
    // The folders are copied before the files are added, so a file named "ai/x.ai" joins an
    // existing "ai" folder and no second one is made.
    for (const M4BFolder& folder : archive.folders)
        nested.folders.push_back(NestFilePaths(folder));
    for (const M4BFile& file : archive.files) {
        M4BFile& added = nested.AddFile(file.name, file.bytes);
        added.sizeField = file.sizeField;
        added.offsetField = file.offsetField;
    }
    return nested;
}

}  // namespace vt::testkit
