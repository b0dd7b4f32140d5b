/*
 * Loads a sound's record, starts and stops the emitters that play it, and works out the volume,
 * fades and repeat limit from its settings. Load fills the defaults and the per-node blocks;
 * SelectNodeSettings picks one of them and ApplyNodeSettings acts on its play mode, so the
 * selection has to come first. Play and Restart need a bank entry from SetSample before they add
 * an emitter. Stop and Kill pass the request on to the emitters, which the list owns until a
 * removal, Detach or the destructor frees them.
 */
#include "sound/playback/sound.h"

#include <algorithm>

#include "core/clock/main_thread_queue.h"
#include "core/file/game_strings.h"
#include "sound/bank/sb0_bank.h"
#include "sound/playback/emitter.h"
#include "sound/playback/sound_context.h"

namespace vt::snd {
namespace {

// Seven presence bytes, two floats and the play mode.
constexpr std::uint64_t kSmallestSettingsBlock = 7 + 8 + 4;
// World, zone and node take 1 + 1 + 2 bytes ahead of the block, so the shortest node record is 4 +
// 19 = 23 bytes.
constexpr std::uint64_t kSmallestNodeSettings = 4 + kSmallestSettingsBlock;

// The fallback works field by field: a selected block with a volume but no fade-in gives its own
// volume and the default fade-in. The result is null when neither block has the value. The owner
// tells the caller which block was consulted last, and is set even when the result is null.
SoundValue* ValueOf(const TVSoundSettings* selected, const TVSoundSettings& defaults,
                    std::unique_ptr<SoundValue> TVSoundSettings::*field, const TVSoundSettings** owner = nullptr)
{
    if (selected != nullptr && (selected->*field)) {
        if (owner != nullptr)
            *owner = selected;
        return (selected->*field).get();
    }
    if (owner != nullptr)
        *owner = &defaults;
    return (defaults.*field).get();
}

}  // namespace

void ReadSoundSettings(TVStream& stream, SoundValueReader& values, TVSoundSettings& settings)
{
    // The order of these reads is the record's layout. The unused values are read too, because
    // skipping one would shift everything after it.
    settings.volume = values.ReadReference(stream);
    settings.fadeIn = values.ReadReference(stream);
    settings.unused1 = stream.ReadF32();
    settings.fadeOut = values.ReadReference(stream);
    settings.unused2 = stream.ReadF32();
    settings.unusedValue1 = values.ReadReference(stream);
    settings.repeatLimit = values.ReadReference(stream);
    settings.panning = values.ReadReference(stream);
    settings.unusedValue2 = values.ReadReference(stream);
    settings.playMode = stream.ReadU32();
}

Sound::Sound(TVSoundContext& context) : TVSoundObject(context.Events()), m_context(context), m_selected(&m_default)
{
}

Sound::~Sound()
{
    // The emitters first: their voices may still be known to the mixer's end
    // syncs and the queue, which must stop reaching them before the sound goes.
    while (!m_emitters.empty())
        m_emitters.pop_back();
    UnhookEvents();
}

void Sound::Load(TVStream& stream, SoundValueReader& values)
{
    SetName(ReadString(stream));
    m_soundId = stream.ReadU16();
    m_projectId = stream.ReadU16();
    ReadSoundSettings(stream, values, m_default);
    const std::uint32_t nodeCount = stream.ReadU32();
    m_type = stream.ReadU32();
    m_line = stream.ReadU32();
    // Checked before the reserve, so that a corrupt count cannot ask for a huge allocation: 1000
    // nodes need at least 23000 bytes left in the stream.
    stream.RequireRecords(nodeCount, kSmallestNodeSettings);
    m_nodeSettings.clear();
    m_nodeSettings.reserve(nodeCount);
    for (std::uint32_t i = 0; i < nodeCount; ++i) {
        auto settings = std::make_unique<TVSoundSettings>();
        settings->world = stream.ReadU8();
        settings->zone = stream.ReadU8();
        settings->node = stream.ReadU16();
        ReadSoundSettings(stream, values, *settings);
        m_nodeSettings.push_back(std::move(settings));
    }
    // The clear above freed the old node blocks, and the selection may have pointed at one of
    // them.
    m_selected = &m_default;
    m_currentPlayMode.store(m_default.playMode);
}

TVSoundEmitter& Sound::AddEmitter()
{
    m_emitters.push_back(std::make_unique<TVSoundEmitter>(*this, m_context));
    return *m_emitters.back();
}

void Sound::Play()
{
    if (!m_enabled || !m_context.Enabled() || m_entry == nullptr)
        return;
    if (IsEffectLine(m_line) && !m_context.SoundsOn() && CurrentPlayMode() != 0)
        return;
    if (IsMusicLine(m_line) && !m_context.MusicOn())
        return;
    // Emitters whose removal is already on its way do not count: a Play
    // right after a Stop that cut at once starts the sound again.
    const bool running = std::any_of(m_emitters.begin(), m_emitters.end(),
                                     [](const auto& emitter) { return !emitter->IsFinished(); });
    if (running) {
        if (m_line == 1)
            for (std::size_t i = 0; i < m_emitters.size(); ++i)
                m_emitters[i]->Reapply();
        return;
    }
    TVSoundEmitter& emitter = AddEmitter();
    // Set before the start, so that a level kept by an earlier FadeVolume holds from the emitter's
    // beginning.
    emitter.SetExtraLevelOnly(m_keptLevel);
    m_playing = true;
    emitter.Start();
}

// Unlike Play, this does not let a running emitter hold back the new one: the old ones are told to
// stop and a fresh one is added beside any that are still in the list.
void Sound::Restart()
{
    Stop();
    if (!m_enabled || !m_context.Enabled() || m_entry == nullptr)
        return;
    TVSoundEmitter& emitter = AddEmitter();
    emitter.SetExtraLevelOnly(m_keptLevel);
    m_playing = true;
    emitter.Start();
}

void Sound::Stop()
{
    m_playing = false;
    for (std::size_t i = 0; i < m_emitters.size(); ++i)
        m_emitters[i]->Stop();
}

void Sound::Kill()
{
    m_playing = false;
    for (std::size_t i = 0; i < m_emitters.size(); ++i)
        m_emitters[i]->Kill();
}

void Sound::Silence()
{
    const std::uint32_t mode = CurrentPlayMode();
    if (mode == 1 || mode == 2) {
        Stop();
        return;
    }
    // The emitters go on muted, and mode 0 in ApplyNodeSettings unmutes them.
    for (std::size_t i = 0; i < m_emitters.size(); ++i)
        m_emitters[i]->SetMute(true);
}

void Sound::Pause()
{
    if (!m_emitters.empty())
        m_emitters.front()->Pause();
}

void Sound::Resume()
{
    if (!m_emitters.empty())
        m_emitters.front()->Resume();
}

void Sound::FadeVolume(bool keep, float seconds, float decibels)
{
    // A kept level also reaches emitters made later: after a call with keep and -6, the next Play
    // starts at -6. Without keep, just the first emitter changes.
    if (keep)
        m_keptLevel = decibels;
    if (!m_emitters.empty())
        m_emitters.front()->SetExtraLevel(seconds, decibels);
}

void Sound::FadeOutEmitters(double seconds)
{
    for (std::size_t i = 0; i < m_emitters.size(); ++i)
        m_emitters[i]->FadeOut(seconds);
}

void Sound::SelectNodeSettings(const TVNodeLocation& node)
{
    m_selected = &m_default;
    // There is no break, so a later match replaces an earlier one. The selection points at the
    // block itself, not into the vector's storage.
    for (const auto& settings : m_nodeSettings)
        if (settings->Matches(node))
            m_selected = settings.get();
    m_currentPlayMode.store(m_selected->playMode);
}

bool Sound::HasNodeSettings(const TVNodeLocation& node) const
{
    return std::any_of(m_nodeSettings.begin(), m_nodeSettings.end(),
                       [&](const auto& settings) { return settings->Matches(node); });
}

void Sound::ApplyNodeSettings()
{
    // With the defaults selected nothing happens here, so a node without settings of its own
    // leaves the emitters untouched.
    if (m_context.LineSwitchedOff(m_line) || m_context.DiscMissing() || m_selected == &m_default)
        return;
    m_currentPlayMode.store(m_selected->playMode);
    switch (m_selected->playMode) {
    case 0:
        for (std::size_t i = 0; i < m_emitters.size(); ++i)
            m_emitters[i]->SetMute(false);
        break;
    case 1:
        // Play goes through its own checks again, so a disabled or unbound sound stays silent here
        // too.
        if (m_emitters.empty()) {
            Play();
        } else {
            for (std::size_t i = 0; i < m_emitters.size(); ++i)
                m_emitters[i]->Reapply();
        }
        break;
    case 2:
        Stop();
        break;
    default:
        break;
    }
}

void Sound::SetSample(SoundBankEntry* entry)
{
    // Binding null leaves the enabled flag alone; Play then stops at its entry check.
    m_entry = entry;
    // Bound again to a bank, the sound can play again.
    if (entry != nullptr)
        m_enabled = true;
}

void Sound::Detach()
{
    // Clearing the list destroys the emitters without waiting for their posted removals. A removal
    // that arrives later finds no match in RemoveEmitter and does nothing.
    Kill();
    m_emitters.clear();
    m_enabled = false;
    m_entry = nullptr;
}

void Sound::NotifyEnded()
{
    Listeners().Fire(this);
    // Read after the listeners have run, so a handler that a listener sets or clears already
    // counts.
    if (m_endHandler != nullptr)
        m_endHandler->OnSoundEnded(*this);
}

void Sound::RemoveEmitter(TVSoundEmitter& emitter)
{
    // Just the address is compared, so an emitter that is no longer in the list is not touched.
    auto found = std::find_if(m_emitters.begin(), m_emitters.end(),
                              [&](const auto& e) { return e.get() == &emitter; });
    if (found == m_emitters.end())
        return;
    // Taken out before the erase, so the emitter is destroyed at the end of the function, when the
    // list no longer holds it. The caller's reference is dead after that.
    std::unique_ptr<TVSoundEmitter> dying = std::move(*found);
    m_emitters.erase(found);
}

void Sound::FreeEmitter(TVSoundEmitter& emitter)
{
    emitter.Kill();
    RemoveEmitter(emitter);
}

float Sound::VolumeSetting() const
{
    const TVSoundSettings* owner = nullptr;
    SoundValue* volume = ValueOf(m_selected, m_default, &TVSoundSettings::volume, &owner);
    if (volume == nullptr)
        return 0;
    float level = static_cast<float>(volume->GetValue());
    // Panning comes from the block that gave the volume. With -4 and an attenuation of -2 in one
    // block the result is -6; if the selected block has panning but no volume, the default block
    // supplies both and the selected panning is ignored.
    if (owner->panning)
        level += owner->panning->Attenuation();
    return level;
}

double Sound::FadeInSetting() const
{
    SoundValue* value = ValueOf(m_selected, m_default, &TVSoundSettings::fadeIn);
    return value != nullptr ? value->GetValue() : 0.0;
}

double Sound::FadeOutSetting() const
{
    SoundValue* value = ValueOf(m_selected, m_default, &TVSoundSettings::fadeOut);
    return value != nullptr ? value->GetValue() : 0.0;
}

std::int32_t Sound::RepeatLimitSetting() const
{
    SoundValue* value = ValueOf(m_selected, m_default, &TVSoundSettings::repeatLimit);
    // 0 stands for a limit that neither block gives.
    return value != nullptr ? static_cast<std::int32_t>(CountOf(value->GetValue())) : 0;
}

}  // namespace vt::snd
