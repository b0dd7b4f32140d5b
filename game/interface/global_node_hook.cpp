// Serves "aiglobal".

#include "game/interface/global_node_hook.h"

#include "core/loading/node_loader.h"
#include "core/object/scene.h"
#include "core/script/command_block_runs.h"
#include "game/interface/current_instance.h"
#include "game/kit/behaviour_context.h"

namespace vt {

TVAIGlobal::TVAIGlobal(const TVBehaviourContext& context) : TVAIObject(context.scene), m_context(context) {}

TVAIGlobal::~TVAIGlobal()
{
    if (!m_active)
        return;
    // The loader runs the blocks again once no active hook is left.
    TVCurrentInstances<TVAIGlobal>* active = CurrentInstancesOf<TVAIGlobal>(m_context);
    if (active != nullptr)
        active->Leave(*this);
    const bool lastOne = active == nullptr || active->Current() == nullptr;
    if (lastOne && m_context.loader != nullptr)
        m_context.loader->SetCommandBlockRunsClaimed(false);
}

void TVAIGlobal::Activate()
{
    if (m_active)
        return;
    m_active = true;
    Scene().NodeLoadedEvent().Add<&TVAIGlobal::OnNodeLoaded>(this);
    Scene().NodeLeavingEvent().Add<&TVAIGlobal::OnNodeLeaving>(this);
    if (TVCurrentInstances<TVAIGlobal>* active = CurrentInstancesOf<TVAIGlobal>(m_context))
        active->Join(*this);
    if (m_context.loader != nullptr)
        m_context.loader->SetCommandBlockRunsClaimed(true);
}

bool TVAIGlobal::ToResetNode() const
{
    // As the node is left the numbers are already those of the node being
    // loaded (only the name goes back).
    return m_context.nodes != nullptr && m_context.nodes->Current() == TVNodeLocation{};
}

void TVAIGlobal::OnNodeLoaded() { RunNodeLoadedBlocks(Scene(), ToResetNode()); }

void TVAIGlobal::OnNodeLeaving() { RunNodeLeavingBlocks(Scene(), ToResetNode()); }

}  // namespace vt
