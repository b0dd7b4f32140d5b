#include "app/model/state_rules/vudurir_personality.h"

#include <string>

#include "core/log.h"

namespace vt {

namespace {

constexpr TVStateSlot kSoundDone = StateSlot("sound", "personality_done");
constexpr std::array<TVPersonalityLine, kPersonalityLineCount> kWriteOrder{
    TVPersonalityLine::Fate,      TVPersonalityLine::Head,   TVPersonalityLine::Life,
    TVPersonalityLine::Offspring, TVPersonalityLine::Health, TVPersonalityLine::Heart,
};

void LogKept(TVStateSlot slot, long long value)
{
    TVLog::WarningLine("The game's global.state." + StateSlotFullName(slot) + " holds " + std::to_string(value) +
                       ", which no entry stands for; it is shown as no entry and kept.");
}

std::size_t LineNumber(TVPersonalityLine line)
{
    return static_cast<std::size_t>(line);
}

}  // namespace

TVPersonalityEntries PersonalityShownEntries(const TVStateTabContext& c)
{
    TVPersonalityEntries shown;
    if (!c.GetBool(kPersonalityDoneSlot))
        return shown;
    shown.linesEnabled = true;
    const int guide = c.Slots().GetS8(kPersonalityGuideSlot) + 1;
    shown.guide = guide >= 0 && guide < kPersonalityGuideEntries ? guide : -1;
    if (shown.guide < 0)
        LogKept(kPersonalityGuideSlot, guide - 1);
    for (std::size_t i = 0; i < kPersonalityLineSlots.size(); ++i) {
        const int stored = c.GetU8(kPersonalityLineSlots[i]);
        // A line never drawn holds 0, which shows no entry and is no fault.
        shown.lines[i] = stored >= 1 && stored <= kPersonalityLineEntries ? stored - 1 : -1;
        if (stored > kPersonalityLineEntries)
            LogKept(kPersonalityLineSlots[i], stored);
    }
    return shown;
}

void PersonalitySetGuide(TVStateTabContext& c, int guideIndex)
{
    if (guideIndex < 0 || guideIndex >= kPersonalityGuideEntries)
        return;
    const bool assigned = guideIndex > 0;
    c.Slots().SetS8(kPersonalityGuideSlot, static_cast<std::int8_t>(guideIndex - 1));
    c.WriteBool(kPersonalityDoneSlot, assigned);
    c.WriteBool(kSoundDone, assigned);
}

void PersonalitySetLine(TVStateTabContext& c, TVPersonalityLine line, int lineIndex)
{
    if (lineIndex < -1 || lineIndex >= kPersonalityLineEntries)
        return;
    c.WriteU8(kPersonalityLineSlots[LineNumber(line)], static_cast<std::uint8_t>(lineIndex + 1));
}

void PersonalityApplyChoice(TVStateTabContext& c, const TVPersonalityEntries& opened,
                            const TVPersonalityEntries& chosen)
{
    if (chosen.guide >= 0 && chosen.guide != opened.guide)
        PersonalitySetGuide(c, chosen.guide);
    // "---" leaves the lines as they are; a stored guide no entry stands
    // for, kept as it is, still leaves the test done and its lines editable.
    if (chosen.guide == 0)
        return;
    // A test that was not done showed its lines as "None" whatever they
    // held: once a guide is assigned, what was shown is what the user chose.
    const bool assignedNow = !opened.linesEnabled;
    for (TVPersonalityLine line : kWriteOrder) {
        const int index = chosen.lines[LineNumber(line)];
        if (index >= 0 && (assignedNow || index != opened.lines[LineNumber(line)]))
            PersonalitySetLine(c, line, index);
    }
}

}  // namespace vt
