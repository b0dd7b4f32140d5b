#pragma once
// TVClickDispatcher: where a click on the view goes besides the mouse look.
// One behaviour at a time (the in-game interface's close-ups) installs a
// handler with its object; a click then calls it, unless the dispatcher is
// blocked. The node loader blocks and unblocks it on the first fade step of
// a load, and the frame tick releases the block after its updates.
//
// The object is watched: when it dies (an edition switch frees every object
// without deactivating it) the handler goes with it, so a later click calls
// nothing.

#include "core/object/base.h"
#include "core/object/event.h"

namespace vt {

class TVClickDispatcher final : public TVEventTarget {
public:
    using Handler = void (*)(TVBase& object);

    explicit TVClickDispatcher(TVEventRegistry& events) : TVEventTarget(&events) {}
    TVClickDispatcher(const TVClickDispatcher&) = delete;
    TVClickDispatcher& operator=(const TVClickDispatcher&) = delete;
    ~TVClickDispatcher() { UnhookEvents(); }

    // Replaces the handler; no handler or no object clears it.
    void SetClickHandler(Handler handler, TVBase* object);
    // The member function of T as the handler of `object`.
    template <auto Method, typename T>
    void SetClickHandler(T* object)
    {
        SetClickHandler([](TVBase& o) { (static_cast<T&>(o).*Method)(); }, object);
    }
    bool HasClickHandler() const { return m_object != nullptr; }

    void Block() { m_blocked = true; }
    void Unblock() { m_blocked = false; }
    bool IsBlocked() const { return m_blocked; }

    // A click: the handler runs with its object unless blocked. True when it ran.
    bool Dispatch();

private:
    void OnObjectDestroyed();

    Handler m_handler = nullptr;
    TVBase* m_object = nullptr;
    bool m_blocked = false;
};

}  // namespace vt
