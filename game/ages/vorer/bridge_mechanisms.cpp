// Serves the bridge mechanisms' base and the key "w2_z04_n080".
#include "game/ages/vorer/bridge_mechanisms.h"

#include "core/loading/node_loader.h"
#include "core/object/state_variable.h"
#include "core/script/engine_procedures.h"
#include "game/kit/behaviour_context.h"

namespace vt {

// Chooses one of two command blocks by a bool variable and runs it when its node has loaded.
// Activate only joins the event, and Start reads the references, so they must be bound by then.
BridgeMechanismBase::BridgeMechanismBase(const TVBehaviourContext& context) : VorerNode(context) {}

void BridgeMechanismBase::BindReferences()
{
    BindRefArray<TVCommandBlockRef>(m_EnterNode, "m_EnterNode");
    BindRef(m_BridgeIsDown, "m_BridgeIsDown");
}

bool BridgeMechanismBase::IsBridgeDown()
{
    return Bool(m_BridgeIsDown);
}

void BridgeMechanismBase::RunEnterNodeBlock()
{
    CommandBlockStart(Target(m_EnterNode[IsBridgeDown() ? 1 : 0]));
}

w2_z04_n080::w2_z04_n080(const TVBehaviourContext& context) : BridgeMechanismBase(context) {}

void w2_z04_n080::Activate()
{
    SubscribeStart();
}

void w2_z04_n080::Start()
{
    // The name test keeps a load of another node from running this node's block; without a node
    // loader nothing runs.
    if (m_context.nodes != nullptr && m_context.nodes->CurrentNodeName() == kKey)
        RunEnterNodeBlock();
}

}  // namespace vt
