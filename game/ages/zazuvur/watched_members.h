#pragma once
// Members held as watches: the object a member names, checked once for its
// class when the node binds, and found as nothing once it has died.

#include <array>
#include <cstddef>
#include <string_view>

#include "core/object/ai_object.h"
#include "core/object/watch_ptr.h"
#include "game/kit/checked_cast.h"

namespace vt {

// What the member names, when it is a T (nil, with a warning, otherwise);
// T = TVBase takes any class, as videos and hotspots are used.
template <typename T>
void Watch(TVWatchPtr& out, const TVAIObject& behaviour, std::string_view member)
{
    out.Reset(GetMemberAs<T>(behaviour, member));
}

// "name[0]" .. "name[N - 1]".
template <typename T, std::size_t N>
void WatchArray(std::array<TVWatchPtr, N>& out, const TVAIObject& behaviour, std::string_view member)
{
    for (std::size_t i = 0; i < N; ++i)
        Watch<T>(out[i], behaviour, TVAIObject::ElementName(member, {i}));
}

// "name[i][j]", row by row.
template <typename T, std::size_t N>
void WatchArray2D(std::array<TVWatchPtr, N>& out, std::size_t columns, const TVAIObject& behaviour,
                  std::string_view member)
{
    for (std::size_t i = 0; i < N / columns; ++i)
        for (std::size_t j = 0; j < columns; ++j)
            Watch<T>(out[i * columns + j], behaviour, TVAIObject::ElementName(member, {i, j}));
}

// The watches hold only objects checked when they were bound.
template <typename T>
T* Held(const TVWatchPtr& watch)
{
    return static_cast<T*>(watch.Get());
}

}  // namespace vt
