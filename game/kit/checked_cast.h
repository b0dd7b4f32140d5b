#pragma once
// The one class check for objects a behaviour uses as a class it has no typed
// getter for: a member resolved at once (GetMemberObject), a plain reference,
// the source an animated-texture operation needs. What the game's lines name
// may be of another class; that gives nil and one warning naming what was
// asked for, so the step that needed the object does nothing. Nil stays nil
// without a word: a missing member is the usual way to leave a step out.

#include <string>
#include <string_view>
#include <typeinfo>

#include "core/object/ai_object.h"
#include "core/object/base.h"

namespace vt {

// Logs that `what` names an object of class `found`, not of `expected`.
void WarnWrongClass(std::string_view what, const std::type_info& found, const std::type_info& expected);

template <typename T>
T* CheckedCast(TVBase* object, std::string_view what)
{
    if (object == nullptr)
        return nullptr;
    if (T* typed = dynamic_cast<T*>(object))
        return typed;
    WarnWrongClass(what, typeid(*object), typeid(T));
    return nullptr;
}

// The object the string member `member` names now, when it is a T; the
// warning names the behaviour and the member.
template <typename T>
T* GetMemberAs(const TVAIObject& behaviour, std::string_view member)
{
    return CheckedCast<T>(behaviour.GetMemberObject(member), behaviour.Name() + "." + std::string(member));
}

}  // namespace vt
