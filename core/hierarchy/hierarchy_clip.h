#pragma once
// Animation clips of a node hierarchy and how they play: a clip is a named
// animation pack with a loop flag; a clip player runs one clip over time and
// owns the bindings of the clip's tracks to the hierarchy's channels; the clip
// mixer of a root node advances its players, fades from one to the next and
// hands the fade weights to the nodes that blend them.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/animation/animation_binding.h"
#include "core/animation/animation_pack.h"
#include "core/object/base.h"
#include "core/object/base_ref.h"
#include "core/object/resource.h"

namespace vt {

class TVAnimClip : public TVBase {
public:
    explicit TVAnimClip(TVEventRegistry& events);

    // The clip record: name (scrambled string), loop flag (u8), the pack.
    void LoadFromStream(TVStream& stream) override;

    TAnimationPack* Pack() const { return m_pack.Get(); }
    const TVResourceRef<TAnimationPack>& PackRef() const { return m_pack; }
    void SetPack(TVResourceRef<TAnimationPack> pack) { m_pack = std::move(pack); }
    // The pack's length; 0 without a pack.
    float Length() const;

    bool IsLooping() const { return m_loop; }
    void SetLooping(bool loop) { m_loop = loop; }
    bool IsPlaying() const { return m_playing; }
    void SetPlaying(bool playing) { m_playing = playing; }
    // The object the clip belongs to (its root node); not owned.
    TVBase* Owner() const { return m_owner; }
    void SetOwner(TVBase* owner) { m_owner = owner; }

private:
    TVResourceRef<TAnimationPack> m_pack;
    TVBase* m_owner = nullptr;
    bool m_playing = false;
    bool m_loop = false;
};

using TVAnimClipRef = TVTypedRef<TVAnimClip>;

// One run of a clip. It keeps the clip's pack alive while it plays, and
// forgets the clip itself (not the pack) when the clip is destroyed.
class TVClipPlayer : public TVEventTarget {
public:
    enum class Step : std::int8_t {
        Looped = -1,  // the clip wrapped around in this step
        Playing = 0,
        Ended = 1,    // the clip reached its end (or start, backwards) and stopped
    };

    explicit TVClipPlayer(TVAnimClip& clip, float startTime = 0);
    ~TVClipPlayer();

    // Adds dt times the rate to the time. Past the end (before the start when
    // the rate is negative) a looping clip wraps, another one stops at that
    // end. Then every track of the pack is applied at the time and the
    // bindings take over their clip values. A stopped player does nothing.
    Step Advance(float dt);

    float Time() const { return m_time; }
    // The next Advance goes on from `time`; a time that is no number is 0.
    void SetTime(float time);
    bool IsStopped() const { return m_stopped; }
    // Playback rate: 1 forward, negative backwards.
    float Rate() const { return m_rate; }
    void SetRate(float rate) { m_rate = rate; }

    // nullptr once the clip was destroyed.
    TVAnimClip* Clip() const { return m_clip; }
    TAnimationPack* Pack() const { return m_pack.Get(); }
    TVClipBindings& Bindings() { return m_bindings; }

private:
    void OnClipDestroyed();

    TVAnimClip* m_clip;
    TVResourceRef<TAnimationPack> m_pack;
    bool m_loop;
    bool m_stopped = false;
    float m_time;
    float m_rate = 1;
    TVClipBindings m_bindings;
};

// What a clip mixer drives: a node whose channel binders blend the players'
// values with the fade weights.
class TVBlendTarget {
public:
    virtual void BlendClips(std::span<const TVFadeTimer> weights) = 0;
    virtual const std::string& BlendTargetName() const = 0;

protected:
    ~TVBlendTarget() = default;
};

class TVClipMixer {
public:
    struct ClipStep {
        TVClipPlayer* player;
        TVClipPlayer::Step step;
    };

    TVClipMixer() = default;
    TVClipMixer(const TVClipMixer&) = delete;
    TVClipMixer& operator=(const TVClipMixer&) = delete;

    // Appends the player with a fade timer of the given duration.
    void Add(std::unique_ptr<TVClipPlayer> player, float fadeDuration);
    // Frees every player (and so their bindings) and timer.
    void Clear();

    // A copy of the list; targets are not owned, so whoever changes the nodes
    // sets the list again before the next Advance.
    void SetTargets(std::span<TVBlendTarget* const> targets) { m_targets.assign(targets.begin(), targets.end()); }
    std::span<TVBlendTarget* const> Targets() const { return m_targets; }
    // The first target of exactly that name; nullptr when none.
    TVBlendTarget* FindTarget(std::string_view name) const;

    // One frame: advances the fade timers from the newest to the oldest, and
    // when one completes drops every older player and timer (one completion
    // per frame); advances every player; lets every target blend. Returns the
    // players whose step was not Playing, valid until the next change.
    std::span<const ClipStep> Advance(float dt);

    std::size_t PlayerCount() const { return m_players.size(); }
    TVClipPlayer* Player(std::size_t index) const
    {
        return index < m_players.size() ? m_players[index].get() : nullptr;
    }
    std::span<const TVFadeTimer> Timers() const { return m_timers; }
    bool HoldsPlayer(const TVClipPlayer* player) const;

private:
    std::vector<TVFadeTimer> m_timers;
    std::vector<std::unique_ptr<TVClipPlayer>> m_players;  // entry i belongs to timer i
    std::vector<TVBlendTarget*> m_targets;
    std::vector<ClipStep> m_steps;
};

}  // namespace vt
