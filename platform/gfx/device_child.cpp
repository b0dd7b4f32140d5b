/*
 * Registers a child with its device when built and unregisters it when destroyed.
 */
#include "platform/gfx/device_child.h"

#include "platform/gfx/device.h"

namespace vt::gfx {

DeviceChild::DeviceChild(Device& device) : m_device(&device) { device.Register(this); }

DeviceChild::~DeviceChild()
{
    if (m_device)
        m_device->Unregister(this);
}

}  // namespace vt::gfx
