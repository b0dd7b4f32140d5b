#pragma once
// What a bound reference names now, as its class: nil before binding and for
// an empty or unknown name. Another class is the reference's invalid cast,
// which stops the caller's step (the engine catches it where it calls the
// behaviour).

#include <memory>

#include "core/object/base_ref.h"

namespace vt::vorer {

template <typename Ref>
auto Target(const std::unique_ptr<Ref>& reference)
{
    return reference ? reference->Get() : nullptr;
}

inline TVBase* Target(const std::unique_ptr<TVBaseRef>& reference)
{
    return reference ? reference->Resolve() : nullptr;
}

}  // namespace vt::vorer
