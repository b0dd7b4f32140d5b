/*
 * Turns game files, and the records inside them, into objects made by factories registered under a
 * type id, a behaviour key or a class name. LoadNamed sends a path to the behaviour or the binary
 * reader, which reads the object, serves the name lookups still waiting, and inserts it into the
 * scene. While being read, records can call back in for objects held in place or in other files.
 * Small scope types keep the shared counters, file chain and frames balanced when a read throws.
 * Registration must come before loading, and BindNewBehaviours after the behaviours are loaded.
 */
#include "core/loading/class_registry.h"

#include <algorithm>

#include "core/file/archive_fs.h"
#include "core/file/game_file_header.h"
#include "core/file/game_strings.h"
#include "core/file/stream.h"
#include "core/loading/load_lists.h"
#include "core/log.h"

namespace vt {

// Maps by the scope's meaning, whereas QualityStamp goes by its number. Node leaves the switch and
// shares the final return with any value outside the enumeration.
TVSceneList SceneListOfScope(TVLoadScope scope)
{
    switch (scope) {
    case TVLoadScope::Global: return TVSceneList::Global;
    case TVLoadScope::Shared: return TVSceneList::Shared;
    case TVLoadScope::Node: break;
    }
    return TVSceneList::Node;
}

namespace {

// For example, kind "geometry", file "a.bin" and reason "file not found" give: Error loading
// geometry file "a.bin": file not found.
std::string LoadErrorText(std::string_view kind, std::string_view file, std::string_view reason)
{
    return "Error loading " + std::string(kind) + " file \"" + std::string(file) + "\": " + std::string(reason);
}

// Every occurrence of `what` taken out, ASCII case ignored.
std::string RemoveAllIgnoreCase(std::string_view text, std::string_view what)
{
    // One pass from left to right, and the result is not scanned again: taking ".ai" out of
    // "x.a.aii" leaves "x.ai". `what` must hold at least one character, since each match moves on
    // by its length.
    std::string result;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text.size() - i >= what.size() && EqualsIgnoreCaseAscii(text.substr(i, what.size()), what)) {
            i += what.size();
            continue;
        }
        result.push_back(text[i++]);
    }
    return result;
}

// The last piece of a file path, less a ".bin" ending.
std::string BaseNameLessBin(std::string_view path)
{
    // Both kinds of slash count and the ending's case does not matter: "trees/oak.BIN" gives
    // "oak", and a bare ".bin" gives an empty name.
    const std::size_t slash = path.find_last_of("/\\");
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (name.size() >= 4 && EqualsIgnoreCaseAscii(name.substr(name.size() - 4), ".bin"))
        name.remove_suffix(4);
    return std::string(name);
}

// The file being read stays in the chain until its read ends, however it ends.
struct ChainScope {
    // Build it only after the file's name has been pushed, because the destructor takes off the
    // last entry whatever it is.
    std::vector<std::string>& chain;
    ~ChainScope() { chain.pop_back(); }
};

bool IsAcceptedVersion(std::int32_t version)
{
    const auto& accepted = TVClassRegistry::kExternalFileVersions;
    return std::find(accepted.begin(), accepted.end(), version) != accepted.end();
}

}  // namespace

// The objects one stream shares by name, and the lookups waiting for names
// that come later in it.
struct TVClassRegistry::LoadFrame {
    // Names may repeat here; FindSharedObject searches from the front, so the earliest object
    // under a name wins.
    std::vector<std::pair<std::string, TVResourceRef<TVResource>>> shared;
    // Each function is called by FinishFrame with the object found, or with null if the stream
    // never shared that name.
    std::vector<std::pair<std::string, std::function<void(TVResource*)>>> pending;
};

// Gives a stream its own set of shared names. Only the innermost frame is searched, so a nested
// file neither sees the names of the file around it nor adds to them.
class TVClassRegistry::FrameScope {
public:
    explicit FrameScope(TVClassRegistry& registry) : m_registry(registry)
    {
        // Frames are held by pointer, so a LoadFrame stays at its address when a nested read makes
        // the vector grow; FinishFrame keeps a reference across such reads.
        registry.m_frames.push_back(std::make_unique<LoadFrame>());
    }
    ~FrameScope() { m_registry.m_frames.pop_back(); }
    FrameScope(const FrameScope&) = delete;
    FrameScope& operator=(const FrameScope&) = delete;

private:
    TVClassRegistry& m_registry;
};

