/*
 * Turns a failed class cast into a readable message holding the object's path and both class
 * names, and logs it when a guarded call stops on it.
 */
#include "core/object/invalid_cast.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "core/log.h"

namespace vt {

std::string ClassNameOf(const std::type_info& type)
{
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, so std::free has to release it. If demangling
    // fails, the raw name from type.name() is used instead.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

TVInvalidCastError::TVInvalidCastError(std::string_view path, const std::type_info& found,
                                       const std::type_info& expected)
    : TVDataError("Invalid class typecast: \"" + std::string(path) + "\" is a " + ClassNameOf(found) +
                         ", not a " + ClassNameOf(expected))
{
}

void ReportStoppedCall(std::string_view owner, const TVInvalidCastError& error)
{
    if (owner.empty())
        TVLog::ErrorLine(std::string(error.what()));
    else
        TVLog::ErrorLine("\"" + std::string(owner) + "\": " + error.what());
}

}  // namespace vt
