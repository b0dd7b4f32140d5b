#pragma once
// The result of the personality test in the Hall of Spirits, as the "Test
// results" dialog shows and edits it: the assigned guide and the six lines of
// the player's palm. The dialog's lists are entry indices: the guide's "---",
// "Air", "Water", "Fire" stand for -1 to 2 in the game, the lines' "None" to
// "Complete" for 1 to 5; -1 is a list with no entry.

#include <array>
#include <cstdint>

#include "app/model/state_rules/state_tab_model.h"

namespace vt {

// The lines in the order the dialog lists them.
enum class TVPersonalityLine : std::uint8_t { Head, Fate, Life, Offspring, Heart, Health };
inline constexpr std::size_t kPersonalityLineCount = 6;
inline constexpr int kPersonalityGuideEntries = 4;
inline constexpr int kPersonalityLineEntries = 5;

// Where the game keeps the result: the guide (s8), whether the test was done,
// and the lines (u8) by TVPersonalityLine.
inline constexpr TVStateSlot kPersonalityGuideSlot = StateSlot("personality_test", "player_personality_var");
inline constexpr TVStateSlot kPersonalityDoneSlot = StateSlot("personality_test", "player_personality_testDone");
inline constexpr std::array<TVStateSlot, kPersonalityLineCount> kPersonalityLineSlots{
    StateSlot("personality_test", "player_personality_HeadLine"),
    StateSlot("personality_test", "player_personality_FateLine"),
    StateSlot("personality_test", "player_personality_LifeLine"),
    StateSlot("personality_test", "player_personality_OffspringLine"),
    StateSlot("personality_test", "player_personality_HeartLine"),
    StateSlot("personality_test", "player_personality_HealthLine"),
};

struct TVPersonalityEntries {
    int guide = 0;
    std::array<int, kPersonalityLineCount> lines{};  // by TVPersonalityLine
    bool linesEnabled = false;
    friend bool operator==(const TVPersonalityEntries&, const TVPersonalityEntries&) = default;
};

// What the dialog shows for the loaded game. A test not done shows "---" and
// every line "None", disabled, whatever the lines hold. A stored value that
// no entry stands for shows no entry (logged, unless it is the 0 of a line
// never drawn).
TVPersonalityEntries PersonalityShownEntries(const TVStateTabContext& c);

// The guide of entry 0 to 3, with both done flags; other entries write
// nothing.
void PersonalitySetGuide(TVStateTabContext& c, int guideIndex);
// The line of entry 0 to 4; no entry (-1) writes 0.
void PersonalitySetLine(TVStateTabContext& c, TVPersonalityLine line, int lineIndex);

// The OK of the dialog: writes only what the user changed from `opened`, so
// a stored value no entry stands for is kept unless its list was changed.
// The guide first; then, unless the guide is "---", the lines in the order
// fate, head, life, offspring, health, heart. A test assigned only now writes
// every line as the dialog shows it.
void PersonalityApplyChoice(TVStateTabContext& c, const TVPersonalityEntries& opened,
                            const TVPersonalityEntries& chosen);

}  // namespace vt
