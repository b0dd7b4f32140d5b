#pragma once
// What a behaviour of the game reaches of the engine around it, instead of
// the whole services record: the scene its objects live in, the node the
// loader has made current and the one before it, the frame clock, the sound
// seam, the program's generator (every random draw comes from it, so a test
// seeds it), and the edition with the program's settings. The viewer engine
// fills one and hands it to every behaviour it makes; a behaviour test fills
// its own.
//
// Nothing is owned; everything outlives the behaviours made with it.

namespace vt {

class TGameInstallation;
class TVClock;
class TVConfig;
class TVNodeLoader;
class TVProgramRandom;
class TVScene;
class TVSoundServices;

struct TVBehaviourContext {
    TVScene& scene;
    // Current() and Previous(), with their names. The loader is made after
    // the behaviours are offered, so this is null until it exists; it exists
    // before any behaviour is made.
    const TVNodeLoader* nodes = nullptr;
    TVClock& clock;
    TVSoundServices* sound = nullptr;  // null: sound off
    TVProgramRandom& random;
    // The edition that runs and its savegame folder; may be null.
    const TGameInstallation* installation = nullptr;
    // The program's settings, which take the game's camera speed as their
    // default; may be null.
    TVConfig* settings = nullptr;
};

}  // namespace vt
