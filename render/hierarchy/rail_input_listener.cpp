/*
 * Finds the rail under a mouse press and turns the captured mouse's motion into changes of that
 * rail's value. Press picks the nearest hotspot, looks for the rail that follows it, keeps a raw
 * pointer to that rail and the view size, and captures the mouse. OnMotion then works from that
 * stored state, projecting the current segment afresh on each call so that a moving camera is
 * taken into account. The drag state ends through OnCaptureReleased, through the rail's
 * destruction or with the listener itself.
 */
#include "render/hierarchy/rail_input_listener.h"

#include <cmath>

#include "core/camera/camera.h"
#include "core/camera/camera_controller.h"
#include "core/hierarchy/hierarchy_rail.h"
#include "core/object/scene.h"
#include "render/hierarchy/hotspot_hierarchy.h"

namespace vt {

namespace {

constexpr TVSceneList kDragLists[] = {TVSceneList::Node, TVSceneList::Shared};

struct ScreenPoint {
    double x = 0;
    double y = 0;
};

// Pixels of a view of width x height, y down; nothing behind the eye.
bool ToScreen(const TVCamera& camera, const Vector3& world, float width, float height, ScreenPoint& out)
{
    // In a view of 800 x 600, ndc (0, 0.5) gives x = 1 / 2 * 800 = 400 and y = 0.5 / 2 * 600 =
    // 150.
    const Vector4 p = Vec3ToVec4(world);
    if (camera.IsBehind(p))
        return false;
    const Vector3 ndc = camera.ProjectPoint(p);
    out = {(ndc.x + 1.0) / 2.0 * width, (1.0 - ndc.y) / 2.0 * height};
    return std::isfinite(out.x) && std::isfinite(out.y);
}

}  // namespace

TVRailInputListener::TVRailInputListener(TVEventRegistry& events, TVScene& scene, TVCameraController& cameras,
                                         TVInputManager& input)
    : TVEventTarget(&events), m_scene(scene), m_cameras(cameras), m_input(input)
{
}

TVRailInputListener::~TVRailInputListener()
{
    Release();
}

TVHotspotNode* TVRailInputListener::HotspotAt(float x, float y, float width, float height) const
{
    const Vector3 viewPoint = ViewPointAt(m_cameras.GetViewCamera(), x, y, width, height);
    TVHotspotNode* nearest = nullptr;
    float nearestDistance = 0;
    for (TVSceneList kind : kDragLists) {
        const TVObjectList& list = m_scene.List(kind);
        for (std::size_t i = 0; i < list.Count(); ++i) {
            auto* hotspot = dynamic_cast<TVHotspotNode*>(list.At(i));
            if (hotspot == nullptr || !hotspot->IsEnabled())
                continue;
            const float distance = hotspot->Pick(viewPoint);
            // A negative distance counts as a miss. The strict comparison keeps the hotspot found
            // first when two are equally near.
            if (distance >= 0 && (nearest == nullptr || distance < nearestDistance)) {
                nearest = hotspot;
                nearestDistance = distance;
            }
        }
    }
    return nearest;
}

TVRail* TVRailInputListener::RailAt(float x, float y, float width, float height) const
{
    const TVHotspotNode* hotspot = HotspotAt(x, y, width, height);
    if (hotspot == nullptr)
        return nullptr;
    // Rails are matched by the identity of their follower; if several move the same hotspot, the
    // first in list order is taken.
    for (TVSceneList kind : kDragLists) {
        const TVObjectList& list = m_scene.List(kind);
        for (std::size_t i = 0; i < list.Count(); ++i)
            if (auto* rail = dynamic_cast<TVRail*>(list.At(i)); rail != nullptr && rail->Follower() == hotspot)
                return rail;
    }
    return nullptr;
}

bool TVRailInputListener::Press(std::uint32_t button, float x, float y, float width, float height)
{
    // The negated comparisons also turn away a NaN size. Until SetDevice gives an index, m_device
    // is -1 and no press grabs anything.
    if (m_device < 0 || m_input.HasCapture() || !(width > 0) || !(height > 0))
        return false;
    TVRail* rail = RailAt(x, y, width, height);
    if (rail == nullptr)
        return false;
    // Drops the subscription to a rail still held before the pointer to it is overwritten.
    Release();
    m_rail = rail;
    // The rail is not owned, so its destruction during a drag must clear m_rail before the next
    // motion uses it.
    m_rail->SubscribeDestroy<&TVRailInputListener::OnRailDestroyed>(this);
    m_button = button;
    m_width = width;
    m_height = height;
    m_input.Capture(m_device, true);
    return true;
}

void TVRailInputListener::OnMotion(std::int32_t dx, std::int32_t dy, std::int32_t /*wheel*/)
{
    if (m_rail == nullptr || m_rail->SegmentCount() == 0 || (dx == 0 && dy == 0))
        return;
    const std::size_t segment = m_rail->CurrentSegment();
    const TVRailPoint& from = m_rail->Point(segment);
    const TVRailPoint& to = m_rail->Point(segment + 1);
    const TVCamera& camera = m_cameras.GetViewCamera();
    ScreenPoint a, b;
    if (!ToScreen(camera, from.position, m_width, m_height, a) || !ToScreen(camera, to.position, m_width, m_height, b))
        return;
    const double ux = b.x - a.x, uy = b.y - a.y;
    const double length = std::sqrt(ux * ux + uy * uy);
    // A segment seen end on shows no direction to drag along.
    if (!(length > 0.5))
        return;
    // Dividing by the length twice gives a fraction of the segment: for a segment from (100, 100)
    // to (300, 100), a motion of (20, 5) gives 20 * 200 / 40000 = 0.1. With parameters 2 to 4 and
    // sensitivity 1, the rail is dragged by 0.2.
    const double along = (dx * ux + dy * uy) / (length * length);
    const double span = static_cast<double>(to.parameter) - from.parameter;
    const double sensitivity = m_rail->SegmentValues(segment)[0];
    m_rail->Drag(static_cast<float>(along * span * sensitivity));
}

void TVRailInputListener::OnButton(std::uint32_t button, bool pressed)
{
    // Releasing a button other than the one that began the drag leaves the capture in place.
    if (!pressed && button == m_button)
        m_input.ReleaseCapture();
}

void TVRailInputListener::OnCaptureReleased()
{
    Release();
}

void TVRailInputListener::Release()
{
    if (m_rail != nullptr)
        m_rail->UnsubscribeDestroy<&TVRailInputListener::OnRailDestroyed>(this);
    m_rail = nullptr;
}

void TVRailInputListener::OnRailDestroyed()
{
    m_rail = nullptr;
}

}  // namespace vt
