#pragma once
// TVClassRegistry turns the game's data into live objects. It holds the class
// table by the numeric type id that starts every object stream (1 to 66), and
// three name registries: behaviour keys ("aimainmenu"), engine type names of
// the data classes inside geometry streams ("atlas::Node") and sound value
// type names ("snd::VirtualPanning").
//
// LoadObject reads one archive item and, only when the whole record has been
// read, hands the object to the scene: a record that fails part-way leaves
// nothing behind, and no data error (TVDataError: a short read, a damaged
// text, a reference of the wrong class) leaves the registry as an exception:
// those are logged in the game's words and give nullptr. Any other exception
// out of a class is a fault of the program, not of the file, and passes
// through to the program's exception funnel.
//
// Classes register themselves through the Register... calls; the start-up
// code fills a registry from the class tables (core/loading/class_catalog.h). Every
// factory gets the registry, through which a class reaches the scene, the file
// system and the nested-object readers while it loads.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/object/ai_object.h"
#include "core/object/base.h"
#include "core/object/resource.h"
#include "core/object/scene.h"
#include "core/file/stream.h"

namespace vt {

class TM4BFileSystem;
class TVStream;

// Where LoadObject puts an object: 0 the scene's global list, 1 the shared
// list, 2 the node list.
enum class TVLoadScope : std::uint8_t { Global = 0, Shared = 1, Node = 2 };
TVSceneList SceneListOfScope(TVLoadScope scope);

class TVClassRegistry;

// A load that would create more objects than TVClassRegistry::kMaxLoadObjects.
// It is a stream error like any other a file causes, but readers that pass
// over a failing part of a record let it through, so the whole load fails.
class TVLoadLimitError : public TVStreamError {
public:
    using TVStreamError::TVStreamError;
};

// What a class's virtual constructor is given.
struct TVClassContext {
    TVClassRegistry& registry;
    // The object whose record holds the new one (CreateDataEntry with an
    // owner); nullptr otherwise. Mesh drawables keep it.
    TVBase* owner = nullptr;
};

using TVObjectFactory = std::function<std::unique_ptr<TVBase>(const TVClassContext&)>;
using TVBehaviourFactory = std::function<std::unique_ptr<TVAIObject>(TVClassRegistry&)>;
using TVDataFactory = std::function<TVResourceRef<TVResource>(TVClassRegistry&)>;

// An entry of the numeric class table.
struct TVObjectClass {
    std::string name;  // the class's name, for the log ("TVStateVariable")
    TVObjectFactory create;
    // The quality table itself gives the quality stamps and takes none.
    bool takesQualityStamp = true;
};

// Factories for classes constructible from what the registry holds: T(const
// TVClassContext&), T(TVClassRegistry&), T(TVScene&), T(TVEventRegistry&) or T().
template <typename T>
TVObjectFactory MakeObjectFactory();
template <typename T>
TVBehaviourFactory MakeBehaviourFactory();
template <typename T>
TVDataFactory MakeDataFactory();

// A name registry: (name, class) in registration order; a name registered
// again keeps its first class; lookups are by exact name.
template <typename Factory>
class TVNameRegistry {
public:
    // False (and nothing changes) when the name is present already.
    bool Register(std::string name, Factory factory)
    {
        if (m_index.contains(name))
            return false;
        m_index.emplace(name, static_cast<std::int32_t>(m_entries.size()));
        m_entries.push_back({std::move(name), std::move(factory)});
        return true;
    }
    // The index of the name, or -1.
    std::int32_t IndexOf(std::string_view name) const
    {
        const auto it = m_index.find(name);
        return it != m_index.end() ? it->second : -1;
    }
    const Factory* At(std::int32_t index) const
    {
        return index >= 0 && static_cast<std::size_t>(index) < m_entries.size() ? &m_entries[index].factory
                                                                                 : nullptr;
    }
    const Factory* Find(std::string_view name) const { return At(IndexOf(name)); }
    std::size_t Count() const { return m_entries.size(); }
    const std::string& NameAt(std::size_t index) const { return m_entries[index].name; }

private:
    struct Entry {
        std::string name;
        Factory factory;
    };
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
    };
    std::vector<Entry> m_entries;
    std::unordered_map<std::string, std::int32_t, Hash, std::equal_to<>> m_index;
};

