#!/bin/sh
# Processor use of the viewer's window under Xvfb while it shows a still node,
# then while mouse look turns the view (every frame drawn again), then still
# again; frames drawn and frames found unchanged per second for each.
# Usage: measure_still_view.sh <build folder>
build=${1:-build/release}
exec "$(dirname "$0")/run_under_xvfb.sh" "$build/tests/app/ui/end_to_end/vt_ui_end_to_end" \
    --gtest_also_run_disabled_tests --gtest_filter='*StillView*'
