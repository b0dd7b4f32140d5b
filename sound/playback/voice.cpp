/*
 * Keeps a voice's chain of play cursors and its stop and ramp state, and lets another voice take
 * both over. TakeHandover empties the old voice and the handover constructor continues from there.
 * Chain changes and ramp ends run under the sound lock.
 */
#include "sound/playback/voice.h"

#include "sound/playback/emitter.h"
#include "sound/playback/sound_context.h"

namespace vt {

TVSoundVoice::TVSoundVoice(TVSoundEmitter& emitter, SoundBankEntry& entry, TVSoundContext& context,
                           std::unique_ptr<PlayCursor> root)
    : m_emitter(emitter), m_entry(entry), m_context(context), m_root(std::move(root))
{
}

TVSoundVoice::TVSoundVoice(TVSoundEmitter& emitter, SoundBankEntry& entry, TVSoundContext& context,
                           VoiceHandover handover)
    : m_emitter(emitter),
      m_entry(entry),
      m_context(context),
      m_root(std::move(handover.root)),
      m_stopping(handover.stopping),
      m_stopRequested(handover.stopRequested),
      m_rampRunning(handover.rampRunning),
      m_level(handover.level)
{
}

TVSoundVoice::~TVSoundVoice()
{
    // The root is null after a handover, and the cursors then belong to the new voice.
    if (m_root)
        m_entry.FreeCursor(std::move(m_root));
}

void TVSoundVoice::OnRampEnd()
{
    audio::SoundLockGuard lock(m_context.Lock());
    // Remembered before it is cleared, so a second call cannot report the same end twice. The end
    // of a ramp without a stop, such as a fade-in, reports nothing.
    const bool wasRunning = m_rampRunning;
    m_rampRunning = false;
    if (m_stopping && wasRunning)
        m_emitter.Finished(m_stopRequested);
}

bool TVSoundVoice::Stop() { return StopWithFade(m_emitter.FadeOutTime()); }

void TVSoundVoice::RewindLastSample()
{
    audio::SoundLockGuard lock(m_context.Lock());
    if (PlayCursor* deepest = WalkChain().deepest)
        deepest->pick = -1;
    ChainChanged();
}

void TVSoundVoice::RewindLoopingSample()
{
    audio::SoundLockGuard lock(m_context.Lock());
    PlayCursor* deepest = WalkChain().deepest;
    if (deepest != nullptr && deepest->repeat) {
        deepest->pick = -1;
        ChainChanged();
    }
}

VoiceEndReport TVSoundVoice::ChainState::Report() const
{
    if (repeating && allLast)
        return VoiceEndReport::RepeatingAtLast;
    return repeating ? VoiceEndReport::Repeating : VoiceEndReport::Ended;
}

// Starts below the root, whose own flags do not count. Cursors with repeat and atLast of (true,
// true) and (false, false) give repeating true and allLast false, which Report turns into
// Repeating.
TVSoundVoice::ChainState TVSoundVoice::WalkChain() const
{
    ChainState state;
    if (!m_root)
        return state;
    for (PlayCursor* c = m_root->child.get(); c != nullptr; c = c->child.get()) {
        state.repeating = state.repeating || c->repeat;
        state.allLast = state.allLast && c->atLast;
        state.deepest = c;
    }
    return state;
}

VoiceHandover TVSoundVoice::TakeHandover()
{
    // The values fill the handover by position, so their order must follow its definition.
    return {std::move(m_root), m_level, m_stopping, m_stopRequested, m_rampRunning};
}

}  // namespace vt
