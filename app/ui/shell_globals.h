#pragma once
// The shell's one-byte globals and the pending load, shared by the window,
// its frame tick and the flows. Direct3DMode is the engine's, in the
// services' node globals, since behaviours read it too.

namespace vt {

struct TVShellGlobals {
    bool softwareMode = false;  // the software device runs instead of the hardware one
    bool dvdMissing = false;    // the game DVD was taken out
    // -1: no load pending; 0: the node loader's target is loaded at the end
    // of the next frame tick.
    int pendingLoad = -1;
};

}  // namespace vt
