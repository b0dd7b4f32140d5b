#include "testkit/sample/sample_vudurir_personality.h"

#include <array>
#include <cstdint>
#include <set>

#include "testkit/object_stream_writer.h"
#include "testkit/widget_writer.h"

namespace vt::testkit {

namespace {

constexpr std::int32_t kQuadWidgetTypeId = 48;
constexpr std::size_t kRows = 6;
constexpr std::size_t kLengths = 4;
// Top of the palm first, as the behaviour lists them.
constexpr std::array<std::string_view, kRows> kRowLines = {"Life", "Offspring", "Fate", "Health", "Head", "Heart"};

std::string ItemOf(std::string_view name)
{
    return "personality_" + std::string(name) + ".bin";
}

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

struct NodeContent {
    std::vector<Widget> widgets;
    std::vector<Behaviour> behaviours;
};

std::string LineName(std::size_t row, std::size_t column)
{
    return "hand_line_" + std::to_string(row) + "_" + std::to_string(column);
}

NodeContent HandNode(const std::string& node)
{
    NodeContent c;
    MemberLines lines;
    lines.String("m_player_personality_testDone_variable", TestVariable("player_personality_testDone"))
        .String("m_player_personality_type", TestVariable("player_personality_var"));
    for (std::size_t row = 0; row < kRows; ++row)
        lines.String("m_testPersonality" + std::string(kRowLines[row]) + "Line",
                     TestVariable("player_personality_" + std::string(kRowLines[row]) + "Line"));
    c.widgets.push_back({"hand_background", 200, 50, 400, 350});
    c.widgets.push_back({"hand_glow", 190, 40, 420, 370});
    lines.String("m_handline_background", node + "hand_background")
        .String("m_handline_glow", node + "hand_glow")
        .String("m_handWidget", node + "hand_background");
    // Each row across the palm, the complete line longest.
    for (std::size_t row = 0; row < kRows; ++row)
        for (std::size_t column = 0; column < kLengths; ++column) {
            const std::string name = LineName(row, column);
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
    return {};
}

std::vector<std::string> ItemsOf(const std::string& nodeName)
{
    const NodeContent content = ContentOf(nodeName);
    std::vector<std::string> items;
    for (const Widget& widget : content.widgets)
        items.push_back(ItemOf(widget.name));
    for (const Behaviour& behaviour : content.behaviours)
        items.push_back(BehaviourItem(behaviour.key));
    return items;
}

}  // namespace

std::vector<std::string_view> SampleVudurirPersonalityNodeNames()
{
    return {kSampleHandLinesNode};
}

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
    for (const Behaviour& behaviour : content.behaviours)
        nodeFiles.push_back({BehaviourItem(behaviour.key), behaviour.lines.Bytes(), {}, {}});
}

}  // namespace vt::testkit