// The outermost reading call opens the load; nested ones join it.
class TVClassRegistry::LoadScope {
public:
    explicit LoadScope(TVClassRegistry& registry) : m_registry(registry)
    {
        // Only the step from depth 0 to 1 resets the object count and the list of refused files,
        // so both cover the whole load with all its nested files.
        if (registry.m_loadDepth++ == 0) {
            registry.m_loadObjects = 0;
            registry.m_refusedFiles.clear();
        }
    }
    ~LoadScope() { --m_registry.m_loadDepth; }
    LoadScope(const LoadScope&) = delete;
    LoadScope& operator=(const LoadScope&) = delete;

private:
    TVClassRegistry& m_registry;
};

// The version a file's record is read with; inside another file, that file's
// version is back in force when this one ends, however it ends.
class TVClassRegistry::FileVersionScope {
public:
    // m_nested is taken before the depth goes up. The outermost file therefore restores nothing,
    // and its version stays readable through FileVersion after it ends.
    explicit FileVersionScope(TVClassRegistry& registry)
        : m_registry(registry), m_saved(registry.m_fileVersion), m_nested(registry.m_externalDepth > 0)
    {
        ++registry.m_externalDepth;
    }
    ~FileVersionScope()
    {
        --m_registry.m_externalDepth;
        if (m_nested)
            m_registry.m_fileVersion = m_saved;
    }
    FileVersionScope(const FileVersionScope&) = delete;
    FileVersionScope& operator=(const FileVersionScope&) = delete;

private:
    TVClassRegistry& m_registry;
    std::int32_t m_saved;
    bool m_nested;
};

class TVClassRegistry::NestingScope {
public:
    NestingScope(TVClassRegistry& registry, const TVStream& stream) : m_registry(registry)
    {
        // The check stands before the increment: if Fail throws here, the destructor does not run,
        // and the count must not have been raised.
        if (registry.m_nesting >= kMaxNesting)
            stream.Fail("objects nested deeper than " + std::to_string(kMaxNesting) + " levels");
        ++registry.m_nesting;
    }
    ~NestingScope() { --m_registry.m_nesting; }
    NestingScope(const NestingScope&) = delete;
    NestingScope& operator=(const NestingScope&) = delete;

private:
    TVClassRegistry& m_registry;
};

TVClassRegistry::TVClassRegistry(TVScene& scene, TM4BFileSystem& files)
    : m_scene(scene), m_files(files), m_newBehaviours(scene.Events(), TVObjectList::Ownership::Referring)
{
}

// Defined here because destroying the frames needs the complete LoadFrame type, which exists only
// in this source file.
TVClassRegistry::~TVClassRegistry() = default;

bool TVClassRegistry::RegisterTypeId(std::int32_t typeId, TVObjectClass objectClass)
{
    // The range check comes first because the id is the index into m_typeIds. A class without a
    // create function and an id already taken are refused, so the first registration stays.
    if (typeId < kFirstTypeId || typeId > kLastTypeId || !objectClass.create || m_typeIds[typeId])
        return false;
    m_typeIds[typeId] = std::move(objectClass);
    return true;
}

bool TVClassRegistry::RegisterBehaviourClass(std::string key, TVBehaviourFactory factory)
{
    // An empty factory is refused here because CreateBehaviour calls whatever it finds without
    // testing it.
    return factory && m_behaviours.Register(std::move(key), std::move(factory));
}

bool TVClassRegistry::RegisterObjectClass(std::string engineTypeName, TVDataFactory factory)
{
    return factory && m_objectClasses.Register(std::move(engineTypeName), std::move(factory));
}

bool TVClassRegistry::RegisterSoundValueClass(std::string soundTypeName, TVDataFactory factory)
{
    return factory && m_soundClasses.Register(std::move(soundTypeName), std::move(factory));
}

const TVObjectClass* TVClassRegistry::TypeIdClass(std::int32_t typeId) const
{
    // Ids read from files come here unchecked, so one out of range must give null before the table
    // is indexed.
    if (typeId < kFirstTypeId || typeId > kLastTypeId || !m_typeIds[typeId])
        return nullptr;
    return &*m_typeIds[typeId];
}

