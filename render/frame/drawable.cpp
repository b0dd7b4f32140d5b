/*
 * Keeps a drawable's stored layer and group in step with the list that holds it in the render
 * layers: a change leaves the old list by the old values before the new ones are stored. View
 * tracking ties the drawable to the camera controller's event, which ends in OnViewChanged.
 */
#include "render/frame/drawable.h"

#include "core/camera/camera_controller.h"
#include "render/frame/render_layers.h"

namespace vt {

TVDrawable::TVDrawable(TVEventRegistry& events, const TVDrawableDeps& host)
    : TVBase(events), m_host(host), m_layerChanged(&events)
{
}

TVDrawable::TVDrawable(TVCloneTag tag, const TVDrawable& source)
    : TVBase(tag, source),
      m_host(source.m_host),
      m_placement(source.m_placement),
      m_bounds(source.m_bounds),
      m_depth(source.m_depth),
      m_sortDepth(source.m_sortDepth),
      m_layerChanged(source.EventRegistry()),
      m_sortKey(source.m_sortKey),
      m_visible(source.m_visible),
      m_dirty(source.m_dirty),
      m_copyFlag(source.m_copyFlag),
      m_angleLimits(source.m_angleLimits)
{
    // The copy's own flag is still false here, so the call passes the equality test and
    // subscribes. A virtual call in a constructor runs this class's version, not an override
    // further down.
    if (source.m_viewTracking)
        SetViewTracking(true);
}

TVDrawable::~TVDrawable()
{
    // Handlers bound to this drawable go before it leaves its list, so no
    // event reaches a half-destroyed object.
    UnhookEvents();
    if (m_renderLayer != kNoLayer && m_host.layers)
        m_host.layers->Remove(this, m_layerGroup, m_renderLayer);
}

void TVDrawable::SetFlag(bool shown)
{
    if (shown != Shown())
        TVBase::SetFlag(shown);
}

void TVDrawable::SetViewTracking(bool flag)
{
    if (flag == m_viewTracking)
        return;
    m_viewTracking = flag;
    if (flag) {
        if (m_host.cameras)
            m_host.cameras->AddCameraChangedHandler<&TVDrawable::HandleCameraChanged>(this);
    } else {
        if (m_host.cameras)
            m_host.cameras->RemoveCameraChangedHandler<&TVDrawable::HandleCameraChanged>(this);
        m_dirty = true;
    }
}

void TVDrawable::HandleCameraChanged(TVCamera* /*camera*/) { OnViewChanged(); }

void TVDrawable::SetRenderLayer(std::int32_t layer)
{
    // The test asks the virtual getter, which may report another layer, while the removal below
    // uses the stored one, because that names the list joined.
    if (layer == GetRenderLayer())
        return;
    if (m_host.layers) {
        if (m_renderLayer != kNoLayer)
            m_host.layers->Remove(this, m_layerGroup, m_renderLayer);
        if (layer != kNoLayer)
            m_host.layers->Add(this, m_layerGroup, layer);
    }
    m_renderLayer = layer;
}

void TVDrawable::SetLayerGroup(std::int32_t group)
{
    // A negative group is refiled and announced even when it is already stored: from group 4,
    // setting 3 twice fires once, setting -1 twice fires twice.
    if (group < 0 || group != m_layerGroup) {
        if (m_renderLayer != kNoLayer && m_host.layers) {
            m_host.layers->Remove(this, m_layerGroup, m_renderLayer);
            m_host.layers->Add(this, group, m_renderLayer);
        }
        m_layerChanged.Fire(this, group);
    }
    m_layerGroup = group;
}

void TVDrawable::SetAngleLimits(float pitchMin, float pitchMax, float yawMin, float yawMax)
{
    m_angleLimits = {pitchMin, pitchMax, yawMin, yawMax};
    m_angleLimitsOn = true;
}

void TVDrawable::ResetAngleLimits()
{
    m_angleLimitsOn = false;
    m_angleLimits = {};
}

}  // namespace vt
