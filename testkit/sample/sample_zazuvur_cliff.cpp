/*
 * Writes the files of three cliff nodes: the book stand, the elevator cabin and the power station.
 * A builder for each node fills a NodeContent through Add, which records an object and the
 * behaviour member naming it in one step. RecordOf then turns each item into the bytes for its
 * kind, using the item's position in the list to vary panel places and key frames. The item list
 * and the files are both derived from ContentOf, so they agree in names and order, and reordering
 * items changes record contents as well as load order.
 */
#include "testkit/sample/sample_zazuvur_cliff.h"

#include <cstdint>
#include <span>

#include "core/object/value.h"
#include "testkit/animation_writer.h"
#include "testkit/effect_record_writer.h"
#include "testkit/object_stream_writer.h"
#include "testkit/sample/sample_node_content.h"
#include "testkit/video_writer.h"

namespace vt::testkit {

namespace {

constexpr std::uint32_t kVideoFps = 15;
constexpr std::int32_t kLinkNodeTypeId = 12;
constexpr std::int32_t kInterpolatorTypeId = 14;
constexpr std::int32_t kLightsetTypeId = 20;
constexpr std::int32_t kRailTypeId = 31;
constexpr std::int32_t kStateVariableTypeId = 40;
// The timing file's name is the path of the video that the video records name, without the leading
// "/node/", plus ".alt". All videos of a node share it.
constexpr std::string_view kAlt = "video/zazuvur_cliff.bik.alt";
constexpr std::string_view kGeneral = "global.state.zazuvur_general.";
constexpr std::string_view kPower = "global.state.power_puzzle.";

// Selects the record RecordOf writes; a new kind needs a case there, or its item ends up with an
// empty record.
enum class Kind { Video, Panel, Link, Rail, KeyFrame, PackInterpolator, Interpolator, Lightset };

struct Item {
    std::string name;
    Kind kind;
    std::string source;  // a lightset's interpolator
};

// The order of items is the load order, and the position of an item also feeds RecordOf. The lines
// become the behaviour file that follows the items.
struct NodeContent {
    std::vector<Item> items;
    MemberLines lines;
};

// The file name leaves the node out, so "book_state" becomes "zazuvur_book_state.bin" and object
// names must be unique within a node.
std::string ItemOf(std::string_view name)
{
    return "zazuvur_" + std::string(name) + ".bin";
}

// An object of the node under `name`, and the member naming it.
void Add(NodeContent& c, const std::string& node, std::string_view member, std::string name, Kind kind,
         std::string source = {})
{
    // The member gets the full name, such as "w1_z01_n270.book_state", while the item keeps the
    // short one. This line has to come first, because the next one moves the name away.
    c.lines.String(member, node + name);
    c.items.push_back({std::move(name), kind, std::move(source)});
}

NodeContent BookStand(const std::string& node)
{
    NodeContent c;
    c.lines.String("m_beento_w1_z06_n010Variable", std::string(kGeneral) + "beento_w1_z06_n010");
    Add(c, node, "m_linking_book_panel_state", "book_state", Kind::Video);
    Add(c, node, "m_flybyFS_panel_state", "flyby_state", Kind::Video);
    Add(c, node, "m_linking_book_panel", "book_panel", Kind::Panel);
    Add(c, node, "m_flybyFS_panel", "flyby_panel", Kind::Panel);
    Add(c, node, "m_h_to_w4_z01_n010", "link_to_vudurir", Kind::Link);
    return c;
}

NodeContent Cabin(const std::string& node)
{
    NodeContent c;
    c.lines.String("m_elevator_at_n040Variable", std::string(kGeneral) + "z01_n040_elevator")
        .String("m_elevator_at_n190Variable", std::string(kGeneral) + "z01_n190_elevator")
        .Integer("m_time_arrive", "u32", 1500)
        .F32("m_shake_time", 2.0f)
        .F32("m_shakeAmplitude", 1.5f)
        .F32("m_shakeFrequency", 4.0f);
    for (std::size_t i = 0; i < 2; ++i)
        Add(c, node, Indexed("m_lever_panel_state", i), Numbered("cabin_lever_state", i), Kind::Video);
    // Two rows of four states belong to only four joyride panels below, so each panel has one
    // state in each row. The key frames further down use the same row and panel indices.
    for (std::size_t row = 0; row < 2; ++row)
        for (std::size_t p = 0; p < 4; ++p)
            Add(c, node, Indexed(Indexed("m_joyride_panel_state", row), p), Numbered(Numbered("joyride_state", row), p),
                Kind::Video);
    for (std::size_t i = 0; i < 2; ++i)
        Add(c, node, Indexed("m_lever_panel", i), Numbered("cabin_lever_panel", i), Kind::Panel);
    for (std::size_t p = 0; p < 4; ++p)
        Add(c, node, Indexed("m_joyride_panel", p), Numbered("joyride_panel", p), Kind::Panel);
    for (std::size_t i = 0; i < 2; ++i)
        Add(c, node, Indexed("m_rail", i), Numbered("cabin_rail", i), Kind::Rail);
    for (std::size_t stop = 0; stop < 3; ++stop)
        Add(c, node, Indexed("m_glow", stop), Numbered("stop_glow", stop), Kind::Link);
    Add(c, node, "m_lever_panel_state_kf", "cabin_lever_kf", Kind::KeyFrame);
    for (std::size_t row = 0; row < 2; ++row)
        for (std::size_t p = 0; p < 4; ++p)
            Add(c, node, Indexed(Indexed("m_joyride_panel_state_kf", row), p), Numbered(Numbered("joyride_kf", row), p),
                Kind::KeyFrame);
    Add(c, node, "m_glow_interpolator", "glow_packs", Kind::PackInterpolator);
    Add(c, node, "m_exterior_lightset_interpolator", "exterior_fade", Kind::Interpolator);
    // Add puts the node in front of the object's own name only, so the source is passed with the
    // prefix already on it. The interpolator it names is added just before, and so loads before
    // the lightset.
    Add(c, node, "m_exterior_lightset", "exterior_lights", Kind::Lightset, node + "exterior_fade");
    return c;
}

NodeContent PowerStation(const std::string& node)
{
    NodeContent c;
    c.lines.String("m_clap1OpenVariable", std::string(kPower) + "clap1_open")
        .String("m_clap2OpenVariable", std::string(kPower) + "clap2_open")
        // The sample's sound holds no wheel loop: the member names nothing.
        .String("m_wheelLoop_sound", "shared.sound.wheel_loop");
    // The member index counts from 0 and the state variable from 1: index 5 binds "row6_on".
    for (std::size_t row = 0; row < 6; ++row)
        c.lines.String(Indexed("m_rowsOnVariable", row), std::string(kPower) + "row" + std::to_string(row + 1) + "_on");
    Add(c, node, "m_accu_panel_video", "accu_video", Kind::Video);
    Add(c, node, "m_bt_panel_video", "button_video", Kind::Video);
    for (std::string_view part : {"eaud", "eaug", "roue", "lightning"})
        for (std::size_t i = 0; i < 2; ++i)
            Add(c, node, Indexed("m_" + std::string(part) + "_panel_video", i), Numbered(std::string(part) + "_video", i),
                Kind::Video);
    for (std::size_t i = 0; i < 2; ++i)
        Add(c, node, Indexed("m_lumiere_panel_state", i), Numbered("lumiere_state", i), Kind::Video);
    Add(c, node, "m_accu_panel", "accu_panel", Kind::Panel);
    Add(c, node, "m_bt_panel", "button_panel", Kind::Panel);
    // The lumiere pair joins this loop because its panel members follow the common pattern. Its
    // videos needed their own loop above, as those members end in "_panel_state" and not
    // "_panel_video".
    for (std::string_view part : {"eaud", "eaug", "roue", "lightning", "lumiere"})
        for (std::size_t i = 0; i < 2; ++i)
            Add(c, node, Indexed("m_" + std::string(part) + "_panel", i), Numbered(std::string(part) + "_panel", i),
                Kind::Panel);
    for (std::size_t i : {2, 3})
        Add(c, node, Indexed("m_accu_panel_video_kf", i), Numbered("accu_kf", i), Kind::KeyFrame);
    Add(c, node, "m_bt_panel_video_kf[1]", "button_kf_1", Kind::KeyFrame);
    // Index 2 is left out for the jets, so the two jets with two panels each make 12 key frames.
    // The wheel below has indices 1 and 2 only.
    for (std::string_view jet : {"eaud", "eaug"})
        for (std::size_t i = 0; i < 2; ++i)
            for (std::size_t j : {0, 1, 3})
                Add(c, node, Indexed(Indexed("m_" + std::string(jet) + "_panel_video_kf", i), j),
                    Numbered(Numbered(std::string(jet) + "_kf", i), j), Kind::KeyFrame);
    for (std::size_t i = 0; i < 2; ++i)
        for (std::size_t j : {1, 2})
            Add(c, node, Indexed(Indexed("m_roue_panel_video_kf", i), j), Numbered(Numbered("roue_kf", i), j),
                Kind::KeyFrame);
    // No source is given here, unlike the cabin's lightset, which names an interpolator.
    Add(c, node, "m_lightning_lightset", "lightning_lights", Kind::Lightset);
    return c;
}

// The book stand is the fallback for any other name, so a caller has to rule out unknown nodes
// beforehand. The trailing dot is part of the prefix that the builders join to object names.
NodeContent ContentOf(const std::string& nodeName)
{
    const std::string node = nodeName + ".";
    if (nodeName == kSampleCabinNode)
        return Cabin(node);
    if (nodeName == kSamplePowerStationNode)
        return PowerStation(node);
    return BookStand(node);
}

std::string BehaviourItem(std::string_view nodeName)
{
    return "ai/" + std::string(nodeName) + "/" + std::string(nodeName) + ".ai";
}

// The index is the item's place among all items of its node, not among those of its kind. Only
// panels and key frames use it.
std::vector<std::byte> RecordOf(const Item& item, std::size_t index)
{
    switch (item.kind) {
    case Kind::Video:
        return ObjectRecord(static_cast<std::int32_t>(kVideoTypeId),
                            VideoRecord({item.name, "/node/video/zazuvur_cliff.bik", 0, 0, 0, {}}));
    // Six panels fill a row and three rows fill the grid, after which places repeat: index 10
    // stands at x 1.5, z 1, and index 18 is back at x -2.5, z 2. The power station's 12 panels
    // have indices 12 to 23, so none of them share a place. The size below stays under the spacing
    // of 1, which leaves gaps between neighbours.
    case Kind::Panel: {
        VideoSurfaceFields fields;
        fields.name = item.name;
        // Rows in front of the start view, which looks along +Y with +Z up.
        fields.position = {-2.5f + static_cast<float>(index % 6), 5, 2.0f - static_cast<float>(index % 18 / 6)};
        fields.width = 0.8f;
        fields.height = 0.6f;
        return ObjectRecord(static_cast<std::int32_t>(kVideoSurfaceTypeId), VideoSurfaceRecord(fields));
    }
    case Kind::Link: return ObjectRecord(kLinkNodeTypeId, LinkNodeRecord(item.name, ""));
    case Kind::Rail: {
        // The points run from left to right at positions 0, 0.5 and 1. Nothing depends on the
        // index, so the cabin's two rails differ in name only.
        RailData rail;
        rail.name = item.name;
        rail.points = {{{-1, 5, -1}, {}, {}, 0}, {{0, 5, -1}, {}, {}, 0.5f}, {{1, 5, -1}, {}, {}, 1}};
        return ObjectRecord(kRailTypeId, RailRecord(rail));
    }
    case Kind::KeyFrame: {
        TVValue cell(TVValueKind::U32);
        // The value stays within 2 to 9, the last of the 10 frames, and differs for any eight
        // items in a row. The cabin's lever key frame has index 21, which gives 2 + 21 % 8 = 7.
        cell.SetU32(static_cast<std::uint32_t>(2 + index % (kSampleCliffVideoFrames - 2)));
        return ObjectRecord(kStateVariableTypeId, StateVariableRecord(item.name, cell));
    }
    case Kind::PackInterpolator: {
        AnimPackData pack;
        // One pack of length 1 is copied four times, so the glow's four packs are identical.
        pack.length = 1;
        InterpolatorData fields;
        fields.ownData = PackInterpolatorData({pack, pack, pack, pack});
        return ObjectRecord(kInterpolatorTypeId, InterpolatorObjectRecord(item.name, 2, 0, fields));
    }
    case Kind::Interpolator: return ObjectRecord(kInterpolatorTypeId, InterpolatorObjectRecord(item.name, 0, 0, {}));
    case Kind::Lightset: return ObjectRecord(kLightsetTypeId, WriteLightsetRecord({item.name, 1, 1, 1, item.source}));
    }
    // Reached only for a value outside the enumeration, since each kind returns above.
    return {};
}

}  // namespace

// Lists all three nodes, each with its behaviour after its objects. The timing file is left out,
// though it is added to every node.
std::vector<std::string> SampleZazuvurCliffItems()
{
    std::vector<std::string> items;
    for (std::string_view node : {kSampleBookStandNode, kSampleCabinNode, kSamplePowerStationNode}) {
        for (const Item& item : ContentOf(std::string(node)).items)
            items.push_back(ItemOf(item.name));
        items.push_back(BehaviourItem(node));
    }
    return items;
}

void AddSampleZazuvurCliff(std::vector<M4BFile>& nodeFiles, const std::string& nodeName)
{
    // Without this check an unknown node would receive the book stand's content through ContentOf.
    if (nodeName != kSampleBookStandNode && nodeName != kSampleCabinNode && nodeName != kSamplePowerStationNode)
        return;
    const NodeContent content = ContentOf(nodeName);
    nodeFiles.push_back({std::string(kAlt), WriteAltFile({kSampleCliffVideoFrames, kVideoFps, 1, {1}, {}}), {}, {}});
    for (std::size_t i = 0; i < content.items.size(); ++i)
        nodeFiles.push_back({ItemOf(content.items[i].name), RecordOf(content.items[i], i), {}, {}});
    // The behaviour goes last because its members name the objects added above.
    nodeFiles.push_back({BehaviourItem(nodeName), content.lines.Bytes(), {}, {}});
}

}  // namespace vt::testkit
