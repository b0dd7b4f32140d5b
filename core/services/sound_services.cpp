#include "core/services/sound_services.h"

namespace vt {

void InstallSoundHooks(TVSceneHooks& hooks, TVSoundServices& sound, bool updateMusic)
{
    hooks.findSound = [&sound](std::string_view name) -> TVBase* { return sound.FindSound(name); };
    hooks.findSequence = [&sound](std::string_view path) { return sound.FindSequence(path); };
    if (updateMusic)
        hooks.beforeUpdate = [&sound] { sound.UpdateMusic(); };
    else
        hooks.beforeUpdate = nullptr;
}

}  // namespace vt
