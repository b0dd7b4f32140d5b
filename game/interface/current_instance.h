#pragma once
// The current instance of a family of global interface behaviours (the
// interface bar, the user controls, the bounding volumes): what other code
// reaches them by. Each instance joins when it is made and leaves when it
// dies; the last one made that still lives is current. An edition switch
// frees the objects of a list in the order they were made, so an instance
// may die under a newer one: it leaves from wherever it lies, and what it
// had replaced is never brought back after it has died itself.
//
// One stack per family and engine, in the engine's store.

#include <algorithm>
#include <vector>

#include "game/kit/behaviour_context.h"
#include "game/kit/engine_store.h"

namespace vt {

template <typename T>
class TVCurrentInstances {
public:
    void Join(T& instance) { m_stack.push_back(&instance); }
    void Leave(T& instance) { std::erase(m_stack, &instance); }
    // nullptr when none lives.
    T* Current() const { return m_stack.empty() ? nullptr : m_stack.back(); }

private:
    std::vector<T*> m_stack;
};

// The engine's stack of T; nullptr without a store.
template <typename T>
TVCurrentInstances<T>* CurrentInstancesOf(const TVBehaviourContext& context)
{
    return context.store != nullptr ? &context.store->Get<TVCurrentInstances<T>>() : nullptr;
}

// The engine's current T; nullptr when none (the caller does nothing).
template <typename T>
T* CurrentInstanceOf(const TVBehaviourContext& context)
{
    const TVCurrentInstances<T>* instances = CurrentInstancesOf<T>(context);
    return instances != nullptr ? instances->Current() : nullptr;
}

// Joins the stack while it lives: a member of the instance.
template <typename T>
class TVCurrentInstanceMembership {
public:
    TVCurrentInstanceMembership(const TVBehaviourContext& context, T& instance)
        : m_instances(CurrentInstancesOf<T>(context)), m_instance(instance)
    {
        if (m_instances != nullptr)
            m_instances->Join(m_instance);
    }
    ~TVCurrentInstanceMembership()
    {
        if (m_instances != nullptr)
            m_instances->Leave(m_instance);
    }
    TVCurrentInstanceMembership(const TVCurrentInstanceMembership&) = delete;
    TVCurrentInstanceMembership& operator=(const TVCurrentInstanceMembership&) = delete;

private:
    TVCurrentInstances<T>* m_instances;
    T& m_instance;
};

}  // namespace vt
