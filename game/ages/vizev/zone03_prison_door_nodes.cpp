// Serves the keys "w3_z03_n050", "w3_z03_n053" and "w3_z05_n030".
#include "game/ages/vizev/zone03_prison_door_nodes.h"

#include <string>

#include "core/loading/node_loader.h"
#include "game/kit/behaviour_context.h"
#include "render/frame/drawable.h"
#include "render/render_procedures.h"
#include "render/video/video_procedures.h"

namespace vt {

// --- the chest ---------------------------------------------------------------------

ChestNode::ChestNode(const TVBehaviourContext& context, std::string_view key)
    : VizevNodeBehaviour(context), m_fractions(std::string(key))
{
    // Both chest nodes get their Start subscription from this constructor, so their own
    // constructors only pass on the key and a further chest node needs no call of its own.
    SubscribeStart();
}

void ChestNode::BindBolt()
{
    m_boulonPositionVariable = Bind("m_boulon_position_variable");
}

void ChestNode::ShowBoltAt(TVBaseRef& boltVideo)
{
    // A variable without a usable cell counts as 0, the beginning of the video's range. The value
    // goes through m_fractions before the video sees it, because a stored float may lie outside
    // 0..1.
    const TVValue* cell = StateCell(*m_boulonPositionVariable, TVValueKind::F32);
    const float saved = cell != nullptr ? cell->GetF32() : 0.0f;
    BaseVideoGotoFractionOfRange(boltVideo.Resolve(), m_fractions.Read(saved, "m_boulon_position_variable"));
}

w3_z03_n050::w3_z03_n050(const TVBehaviourContext& context) : ChestNode(context, kKey) {}

void w3_z03_n050::BindMembers()
{
    BindBolt();
    // The constants that size these arrays also bound the loops in Start, which dereferences every
    // element unchecked, so binding must come first and both uses must keep the same count.
    m_panel = BindArray("m_panel", kChestPanels);
    m_panelState = BindArray("m_panel_state", kChestPanels);
    m_panelInsideChest = BindArray("m_panel_inside_chest", kInsidePanels);
    m_panelStatesInsideChest = BindArray("m_panel_states_inside_chest", kInsidePanels);
    m_defaultLayer = MemberOr<std::int32_t>("m_default_layer", 0);
    BindUnused({"m_last_node_variable", "m_panel_state_kf", "m_h_to_w3_z03_n053"});
    ReadUnusedNumbers({"m_chest_fps"});
}

bool w3_z03_n050::ComesFromOpenedChest() const
{
    // Without a node loader the answer is false, and the lid then keeps the frame that Show gave
    // it.
    return m_context.nodes != nullptr && m_context.nodes->Previous() == kOpenedChest;
}

void w3_z03_n050::Start()
{
    for (std::size_t i = 0; i < kChestPanels; ++i) {
        Show(*m_panel[i], *m_panelState[i]);
        AtlasNodeSetLayerIndex(As<TVDrawable>(*m_panel[i]), m_defaultLayer);
    }
    for (std::size_t i = 0; i < kInsidePanels; ++i)
        Show(*m_panelInsideChest[i], *m_panelStatesInsideChest[i]);
    // Only the second chest panel's video is moved, here to fraction 1.0, the end of its range.
    // The loop above has already made that video the panel's state.
    if (ComesFromOpenedChest())
        BaseVideoGotoFractionOfRange(m_panelState[1]->Resolve(), 1.0f);
    // The first inside state doubles as the bolt's video in this node, while w3_z03_n053 uses its
    // first panel state for it. Reordering either array would move the wrong video.
    ShowBoltAt(*m_panelStatesInsideChest[0]);
}

w3_z03_n053::w3_z03_n053(const TVBehaviourContext& context) : ChestNode(context, kKey) {}

void w3_z03_n053::BindMembers()
{
    BindBolt();
    m_panel = BindArray("m_panel", kPanels);
    m_panelState = BindArray("m_panel_state", kPanels);
    m_indicePanel = Bind("m_indice_panel");
    m_indicePanelState = Bind("m_indice_panel_state");
    m_defaultLayerIndex = MemberOr<std::int32_t>("m_default_layer_index", 0);
}

void w3_z03_n053::Start()
{
    // The list holds raw pointers, since unique_ptr cannot be copied into an initializer list; the
    // members keep ownership.
    for (TVBaseRef* panel : {m_panel[0].get(), m_panel[1].get(), m_indicePanel.get()})
        AtlasNodeSetLayerIndex(As<TVDrawable>(*panel), m_defaultLayerIndex);
    for (std::size_t i = 0; i < kPanels; ++i)
        Show(*m_panel[i], *m_panelState[i]);
    Show(*m_indicePanel, *m_indicePanelState);
    ShowBoltAt(*m_panelState[0]);
}

// --- the prison door -------------------------------------------------------------------

w3_z05_n030::w3_z05_n030(const TVBehaviourContext& context) : VizevNodeBehaviour(context)
{
    SubscribeStart();
}

void w3_z05_n030::BindMembers()
{
    m_prisondoorPanel = BindArray("m_prisondoor_panel", kDoorPanels);
    m_prisondoorPanelState = BindArray("m_prisondoor_panel_state", kDoorPanels);
    m_hToW3Z05N040 = Bind("m_h_to_w3_z05_n040");
    m_doorOpenedVariable = Bind("m_door_opened_variable");
}

void w3_z05_n030::Start()
{
    // Any nonzero value means open. That path shows panel 2 alone and returns early, so the
    // hotspot keeps the state it was loaded with.
    if (ReadState(*m_doorOpenedVariable, TVValueKind::Bool) != 0) {
        Show(*m_prisondoorPanel[2], *m_prisondoorPanelState[2]);
        return;
    }
    Show(*m_prisondoorPanel[0], *m_prisondoorPanelState[0]);
    Show(*m_prisondoorPanel[1], *m_prisondoorPanelState[1]);
    // Reached only with the door closed, after panels 0 and 1 are shown: the way to the next node
    // must not be usable through a shut door.
    Enable(*m_hToW3Z05N040, false);
}

}  // namespace vt
