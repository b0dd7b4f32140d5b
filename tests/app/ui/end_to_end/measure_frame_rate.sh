#!/bin/sh
# Frames per second and processor use of the viewer's window under Xvfb, with
# the headless device's frame time as the baseline of the same run.
# Usage: measure_frame_rate.sh <build folder>
build=${1:-build/release}
exec "$(dirname "$0")/run_under_xvfb.sh" "$build/tests/app/ui/end_to_end/vt_ui_end_to_end" \
    --gtest_also_run_disabled_tests --gtest_filter='*FrameRate*'