class TVClassRegistry {
public:
    static constexpr std::int32_t kFirstTypeId = 1;
    static constexpr std::int32_t kLastTypeId = 66;
    // The format versions of external object files that the engine reads.
    static constexpr std::array<std::int32_t, 5> kExternalFileVersions = {4, 5, 6, 8, 14};
    // Objects inside objects (inline or in external files) deeper than this
    // make the enclosing record unreadable: no game file nests that deep.
    static constexpr std::size_t kMaxNesting = 64;
    // The objects one load may create, files it names included. No node of
    // the game comes near; files that name each other several times would
    // otherwise multiply their reads with every level, far beyond what any
    // nesting limit can hold back. Past it the load fails.
    static constexpr std::size_t kMaxLoadObjects = std::size_t{1} << 16;

    TVClassRegistry(TVScene& scene, TM4BFileSystem& files);
    TVClassRegistry(const TVClassRegistry&) = delete;
    TVClassRegistry& operator=(const TVClassRegistry&) = delete;
    ~TVClassRegistry();

    TVScene& Scene() const { return m_scene; }
    TM4BFileSystem& Files() const { return m_files; }
    TVEventRegistry& Events() const { return m_scene.Events(); }

    // --- registration; each returns false and keeps the first class when the
    // id or name is taken (or the id lies outside 1..66) ---
    bool RegisterTypeId(std::int32_t typeId, TVObjectClass objectClass);
    bool RegisterBehaviourClass(std::string key, TVBehaviourFactory factory);
    bool RegisterObjectClass(std::string engineTypeName, TVDataFactory factory);
    bool RegisterSoundValueClass(std::string soundTypeName, TVDataFactory factory);

    const TVObjectClass* TypeIdClass(std::int32_t typeId) const;
    const TVNameRegistry<TVBehaviourFactory>& BehaviourClasses() const { return m_behaviours; }
    const TVNameRegistry<TVDataFactory>& ObjectClasses() const { return m_objectClasses; }
    const TVNameRegistry<TVDataFactory>& SoundValueClasses() const { return m_soundClasses; }

    // The quality-off stamps look at the objects named "quality" only in 3-D
    // mode, at the configuration's quality level.
    void SetQualityMode(bool threeD, std::int32_t level)
    {
        m_threeD = threeD;
        m_qualityLevel = level;
    }

    // Runs for every object LoadObject puts into the scene, after it is there
    // (the renderer's cube nodes and heat objects join the scene's lists here).
    // A data error out of a hook is logged and the object stays.
    using InsertHook = std::function<void(TVBase& object, TVSceneList list)>;
    void AddInsertHook(InsertHook hook) { m_insertHooks.push_back(std::move(hook)); }

    // --- loading ---
    // Creates and loads the object of an archive item and puts it into the
    // scene list of the scope. Items under ".../ai/<key>/" are behaviours of
    // that key, read from their member lines; every other item is an object
    // stream: the game file header with the type id, then the class's record.
    // nullptr when the item is missing (silently) or cannot be loaded (logged).
    TVBase* LoadObject(std::string_view path, TVLoadScope scope);
    // The same for bytes at hand: `path` chooses behaviour or object stream
    // and names the behaviour (its last piece less ".ai").
    TVBase* LoadObjectStream(std::string_view path, TVStream& stream, TVLoadScope scope);

    // A new behaviour of the key's class, named; nullptr for an unknown key.
    std::unique_ptr<TVAIObject> CreateBehaviour(std::string_view key, std::string_view name);

    // The number LoadObject stamps on the next object read from a binary
    // stream; the node loader restarts it for every node.
    std::uint32_t LoadSerialCounter() const { return m_loadSerial; }
    void ResetLoadSerial() { m_loadSerial = 0; }

