/*
 * Multiplies an interpolator's value by a colour factor to get a lit colour, and keeps one minus
 * that as its complement. Loading, the setters and the source's value events change only the
 * inputs; Recompute then refreshes the float and packed cells and notifies listeners. The source
 * is borrowed: its destroy event clears the pointer, while the stored path lets a later activation
 * look it up again.
 */
#include "render/panorama/lightset.h"

#include "core/animation/interpolator_object.h"
#include "core/file/game_strings.h"
#include "core/file/stream.h"
#include "core/object/scene.h"
#include "platform/gfx/device.h"
#include "render/material/internal_effect.h"

namespace vt {

TVLightset::TVLightset(TVEventRegistry& events, const TVScene* scene, gfx::Device* device)
    : TVBase(events), m_scene(scene), m_device(device), m_changed(&events)
{
    Recompute();
}

TVLightset::~TVLightset()
{
    // Off the source's events before the change event and the cells go.
    UnhookEvents();
}

// The record of node type 20. Node object records keep their names and paths
// as scrambled strings, as the other records of a node's object list do.
void TVLightset::LoadFromStream(TVStream& stream)
{
    stream.Skip(4);
    SetName(ReadCryptedString(stream));
    // One read per statement fixes the stream order; as arguments of a single call the reads could
    // run in any order.
    const float r = stream.ReadF32();
    const float g = stream.ReadF32();
    const float b = stream.ReadF32();
    m_sourcePath = ReadCryptedString(stream);
    SetColorFactor(r, g, b, 1.0f);
    ResolveSource();
}

void TVLightset::ResolveSource()
{
    if (m_source || m_sourcePath.empty() || !m_scene)
        return;
    if (auto* source = dynamic_cast<TVInterpolatorObject*>(m_scene->ResolvePath(m_sourcePath)))
        SetSource(source);
}

void TVLightset::SetActive(bool active)
{
    m_enabled = active ? 1 : 0;
    TVBase::SetActive(active);
    // Binding comes first so that a source that appeared since loading is started by this same
    // call.
    if (active)
        ResolveSource();
    if (!m_source)
        return;
    if (active)
        m_source->Start();
    else
        m_source->Stop();
}

void TVLightset::SetSource(TVInterpolatorObject* source)
{
    if (source == m_source)
        return;
    if (m_source) {
        m_source->RemoveValueHandler<&TVLightset::OnValue>(this);
        m_source->UnsubscribeDestroy<&TVLightset::OnSourceDestroyed>(this);
    }
    m_source = source;
    if (m_source) {
        m_source->AddValueHandler<&TVLightset::OnValue>(this);
        m_source->SubscribeDestroy<&TVLightset::OnSourceDestroyed>(this);
    }
}

// The last value received stays in force.
void TVLightset::OnSourceDestroyed() { m_source = nullptr; }

// A null value keeps the stored one. Otherwise the pointer must address a double for kind Double
// and a float for every other kind.
void TVLightset::OnValue(TVInterpolatorValueKind kind, const void* value)
{
    if (value) {
        // A double-precision source drives the lightset as a single one would.
        const float v = kind == TVInterpolatorValueKind::Double ? static_cast<float>(*static_cast<const double*>(value))
                                                                : *static_cast<const float*>(value);
        m_value.r = m_value.g = m_value.b = v;
    }
    Recompute();
}

void TVLightset::SetColorFactor(float r, float g, float b, float a)
{
    m_factor = {r, g, b, a};
    Recompute();
}

void TVLightset::SetValue(float r, float g, float b)
{
    m_value.r = r;
    m_value.g = g;
    m_value.b = b;
    Recompute();
}

void TVLightset::Recompute()
{
    // Value 0.5 with factor 0.8 gives lit 0.4 and complement 0.6. Value 2 with factor 1 gives
    // floats 2 and -1, unclamped, but packed channels 255 and 0.
    m_lit = {m_value.r * m_factor.r, m_value.g * m_factor.g, m_value.b * m_factor.b, 0.0f};
    m_complement = {1.0f - m_lit.r, 1.0f - m_lit.g, 1.0f - m_lit.b, 0.0f};
    const std::uint32_t previous = m_packedLit;
    // PackArgb keeps every channel within 0..255: values above 1 are lit
    // fully, not wrapped into another channel.
    m_packedLit = PackArgb(m_lit);
    m_packedComplement = PackArgb(m_complement);
    // Compared after packing, so a change too small to alter a packed channel updates the floats
    // without an event.
    if (m_packedLit != previous)
        m_changed.Fire(this, m_packedLit, m_packedComplement);
}

bool TVLightset::SetLitConstant(std::uint32_t reg) const
{
    const float values[4] = {m_lit.r, m_lit.g, m_lit.b, m_lit.a};
    return m_device && m_device->SetPixelShaderConstantF(reg, values, 1);
}

bool TVLightset::SetComplementConstant(std::uint32_t reg) const
{
    const float values[4] = {m_complement.r, m_complement.g, m_complement.b, m_complement.a};
    return m_device && m_device->SetPixelShaderConstantF(reg, values, 1);
}

}  // namespace vt
