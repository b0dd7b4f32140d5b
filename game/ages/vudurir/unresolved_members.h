#pragma once
// The objects a Vudurir node's steps call directly are expected to exist; one
// that names nothing leaves its steps out and says so once per node load.

#include <initializer_list>
#include <string>

#include "core/log.h"
#include "core/object/base_ref.h"

namespace vt {

inline void WarnUnresolved(const std::string& owner, std::initializer_list<TVBaseRef*> references)
{
    for (TVBaseRef* reference : references)
        if (reference->Resolve() == nullptr)
            TVLog::WarningLine(owner + ": \"" + reference->Name() + "\" names nothing; its steps are left out");
}

}  // namespace vt
