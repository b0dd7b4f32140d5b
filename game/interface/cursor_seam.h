#pragma once
// The engine core's seam to the in-game interface (TVInterfaceServices),
// filled by the interface's behaviours: the cursor's actions go to the
// current user controls, and do nothing while none exists; the music of a
// jump load is the world route handlers'.

#include "core/services/interface_services.h"

namespace vt {

class TVWorldHandlerHolder;
struct TVBehaviourContext;

class TVInterfaceCursorSeam final : public TVInterfaceServices {
public:
    // Both outlive the seam.
    TVInterfaceCursorSeam(const TVBehaviourContext& context, TVWorldHandlerHolder& routes)
        : m_context(context), m_routes(routes)
    {
    }

    void PlayCursorAction(std::size_t index) override;
    void EndCursorAction() override;
    void UpdateMusicState() override;

private:
    const TVBehaviourContext& m_context;
    TVWorldHandlerHolder& m_routes;
};

}  // namespace vt
