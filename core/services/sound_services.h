#pragma once
// What the engine core asks of the sound subsystem, and nothing more: the
// lookups behind "shared.sound.<name>" and "shared.sound.sequence.<name>",
// the per-node steps of the node loader, the music player's selection, fade
// and per-frame step, and the operations on one sound that script commands,
// command blocks and video timing objects make.
//
// The sound subsystem (sound/) implements it; the program hands the core an
// instance. TVNullSoundServices stands in while sound is off or absent: every
// lookup answers nullptr and every step does nothing.
//
// Everything here runs on the main thread.

#include <cstdint>
#include <string_view>

#include "core/camera/camera_controller.h"
#include "core/loading/node_location.h"
#include "core/object/base.h"
#include "core/object/event.h"
#include "core/object/scene.h"

namespace vt {

// One named sound of the game, as the engine reaches it. Volumes are in
// decibels (-96 silence, 0 full), durations in seconds.
class TVSoundObject : public TVBase {
public:
    // Nothing when the sound is disabled, the sound manager is off, or the
    // settings switch off the sound's kind (music or effects); otherwise it
    // starts, or carries on when it already plays.
    virtual void Play() = 0;
    // Fades every voice out with its fade-out time.
    virtual void Stop() = 0;
    // Stops the sound and starts one new voice (the video key frames).
    virtual void Restart() = 0;
    // With `store` the sound's own level becomes `decibels`, so that new
    // voices start there; the first voice, if any, moves to it over `seconds`.
    virtual void FadeVolume(bool store, float seconds, float decibels) = 0;
    // At least one voice exists (also while it fades out).
    virtual bool IsPlaying() const = 0;
    // Holds the sound where it is, and lets it go on from there (a paused
    // video's sound). A sound without voices to hold ignores both.
    virtual void Pause() {}
    virtual void Resume() {}

    // Fired with the sound as sender when a voice of it has played to its end.
    TVNotifyEvent& Listeners() { return m_listeners; }
    template <auto Method, typename T>
    void AddListener(T* object, std::uint32_t tag = 0)
    {
        m_listeners.Add<Method>(object, tag);
    }
    template <auto Method, typename T>
    void RemoveListener(T* object)
    {
        m_listeners.Remove<Method>(object);
    }

protected:
    explicit TVSoundObject(TVEventRegistry& events) : TVBase(events), m_listeners(&events) {}

private:
    TVNotifyEvent m_listeners;
};

class TVSoundServices : public TVCameraListenerSink {
public:
    // The active sound of that name, letters A to Z compared without case;
    // nullptr when none or when sound is off.
    virtual TVSoundObject* FindSound(std::string_view name) = 0;
    // The sound sequence whose "shared.sound.sequence." + name equals `path`
    // exactly; nullptr when none.
    virtual TVBase* FindSequence(std::string_view path) = 0;

    // The node loader, before the node's objects are read: `node` becomes the
    // current node of sound; the banks it needs are loaded and those it no
    // longer needs are unloaded.
    virtual void LoadSoundFile(const TVNodeLocation& node) = 0;
    // The node loader, once the node's objects are active: every active sound
    // takes its settings for the current node.
    virtual void ApplyNodeSettings() = 0;

    // The music for the current node; the same choice again only restores
    // the level.
    virtual void SelectMusic() = 0;
    // The music table has an entry for the node; its music is then selected
    // as if the node were current (the interface's route rules).
    virtual bool HasMusicFor(const TVNodeLocation& /*node*/) { return false; }
    virtual void SelectMusicFor(const TVNodeLocation& /*node*/) {}
    // Fades the playing music out over milliseconds / 1000 seconds.
    virtual void FadeOutMusic(std::uint32_t milliseconds) = 0;
    // The music player's per-frame step (deadlines, the next sequence).
    virtual void UpdateMusic() = 0;
    // Every active sound holds where it is, and goes on from there; for a
    // scene that opens silent.
    virtual void PauseAll() {}
    virtual void ResumeAll() {}

    // The camera's position and orientation after a view change; the sound
    // places nothing in space, so it has no effect.
    void UpdateListener(const TVCamera& viewCamera) override = 0;
};

// Sound switched off: no sounds, no sequences, no music.
class TVNullSoundServices final : public TVSoundServices {
public:
    TVSoundObject* FindSound(std::string_view) override { return nullptr; }
    TVBase* FindSequence(std::string_view) override { return nullptr; }
    void LoadSoundFile(const TVNodeLocation&) override {}
    void ApplyNodeSettings() override {}
    void SelectMusic() override {}
    void FadeOutMusic(std::uint32_t) override {}
    void UpdateMusic() override {}
    void UpdateListener(const TVCamera&) override {}
};

// Points the scene's sound lookups at `sound` and, with `updateMusic` (every
// edition but the short demo), runs the music player's step first in every
// scene update. The other services are left as they are. `sound` must outlive
// the scene's use of the services.
void InstallSoundServices(TVSceneServices& services, TVSoundServices& sound, bool updateMusic);

}  // namespace vt
