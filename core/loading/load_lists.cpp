/*
 * Keeps lists of named archive items in step with the scene, reads the names and rules that fill
 * them, and answers quality lookups. A change of contents has two phases: a Load... call marks the
 * present entries and adds the names wanted next, then Commit drops what is still marked and loads
 * what is waiting through the class registry. DeactivateLoadedObjects belongs between the two
 * phases, because it looks for marked entries that Commit will free; ActivateLoadedObjects belongs
 * after Commit, because it needs loaded ones. Each entry is owned by its list, while the name
 * index and the pending and unload lists hold plain pointers to it.
 */
#include "core/loading/load_lists.h"

#include <algorithm>

#include "core/file/archive_fs.h"
#include "core/file/game_strings.h"
#include "core/file/stream.h"
#include "core/file/string_forms.h"
#include "core/log.h"
#include "core/object/ai_object.h"
#include "core/object/invalid_cast.h"
#include "core/object/scene.h"

namespace vt {

namespace {

// Strips control characters as well as spaces. The cast matters where char is signed: bytes from
// 0x80 up would otherwise compare as negative and be trimmed too.
std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ')
        text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ')
        text.remove_suffix(1);
    return text;
}

unsigned ClearBitOf(TVSceneList list)
{
    switch (list) {
    case TVSceneList::Node: return kSceneNodeListsBit;
    case TVSceneList::Shared: return kSceneSharedListBit;
    case TVSceneList::Global: break;
    }
    return kSceneGlobalListBit;
}

}  // namespace

// --- TVLoadEntry -------------------------------------------------------------------

TVLoadEntry::TVLoadEntry(TVLoadList& list, std::string name) : m_list(list), m_name(std::move(name)) {}

// --- TVLoadList ----------------------------------------------------------------------

TVLoadList::TVLoadList(Kind kind, TVClassRegistry& registry) : m_kind(kind), m_registry(registry) {}

TVLoadList::~TVLoadList() = default;

TVLoadScope TVLoadList::Scope() const
{
    switch (m_kind) {
    case Kind::Common: return TVLoadScope::Global;
    case Kind::Shared: return TVLoadScope::Shared;
    case Kind::Node: break;
    }
    return TVLoadScope::Node;
}

TVSceneList TVLoadList::SceneList() const
{
    return SceneListOfScope(Scope());
}

// An entry that is marked already keeps its slot, so a second call does not list it twice.
void TVLoadList::MarkAll()
{
    for (const auto& entry : m_entries) {
        if (!entry->markedForUnload) {
            entry->markedForUnload = true;
            entry->unloadSlot = m_unload.size();
            m_unload.push_back(entry.get());
            ++m_unloadCount;
        }
    }
    // The common and node lists are replaced as a whole at Commit. The shared list is not, so an
    // object whose name is asked for again can outlive the change.
    if (m_kind != Kind::Shared)
        m_reload = true;
}

// Empties the slot rather than erasing it, because the other entries remember their positions in
// m_unload. With A, B and C in slots 0, 1 and 2, unlisting B leaves A, null, C and a count of 2;
// Commit skips the null.
void TVLoadList::Unlist(TVLoadEntry& entry)
{
    if (entry.unloadSlot == TVLoadEntry::kNotListed)
        return;
    m_unload[entry.unloadSlot] = nullptr;
    entry.unloadSlot = TVLoadEntry::kNotListed;
    --m_unloadCount;
}

TVLoadEntry* TVLoadList::Find(std::string_view name) const
{
    const auto it = m_latestByName.find(name);
    return it != m_latestByName.end() ? it->second : nullptr;
}

// Spares the string copy when the name is waiting already; otherwise the overload below decides.
void TVLoadList::AddName(std::string_view name)
{
    if (TVLoadEntry* latest = Find(name); latest != nullptr && latest->waiting)
        return;
    AddName(std::string(name));
}

