#pragma once
// The engine's globals around the node being shown that behaviours read while
// they set a node up. The program owns one record beside its engine
// singletons; the shell writes it when it starts or stops its devices.

namespace vt {

struct TVNodeGlobals {
    // Direct3DMode: the 3-D device draws (not the software one, not none).
    bool direct3DMode = false;
};

}  // namespace vt
