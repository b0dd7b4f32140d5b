/*
 * Inspects the files of a data folder to name the edition, from the strongest sign to the weakest.
 * The table format of data.m4b is tried first, then the start templates reached by mounting that
 * archive, then the numbered video archives beside it. The first step with an answer ends the
 * search. Every result carries a phrase that a caller can put into a log line.
 */
#include "app/model/edition_of_folder.h"

#include <array>
#include <string_view>

#include "core/file/archive_fs.h"
#include "core/file/archive_table.h"
#include "core/file/stream.h"
#include "platform/case_insensitive_path.h"
#include "platform/mapped_file.h"

namespace vt {

namespace fs = std::filesystem;

namespace {

bool IsFile(const fs::path& path)
{
    auto found = FindPathCaseInsensitive(path);
    std::error_code ec;
    return found && fs::is_regular_file(*found, ec);
}

enum class TableKind { Folders, Flat, Unreadable };

TableKind TableOf(const fs::path& archive)
{
    auto found = FindPathCaseInsensitive(archive);
    std::string error;
    auto mapped = found ? MappedFile::Open(*found, error) : nullptr;
    if (mapped == nullptr)
        return TableKind::Unreadable;
    // Each attempt reads from a fresh stream, so a failed parse leaves no read position behind for
    // the next kind.
    for (TVArchiveTable kind : {TVArchiveTable::Folders, TVArchiveTable::Flat}) {
        try {
            TVStream stream(mapped->Bytes(), archive.string());
            if (ReadArchiveTable(stream, kind))
                return kind == TVArchiveTable::Folders ? TableKind::Folders : TableKind::Flat;
        } catch (const TVStreamError&) {
            // Not a table of this kind.
        }
    }
    return TableKind::Unreadable;
}

// The start templates the archives carry, mounted as the edition mounts them
// (the common archive inside data.m4b on "/common").
std::optional<TVEdition> EditionOfTemplates(const fs::path& archive)
{
    TM4BFileSystem files;
    if (!files.MountExternal(archive, "/"))
        return std::nullopt;
    if (files.FindItem("/common/common.m4b") != nullptr)
        files.MountInternal("/common/common.m4b", "/common");
    const bool full = files.FindItem("/common/save/full.m4s") != nullptr;
    const bool longDemo = files.FindItem("/common/save/long.m4s") != nullptr;
    // Equal flags mean that both templates or neither were found, which settles nothing. Only
    // exactly one template names an edition.
    if (full == longDemo)
        return std::nullopt;
    return full ? TVEdition::Full : TVEdition::LongDemo;
}

// Both ends are included: 5 and 8 look for video_5.m4b up to video_8.m4b, and one hit is enough.
bool AnyVideo(const fs::path& dataFolder, int first, int last)
{
    for (int i = first; i <= last; ++i)
        if (IsFile(dataFolder / ("video_" + std::to_string(i) + ".m4b")))
            return true;
    return false;
}

}  // namespace

TVEditionClue EditionHeldIn(const fs::path& dataFolder)
{
    const fs::path archive = dataFolder / "data.m4b";
    switch (TableOf(archive)) {
    case TableKind::Flat: return {TVEdition::ShortDemo, "its data.m4b has the short demo's flat table"};
    case TableKind::Folders:
        if (auto edition = EditionOfTemplates(archive))
            return {edition, std::string("its archives carry the start template of the ") +
                                 (*edition == TVEdition::Full ? "full edition" : "long demo")};
        break;
    case TableKind::Unreadable: break;
    }
    // The upper range is asked first. A full edition also holds archives 1 to 4, so the reverse
    // order would take it for the long demo.
    if (AnyVideo(dataFolder, 5, 8))
        return {TVEdition::Full, "it holds the full edition's video archives 5 to 8"};
    if (AnyVideo(dataFolder, 1, 4))
        return {TVEdition::LongDemo, "it holds the video archives 1 to 4 only, as the long demo does"};
    return {std::nullopt, "neither its archives nor its video archives tell the edition"};
}

}  // namespace vt