std::unique_ptr<TVAIObject> TVClassRegistry::CreateBehaviour(std::string_view key, std::string_view name)
{
    const TVBehaviourFactory* factory = m_behaviours.Find(key);
    if (!factory)
        return nullptr;
    // Null means either an unknown key or a factory that made nothing; LoadBehaviour reports both
    // as an unknown type. The name is set before any member is read.
    std::unique_ptr<TVAIObject> behaviour = (*factory)(*this);
    if (behaviour)
        behaviour->Create(name);
    return behaviour;
}

void TVClassRegistry::BindNewBehaviours()
{
    // By index: binding may load or free objects, and dying behaviours leave
    // the list by themselves.
    // A behaviour whose members cannot be bound (a reference of the wrong
    // class) is logged and left with what it has; the load goes on.
    for (std::size_t i = 0; i < m_newBehaviours.Count(); ++i) {
        auto* behaviour = dynamic_cast<TVAIObject*>(m_newBehaviours.At(i));
        if (behaviour == nullptr)
            continue;
        try {
            behaviour->BindMembersAndRelease();
        } catch (const TVDataError& e) {
            TVLog::ErrorLine("Cannot bind the members of \"" + behaviour->Name() + "\": " + e.what());
        }
    }
    // Empties the batch, so the next call binds only behaviours loaded after this one.
    m_newBehaviours.Clear();
}

// --- LoadObject -----------------------------------------------------------------

TVBase* TVClassRegistry::LoadObject(std::string_view path, TVLoadScope scope)
{
    // A path with no item gives null without a log line, unlike a file that is found but cannot be
    // read.
    const TM4BItem* item = m_files.FindItem(path);
    if (!item)
        return nullptr;
    TVStream stream = TM4BFileSystem::OpenItem(*item, std::string(path));
    return LoadNamed(path, stream, scope, item->Name());
}

TVBase* TVClassRegistry::LoadObjectStream(std::string_view path, TVStream& stream, TVLoadScope scope)
{
    // With no slash in the path, find_last_of gives npos, and adding 1 wraps to 0, so the whole
    // path becomes the item name.
    return LoadNamed(path, stream, scope, path.substr(path.find_last_of('/') + 1));
}

TVBase* TVClassRegistry::LoadNamed(std::string_view path, TVStream& stream, TVLoadScope scope,
                                   std::string_view itemName)
{
    // Pieces with the empty ones kept: "/node/ai/key/x.ai" gives "", "node",
    // "ai", "key", "x.ai".
    std::vector<std::string_view> pieces;
    for (std::size_t start = 0;;) {
        const std::size_t slash = path.find('/', start);
        // For the last piece slash is npos; the count is then far too large and substr cuts it at
        // the end of the path.
        pieces.push_back(path.substr(start, slash - start));
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
    }
    try {
        // Both scopes live inside the try block, so the frame and the load are already closed when
        // the handler logs the failure.
        LoadScope load(*this);
        FrameScope frame(*this);
        if (pieces.size() > 3 && pieces[2] == "ai")
            return LoadBehaviour(path, pieces[3], stream.Remaining(), stream, itemName, scope);
        return LoadBinaryObject(path, stream, scope);
    } catch (const TVDataError& e) {
        // What the file causes fails this object only. Anything else is a
        // fault of the program and goes on to the program's exception funnel
        // rather than passing for a damaged file.
        TVLog::WarningLine(LoadErrorText("resource", path, e.what()));
    }
    return nullptr;
}

TVBase* TVClassRegistry::LoadBehaviour(std::string_view path, std::string_view key, std::uint64_t size,
                                       TVStream& stream, std::string_view itemName, TVLoadScope scope)
{
    const std::string name = RemoveAllIgnoreCase(itemName, ".ai");
    std::unique_ptr<TVAIObject> behaviour = CreateBehaviour(key, name);
    if (!behaviour) {
        TVLog::WarningLine("Unable to load \"" + std::string(path) + "\": Unknown type (" + std::string(key) + ")");
        return nullptr;
    }
    // The size is 64 bits wide but LoadMembers takes 32, so a larger one is capped at UINT32_MAX
    // instead of wrapping to a small number.
    behaviour->LoadMembers(stream, static_cast<std::uint32_t>(std::min<std::uint64_t>(size, UINT32_MAX)));
    // Waiting lookups are served while the behaviour is still owned here; if one throws, the
    // object is destroyed and never reaches the scene.
    FinishFrame();
    behaviour->SetQualityOff(QualityStamp(scope, behaviour->Name()));
    // Taken before the move below, which leaves `behaviour` empty.
    TVAIObject& added = *behaviour;
    Insert(std::move(behaviour), scope);
    // The list only refers to the behaviour, which the scene has taken over; its members wait
    // there for BindNewBehaviours.
    m_newBehaviours.AddReference(added);
    return &added;
}

