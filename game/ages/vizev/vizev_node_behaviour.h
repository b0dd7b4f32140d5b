#pragma once
// VizevNodeBehaviour: what the Vizev's node behaviours share. They resolve
// their members at once when the node's objects exist and, when the node has
// loaded, show what the game state says; none changes a variable. So the
// base offers binding (a reference per member or element, and the members
// the lines carry that no step uses, bound all the same so every line is
// accepted) and the few reads and shows every node does, each nil-safe: a
// member naming nothing leaves its step out, one naming an object of another
// class gives one warning and leaves it out too.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

#include "core/object/ai_object.h"
#include "core/object/base_ref.h"
#include "core/object/value.h"
#include "game/kit/checked_cast.h"

namespace vt {

struct TVBehaviourContext;

class VizevNodeBehaviour : public TVAIObject {
protected:
    using RefList = std::vector<std::unique_ptr<TVBaseRef>>;

    explicit VizevNodeBehaviour(const TVBehaviourContext& context);

    // Binding: a reference per member, per element "name[i]", or per element
    // "name[i][j]", row by row.
    std::unique_ptr<TVBaseRef> Bind(std::string_view member) const;
    RefList BindArray(std::string_view member, std::size_t count) const;
    RefList BindArray2D(std::string_view member, std::size_t rows, std::size_t columns) const;
    // Members the lines carry that no operation uses.
    void BindUnused(std::initializer_list<std::string_view> members);
    void BindUnusedArray(std::string_view member, std::size_t count);
    void ReadUnusedNumbers(std::initializer_list<std::string_view> members);
    void ReadUnusedNumberArray(std::string_view member, std::size_t count);
    void ReadUnusedFloats(std::initializer_list<std::string_view> members);

    // What a reference names now: nil for nothing, and for an object of
    // another class (with one warning).
    template <typename T>
    T* As(TVBaseRef& reference) const
    {
        return CheckedCast<T>(reference.Resolve(), Name() + ": \"" + reference.Name() + "\"");
    }
    // The panel (when it is one) shows the source.
    void Show(TVBaseRef& panel, TVBaseRef& source) const;
    // The hotspot's (or link node's) enable flag.
    void Enable(TVBaseRef& hotspot, bool enabled) const;
    // The cell of a state variable when it holds a value of `kind`; nil when
    // the member names none, and for a cell of another type (warned).
    const TVValue* StateCell(TVBaseRef& variable, TVValueKind kind) const;
    // A state variable's value as the game saves it (s8, u8, s32 or bool); 0 when
    // there is no cell of that kind.
    int ReadState(TVBaseRef& variable, TVValueKind kind) const;
    // A key-frame variable's frame; 0 when it names none, or a negative one.
    std::uint32_t KeyFrame(TVBaseRef& variable) const;
    // A speed or delay of the lines, an s32 of milliseconds, as the rows and
    // interpolators count it: a negative one is none.
    static std::uint32_t MillisecondsOf(std::int32_t milliseconds);

    const TVBehaviourContext& m_context;

private:
    RefList m_unused;
    std::vector<std::int32_t> m_unusedNumbers;
    std::vector<float> m_unusedFloats;
};

}  // namespace vt
