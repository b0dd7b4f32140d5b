/*
 * Reads localised texts as nested records, table, group and entry, and finds a text by group name
 * and key. Table and group collect their children in a local list and attach them only after their
 * own reads succeed, so a throw part-way leaves that object unchanged. Lookups go through the
 * child lists and give null for a miss.
 */
#include "render/widget/text_table.h"

#include <memory>
#include <vector>

#include "core/file/game_strings.h"
#include "core/file/stream.h"
#include "core/loading/class_catalog.h"
#include "core/loading/class_registry.h"
#include "core/log.h"

namespace vt {

namespace {

// The smallest records: an entry is two counts, a group a name count, an
// entry count and 4 skipped bytes.
constexpr std::uint64_t kMinEntrySize = 8;
constexpr std::uint64_t kMinGroupSize = 12;

}  // namespace

bool TVTextEntry::Load(TVStream& stream)
{
    const std::uint64_t start = stream.Position();
    const std::int32_t count = stream.ReadS32();
    // A length of 100 still takes the plain path and 101 does not. Zero and negative counts also
    // go on to ReadString, because the sign is tested before the cast to unsigned.
    if (count > 0 && static_cast<std::uint64_t>(count) > kMaxPlainStringLength) {
        // The plain form would read 30 bytes of it and take the rest for the
        // text; the whole key is passed over instead, so what follows it
        // still reads as written.
        stream.Skip(static_cast<std::uint64_t>(count));
        // Read only to move past the text, so the stream stands at the next entry; this entry's
        // name and text stay untouched.
        ReadWideString(stream);
        if (TVLog::WritesWarnings())
            TVLog::WarningLine("Text entry at offset " + std::to_string(start) + " of \"" + stream.Name() +
                               "\": a key of " + std::to_string(count) + " bytes is longer than " +
                               std::to_string(kMaxPlainStringLength) + "; the entry is left out");
        return false;
    }
    // ReadString reads the length itself, so the stream returns to the start of the record.
    stream.Seek(start);
    std::string key = ReadString(stream);
    std::u16string text = ReadWideString(stream);
    SetName(std::move(key));
    m_text = std::move(text);
    return true;
}

void TVTextGroup::LoadFromStream(TVStream& stream)
{
    std::string name = ReadString(stream);
    const std::uint32_t count = stream.ReadU32();
    stream.Skip(4);
    // Must come before the reserve, so that a corrupt count cannot ask for a huge allocation: with
    // 80 bytes left, at most 10 entries pass.
    stream.RequireRecords(count, kMinEntrySize);
    std::vector<std::unique_ptr<TVTextEntry>> entries;
    entries.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        auto entry = std::make_unique<TVTextEntry>(Events());
        if (entry->Load(stream))
            entries.push_back(std::move(entry));
    }
    SetName(std::move(name));
    for (auto& entry : entries)
        AddChild(std::move(entry));
}

TVTextEntry* TVTextGroup::FindEntry(std::string_view key) const
{
    // The cast passes a null through and also gives null for a child of another class.
    return dynamic_cast<TVTextEntry*>(FindChild(key));
}

void TVTextTable::LoadFromStream(TVStream& stream)
{
    stream.Skip(4);
    std::string name = ReadCryptedString(stream);
    stream.Skip(8);
    const std::uint32_t count = stream.ReadU32();
    stream.RequireRecords(count, kMinGroupSize);
    std::vector<std::unique_ptr<TVTextGroup>> groups;
    groups.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        auto group = std::make_unique<TVTextGroup>(Events());
        group->LoadFromStream(stream);
        groups.push_back(std::move(group));
    }
    SetName(std::move(name));
    for (auto& group : groups)
        AddChild(std::move(group));
}

TVTextGroup* TVTextTable::FindGroup(std::string_view name) const
{
    return dynamic_cast<TVTextGroup*>(FindChild(name));
}

const std::u16string* TVTextTable::FindText(std::string_view group, std::string_view key) const
{
    const TVTextGroup* found = FindGroup(group);
    const TVTextEntry* entry = found != nullptr ? found->FindEntry(key) : nullptr;
    // Points into the entry itself, so the result holds only while the entry lives and its text is
    // not replaced.
    return entry != nullptr ? &entry->Text() : nullptr;
}

void OfferTextTableClass(TVClassCatalog& catalog)
{
    catalog.AddTypeId(static_cast<std::int32_t>(TVTextTable::kTypeId),
                      {"TVTextTable", MakeObjectFactory<TVTextTable>()});
}

}  // namespace vt