    // Behaviours loaded since the last BindNewBehaviours, in load order (an
    // object that dies meanwhile leaves the list by itself).
    const TVObjectList& NewBehaviours() const { return m_newBehaviours; }
    // BindMembersAndRelease on each of them in order, then empties the list;
    // a data error (a member naming an object of the wrong class) is logged
    // and the others are bound all the same.
    void BindNewBehaviours();

    // --- readers of objects inside records (for the classes' LoadFromStream) ---
    // A presence byte (0: none), a file name, then the object: from the named
    // external file when the name is not empty (header and a version of 4, 5,
    // 6, 8 or 14, then the class name and the record), else inline in this
    // stream (the class name and the record). Failures inside an external file
    // are logged and give nullptr; the enclosing record reads on. An inline
    // object of an unknown class cannot be skipped, so after the log line it
    // makes the enclosing record fail with a TVStreamError.
    //
    // A file that is being read already further up the chain of files that
    // name each other is refused: nullptr, and one error line per load and
    // file. A load that would create more than kMaxLoadObjects objects fails
    // as a whole with a TVStreamError, which no file on the way swallows.
    TVResourceRef<TVResource> ReadObjectReference(TVStream& stream);
    // The same for sound value objects ("sound" files, the sound type names).
    TVResourceRef<TVResource> ReadSoundObjectReference(TVStream& stream);
    // The object of the external object file `fileName`, as a reference that
    // names it gives it (logged and nullptr when it cannot be read).
    TVResourceRef<TVResource> ReadObjectFile(std::string_view fileName);
    // An object that other records of the load may share: a presence byte (0:
    // none, `fill` gets nullptr at once), then a name. An empty name means
    // that the object follows inline (the class name and the record) and
    // joins the shared objects of the stream being read under its own name;
    // any other name is that of an object shared in the same stream, before
    // or later, and `fill` runs when it is found, at the latest when the
    // stream's load ends. A name that never comes is logged and fills
    // nullptr. The layout of the two forms is that of ReadObjectReference:
    // the presence byte, then the name where a reference has its file name.
    void ReadSharedObjectList(TVStream& stream, std::function<void(TVResource*)> fill);
    // Runs `read`, which reads the record of the object file `fileName` whose
    // header the caller has read itself, as ReadObjectReference runs an
    // external file's: the record's readers see `version` as the file
    // version, the objects it shares are its own, what it creates counts
    // against the load, and the file may not name itself. The version of the
    // file around it is back in force afterwards.
    void ReadFileRecord(std::string_view fileName, std::int32_t version, const std::function<void()>& read);
    // A u32 type id and the object of that id, appended to `list`
    // (CreateDataEntry).
    TVBase* ReadDataEntry(TVStream& stream, TVObjectList& list, TVBase* owner = nullptr);
    // Creates the class of the id, loads it and appends it to `list` (an
    // owning list); `owner` reaches the class's constructor. An id without a
    // class logs "Unable to load data: Unknown type (<id>)" and, since its record
    // cannot be skipped, fails the enclosing record.
    TVBase* CreateDataEntry(std::int32_t typeId, TVStream& stream, TVObjectList& list, TVBase* owner = nullptr);

    // The format version of the object file being read: the innermost external
    // file's while one is read; outside of them, the version of the last
    // external file read (0 before the first). Nested files restore the
    // version of the file that names them when they end.
    std::int32_t FileVersion() const;

    // Data objects of the stream being read that later records of the same
    // stream refer to by name. A lookup of a name that is shared only later in
    // the stream runs when the stream's load ends (with nullptr when the name
    // never came); a load that fails drops the pending lookups.
    void ShareObject(std::string name, TVResource& object);
    TVResource* FindSharedObject(std::string_view name) const;
    void WhenShared(std::string name, std::function<void(TVResource*)> fill);

private:
    struct LoadFrame;
    class FrameScope;
    class NestingScope;
    class LoadScope;
    class FileVersionScope;

