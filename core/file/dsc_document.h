#pragma once
// TVDscDocument: the game's brace-structured text files ("game.dsc", "game.ini",
// "/node/cube/<name>/cube.dsc") as a tree of named blocks and entries whose
// values are typed value cells:
//
//   ; a comment to the end of the line
//   {cube_mapping
//     front_slicing (4, 4)
//     title ("a, b", 2.5, -3, true, w1_z03)
//   }
//
// A quoted value is a string; digits with an optional leading "-" are an s32,
// with exactly one "." an f32 ("." always, whatever the locale); "true" and
// "false" in any case are a bool; anything else is a string as written.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/object/value.h"

namespace vt {

class TVStream;

class TVDscNode {
public:
    explicit TVDscNode(std::string name) : m_name(std::move(name)) {}
    virtual ~TVDscNode() = default;
    TVDscNode(const TVDscNode&) = delete;
    TVDscNode& operator=(const TVDscNode&) = delete;

    const std::string& Name() const { return m_name; }

private:
    std::string m_name;
};

class TVDscEntry : public TVDscNode {
public:
    using TVDscNode::TVDscNode;

    std::size_t ValueCount() const { return m_values.size(); }
    // The value at a 0-based index; nullptr outside the values.
    const TVValue* GetValue(std::int64_t index) const;
    void AddValue(std::unique_ptr<TVValue> value) { m_values.push_back(std::move(value)); }

private:
    std::vector<std::unique_ptr<TVValue>> m_values;
};

class TVDscBlock : public TVDscNode {
public:
    TVDscBlock(std::string name, bool isRoot) : TVDscNode(std::move(name)), m_isRoot(isRoot) {}

    bool IsRoot() const { return m_isRoot; }
    // Entries and blocks in file order.
    const std::vector<std::unique_ptr<TVDscNode>>& Children() const { return m_children; }
    // The first child block or entry of exactly that name (case-sensitive).
    const TVDscBlock* FindBlock(std::string_view name) const;
    const TVDscEntry* FindEntry(std::string_view name) const;

    TVDscBlock& AddBlock(std::string name);
    TVDscEntry& AddEntry(std::string name);

private:
    bool m_isRoot;
    std::vector<std::unique_ptr<TVDscNode>> m_children;
};

// Lookups that take a missing block or entry, so a chain of them needs no checks.
const TVDscBlock* FindDscBlock(const TVDscBlock* block, std::string_view name);
const TVDscEntry* FindDscEntry(const TVDscBlock* block, std::string_view name);
const TVValue* GetDscValue(const TVDscEntry* entry, std::int64_t index);

class TVDscDocument {
public:
    TVDscDocument();

    // Reads `size` bytes from the stream's position and parses them as the root
    // block's body. On success the document holds the new tree. On failure (the
    // stream is shorter than `size`, a value that looks like a number does not
    // convert, such as "1-", or blocks nest deeper than kMaxDepth) it returns
    // false, keeps its previous tree and LastError() says why; the caller logs.
    bool LoadFromStream(TVStream& stream, std::uint64_t size);
    bool LoadFromText(std::string_view text);
    const std::string& LastError() const { return m_lastError; }

    const TVDscBlock& Root() const { return *m_root; }
    // A top-level block of that name.
    const TVDscBlock* FindBlock(std::string_view name) const { return m_root->FindBlock(name); }

    static constexpr int kMaxDepth = 256;

private:
    std::unique_ptr<TVDscBlock> m_root;
    std::string m_lastError;
};

}  // namespace vt
