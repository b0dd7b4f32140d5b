/*
 * Draws one watched node while both show flags are set.
 */
#include "render/frame/hand_click_overlay.h"

#include "render/frame/drawable.h"

namespace vt {

TVHandClickOverlay::~TVHandClickOverlay()
{
    // Ends the destroy subscription, so the node cannot call back into a dead overlay.
    SetNode(nullptr);
}

void TVHandClickOverlay::SetNode(TVBase* node)
{
    // Setting the same node again must not subscribe a second time.
    if (node == m_node)
        return;
    if (m_node != nullptr)
        m_node->UnsubscribeDestroy<&TVHandClickOverlay::OnNodeDestroyed>(this);
    m_node = node;
    if (m_node != nullptr)
        m_node->SubscribeDestroy<&TVHandClickOverlay::OnNodeDestroyed>(this);
}

void TVHandClickOverlay::Draw()
{
    if (!m_shown || !m_handShown)
        return;
    // The cast gives null for a missing node as well as for one that is no drawable.
    if (auto* drawable = dynamic_cast<TVDrawable*>(m_node))
        drawable->Draw();
}

}  // namespace vt