TVBase* TVClassRegistry::LoadBinaryObject(std::string_view path, TVStream& stream, TVLoadScope scope)
{
    // The header's number is the class's type id here, while ReadExternal takes the number from
    // the same header call as the file's format version.
    const std::optional<std::int32_t> typeId = ReadFileHeader(stream);
    if (!typeId) {
        TVLog::WarningLine(LoadErrorText("resource", path, "bad signature"));
        return nullptr;
    }
    const TVObjectClass* objectClass = TypeIdClass(*typeId);
    std::unique_ptr<TVBase> object = objectClass ? objectClass->create(TVClassContext{*this}) : nullptr;
    if (!object) {
        TVLog::WarningLine(LoadErrorText("resource", path, "Unknown type (" + std::to_string(*typeId) + ")"));
        return nullptr;
    }
    CountObject(stream);
    // The serial is used up before the record is read, so an object that then fails to load leaves
    // a gap in the numbering.
    object->SetLoadSerial(m_loadSerial++);
    object->LoadFromStream(stream);
    FinishFrame();
    // objectClass cannot be null here, since without it there would be no object and the function
    // would have returned above.
    if (objectClass->takesQualityStamp)
        object->SetQualityOff(QualityStamp(scope, object->Name()));
    return Insert(std::move(object), scope);
}

TVBase* TVClassRegistry::Insert(std::unique_ptr<TVBase> object, TVLoadScope scope)
{
    // The hooks get the list as well as the object, and run in the order they are stored; one that
    // fails does not keep the later ones from running.
    const TVSceneList list = SceneListOfScope(scope);
    TVBase* added = m_scene.AddObject(std::move(object), list);
    // The object is whole and in the scene by now: a hook that fails on the
    // data is reported and the object stays.
    for (const InsertHook& hook : m_insertHooks) {
        try {
            hook(*added, list);
        } catch (const TVDataError& e) {
            TVLog::WarningLine("Object \"" + added->Name() + "\" was loaded, but not registered: " + e.what());
        }
    }
    return added;
}

// The scope's number picks the list of quality tables as the scene's kind
// number does (0 node, 1 shared, 2 global), so node objects (scope 2) take the
// stamps of the global quality table: the game's data are laid out for that.
std::int32_t TVClassRegistry::QualityStamp(TVLoadScope scope, std::string_view name) const
{
    // Without 3-D the quality tables are not consulted. The stamp is 0 then, and also when the
    // scope's number matches no list.
    if (!m_threeD)
        return 0;
    const auto list = SceneListOfKind(static_cast<std::uint8_t>(scope));
    return list ? GetQualityValue(m_scene, *list, name, m_qualityLevel) : 0;
}

// --- objects inside records --------------------------------------------------------

TVResourceRef<TVResource> TVClassRegistry::ReadObjectReference(TVStream& stream)
{
    return ReadReference(stream, m_objectClasses, "geometry");
}

TVResourceRef<TVResource> TVClassRegistry::ReadSoundObjectReference(TVStream& stream)
{
    return ReadReference(stream, m_soundClasses, "sound");
}

TVResourceRef<TVResource> TVClassRegistry::ReadReference(TVStream& stream,
                                                         const TVNameRegistry<TVDataFactory>& classes,
                                                         std::string_view fileKind)
{
    LoadScope load(*this);
    NestingScope nesting(*this, stream);
    // The record starts with a presence byte, where 0 means no object. A file name follows; if it
    // is empty, a class name and the object's own record come next in this stream.
    if (stream.ReadU8() == 0)
        return {};
    const std::string fileName = ReadString(stream);
    if (!fileName.empty())
        return ReadExternal(fileName, classes, fileKind);
    const std::string className = ReadString(stream);
    return CreateNamed(stream, classes, className);
}

TVResourceRef<TVResource> TVClassRegistry::ReadObjectFile(std::string_view fileName)
{
    // The caller already has the file name, so there is no presence byte to read; the load is
    // opened here because this may be the outermost call.
    LoadScope load(*this);
    return ReadExternal(std::string(fileName), m_objectClasses, "geometry");
}

