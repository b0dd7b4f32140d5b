#pragma once
// The game's virtual file system: one tree of folders into which `.m4b`
// archives are mounted, from disk or from an item of an archive already
// mounted. Every item points into a memory map of its archive file, so opening
// one gives a TVStream over those bytes and never a copy.
//
// Mounting, lookup and the tree belong to the main thread. Other threads (the
// sound library's file callbacks) read only through a TM4BReader.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/file/archive_path_index.h"
#include "core/file/archive_table.h"
#include "core/file/stream.h"

namespace vt {

class MappedFile;
class TM4BFileSystem;

namespace detail {
// The mapped bytes of one archive file, shared by its TM4BStream, every item
// stream opened from it and every reader: the mapping lives while any of them does.
struct TM4BFileShare;
}  // namespace detail

// The reader access record: reads at absolute offsets of the archive file with
// pread, so several threads can read at once without a shared seek position.
// It keeps the file open and mapped until closed, even when every item of the
// file has been unmounted meanwhile.
class TM4BReader {
public:
    TM4BReader() = default;
    TM4BReader(TM4BReader&& other) noexcept;
    TM4BReader& operator=(TM4BReader&& other) noexcept;
    TM4BReader(const TM4BReader&) = delete;
    TM4BReader& operator=(const TM4BReader&) = delete;
    ~TM4BReader();

    bool IsOpen() const { return m_share != nullptr; }
    std::uint64_t FileSize() const;
    // Up to out.size() bytes at `offset`; fewer only at the end of the file;
    // nullopt on an input/output error or when closed. Thread-safe.
    std::optional<std::size_t> ReadAt(std::uint64_t offset, std::span<std::byte> out) const;
    // Not to be called while another thread reads through this record.
    void Close();

private:
    friend class TM4BStream;
    explicit TM4BReader(std::shared_ptr<detail::TM4BFileShare> share);

    std::shared_ptr<detail::TM4BFileShare> m_share;
};

// One archive disk file, shared by all items of that file and of every archive
// nested in it. The file system frees it when its last item goes; open readers
// and item streams keep the bytes alive beyond that.
class TM4BStream {
    struct Key {
        explicit Key() = default;
    };

public:
    TM4BStream(Key, std::string fileName, std::shared_ptr<detail::TM4BFileShare> share);
    ~TM4BStream();
    TM4BStream(const TM4BStream&) = delete;
    TM4BStream& operator=(const TM4BStream&) = delete;

    const std::string& FileName() const { return m_fileName; }
    std::uint64_t Size() const;
    std::span<const std::byte> Bytes() const;

    void AddItemRef() { ++m_itemRefs; }
    // Returns the references left.
    std::uint32_t ReleaseItemRef() { return --m_itemRefs; }
    std::uint32_t ItemRefCount() const { return m_itemRefs; }
    std::uint32_t ReaderCount() const;

    TM4BReader OpenReader() const;
    // A stream over [offset, offset + size) of the file that keeps the bytes
    // alive; the window must lie inside the file.
    TVStream OpenWindow(std::uint64_t offset, std::uint64_t size, std::string name) const;

private:
    friend class TM4BFileSystem;

    std::string m_fileName;
    std::shared_ptr<detail::TM4BFileShare> m_share;
    std::uint32_t m_itemRefs = 0;
};

// A file of an archive: `size` bytes at absolute `offset` in the stream's file.
class TM4BItem {
    struct Key {
        explicit Key() = default;
    };

public:
    TM4BItem(Key, std::string name, TM4BStream& stream, std::uint64_t offset, std::uint64_t size)
        : m_name(std::move(name)), m_stream(&stream), m_offset(offset), m_size(size)
    {
    }

    const std::string& Name() const { return m_name; }
    // The disk file that holds the bytes.
    const std::string& ArchiveName() const { return m_stream->FileName(); }
    TM4BStream& Stream() const { return *m_stream; }
    std::uint64_t Offset() const { return m_offset; }
    std::uint64_t Size() const { return m_size; }
    // The next item of the same folder, in mount order.
    const TM4BItem* Next() const { return m_next; }

private:
    friend class TM4BFileSystem;