    TVBase* LoadNamed(std::string_view path, TVStream& stream, TVLoadScope scope, std::string_view itemName);
    TVBase* LoadBehaviour(std::string_view path, std::string_view key, std::uint64_t size, TVStream& stream,
                          std::string_view itemName, TVLoadScope scope);
    TVBase* LoadBinaryObject(std::string_view path, TVStream& stream, TVLoadScope scope);
    TVBase* Insert(std::unique_ptr<TVBase> object, TVLoadScope scope);
    std::int32_t QualityStamp(TVLoadScope scope, std::string_view name) const;
    TVResourceRef<TVResource> ReadReference(TVStream& stream, const TVNameRegistry<TVDataFactory>& classes,
                                            std::string_view fileKind);
    TVResourceRef<TVResource> ReadExternal(const std::string& fileName,
                                           const TVNameRegistry<TVDataFactory>& classes, std::string_view fileKind);
    TVResourceRef<TVResource> CreateNamed(TVStream& stream, const TVNameRegistry<TVDataFactory>& classes,
                                          const std::string& className);
    void CountObject(const TVStream& stream);
    void FinishFrame();

    TVScene& m_scene;
    TM4BFileSystem& m_files;
    std::array<std::optional<TVObjectClass>, kLastTypeId + 1> m_typeIds;
    TVNameRegistry<TVBehaviourFactory> m_behaviours;
    TVNameRegistry<TVDataFactory> m_objectClasses;
    TVNameRegistry<TVDataFactory> m_soundClasses;
    std::vector<InsertHook> m_insertHooks;
    TVObjectList m_newBehaviours;
    std::uint32_t m_loadSerial = 0;
    // The version of the last external file read, as the game keeps it; an
    // external file read inside another puts the outer file's back when it ends.
    std::int32_t m_fileVersion = 0;
    std::size_t m_externalDepth = 0;
    std::vector<std::unique_ptr<LoadFrame>> m_frames;
    std::size_t m_nesting = 0;
    // The outermost call that reads objects opens a load: the objects it
    // creates are counted, and the files being read are the chain a file
    // may not name again.
    std::size_t m_loadDepth = 0;
    std::size_t m_loadObjects = 0;
    std::vector<std::string> m_fileChain;
    std::vector<std::string> m_refusedFiles;
    bool m_threeD = false;
    std::int32_t m_qualityLevel = 0;
};

// --- factory helpers ---------------------------------------------------------

namespace registry_detail {

template <typename T>
auto Construct(const TVClassContext& context)
{
    if constexpr (std::is_constructible_v<T, const TVClassContext&>)
        return std::make_unique<T>(context);
    else if constexpr (std::is_constructible_v<T, TVClassRegistry&>)
        return std::make_unique<T>(context.registry);
    else if constexpr (std::is_constructible_v<T, TVScene&>)
        return std::make_unique<T>(context.registry.Scene());
    else if constexpr (std::is_constructible_v<T, TVEventRegistry&>)
        return std::make_unique<T>(context.registry.Events());
    else if constexpr (std::is_default_constructible_v<T>)
        return std::make_unique<T>();
    else
        static_assert(sizeof(T) == 0, "the class takes none of the registry's constructor arguments");
}

}  // namespace registry_detail

template <typename T>
TVObjectFactory MakeObjectFactory()
{
    static_assert(std::is_base_of_v<TVBase, T>);
    return [](const TVClassContext& context) -> std::unique_ptr<TVBase> {
        return registry_detail::Construct<T>(context);
    };
}

template <typename T>
TVBehaviourFactory MakeBehaviourFactory()
{
    static_assert(std::is_base_of_v<TVAIObject, T>);
    return [](TVClassRegistry& registry) -> std::unique_ptr<TVAIObject> {
        return registry_detail::Construct<T>(TVClassContext{registry});
    };
}

template <typename T>
TVDataFactory MakeDataFactory()
{
    static_assert(std::is_base_of_v<TVResource, T>);
    return [](TVClassRegistry& registry) -> TVResourceRef<TVResource> {
        return TVResourceRef<TVResource>::Adopt(registry_detail::Construct<T>(TVClassContext{registry}).release());
    };
}

}  // namespace vt