// The record either defines an object in place, when its name is empty, or names one shared in the
// same stream. `fill` may run at once or only in FinishFrame, so whatever it captures must live
// until the frame is finished.
void TVClassRegistry::ReadSharedObjectList(TVStream& stream, std::function<void(TVResource*)> fill)
{
    LoadScope load(*this);
    NestingScope nesting(*this, stream);
    if (stream.ReadU8() == 0) {
        fill(nullptr);
        return;
    }
    std::string name = ReadString(stream);
    if (name.empty()) {
        const std::string className = ReadString(stream);
        // The result is used without a test because CreateNamed fails the stream rather than
        // return an empty reference.
        TVResourceRef<TVResource> object = CreateNamed(stream, m_objectClasses, className);
        // Later records of the stream name it; one without a name cannot be named.
        if (!object->Name().empty())
            ShareObject(object->Name(), *object);
        fill(object.Get());
        return;
    }
    // Copied, because the function below may run long after this call has returned.
    const std::string where = stream.Name();
    WhenShared(name, [name, where, fill = std::move(fill)](TVResource* found) {
        if (found == nullptr)
            TVLog::WarningLine("No object \"" + name + "\" is shared in " + where);
        fill(found);
    });
}

// Runs a caller's reader with the same surroundings ReadExternal gives a file: version, chain
// entry and a frame of its own. Errors are not caught here; they pass to the caller, and the
// lookups still waiting are dropped with the frame.
void TVClassRegistry::ReadFileRecord(std::string_view fileName, std::int32_t version,
                                     const std::function<void()>& read)
{
    LoadScope load(*this);
    FileVersionScope versionScope(*this);
    m_fileVersion = version;
    m_fileChain.push_back(TM4BFileSystem::ItemLookupPath(fileName));
    const ChainScope chainScope{m_fileChain};
    FrameScope frame(*this);
    read();
    FinishFrame();
}

TVResourceRef<TVResource> TVClassRegistry::ReadExternal(const std::string& fileName,
                                                        const TVNameRegistry<TVDataFactory>& classes,
                                                        std::string_view fileKind)
{
    // A file that names a file it is read from would be read again without
    // end; it is refused, and said once per load.
    const std::string chainName = TM4BFileSystem::ItemLookupPath(fileName);
    // If a names b and b names a, the chain is a, b when a comes up again; that reference stays
    // empty and b is read on. A file used twice side by side is not refused, as its entry is gone
    // once its read ends.
    if (std::find(m_fileChain.begin(), m_fileChain.end(), chainName) != m_fileChain.end()) {
        if (std::find(m_refusedFiles.begin(), m_refusedFiles.end(), chainName) == m_refusedFiles.end()) {
            m_refusedFiles.push_back(chainName);
            TVLog::ErrorLine(LoadErrorText(fileKind, fileName, "the file names itself through its references"));
        }
        return {};
    }
    std::optional<TVStream> file = m_files.OpenItem(fileName);
    if (!file) {
        TVLog::ErrorLine(LoadErrorText(fileKind, fileName, "file not found"));
        return {};
    }
    FileVersionScope versionScope(*this);
    m_fileChain.push_back(chainName);
    const ChainScope chainScope{m_fileChain};

    try {
        const std::optional<std::int32_t> version = ReadFileHeader(*file);
        if (!version) {
            TVLog::ErrorLine(LoadErrorText(fileKind, fileName, "bad signature"));
            return {};
        }
        // Must be set before CreateNamed, because classes reading their records can ask
        // FileVersion for it.
        m_fileVersion = *version;
        if (!IsAcceptedVersion(*version)) {
            TVLog::ErrorLine("unknown format (" + std::to_string(*version) + ") in " + fileName);
            return {};
        }
        FrameScope frame(*this);
        const std::string className = ReadString(*file);
        TVResourceRef<TVResource> object = CreateNamed(*file, classes, className);
        // Below version 5 a node of this class takes its name from the file, replacing any it got
        // from the record: "trees/oak.bin" gives "oak".
        if (*version < 5 && className == "atlas::Node")
            object->SetName(BaseNameLessBin(fileName));
        FinishFrame();
        return object;
    } catch (const TVLoadLimitError&) {
        // The whole load fails, not just this file.
        throw;
    } catch (const TVDataError& e) {
        // Only this reference is lost. The file has its own stream, so the referring one still
        // stands just behind the file name and can be read on.
        TVLog::ErrorLine(LoadErrorText(fileKind, fileName, e.what()));
    }
    return {};
}

