#pragma once
// What behaviour tests share: a fresh engine context as the viewer engine
// hands it to a behaviour, without a device. The scene and its event
// registry, a frame clock that moves only by the steps the test gives, the
// program's generator with a fixed seed, the log recorded, and the class
// catalog with every folder's behaviours offered as the engine offers them.
// What a behaviour needs beyond that (an installation, the settings, sound),
// the test makes and points the context at.

#include <cstdint>
#include <memory>
#include <string_view>

#include "core/math/program_random.h"
#include "core/clock/clock.h"
#include "core/file/archive_fs.h"
#include "core/loading/class_catalog.h"
#include "core/loading/class_registry.h"
#include "core/object/ai_object.h"
#include "core/object/event.h"
#include "core/object/scene.h"
#include "game/kit/behaviour_context.h"
#include "testkit/object_stream_writer.h"
#include "testkit/support/log_capture.h"

namespace vt::gametest {

class BehaviourTestBed {
public:
    static constexpr std::uint32_t kSeed = 1;

    BehaviourTestBed();
    BehaviourTestBed(const BehaviourTestBed&) = delete;
    BehaviourTestBed& operator=(const BehaviourTestBed&) = delete;

    // The behaviour offered under `key`, named after it, its member lines
    // bound, as a node load makes it; null, and a test failure, when no
    // folder offers the key.
    std::unique_ptr<TVAIObject> Make(std::string_view key, const testkit::MemberLines& lines = {});
    // One frame `seconds` long: game time advances and due delayed calls run.
    void Step(double seconds);

private:
    // Declared before the clock, which reads it when it is made.
    TVClock::TimePoint m_now{};

public:
    testkit::LogCapture log;
    TVEventRegistry events;
    // The scene goes before the clock, as in the program's shut-down.
    TVClock clock{&events, [this] { return m_now; }};
    TVScene scene{events};
    TVProgramRandom random;
    TVBehaviourContext context{.scene = scene, .clock = clock, .random = random};
    TVClassCatalog catalog;
    TM4BFileSystem files;
    TVClassRegistry registry{scene, files};
};

}  // namespace vt::gametest
