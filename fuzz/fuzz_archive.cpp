// Reads the input as an archive's table of each kind, bytes only: no file, no
// mount. What the file system builds of a table is fuzz_archive_mount.
#include "core/file/archive_table.h"
#include "core/file/stream.h"
#include "fuzz/archive_seeds.h"
#include "fuzz/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(data), size);
    for (vt::TVArchiveTable kind : {vt::TVArchiveTable::Folders, vt::TVArchiveTable::Flat}) {
        vt::TVStream stream(bytes, "fuzz.m4b");
        try {
            const std::optional<vt::TM4BTable> table = vt::ReadArchiveTable(stream, kind);
            if (!table)
                continue;
            // What the file system relies on when it builds its tree: every
            // folder after its parent, every item inside the archive.
            for (std::size_t i = 2; i < table->folders.size(); ++i)
                if (table->folders[i].parent >= i)
                    __builtin_trap();
            for (const vt::TM4BTable::Item& item : table->items)
                if (item.folder >= table->folders.size() || item.offset > size || item.size > size - item.offset)
                    __builtin_trap();
        } catch (const vt::TVStreamError&) {
        }
    }
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    return vt::fuzz::ArchiveSeeds();
}
