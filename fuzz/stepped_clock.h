#pragma once
// The frame clock of the fuzz targets that step time by hand (`now`, in
// seconds), with the generator and the camera controller that a behaviour's
// context names. A target's engine derives from it, so these come first and
// go last.

#include <chrono>

#include "core/camera/camera_controller.h"
#include "core/clock/clock.h"
#include "core/hierarchy/transform_state.h"
#include "core/math/program_random.h"
#include "core/object/event.h"

namespace vt::fuzz {

struct SteppedClock {
    TVEventRegistry events;
    double now = 0;
    TVClock clock{&events, [this] {
                      return TVClock::TimePoint(std::chrono::microseconds(static_cast<long>(now * 1e6)));
                  }};
    TVProgramRandom random;
    TVTransformState transforms;
    TVCameraController cameras{&events, transforms, &clock, &random};
};

}  // namespace vt::fuzz
