#pragma once
// The script command table: rows of (name, procedure, argument kinds, 3-D
// flag) over TVScriptEngine::RegisterCommand. A row is made from the
// procedure itself, so its argument kinds and its conversions come from the
// procedure's parameters and cannot disagree with them:
//
//   rows.push_back(MakeCommand("RailSetPosition", [](TVRail* rail, float t) { RailSetPosition(rail, t); }));
//
// Arguments convert as the game's commands take them from the script: a
// float or double parameter takes any number (a missing one reads 0); an
// integer parameter a finite number within its type's range, truncated (else
// an argument error); a bool a boolean or a number other than 0; a string
// any text or number; a pointer to a class of objects a dotted path,
// resolved at the call, or a handle a command returned, and an object of
// another class counts as nil. Results go back as numbers, booleans, text or
// object handles; a std::array as that many results.
//
// The 3-D flag follows the classes the row's object arguments take: a row
// over a class that the class tables register only with a 3-D device is
// registered only with one. TVScriptClass says which classes those are.

#include <array>
#include <concepts>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/object/base.h"
#include "core/script/script_engine.h"

namespace vt {

enum class TVArgKind : std::uint8_t { Number, Integer, Bool, String, Object };

struct TVCommandArg {
    TVArgKind kind;
    // Integers: their type's range.
    std::int64_t minimum = 0;
    std::int64_t maximum = 0;
    // Objects: the class is one the tables register only in 3-D.
    bool threeDClass = false;
};

struct TVCommandRow {
    std::string name;
    std::vector<TVCommandArg> args;
    bool threeDOnly = false;
    TVScriptCommand invoke;
};

// Whether the class tables register a class with a numeric type id only for
// a 3-D device; false for an id without a class.
bool TypeIdThreeDOnly(std::int32_t typeId);

// Which object classes only exist with a 3-D device: a class with a type id
// as its row of the tables says; the base classes the engine core knows (any
// object, sounds) always exist. A layer specialises it for its base classes.
template <typename T>
struct TVScriptClass {
    static bool ThreeDOnly()
    {
        if constexpr (requires { T::kTypeId; })
            return TypeIdThreeDOnly(static_cast<std::int32_t>(T::kTypeId));
        else
            return false;
    }
};

namespace command_detail {

template <typename T>
using Bare = std::remove_cvref_t<T>;
// What an argument is held in while the procedure runs: text is owned.
template <typename T>
using Stored = std::conditional_t<std::is_same_v<Bare<T>, std::string_view>, std::string, Bare<T>>;

template <typename T>
TVCommandArg ArgOf()
{
    using U = Bare<T>;
    if constexpr (std::is_same_v<U, bool>)
        return {TVArgKind::Bool};
    else if constexpr (std::is_floating_point_v<U>)
        return {TVArgKind::Number};
    else if constexpr (std::is_integral_v<U>)
        return {TVArgKind::Integer, static_cast<std::int64_t>(std::numeric_limits<U>::min()),
                static_cast<std::int64_t>(std::numeric_limits<U>::max())};
    else if constexpr (std::is_same_v<U, std::string> || std::is_same_v<U, std::string_view>)
        return {TVArgKind::String};
    else if constexpr (std::is_pointer_v<U>) {
        static_assert(std::is_base_of_v<TVBase, std::remove_pointer_t<U>>, "object arguments are engine objects");
        return {TVArgKind::Object, 0, 0, TVScriptClass<std::remove_cv_t<std::remove_pointer_t<U>>>::ThreeDOnly()};
    } else
        static_assert(sizeof(U) == 0, "no script argument of this type");
}

template <typename T>
Stored<T> Read(const TVScriptCall& call, int index)
{
    using U = Bare<T>;
    if constexpr (std::is_same_v<U, bool>)
        return call.Bool(index);
    else if constexpr (std::is_floating_point_v<U>)
        return static_cast<U>(call.Number(index));
    else if constexpr (std::is_integral_v<U>)
        return static_cast<U>(call.Integer(index, std::numeric_limits<U>::min(), std::numeric_limits<U>::max()));
    else if constexpr (std::is_same_v<U, std::string> || std::is_same_v<U, std::string_view>)
        return call.String(index);
    else
        return dynamic_cast<U>(call.Object(index));
}

template <typename T>
struct IsArray : std::false_type {};
template <typename T, std::size_t N>
struct IsArray<std::array<T, N>> : std::true_type {};

template <typename R>
void Return(TVScriptCall& call, R&& value)
{
    using U = Bare<R>;
    if constexpr (IsArray<U>::value) {
        for (const auto& element : value)
            Return(call, element);
    } else if constexpr (std::is_same_v<U, bool>)
        call.ReturnBool(value);
    else if constexpr (std::is_arithmetic_v<U>)
        call.ReturnNumber(static_cast<double>(value));
    else if constexpr (std::is_same_v<U, std::string> || std::is_same_v<U, std::string_view>)
        call.ReturnString(value);
    else if constexpr (std::is_pointer_v<U>)
        call.ReturnObject(value);
    else
        static_assert(sizeof(U) == 0, "no script result of this type");
}

template <typename F>
struct Signature : Signature<decltype(&F::operator())> {};
template <typename C, typename R, typename... A>
struct Signature<R (C::*)(A...) const> {
    using Result = R;
    using Args = std::tuple<A...>;
};
template <typename R, typename... A>
struct Signature<R (*)(A...)> {
    using Result = R;
    using Args = std::tuple<A...>;
};

template <typename F, typename R, typename... A, std::size_t... I>
TVCommandRow Make(std::string name, F procedure, std::tuple<A...>*, std::index_sequence<I...>)
{
    TVCommandRow row;
    row.name = std::move(name);
    row.args = {ArgOf<A>()...};
    for (const TVCommandArg& arg : row.args)
        row.threeDOnly = row.threeDOnly || arg.threeDClass;
    row.invoke = [procedure](TVScriptCall& call) {
        // Arguments are read in order, so the first bad one is the one named.
        std::tuple<Stored<A>...> values{Read<A>(call, static_cast<int>(I) + 1)...};
        if constexpr (std::is_void_v<R>)
            std::apply(procedure, values);
        else
            Return(call, std::apply(procedure, values));
    };
    return row;
}

}  // namespace command_detail

template <typename F>
TVCommandRow MakeCommand(std::string name, F procedure)
{
    using S = command_detail::Signature<std::decay_t<F>>;
    using Args = typename S::Args;
    return command_detail::Make<F, typename S::Result>(std::move(name), std::move(procedure),
                                                       static_cast<Args*>(nullptr),
                                                       std::make_index_sequence<std::tuple_size_v<Args>>{});
}

// Registers every row, leaving out the 3-D ones without a 3-D device; returns
// how many were registered.
std::size_t RegisterCommandRows(TVScriptEngine& engine, std::span<const TVCommandRow> rows, bool threeD);

}  // namespace vt
