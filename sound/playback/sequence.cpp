/*
 * Plays groups of sounds in timed passes and repeats the whole as often as its loop count asks.
 * Loading takes the sounds before the families, which look them up by name. While playing, a
 * sound's end goes through Pick and ArmTimer, then by way of the timer or directly to Fire, which
 * plays the pending sound or finishes the family. When the last running family finishes, the
 * sequence starts them again or reports its end.
 */
#include "sound/playback/sequence.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/file/game_strings.h"
#include "core/log.h"
#include "sound/project/sound_file_header.h"

namespace vt::snd {
namespace {

// A record's 4 unused bytes and a class name's count at the least.
constexpr std::uint64_t kSmallestRecord = 8;
constexpr std::uint64_t kSmallestName = 4;

double ValueOr(SoundValue* value, double fallback)
{
    return value != nullptr ? value->GetValue() : fallback;
}

// Rounds to the nearest millisecond: 0.0006 s gives 1, while 0.0004 s gives 0 and so counts as no
// delay in ArmTimer.
std::int64_t Milliseconds(double seconds)
{
    const double ms = seconds * 1000.0;
    // Only NaN differs from itself; it would pass through the clamp and has no defined rounding.
    if (!(ms == ms))
        return 0;
    // The bound keeps huge or infinite values inside the range that llround can return.
    constexpr double kMost = 1.0e15;
    return std::llround(std::clamp(ms, -kMost, kMost));
}

}  // namespace

// --- Familly ------------------------------------------------------------------

Familly::Familly(TVSoundContext& context, Sequence& sequence)
    : TVEventTarget(&context.Events()), m_context(context), m_sequence(sequence)
{
}

Familly::~Familly()
{
    // The timer first: once it is joined, nothing posts for this family.
    m_timer.reset();
    // A sound named by several families reports to the one loaded last, so only a handler that
    // still points here is cleared. The sounds must still exist at this point.
    for (Sound* sound : m_sounds)
        if (sound->EndHandler() == this)
            sound->SetEndHandler(nullptr);
    UnhookEvents();
}

void Familly::Load(TVStream& stream, SoundValueReader& values)
{
    if (ReadString(stream) != "snd::Familly")
        return;
    m_name = ReadString(stream);
    const std::uint32_t count = stream.ReadU32();
    stream.RequireRecords(count, kSmallestName);
    // Names the sequence does not know are dropped; a name listed twice stays twice and counts
    // twice towards a pass.
    std::vector<Sound*> sounds;
    for (std::uint32_t i = 0; i < count; ++i)
        if (Sound* sound = m_sequence.FindSound(ReadString(stream)))
            sounds.push_back(sound);
    m_mode = stream.ReadU32();
    if (stream.ReadU8() != 0)
        ReadString(stream);
    m_levelValue = values.ReadReference(stream);
    m_repeatValue = values.ReadReference(stream);
    m_startDelay = values.ReadReference(stream);
    m_withinPass = values.ReadReference(stream);
    m_betweenPasses = values.ReadReference(stream);
    if (stream.ReadU32() > 0)
        TVLog::ErrorLine("Rules!");
    // Only a whole record takes its sounds' ends.
    m_sounds = std::move(sounds);
    for (Sound* sound : m_sounds)
        sound->SetEndHandler(this);
    m_mayRepeat = true;
}

// Outside Random mode a pick moves from m_remaining to m_played, and the lists swap once the first
// is empty. With A and B in order, the second pick leaves A, B as the next round. Random draws
// from the full list and leaves both lists alone.
Sound* Familly::Pick()
{
    if (m_sounds.empty())
        return nullptr;
    if (m_remaining.empty()) {
        m_remaining = m_sounds;
        m_played.clear();
    }
    Sound* pick = nullptr;
    switch (static_cast<Mode>(m_mode)) {
    case Mode::Random:
        pick = m_sounds[m_context.Random().Below(static_cast<std::uint32_t>(m_sounds.size()))];
        break;
    case Mode::RandomNoRepeat: {
        const std::size_t i = m_context.Random().Below(static_cast<std::uint32_t>(m_remaining.size()));
        pick = m_remaining[i];
        m_remaining.erase(m_remaining.begin() + static_cast<std::ptrdiff_t>(i));
        m_played.push_back(pick);
        break;
    }
    // An unknown mode number plays in order too.
    default:
        pick = m_remaining.front();
        m_remaining.erase(m_remaining.begin());
        m_played.push_back(pick);
        break;
    }
    if (m_remaining.empty())
        std::swap(m_remaining, m_played);
    // The next voice starts with this level, so a fade made since the previous pick still reaches
    // this sound.
    pick->SetKeptLevel(m_level + m_sequenceLevel);
    return pick;
}

void Familly::ArmTimer(double seconds, Sound* sound, bool play)
{
    m_pendingSound = sound;
    m_pendingPlay = play;
    if (!m_timer)
        return;
    const std::int64_t delay = Milliseconds(seconds);
    if (delay > 0) {
        m_timer->Arm(delay);
        return;
    }
    // Disarming also clears the fired flag, so a post already queued by an earlier arming does
    // nothing in OnTimer. Fire may free the timer, so it must not be used after that call.
    m_timer->Disarm();
    Fire();
}

void Familly::Start()
{
    if (m_sounds.empty())
        return;
    m_running = true;
    m_playedInPass = 0;
    // Sequence::Start resets this flag but a loop in OnFamilyEnded does not, so the level read
    // here holds for all loops of one start.
    if (!m_initialised) {
        m_passesLeft = CountOf(ValueOr(m_repeatValue.get(), 0));
        m_level = static_cast<float>(ValueOr(m_levelValue.get(), 0));
        m_initialised = true;
    }
    m_timer = m_context.MakeTimer(*this);
    // Each start begins a full round, whatever an earlier run left over.
    m_played.clear();
    m_remaining = m_sounds;
    Sound* pick = Pick();
    // The start delay alone ignores the sequence's rate.
    ArmTimer(ValueOr(m_startDelay.get(), 0), pick, m_running);
}

void Familly::OnSoundEnded(Sound&)
{
    // A stopped family takes no more ends: one that came in after the stop
    // would start its timer again.
    if (!m_running || !m_timer)
        return;
    ++m_playedInPass;
    if (m_sounds.empty())
        return;
    Sound* pick = Pick();
    const bool play = m_running;
    if (m_playedInPass >= m_sounds.size()) {
        m_playedInPass = 0;
        // The rate stretches the pause: 2 s at a rate of 1.5 lasts 3 s. It is also waited out
        // after the last pass, before the family finishes.
        const double delay = ValueOr(m_betweenPasses.get(), 0) * m_rate;
        // Tested before the count goes down, so m_passesLeft is the number of further passes: with
        // 2 left and three sounds, nine sounds play in all.
        const bool last = m_passesLeft == 0 || !m_mayRepeat;
        if (m_passesLeft != kEndless && m_passesLeft != 0)
            --m_passesLeft;
        if (last)
            ArmTimer(delay, nullptr, false);
        else
            ArmTimer(delay, pick, play);
    } else {
        ArmTimer(ValueOr(m_withinPass.get(), 0) * m_rate, pick, play);
    }
}

void Familly::OnTimer()
{
    // After a stop there is no timer, and after a new arming the flag is clear, so a late post is
    // ignored.
    if (m_timer && m_timer->TakeFired())
        Fire();
}

void Familly::Fire()
{
    // Taken out before Play, so that a pending sound set during that call is not wiped afterwards.
    Sound* sound = m_pendingSound;
    const bool play = m_pendingPlay;
    m_pendingSound = nullptr;
    if (sound != nullptr && play)
        sound->Play();
    else
        Finish();
}

void Familly::Finish()
{
    m_running = false;
    m_played.clear();
    m_remaining.clear();
    m_passesLeft = 0;
    m_pendingSound = nullptr;
    m_timer.reset();
    // This comes last because it may start this same family again, and clearing anything
    // afterwards would undo that start.
    m_sequence.OnFamilyEnded();
}

void Familly::Stop()
{
    // Cleared before the sounds are stopped, so that OnSoundEnded ignores any end they report. The
    // sequence is not told, so a stop never leads to a loop.
    m_running = false;
    m_played.clear();
    m_remaining.clear();
    m_passesLeft = 0;
    m_pendingSound = nullptr;
    m_timer.reset();
    for (Sound* sound : m_sounds)
        sound->Stop();
}

void Familly::FadeVolume(double seconds, float decibels)
{
    // Kept for later picks, which use the same sum: -10 from the sequence and a family level of -3
    // give -13.
    m_sequenceLevel = decibels;
    for (Sound* sound : m_sounds)
        sound->FadeVolume(true, static_cast<float>(seconds), decibels + m_level);
}

// --- Sequence -----------------------------------------------------------------

Sequence::Sequence(TVSoundContext& context) : TVBase(context.Events()), m_context(context) {}

Sequence::~Sequence()
{
    for (auto& sound : m_sounds)
        sound->SetEndHandler(nullptr);
    // A family's destructor still reads its sounds, so the sounds must outlive it.
    m_families.clear();
    m_sounds.clear();
}

bool Sequence::Load(TVStream& stream, SoundValueReader& values)
{
    try {
        if (ReadSoundFileHeader(stream) != kSoundFileVersion)
            return true;
        if (ReadString(stream) != "snd::Sequence")
            return true;
        SetName(ReadString(stream));
        m_levelValue = values.ReadReference(stream);
        m_loopCountValue = values.ReadReference(stream);
        m_rateValue = values.ReadReference(stream);
        const std::uint32_t soundCount = stream.ReadU32();
        stream.RequireRecords(soundCount, kSmallestRecord);
        for (std::uint32_t i = 0; i < soundCount; ++i) {
            stream.Skip(4);
            if (ReadString(stream) != "snd::Sound")
                continue;
            auto sound = std::make_unique<Sound>(m_context);
            sound->Load(stream, values);
            // The last sound loaded decides the project that CollectSounds compares with; without
            // sounds it stays 0.
            m_projectId = sound->ProjectId();
            m_sounds.push_back(std::move(sound));
        }
        const std::uint32_t familyCount = stream.ReadU32();
        stream.RequireRecords(familyCount, kSmallestRecord);
        for (std::uint32_t i = 0; i < familyCount; ++i) {
            stream.Skip(4);
            auto family = std::make_unique<Familly>(m_context, *this);
            family->Load(stream, values);
            // Added only once read in full, so a family whose record is cut short is discarded.
            m_families.push_back(std::move(family));
        }
        return true;
    } catch (const TVStreamError& e) {
        TVLog::ErrorLine("Error loading sound sequence " + stream.Name() + ": " + e.what());
        return false;
    }
}

void Sequence::Start()
{
    m_loopsLeft = CountOf(ValueOr(m_loopCountValue.get(), 0));
    m_level = static_cast<float>(ValueOr(m_levelValue.get(), 0));
    m_rate = static_cast<float>(ValueOr(m_rateValue.get(), 1));
    m_runningFamilies = 0;
    for (auto& family : m_families) {
        family->SetSequenceLevel(m_level);
        family->SetRate(m_rate);
        // A family without sounds never ends, so it does not count as
        // running: the sequence would wait for it for ever.
        if (family->Sounds().empty())
            continue;
        // Counted before its start, because OnFamilyEnded could not take off a family that was not
        // yet counted.
        ++m_runningFamilies;
        family->ResetInitialised();
        family->Start();
    }
    // Without a family that runs, nothing would ever end it.
    m_playing = m_runningFamilies > 0;
}

void Sequence::Stop()
{
    m_loopsLeft = 0;
    for (auto& family : m_families)
        family->Stop();
    m_playing = false;
}

void Sequence::FadeVolume(double seconds, float decibels)
{
    // The offset replaces the previous one and does not add up: at level -6, a fade to -4 sends
    // -10, and a later fade to 0 sends -6 again.
    m_fadeOffset = decibels;
    for (auto& family : m_families)
        family->FadeVolume(seconds, m_level + m_fadeOffset);
}

void Sequence::OnFamilyEnded()
{
    if (m_runningFamilies > 0)
        --m_runningFamilies;
    if (m_runningFamilies > 0)
        return;
    if (m_loopsLeft == 0) {
        // Cleared before the handler runs, so a start made by the handler is not undone.
        m_playing = false;
        if (SequenceEndHandler* handler = m_context.SequenceEnded())
            handler->OnSequenceEnded(*this);
        return;
    }
    // The count is of further rounds: 2 gives three in all, and kEndless is never lowered.
    if (m_loopsLeft != kEndless)
        --m_loopsLeft;
    for (auto& family : m_families) {
        if (family->Sounds().empty())
            continue;
        ++m_runningFamilies;
        family->Start();
    }
}

Sound* Sequence::FindSound(std::string_view name) const
{
    // The first match wins; the sequence keeps ownership of the sound.
    for (const auto& sound : m_sounds)
        if (sound->Name() == name)
            return sound.get();
    return nullptr;
}

void Sequence::CollectSounds(std::uint16_t soundId, std::uint16_t projectId, std::vector<Sound*>& out) const
{
    if (projectId != m_projectId)
        return;
    // Several sounds may share an id; matches are appended and what out already holds stays.
    for (const auto& sound : m_sounds)
        if (sound->SoundId() == soundId)
            out.push_back(sound.get());
}

}  // namespace vt::snd