// A name that is waiting is not added twice. In the shared list a known name just loses its mark,
// so its object stays without being read again. In the other lists a new entry joins the old one
// of the same name: the marked one goes at Commit and the item is loaded afresh.
void TVLoadList::AddName(std::string&& name)
{
    const auto it = m_latestByName.find(name);
    if (it != m_latestByName.end()) {
        TVLoadEntry& latest = *it->second;
        if (latest.waiting)
            return;
        if (m_kind == Kind::Shared) {
            latest.markedForUnload = false;
            Unlist(latest);
            return;
        }
    }
    auto entry = std::make_unique<TVLoadEntry>(*this, std::move(name));
    entry->waiting = true;
    m_pending.push_back(entry.get());
    // Has to follow the construction of the entry, since the index key views the name the entry
    // now owns. Moving the unique_ptr into m_entries afterwards leaves that address unchanged.
    IndexLatest(it, *entry);
    m_entries.push_back(std::move(entry));
}

void TVLoadList::IndexLatest(NameIndex::iterator previous, TVLoadEntry& entry)
{
    entry.latestOfName = true;
    if (previous == m_latestByName.end()) {
        m_latestByName.emplace(entry.Name(), &entry);
        return;
    }
    // The key must view the new entry's name: the old entry may go first.
    previous->second->latestOfName = false;
    // A key cannot be changed inside the map, so the node is taken out, given its new key and put
    // back, which also reuses its allocation.
    auto node = m_latestByName.extract(previous);
    node.key() = entry.Name();
    node.mapped() = &entry;
    m_latestByName.insert(std::move(node));
}

// Old objects leave the scene before new ones are loaded, so both generations of a name are not in
// the list together. Both work lists are swapped into locals first, so a name added while the
// loading loop runs waits for the next Commit.
void TVLoadList::Commit()
{
    TVScene& scene = m_registry.Scene();
    const TVSceneList list = SceneList();
    if (m_reload)
        scene.ClearLists(ClearBitOf(list));

    std::vector<TVLoadEntry*> unload;
    unload.swap(m_unload);
    m_unloadCount = 0;
    std::vector<TVBase*> objects;
    // On a reload the scene list has been cleared as a whole, so no objects are collected and
    // RemoveObjects gets an empty vector.
    if (!m_reload)
        objects.reserve(unload.size());
    for (TVLoadEntry* entry : unload) {
        if (entry == nullptr)
            continue;
        entry->freeing = true;
        entry->unloadSlot = TVLoadEntry::kNotListed;
        if (!m_reload && entry->Object())
            objects.push_back(entry->Object());
        // An entry that a later one of its name replaced is in no index.
        if (entry->latestOfName)
            m_latestByName.erase(entry->Name());
    }
    // In one pass each: removing objects and freeing entries one by one made
    // a node switch quadratic in the list.
    scene.RemoveObjects(objects, list);
    // The index entries had to go in the loop above, because their keys view names that are
    // destroyed here.
    std::erase_if(m_entries, [](const auto& owned) { return owned->freeing; });

    std::vector<TVLoadEntry*> pending;
    pending.swap(m_pending);
    for (TVLoadEntry* entry : pending) {
        entry->waiting = false;
        // An item that cannot be loaded keeps its entry with loaded false, which activation passes
        // over.
        if (TVBase* object = m_registry.LoadObject(entry->Name(), Scope())) {
            entry->SetObject(object);
            entry->loaded = true;
        }
    }
    m_reload = false;
}

// Forgets the entries without touching the scene's lists. The containers that point into the
// entries are emptied before m_entries destroys them.
void TVLoadList::Clear()
{
    m_unload.clear();
    m_unloadCount = 0;
    m_latestByName.clear();
    m_pending.clear();
    m_entries.clear();
    m_reload = false;
}

// Can be called repeatedly: entries that are active already are skipped. Objects that are not
// behaviours, or whose QualityOff is not 0, stay inactive.
void ActivateLoadedObjects(TVLoadList& list)
{
    // By index: a behaviour's Activate may change what is loaded.
    for (std::size_t i = 0; i < list.Count(); ++i) {
        TVLoadEntry& entry = list.At(i);
        if (!entry.loaded || entry.active)
            continue;
        auto* behaviour = dynamic_cast<TVAIObject*>(entry.Object());
        if (!behaviour || behaviour->QualityOff() != 0)
            continue;
        // A reference of another class stops this activation only: the
        // behaviour counts as active and is deactivated with its node.
        CallStoppingAtInvalidCast(behaviour->Name(), [behaviour] { behaviour->Activate(); });
        entry.active = true;
    }
}

