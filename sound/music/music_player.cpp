/*
 * Loads the music table, picks an entry and step for a node, and runs the step's sequences one
 * after another. Load resolves paths to variable cells and sequences; Select finds the first step
 * whose condition holds and hands its first sequence to SetSequence, and OnSequenceEnded carries
 * on from there. Update must be called regularly, as it alone turns the play limit into a pause
 * and the pause back into play. The methods share m_steps, a pointer into m_entries, and
 * m_position, the index of the reference in use. For both m_deadline and m_silenceUntil, 0 means
 * that the timer is off.
 */
#include "sound/music/music_player.h"

#include "core/file/game_strings.h"
#include "core/log.h"
#include "core/object/scene.h"
#include "core/object/state_variable.h"
#include "core/object/value.h"
#include "sound/playback/sequence.h"
#include "sound/sound_manager.h"

namespace vt {
namespace {

// The least bytes a record can take, with empty strings and no children: an entry is four u32, a
// step an empty string's count, two u8 and a u32, a reference two empty strings' counts. They must
// not exceed the real minimum, or valid tables would be refused.
constexpr std::uint64_t kSmallestEntry = 16;
constexpr std::uint64_t kSmallestStep = 4 + 1 + 1 + 4;
constexpr std::uint64_t kSmallestReference = 8;
constexpr std::string_view kGameStatePrefix = "global.state.game.";
// The restored level and its time when the same music is asked for again.
constexpr double kRestoreSeconds = 2.0;
constexpr std::uint32_t kSameChoiceFadeMs = 2000;

}  // namespace

std::optional<TVMusicTable> ReadMusicTable(TVStream& stream)
{
    try {
        TVMusicTable table;
        stream.Skip(6 * 4);
        table.playingVariable = ReadString(stream);
        table.secondVariable = ReadString(stream);
        const std::uint32_t entries = stream.ReadU32();
        // Each count is checked before its reserve, here and in the two inner loops, so that a
        // broken count cannot ask for memory that the stream's data could never fill.
        stream.RequireRecords(entries, kSmallestEntry);
        table.entries.reserve(entries);
        for (std::uint32_t e = 0; e < entries; ++e) {
            TVMusicTable::Entry entry;
            entry.world = stream.ReadU32();
            entry.zone = stream.ReadU32();
            entry.node = stream.ReadU32();
            const std::uint32_t steps = stream.ReadU32();
            stream.RequireRecords(steps, kSmallestStep);
            entry.steps.reserve(steps);
            for (std::uint32_t s = 0; s < steps; ++s) {
                TVMusicTable::Step step;
                step.condition = ReadString(stream);
                step.expected = stream.ReadU8();
                step.set = stream.ReadU8();
                const std::uint32_t references = stream.ReadU32();
                stream.RequireRecords(references, kSmallestReference);
                step.references.reserve(references);
                for (std::uint32_t r = 0; r < references; ++r) {
                    TVMusicTable::Reference reference;
                    reference.label = ReadString(stream);
                    reference.path = ReadString(stream);
                    step.references.push_back(std::move(reference));
                }
                entry.steps.push_back(std::move(step));
            }
            table.entries.push_back(std::move(entry));
        }
        return table;
    } catch (const TVStreamError& e) {
        TVLog::ErrorLine(std::string("Error loading music table: ") + e.what());
        return std::nullopt;
    }
}

void TVLiveMusicState::SetNumber(std::string_view, TVValue* cell, std::uint32_t value)
{
    if (cell != nullptr)
        cell->SetU32(value);
}

void TVLiveMusicState::SetText(std::string_view, TVValue* cell, std::string_view value)
{
    if (cell != nullptr)
        cell->SetString(value);
}

TVVariableResolver SceneVariableResolver(const TVScene& scene)
{
    // The scene is captured by reference and must outlive the resolver. A path that leads to an
    // object of another type gives null, just as one that leads nowhere.
    return [&scene](std::string_view path) -> TVValue* {
        auto* variable = dynamic_cast<TVStateVariable*>(scene.ResolvePath(path));
        return variable != nullptr ? variable->Value() : nullptr;
    };
}

// A sink passed in is kept by reference, so it must outlive the player; without one the reference
// binds to the player's own m_liveState.
TVMusicPlayer::TVMusicPlayer(TVSoundManager& manager, TVVariableResolver resolver, TVMusicStateSink* sink)
    : m_manager(manager), m_resolve(std::move(resolver)), m_sink(sink != nullptr ? *sink : m_liveState)
{
    m_manager.Context().SetSequenceEnded(this);
}

TVMusicPlayer::~TVMusicPlayer()
{
    Clear();
    // The context holds one end handler; if another has taken the place since, it stays
    // registered.
    if (m_manager.Context().SequenceEnded() == this)
        m_manager.Context().SetSequenceEnded(nullptr);
}

void TVMusicPlayer::Clear()
{
    Stop();
    // Stop reaches just m_current; the loop also stops the other sequences the table has resolved.
    for (Entry& entry : m_entries)
        for (Step& step : entry.steps)
            for (Reference& reference : step.references)
                if (reference.sequence != nullptr)
                    reference.sequence->Stop();
    m_entries.clear();
    // m_steps points into the entries just freed. The indices go back to kNone, so that Select
    // does not take a choice from the next table for the one already playing.
    m_steps = nullptr;
    m_playingPath.clear();
    m_playingVariable = nullptr;
    m_secondVariable = nullptr;
    m_silenceUntil = 0;
    m_deadline = 0;
    m_paused = false;
    m_entryIndex = kNone;
    m_stepIndex = kNone;
    m_position = kNone;
}

bool TVMusicPlayer::Load(TVStream& stream)
{
    // Clearing comes first, so a table that fails to read leaves the player empty rather than with
    // the old music.
    Clear();
    std::optional<TVMusicTable> table = ReadMusicTable(stream);
    if (!table)
        return false;
    auto resolve = [this](const std::string& path) -> TVValue* {
        // The cells found here are kept as plain pointers until the next Clear, so the variables
        // must live as long. An empty path gives null without asking the resolver.
        return path.empty() || !m_resolve ? nullptr : m_resolve(path);
    };
    m_playingPath = table->playingVariable;
    m_playingVariable = resolve(table->playingVariable);
    m_secondVariable = resolve(table->secondVariable);
    m_entries.reserve(table->entries.size());
    for (TVMusicTable::Entry& source : table->entries) {
        Entry entry{source.world, source.zone, source.node, {}};
        entry.steps.reserve(source.steps.size());
        for (TVMusicTable::Step& sourceStep : source.steps) {
            Step step;
            step.conditionPath = std::move(sourceStep.condition);
            step.condition = resolve(step.conditionPath);
            step.expected = sourceStep.expected;
            step.set = sourceStep.set;
            for (TVMusicTable::Reference& reference : sourceStep.references) {
                // The lookup has to come before the next statement, which moves the path away.
                snd::Sequence* sequence = m_manager.FindSequence(reference.path);
                step.references.push_back({std::move(reference.label), std::move(reference.path), sequence});
            }
            entry.steps.push_back(std::move(step));
        }
        m_entries.push_back(std::move(entry));
    }
    return true;
}

double TVMusicPlayer::Now() const { return m_manager.Context().Clock().RealTime(); }

std::optional<std::size_t> TVMusicPlayer::FindEntry(const TVNodeLocation& node) const
{
    // Three passes, from the closest match to the widest: for world 1, zone 2, node 3 an entry {1,
    // 2, 3} wins over {1, 2, 0}, and that over {1, 0, 0}, wherever they stand in the table. Among
    // equal entries the first wins.
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].world == node.world && m_entries[i].zone == node.zone && m_entries[i].node == node.node)
            return i;
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].world == node.world && m_entries[i].zone == node.zone && m_entries[i].node == 0)
            return i;
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].world == node.world && m_entries[i].zone == 0 && m_entries[i].node == 0)
            return i;
    return std::nullopt;
}

