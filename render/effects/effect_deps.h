#pragma once
// What the screen effects of one device draw with. Nothing is owned; all must
// outlive the effects.

#include <functional>

namespace vt {

namespace gfx {
class Device;
}

class TM4BFileSystem;
class TVCameraController;
class TVEventRegistry;
class TVRenderLayers;
class TVRenderStateCache;
class TVRenderTargetContext;
struct TVTextureContext;
class TVTransformState;

struct TVScreenEffectDeps {
    gfx::Device* device = nullptr;
    TVRenderStateCache* cache = nullptr;
    TVTransformState* transforms = nullptr;
    TVRenderTargetContext* targets = nullptr;
    TVRenderLayers* layers = nullptr;
    TVCameraController* cameras = nullptr;
    TVEventRegistry* events = nullptr;
    const TVTextureContext* textures = nullptr;
    // Where the projector's spot picture is read from (the program's archive).
    const TM4BFileSystem* files = nullptr;
    // Run after an effect set stage and blend states behind the materials'
    // backs, so the next material sets its states in full.
    std::function<void()> statesReplaced;
};

}  // namespace vt
