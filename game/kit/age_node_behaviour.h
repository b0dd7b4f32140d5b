#pragma once
// AgeNodeBehaviour: what the node behaviours of the ages that hold their
// members as plain references share. They resolve their members when the
// node's objects exist and, when the node has loaded, show what the game
// state says. The base gives the binding (a reference per member or element,
// and the members the lines carry that no step uses, bound or read all the
// same so every line is accepted) and the steps the nodes of several ages are
// written in. Each step is nil-safe: a member naming nothing leaves the step
// out, one naming an object of another class gives one warning and leaves it
// out too. Each age's own base adds the steps and reads only its nodes use.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/object/ai_object.h"
#include "core/object/base_ref.h"
#include "game/kit/checked_cast.h"

namespace vt {

class TVValue;
struct TVBehaviourContext;

class AgeNodeBehaviour : public TVAIObject {
protected:
    using Ref = std::unique_ptr<TVBaseRef>;
    using RefList = std::vector<Ref>;

    explicit AgeNodeBehaviour(const TVBehaviourContext& context);

    // --- binding: a reference per member, per element "name[i]", or per
    // element "name[i][j]", row by row ---
    Ref Bind(std::string_view member) const;
    RefList BindArray(std::string_view member, std::size_t count) const;
    RefList BindArray2D(std::string_view member, std::size_t rows, std::size_t columns) const;
    // Members the lines carry that no step uses.
    void BindUnused(std::initializer_list<std::string_view> members);
    void BindUnusedArray(std::string_view member, std::size_t count);
    void ReadUnusedNumbers(std::initializer_list<std::string_view> members);
    void ReadUnusedNumberArray(std::string_view member, std::size_t count);
    void ReadUnusedStrings(std::initializer_list<std::string_view> members);
    void ReadUnusedFloats(std::initializer_list<std::string_view> members);

    // What a reference names now: nil for nothing, and for an object of
    // another class (with one warning).
    template <typename T>
    T* As(TVBaseRef& reference) const
    {
        return CheckedCast<T>(reference.Resolve(), Name() + ": \"" + reference.Name() + "\"");
    }

    // --- the steps ---
    // The panel (when it is one) shows the source at the source's frame,
    // unrestarted.
    void Show(TVBaseRef& panel, TVBaseRef& source) const;
    // The hotspot's (or link node's) enable flag.
    static void Enable(TVBaseRef& hotspot, bool enabled);
    void SetVisible(TVBaseRef& drawable, bool visible) const;
    // The cube node's layer of the state the string names.
    void SetLayer(TVBaseRef& cube, const std::string& state) const;
    void SetRailTime(TVBaseRef& rail, float t) const;
    // A point the rail lacks is logged; the rail keeps its point.
    void SetRailPoint(TVBaseRef& rail, std::uint32_t point) const;

    // A state variable's value read from its cell whatever the cell's type;
    // 0 or false without a variable or a cell.
    const TVValue* CellOf(TVBaseRef& variable) const;
    std::uint8_t ReadU8(TVBaseRef& variable) const;
    bool ReadBool(TVBaseRef& variable) const;

    const TVBehaviourContext& m_context;

private:
    RefList m_unused;
    std::vector<std::int32_t> m_unusedNumbers;
    std::vector<std::string> m_unusedStrings;
    std::vector<float> m_unusedFloats;
};

}  // namespace vt