bool TVMusicPlayer::Holds(const Step& step)
{
    // A null condition comes from an empty path or from a variable that was not found; either way
    // the step holds unconditionally.
    return step.condition == nullptr || step.condition->GetU8() == step.expected;
}

std::optional<std::size_t> TVMusicPlayer::FindStep(const Entry& entry) const
{
    // Table order is priority: a step without a condition hides all steps after it.
    for (std::size_t i = 0; i < entry.steps.size(); ++i)
        if (Holds(entry.steps[i]))
            return i;
    return std::nullopt;
}

snd::Sequence* TVMusicPlayer::SequenceAt(std::uint32_t position)
{
    if (m_steps == nullptr || position >= m_steps->size())
        return nullptr;
    Reference& reference = (*m_steps)[position];
    // Sequences may be registered after the table was read.
    if (reference.sequence == nullptr)
        reference.sequence = m_manager.FindSequence(reference.path);
    return reference.sequence;
}

void TVMusicPlayer::WriteNumber(std::string_view name, std::uint32_t value)
{
    const std::string path = std::string(kGameStatePrefix) + std::string(name);
    // The cell is looked up anew for each write, and the sink gets the path even when there is no
    // cell.
    m_sink.SetNumber(path, m_resolve ? m_resolve(path) : nullptr, value);
}

