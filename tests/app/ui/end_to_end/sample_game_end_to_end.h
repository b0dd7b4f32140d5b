#pragma once
// The tests that look at the sample's saved game in the running program: a
// fresh machine with the sample installation, and a script whose first steps
// wait for the new game at the start node and open the sample's game from
// the Open dialog. A test adds its own steps to `script`, runs them with
// RunScript(dir, boxes, script, shown) and checks what they read.

#include <gtest/gtest.h>

#include "end_to_end_support.h"

#include "platform/win/message_box.h"
#include "testkit/support/temp_dir.h"

namespace vt::e2e {

class SampleGameEndToEnd : public ::testing::Test {
protected:
    SampleGameEndToEnd();

    testkit::TempDir dir;
    win::TVMessageBoxRecorder boxes;
    Script script;
    // The program's window while it runs.
    TVMainWindow* shown = nullptr;
    const SceneProbe scene{shown};
};

}  // namespace vt::e2e
