#include "core/object/resource.h"

namespace vt {

void AddRef(TVResource* resource) noexcept
{
    if (resource != nullptr)
        ++resource->m_refCount;
}

void Release(TVResource* resource) noexcept
{
    if (resource == nullptr)
        return;
    assert(resource->m_refCount > 0 && "released more often than referenced");
    if (--resource->m_refCount == 0) {
        // The count owned the object; this is where that ownership ends.
        const std::unique_ptr<TVResource> last(resource);
    }
}

}  // namespace vt