    std::string m_name;
    TM4BStream* m_stream;
    std::uint64_t m_offset;
    std::uint64_t m_size;
    TM4BItem* m_next = nullptr;
};

// A folder of the tree. An alias folder is a view: it shows the children and
// items of another folder, its source, and never changes it. What is created
// or mounted below an alias belongs to the alias: a folder made below one of
// the source's folders is an overlay, itself a view of that folder that holds
// what was added. Lookups find the source's content first, then the alias's
// own; listing an alias (FirstChild, FirstItem) shows its source's. Children
// and items keep the order in which they were added; lookups by name go
// through an index, so they cost the same in a folder of ten items and in one
// of ten thousand.
class TM4BFolder {
    struct Key {
        explicit Key() = default;
    };

public:
    TM4BFolder(Key, std::string name, TM4BFolder* parent);
    ~TM4BFolder();
    TM4BFolder(const TM4BFolder&) = delete;
    TM4BFolder& operator=(const TM4BFolder&) = delete;

    const std::string& Name() const { return m_name; }
    // The root is its own parent.
    const TM4BFolder* Parent() const { return m_parent; }
    const TM4BFolder* NextSibling() const { return m_nextSibling; }
    const TM4BFolder* FirstChild() const;
    const TM4BItem* FirstItem() const;
    bool IsAlias() const { return m_aliasOf != nullptr; }

    // Exact, case-sensitive names; the first item mounted under a name wins.
    const TM4BFolder* FindChild(std::string_view name) const;
    const TM4BItem* FindItem(std::string_view name) const;

private:
    friend class TM4BFileSystem;

    const TM4BFolder& Shown() const { return m_aliasOf != nullptr ? *m_aliasOf : *this; }
    TM4BFolder* FindChildFolder(std::string_view name) const;

    std::string m_name;
    TM4BFolder* m_parent;
    // The folder's whole path from the root, ending in "/" ("/" for the root):
    // the prefix of its items' keys in the file system's path index. Empty for
    // a folder no lookup can reach by its name (a name with "/" in it), whose
    // items the index leaves out.
    std::string m_path;
    TM4BFolder* m_nextSibling = nullptr;
    TM4BFolder* m_aliasOf = nullptr;
    // An alias made by a walk below another alias, not by LinkFolder: it
    // shows its folder for as long as that folder stands.
    bool m_overlay = false;
    std::vector<std::unique_ptr<TM4BFolder>> m_children;
    std::unordered_map<std::string_view, TM4BFolder*> m_childIndex;
    std::deque<TM4BItem> m_items;
    std::unordered_map<std::string_view, TM4BItem*> m_itemIndex;
};

class TM4BFileSystem {
public:
    // Deeper nesting of folder records is refused as a bad table.
    static constexpr std::size_t kMaxFolderDepth = kMaxArchiveFolderDepth;

    TM4BFileSystem();
    ~TM4BFileSystem();
    TM4BFileSystem(const TM4BFileSystem&) = delete;
    TM4BFileSystem& operator=(const TM4BFileSystem&) = delete;

    // The table kind later mounts read.
    void SetTable(TVArchiveTable table) { m_table = table; }
    TVArchiveTable Table() const { return m_table; }

    // Each mount either adds the whole table or, on failure, logs "Error loading
    // ... file" (an error box when fatal, else a warning line) and changes
    // nothing. On success the current folder is the mount folder.
    bool MountExternal(const std::filesystem::path& fileName, std::string_view folder = "/",
                       bool fatal = false);
    bool MountInternal(std::string_view itemPath, std::string_view folder, bool fatal = false);
    // The node's archive on "/node"; in the flat mode "/node" shows the node's
    // folder instead and stays empty (logged) when there is none.
    bool MountNode(std::uint8_t world, std::uint8_t zone, std::uint16_t node);
    // Frees everything below the folder (not the folder itself); an alias folder
    // frees what was made below it and stops showing its source. A missing
    // folder, or one an alias only shows, changes nothing.
    void Unmount(std::string_view folderPath);

    // Applies the lookup rules (".bin" appended, lower-cased) to `path`.
    const TM4BItem* FindItem(std::string_view path) const;
    // A stream over the item's bytes that stays valid after an unmount.
    std::optional<TVStream> OpenItem(std::string_view path) const;
    static TVStream OpenItem(const TM4BItem& item, std::string name);

