/*
 * Builds the content of three sample nodes, the lamp desk and the power puzzle by night and by
 * day, as named panels, videos, key frames and variables. ContentOf picks Desk or Puzzle from the
 * node name; both start from ContentFor, which sets what the nodes have in common, and then add
 * their own parts. The item list and the node's files both go through ContentOf, so a part added
 * in Desk or Puzzle reaches both.
 */
#include "testkit/sample/sample_zazuvur_study_garden.h"

#include <array>

#include "testkit/sample/sample_node_content.h"

namespace vt::testkit {

namespace {

constexpr std::size_t kRows = 6;
// Levels 0 to 10 take frames 1 to 11, within the video's 24 frames.
constexpr std::size_t kGaugeFrames = 11;
constexpr std::string_view kState = "global.state.";

using NodeContent = SampleNodeContent;

// The two puzzle nodes share the key and so its folder name; each node has
// its own archive.
std::string KeyOf(std::string_view nodeName)
{
    // Any name but the desk's gives the night node's key, so w5_z04_n110 gets w1_z04_n110.
    return nodeName == kSampleDeskNode ? std::string(kSampleDeskNode) : std::string(kSampleNightPuzzleNode);
}

NodeContent ContentFor(const std::string& nodeName)
{
    NodeContent c(nodeName, {"zazuvur_", "zazuvur_puzzle", kSampleStudyVideoFrames, {-2.5f, 1.0f, 2.0f, 0.7f}});
    c.Behaviour(KeyOf(nodeName));
    return c;
}

NodeContent& State(NodeContent& c, std::string_view member, std::string_view path)
{
    return c.Variable(member, kState, path);
}

NodeContent Desk(const std::string& nodeName)
{
    NodeContent c = ContentFor(nodeName);
    State(c, "m_LampCurrentRailPositionVariable", "zazuvur_general.davur_desk_lamp_position");
    // The lamp's lights glow on and on.
    for (std::size_t i = 0; i < 2; ++i)
        c.Lightset(Indexed("m_lampLightSet", i), Numbered("desk_lamp_light", i), {0, 1, 1500, true});
    c.Panel("m_lamp_panel", "desk_lamp_panel").Video("m_lamp_panel_state", "desk_lamp_state");
    c.Rail("m_rail", "desk_rail", SmoothRailPoints({-1, 5, -1}, {1, 5, -1}, {0.5f, 0, 0}));
    // With part flame, m_flame_panel pairs with desk_flame_panel, and m_flame_panel_state with
    // desk_flame_state.
    for (std::string_view part : {"flame", "manette", "flyby", "flybyFS"})
        c.Panel("m_" + std::string(part) + "_panel", "desk_" + std::string(part) + "_panel")
            .Video("m_" + std::string(part) + "_panel_state", "desk_" + std::string(part) + "_state");
    // The video member is spelled bool and the panel member book, so this pair can't come from the
    // loop above; the book's key frame below follows the video member's spelling.
    c.Panel("m_linking_book_panel", "desk_book_panel").Video("m_linking_bool_panel_state", "desk_book_state");
    c.KeyFrame("m_flame_panel_state_kf", "desk_flame_full_kf", kSampleFlameFullFrame);
    c.KeyFrame("m_linking_bool_panel_state_kf", "desk_book_full_kf", kSampleStudyVideoFrames);
    State(c, "m_book_openVariable", "zazuvur_general.z01_n090_book_open");
    return c;
}

std::string Row(std::string_view head, std::size_t row, std::string_view tail)
{
    // Rows count from 0 in the code and from 1 in the names: m_bta, row 0 and _panel give
    // m_bta01_panel. The fixed 0 keeps the number at two digits only up to row 8.
    return std::string(head) + "0" + std::to_string(row + 1) + std::string(tail);
}

NodeContent Puzzle(const std::string& nodeName, bool day)
{
    NodeContent c = ContentFor(nodeName);
    c.Lines().Bool("m_isDay", day);
    for (std::size_t row = 0; row < kRows; ++row) {
        // substr(2) drops the m_, so m_bta in row 0 names the item puzzle_bta01_panel.
        for (std::string_view button : {"m_bta", "m_btd"})
            c.Panel(Row(button, row, "_panel"), "puzzle_" + Row(button.substr(2), row, "_panel"))
                .Video(Row(button, row, "_panel_state_action"), "puzzle_" + Row(button.substr(2), row, "_state"));
        c.Panel(Row("m_row", row, "_panel"), "puzzle_" + Row("gauge", row, "_panel"))
            .Video(Row("m_row", row, "_panel_state_up"), "puzzle_" + Row("gauge", row, "_state"));
        // The level names carry the row number without a leading zero, m_row1Level_variable beside
        // m_row01_panel, so Row does not fit here.
        State(c, "m_row" + std::to_string(row + 1) + "Level_variable",
                "power_puzzle.row" + std::to_string(row + 1) + "_powerlevel");
        c.Panel(Indexed("m_lights_panel", row), Numbered("puzzle_light_panel", row))
            .Video(Indexed("m_lights_panel_state", row), Numbered("puzzle_light_state", row));
        // A frame's place in this array is the second index of its key frame's name: 0 below, 1
        // above, 2 at target. Reordering it would give the lights the wrong frames.
        const std::array<std::uint32_t, 3> lightFrames = {kSampleLightBelowFrame, kSampleLightAboveFrame,
                                                          kSampleLightAtTargetFrame};
        for (std::size_t kind = 0; kind < lightFrames.size(); ++kind)
            c.KeyFrame(Indexed(Indexed("m_lights_panel_state_kf", row), kind),
                    Numbered(Numbered("puzzle_light_kf", row), kind), lightFrames[kind]);
    }
    // One set of gauge key frames, made outside the row loop because their names hold a level and
    // no row.
    for (std::size_t level = 0; level < kGaugeFrames; ++level)
        c.KeyFrame(Indexed("m_row_panel_state_down_kf", level), Numbered("puzzle_gauge_kf", level),
                static_cast<std::uint32_t>(level + 1));
    c.KeyFrame("m_bta_panel_state_action_kf", "puzzle_rest_kf", kSampleButtonRestFrame);
    c.Panel("m_enter_panel", "puzzle_enter_panel").Video("m_enter_panel_state_action", "puzzle_enter_state");
    c.Panel("m_reset_panel", "puzzle_reset_panel").Video("m_reset_panel_video", "puzzle_reset_state");
    c.Panel("m_door_panel", "puzzle_door_panel")
        .Video("m_door_close_video", "puzzle_door_close")
        .Video("m_door_open_video", "puzzle_door_open");
    State(c, "m_buttonWaterWheel_variable", "power_puzzle.waterwheel_button_on");
    // Built from the same constant that SampleZazuvurStudyGardenSounds returns, so the node's
    // sound name and the bank's stay alike.
    c.Lines().String("m_incubator_sound", "shared.sound." + std::string(kSampleIncubatorSound));
    return c;
}

NodeContent ContentOf(const std::string& nodeName)
{
    // Any name that is not the desk's is built as a puzzle, so callers must pass one of the three
    // node names.
    if (nodeName == kSampleDeskNode)
        return Desk(nodeName);
    return Puzzle(nodeName, nodeName == kSampleDayPuzzleNode);
}

}  // namespace

std::vector<std::string_view> SampleZazuvurStudyGardenNodeNames()
{
    return {kSampleDeskNode, kSampleNightPuzzleNode, kSampleDayPuzzleNode};
}

std::vector<std::string> SampleZazuvurStudyGardenItems()
{
    return ItemsOfSampleNodes(SampleZazuvurStudyGardenNodeNames(), ContentOf);
}

void AddSampleZazuvurStudyGarden(std::vector<M4BFile>& nodeFiles, const std::string& nodeName)
{
    ContentOf(nodeName).AddTo(nodeFiles);
}

std::vector<std::string> SampleZazuvurStudyGardenSounds(std::string_view nodeName)
{
    if (nodeName == kSampleNightPuzzleNode || nodeName == kSampleDayPuzzleNode)
        return {std::string(kSampleIncubatorSound)};
    return {};
}

}  // namespace vt::testkit
