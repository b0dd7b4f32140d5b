#pragma once
// Which resources are loaded for a node. The game's archives carry binarizer
// logs ("/common/binarizer_loader.log", "/node/binarizer_loader.log") that list
// the object resources of the common archive and of a node, and a text of
// special rules ("/shared/special_loader.txt") that adds shared objects to
// certain nodes. On every node load each load list is compared with what it
// has loaded: what is no longer listed is deactivated and freed, what is new is
// loaded through the class registry, and loaded behaviours are activated.
//
// TVQuality is the small table through which objects named "quality" give
// each loaded object its quality-off value.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/file/edition.h"
#include "core/loading/class_registry.h"
#include "core/object/base.h"
#include "core/object/member_lines.h"
#include "core/object/watch_ptr.h"

namespace vt {

class TVLoadList;

// One resource of a load list. The object pointer clears itself when the
// object dies, whoever frees it.
class TVLoadEntry {
public:
    TVLoadEntry(TVLoadList& list, std::string name);
    TVLoadEntry(const TVLoadEntry&) = delete;
    TVLoadEntry& operator=(const TVLoadEntry&) = delete;

    const std::string& Name() const { return m_name; }
    TVBase* Object() const { return m_object.Get(); }
    void SetObject(TVBase* object) { m_object.Reset(object); }
    TVLoadList& List() const { return m_list; }

    bool loaded = false;
    bool active = false;
    bool markedForUnload = false;

private:
    friend class TVLoadList;
    static constexpr std::size_t kNotListed = static_cast<std::size_t>(-1);
    // Its place in the list's unload order, kNotListed when not there.
    std::size_t unloadSlot = kNotListed;
    bool freeing = false;
    bool waiting = false;       // added, not yet committed
    bool latestOfName = false;  // the list's index of names leads to it

    TVLoadList& m_list;
    std::string m_name;
    TVWatchPtr m_object;
};

class TVLoadList {
public:
    // Kind 0: the common list (its objects go to the scene's global list);
    // 1: the shared list; 2: the node list.
    enum class Kind : std::uint8_t { Common = 0, Shared = 1, Node = 2 };

    TVLoadList(Kind kind, TVClassRegistry& registry);
    ~TVLoadList();
    TVLoadList(const TVLoadList&) = delete;
    TVLoadList& operator=(const TVLoadList&) = delete;

    Kind GetKind() const { return m_kind; }
    TVLoadScope Scope() const;
    TVSceneList SceneList() const;
    bool ReloadPending() const { return m_reload; }

    // Marks every entry for unloading; every list but the shared one is then
    // reloaded whole by the next Commit.
    void MarkAll();
    // Nothing when the name is pending already. In the shared list an entry of
    // that name (exact comparison) stays loaded and loses its unload mark;
    // otherwise a new entry waits for the next Commit.
    void AddName(std::string_view name);
    // The same, the name moved into a new entry.
    void AddName(std::string&& name);
    // Frees what is marked for unloading (clearing the scene list at once on a
    // reload) and loads what is pending, in order.
    void Commit();
    // Forgets every entry (the objects stay where they are).
    void Clear();

    std::size_t Count() const { return m_entries.size(); }
    const TVLoadEntry& At(std::size_t index) const { return *m_entries[index]; }
    TVLoadEntry& At(std::size_t index) { return *m_entries[index]; }
    // The latest entry of that name (in the shared list the only one), or
    // nullptr.
    TVLoadEntry* Find(std::string_view name) const;
    std::size_t PendingCount() const { return m_pending.size(); }

    std::size_t UnloadCount() const { return m_unloadCount; }

private:
    // Each key is a view of the name of the entry it leads to, which lives as
    // long as the entry and never changes.
    using NameIndex = std::unordered_map<std::string_view, TVLoadEntry*>;

    void Unlist(TVLoadEntry& entry);
    void IndexLatest(NameIndex::iterator previous, TVLoadEntry& entry);

