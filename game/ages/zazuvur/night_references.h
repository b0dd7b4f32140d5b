#pragma once
// What the Zazuvur-by-night behaviours share about their references: they
// bind typed named references when their lines are read and use them when
// the node is activated. A behaviour made without lines holds no reference
// at all, so every use goes through these, which read a missing reference as
// nil; the engine's procedures do nothing with nil. A typed reference naming
// an object of another class raises the invalid cast, which the engine's call
// site reports and which ends only that activation.

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

#include "core/object/ai_object.h"
#include "core/object/base_ref.h"
#include "core/object/state_variable.h"

namespace vt {

class TVQuadWidget;

using NightRefList = std::vector<std::unique_ptr<TVBaseRef>>;

// The typed reference's object; nil when it is missing or names nothing.
template <typename T>
T* Typed(const std::unique_ptr<TVTypedRef<T>>& reference)
{
    return reference ? reference->Get() : nullptr;
}

// What a reference names, of whatever class: the state videos are used so.
template <typename Ref>
TVBase* Resolved(const std::unique_ptr<Ref>& reference)
{
    return reference ? reference->Resolve() : nullptr;
}

// Element i of a bound array; nil past its end or before it is bound.
template <typename Ref>
Ref* Element(const std::vector<std::unique_ptr<Ref>>& references, std::size_t i)
{
    return i < references.size() ? references[i].get() : nullptr;
}

// What element i of a bound array names: nil past its end, before it is
// bound, or when the name names nothing.
template <typename Ref>
auto* At(const std::vector<std::unique_ptr<Ref>>& references, std::size_t i)
{
    Ref* reference = Element(references, i);
    return reference != nullptr ? reference->Get() : nullptr;
}

// The same, of whatever class the element names.
template <typename Ref>
TVBase* ResolvedAt(const std::vector<std::unique_ptr<Ref>>& references, std::size_t i)
{
    Ref* reference = Element(references, i);
    return reference != nullptr ? reference->Resolve() : nullptr;
}

template <typename Ref>
std::vector<std::unique_ptr<Ref>> BindArrayOf(const TVAIObject& behaviour, std::string_view member,
                                              std::size_t count)
{
    std::vector<std::unique_ptr<Ref>> references(count);
    behaviour.BindRefArray<Ref>(references, member);
    return references;
}

template <typename Ref>
std::vector<std::unique_ptr<Ref>> BindArray2DOf(const TVAIObject& behaviour, std::string_view member,
                                                std::size_t rows, std::size_t columns)
{
    std::vector<std::unique_ptr<Ref>> references(rows * columns);
    behaviour.BindRefArray2D<Ref>(references, rows, columns, member);
    return references;
}

// The members the lines carry that no step uses, bound all the same so
// every line is accepted.
void BindUnusedRefs(const TVAIObject& behaviour, NightRefList& into, std::initializer_list<std::string_view> members);

// The widget the reference names as the quad widget it must be: nil for a
// missing reference or a name naming nothing; another class is the invalid
// cast.
TVQuadWidget* QuadWidgetOf(TVBaseRef* reference);

}  // namespace vt