// Touches marked entries only, so a shared behaviour whose name was added again after MarkAll
// keeps running through the change.
void DeactivateLoadedObjects(TVLoadList& list)
{
    for (std::size_t i = 0; i < list.Count(); ++i) {
        TVLoadEntry& entry = list.At(i);
        if (!entry.active || !entry.markedForUnload)
            continue;
        auto* behaviour = dynamic_cast<TVAIObject*>(entry.Object());
        if (!behaviour || behaviour->QualityOff() != 0)
            continue;
        CallStoppingAtInvalidCast(behaviour->Name(), [behaviour] { behaviour->Deactivate(); });
        entry.active = false;
    }
}

// --- TVLoaderRegistry --------------------------------------------------------------

TVLoaderRegistry::TVLoaderRegistry(TVClassRegistry& registry)
    : m_registry(registry),
      m_common(TVLoadList::Kind::Common, registry),
      m_shared(TVLoadList::Kind::Shared, registry),
      m_node(TVLoadList::Kind::Node, registry)
{
}

void ReadBinarizerNames(TVStream& stream, std::vector<std::string>& names)
{
    stream.Skip(8);
    const std::uint32_t count = stream.ReadU32();
    // Checks the count against at least 4 bytes per name before memory is reserved for it.
    stream.RequireRecords(count, 4);
    names.reserve(names.size() + count);
    for (std::uint32_t i = 0; i < count; ++i)
        names.push_back(ReadStringField(stream, TVStringField::BinarizerLogName));
}

// A missing item gives an empty list without a log line. After a read error the names read up to
// that point are still returned, because they were appended one by one.
std::vector<std::string> TVLoaderRegistry::ReadBinarizerLog(std::string_view path) const
{
    std::vector<std::string> names;
    std::optional<TVStream> stream = m_registry.Files().OpenItem(path);
    if (!stream)
        return names;
    try {
        ReadBinarizerNames(*stream, names);
    } catch (const TVStreamError& e) {
        TVLog::WarningLine("Error loading resource file \"" + std::string(path) + "\": " + e.what());
    }
    return names;
}

void TVLoaderRegistry::LoadCommonList()
{
    // Marking must come before adding: entries added first would be marked too, and Commit would
    // free them.
    m_common.MarkAll();
    for (std::string& name : ReadBinarizerLog(kCommonLog))
        m_common.AddName(std::move(name));
}

void TVLoaderRegistry::LoadNodeList()
{
    m_node.MarkAll();
    for (std::string& name : ReadBinarizerLog(kNodeLog))
        m_node.AddName(std::move(name));
}

void TVLoaderRegistry::LoadSpecialList(TVEdition edition)
{
    // Cleared before the item is opened, so a missing list leaves no rules of an earlier one in
    // force.
    m_specialLines.clear();
    std::optional<TVStream> stream =
        m_registry.Files().OpenItem(edition == TVEdition::ShortDemo ? kSpecialListShortDemo : kSpecialList);
    if (!stream)
        return;
    const auto bytes = stream->Bytes();
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Each line is copied, since the views point into the stream's bytes, which end with this
    // function.
    for (std::string_view line : SplitTextLines(text))
        m_specialLines.emplace_back(line);
}

// A "node" line applies to the last "file" line above it, and one file may have several. With
// "file=a" and "node=2,0,5", world 2, zone 7, node 5 gives "a": 2 and 5 are equal and the 0
// accepts any zone. A file matched by two node lines is returned twice, which AddName later
// absorbs.
std::vector<std::string> MatchSpecialLoaderRules(std::span<const std::string> lines, std::uint8_t world,
                                                 std::uint8_t zone, std::uint16_t node)
{
    std::vector<std::string> files;
    // "name=" lines name the rule; only the files matter for loading.
    std::string currentFile;
    for (const std::string& line : lines) {
        const std::vector<std::string> pair = SplitString(line, "=");
        if (pair.size() != 2)
            continue;
        const std::string_view key = TrimBlanks(pair[0]);
        const std::string_view value = TrimBlanks(pair[1]);
        if (key == "file") {
            currentFile = value;
        } else if (key == "node") {
            const std::vector<std::string> numbers = SplitString(value, ",");
            if (numbers.size() != 3)
                continue;
            std::optional<std::int64_t> parsed[3];
            for (std::size_t i = 0; i < 3; ++i)
                parsed[i] = ParseMemberInteger(TrimBlanks(numbers[i]));
            if (!parsed[0] || !parsed[1] || !parsed[2]) {
                TVLog::WarningLine("Special loader rule \"" + line + "\" does not name a node; skipped");
                continue;
            }
            auto matches = [](std::int64_t rule, std::int64_t current) { return rule == 0 || rule == current; };
            if (matches(*parsed[0], world) && matches(*parsed[1], zone) && matches(*parsed[2], node))
                files.push_back(currentFile);
        }
    }
    return files;
}

