/*
 * Keeps the back-buffer size, storing it before the event fires so that handlers already read the
 * new values.
 */
#include "core/camera/screen_size.h"

namespace vt {

void TVScreenSize::SetSize(std::uint32_t width, std::uint32_t height)
{
    if (width == m_width && height == m_height)
        return;
    m_width = width;
    m_height = height;
    if (width != 0 && height != 0)
        m_changed.Fire(width, height);
}

}  // namespace vt
