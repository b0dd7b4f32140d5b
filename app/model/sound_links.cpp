/*
 * Passes the shell's sound calls to the sound system in the services record, doing nothing where
 * that slot is empty, and hooks the scene up to the sound with the music step gated by the
 * installation's edition mode.
 */
#include "app/model/sound_links.h"

#include "app/model/services.h"
#include "core/log.h"
#include "core/services/sound_services.h"

namespace vt {

bool StartSoundOutput(Services& services, audio::OutputMode mode)
{
    // The null test short-circuits, so a missing sound system and a device that fails to start
    // both give false.
    const bool started = services.sound != nullptr && services.sound->InitDevice(mode);
    if (!started)
        TVLog::WarningLine("No sound output: the program runs without sounds and music");
    if (services.config)
        services.config->SetSoundAvailable(started);
    return started;
}

void UpdateSoundEmitters(Services& services)
{
    if (services.sound)
        services.sound->UpdateEmitters();
}

void SoundDiscRemoved(Services& services)
{
    if (services.sound)
        services.sound->DiscRemoved();
}

void SoundDiscReturned(Services& services)
{
    if (services.sound)
        services.sound->DiscReturned();
}

bool RunsMusicPlayer(const TGameInstallation* installation)
{
    return installation == nullptr || installation->EditionMode() != TVEdition::ShortDemo;
}

void InstallSceneSoundHooks(TVScene& scene, TVSoundSystem& sound, const TGameInstallation* installation)
{
    TVSceneHooks hooks;
    // Has to run before the wrap below, which moves out whatever beforeUpdate the hooks hold at
    // that moment.
    InstallSoundHooks(hooks, sound, true);
    // The edition can change under the hooks, so the music step asks each time.
    hooks.beforeUpdate = [step = std::move(hooks.beforeUpdate), installation] {
        if (RunsMusicPlayer(installation))
            step();
    };
    scene.SetHooks(std::move(hooks));
}

}  // namespace vt