std::vector<std::string> TVLoaderRegistry::MatchSpecialRules(std::uint8_t world, std::uint8_t zone,
                                                            std::uint16_t node) const
{
    return MatchSpecialLoaderRules(m_specialLines, world, zone, node);
}

void TVLoaderRegistry::LoadSharedList(std::uint8_t world, std::uint8_t zone, std::uint16_t node)
{
    const std::vector<std::string> files = MatchSpecialRules(world, zone, node);
    // Names that match again lose this mark in AddName and keep their objects; the rest are
    // removed at Commit.
    m_shared.MarkAll();
    for (const std::string& file : files)
        m_shared.AddName(file);
}

// --- TVQuality -------------------------------------------------------------------------

void TVQuality::LoadFromStream(TVStream& stream)
{
    stream.Skip(4);
    std::string name = ReadStringField(stream, TVStringField::QualityName);
    stream.Skip(4);
    const std::uint32_t count = stream.ReadU32();
    // Each name needs at least its length word and its pair count.
    stream.RequireRecords(count, 8);
    std::vector<std::string> names;
    // The pairs of all names lie in one array, and starts holds the first pair of each name. Two
    // pairs for the first name and one for the second give starts 0 and 2 with three pairs.
    std::vector<std::uint32_t> starts;
    std::vector<Pair> pairs;
    names.reserve(count);
    starts.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        names.push_back(ReadStringField(stream, TVStringField::QualityName));
        starts.push_back(static_cast<std::uint32_t>(pairs.size()));
        const std::uint32_t pairCount = stream.ReadU32();
        // A pair takes 12 bytes: level, value and 4 bytes that are skipped.
        stream.RequireRecords(pairCount, 12);
        for (std::uint32_t p = 0; p < pairCount; ++p) {
            const std::int32_t level = stream.ReadS32();
            const std::int32_t value = stream.ReadS32();
            stream.Skip(4);
            pairs.push_back({level, value});
        }
    }
    // Only a whole table replaces what the object held.
    SetName(std::move(name));
    m_names = std::move(names);
    m_starts = std::move(starts);
    m_pairs = std::move(pairs);
    m_index.clear();
    // A name that occurs twice keeps its first index, so the pairs of the later one are not found
    // by Lookup.
    for (std::size_t i = 0; i < m_names.size(); ++i)
        m_index.try_emplace(m_names[i], i);
}

// Gives 0 for an unknown name or level, which callers cannot tell from a stored 0.
std::int32_t TVQuality::Lookup(std::string_view name, std::int32_t level) const
{
    const auto it = m_index.find(name);
    if (it == m_index.end())
        return 0;
    const std::size_t i = it->second;
    // The last name has no following start, so its pairs run to the end of the array.
    const std::size_t end = i + 1 < m_starts.size() ? m_starts[i + 1] : m_pairs.size();
    std::int32_t result = 0;
    // Runs on after a match, so the last pair of a repeated level wins: (1, 5) then (1, 8) gives 8
    // for level 1.
    for (std::size_t p = m_starts[i]; p < end; ++p)
        if (m_pairs[p].level == level)
            result = m_pairs[p].value;
    return result;
}

// When the list holds several tables named "quality", the last one decides alone, even if it lacks
// the key. Without a table the value is 0.
std::int32_t GetQualityValue(const TVScene& scene, TVSceneList list, std::string_view key, std::int32_t level)
{
    const TVQuality* table = nullptr;
    for (TVBase* object : scene.List(list))
        if (object->Name() == "quality")
            if (const auto* quality = dynamic_cast<const TVQuality*>(object))
                table = quality;
    return table ? table->Lookup(key, level) : 0;
}

}  // namespace vt
