#pragma once
// A reference that names an object of another class than its kind expects.
// The names come from the game's member lines, so this is a data error, and
// it never ends the program: wherever the engine calls into a behaviour (its
// activation, an event's handler, a delayed call, the per-frame update) the
// call is guarded, the error is logged and only that call stops.

#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>

#include "core/file/data_error.h"

namespace vt {

class TVInvalidCastError : public TVDataError {
public:
    TVInvalidCastError(std::string_view path, const std::type_info& found, const std::type_info& expected);
};

// The readable name of a class, for messages.
std::string ClassNameOf(const std::type_info& type);

// Logs "ERROR: " with the name of the object whose call stopped (empty when
// the caller has none) and what the error says.
void ReportStoppedCall(std::string_view owner, const TVInvalidCastError& error);

// Runs `call`; an invalid cast inside it is reported under `owner` and ends
// the call alone.
template <typename Call>
void CallStoppingAtInvalidCast(std::string_view owner, Call&& call)
{
    try {
        std::forward<Call>(call)();
    } catch (const TVInvalidCastError& error) {
        ReportStoppedCall(owner, error);
    }
}

}  // namespace vt
