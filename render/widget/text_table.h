#pragma once
// Text tables (object type 37): the game's localised texts of a node or of a
// shared archive, as named groups of entries, each an ANSI key with a UTF-16
// text. The three classes own their children in their child lists, so a text
// is found by group name, then key (FindChild, FindByPath).

#include <cstdint>
#include <string>
#include <string_view>

#include "core/object/base.h"

namespace vt {

class TVClassCatalog;
class TVStream;

class TVTextEntry final : public TVBase {
public:
    explicit TVTextEntry(TVEventRegistry& events) : TVBase(events) {}

    // The key (plain string; the name) and the text (u32 character count,
    // UTF-16LE). A key longer than the plain form holds (100 bytes) is
    // passed over whole and makes the entry unusable: Load returns false.
    // A record cut short throws TVStreamError.
    bool Load(TVStream& stream);
    void LoadFromStream(TVStream& stream) override { Load(stream); }

    const std::u16string& Text() const { return m_text; }
    void SetText(std::u16string text) { m_text = std::move(text); }

private:
    std::u16string m_text;
};

class TVTextGroup final : public TVBase {
public:
    explicit TVTextGroup(TVEventRegistry& events) : TVBase(events) {}

    // The name (plain string), a u32 entry count, 4 bytes skipped, the
    // entries. An entry whose key is too long is logged and left out; the
    // entries after it load. A record cut short, or a count the bytes left
    // cannot hold, throws TVStreamError.
    void LoadFromStream(TVStream& stream) override;

    TVTextEntry* FindEntry(std::string_view key) const;
};

class TVTextTable final : public TVBase {
public:
    static constexpr std::uint32_t kTypeId = 37;

    explicit TVTextTable(TVEventRegistry& events) : TVBase(events) {}

    // 4 bytes skipped, the name (scrambled string), 8 bytes skipped, a u32
    // group count and the groups. A record cut short throws TVStreamError and
    // leaves the table as it was.
    void LoadFromStream(TVStream& stream) override;

    TVTextGroup* FindGroup(std::string_view name) const;
    // The text of (group, key), exact names; nullptr when either is missing.
    const std::u16string* FindText(std::string_view group, std::string_view key) const;
};

// Offers the text table (type 37) to the class registry.
void OfferTextTableClass(TVClassCatalog& catalog);

}  // namespace vt
