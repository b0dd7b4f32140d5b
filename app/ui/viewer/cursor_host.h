#pragma once
// The window system's cursor for mouse input: where it is, and putting it
// back where a drag began. Whoever turns pointer positions into relative
// motion hears of each such move, so that the jump back is no motion.

#include <functional>

#include <QPoint>

#include "core/camera/mouse_input.h"

namespace vt {

class TVQtCursorHost final : public TVCursorHost {
public:
    std::optional<TVCursorPosition> CursorPosition() override;
    void SetCursorPosition(TVCursorPosition position) override;

    // Told the global position the cursor was put at.
    void SetMovedListener(std::function<void(QPoint global)> listener) { m_moved = std::move(listener); }

private:
    std::function<void(QPoint)> m_moved;
};

}  // namespace vt
