#pragma once
// TVAIObject: the base of every game behaviour. A behaviour is created by the
// class registry from a ".ai" resource of member property lines, reads them
// into its member table, copies what it needs into its own fields in
// BindMembers, and then lives through the node load's life cycle:
//
//   Create(name)       the registry names it (after construction)
//   LoadMembers        the lines become the member table; BindReferences runs
//   BindMembers        during the node load, through BindMembersAndRelease,
//                      which frees the table afterwards
//   Activate           when the loader registry activates the node's objects
//   Start / Tick / Stop  through the scene's node-loaded, frame and
//                      node-leaving events, for the behaviours that subscribe
//   Deactivate         before the objects of a node are unloaded
//
// Readers take the member's default when the member is missing, has no value
// (its line had an unknown type word) or holds a value of a kind that does not
// convert (a vector read as a number); array readers take no default and give
// zero for a missing element. Members that an array reader finds outside the
// array it reads are reported once per member.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_set>
#include <vector>

#include "core/object/base.h"
#include "core/object/base_ref.h"
#include "core/object/member_lines.h"
#include "core/object/value.h"

namespace vt {

class TVScene;
class TVStream;

class TVAIObject : public TVBase {
public:
    explicit TVAIObject(TVScene& scene);
    ~TVAIObject() override;

    TVScene& Scene() const { return m_scene; }

    // --- life cycle (empty in the base but Create) ---
    // Names the behaviour and clears the command-block flag. Descendants that
    // override it call the base first.
    virtual void Create(std::string_view name);
    virtual void BindMembers() {}
    virtual void BindReferences() {}
    // These two hide TVBase's Activate and Deactivate (which switch the active
    // flag of a subtree): the loader registry calls these on behaviours.
    virtual void Activate() {}
    virtual void Deactivate() {}
    virtual void Start() {}
    virtual void Tick() {}
    virtual void Stop() {}

    // Start, Tick and Stop run from the scene's node-loaded, frame and
    // node-leaving events once subscribed; a dying behaviour leaves them by itself.
    void SubscribeStart();
    void SubscribeTick();
    void SubscribeStop();
    void UnsubscribeStart();
    void UnsubscribeTick();
    void UnsubscribeStop();

    // Reads `size` bytes of property lines into a new member table, then calls
    // BindReferences. Bad lines are logged and skipped; only a stream shorter
    // than `size` throws (TVStreamError).
    void LoadMembers(TVStream& stream, std::uint32_t size) override;
    // The same from text already in memory.
    void LoadMemberText(std::string_view text);

    // BindMembers, then the member table is freed: readers find nothing after.
    void BindMembersAndRelease();
    bool HasMemberTable() const { return m_members != nullptr; }
    const TVMemberTable* Members() const { return m_members.get(); }

    // --- readers ---
    TVValue* GetMember(std::string_view name) const;
    // The text of a string member; "" for a missing member or another kind.
    std::string GetMemberString(std::string_view name) const;
    // The object a string member's path names now; nullptr otherwise.
    TVBase* GetMemberObject(std::string_view name) const;

    // out := the member's value, or `fallback`. T is one of bool, std::uint8_t,
    // std::uint16_t, std::uint32_t, std::int32_t, float, Vector2, Vector3,
    // std::string.
    template <typename T>
    void ReadMember(T& out, std::string_view name, std::type_identity_t<T> fallback) const
    {
        out = MemberOr<T>(name, std::move(fallback));
    }
    template <typename T>
    T MemberOr(std::string_view name, T fallback) const;

    // Elements "name[i]" (one dimension), "name[i][j]" (two, row by row) and
    // "name[i][j][k]" (three), for i, j, k below the given extents; `out` holds
    // at least the product of the extents. T as for ReadMember but std::string.
    template <typename T>
    void ReadArray(std::span<T> out, std::string_view name) const;
    template <typename T>
    void ReadArray2D(std::span<T> out, std::size_t rows, std::size_t columns, std::string_view name) const;
    template <typename T>
    void ReadArray3D(std::span<T> out, std::size_t d0, std::size_t d1, std::size_t d2,
                     std::string_view name) const;

    // --- binders ---
    // out[i] := GetMemberObject(names[i]); nothing when the lengths differ.
    void BindObjects(std::span<TVBase*> out, std::span<const std::string_view> names) const;
    // out[i] := GetMemberObject("name[i]") (BindObjectArrays).
    void BindObjectArrays(std::span<TVBase*> out, std::string_view name) const;
    // out[i * columns + j] := GetMemberObject("name[i][j]").
    void BindObjects2D(std::span<TVBase*> out, std::size_t rows, std::size_t columns, std::string_view name) const;

