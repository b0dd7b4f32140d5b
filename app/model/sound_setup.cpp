/*
 * Reaches the sound system through the services record, so an empty sound slot turns each call
 * into a no-op or false, and gives the scene its sound services, whose step before an update is
 * wrapped in an edition test.
 */
#include "app/model/sound_setup.h"

#include "app/model/services.h"
#include "core/log.h"
#include "core/services/sound_services.h"

namespace vt {

bool StartSoundOutput(Services& services, audio::OutputMode mode)
{
    const bool started = services.sound != nullptr && services.sound->InitDevice(mode);
    if (!started)
        TVLog::WarningLine("No sound output: the program runs without sounds and music");
    // Told on failure as well as success, and only after the device was tried, so the settings
    // never announce sound before the result is known.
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
    // Null is tested first, which both protects the Edition call and lets music run.
    return installation == nullptr || installation->Edition() != TVEdition::ShortDemo;
}

void InstallSceneSoundServices(TVScene& scene, TVSoundSystem& sound, const TGameInstallation* installation)
{
    TVSceneServices services;
    InstallSoundServices(services, sound, true);
    // The edition can change under the services, so the music step asks each time.
    services.beforeUpdate = [step = std::move(services.beforeUpdate), installation] {
        if (RunsMusicPlayer(installation))
            step();
    };
    scene.SetServices(std::move(services));
}

}  // namespace vt
