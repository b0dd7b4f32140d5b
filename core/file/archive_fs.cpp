#include "core/file/archive_fs.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <unordered_set>

#include "core/log.h"
#include "platform/case_insensitive_path.h"
#include "platform/mapped_file.h"

namespace vt {

namespace detail {

struct TM4BFileShare {
    explicit TM4BFileShare(std::unique_ptr<MappedFile> mapped) : file(std::move(mapped)) {}
    std::unique_ptr<MappedFile> file;
    std::atomic<std::uint32_t> readers{0};
};

}  // namespace detail

namespace {

constexpr std::uint32_t Word(std::string_view four)
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(four[0])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(four[1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(four[2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(four[3])) << 24;
}

// Endings that are looked up as written; everything else gets ".bin". Held as
// words because every lookup of every loader tests them.
constexpr std::array<std::uint32_t, 24> kKnownEndings = {
    Word(".jpg"), Word(".zap"), Word(".bin"), Word(".m4b"), Word(".bik"), Word(".png"),
    Word(".rle"), Word(".dsc"), Word(".asm"), Word("hlsl"), Word(".log"), Word(".snd"),
    Word(".sb0"), Word(".ss0"), Word(".seq"), Word(".sp0"), Word(".ls0"), Word(".fnt"),
    Word(".tga"), Word(".txt"), Word(".m4s"), Word(".ini"), Word(".cmp"), Word(".alt")};

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Writes the lookup form of `path` to `out`, which has room for path.size() + 4
// characters, and returns its length.
std::size_t WriteLookupPath(std::string_view path, char* out)
{
    const std::size_t n = path.size();
    for (std::size_t i = 0; i < n; ++i)
        out[i] = LowerAscii(path[i]);
    // ".ai" is tested before lower-casing: "foo.AI" is looked up as "foo.ai.bin".
    bool known = path.ends_with(".ai");
    if (!known && n >= 4) {
        std::uint32_t ending;
        std::memcpy(&ending, out + n - 4, 4);
        known = std::find(kKnownEndings.begin(), kKnownEndings.end(), ending) != kKnownEndings.end();
    }
    if (known)
        return n;
    std::memcpy(out + n, ".bin", 4);
    return n + 4;
}

}  // namespace

// ---------------------------------------------------------------------------
// Readers and streams

TM4BReader::TM4BReader(std::shared_ptr<detail::TM4BFileShare> share) : m_share(std::move(share)) {}

TM4BReader::TM4BReader(TM4BReader&& other) noexcept : m_share(std::move(other.m_share)) {}

TM4BReader& TM4BReader::operator=(TM4BReader&& other) noexcept
{
    if (this != &other) {
        Close();
        m_share = std::move(other.m_share);
    }
    return *this;
}

TM4BReader::~TM4BReader()
{
    Close();
}

std::uint64_t TM4BReader::FileSize() const
{
    return m_share != nullptr ? m_share->file->Size() : 0;
}

std::optional<std::size_t> TM4BReader::ReadAt(std::uint64_t offset, std::span<std::byte> out) const
{
    if (m_share == nullptr)
        return std::nullopt;
    return m_share->file->ReadAt(offset, out);
}

void TM4BReader::Close()
{
    if (m_share == nullptr)
        return;
    m_share->readers.fetch_sub(1, std::memory_order_relaxed);
    m_share.reset();
}

TM4BStream::TM4BStream(Key, std::string fileName, std::shared_ptr<detail::TM4BFileShare> share)
    : m_fileName(std::move(fileName)), m_share(std::move(share))
{
}

TM4BStream::~TM4BStream() = default;

std::uint64_t TM4BStream::Size() const
{
    return m_share->file->Size();
}

std::span<const std::byte> TM4BStream::Bytes() const
{
    return m_share->file->Bytes();
}

std::uint32_t TM4BStream::ReaderCount() const
{
    return m_share->readers.load(std::memory_order_relaxed);
}

TM4BReader TM4BStream::OpenReader() const
{
    m_share->readers.fetch_add(1, std::memory_order_relaxed);
    return TM4BReader(m_share);
}

TVStream TM4BStream::OpenWindow(std::uint64_t offset, std::uint64_t size, std::string name) const
{
    if (offset > Size() || size > Size() - offset)
        throw std::out_of_range("window beyond the end of \"" + m_fileName + "\"");
    std::shared_ptr<const void> keepAlive = m_share;
    return TVStream(Bytes().subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(size)),
                    std::move(name), std::move(keepAlive));
}

// ---------------------------------------------------------------------------
// Folders

TM4BFolder::TM4BFolder(Key, std::string name, TM4BFolder* parent)
    : m_name(std::move(name)), m_parent(parent != nullptr ? parent : this)
{
    if (parent == nullptr)
        m_path = "/";
    else if (!parent->m_path.empty() && !m_name.empty() && m_name.find('/') == std::string::npos)
        m_path = parent->m_path + m_name + "/";
}

TM4BFolder::~TM4BFolder() = default;

const TM4BFolder* TM4BFolder::FirstChild() const
{
    const TM4BFolder& shown = Shown();
    return shown.m_children.empty() ? nullptr : shown.m_children.front().get();
}

const TM4BItem* TM4BFolder::FirstItem() const
{
    const TM4BFolder& shown = Shown();
    return shown.m_items.empty() ? nullptr : &shown.m_items.front();
}

// A folder's own child (an overlay already shows the source's folder of its
// name), else the one its source shows. The chain of sources ends: a view
// shows a folder that stood before it, and a linked one a folder that is no
// view.
TM4BFolder* TM4BFolder::FindChildFolder(std::string_view name) const
{
    auto it = m_childIndex.find(name);
    if (it != m_childIndex.end())
        return it->second;
    return m_aliasOf != nullptr ? m_aliasOf->FindChildFolder(name) : nullptr;
}

const TM4BFolder* TM4BFolder::FindChild(std::string_view name) const
{
    return FindChildFolder(name);
}

// The source was mounted first, and the first item mounted under a name wins.
const TM4BItem* TM4BFolder::FindItem(std::string_view name) const
{
    if (m_aliasOf != nullptr)
        if (const TM4BItem* shown = m_aliasOf->FindItem(name))
            return shown;
    auto it = m_itemIndex.find(name);
    return it != m_itemIndex.end() ? it->second : nullptr;
}

// ---------------------------------------------------------------------------
// Reading tables
//
// A table is read in full before anything touches the tree, so that a
// truncated or lying table changes nothing.

bool TM4BFileSystem::ReadArchive(TVStream window, TM4BTable& table, std::string& reason) const
{
    try {
        std::optional<TM4BTable> read = ReadArchiveTable(window, m_table);
        if (!read) {
            reason = "bad signature";
            return false;
        }
        table = std::move(*read);
    } catch (const TVStreamError& e) {
        reason = std::string("bad table (") + e.what() + ")";
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// The tree

TM4BFileSystem::TM4BFileSystem()
    : m_root(std::make_unique<TM4BFolder>(TM4BFolder::Key{}, std::string(), nullptr)),
      m_current(m_root.get())
{
}

TM4BFileSystem::~TM4BFileSystem()
{
    // Frees the tree without recursion, however deep it is.
    FreeContent(*m_root);
}

TM4BFileSystem::Place TM4BFileSystem::Walk(std::string_view path, bool create)
{
    if (!path.empty() && path.front() == '/')
        return WalkPieces({m_root.get(), false}, path, create);
    // Creating relative to a folder that an alias only shows goes down the
    // alias's own path, so that what is made belongs to the alias.
    if (create && m_currentInView)
        return WalkPieces(WalkPieces({m_root.get(), false}, m_currentPath, true), path, true);
    return WalkPieces({m_current, m_currentInView}, path, create);
}

TM4BFileSystem::Place TM4BFileSystem::WalkPieces(Place place, std::string_view path, bool create)
{
    // The only folder with an empty name is the root, which a walk reaches only
    // through a leading "/", so empty pieces ("//", a trailing "/") are skipped.
    std::size_t pos = 0;
    while (pos < path.size()) {
        std::size_t end = std::min(path.find('/', pos), path.size());
        if (end > pos) {
            std::string_view piece = path.substr(pos, end - pos);
            TM4BFolder& folder = *place.folder;
            auto own = folder.m_childIndex.find(piece);
            if (own != folder.m_childIndex.end()) {
                place.folder = own->second;
            } else if (create) {
                // A creating walk never enters a view: it makes overlays.
                place.folder = &ChildToFill(folder, piece);
            } else if (TM4BFolder* shown =
                           folder.m_aliasOf != nullptr ? folder.m_aliasOf->FindChildFolder(piece) : nullptr) {
                place = {shown, true};
            } else {
                return {};
            }
        }
        pos = end + 1;
    }
    return place;
}

TM4BFolder* TM4BFileSystem::Lookup(std::string_view path) const
{
    // A walk that does not create leaves everything as it was.
    return const_cast<TM4BFileSystem&>(*this).Walk(path, false).folder;
}

namespace {

// The path of `path` taken from `base`: absolute, "/" before each piece, no
// empty pieces; the root is "".
std::string JoinedPath(std::string_view base, std::string_view path)
{
    std::string joined = !path.empty() && path.front() == '/' ? std::string() : std::string(base);
    std::size_t pos = 0;
    while (pos < path.size()) {
        std::size_t end = std::min(path.find('/', pos), path.size());
        if (end > pos) {
            joined += '/';
            joined += path.substr(pos, end - pos);
        }
        pos = end + 1;
    }
    return joined;
}

std::string PathOf(const TM4BFolder& folder)
{
    std::string path;
    for (const TM4BFolder* f = &folder; f->Parent() != f; f = f->Parent())
        path.insert(0, "/" + f->Name());
    return path;
}

}  // namespace

void TM4BFileSystem::SetCurrent(std::string path)
{
    // The deepest folder that still stands on the path.
    Place place{m_root.get(), false};
    std::size_t kept = 0;
    std::size_t pos = 0;
    while (pos < path.size()) {
        std::size_t end = std::min(path.find('/', pos + 1), path.size());
        Place next = WalkPieces(place, std::string_view(path).substr(pos, end - pos), false);
        if (next.folder == nullptr)
            break;
        place = next;
        kept = end;
        pos = end;
    }
    path.resize(kept);
    m_current = place.folder;
    m_currentInView = place.inView;
    m_currentPath = std::move(path);
    ResetItemCursor();
}

TM4BFolder& TM4BFileSystem::ChildToFill(TM4BFolder& folder, std::string_view name)
{
    auto own = folder.m_childIndex.find(name);
    if (own != folder.m_childIndex.end())
        return *own->second;
    if (folder.m_aliasOf != nullptr) {
        if (TM4BFolder* shown = folder.m_aliasOf->FindChildFolder(name)) {
            TM4BFolder& overlay = AddChild(folder, name);
            overlay.m_aliasOf = shown;
            overlay.m_overlay = true;
            m_aliases.push_back(&overlay);
            DropPathIndex();
            return overlay;
        }
    }
    return AddChild(folder, name);
}

TM4BFolder& TM4BFileSystem::AddChild(TM4BFolder& folder, std::string_view name)
{
    auto it = folder.m_childIndex.find(name);
    if (it != folder.m_childIndex.end())
        return *it->second;
    auto child = std::make_unique<TM4BFolder>(TM4BFolder::Key{}, std::string(name), &folder);
    TM4BFolder& added = *child;
    if (!folder.m_children.empty())
        folder.m_children.back()->m_nextSibling = &added;
    folder.m_children.push_back(std::move(child));
    folder.m_childIndex.emplace(added.m_name, &added);
    return added;
}

void TM4BFileSystem::AppendItem(TM4BFolder& folder, std::string name, TM4BStream& stream,
                                std::uint64_t offset, std::uint64_t size)
{
    TM4BItem* last = folder.m_items.empty() ? nullptr : &folder.m_items.back();
    TM4BItem& item = folder.m_items.emplace_back(TM4BItem::Key{}, std::move(name), stream, offset, size);
    if (last != nullptr)
        last->m_next = &item;
    folder.m_itemIndex.try_emplace(item.m_name, &item);
    if (m_pathsValid && !folder.m_path.empty() && item.m_name.find('/') == std::string::npos)
        m_paths.Add(m_keyScratch.assign(folder.m_path).append(item.m_name), item);
    stream.AddItemRef();
}

void TM4BFileSystem::ReleaseItems(TM4BFolder& folder)
{
    for (TM4BItem& item : folder.m_items) {
        if (m_pathsValid && !folder.m_path.empty()) {
            m_paths.Remove(m_keyScratch.assign(folder.m_path).append(item.m_name), item);
        }
        if (item.m_stream->ReleaseItemRef() == 0)
            std::erase_if(m_streams, [&](const auto& s) { return s.get() == item.m_stream; });
    }
    folder.m_items.clear();
    folder.m_itemIndex.clear();
}

void TM4BFileSystem::FreeContent(TM4BFolder& folder)
{
    // What was made below the folder goes; an alias's source stays as it is.
    std::vector<TM4BFolder*> doomed;
    for (const auto& child : folder.m_children)
        doomed.push_back(child.get());
    for (std::size_t i = 0; i < doomed.size(); ++i) {
        for (const auto& child : doomed[i]->m_children)
            doomed.push_back(child.get());
    }
    // The current folder goes with the content when it lies in it, by its
    // memory or by its path (a folder the alias shows).
    const std::string folderPath = PathOf(folder);
    const bool currentGoes = std::find(doomed.begin(), doomed.end(), m_current) != doomed.end() ||
                             (m_currentPath.size() > folderPath.size() &&
                              m_currentPath.compare(0, folderPath.size(), folderPath) == 0 &&
                              m_currentPath[folderPath.size()] == '/');
    if (!m_aliases.empty()) {
        // Aliases inside go with the subtree; aliases of freed folders become
        // plain folders; a linked alias stops showing its source.
        std::unordered_set<const TM4BFolder*> gone(doomed.begin(), doomed.end());
        std::erase_if(m_aliases, [&](TM4BFolder* alias) {
            if (gone.count(alias) != 0)
                return true;
            if (gone.count(alias->m_aliasOf) != 0 || (alias == &folder && !alias->m_overlay)) {
                alias->m_aliasOf = nullptr;
                alias->m_overlay = false;
                return true;
            }
            return false;
        });
    }

    ReleaseItems(folder);
    for (TM4BFolder* f : doomed)
        ReleaseItems(*f);
    // Children are detached before their folder goes, so no destructor recurses.
    std::vector<std::unique_ptr<TM4BFolder>> owned = std::move(folder.m_children);
    folder.m_children.clear();
    folder.m_childIndex.clear();
    while (!owned.empty()) {
        std::unique_ptr<TM4BFolder> f = std::move(owned.back());
        owned.pop_back();
        for (auto& child : f->m_children)
            owned.push_back(std::move(child));
        f->m_children.clear();
    }
    if (currentGoes)
        SetCurrent(m_currentPath);
    ResetItemCursor();
}

// ---------------------------------------------------------------------------
// Mounting

bool TM4BFileSystem::Fail(std::string_view kind, std::string_view name, std::string_view reason,
                          bool fatal)
{
    std::string text = "Error loading " + std::string(kind) + " file \"" + std::string(name) +
                       "\": " + std::string(reason);
    if (fatal)
        TVLog::Error(text, "Error loading file");
    else
        TVLog::WarningLine(text);
    return false;
}

void TM4BFileSystem::AddTable(TM4BTable& table, std::string_view folder, TM4BStream& stream,
                              std::uint64_t base)
{
    const std::string_view mountFolder = folder.empty() ? std::string_view("/") : folder;
    TM4BFolder& target = *Walk(mountFolder, true).folder;
    // The scratch folders in their order; the first two stand for these.
    std::vector<TM4BFolder*> real{&target, m_root.get()};
    real.reserve(table.folders.size());
    for (std::size_t i = 2; i < table.folders.size(); ++i)
        real.push_back(&ChildToFill(*real[table.folders[i].parent], table.folders[i].name));
    // The table is the caller's to give up: the names move into the items.
    for (auto& item : table.items)
        AppendItem(*real[item.folder], std::move(item.name), stream, base + item.offset, item.size);
    m_current = &target;
    m_currentInView = false;
    m_currentPath = JoinedPath(m_currentPath, mountFolder);
    ResetItemCursor();
}

bool TM4BFileSystem::MountExternal(const std::filesystem::path& fileName, std::string_view folder,
                                   bool fatal)
{
    const std::string shown = fileName.string();
    std::error_code ec;
    auto found = FindPathCaseInsensitive(fileName);
    if (!found || !std::filesystem::is_regular_file(*found, ec))
        return Fail("external", shown, "file not found", fatal);
    std::string error;
    auto mapped = MappedFile::Open(*found, error);
    if (mapped == nullptr)
        return Fail("external", shown, "cannot be read (" + error + ")", fatal);
    auto stream = std::make_unique<TM4BStream>(
        TM4BStream::Key{}, found->string(), std::make_shared<detail::TM4BFileShare>(std::move(mapped)));

    TM4BTable table;
    std::string reason;
    if (!ReadArchive(TVStream(stream->Bytes(), shown), table, reason))
        return Fail("external", shown, reason, fatal);
    AddTable(table, folder, *stream, 0);
    if (stream->ItemRefCount() != 0)
        m_streams.push_back(std::move(stream));
    return true;
}

bool TM4BFileSystem::MountInternal(std::string_view itemPath, std::string_view folder, bool fatal)
{
    const TM4BItem* item = FindItem(itemPath);
    if (item == nullptr)
        return Fail("internal", itemPath, "file not found", fatal);
    // Copied before the table is added: the item's folder may receive items too.
    TM4BStream& stream = *item->m_stream;
    const std::uint64_t base = item->m_offset;
    const std::uint64_t size = item->m_size;

    TM4BTable table;
    std::string reason;
    TVStream window(stream.Bytes().subspan(static_cast<std::size_t>(base), static_cast<std::size_t>(size)),
                    std::string(itemPath));
    if (!ReadArchive(window, table, reason))
        return Fail("internal", itemPath, reason, fatal);
    AddTable(table, folder, stream, base);
    return true;
}

bool TM4BFileSystem::MountNode(std::uint8_t world, std::uint8_t zone, std::uint16_t node)
{
    if (m_table != TVArchiveTable::Flat) {
        ForceFolder("/node");
        Unmount("/node");
        return MountInternal(NodeArchivePath(world, zone, node), "/node", true);
    }
    // The short demo keeps every node in its one archive: "/node" only shows
    // the node's folder. Without one, "/node" must not keep the last node's.
    std::string source = NodeFolderPath(world, zone, node);
    if (LinkFolder(source, "/node"))
        return true;
    return Fail("internal", source, "folder not found", true);
}

void TM4BFileSystem::Unmount(std::string_view folderPath)
{
    // A folder that an alias only shows is the source's to unmount.
    const Place place = Walk(folderPath, false);
    if (place.folder != nullptr && !place.inView)
        FreeContent(*place.folder);
}

bool TM4BFileSystem::LinkFolder(std::string_view sourcePath, std::string_view aliasPath)
{
    TM4BFolder* source = Walk(sourcePath, false).folder;
    TM4BFolder& alias = *Walk(aliasPath, true).folder;
    if (&alias == m_root.get())
        return false;
    if (source == nullptr) {
        FreeContent(alias);
        return false;
    }
    while (source->m_aliasOf != nullptr)
        source = source->m_aliasOf;
    // Freeing the alias folder's content would free the source with it.
    for (TM4BFolder* f = source; ; f = f->m_parent) {
        if (f == &alias)
            return false;
        if (f == m_root.get())
            break;
    }
    FreeContent(alias);
    if (alias.m_aliasOf == nullptr)
        m_aliases.push_back(&alias);
    DropPathIndex();
    alias.m_aliasOf = source;
    alias.m_overlay = false;
    ResetItemCursor();
    return true;
}

// ---------------------------------------------------------------------------
// Lookup and the current folder

std::string TM4BFileSystem::ItemLookupPath(std::string_view path)
{
    std::string out(path.size() + 4, '\0');
    out.resize(WriteLookupPath(path, out.data()));
    return out;
}

const TM4BItem* TM4BFileSystem::FindItem(std::string_view path) const
{
    // Loaders look paths up by the thousand: the usual short path is built on the stack.
    char small[256];
    std::string large;
    char* out = small;
    if (path.size() + 4 > sizeof small) {
        large.resize(path.size() + 4);
        out = large.data();
    }
    std::string_view p(out, WriteLookupPath(path, out));
    std::size_t slash = p.rfind('/');
    if (slash == std::string_view::npos)
        return m_current->FindItem(p);
    // Without aliases every item a walk can reach is in the index.
    if (m_aliases.empty()) {
        if (!m_pathsValid)
            RebuildPathIndex();
        return FindIndexed(p);
    }
    const TM4BFolder* folder = Lookup(p.substr(0, slash + 1));
    return folder != nullptr ? folder->FindItem(p.substr(slash + 1)) : nullptr;
}

const TM4BItem* TM4BFileSystem::FindIndexed(std::string_view lookupPath) const
{
    // The usual path is absolute with no empty piece, and is its own key.
    // Otherwise the key is built as a walk would go: from the root or from the
    // current folder, skipping empty pieces.
    const bool absolute = lookupPath.front() == '/';
    if (absolute && lookupPath.find("//") == std::string_view::npos)
        return m_paths.Find(lookupPath);
    const TM4BFolder& start = absolute ? *m_root : *m_current;
    if (start.m_path.empty())
        return nullptr;
    std::string key = start.m_path;
    std::size_t pos = 0;
    while (pos < lookupPath.size()) {
        std::size_t end = std::min(lookupPath.find('/', pos), lookupPath.size());
        if (end > pos) {
            key.append(lookupPath.substr(pos, end - pos));
            if (end < lookupPath.size())
                key.push_back('/');
        }
        pos = end + 1;
    }
    return m_paths.Find(key);
}

void TM4BFileSystem::DropPathIndex()
{
    m_paths = {};
    m_pathsValid = false;
}

void TM4BFileSystem::RebuildPathIndex() const
{
    // Without aliases every folder is a plain one below its parent: the paths
    // follow the names, and the items go in in their folders' order.
    m_paths = {};
    std::vector<TM4BFolder*> folders{m_root.get()};
    std::string key;
    for (std::size_t i = 0; i < folders.size(); ++i) {
        TM4BFolder& folder = *folders[i];
        if (&folder != m_root.get()) {
            const TM4BFolder& parent = *folder.m_parent;
            folder.m_path.clear();
            if (!parent.m_path.empty() && !folder.m_name.empty() && folder.m_name.find('/') == std::string::npos)
                folder.m_path = parent.m_path + folder.m_name + "/";
        }
        if (!folder.m_path.empty())
            for (const TM4BItem& item : folder.m_items)
                if (item.m_name.find('/') == std::string::npos)
                    m_paths.Add(key.assign(folder.m_path).append(item.m_name), item);
        for (const auto& child : folder.m_children)
            folders.push_back(child.get());
    }
    m_pathsValid = true;
}

std::optional<TVStream> TM4BFileSystem::OpenItem(std::string_view path) const
{
    const TM4BItem* item = FindItem(path);
    if (item == nullptr)
        return std::nullopt;
    return OpenItem(*item, ItemLookupPath(path));
}

TVStream TM4BFileSystem::OpenItem(const TM4BItem& item, std::string name)
{
    return item.Stream().OpenWindow(item.Offset(), item.Size(), std::move(name));
}

const TM4BFolder* TM4BFileSystem::FindFolder(std::string_view path) const
{
    return Lookup(path);
}

const TM4BFolder& TM4BFileSystem::ForceFolder(std::string_view path)
{
    return *Walk(path, true).folder;
}

bool TM4BFileSystem::ChangeFolder(std::string_view path)
{
    const Place place = Walk(path, false);
    if (place.folder == nullptr)
        return false;
    m_current = place.folder;
    m_currentInView = place.inView;
    m_currentPath = JoinedPath(m_currentPath, path);
    ResetItemCursor();
    return true;
}

void TM4BFileSystem::FolderUp()
{
    // Up the path: from a folder an alias shows, back to the alias.
    std::string up = m_currentPath.substr(0, m_currentPath.empty() ? 0 : m_currentPath.rfind('/'));
    SetCurrent(std::move(up));
}

void TM4BFileSystem::ResetItemCursor()
{
    // New items of the current folder are its own, after its own.
    m_itemCursor = m_current->m_items.empty() ? nullptr : &m_current->m_items.back();
}

const TM4BItem* TM4BFileSystem::FirstItem() const
{
    return m_current->FirstItem();
}

std::string TM4BFileSystem::ParentPath(std::string_view path)
{
    std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash));
}

std::string TM4BFileSystem::NodeArchivePath(std::uint8_t world, std::uint8_t zone, std::uint16_t node)
{
    char text[64];
    std::snprintf(text, sizeof text, "/global/w%u/z%02u/n%03u/w%uz%02un%03u.m4b", unsigned{world},
                  unsigned{zone}, unsigned{node}, unsigned{world}, unsigned{zone}, unsigned{node});
    return text;
}

std::string TM4BFileSystem::NodeFolderPath(std::uint8_t world, std::uint8_t zone, std::uint16_t node)
{
    char text[48];
    std::snprintf(text, sizeof text, "/global/w%u/z%02u/n%03u", unsigned{world}, unsigned{zone},
                  unsigned{node});
    return text;
}

}  // namespace vt
