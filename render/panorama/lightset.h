#pragma once
// TVLightset (node object type 20): a named light intensity driven by an
// interpolator object of the scene. It turns the interpolator's value, times
// its colour factor, into a lit colour and its complement, as floats for the
// pixel-shader constants and the lightmap materials' stage factors and as
// packed Direct3D colours, and tells listeners when the lit colour changes.

#include <cstdint>
#include <string>

#include "core/animation/interpolator.h"
#include "core/object/base.h"
#include "core/object/base_ref.h"
#include "core/object/event.h"
#include "platform/gfx/types.h"

namespace vt {

namespace gfx {
class Device;
}

class TVInterpolatorObject;
class TVLightset;
class TVScene;

// Handlers receive (lightset, packed lit colour, packed complement colour).
using TVLightsetChangeEvent = TVEventKind<void(TVLightset* sender, std::uint32_t lit, std::uint32_t complement)>;

class TVLightset : public TVBase {
public:
    static constexpr std::int32_t kTypeId = 20;

    // The scene resolves the record's source path; the device takes the
    // pixel-shader constants. Neither is owned; both may be null.
    explicit TVLightset(TVEventRegistry& events, const TVScene* scene = nullptr, gfx::Device* device = nullptr);
    ~TVLightset() override;

    // 4 bytes skipped, the name, the colour factor's red, green and blue
    // (alpha stays 1), the source path. A path that names no interpolator
    // object yet is tried again when the lightset is switched on.
    void LoadFromStream(TVStream& stream) override;
    // Stores the flag and starts (on) or stops (off) the bound source.
    void SetActive(bool active) override;

    // Leaves the old source's value event and joins the new one's (null
    // allowed). A source that dies leaves the lightset unbound.
    void SetSource(TVInterpolatorObject* source);
    TVInterpolatorObject* Source() const { return m_source; }
    const std::string& SourcePath() const { return m_sourcePath; }

    void SetColorFactor(float r, float g, float b, float a);
    // The value the source would give: red, green and blue.
    void SetValue(float r, float g, float b);

    template <auto Method, typename T>
    void SubscribeChanged(T* handler, std::uint32_t tag = 0)
    {
        m_changed.Add<Method>(handler, tag);
    }
    template <auto Method, typename T>
    void UnsubscribeChanged(T* handler)
    {
        m_changed.Remove<Method>(handler);
    }
    const TVLightsetChangeEvent& ChangedEvent() const { return m_changed; }

    // The lit colour or its complement into one pixel-shader constant
    // register; false without a device or for a register out of range.
    bool SetLitConstant(std::uint32_t reg) const;
    bool SetComplementConstant(std::uint32_t reg) const;

    bool Enabled() const { return m_enabled != 0; }
    const gfx::ColorValue& Value() const { return m_value; }
    const gfx::ColorValue& ColorFactor() const { return m_factor; }
    // Colour cells the lightmap materials refer to; they live as long as the
    // lightset.
    const gfx::ColorValue& LitColor() const { return m_lit; }
    const gfx::ColorValue& ComplementColor() const { return m_complement; }
    // Each channel clamped to 0..255.
    std::uint32_t PackedLitColor() const { return m_packedLit; }
    std::uint32_t PackedComplementColor() const { return m_packedComplement; }

private:
    void OnValue(TVInterpolatorValueKind kind, const void* value);
    void OnSourceDestroyed();
    void ResolveSource();
    void Recompute();

    const TVScene* m_scene;
    gfx::Device* m_device;
    std::uint8_t m_enabled = 1;
    TVInterpolatorObject* m_source = nullptr;
    std::string m_sourcePath;
    gfx::ColorValue m_value{1, 1, 1, 1};
    gfx::ColorValue m_lit;
    gfx::ColorValue m_complement;
    std::uint32_t m_packedLit = 0;
    std::uint32_t m_packedComplement = 0;
    gfx::ColorValue m_factor{1, 1, 1, 1};
    TVLightsetChangeEvent m_changed;
};

using TVLightsetRef = TVTypedRef<TVLightset>;

}  // namespace vt