    const TM4BFolder* FindFolder(std::string_view path) const;
    // Creates the missing folders; below an alias they are the alias's own.
    const TM4BFolder& ForceFolder(std::string_view path);
    // Returns false and leaves the current folder when there is no such folder.
    // The current folder is kept by its path, so that in a folder an alias
    // shows, relative paths and FolderUp go on from the alias.
    bool ChangeFolder(std::string_view path);
    void FolderUp();
    void ResetItemCursor();
    const TM4BItem* FirstItem() const;
    // The last item of the current folder, after which new items are linked.
    const TM4BItem* ItemCursor() const { return m_itemCursor; }
    // Makes the alias folder (created when missing, its own content freed) show
    // the source folder. Without a source the alias is left empty and false is
    // returned; a source inside the alias folder is refused the same way.
    bool LinkFolder(std::string_view sourcePath, std::string_view aliasPath);

    const TM4BFolder& Root() const { return *m_root; }
    const TM4BFolder& CurrentFolder() const { return *m_current; }
    // Archive files with at least one mounted item.
    std::size_t StreamCount() const { return m_streams.size(); }

    // The text before the last "/", empty when there is none.
    static std::string ParentPath(std::string_view path);
    // The path FindItem looks up: ".bin" appended unless the path ends in a
    // known extension, then lower-cased.
    static std::string ItemLookupPath(std::string_view path);
    static std::string NodeArchivePath(std::uint8_t world, std::uint8_t zone, std::uint16_t node);
    static std::string NodeFolderPath(std::uint8_t world, std::uint8_t zone, std::uint16_t node);

private:
    // Where a walk arrived, and whether it got there through an alias into
    // the folders of its source, which only the source's own paths change.
    struct Place {
        TM4BFolder* folder = nullptr;
        bool inView = false;
    };
    Place Walk(std::string_view path, bool create);
    Place WalkPieces(Place from, std::string_view path, bool create);
    TM4BFolder* Lookup(std::string_view path) const;
    // The item the path index holds for a lookup path with a "/" in it; only
    // while there are no aliases.
    const TM4BItem* FindIndexed(std::string_view lookupPath) const;
    // An alias makes lookups walk the tree (what an alias shows mixes its
    // source's content and its own); the index is dropped, and made anew from
    // the tree by the first lookup after the last alias went.
    void DropPathIndex();
    void RebuildPathIndex() const;
    void SetCurrent(std::string path);
    // The folder of that name to fill: the folder's own child, else an overlay
    // of the child its source shows, else a new child.
    TM4BFolder& ChildToFill(TM4BFolder& folder, std::string_view name);
    static TM4BFolder& AddChild(TM4BFolder& folder, std::string_view name);
    void AppendItem(TM4BFolder& folder, std::string name, TM4BStream& stream, std::uint64_t offset,
                    std::uint64_t size);
    void FreeContent(TM4BFolder& folder);
    void ReleaseItems(TM4BFolder& folder);
    bool ReadArchive(TVStream window, TM4BTable& table, std::string& reason) const;
    void AddTable(TM4BTable& table, std::string_view folder, TM4BStream& stream,
                  std::uint64_t base);
    static bool Fail(std::string_view kind, std::string_view name, std::string_view reason, bool fatal);

    std::unique_ptr<TM4BFolder> m_root;
    TM4BFolder* m_current;
    // The current folder's path from the root ("/" separated, no empty
    // pieces) and whether that path leads into a view.
    std::string m_currentPath;
    bool m_currentInView = false;
    const TM4BItem* m_itemCursor = nullptr;
    TVArchiveTable m_table = TVArchiveTable::Folders;
    std::vector<std::unique_ptr<TM4BStream>> m_streams;
    // Whole lookup paths ("/a/b/item.bin") to the items they name, so that a
    // lookup is one probe instead of one per folder on the way: every item of
    // the tree under its folder's path and its name, the first item mounted
    // under a path winning as in its folder. Kept only while there are no
    // aliases.
    mutable TM4BPathIndex m_paths;
    mutable bool m_pathsValid = true;
    std::string m_keyScratch;  // the key an item is added or removed under
    std::vector<TM4BFolder*> m_aliases;
};

}  // namespace vt
