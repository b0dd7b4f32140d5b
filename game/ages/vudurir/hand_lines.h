#pragma once
// The player's palm after the personality test ("aihandlines"): when its node
// has loaded it picks one of four lengths for each of the six lines from the
// test's variables, tints the picked lines in the assigned guide's colour and
// fades the hand in over a second. The test's variables are the ones the
// personality dialog edits.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "game/ages/vudurir/vudurir_behaviour.h"

namespace vt {

class TVInterpolatorObject;
enum class TVInterpolatorValueKind : std::uint8_t;

struct TVHandLineTint {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
};

class TVAIHandLines final : public VudurirBehaviour {
public:
    static constexpr std::string_view kKey = "aihandlines";
    static constexpr std::size_t kRows = 6;
    static constexpr std::size_t kLengths = 4;
    static constexpr std::uint32_t kFadeMilliseconds = 1000;
    // The line variable of each row, top of the palm first.
    static constexpr std::array<std::string_view, kRows> kRowVariables = {
        "m_testPersonalityLifeLine",   "m_testPersonalityOffspringLine", "m_testPersonalityFateLine",
        "m_testPersonalityHealthLine", "m_testPersonalityHeadLine",      "m_testPersonalityHeartLine"};

    // The length a line value shows ("Tiny" 2 the shortest, column 3, to
    // "Complete" 5, column 0); none for the others.
    static std::optional<std::size_t> ColumnOf(std::uint8_t lineValue);
    // The colour of the guide the test assigned; none for a type that names
    // no guide (the lines keep their own colour).
    static std::optional<TVHandLineTint> TintOf(std::int8_t guideType);

    explicit TVAIHandLines(const TVBehaviourContext& context);
    ~TVAIHandLines() override;

    void BindMembers() override;
    void Start() override;
    // Leaving the node stops nothing: no ambiance of the hand is playing.
    void Stop() override {}

    // The column picked for a row; none before the first pick.
    std::optional<std::size_t> PickedColumn(std::size_t row) const { return m_picked[row]; }

private:
    TVBaseRef& Line(std::size_t row, std::size_t column) const { return *m_lines[row * kLengths + column]; }
    void OnFadeValue(TVInterpolatorValueKind kind, const void* value);
    void SetAlphaEverywhere(float alpha) const;

    Ref m_testDone;
    Ref m_guideType;
    std::array<Ref, kRows> m_lineValues;
    Ref m_background;
    Ref m_glow;
    RefList m_lines;
    // A row keeps its pick while a later load gives it no length.
    std::array<std::optional<std::size_t>, kRows> m_picked{};
    std::unique_ptr<TVInterpolatorObject> m_fade;
};

}  // namespace vt
