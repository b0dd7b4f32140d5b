#pragma once
// Writers of `.m4b` archives, byte for byte as TM4BFileSystem reads them: the
// folder-table form (signature header, nested folder records) and the flat form
// of the short demo (one table of full paths). A nested archive is an item
// whose bytes are another archive; its offsets count from the item's start,
// which is what these writers produce for any archive they write.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vt::testkit {

struct M4BFile {
    std::string name;
    std::vector<std::byte> bytes;
    // For malformed-input tests: written instead of the true size or offset.
    std::optional<std::uint32_t> sizeField;
    std::optional<std::uint32_t> offsetField;
};

struct M4BFolder {
    std::string name;
    std::vector<M4BFolder> folders;
    std::vector<M4BFile> files;
    // For malformed-input tests: written instead of the true counts.
    std::optional<std::uint8_t> subfolderCountField;
    std::optional<std::uint32_t> fileCountField;

    // The folder at a "/"-separated path below this one, created as needed.
    M4BFolder& Folder(std::string_view path);
    // A file at a path below this one ("a/b/c.bin": folders a and b).
    M4BFile& AddFile(std::string_view path, std::vector<std::byte> bytes);
    M4BFile& AddFile(std::string_view path, std::string_view text);
    // A nested archive as a file.
    M4BFile& AddArchive(std::string_view path, const M4BFolder& archive);
};

// Header, the root record (this folder's name is written as the root's, empty
// for a normal archive), then the files' bytes in table order. Throws
// std::length_error for what the reader cannot read back: more than 255
// subfolders, names longer than 100 bytes, an archive beyond 4 GiB.
std::vector<std::byte> WriteFolderTableArchive(const M4BFolder& root);

struct M4BFlatEntry {
    std::string path;
    std::vector<std::byte> bytes;
    std::optional<std::uint32_t> sizeField;
    std::optional<std::uint32_t> offsetField;
};

// The table end, the entries (path, size, offset), then the bytes in order.
std::vector<std::byte> WriteFlatArchive(std::span<const M4BFlatEntry> entries);

std::vector<std::byte> BytesOf(std::string_view text);

// The archive with every file whose name holds "/" ("ai/aiglobal/x.ai") moved
// into the folders its name gives, as a folder-table archive stores it.
M4BFolder NestFilePaths(const M4BFolder& archive);

}  // namespace vt::testkit
