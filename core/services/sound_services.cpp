/*
 * Binds scene service callbacks to a sound subsystem captured by reference, not owned.
 */
#include "core/services/sound_services.h"

namespace vt {

void InstallSoundServices(TVSceneServices& services, TVSoundServices& sound, bool updateMusic)
{
    services.findSound = [&sound](std::string_view name) -> TVBase* { return sound.FindSound(name); };
    services.findSequence = [&sound](std::string_view path) { return sound.FindSequence(path); };
    // The else branch clears the hook, so installing again without music drops an earlier
    // install's step.
    if (updateMusic)
        services.beforeUpdate = [&sound] { sound.UpdateMusic(); };
    else
        services.beforeUpdate = nullptr;
}

}  // namespace vt
