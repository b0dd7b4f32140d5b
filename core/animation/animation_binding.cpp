/*
 * Blends the values that several clips hold for one channel and writes the result to the memory
 * the channel drives. Each binding belongs to its clip, while the binder lists it by plain pointer
 * in the order of binding. For each frame the tracks write their slots, the bindings are latched,
 * and then Blend runs, since it reads latched values alone. Tracks, bindings and binders may be
 * destroyed in any order, because each link is cleared from the side that goes first.
 */
#include "core/animation/animation_binding.h"

#include <algorithm>
#include <cstring>

#include "core/animation/interpolator.h"
#include "core/log.h"

namespace vt {

// --- fade timer ---

TVFadeTimer::TVFadeTimer(float duration)
{
    if (duration > 0) {
        m_duration = duration;
    } else {
        // A fade of no length is over before it starts; at progress 0 it would
        // keep its clip out of the blend for good.
        m_progress = 1;
    }
}

bool TVFadeTimer::Advance(float dt)
{
    if (!m_running)
        return false;
    // The clamp lands the last step exactly on the end: with a duration of 0.5 and two steps of
    // 0.3, elapsed goes to 0.3 and then 0.5, so progress reaches 1.
    m_elapsed = std::clamp(m_elapsed + dt, 0.0f, m_duration);
    if (m_duration > 0)
        m_progress = static_cast<float>(SafeDivide(m_elapsed, m_duration));
    if (m_progress >= 1) {
        m_running = false;
        return true;
    }
    return false;
}

// --- binding ---

TVChannelBinding::TVChannelBinding(TVChannelBinder& binder, TVAnimTrack* track, bool hold)
    : m_binder(&binder), m_track(track), m_hold(hold)
{
    if (m_track) {
        m_track->AddTarget(TargetAddress());
        m_track->AddHandler<&TVChannelBinding::OnTrackDestroyed>(this);
    }
}

TVChannelBinding::~TVChannelBinding()
{
    if (m_track) {
        m_track->RemoveTarget(TargetAddress());
        m_track->RemoveHandler<&TVChannelBinding::OnTrackDestroyed>(this);
    }
    if (m_binder)
        m_binder->Forget(this);
}

// The destructor then skips the removal calls, which would otherwise reach a track that is gone.
void TVChannelBinding::OnTrackDestroyed() { m_track = nullptr; }

// --- binder ---

TVChannelBinder::TVChannelBinder(TVAnimValueKind kind, std::string channelName, void* drivenValue)
    : m_kind(kind), m_channelName(std::move(channelName)), m_driven(drivenValue)
{
    if (m_driven)
        std::memcpy(m_blended.data(), m_driven, ValueSizeOf(m_kind));
}

TVChannelBinder::~TVChannelBinder()
{
    // A clip may keep its bindings longer than the binder lives; with a null binder they no longer
    // call Forget.
    for (TVChannelBinding* binding : m_bindings)
        binding->m_binder = nullptr;
}

std::size_t TVChannelBinder::Components() const { return ValueSizeOf(m_kind) / sizeof(float); }

TVChannelBinding* TVChannelBinder::Bind(TVAnimTrack& track, TVClipBindings& clip)
{
    if (track.ValueKind() != m_kind) {
        TVLog::WarningLine("Bad animation type for: " + m_channelName);
        return nullptr;
    }
    clip.push_back(std::make_unique<TVChannelBinding>(*this, &track, false));
    m_bindings.push_back(clip.back().get());
    return m_bindings.back();
}

TVChannelBinding* TVChannelBinder::BindHold(TVClipBindings& clip)
{
    clip.push_back(std::make_unique<TVChannelBinding>(*this, nullptr, true));
    TVChannelBinding* binding = clip.back().get();
    TVChannelValue current{};
    if (m_driven)
        std::memcpy(current.data(), m_driven, ValueSizeOf(m_kind));
    binding->SetValue(current);
    m_bindings.push_back(binding);
    return binding;
}

// Later bindings move down one place, and Blend matches timers by index, so the caller's timer
// list has to lose the same position.
void TVChannelBinder::Forget(const TVChannelBinding* binding) { std::erase(m_bindings, binding); }

void TVChannelBinder::Blend(std::span<const TVFadeTimer> timers)
{
    const std::size_t components = Components();
    TVChannelValue result{};
    if (!m_bindings.empty()) {
        // The first binding is the base at full weight; its timer is not read.
        result = m_bindings.front()->Value();
        for (std::size_t i = 1; i < m_bindings.size(); ++i) {
            TVChannelBinding& binding = *m_bindings[i];
            if (binding.IsHold()) {
                // A hold takes the running result and leaves it unchanged, so its own timer has no
                // effect either.
                binding.SetValue(result);
                continue;
            }
            const double w = i < timers.size() ? timers[i].Progress() : 1.0;
            const TVChannelValue& value = binding.Value();
            // Each binding is mixed over the result so far: a result of 2, a value of 10 and a
            // weight of 0.25 give 10 * 0.25 + 0.75 * 2 = 4.
            for (std::size_t c = 0; c < components; ++c)
                result[c] = static_cast<float>(value[c] * w + (1 - w) * result[c]);
        }
    }
    m_blended = result;
    if (m_driven)
        std::memcpy(m_driven, m_blended.data(), components * sizeof(float));
}

}  // namespace vt
