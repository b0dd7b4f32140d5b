/*
 * Builds the files of four day nodes in two steps. ContentOf describes a node as a list of objects
 * and a list of behaviours, and AddSampleZazuvurDayZone01 turns that description into the timing
 * file, one record per object and one .ai file per behaviour. Within a description, Begin opens a
 * behaviour and the Add calls after it write member lines into that one while queuing the objects
 * the lines name. SampleZazuvurDayZone01Items walks the same descriptions, so the listing and the
 * files cannot drift apart. Nothing is kept between calls.
 */
#include "testkit/sample/sample_zazuvur_day_zone01.h"

#include <algorithm>
#include <cstdint>
#include <set>

#include "testkit/animation_writer.h"
#include "testkit/object_stream_writer.h"
#include "testkit/sample/sample_node_content.h"
#include "testkit/video_writer.h"

namespace vt::testkit {

namespace {

constexpr std::uint32_t kVideoFps = 15;
constexpr std::int32_t kLinkNodeTypeId = 12;
constexpr std::int32_t kRailTypeId = 31;
// Both paths mean one video: this is kVideoFile without "/node/" and with ".alt" added, so change
// the two together.
constexpr std::string_view kAlt = "video/zazuvur_day.bik.alt";
constexpr std::string_view kVideoFile = "/node/video/zazuvur_day.bik";
constexpr std::string_view kGeneral = "global.state.zazuvur_general.";
constexpr std::string_view kPower = "global.state.power_puzzle.";

// Selects the record an object becomes. A new kind needs its own case in RecordOf, or its file
// comes out empty.
enum class Kind { Video, BirdTexture, Panel, Link, Rail };

// The name is bare: Add puts the node in front of it for the member line, and ItemOf makes the
// file name from it.
struct Item {
    std::string name;
    Kind kind;
};

struct Behaviour {
    std::string key;
    MemberLines lines;
};

// The order of items matters twice: it is the order of the files, and an item's index decides
// where a panel stands.
struct NodeContent {
    std::vector<Item> items;
    std::vector<Behaviour> behaviours;
};

// The node is not part of the file name, so the lever_panel of the cliff top and of the garden are
// both zazuvur_day_lever_panel.bin.
std::string ItemOf(std::string_view name)
{
    return "zazuvur_day_" + std::string(name) + ".bin";
}

// An object of the node under `name`, and the member of the node's last
// behaviour naming it.
void Add(NodeContent& c, const std::string& node, std::string_view member, std::string name, Kind kind)
{
    // Needs a behaviour opened by Begin, since back() of an empty list is undefined. The line is
    // written before the next statement moves the name away.
    c.behaviours.back().lines.String(member, node + name);
    c.items.push_back({std::move(name), kind});
}

// The reference points into the behaviours vector, so finish its chain of lines before the next
// Begin, which may move the elements. Add only grows the items and leaves it valid.
MemberLines& Begin(NodeContent& c, std::string_view key)
{
    c.behaviours.push_back({std::string(key), {}});
    return c.behaviours.back().lines;
}

NodeContent Opening(const std::string& node)
{
    NodeContent c;
    Begin(c, kSampleDayOpeningNode)
        .Integer("m_startIntroTime", "s32", kSampleDayIntroMs)
        .F32("m_min_pitch", -30.0f)
        .F32("m_max_pitch", 30.0f)
        .F32("m_min_yaw", 300.0f)
        .F32("m_max_yaw", 60.0f)
        .String("m_sound[0]", "shared.sound.ambient_" + std::string(kSampleDayOpeningNode));
    for (std::size_t i = 0; i < 3; ++i)
        Add(c, node, Indexed("m_geoToHide", i), Numbered("opening_geometry", i), Kind::Link);
    return c;
}

// Only the rail's member name differs between the nodes that have this lever. The fixed order puts
// the panel one index after the video.
void AddLever(NodeContent& c, const std::string& node, std::string_view railMember)
{
    Add(c, node, "m_lever_panel_state", "lever_state", Kind::Video);
    Add(c, node, "m_lever_panel", "lever_panel", Kind::Panel);
    Add(c, node, railMember, "lever_rail", Kind::Rail);
}

NodeContent CliffTop(const std::string& node)
{
    NodeContent c;
    // The hotspot is written as a plain string, not through Add, because no object is to be queued
    // for it here.
    Begin(c, kSampleDayCliffTopNode)
        .String("m_h_to_w5_z01_n290", node + "hotspot_right")
        .String("m_door_openedVariable", std::string(kGeneral) + "z01_n040_door_open")
        .String("m_timer_valueVariable", std::string(kGeneral) + "z01_n040_timer_value")
        .String("m_power_puzzle_row5Variable", std::string(kPower) + "row5_on");
    AddLever(c, node, "m_rail");
    // The lever took indexes 0 to 2 and these videos take 3 to 6, so the two elevator panels get 7
    // and 8 and stand side by side in the second row, at x -1.5 and -0.5.
    for (std::size_t i = 0; i < 2; ++i)
        for (std::size_t j = 0; j < 2; ++j)
            Add(c, node, Indexed(Indexed("m_elevator_panel_state", i), j), Numbered(Numbered("elevator_state", i), j),
                Kind::Video);
    for (std::size_t i = 0; i < 2; ++i)
        Add(c, node, Indexed("m_elevator_panel", i), Numbered("elevator_panel", i), Kind::Panel);
    Add(c, node, "m_power_glow", "power_glow", Kind::Link);
    return c;
}

NodeContent Garden(const std::string& node)
{
    NodeContent c;
    Begin(c, "w5_z01_n140_piaf")
        .String("m_clap_stateVariable[0]", std::string(kPower) + "clap1_open")
        .String("m_clap_stateVariable[1]", std::string(kPower) + "clap2_open")
        .Integer("m_min_time", "s32", 5)
        .Integer("m_max_time", "s32", 15);
    // Texture and panel alternate, so the panels get the odd indexes b * 6 + k * 2 + 1 and each b
    // fills a row of its own. For b = 2 and k = 1 that is 15: column 3, row 2, so x 0.5 and z 0.
    for (std::size_t b = 0; b < 4; ++b)
        for (std::size_t k = 0; k < 3; ++k) {
            Add(c, node, Indexed(Indexed("m_piaf_panel_state", b), k), Numbered(Numbered("bird", b), k),
                Kind::BirdTexture);
            Add(c, node, Indexed(Indexed("m_piaf_panel", b), k), Numbered(Numbered("bird_panel", b), k), Kind::Panel);
        }
    // From here on Add writes to this second behaviour, so the bird members must all be in place
    // before it.
    Begin(c, "w5_z01_n140_manette")
        .String("m_lever_pulled_variable", std::string(kPower) + "waterwheel_lever_down");
    AddLever(c, node, "m_lever_rail");
    for (std::size_t i = 0; i < 4; ++i)
        Add(c, node, Indexed("m_res_ptr_glows", i), Numbered("garden_glow", i), Kind::Link);
    return c;
}

NodeContent Cabin(const std::string& node)
{
    NodeContent c;
    Begin(c, kSampleDayCabinNode)
        .String("m_elevator_at_n040Variable", std::string(kGeneral) + "z01_n040_elevator")
        .String("m_elevator_at_n190Variable", std::string(kGeneral) + "z01_n190_elevator")
        .Integer("m_time_arrive", "u32", 1500)
        .F32("m_shake_time", 2.0f);
    for (std::size_t i = 0; i < 2; ++i) {
        Add(c, node, Indexed("m_lever_panel_state", i), Numbered("cabin_lever_state", i), Kind::Video);
        Add(c, node, Indexed("m_lever_panel", i), Numbered("cabin_lever_panel", i), Kind::Panel);
        Add(c, node, Indexed("m_rail", i), Numbered("cabin_rail", i), Kind::Rail);
    }
    for (std::size_t stop = 0; stop < 3; ++stop)
        Add(c, node, Indexed("m_glow", stop), Numbered("stop_glow", stop), Kind::Link);
    // The two rows of four videos share the one set of four panels added below, which is why those
    // are indexed by p alone.
    for (std::size_t row = 0; row < 2; ++row)
        for (std::size_t p = 0; p < 4; ++p)
            Add(c, node, Indexed(Indexed("m_joyride_panel_state", row), p), Numbered(Numbered("joyride_state", row), p),
                Kind::Video);
    for (std::size_t p = 0; p < 4; ++p)
        Add(c, node, Indexed("m_joyride_panel", p), Numbered("joyride_panel", p), Kind::Panel);
    return c;
}

NodeContent ContentOf(std::string_view nodeName)
{
    const std::string node = std::string(nodeName) + ".";
    if (nodeName == kSampleDayOpeningNode)
        return Opening(node);
    if (nodeName == kSampleDayCliffTopNode)
        return CliffTop(node);
    if (nodeName == kSampleDayGardenNode)
        return Garden(node);
    // Any other name ends up as the cabin, so callers must pass only names from
    // SampleZazuvurDayZone01NodeNames.
    return Cabin(node);
}

std::string BehaviourItem(std::string_view key)
{
    return "ai/" + std::string(key) + "/" + std::string(key) + ".ai";
}

VideoRecordFields VideoFields(std::string name)
{
    return {std::move(name), std::string(kVideoFile), 0, 0, 0, {}};
}

// The index is the item's position in its node's list and matters to panels only.
std::vector<std::byte> RecordOf(const Item& item, std::size_t index)
{
    switch (item.kind) {
    case Kind::Video:
        return ObjectRecord(static_cast<std::int32_t>(kVideoTypeId), VideoRecord(VideoFields(item.name)));
    case Kind::BirdTexture:
        // The video inside the texture gets the suffix "_video" so that its name differs from the
        // texture's own.
        return ObjectRecord(static_cast<std::int32_t>(kAnimatedTextureTypeId),
                            AnimatedTextureRecord({item.name, 0xFFFFFFFF, {VideoEntry(VideoFields(item.name + "_video"))}, {}}));
    case Kind::Panel: {
        // Six columns one unit apart and four rows going down, then the places repeat. Index 25
        // gives column 1 and 25 % 24 / 6 = 0, the place of index 1. The shared lever_panel has
        // index 1 at the cliff top and 25 in the garden, so its file is the same for both.
        VideoSurfaceFields fields;
        fields.name = item.name;
        // Rows in front of the start view, which looks along +Y with +Z up.
        fields.position = {-2.5f + static_cast<float>(index % 6), 5, 2.0f - static_cast<float>(index % 24 / 6)};
        fields.width = 0.8f;
        fields.height = 0.6f;
        return ObjectRecord(static_cast<std::int32_t>(kVideoSurfaceTypeId), VideoSurfaceRecord(fields));
    }
    case Kind::Link: return ObjectRecord(kLinkNodeTypeId, LinkNodeRecord(item.name, ""));
    case Kind::Rail: {
        RailData rail;
        rail.name = item.name;
        // The last number of each point follows its share of the way: x -1, 0 and 1 go with 0, 0.5
        // and 1. Each rail gets these same points.
        rail.points = {{{-1, 5, -1}, {}, {}, 0}, {{0, 5, -1}, {}, {}, 0.5f}, {{1, 5, -1}, {}, {}, 1}};
        return ObjectRecord(kRailTypeId, RailRecord(rail));
    }
    }
    return {};
}

}  // namespace

std::vector<std::string_view> SampleZazuvurDayZone01NodeNames()
{
    return {kSampleDayOpeningNode, kSampleDayCliffTopNode, kSampleDayGardenNode, kSampleDayCabinNode};
}

std::vector<std::string> SampleZazuvurDayZone01Items()
{
    // An item two nodes share is listed once, where the first of them has it.
    std::vector<std::string> items;
    std::set<std::string> listed;
    const auto list = [&items, &listed](std::string item) {
        // insert copies the string and reports whether it was new, so the original can still be
        // moved into the result. The garden's three lever objects are dropped here, as the cliff
        // top listed them before.
        if (listed.insert(item).second)
            items.push_back(std::move(item));
    };
    for (std::string_view node : SampleZazuvurDayZone01NodeNames()) {
        const NodeContent content = ContentOf(node);
        for (const Item& item : content.items)
            list(ItemOf(item.name));
        for (const Behaviour& behaviour : content.behaviours)
            list(BehaviourItem(behaviour.key));
    }
    return items;
}

void AddSampleZazuvurDayZone01(std::vector<M4BFile>& nodeFiles, const std::string& nodeName)
{
    const std::vector<std::string_view> nodes = SampleZazuvurDayZone01NodeNames();
    // Checked before the content is built, because ContentOf would give an unknown node the
    // cabin's content.
    if (std::find(nodes.begin(), nodes.end(), nodeName) == nodes.end())
        return;
    const NodeContent content = ContentOf(nodeName);
    nodeFiles.push_back({std::string(kAlt), WriteAltFile({kSampleDayZone01VideoFrames, kVideoFps, 1, {1}, {}}), {}, {}});
    for (std::size_t i = 0; i < content.items.size(); ++i)
        nodeFiles.push_back({ItemOf(content.items[i].name), RecordOf(content.items[i], i), {}, {}});
    // Behaviours go last, after the objects their member lines name.
    for (const Behaviour& behaviour : content.behaviours)
        nodeFiles.push_back({BehaviourItem(behaviour.key), behaviour.lines.Bytes(), {}, {}});
}

}  // namespace vt::testkit
