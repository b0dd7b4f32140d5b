/*
 * Passes the engine core's cursor and music calls on to the interface. The current user controls
 * are looked up anew at each cursor call, so controls replaced in between are not kept.
 */
#include "game/interface/cursor_seam.h"

#include "game/interface/current_instance.h"
#include "game/interface/interface_bar.h"
#include "game/interface/world_route_handlers.h"

namespace vt {

void TVInterfaceCursorSeam::PlayCursorAction(std::size_t index)
{
    if (auto* controls = CurrentInstanceOf<TVAIUserControls>(m_context))
        controls->PlayCursorAction(index);
}

void TVInterfaceCursorSeam::EndCursorAction()
{
    if (auto* controls = CurrentInstanceOf<TVAIUserControls>(m_context))
        controls->EndCursorAction();
}

void TVInterfaceCursorSeam::UpdateMusicState()
{
    m_routes.UpdateMusicState();
}

}  // namespace vt
