#include "render/frame/click_dispatcher.h"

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
    handler(object);
    return true;
}

void TVClickDispatcher::OnObjectDestroyed()
{
    m_handler = nullptr;
    m_object = nullptr;
}

}  // namespace vt