    // A new reference of class Ref (TVBaseRef or a descendant) named by the
    // string member, or by `defaultName` when the member is missing or empty.
    template <typename Ref>
    void BindRef(std::unique_ptr<Ref>& out, std::string_view member, std::string_view defaultName = {}) const
    {
        std::string name = GetMemberString(member);
        if (name.empty())
            name = defaultName;
        out = std::make_unique<Ref>(Scene(), std::move(name));
    }
    // The same with a reference that keeps no destroy watch.
    void BindStaticRef(std::unique_ptr<TVStaticRef>& out, std::string_view member,
                       std::string_view defaultName = {}) const
    {
        BindRef(out, member, defaultName);
    }
    // One reference per element "member[i]".
    template <typename Ref>
    void BindRefArray(std::span<std::unique_ptr<Ref>> out, std::string_view member) const
    {
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = std::make_unique<Ref>(Scene(), GetMemberString(ElementName(member, {i})));
        CheckArrayExtent(member, {out.size()});
    }
    // One reference per element "member[i][j]", row by row.
    template <typename Ref>
    void BindRefArray2D(std::span<std::unique_ptr<Ref>> out, std::size_t rows, std::size_t columns,
                        std::string_view member) const
    {
        for (std::size_t i = 0; i < rows; ++i)
            for (std::size_t j = 0; j < columns && i * columns + j < out.size(); ++j)
                out[i * columns + j] = std::make_unique<Ref>(Scene(), GetMemberString(ElementName(member, {i, j})));
        CheckArrayExtent(member, {rows, columns});
    }
    // One reference per element "member[i][j][k]", first index outermost.
    template <typename Ref>
    void BindRefArray3D(std::span<std::unique_ptr<Ref>> out, std::size_t d0, std::size_t d1, std::size_t d2,
                        std::string_view member) const
    {
        for (std::size_t i = 0; i < d0; ++i)
            for (std::size_t j = 0; j < d1; ++j)
                for (std::size_t k = 0; k < d2; ++k)
                    if (const std::size_t n = (i * d1 + j) * d2 + k; n < out.size())
                        out[n] = std::make_unique<Ref>(Scene(), GetMemberString(ElementName(member, {i, j, k})));
        CheckArrayExtent(member, {d0, d1, d2});
    }

    // "name[i]", "name[i][j]"... as the game spells element names.
    static std::string ElementName(std::string_view name, std::initializer_list<std::size_t> indices);

private:
    template <typename T>
    void ReadElements(std::span<T> out, std::string_view name, std::span<const std::size_t> extents) const;
    // Warns once per member about elements of `name` outside `extents`.
    void CheckArrayExtent(std::string_view name, std::initializer_list<std::size_t> extents) const;
    void CheckArrayExtent(std::string_view name, std::span<const std::size_t> extents) const;

    TVScene& m_scene;
    std::unique_ptr<TVMemberTable> m_members;
    // Members already reported, so a reader called again does not repeat it.
    mutable std::unordered_set<std::string, TVAsciiCaseHash, TVAsciiCaseEqual> m_reported;
};

// --- template definitions -----------------------------------------------------

namespace ai_detail {

// The value of a cell that has one and converts to T.
template <typename T>
std::optional<T> CellValue(const TVValue* cell)
{
    if (!cell || cell->Kind() == TVValueKind::Empty)
        return std::nullopt;
    constexpr bool kVector = std::is_same_v<T, Vector3> || std::is_same_v<T, Vector2>;
    const bool vectorCell = cell->Kind() == TVValueKind::Vector3 || cell->Kind() == TVValueKind::Vector2;
    if (!kVector && vectorCell)
        return std::nullopt;
    if constexpr (std::is_same_v<T, bool>)
        return cell->GetBool();
    else if constexpr (std::is_same_v<T, std::uint8_t>)
        return cell->GetU8();
    else if constexpr (std::is_same_v<T, std::uint16_t>)
        return cell->GetU16();
    else if constexpr (std::is_same_v<T, std::uint32_t>)
        return cell->GetU32();
    else if constexpr (std::is_same_v<T, std::int32_t>)
        return cell->GetS32();
    else if constexpr (std::is_same_v<T, float>)
        return cell->GetF32();
    else if constexpr (std::is_same_v<T, Vector3>)
        return cell->GetVector3();
    else if constexpr (std::is_same_v<T, Vector2>)
        return cell->GetVector2();
    else if constexpr (std::is_same_v<T, std::string>)
        return cell->GetString();
    else
        static_assert(sizeof(T) == 0, "no member reader for this type");
}

}  // namespace ai_detail

template <typename T>
T TVAIObject::MemberOr(std::string_view name, T fallback) const
{
    if (std::optional<T> value = ai_detail::CellValue<T>(GetMember(name)))
        return *std::move(value);
    return fallback;
}

template <typename T>
void TVAIObject::ReadElements(std::span<T> out, std::string_view name, std::span<const std::size_t> extents) const
{
    std::size_t total = 1;
    for (std::size_t e : extents)
        total *= e;
    std::vector<std::size_t> index(extents.size(), 0);
    std::string element;
    for (std::size_t n = 0; n < total && n < out.size(); ++n) {
        // The index of element n, last dimension fastest.
        std::size_t rest = n;
        for (std::size_t d = extents.size(); d-- > 0;) {
            index[d] = rest % extents[d];
            rest /= extents[d];
        }
        element.assign(name);
        for (std::size_t i : index) {
            element += '[';
            element += std::to_string(i);
            element += ']';
        }
        out[n] = ai_detail::CellValue<T>(GetMember(element)).value_or(T{});
    }
    CheckArrayExtent(name, extents);
}

template <typename T>
void TVAIObject::ReadArray(std::span<T> out, std::string_view name) const
{
    const std::size_t extents[] = {out.size()};
    ReadElements(out, name, extents);
}

template <typename T>
void TVAIObject::ReadArray2D(std::span<T> out, std::size_t rows, std::size_t columns, std::string_view name) const
{
    const std::size_t extents[] = {rows, columns};
    ReadElements(out, name, extents);
}

template <typename T>
void TVAIObject::ReadArray3D(std::span<T> out, std::size_t d0, std::size_t d1, std::size_t d2,
                             std::string_view name) const
{
    const std::size_t extents[] = {d0, d1, d2};
    ReadElements(out, name, extents);
}

}  // namespace vt
