#pragma once
// The player's drag of a rail. A press on the view over an enabled hotspot
// that a rail moves grabs that rail and captures the mouse for the drag;
// while the button is held, each poll's motion along the rail's current
// segment as the screen shows it moves the rail's value, within its cursor
// range (TVRail::Drag, which tells the rail's handlers). Letting go of the
// button ends the drag. A press anywhere else is left to the rest of the
// view: the click is the interface's, looking around the mouse look's.
//
// The step: the motion's length along the segment's direction on the screen,
// in lengths of the segment on the screen, times the segment's parameter span
// and its sensitivity (the rail's first segment value). With sensitivity 1
// the follower stays under the cursor; a rail whose data or behaviour gives
// no sensitivity does not move. The rail's points are taken as world
// positions, where the hotspots it moves hang.

#include <cstdint>

#include "core/camera/mouse_input.h"
#include "core/object/event.h"

namespace vt {

class TVCameraController;
class TVHotspotNode;
class TVRail;
class TVScene;

class TVRailInputListener final : public TVInputListener, public TVEventTarget {
public:
    // None is owned; all must outlive the listener.
    TVRailInputListener(TVEventRegistry& events, TVScene& scene, TVCameraController& cameras, TVInputManager& input);
    ~TVRailInputListener() override;
    TVRailInputListener(const TVRailInputListener&) = delete;
    TVRailInputListener& operator=(const TVRailInputListener&) = delete;

    // The input manager's index of the mouse the drags read.
    void SetDevice(int index) { m_device = index; }

    // A press of `button` at (x, y) of a view of width x height pixels. True
    // when it grabbed a rail: the mouse is then captured for the drag. Nothing
    // happens while the mouse is captured already.
    bool Press(std::uint32_t button, float x, float y, float width, float height);
    // The rail that the nearest enabled hotspot under (x, y) follows; null
    // when no enabled hotspot lies there or no rail moves the one that does.
    TVRail* RailAt(float x, float y, float width, float height) const;
    TVRail* GrabbedRail() const { return m_rail; }

    void OnMotion(std::int32_t dx, std::int32_t dy, std::int32_t wheel) override;
    void OnButton(std::uint32_t button, bool pressed) override;
    void OnCaptureReleased() override;

private:
    TVHotspotNode* HotspotAt(float x, float y, float width, float height) const;
    void Release();
    void OnRailDestroyed();

    TVScene& m_scene;
    TVCameraController& m_cameras;
    TVInputManager& m_input;
    int m_device = -1;
    TVRail* m_rail = nullptr;
    std::uint32_t m_button = 0;
    float m_width = 0;
    float m_height = 0;
};

}  // namespace vt
