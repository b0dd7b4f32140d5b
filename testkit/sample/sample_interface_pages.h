#pragma once
// The menu pages of the sample installation beyond the main menu, all made
// by the testkit's writers: a node per options page (audio w6_z01_n040,
// cursor n041, game n042, graphic n043), the journal's node (n060) and a help
// map's node (n070, Vorer's haven); among the common objects the options
// manager (its defaults below) and the help-map manager, whose visited
// variables of puzzles 0 to 5 are Vorer's "vorer_puzzle_visited" ones, in
// the order dozivaz key, com1, com2, scavenger, shipwreck, totem.
//
// Every options page has its four tab buttons (state panels of four states,
// "tab_cursor", "tab_graphic", "tab_game", "tab_sound"), and per slider a
// rail slider "slider_<i>" (type 61) with the text area "slider_<i>_text"
// (type 59) that shows its value. The journal's node has the book's handle
// panel with its intro and normal videos, the full panel with its page
// texture (an animated texture that plays once) and the page slider (panel,
// video and rail "page_rail"). The help map's buildings "building_<i>" are
// panels that show "visited_look" when their puzzle was visited.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "testkit/m4b_writer.h"

namespace vt::testkit {

struct SampleNode;

struct SamplePageNode {
    std::uint16_t node;
    std::string_view key;
    std::size_t sliders;
};
inline constexpr SamplePageNode kSampleOptionsPages[] = {
    {40, "aiaudiomenu", 3}, {41, "aicursormenu", 3}, {42, "aigamemenu", 0}, {43, "aigraphicmenu", 4}};
inline constexpr std::uint16_t kSampleJournalNode = 60;
inline constexpr std::uint16_t kSampleHelpMapNode = 70;
inline constexpr std::string_view kSamplePageRail = "page_rail";
inline constexpr std::size_t kSampleHavenPuzzles = 6;

// The options manager's defaults: the current options without a file.
inline constexpr float kSampleOverallVolume = 0;        // dB: the audio slider at 100
inline constexpr float kSampleFrequencyOfMusic = 0.55f; // the frequency slider at 50
inline constexpr float kSampleBrightness = 0.456f;      // the graphic page's first slider at 45
inline constexpr std::uint32_t kSampleCursorColor = 4;

// Adds the two managers to `common`; gives their resources, in load order.
std::vector<std::string> AddSampleInterfacePageObjects(M4BFolder& common);
// The items of a page, journal or help-map node at the root of its archive.
std::vector<std::string> SampleInterfacePageItems();
// Adds them to the files of those of `nodes` that are page nodes.
void AddSampleInterfacePages(std::vector<SampleNode>& nodes);

}  // namespace vt::testkit
