#pragma once
// What connects animation tracks to the values they move. Several clips may
// drive one value at once while one fades into the next: each clip binds its
// track to the value's channel binder (one binding per clip), each clip's
// weight is the progress of a fade timer, and the binder blends the clips'
// values by those weights into the value it drives.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/animation/animation_track.h"

namespace vt {

// The weight of one clip in a blend: its progress from 0 to 1 over the fade.
class TVFadeTimer {
public:
    // A duration of 0 or less makes a timer that is complete at once: progress
    // 1, reported by the first Advance.
    explicit TVFadeTimer(float duration);

    // Moves the fade on by dt; true once, in the call that completes it.
    bool Advance(float dt);

    float Progress() const { return m_progress; }
    float Duration() const { return m_duration; }
    float Elapsed() const { return m_elapsed; }
    bool IsRunning() const { return m_running; }

private:
    float m_progress = 0;
    float m_duration = 0;
    float m_elapsed = 0;
    bool m_running = true;
};

// A channel value of up to four floats: a float, a 3-vector or a quaternion.
using TVChannelValue = std::array<float, 4>;

class TVChannelBinder;
class TVChannelBinding;
// A clip's own list of bindings; freeing a binding leaves its track and binder.
using TVClipBindings = std::vector<std::unique_ptr<TVChannelBinding>>;

// One clip's part in one channel. The track writes the clip's value into the
// binding's target slot; Latch takes it over as the value the blend uses, so
// a track shared by two clips cannot overwrite a value already sampled.
class TVChannelBinding {
public:
    // Use TVChannelBinder::Bind and BindHold.
    TVChannelBinding(TVChannelBinder& binder, TVAnimTrack* track, bool hold);
    ~TVChannelBinding();
    TVChannelBinding(const TVChannelBinding&) = delete;
    TVChannelBinding& operator=(const TVChannelBinding&) = delete;

    // nullptr for a hold binding and once the track is destroyed.
    TVAnimTrack* Track() const { return m_track; }
    TVChannelBinder* Binder() const { return m_binder; }
    bool IsHold() const { return m_hold; }

    // Where the track writes the clip's value.
    void* TargetAddress() { return m_trackValue.data(); }
    const TVChannelValue& TrackValue() const { return m_trackValue; }
    // The value the blend uses: the latched track value, or for a hold
    // binding the blend of the clips before it.
    const TVChannelValue& Value() const { return m_value; }
    void SetValue(const TVChannelValue& value) { m_value = value; }
    void Latch() { m_value = m_trackValue; }

private:
    friend class TVChannelBinder;
    void OnTrackDestroyed();

    TVChannelBinder* m_binder;
    TVAnimTrack* m_track;
    bool m_hold;
    TVChannelValue m_trackValue{};
    TVChannelValue m_value{};
};

// Drives one value (a float, a 3-vector or a quaternion of a value set) from
// the bindings of the clips that play on it.
class TVChannelBinder {
public:
    // `drivenValue` points at ValueSizeOf(kind) bytes that outlive the binder.
    TVChannelBinder(TVAnimValueKind kind, std::string channelName, void* drivenValue);
    ~TVChannelBinder();
    TVChannelBinder(const TVChannelBinder&) = delete;
    TVChannelBinder& operator=(const TVChannelBinder&) = delete;

    TVAnimValueKind Kind() const { return m_kind; }
    const std::string& ChannelName() const { return m_channelName; }
    void* DrivenValue() const { return m_driven; }

    // Binds the track for a clip: a new binding whose slot the track writes,
    // appended to the clip's list and to this binder's. A track of another
    // value kind binds nothing, logs "Bad animation type for: " + the channel
    // name as a warning, and gives nullptr.
    TVChannelBinding* Bind(TVAnimTrack& track, TVClipBindings& clip);
    // A binding without a track for a clip that does not animate this
    // channel: it keeps the blend of the clips before it, and starts from the
    // value the channel has now.
    TVChannelBinding* BindHold(TVClipBindings& clip);

    // Blends the bindings' values, binding i weighted by the progress of timer
    // i (a binding without a timer weighs 1), and writes the result to the
    // driven value. With no bindings the result is 0.
    void Blend(std::span<const TVFadeTimer> timers);

    std::size_t BindingCount() const { return m_bindings.size(); }
    TVChannelBinding* Binding(std::size_t index) const
    {
        return index < m_bindings.size() ? m_bindings[index] : nullptr;
    }
    const TVChannelValue& Blended() const { return m_blended; }

private:
    friend class TVChannelBinding;
    void Forget(const TVChannelBinding* binding);
    std::size_t Components() const;

    TVAnimValueKind m_kind;
    std::vector<TVChannelBinding*> m_bindings;  // owned by the clips
    std::string m_channelName;
    void* m_driven;
    TVChannelValue m_blended{};
};

}  // namespace vt
