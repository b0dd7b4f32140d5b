/*
 * Makes the files of the options, journal and help-map nodes, and the two managers in the common
 * folder. AddSampleInterfacePages walks the nodes, picks a builder by node number, lets it fill a
 * temporary list and then moves that list into the node. The builders write widgets together with
 * the member lines that name them, and leave the behaviour under a neutral file name that is
 * replaced at the end. File names are spelled out both in the builders and in the item list, so a
 * change to one has to be made in the other.
 */
#include "testkit/sample/sample_interface_pages.h"

#include "testkit/animation_writer.h"
#include "testkit/object_stream_writer.h"
#include "testkit/sample/sample_font.h"
#include "testkit/sample/sample_nodes.h"
#include "testkit/text_table_writer.h"
#include "testkit/video_writer.h"
#include "testkit/widget_writer.h"

namespace vt::testkit {

namespace {

constexpr std::int32_t kTextTableTypeId = 37;
constexpr std::int32_t kRailTypeId = 31;
// Runs parallel to kTabMembers: entry i here is the widget, entry i there the member that refers
// to it. Both must keep the same order and length.
constexpr const char* kTabs[] = {"tab_cursor", "tab_graphic", "tab_game", "tab_sound"};
constexpr const char* kTabMembers[] = {"m_cursorButton", "m_graphicButton", "m_gameButton", "m_soundButton"};
// The position is the puzzle's index: entry i goes to m_puzzleVisitedRes[i] of the help-map
// manager, while building i of the help map uses the same number. The six entries therefore go
// with kSampleHavenPuzzles.
constexpr const char* kVorerVisited[] = {"m_dozivaz_key_visited", "m_com1_visited",      "m_com2_visited",
                                        "m_scavenger_visited",   "m_shipwreck_visited", "m_totem_visited"};

// Items of every page node, in load order: whatever a node lacks is left out.
constexpr const char* kItems[] = {
    "page_texts.bin",     "tab_cursor.bin",     "tab_graphic.bin",
    "tab_game.bin",       "tab_sound.bin",      "slider_0.bin",           "slider_0_text.bin",     "slider_1.bin",
    "slider_1_text.bin",  "slider_2.bin",       "slider_2_text.bin",      "slider_3.bin",          "slider_3_text.bin",
    "handle_intro.bin",   "handle_normal.bin",  "handle.bin",             "full_state.bin",        "full.bin",
    "slider_video.bin",   "slider.bin",         "page_rail.bin",          "visited_look.bin",      "building_0.bin",
    "building_1.bin",     "building_2.bin",     "building_3.bin",         "building_4.bin",        "building_5.bin",
};

// The file must lie at the root of the node's archive, as its path is made by putting "/node/"
// before the name.
std::vector<std::byte> Video(std::string_view name, std::string_view file, std::uint8_t looping)
{
    return ObjectRecord(static_cast<std::int32_t>(kVideoTypeId),
                        VideoRecord({std::string(name), "/node/" + std::string(file), looping, 0, 0, {}}));
}

std::vector<std::byte> Panel(std::string_view name, const std::string& source)
{
    VideoSurfaceFields fields;
    fields.name = std::string(name);
    fields.sourcePath = source;
    return ObjectRecord(static_cast<std::int32_t>(kVideoSurfaceTypeId), VideoSurfaceRecord(fields));
}

class NodeFiles {
public:
    // Keeps a reference, not a copy: the vector must outlive this object, and what Add pushes is
    // in the caller's vector at once.
    explicit NodeFiles(std::vector<M4BFile>& files) : m_files(files) {}
    void Add(std::string name, std::vector<std::byte> bytes) { m_files.push_back({std::move(name), std::move(bytes), {}, {}}); }

private:
    std::vector<M4BFile>& m_files;
};

// The loops add widget files and gather the member lines that point at them in the same pass, so
// an index means the same widget in both. The text table is added first because the sliders' text
// areas name it.
void AddOptionsPage(NodeFiles& files, const std::string& node, const SamplePageNode& page)
{
    const TextTableGroup texts{"options", {{"value", u"-"}}, {}};
    files.Add("page_texts.bin", ObjectRecord(kTextTableTypeId, TextTableRecord("page_texts", {&texts, 1})));
    MemberLines lines;
    for (std::size_t i = 0; i < std::size(kTabs); ++i) {
        const std::string states[] = {node + ".none", node + ".none", node + ".none", node + ".none"};
        // The left edges are 0.1, 0.3, 0.5 and 0.7; a width of 0.18 leaves 0.02 between tabs.
        files.Add(std::string(kTabs[i]) + ".bin",
                  ObjectRecord(static_cast<std::int32_t>(kStatePanelTypeId),
                               StatePanelRecord({kTabs[i], 0.1f + 0.2f * static_cast<float>(i), 0.05f, 0.18f, 0.06f}, states)));
        lines.String(kTabMembers[i], node + "." + kTabs[i]);
    }
    // The key decides which slider members the behaviour has, and the index within the list
    // decides the file name. The key aigamemenu matches no case and gets an empty list, so that
    // page has tabs but no sliders. The list lengths are meant to agree with
    // SamplePageNode::sliders, and a fifth slider would also need its two files in kItems.
    const std::vector<std::string_view> prefixes =
        page.key == "aiaudiomenu"    ? std::vector<std::string_view>{"m_overallSlider.", "m_musicSlider.", "m_frequencySlider."}
        : page.key == "aicursormenu" ? std::vector<std::string_view>{"m_speed_slider.", "m_camera_slider.", "m_transparency_slider."}
        : page.key == "aigraphicmenu"
            ? std::vector<std::string_view>{"m_brightnessSlider.", "m_contrastSlider.", "m_gammaSlider.", "m_resolutionSlider."}
            : std::vector<std::string_view>{};
    for (std::size_t i = 0; i < prefixes.size(); ++i) {
        const std::string slider = "slider_" + std::to_string(i);
        // Rows lie at 0.2, 0.35, 0.5 and 0.65. The slider ends at x 0.7 and its text starts at
        // 0.75 in the same row.
        const float y = 0.2f + 0.15f * static_cast<float>(i);
        files.Add(slider + ".bin", ObjectRecord(static_cast<std::int32_t>(kRailSliderTypeId),
                                                RailSliderRecord({slider, 0.2f, y, 0.5f, 0.05f}, 0, 0)));
        files.Add(slider + "_text.bin",
                  ObjectRecord(static_cast<std::int32_t>(kTextAreaSecondTypeId),
                               TextAreaRecord({slider + "_text", 0.75f, y, 0.1f, 0.05f},
                                              {std::string(kSampleFontName), node + ".page_texts", "options", "value"})));
        // The prefix already ends in a dot: on the audio page index 1 gives
        // m_musicSlider.m_sliderWidget for slider_1 and m_musicSlider.m_textWidget for
        // slider_1_text.
        lines.String(std::string(prefixes[i]) + "m_sliderWidget", node + "." + slider)
            .String(std::string(prefixes[i]) + "m_textWidget", node + "." + slider + "_text");
    }
    // The ranges do not depend on the key: they are written for all options pages, whichever
    // sliders those have.
    lines.F32("m_minCursorSpeed", 0).F32("m_maxCursorSpeed", 1).F32("m_minCameraSpeed", 0).F32("m_maxCameraSpeed", 1);
    lines.F32("m_minTransparency", 0).F32("m_maxTransparency", 1).F32("m_minContrast", 0);
    lines.F32("m_minBrightness", 0).F32("m_maxBrightness", 1).F32("m_minGamma", 0.5f).F32("m_maxGamma", 2);
    // A neutral name, the same in all three builders; AddSampleInterfacePages replaces it with the
    // path that holds the page's key.
    files.Add("ai/page.ai", lines.Bytes());
}

void AddJournal(NodeFiles& files, const std::string& node)
{
    BinkVideo video;
    // Eight frames at 12 a second last two thirds of a second. The handle's intro, its normal look
    // and the slider share this one file.
    video.frameCount = 8;
    video.fpsNumerator = 12;
    video.keyframes = {1};
    files.Add("page_video.bik", WriteBinkVideo(video));
    // The texture's entry below names the strip without the .alt ending, so both names must keep
    // the same stem.
    files.Add("page_strip.bik.alt", WriteAltFile({6, 12, 1, {1}, {}}));
    // The two differ in the looping flag: the intro runs once, the normal video repeats. The
    // handle panel is made with the normal one as its source, and the behaviour gets both names.
    files.Add("handle_intro.bin", Video("handle_intro", "page_video.bik", 0));
    files.Add("handle_normal.bin", Video("handle_normal", "page_video.bik", 1));
    files.Add("handle.bin", Panel("handle", node + ".handle_normal"));
    files.Add("full_state.bin",
              ObjectRecord(static_cast<std::int32_t>(kAnimatedTextureTypeId),
                           AnimatedTextureRecord({"full_state", 0xFFFFFFFF, {VideoEntry({"strip", "/node/page_strip.bik", 0, 0, 0, {}})}, {}})));
    files.Add("full.bin", Panel("full", ""));
    files.Add("slider_video.bin", Video("slider_video", "page_video.bik", 0));
    files.Add("slider.bin", Panel("slider", ""));
    RailData rail;
    rail.name = std::string(kSamplePageRail);
    // A straight run from x 0 to x 1 at y 4. The handles of 0.3 point from either end towards the
    // other, so the curve stays on the line; the last numbers, 0 and 1, rise along it. Two points
    // here must match m_nbControlPoints below.
    rail.points = {{{0, 4, 0}, {}, {0.3f, 0, 0}, 0}, {{1, 4, 0}, {-0.3f, 0, 0}, {}, 1}};
    files.Add("page_rail.bin", ObjectRecord(kRailTypeId, RailRecord(rail)));
    files.Add("ai/page.ai", MemberLines()
                                .String("m_fullPanel", node + ".full")
                                .String("m_fullPanelState", node + ".full_state")
                                .String("m_manettePanel", node + ".handle")
                                .String("m_manettePanelStateIntro", node + ".handle_intro")
                                .String("m_manettePanelStateNorm", node + ".handle_normal")
                                .String("m_slider.m_pannel", node + ".slider")
                                .String("m_slider.m_video", node + ".slider_video")
                                .String("m_slider.m_rail", node + "." + std::string(kSamplePageRail))
                                .F32("m_slider.m_initialPosition", 0)
                                .Integer("m_slider.m_nbControlPoints", "s32", 2)
                                .Bytes());
}

void AddHelpMap(NodeFiles& files, const std::string& node)
{
    BinkVideo video;
    video.frameCount = 2;
    video.keyframes = {1};
    files.Add("page_video.bik", WriteBinkVideo(video));
    // One look serves all the buildings: the loop gives its name to every
    // m_buildings_button_states entry, so it is added once, before the panels.
    files.Add("visited_look.bin", Video("visited_look", "page_video.bik", 0));
    MemberLines lines;
    // kItems spells out building_0 to building_5, so a larger kSampleHavenPuzzles would make
    // panels that the item list does not name.
    for (std::size_t i = 0; i < kSampleHavenPuzzles; ++i) {
        const std::string building = "building_" + std::to_string(i);
        files.Add(building + ".bin", Panel(building, ""));
        const std::string at = "[" + std::to_string(i) + "]";
        lines.String("m_buildings_button" + at, node + "." + building)
            .String("m_buildings_button_states" + at, node + ".visited_look");
    }
    files.Add("ai/page.ai", lines.Bytes());
}

// Any number that is neither an options page nor the journal yields the help map's key, so callers
// must pass page nodes only. For example 41 gives aicursormenu and 70 gives aihelpmaphaven.
std::string KeyOf(std::uint16_t node)
{
    for (const SamplePageNode& page : kSampleOptionsPages)
        if (page.node == node)
            return std::string(page.key);
    return node == kSampleJournalNode ? "aijournalinterface" : "aihelpmaphaven";
}

std::string BehaviourItem(std::uint16_t node)
{
    return "ai/" + KeyOf(node) + "/page.ai";
}

}  // namespace

std::vector<std::string> AddSampleInterfacePageObjects(M4BFolder& common)
{
    common.AddFile("ai/aioptionsmanager/options_manager.ai",
                   MemberLines()
                       .F32("m_def_overallVolume", kSampleOverallVolume)
                       .F32("m_def_musicVolume", -20)
                       .F32("m_def_frequencyOfMusic", kSampleFrequencyOfMusic)
                       .F32("m_def_brightness", kSampleBrightness)
                       .F32("m_def_gammaCorrection", 1.25f)
                       .Integer("m_def_cursorColor", "u32", kSampleCursorColor)
                       .Integer("m_def_gameResolution", "s32", 1)
                       .Bytes());
    MemberLines visited;
    // Index 1, for example, becomes m_puzzleVisitedRes[1] with the value
    // global.state.vorer_puzzle_visited.m_com1_visited.
    for (std::size_t i = 0; i < std::size(kVorerVisited); ++i)
        visited.String("m_puzzleVisitedRes[" + std::to_string(i) + "]",
                       "global.state.vorer_puzzle_visited." + std::string(kVorerVisited[i]));
    common.AddFile("ai/aihelpmapmanager/help_map_manager.ai", visited.Bytes());
    return {"/common/ai/aioptionsmanager/options_manager.ai", "/common/ai/aihelpmapmanager/help_map_manager.ai"};
}

std::vector<std::string> SampleInterfacePageItems()
{
    // The behaviours follow the widgets because their member lines name them. The .bik and .alt
    // files are not in the list: the video and texture records reach them by path.
    std::vector<std::string> items(std::begin(kItems), std::end(kItems));
    for (const SamplePageNode& page : kSampleOptionsPages)
        items.push_back(BehaviourItem(page.node));
    items.push_back(BehaviourItem(kSampleJournalNode));
    items.push_back(BehaviourItem(kSampleHelpMapNode));
    return items;
}

void AddSampleInterfacePages(std::vector<SampleNode>& nodes)
{
    for (SampleNode& sample : nodes) {
        // Node numbers repeat between zones, so world and zone must be checked before the number
        // is compared with the page constants.
        if (sample.world != 6 || sample.zone != 1)
            continue;
        const std::string node = sample.Name();
        // A list of its own keeps the rename below to the files made in this pass; files the node
        // already holds are not looked at.
        std::vector<M4BFile> files;
        NodeFiles add(files);
        // Remembers a match from the inner loop, where a continue would not reach the loop over
        // nodes. Without the flag an options page would fall into the last branch and lose its
        // files.
        bool page = false;
        for (const SamplePageNode& options : kSampleOptionsPages)
            if (options.node == sample.node) {
                AddOptionsPage(add, node, options);
                page = true;
            }
        if (sample.node == kSampleJournalNode)
            AddJournal(add, node);
        else if (sample.node == kSampleHelpMapNode)
            AddHelpMap(add, node);
        else if (!page)
            continue;
        // The behaviour's lines live under its key's folder.
        for (M4BFile& file : files) {
            // Node 43, for example, gets ai/aigraphicmenu/page.ai, the same string that
            // SampleInterfacePageItems lists, since both come from BehaviourItem.
            if (file.name == "ai/page.ai")
                file.name = BehaviourItem(sample.node);
            sample.files.push_back(std::move(file));
        }
    }
}

}  // namespace vt::testkit