void TVMusicPlayer::WriteText(std::string_view name, std::string_view value)
{
    const std::string path = std::string(kGameStatePrefix) + std::string(name);
    m_sink.SetText(path, m_resolve ? m_resolve(path) : nullptr, value);
}

std::string TVMusicPlayer::PlayingText() const
{
    return m_playingVariable != nullptr ? m_playingVariable->GetString() : std::string();
}

bool TVMusicPlayer::SelectMusic()
{
    Select(m_manager.CurrentNode());
    return false;
}

void TVMusicPlayer::SelectMusicFor(const TVNodeLocation& node) { Select(node); }

bool TVMusicPlayer::HasMusicFor(const TVNodeLocation& node)
{
    const std::optional<std::size_t> entry = FindEntry(node);
    // Tests the conditions as they stand now and changes nothing, unlike Select.
    return entry && FindStep(m_entries[*entry]).has_value();
}

void TVMusicPlayer::Select(const TVNodeLocation& node)
{
    const std::optional<std::size_t> entryIndex = FindEntry(node);
    const std::optional<std::size_t> stepIndex =
        entryIndex ? FindStep(m_entries[*entryIndex]) : std::optional<std::size_t>();
    // The search does not go back to a wider entry when the chosen one has no step that holds.
    // Instead the sequence named by the playing variable is used; if none is found, the music
    // stops.
    if (!stepIndex) {
        SetSequence(m_manager.FindSequence(PlayingText()));
        return;
    }
    Step& step = m_entries[*entryIndex].steps[*stepIndex];
    // Done even when the choice turns out unchanged. The value can steer the next selection: with
    // expected 0 and set 1, the step holds once and the next call passes on to a later step.
    if (step.condition != nullptr)
        m_sink.SetNumber(step.conditionPath, step.condition, step.set);
    if (*entryIndex == m_entryIndex && *stepIndex == m_stepIndex) {
        // The same choice plays on from its position; only its level returns to 0 dB over 2 s, in
        // case it had been faded.
        if (m_steps != nullptr)
            FadeOut(kSameChoiceFadeMs, 0);
        return;
    }
    m_position = 0;
    m_entryIndex = static_cast<std::uint32_t>(*entryIndex);
    m_stepIndex = static_cast<std::uint32_t>(*stepIndex);
    WriteNumber("sequenceNode", m_entryIndex);
    WriteNumber("sequenceVar", m_stepIndex);
    WriteNumber("sequencePos", 0);
    if (&step.references == m_steps)
        return;
    m_position = 0;
    WriteNumber("sequencePos", 0);
    m_steps = &step.references;
    // A step without references means silence. Position 0 is then already past the end, so Update
    // and OnSequenceEnded do nothing.
    if (m_steps->empty()) {
        SetSequence(nullptr);
        return;
    }
    WriteText("sequencePlaying", (*m_steps)[0].path);
    WriteText("sequenceFamilly", (*m_steps)[0].label);
    SetSequence(SequenceAt(0));
}

