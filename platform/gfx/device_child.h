#pragma once
// The base of every object a device makes. A child tells its device when it
// goes, so the device drops every binding to it; a device that goes first
// frees the children's GL objects while its context still exists and leaves
// the children as empty shells.

namespace vt::gfx {

class Device;

class DeviceChild {
public:
    DeviceChild(const DeviceChild&) = delete;
    DeviceChild& operator=(const DeviceChild&) = delete;
    virtual ~DeviceChild();

    // Null once the device is gone.
    Device* GetDevice() const { return m_device; }

protected:
    explicit DeviceChild(Device& device);
    // Deletes the GL objects; called once, by the derived destructor or by a
    // device that goes first.
    virtual void ReleaseGl() = 0;

private:
    friend class Device;
    Device* m_device;
};

}  // namespace vt::gfx
