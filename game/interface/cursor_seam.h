#pragma once
// The engine core's seam to the in-game interface (TVInterfaceServices),
// filled by the interface's behaviours: the cursor's actions go to the
// current user controls, and do nothing while none exists. The node-driven
// music rules are not among the interface's behaviours yet: until they are,
// a load that asks for them keeps the music it has.

#include "core/services/interface_services.h"

namespace vt {

struct TVBehaviourContext;

class TVInterfaceCursorSeam final : public TVInterfaceServices {
public:
    // The context outlives the seam.
    explicit TVInterfaceCursorSeam(const TVBehaviourContext& context) : m_context(context) {}

    void PlayCursorAction(std::size_t index) override;
    void EndCursorAction() override;
    void UpdateMusicState() override {}

private:
    const TVBehaviourContext& m_context;
};

}  // namespace vt
