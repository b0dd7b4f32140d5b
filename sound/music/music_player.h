#pragma once
// TVMusicPlayer chooses and plays the music sequence for the current node
// from the table in "/common/music.bin", records its choice in the game's
// music state variables, moves to the next sequence of a step when one ends,
// and gives long-running music a pause: after 900 s of play it stops for
// 60 s and starts again.
//
// music.bin: six unused u32; the path of the playing-sequence variable; a
// second variable's path (unused); u32 entry count; entries {u32 world, u32
// zone, u32 node (0: any), u32 step count, steps {condition variable path,
// u8 expected, u8 value to set, u32 reference count, references {label,
// sequence path}}}. Strings are u32-counted.
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/file/stream.h"
#include "core/services/sound_services.h"
#include "sound/playback/sound_context.h"

namespace vt {

class TVScene;
class TVSoundManager;
class TVValue;

namespace snd {
class Sequence;
}

inline constexpr std::string_view kMusicTablePath = "/common/music.bin";

// The table as the file holds it.
struct TVMusicTable {
    struct Reference {
        std::string label;
        std::string path;
    };
    struct Step {
        std::string condition;
        std::uint8_t expected = 0;
        std::uint8_t set = 0;
        std::vector<Reference> references;
    };
    struct Entry {
        std::uint32_t world = 0;
        std::uint32_t zone = 0;
        std::uint32_t node = 0;
        std::vector<Step> steps;
    };
    std::string playingVariable;
    std::string secondVariable;
    std::vector<Entry> entries;
};

// Counts are bounded by the item; a table that does not fit is logged and
// gives nullopt.
std::optional<TVMusicTable> ReadMusicTable(TVStream& stream);

// Where the music state goes: the current savegame's variable of that path,
// applied to the live game. `cell` is the live variable's value cell, null
// when there is none.
class TVMusicStateSink {
public:
    virtual ~TVMusicStateSink() = default;
    virtual void SetNumber(std::string_view path, TVValue* cell, std::uint32_t value) = 0;
    virtual void SetText(std::string_view path, TVValue* cell, std::string_view value) = 0;
};

// Without a savegame: the live cells alone.
class TVLiveMusicState final : public TVMusicStateSink {
public:
    void SetNumber(std::string_view path, TVValue* cell, std::uint32_t value) override;
    void SetText(std::string_view path, TVValue* cell, std::string_view value) override;
};

// The live game-state variable's cell at a path; null when none.
using TVVariableResolver = std::function<TVValue*(std::string_view path)>;
// The scene's resolver, keeping the cell of the TVStateVariable it finds.
TVVariableResolver SceneVariableResolver(const TVScene& scene);

class TVMusicPlayer final : public SequenceEndHandler {
public:
    static constexpr std::uint32_t kNone = 99999;
    static constexpr double kPlaySeconds = 900;
    static constexpr double kSilenceSeconds = 60;

    // Becomes the end handler of every sequence. `sink` null: the live cells.
    TVMusicPlayer(TVSoundManager& manager, TVVariableResolver resolver, TVMusicStateSink* sink = nullptr);
    ~TVMusicPlayer() override;
    TVMusicPlayer(const TVMusicPlayer&) = delete;
    TVMusicPlayer& operator=(const TVMusicPlayer&) = delete;

    // Edition switch: stops, frees the entries and forgets both variables.
    void Clear();
    // Reads music.bin at the stream's position; false (and an empty table)
    // when it cannot be read.
    bool Load(TVStream& stream);

    // The music for the current node. Always false.
    bool SelectMusic();
    bool HasMusicFor(const TVNodeLocation& node);
    void SelectMusicFor(const TVNodeLocation& node);
    // The current sequence's level moves to `decibels` over ms / 1000 s.
    void FadeOut(std::uint32_t milliseconds, float decibels = 0);
    void Start();
    void Stop();
    void Update();
    void OnSequenceEnded(snd::Sequence& sequence) override;

    snd::Sequence* Current() const { return m_current; }
    bool Playing() const { return m_playing; }
    bool PausedForSilence() const { return m_paused; }
    double SilenceUntil() const { return m_silenceUntil; }
    double Deadline() const { return m_deadline; }
    std::uint32_t CurrentEntry() const { return m_entryIndex; }
    std::uint32_t CurrentStep() const { return m_stepIndex; }
    std::uint32_t Position() const { return m_position; }
    std::size_t EntryCount() const { return m_entries.size(); }
    // The table's two variables as resolved when it was read.
    TVValue* PlayingVariable() const { return m_playingVariable; }
    TVValue* SecondVariable() const { return m_secondVariable; }

private:
    struct Reference {
        std::string label;
        std::string path;
        snd::Sequence* sequence = nullptr;
    };
    struct Step {
        std::string conditionPath;
        TVValue* condition = nullptr;
        std::uint8_t expected = 0;
        std::uint8_t set = 0;
        std::vector<Reference> references;
    };
    struct Entry {
        std::uint32_t world = 0;
        std::uint32_t zone = 0;
        std::uint32_t node = 0;
        std::vector<Step> steps;
    };

    std::optional<std::size_t> FindEntry(const TVNodeLocation& node) const;
    static bool Holds(const Step& step);
    std::optional<std::size_t> FindStep(const Entry& entry) const;
    void Select(const TVNodeLocation& node);
    void SetSequence(snd::Sequence* sequence);
    snd::Sequence* SequenceAt(std::uint32_t position);
    void WriteNumber(std::string_view name, std::uint32_t value);
    void WriteText(std::string_view name, std::string_view value);
    std::string PlayingText() const;
    double Now() const;

    TVSoundManager& m_manager;
    TVVariableResolver m_resolve;
    TVLiveMusicState m_liveState;
    TVMusicStateSink& m_sink;
    std::string m_playingPath;
    TVValue* m_playingVariable = nullptr;
    TVValue* m_secondVariable = nullptr;
    std::vector<Entry> m_entries;
    std::vector<Reference>* m_steps = nullptr;
    bool m_playing = false;
    double m_silenceUntil = 0;
    double m_deadline = 0;
    bool m_paused = false;
    snd::Sequence* m_current = nullptr;
    std::uint32_t m_entryIndex = kNone;
    std::uint32_t m_stepIndex = kNone;
    std::uint32_t m_position = kNone;
};

}  // namespace vt
