/*
 * Describes the palm node and the two guide nodes as plain lists, then turns these into item names
 * or into files. ContentOf builds the description for a node name; ItemsOf and
 * AddSampleVudurirPersonalityNode both walk it as widgets, fades, systems, behaviours. A change of
 * order in one walk needs the same change in the other, or the listed load order no longer matches
 * the files. Member lines refer to objects by "<node>.<name>" strings that nothing here checks, so
 * a renamed object needs its line renamed too. The shared flares and sound blocks work alike:
 * rules and files are made from the same name lists.
 */
#include "testkit/sample/sample_vudurir_personality.h"

#include <array>
#include <cstdint>
#include <set>

#include "testkit/animation_writer.h"
#include "testkit/object_stream_writer.h"
#include "testkit/particle_writer.h"
#include "testkit/widget_writer.h"

namespace vt::testkit {

namespace {

constexpr std::int32_t kQuadWidgetTypeId = 48;
constexpr std::int32_t kInterpolatorTypeId = 14;
constexpr std::int32_t kParticleSystemTypeId = 29;
// The index into this list is the guide's kind, and kLists, kTwins and kBodies must keep the same
// order. GuideNode also tests for 0 (fire) and 2 (wind) by number.
constexpr std::string_view kKinds[] = {"fire", "water", "wind"};
constexpr std::string_view kLists[] = {"fireGuides", "waterGuides", "windGuides"};
// Each ends in a dot because it stands between the list item and the member's name.
constexpr std::string_view kTwins[] = {"m_adjacentFireGuide.", "m_adjacentWaterGuide.", "m_adjacentWindGuide."};
// What shows each kind of guide.
constexpr std::string_view kBodies[] = {"geometry_fire.item[0].m_geometry", "m_wave", "m_tornado"};
constexpr std::size_t kRows = 6;
constexpr std::size_t kLengths = 4;
// Top of the palm first, as the behaviour lists them.
constexpr std::array<std::string_view, kRows> kRowLines = {"Life", "Offspring", "Fate", "Health", "Head", "Heart"};

std::string ItemOf(std::string_view name)
{
    return "personality_" + std::string(name) + ".bin";
}

// The key is both folder and file name: "aihandlines" gives "ai/aihandlines/aihandlines.ai".
std::string BehaviourItem(std::string_view key)
{
    return "ai/" + std::string(key) + "/" + std::string(key) + ".ai";
}

std::string TestVariable(std::string_view name)
{
    return "global.state.personality_test." + std::string(name);
}

struct Widget {
    std::string name;
    float x, y, width, height;
};

struct Behaviour {
    std::string key;
    MemberLines lines;
};

// Holds descriptions only; the records are made when the files are added, so listing the items
// writes none.
struct NodeContent {
    std::vector<Widget> widgets;
    std::vector<std::string> fades;
    // Particle systems, with a force or not.
    std::vector<std::pair<std::string, bool>> systems;
    std::vector<Behaviour> behaviours;
};

// Each guide stands in the guide node and its twin in the adjacent one; each
// node holds the objects of the guide or twin that stands there, under the
// same names. Every kind has one place, valid at start.
NodeContent GuideNode(bool adjacent)
{
    NodeContent c;
    MemberLines lines;
    lines.String("m_player_personality_var", TestVariable("player_personality_var"))
        .String("m_player_personality_test_done_var", TestVariable("player_personality_testDone"))
        .String("m_guidePuzzleWon_var", "global.state.3guides_puzzle.3guidesPuzzle_won");
    for (std::size_t kind = 0; kind < std::size(kKinds); ++kind) {
        const std::string list(kLists[kind]);
        const std::string name(kKinds[kind]);
        lines.Integer(list + ".size", "u32", 1);
        // Both nodes get the same lines, for guide and twin alike; `adjacent` changes only the
        // size of the widgets.
        for (const bool twin : {false, true}) {
            // For the water twin the prefix is "waterGuides.item[0].m_adjacentWaterGuide.", and
            // its hotspot line names "w4_z03_n080.water_hotspot".
            const std::string prefix = list + ".item[0]." + (twin ? std::string(kTwins[kind]) : std::string());
            const std::string node(twin ? kSampleGuideAdjacentNode : kSampleGuideNode);
            lines.String(prefix + "m_guideNode", node)
                .Integer(prefix + "m_isAnAdjacentNode", "bool", twin ? 1 : 0)
                .Integer(prefix + "m_isValidAtStart", "bool", 1)
                .String(prefix + "m_guideHotspot", node + "." + name + "_hotspot")
                .String(prefix + "m_flash_flare", node + "." + name + "_flare")
                .String(prefix + std::string(kBodies[kind]), node + "." + name + "_body")
                .String(prefix + "m_interpolatorLinearFade", node + "." + name + "_fade")
                .String(prefix + "m_ps_sparks", node + "." + name + "_sparks")
                .String(prefix + "m_flashFlareAiGeoFaderRes", node + ".aigeometryfader");
            // The fire's body is an item of a list (see kBodies), so that list needs its size too;
            // the other kinds name a single member.
            if (kind == 0)
                lines.Integer(prefix + "geometry_fire.size", "u32", 1);
            if (kind == 2)
                lines.String(prefix + "m_psOrbital", node + "." + name + "_orbital");
        }
        // The kinds stand at x 120, 320 and 520. The step of 200 exceeds the largest width, 120,
        // so they don't overlap.
        const float x = 120.0f + 200.0f * static_cast<float>(kind);
        // The twin is seen from afar: smaller.
        const float size = adjacent ? 40.0f : 120.0f;
        // Body and hotspot share one box, so the area to click is the body's. The flare is half as
        // wide and its y is 30 less.
        c.widgets.push_back({name + "_body", x, 150, size, size});
        c.widgets.push_back({name + "_flare", x, 120, size / 2, size / 2});
        c.widgets.push_back({name + "_hotspot", x, 150, size, size});
        c.fades.push_back(name + "_fade");
        c.systems.emplace_back(name + "_sparks", false);
        // The object behind the wind's "m_psOrbital" line, and the only system flagged to get a
        // force.
        if (kind == 2)
            c.systems.emplace_back(name + "_orbital", true);
    }
    // One behaviour holds the lines of all three kinds, so they are moved out only after the loop.
    c.behaviours.push_back({"aiguidesmanager", std::move(lines)});
    // The glow cue the flares' brightness tops.
    c.behaviours.push_back({"aigeometryfader", MemberLines()});
    return c;
}

std::string LineName(std::size_t row, std::size_t column)
{
    return "hand_line_" + std::to_string(row) + "_" + std::to_string(column);
}

// `node` comes with its trailing dot, so a widget's name can be appended directly.
NodeContent HandNode(const std::string& node)
{
    NodeContent c;
    MemberLines lines;
    lines.String("m_player_personality_testDone_variable", TestVariable("player_personality_testDone"))
        .String("m_player_personality_type", TestVariable("player_personality_var"));
    // Member and variable come from the same row name: row 0 ties "m_testPersonalityLifeLine" to
    // "player_personality_LifeLine".
    for (std::size_t row = 0; row < kRows; ++row)
        lines.String("m_testPersonality" + std::string(kRowLines[row]) + "Line",
                     TestVariable("player_personality_" + std::string(kRowLines[row]) + "Line"));
    c.widgets.push_back({"hand_background", 200, 50, 400, 350});
    // Reaches 10 units beyond the background on every side: 190 to 610 across and 40 to 410 down,
    // against 200 to 600 and 50 to 400.
    c.widgets.push_back({"hand_glow", 190, 40, 420, 370});
    lines.String("m_handline_background", node + "hand_background")
        .String("m_handline_glow", node + "hand_glow")
        .String("m_handWidget", node + "hand_background");
    // Each row across the palm, the complete line longest.
    for (std::size_t row = 0; row < kRows; ++row)
        for (std::size_t column = 0; column < kLengths; ++column) {
            const std::string name = LineName(row, column);
            // Columns 0 to 3 are 300, 240, 180 and 120 wide, all starting at x 250. The longest
            // ends at 550 and the last row at y 338, both inside the background.
            const float width = 300.0f - 60.0f * static_cast<float>(column);
            c.widgets.push_back({name, 250, 80 + 50.0f * static_cast<float>(row), width, 8});
            lines.String("m_handline[" + std::to_string(row) + "][" + std::to_string(column) + "]", node + name);
        }
    for (std::string_view ambiance : {"m_waterAmbiance", "m_fireAmbiance", "m_windAmbiance"})
        lines.String(ambiance, "");
    c.behaviours.push_back({"aihandlines", std::move(lines)});
    return c;
}

NodeContent ContentOf(const std::string& nodeName)
{
    if (nodeName == kSampleHandLinesNode)
        return HandNode(nodeName + ".");
    if (nodeName == kSampleGuideNode || nodeName == kSampleGuideAdjacentNode)
        return GuideNode(nodeName == kSampleGuideAdjacentNode);
    // An unlisted name gives empty lists, so it has no items and the loops that add files don't
    // run.
    return {};
}

std::vector<std::string> ItemsOf(const std::string& nodeName)
{
    const NodeContent content = ContentOf(nodeName);
    std::vector<std::string> items;
    for (const Widget& widget : content.widgets)
        items.push_back(ItemOf(widget.name));
    for (const std::string& fade : content.fades)
        items.push_back(ItemOf(fade));
    // The force changes only the record's bytes, not the item's name.
    for (const auto& [system, force] : content.systems)
        items.push_back(ItemOf(system));
    for (const Behaviour& behaviour : content.behaviours)
        items.push_back(BehaviourItem(behaviour.key));
    return items;
}

}  // namespace

std::vector<std::string_view> SampleVudurirPersonalityNodeNames()
{
    return {kSampleHandLinesNode, kSampleGuideNode, kSampleGuideAdjacentNode};
}

// The two guide nodes use the same object names, so an item is kept only where it first appears.
// The palm gives 27 items and the first guide node 18; the adjacent node adds none, which leaves
// 45.
std::vector<std::string> SampleVudurirPersonalityItems()
{
    std::vector<std::string> items;
    std::set<std::string> listed;
    for (std::string_view node : SampleVudurirPersonalityNodeNames())
        for (std::string& item : ItemsOf(std::string(node)))
            if (listed.insert(item).second)
                items.push_back(std::move(item));
    return items;
}

void AddSampleVudurirPersonalityNode(std::vector<M4BFile>& nodeFiles, const std::string& nodeName)
{
    const NodeContent content = ContentOf(nodeName);
    for (const Widget& w : content.widgets)
        nodeFiles.push_back({ItemOf(w.name),
                             ObjectRecord(kQuadWidgetTypeId,
                                          QuadWidgetRecord({w.name, w.x, w.y, w.width, w.height}, {"", "", "", ""})),
                             {},
                             {}});
    for (const std::string& fade : content.fades) {
        InterpolatorData ramp;
        ramp.duration = 500;
        nodeFiles.push_back(
            {ItemOf(fade), ObjectRecord(kInterpolatorTypeId, InterpolatorObjectRecord(fade, 0, 0, ramp)), {}, {}});
    }
    for (const auto& [system, force] : content.systems) {
        ParticleSystemData data;
        data.name = system;
        // Without the flag the forces stay at their default.
        if (force)
            data.forces = {{3, "orbit", {}, {}, 0, 0, 0, 1}};
        nodeFiles.push_back({ItemOf(system), ObjectRecord(kParticleSystemTypeId, ParticleSystemRecord(data)), {}, {}});
    }
    for (const Behaviour& behaviour : content.behaviours)
        nodeFiles.push_back({BehaviourItem(behaviour.key), behaviour.lines.Bytes(), {}, {}});
}

namespace {

// Only the water guide has a "hide" block, which makes seven names: two for fire, three for water
// and two for wind.
std::vector<std::string> GuideSoundBlocks()
{
    std::vector<std::string> blocks;
    for (std::string_view kind : kKinds) {
        for (std::string_view what : {"loop", "loop_stop", "hide"})
            if (what != "hide" || kind == "water")
                blocks.push_back("snd_w4_guides_" + std::string(kind) + "_guide_" + std::string(what));
    }
    return blocks;
}

constexpr std::string_view kFlares[] = {"i_guide_flare_fade_in", "i_guide_flare_fade_out"};

}  // namespace

// Gives nine rules, two flares and seven sound blocks. Each path matches a file
// AddSampleVudurirGuideSharedObjects adds, such as "/shared/objects/i_guide_flare_fade_in" and
// "objects/i_guide_flare_fade_in.bin".
std::vector<SpecialRule> SampleVudurirGuideSharedRules()
{
    std::vector<SpecialRule> rules;
    for (std::string_view flare : kFlares)
        rules.push_back({"/shared/objects/" + std::string(flare), std::string(flare), "4,0,0"});
    for (const std::string& block : GuideSoundBlocks())
        rules.push_back({"/shared/objects/" + block, block, "4,0,0"});
    return rules;
}

void AddSampleVudurirGuideSharedObjects(M4BFolder& shared)
{
    for (std::string_view flare : kFlares) {
        InterpolatorData ramp;
        ramp.duration = 400;
        shared.AddFile("objects/" + std::string(flare) + ".bin",
                       ObjectRecord(kInterpolatorTypeId, InterpolatorObjectRecord(flare, 0, 0, ramp)));
    }
    // Each run appends a space and the block's name to `sample_marks`, so the marks show which
    // blocks ran and in what order. The "or ''" lets the first run start while the variable is
    // still unset.
    for (const std::string& block : GuideSoundBlocks())
        shared.AddFile("objects/" + block + ".bin",
                       CommandBlockRecord(block, std::vector<std::string>{"sample_marks = (sample_marks or '') .. ' " +
                                                                          block + "'"}));
}

// GuideNode gives each kind a single place, so 0 is the only index that can be stored for one; the
// wind's -1 names none.
std::vector<SaveGroup> SampleVudurirGuidePlaces()
{
    return {{"3guides_puzzle",
             {{"FireGuidePosition", SaveS8(0)}, {"WaterGuidePosition", SaveS8(0)}, {"WindGuidePosition", SaveS8(-1)}}}};
}

}  // namespace vt::testkit
