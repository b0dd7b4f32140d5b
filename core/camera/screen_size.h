#pragma once
// The back-buffer size, and the event through which render-target owners learn
// that it changed so that they rebuild their surfaces.

#include <cstdint>

#include "core/object/event.h"

namespace vt {

// Handlers receive (width, height) and, if they take it, their tag.
using TVScreenSizeEvent = TVEventKind<void(std::uint32_t width, std::uint32_t height)>;

class TVScreenSize {
public:
    // The registry (not owned) drops dying subscribers' handlers; it may be null.
    explicit TVScreenSize(TVEventRegistry* registry) : m_changed(registry) {}

    // Stores a changed size and, when both sides are non-zero, fires the event.
    // An unchanged size fires nothing; a zero side is stored silently (a
    // minimised window has no surface to rebuild).
    void SetSize(std::uint32_t width, std::uint32_t height);

    template <auto Method, class T>
    void Subscribe(T* handler, std::uint32_t tag = 0)
    {
        m_changed.Add<Method>(handler, tag);
    }
    template <auto Method, class T>
    void Unsubscribe(T* handler)
    {
        m_changed.Remove<Method>(handler);
    }

    std::uint32_t Width() const { return m_width; }
    std::uint32_t Height() const { return m_height; }
    TVScreenSizeEvent& Changed() { return m_changed; }

private:
    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
    TVScreenSizeEvent m_changed;
};

}  // namespace vt
