#pragma once
// What a behaviour of the game reaches of the engine around it, instead of
// the whole services record: the scene its objects live in, the node the
// loader has made current and the one before it, the frame clock, the sound
// seam, the program's generator (every random draw comes from it, so a test
// seeds it), the edition with the program's settings, the camera controller
// and the mouse input, the renderer's contexts with the device's
// capabilities, the node globals (Direct3DMode), the engine's store of what
// the game keeps process-wide, the view's click dispatcher and the variable
// getters' warnings. The viewer engine fills one and hands it to every
// behaviour it makes; a behaviour test fills its own.
//
// Nothing is owned; everything outlives the behaviours made with it. What a
// pointer leaves null the behaviour does without: its steps that need it do
// nothing.

#include "platform/gfx/caps.h"

namespace vt {

class TGameInstallation;
class TVCameraController;
class TVClickDispatcher;
class TVClock;
class TVConfig;
class TVEngineStore;
class TVGeometrySetEffect;
class TVInputManager;
class TVLensEffect;
class TVNodeLoader;
class TVProgramRandom;
class TVProjectorEffect;
class TVRenderContexts;
class TVScene;
class TVScriptWarnings;
class TVShellServices;
class TVSoundServices;
struct TVNodeGlobals;

struct TVBehaviourContext {
    TVScene& scene;
    // Current() and Previous(), with their names. The loader is made after
    // the behaviours are offered, so this is null until it exists; it exists
    // before any behaviour is made.
    const TVNodeLoader* nodes = nullptr;
    // The same loader, for the one behaviour that changes how it loads: the
    // game's global node hook takes over its "_init" and "_deinit" runs.
    TVNodeLoader* loader = nullptr;
    TVClock& clock;
    TVSoundServices* sound = nullptr;  // null: sound off
    TVProgramRandom& random;
    // The edition that runs and its savegame folder; may be null.
    const TGameInstallation* installation = nullptr;
    // The program's settings, which take the game's camera speed as their
    // default; may be null.
    TVConfig* settings = nullptr;
    // The view's camera controller (limits, field of view, moves) and the
    // mouse input (motion pause, capture); may be null.
    TVCameraController* cameras = nullptr;
    TVInputManager* input = nullptr;
    // The renderer's contexts of the running device; null without one.
    TVRenderContexts* render = nullptr;
    // The running device's capabilities; all zero without a device.
    gfx::Caps deviceCaps{};
    // Direct3DMode and the other globals of the node being shown; null reads
    // as all clear.
    const TVNodeGlobals* globals = nullptr;
    // What the game keeps process-wide, one per engine; null: a behaviour
    // that needs it does nothing.
    TVEngineStore* store = nullptr;
    // Where clicks on the view go: a close-up installs its handler here;
    // null: clicks reach no behaviour.
    TVClickDispatcher* clicks = nullptr;
    // The shell: whether a game is loaded; null: none is.
    const TVShellServices* shell = nullptr;
    // Where the variable getters report a cell of another type ("Incorrect
    // type"); null: they read 0 without a word.
    TVScriptWarnings* warnings = nullptr;
    // The screen effect that draws geometries showing the frame through
    // them (the renderer's, with a device); null: sets fill nothing.
    TVGeometrySetEffect* geometrySet = nullptr;
    // The screen effect that shows the frame through a lens held before the
    // eye (the renderer's, with a device); null: no lens.
    TVLensEffect* lens = nullptr;
    // The screen effect that throws the projector lamp's light on its
    // geometries (the renderer's, with a device); null: no lamp.
    TVProjectorEffect* projector = nullptr;
};

}  // namespace vt
