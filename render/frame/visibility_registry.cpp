/*
 * Holds two duplicate-free lists of pointers and walks both in UpdateFrame, triggers first. The
 * position of the trigger walk is a member, so that RemoveTrigger, called from within a trigger's
 * UpdateVisibility, can correct it. The surface walk has no such correction, so
 * ClearDrawnThisFrame must not add or remove surfaces.
 */
#include "render/frame/visibility_registry.h"

#include <algorithm>

namespace vt {

std::size_t TVVisibilityRegistry::AddVideoSurface(TVVideoSurfaceFlag* surface)
{
    const auto at = std::find(m_surfaces.begin(), m_surfaces.end(), surface);
    if (at != m_surfaces.end())
        return static_cast<std::size_t>(at - m_surfaces.begin());
    m_surfaces.push_back(surface);
    return m_surfaces.size() - 1;
}

void TVVisibilityRegistry::RemoveVideoSurface(TVVideoSurfaceFlag* surface)
{
    // Later surfaces move down by one, so an index from AddVideoSurface holds only until an
    // earlier surface is removed.
    std::erase(m_surfaces, surface);
}

void TVVisibilityRegistry::AddTrigger(TVVisibilityTrigger* trigger)
{
    if (std::find(m_triggers.begin(), m_triggers.end(), trigger) == m_triggers.end())
        m_triggers.push_back(trigger);
}

void TVVisibilityRegistry::RemoveTrigger(TVVisibilityTrigger* trigger)
{
    const auto at = std::find(m_triggers.begin(), m_triggers.end(), trigger);
    if (at == m_triggers.end())
        return;
    // With A, B and C listed and B running, m_nextTrigger is 2. If B removes itself, C moves to
    // index 1 and the position drops to 1, so C still gets its turn. If B removes C instead, index
    // 2 is not below 2 and the position stays.
    const auto index = static_cast<std::size_t>(at - m_triggers.begin());
    m_triggers.erase(at);
    // Keep the running walk on the trigger that was next.
    if (m_updating && index < m_nextTrigger)
        --m_nextTrigger;
}

void TVVisibilityRegistry::UpdateFrame()
{
    // The destructor ends the walk even when a trigger throws, so m_updating cannot stay set.
    struct Walk {
        TVVisibilityRegistry& registry;
        explicit Walk(TVVisibilityRegistry& r) : registry(r)
        {
            registry.m_updating = true;
            registry.m_nextTrigger = 0;
        }
        ~Walk() { registry.m_updating = false; }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;
    } walk(*this);
    // The position advances before the call, so a trigger removing itself counts as already
    // passed. The size is read again each time, so triggers added during the walk are reached in
    // the same frame.
    while (m_nextTrigger < m_triggers.size())
        m_triggers[m_nextTrigger++]->UpdateVisibility();
    for (TVVideoSurfaceFlag* surface : m_surfaces)
        surface->ClearDrawnThisFrame();
}

}  // namespace vt
