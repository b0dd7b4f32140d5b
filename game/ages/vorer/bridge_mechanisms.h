#pragma once
// The bridge that a Vorer node shows up or down. Whether it is down is one
// bool game-state variable; what the node looks like in either state (its
// panels, hotspots and rails) is written in the node's data as two command
// blocks, the first for the bridge up, the second for it down.
// BridgeMechanismBase holds the two blocks and the variable and, when a
// child asks, runs the block of the bridge's state; it joins no event of its
// own. "w2_z04_n080" brings its node into line with the bridge each time the
// node has loaded.
//
// The variable is only read: the node data's own blocks and the Vorer tab
// change it, and a change shows at the next node load.

#include <array>
#include <cstddef>
#include <memory>
#include <string_view>

#include "core/object/base_ref.h"
#include "core/script/command_block.h"
#include "game/ages/vorer/vorer_node.h"

namespace vt {

class BridgeMechanismBase : public VorerNode {
public:
    static constexpr std::size_t kEnterNodeBlocks = 2;

    // The two blocks, then the variable; each child binds its own after.
    void BindReferences() override;

protected:
    explicit BridgeMechanismBase(const TVBehaviourContext& context);

    // The variable's value; false while it names nothing, and for a cell of
    // another type (with the getters' "Incorrect type" warning).
    bool IsBridgeDown();
    // The down block when the bridge is down, else the up block; a block
    // that names nothing runs nothing and the other is not tried instead.
    void RunEnterNodeBlock();

private:
    std::array<std::unique_ptr<TVCommandBlockRef>, kEnterNodeBlocks> m_EnterNode;
    std::unique_ptr<TVVariableRef> m_BridgeIsDown;
};

class w2_z04_n080 final : public BridgeMechanismBase {
public:
    static constexpr std::string_view kKey = "w2_z04_n080";

    explicit w2_z04_n080(const TVBehaviourContext& context);

    // Start joins the node-loaded event and stays there while the object
    // lives.
    void Activate() override;
    // Only when the node loaded is this one, by its exact name.
    void Start() override;
};

}  // namespace vt