void TVMusicPlayer::SetSequence(snd::Sequence* sequence)
{
    // Asking for the sequence already in use must not restart it, so only its level is restored.
    if (sequence != nullptr && sequence == m_current) {
        sequence->FadeVolume(kRestoreSeconds, 0);
        return;
    }
    if (m_current != nullptr)
        m_current->Stop();
    m_current = sequence;
    if (sequence == nullptr) {
        m_playing = false;
        return;
    }
    // Single-family sequences have no play limit and also end a pause under way. For others a
    // running deadline is kept, so a change of music does not extend it: with play begun at 100 s
    // the limit stays at 1000 s, even if the sequence changes at 600 s.
    if (sequence->HasSingleFamily()) {
        m_deadline = 0;
        m_silenceUntil = 0;
    } else if (m_deadline == 0) {
        m_deadline = Now() + kPlaySeconds;
    }
    // During the pause the new music waits for the pause's end.
    if (m_silenceUntil == 0) {
        m_playing = true;
        m_paused = false;
        // With music switched off the player still counts as playing, and its timers go on.
        if (m_manager.Context().MusicOn())
            sequence->Start();
    }
}

void TVMusicPlayer::FadeOut(std::uint32_t milliseconds, float decibels)
{
    if (m_current != nullptr)
        m_current->FadeVolume(milliseconds / 1000.0, decibels);
}

void TVMusicPlayer::Start()
{
    // Plays the sequence at m_position from a fresh 900 s limit and drops any pending pause. When
    // there is no sequence there, the state stays as it was.
    snd::Sequence* sequence = m_steps != nullptr ? SequenceAt(m_position) : nullptr;
    if (sequence == nullptr)
        return;
    m_current = sequence;
    m_deadline = sequence->HasSingleFamily() ? 0 : Now() + kPlaySeconds;
    m_silenceUntil = 0;
    sequence->Start();
    m_paused = false;
    m_playing = true;
}

void TVMusicPlayer::Stop()
{
    if (m_current != nullptr)
        m_current->Stop();
    // m_steps and m_position are kept, which lets Start take up the same place after a pause.
    m_current = nullptr;
    m_playing = false;
}

void TVMusicPlayer::Update()
{
    // m_paused has to count here as well, since Stop clears m_playing and the pause could
    // otherwise never end.
    if (m_steps == nullptr || m_position >= m_steps->size() || (!m_playing && !m_paused))
        return;
    snd::Sequence* sequence = SequenceAt(m_position);
    if (sequence == nullptr || sequence->HasSingleFamily())
        return;
    const double now = Now();
    // Play that begins at 0 s stops at 900 s, is silent until 960 s and then gets a new deadline
    // of 1860 s. Each time is reckoned from the Update that notices it, so late calls shift the
    // later ones.
    if (m_silenceUntil != 0) {
        if (now >= m_silenceUntil) {
            m_silenceUntil = 0;
            m_deadline = now + kPlaySeconds;
            Start();
            m_paused = false;
        }
    } else if (m_deadline != 0 && now >= m_deadline) {
        m_deadline = 0;
        m_silenceUntil = now + kSilenceSeconds;
        Stop();
        m_paused = true;
    }
}

void TVMusicPlayer::OnSequenceEnded(snd::Sequence&)
{
    if (m_steps == nullptr || m_position >= m_steps->size())
        return;
    // The handler hears of other sequences too; while the one at this position is playing, the end
    // was not its own.
    if (snd::Sequence* atPosition = SequenceAt(m_position); atPosition != nullptr && atPosition->IsPlaying())
        return;
    ++m_position;
    WriteNumber("sequencePos", m_position);
    // The chain goes on only while the playing variable still names the current sequence. If
    // something else has been written there, the position has advanced but nothing new is started.
    if (m_current == nullptr || "shared.sound.sequence." + m_current->Name() != PlayingText())
        return;
    // After the last reference the position equals the count, for example 2 of 2, which also keeps
    // later calls from advancing further.
    if (m_position >= m_steps->size()) {
        WriteText("sequencePlaying", "");
        WriteText("sequenceFamilly", "");
        return;
    }
    WriteText("sequencePlaying", (*m_steps)[m_position].path);
    WriteText("sequenceFamilly", (*m_steps)[m_position].label);
    // The deadline carries over from one limited sequence to the next, so the 900 s cover the
    // chain and not each part.
    SetSequence(SequenceAt(m_position));
}

}  // namespace vt