    Kind m_kind;
    TVClassRegistry& m_registry;
    bool m_reload = false;
    std::vector<std::unique_ptr<TVLoadEntry>> m_entries;
    // The latest entry of each name: whether a name waits already, and the
    // entry a name keeps in the shared list, are found without a scan. The
    // entries a commit keeps are always the latest of their names.
    NameIndex m_latestByName;
    // In the order the entries were marked; an entry that loses its mark
    // leaves a null behind, so that taking it off is no scan either.
    std::vector<TVLoadEntry*> m_unload;
    std::size_t m_unloadCount = 0;
    std::vector<TVLoadEntry*> m_pending;
};

// Activate on every loaded, inactive entry whose object is a behaviour with a
// quality-off value of 0; Deactivate on every active one marked for unloading.
void ActivateLoadedObjects(TVLoadList& list);
void DeactivateLoadedObjects(TVLoadList& list);

// The resource names of a binarizer log, appended to `names`: 8 bytes, a u32
// count, that many strings. A damaged log throws TVStreamError after the names
// before the damage.
void ReadBinarizerNames(TVStream& stream, std::vector<std::string>& names);
// The files that special loader rules add for a node, in rule order. Rules are
// "file=", "name=" and "node=world,zone,node" lines; 0 matches any number. A
// "node=" value that is not three numbers is logged and the rule skipped.
std::vector<std::string> MatchSpecialLoaderRules(std::span<const std::string> lines, std::uint8_t world,
                                                 std::uint8_t zone, std::uint16_t node);

class TVLoaderRegistry {
public:
    static constexpr std::string_view kCommonLog = "/common/binarizer_loader.log";
    static constexpr std::string_view kNodeLog = "/node/binarizer_loader.log";
    static constexpr std::string_view kSpecialList = "/shared/special_loader.txt";
    static constexpr std::string_view kSpecialListShortDemo = "/shared/special_loader2.txt";

    explicit TVLoaderRegistry(TVClassRegistry& registry);

    TVLoadList& CommonList() { return m_common; }
    TVLoadList& SharedList() { return m_shared; }
    TVLoadList& NodeList() { return m_node; }
    const std::vector<std::string>& SpecialLines() const { return m_specialLines; }

    // MarkAll, then the names of the archive's binarizer log.
    void LoadCommonList();
    void LoadNodeList();
    // Reads the special rules anew: the short demo (edition mode 2) has its own
    // file. A missing file leaves no rules.
    void LoadSpecialList(TVEdition edition);
    // MarkAll on the shared list, then the files of every rule that matches the
    // node. A rule whose "node=" value is not three numbers is logged and skipped.
    void LoadSharedList(std::uint8_t world, std::uint8_t zone, std::uint16_t node);

    // The resource names of a binarizer log: 8 bytes, a u32 count, that many
    // strings. Missing: none; unreadable: the names before the fault, logged.
    std::vector<std::string> ReadBinarizerLog(std::string_view path) const;
    // The files the special rules add for the node, in rule order.
    std::vector<std::string> MatchSpecialRules(std::uint8_t world, std::uint8_t zone, std::uint16_t node) const;

private:
    TVClassRegistry& m_registry;
    std::vector<std::string> m_specialLines;
    TVLoadList m_common;
    TVLoadList m_shared;
    TVLoadList m_node;
};

// The quality table (type id 65): per name, pairs of (quality level, value).
class TVQuality : public TVBase {
public:
    explicit TVQuality(TVEventRegistry& events) : TVBase(events) {}

    // 4 bytes skipped, the name, 4 bytes skipped, a u32 count of names; per
    // name: the name, a u32 pair count, then per pair an s32 level, an s32
    // value and 4 skipped bytes.
    void LoadFromStream(TVStream& stream) override;

    // The value of the last pair of the level under the first entry of the
    // name (ASCII case ignored); 0 when there is none.
    std::int32_t Lookup(std::string_view name, std::int32_t level) const;

    struct Pair {
        std::int32_t level;
        std::int32_t value;
    };
    std::size_t NameCount() const { return m_names.size(); }

private:
    std::vector<std::string> m_names;
    std::vector<std::uint32_t> m_starts;
    std::vector<Pair> m_pairs;
    std::unordered_map<std::string, std::size_t, TVAsciiCaseHash, TVAsciiCaseEqual> m_index;
};

// The quality-off value for an object named `key`: the lookup at `level` of
// the last object named exactly "quality" in the scene list that is a quality
// table; 0 without one. (The caller checks for 3-D mode.)
std::int32_t GetQualityValue(const TVScene& scene, TVSceneList list, std::string_view key, std::int32_t level);

}  // namespace vt
