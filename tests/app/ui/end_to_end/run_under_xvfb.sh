#!/bin/sh
# Runs a program in a virtual X server with the xcb platform (the test
# environment sets the offscreen one for the widget tests). Exit code 77
# tells CTest the test was skipped.
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "xvfb-run is not installed: skipped"
    exit 77
fi
# No session bus exists in the virtual server's session: Qt is not to look
# for one.
export DBUS_SESSION_BUS_ADDRESS=disabled: NO_AT_BRIDGE=1
# Mesa's GL driver keeps a few allocations until the process ends, after it
# was unloaded, where the leak checker cannot name them: in a sanitizer
# build, leaks are checked by the tests that run without an X server.
if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
fi
# Sound plays through SDL's dummy driver.
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
exec xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb "$@"
