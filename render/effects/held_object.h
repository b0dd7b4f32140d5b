#pragma once
// An object an effect uses but does not own (a geometry, a lightset): the
// pointer clears itself when the object is destroyed, so an effect left on
// over a freed geometry draws nothing in its place.

#include "core/object/base.h"

namespace vt {

template <typename T>
class TVHeld final : public TVEventTarget {
public:
    explicit TVHeld(TVEventRegistry& events) : TVEventTarget(&events) {}
    ~TVHeld() { Set(nullptr); }

    // Stops watching the object held so far and watches the new one (null:
    // none).
    void Set(T* object)
    {
        if (object == m_object)
            return;
        if (m_object != nullptr)
            m_object->template UnsubscribeDestroy<&TVHeld::OnDestroyed>(this);
        m_object = object;
        if (m_object != nullptr)
            m_object->template SubscribeDestroy<&TVHeld::OnDestroyed>(this);
    }
    T* Get() const { return m_object; }

private:
    void OnDestroyed() { m_object = nullptr; }

    T* m_object = nullptr;
};

}  // namespace vt
