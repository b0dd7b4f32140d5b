#pragma once
// Where the shell meets the program's sound (the services record's sound
// system): starting the output from the main window's creation, the frame
// tick's emitter step, the game disc leaving and coming back, and the
// scene's sound lookups. Each takes the record and tolerates a record
// without sound, so that the shell's call sites stay one line each.
// Main thread only.

#include "platform/audio/audio_types.h"

namespace vt {

class Services;
class TGameInstallation;
class TVScene;
class TVSoundSystem;

// Starts the output device (tried twice) and tells the settings whether sound
// is available, which also hands the Sounds and Music settings read from
// config.ini to the sound. When the device cannot start, the program runs
// silent for the run: a warning in the log, sound unavailable in the
// settings (whose menu items the main window then disables). False then, and
// without a sound system.
bool StartSoundOutput(Services& services, audio::OutputMode mode = audio::OutputMode::Device);

// Once per frame tick, after the clock's step: the emitters' ramps and
// voices.
void UpdateSoundEmitters(Services& services);

// The game disc was taken out: every sound and the music stop. It came back:
// every sound takes its node settings again and the music starts.
void SoundDiscRemoved(Services& services);
void SoundDiscReturned(Services& services);

// The music player runs in every edition but the short demo (and before any
// edition is selected).
bool RunsMusicPlayer(const TGameInstallation* installation);

// The scene resolves "shared.sound." paths through the sound, and runs the
// music player's step first in every update, except in the short demo.
// Replaces the scene's services; `sound` and `installation` (may be null) must
// outlive them.
void InstallSceneSoundServices(TVScene& scene, TVSoundSystem& sound, const TGameInstallation* installation);

}  // namespace vt