TVResourceRef<TVResource> TVClassRegistry::CreateNamed(TVStream& stream,
                                                       const TVNameRegistry<TVDataFactory>& classes,
                                                       const std::string& className)
{
    const TVDataFactory* factory = classes.Find(className);
    // Counted before the factory runs, so an object beyond the limit is not even made.
    if (factory)
        CountObject(stream);
    TVResourceRef<TVResource> object = factory ? (*factory)(*this) : TVResourceRef<TVResource>();
    if (!object) {
        TVLog::ErrorLine("Unregistered class: " + className);
        // The record of an unknown class has no length to skip it by.
        stream.Fail("unregistered class \"" + className + "\"");
    }
    object->LoadFromStream(stream);
    return object;
}

TVBase* TVClassRegistry::ReadDataEntry(TVStream& stream, TVObjectList& list, TVBase* owner)
{
    // An id above the signed range turns negative, for example 0xFFFFFFFF becomes -1, and
    // TypeIdClass then refuses it as unknown.
    const auto typeId = static_cast<std::int32_t>(stream.ReadU32());
    return CreateDataEntry(typeId, stream, list, owner);
}

TVBase* TVClassRegistry::CreateDataEntry(std::int32_t typeId, TVStream& stream, TVObjectList& list, TVBase* owner)
{
    LoadScope load(*this);
    NestingScope nesting(*this, stream);
    const TVObjectClass* objectClass = TypeIdClass(typeId);
    if (objectClass)
        CountObject(stream);
    // The owner reaches the new object only through the context given to its create function.
    std::unique_ptr<TVBase> object = objectClass ? objectClass->create(TVClassContext{*this, owner}) : nullptr;
    if (!object) {
        TVLog::ErrorLine("Unable to load data: Unknown type (" + std::to_string(typeId) + ")");
        stream.Fail("object of unknown type " + std::to_string(typeId));
    }
    object->LoadFromStream(stream);
    // Added only after its record was read in full, so a failed read leaves no half-filled entry
    // in the list.
    return list.Add(std::move(object));
}

void TVClassRegistry::CountObject(const TVStream& stream)
{
    // The count goes up first, so exactly kMaxLoadObjects objects pass and the next one throws.
    // ReadExternal rethrows this error, so it ends the load instead of one file.
    if (++m_loadObjects > kMaxLoadObjects)
        throw TVLoadLimitError(stream.Name(), stream.Position(),
                               "the load makes more than " + std::to_string(kMaxLoadObjects) + " objects");
}

// This is the version of the innermost file being read; between loads it is the one the last
// outermost file left behind.
std::int32_t TVClassRegistry::FileVersion() const
{
    return m_fileVersion;
}

// --- objects shared by name within a stream -------------------------------------------

void TVClassRegistry::ShareObject(std::string name, TVResource& object)
{
    // Outside any stream there is nowhere to keep the name, so the call does nothing.
    if (m_frames.empty())
        return;
    m_frames.back()->shared.emplace_back(std::move(name), TVResourceRef<TVResource>(&object));
}

TVResource* TVClassRegistry::FindSharedObject(std::string_view name) const
{
    if (m_frames.empty())
        return nullptr;
    for (const auto& [sharedName, object] : m_frames.back()->shared)
        if (sharedName == name)
            return object.Get();
    return nullptr;
}

// Calls `fill` at once if the name is already shared, keeps it for FinishFrame if a frame is open,
// and otherwise calls it with null, as no later record could supply the name.
void TVClassRegistry::WhenShared(std::string name, std::function<void(TVResource*)> fill)
{
    if (TVResource* found = FindSharedObject(name)) {
        fill(found);
        return;
    }
    if (!m_frames.empty())
        m_frames.back()->pending.emplace_back(std::move(name), std::move(fill));
    else
        fill(nullptr);
}

// Needs an open frame, and must run after the stream's record is read and before its FrameScope
// ends, or the waiting functions are never called.
void TVClassRegistry::FinishFrame()
{
    LoadFrame& frame = *m_frames.back();
    // A fill may ask for more names; those it adds are served in this loop too.
    for (std::size_t i = 0; i < frame.pending.size(); ++i) {
        // The entry is moved out before the call, because `fill` may append to `pending` and make
        // the vector move its elements.
        auto [name, fill] = std::move(frame.pending[i]);
        fill(FindSharedObject(name));
    }
    frame.pending.clear();
}

}  // namespace vt
