/*
 * Loads clips, plays them over time and fades from one to the next. In a frame the mixer runs its
 * fade timers, drops covered players, advances the rest and then lets the targets blend with the
 * timers as weights. Entry i of m_players belongs to entry i of m_timers, so the two are added to
 * and erased together.
 */
#include "core/hierarchy/hierarchy_clip.h"

#include <algorithm>
#include <cmath>

#include "core/file/game_strings.h"
#include "core/file/stream.h"

namespace vt {

// --- clip ---

TVAnimClip::TVAnimClip(TVEventRegistry& events) : TVBase(events) {}

// The clip record is not known byte by byte: this layout is ours, and
// testkit/animation_writer.cpp writes it.
void TVAnimClip::LoadFromStream(TVStream& stream)
{
    // All parts are read into locals first, so a read that throws leaves the clip's name, loop
    // flag and pack as they were.
    std::string name = ReadCryptedString(stream);
    const bool loop = stream.ReadBool();
    auto pack = MakeResource<TAnimationPack>();
    pack->LoadFromStream(stream);
    SetName(std::move(name));
    m_loop = loop;
    m_pack = std::move(pack);
}

float TVAnimClip::Length() const { return m_pack ? m_pack->Length() : 0.0f; }

// --- player ---

TVClipPlayer::TVClipPlayer(TVAnimClip& clip, float startTime)
    : TVEventTarget(clip.EventRegistry()), m_clip(&clip), m_pack(clip.PackRef()), m_loop(clip.IsLooping()),
      m_time(startTime)
{
    clip.SubscribeDestroy<&TVClipPlayer::OnClipDestroyed>(this);
}

TVClipPlayer::~TVClipPlayer()
{
    // A clip destroyed earlier has already set m_clip to null, so no call reaches a dead object.
    if (m_clip)
        m_clip->UnsubscribeDestroy<&TVClipPlayer::OnClipDestroyed>(this);
}

void TVClipPlayer::OnClipDestroyed() { m_clip = nullptr; }

void TVClipPlayer::SetTime(float time)
{
    m_time = std::isfinite(time) ? time : 0.0f;
}

TVClipPlayer::Step TVClipPlayer::Advance(float dt)
{
    if (m_stopped)
        return Step::Playing;
    // Copied on each step so a change to the clip's flag takes effect during play; the last copy
    // serves once the clip is gone.
    if (m_clip)
        m_loop = m_clip->IsLooping();
    const float length = m_pack ? m_pack->Length() : 0.0f;
    Step step = Step::Playing;
    m_time += dt * m_rate;
    // Forwards, reaching the length exactly counts as past the end, and so does a time that is not
    // a number. Backwards, exactly 0 is still inside.
    const bool pastEnd = m_rate >= 0 ? !(m_time < length) : m_time < 0;
    if (pastEnd) {
        if (m_loop) {
            // A clip of no length has nothing to wrap around and stays at 0.
            if (length > 0)
                step = Step::Looped;
            m_time = TAnimationPack::WrapTime(m_time, length);
        } else {
            // With length 2, time 1.9 and a step of 0.2, the time becomes 2.1 and is set back to
            // 2. Ended is reported just this once, since later calls return Playing at the top.
            m_time = m_rate >= 0 ? std::max(length, 0.0f) : 0.0f;
            m_stopped = true;
            step = Step::Ended;
        }
    }
    // The pack is applied before the latching, so that the bindings take values of this step and
    // not of the one before.
    if (m_pack)
        m_pack->ApplyAt(m_time);
    for (auto& binding : m_bindings)
        if (!binding->IsHold())
            binding->Latch();
    return step;
}

// --- mixer ---

void TVClipMixer::Add(std::unique_ptr<TVClipPlayer> player, float fadeDuration)
{
    // Refused before the timer is added, or the two lists would no longer match.
    if (!player)
        return;
    m_timers.emplace_back(fadeDuration);
    m_players.push_back(std::move(player));
}

void TVClipMixer::Clear()
{
    m_steps.clear();
    m_players.clear();
    m_timers.clear();
}

TVBlendTarget* TVClipMixer::FindTarget(std::string_view name) const
{
    for (TVBlendTarget* target : m_targets)
        if (target->BlendTargetName() == name)
            return target;
    return nullptr;
}

bool TVClipMixer::HoldsPlayer(const TVClipPlayer* player) const
{
    return std::any_of(m_players.begin(), m_players.end(), [&](const auto& p) { return p.get() == player; });
}

std::span<const TVClipMixer::ClipStep> TVClipMixer::Advance(float dt)
{
    m_steps.clear();
    // If timer 1 of three completes, entry 0 is erased and entries 1 and 2 stay. The loop must
    // stop there, because its index no longer fits the shortened lists.
    for (std::size_t i = m_timers.size(); i-- > 0;) {
        if (m_timers[i].Advance(dt)) {
            // The newer clip has faded in completely: the older ones no longer
            // show and leave with their bindings.
            const auto older = static_cast<std::ptrdiff_t>(i);
            m_players.erase(m_players.begin(), m_players.begin() + older);
            m_timers.erase(m_timers.begin(), m_timers.begin() + older);
            break;
        }
    }
    for (const auto& player : m_players) {
        const TVClipPlayer::Step step = player->Advance(dt);
        if (step != TVClipPlayer::Step::Playing)
            m_steps.push_back({player.get(), step});
    }
    for (TVBlendTarget* target : m_targets)
        target->BlendClips(m_timers);
    return m_steps;
}

}  // namespace vt
