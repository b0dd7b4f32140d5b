#include "render/frame/click_dispatcher.h"

#include <string>

#include "core/object/invalid_cast.h"

namespace vt {

void TVClickDispatcher::SetClickHandler(Handler handler, TVBase* object)
{
    if (m_object != nullptr)
        m_object->UnsubscribeDestroy<&TVClickDispatcher::OnObjectDestroyed>(this);
    if (handler == nullptr || object == nullptr) {
        m_handler = nullptr;
        m_object = nullptr;
        return;
    }
    m_handler = handler;
    m_object = object;
    m_object->SubscribeDestroy<&TVClickDispatcher::OnObjectDestroyed>(this);
}

bool TVClickDispatcher::Dispatch()
{
    if (m_blocked || m_object == nullptr)
        return false;
    // The handler may replace itself or free its object: call with copies.
    const Handler handler = m_handler;
    TVBase& object = *m_object;
    // A reference of the handler's that names an object of another class
    // ends this click alone, as in every other call into a behaviour. The
    // name is copied: the handler may free the object before it is needed.
    const std::string owner(object.Name());
    CallStoppingAtInvalidCast(owner, [handler, &object] { handler(object); });
    return true;
}

void TVClickDispatcher::OnObjectDestroyed()
{
    m_handler = nullptr;
    m_object = nullptr;
}

}  // namespace vt
