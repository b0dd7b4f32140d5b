#include "testkit/sample/sample_vizev_cell.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/object/value.h"
#include "testkit/animation_writer.h"
#include "testkit/object_stream_writer.h"
#include "testkit/sample/sample_panorama.h"
#include "testkit/sample/sample_vizev_console.h"
#include "testkit/video_writer.h"

namespace vt::testkit {

namespace {

constexpr std::int32_t kHierarchyLoaderTypeId = 24;
constexpr std::int32_t kInterpolatorTypeId = 14;
constexpr std::int32_t kRailTypeId = 31;
constexpr std::int32_t kStateVariableTypeId = 40;
constexpr std::uint32_t kVideoFps = 15;
constexpr std::size_t kSelectors = 3;
constexpr std::size_t kSelectorKeyFrames = 14;
constexpr std::size_t kLocks = 4;
constexpr std::size_t kRoc = 2;
constexpr std::string_view kGroup = "global.state.splinter_cell_puzzle.";
constexpr std::string_view kMaterials[kLocks] = {"quartz", "ruby", "roc", "nara"};
constexpr std::uint8_t kSampleNotes[kSelectors] = {1, 0, 0};

std::string ItemOf(std::string_view name) { return "cell_" + std::string(name) + ".bin"; }
std::string Numbered(std::string_view name, std::size_t i) { return std::string(name) + "_" + std::to_string(i); }
std::string Indexed(std::string_view name, std::size_t i) { return std::string(name) + "[" + std::to_string(i) + "]"; }
std::string BehaviourItem(std::string_view key, std::string_view name)
{
    return "ai/" + std::string(key) + "/" + std::string(name) + ".ai";
}

struct Glow {
    std::string name;
    float x;
    float z;
};

struct Behaviour {
    std::string key;
    std::string name;
    MemberLines lines;
};

// What one node holds and how its lines name it.
struct NodeContent {
    std::vector<std::string> videos;
    std::vector<std::string> textures;
    std::vector<std::pair<std::string, std::string>> panels;
    // The variables' records.
    std::vector<std::pair<std::string, std::vector<std::byte>>> variables;
    std::vector<std::string> rails;
    std::vector<Glow> glows;
    bool reference = false;
    std::vector<Behaviour> behaviours;
};

// Names the node's objects in the lines as they are added.
class ContentWriter {
public:
    ContentWriter(NodeContent& c, std::string node) : m_c(c), m_node(std::move(node)) {}

    std::string Path(std::string_view name) const { return m_node + std::string(name); }
    void Video(MemberLines& lines, std::string_view member, std::string name)
    {
        lines.String(member, Path(name));
        m_c.videos.push_back(std::move(name));
    }
    void Texture(MemberLines& lines, std::string_view member, std::string name)
    {
        lines.String(member, Path(name));
        m_c.textures.push_back(std::move(name));
    }
    void Panel(MemberLines& lines, std::string_view member, std::string name, std::string source)
    {
        lines.String(member, Path(name));
        m_c.panels.emplace_back(std::move(name), std::move(source));
    }
    // A variable of the kind (u8, u32, s32 or bool) holding the value.
    void Variable(MemberLines& lines, std::string_view member, std::string name, TVValueKind kind, std::uint32_t value)
    {
        lines.String(member, Path(name));
        TVValue cell(kind);
        switch (kind) {
        case TVValueKind::U8: cell.SetU8(static_cast<std::uint8_t>(value)); break;
        case TVValueKind::U32: cell.SetU32(value); break;
        case TVValueKind::Bool: cell.SetBool(value != 0); break;
        default: cell.SetS32(static_cast<std::int32_t>(value)); break;
        }
        std::vector<std::byte> record = StateVariableRecord(name, cell);
        m_c.variables.emplace_back(std::move(name), std::move(record));
    }
    void Rail(MemberLines& lines, std::string_view member, std::string name)
    {
        lines.String(member, Path(name));
        m_c.rails.push_back(std::move(name));
    }
    void Glow(MemberLines& lines, std::string_view member, std::string name, float x, float z)
    {
        lines.String(member, Path(name));
        m_c.glows.push_back({std::move(name), x, z});
    }

private:
    NodeContent& m_c;
    std::string m_node;
};

void LockVariables(MemberLines& lines)
{
    for (std::size_t i = 0; i < kLocks; ++i) {
        const std::string material(kMaterials[i]);
        lines.String(Indexed("m_lock_state_variable", i), std::string(kGroup) + "lock_" + material + "_state")
            .String(Indexed("m_lock_current_frame_variable", i), std::string(kGroup) + "current_frame_" + material);
    }
}

Behaviour Lights(ContentWriter& w)
{
    Behaviour b{"w3_splinter_cell_lights", std::string(kSampleCellLightsName), {}};
    b.lines.String("m_reference_interpolator", w.Path(kSampleCellReference));
    return b;
}

Behaviour Instrument(ContentWriter& w)
{
    Behaviour b{"w3_sc_music_instrument", "cell_instrument", {}};
    for (std::size_t i = 0; i < kSelectors; ++i) {
        w.Variable(b.lines, Indexed("m_current_note_variable", i), Numbered("note", i), TVValueKind::U8, kSampleNotes[i]);
        w.Panel(b.lines, Indexed("m_select_panel", i), Numbered("selector_panel", i), Numbered("selector_state", i));
        w.Video(b.lines, Indexed("m_select_panel_state", i), Numbered("selector_state", i));
        for (std::size_t k = 0; k < kSelectorKeyFrames; ++k)
            w.Variable(b.lines, Indexed(Indexed("m_select_panel_state_keyframe", i), k), Numbered(Numbered("selector_kf", i), k),
                    TVValueKind::S32, SampleCellSelectorFrame(k));
        w.Rail(b.lines, Indexed("m_rail", i), Numbered("selector_rail", i));
    }
    w.Variable(b.lines, "m_instrument_well_tuned_variable", "tuned", TVValueKind::Bool, 0);
    w.Variable(b.lines, "m_selecteur_on_statue_variable", "on_statue", TVValueKind::Bool, 1);
    b.lines.String("m_bavette_position_variable", std::string(kGroup) + "control_panel_position");
    for (std::size_t i = 0; i < 4; ++i)
        w.Glow(b.lines, Indexed("m_glare", i), Numbered("glare", i), -0.6f + 0.4f * static_cast<float>(i), 1.6f);
    for (std::size_t i = 0; i < 8; ++i)
        w.Glow(b.lines, Indexed("m_figurines_glow", i), Numbered("figurine_glow", i), -1.4f + 0.4f * static_cast<float>(i),
               -1.6f);
    b.lines.Integer("m_nb_frames_between_keyframes", "s32", 3).F32("m_rail_sensitivity", 1.0f);
    return b;
}

Behaviour Utils(ContentWriter& w)
{
    Behaviour b{"w3_sc_utils", "cell_utils", {}};
    b.lines.F32("m_MinPitch", -40).F32("m_MaxPitch", 40).F32("m_MinYaw", 280).F32("m_MaxYaw", 80);
    b.lines.String(Indexed("m_h_to_subnodes", kRoc), w.Path("hotspot_left"))
        .String("m_h_to_w3_z05_n100", w.Path("hotspot_right"));
    return b;
}

Behaviour Locks(ContentWriter& w)
{
    Behaviour b{"w3_sc_locks", "cell_locks", {}};
    LockVariables(b.lines);
    for (std::size_t i = 0; i < kLocks; ++i) {
        w.Panel(b.lines, Indexed("m_lock_panel", i), Numbered("lock_panel", i), Numbered("lock_state", i));
        w.Texture(b.lines, Indexed("m_lock_panel_state", i), Numbered("lock_state", i));
        for (std::size_t j = 0; j < 2; ++j)
            w.Variable(b.lines, Indexed(Indexed("m_lock_panel_state_kf", i), j), Numbered(Numbered("lock_kf", i), j),
                    TVValueKind::U32, SampleCellLockFrame(j));
    }
    return b;
}

Behaviour Figurines(ContentWriter& w)
{
    Behaviour b{"w3_sc_figurines", "cell_figurines", {}};
    b.lines.String("m_is_bac_at_nara_variable", std::string(kGroup) + "bac_statuette_position")
        .String("m_statue_in_container_variable[0]", std::string(kGroup) + "statue_in_roc_container")
        .String("m_statue_in_container_variable[1]", std::string(kGroup) + "statue_in_nara_container")
        .String("m_nara_roc_is_broken_variable", std::string(kGroup) + "nara_state");
    for (std::size_t i = 0; i < 2; ++i) {
        w.Panel(b.lines, Indexed("m_figurines_haut_panel", i), Numbered("figurines_panel", i),
                Numbered("figurines_state", i + 2));
        w.Video(b.lines, Indexed("m_figurines_haut_panel_state", i + 2), Numbered("figurines_state", i + 2));
    }
    for (std::size_t i = 0; i < 3; ++i) {
        w.Glow(b.lines, Indexed("m_bac_light", i), Numbered("container_light", i), -0.4f + 0.4f * static_cast<float>(i),
               -0.8f);
        w.Glow(b.lines, Indexed("m_statue_in_bac_light", i), Numbered("statue_light", i),
               -0.4f + 0.4f * static_cast<float>(i), -1.2f);
    }
    b.lines.Integer("m_delay_before_flash", "s32", 500);
    return b;
}

Behaviour Manager(ContentWriter& w)
{
    Behaviour b{"w3_sc_manager", "cell_manager", {}};
    b.lines.String("m_lights_string", w.Path(kSampleCellLightsName))
        .String("m_music_instrument_string", w.Path("cell_instrument"))
        .String("m_utils_string", w.Path("cell_utils"))
        .String("m_locks_string", w.Path("cell_locks"))
        .String("m_figurines_string", w.Path("cell_figurines"))
        .String("m_puzzle_over_variable", std::string(kGroup) + "puzzleOver")
        .String("m_bavette_position_variable", std::string(kGroup) + "control_panel_position")
        .String("m_layer_default", w.Path(kSampleDefaultCube))
        .String("m_layer_states[0]", std::string(kSampleNightState))
        .String("m_layer_states[1]", std::string(kSampleDayState));
    for (std::size_t i = 0; i < 3; ++i)
        w.Glow(b.lines, Indexed("m_mask", i), Numbered("mask", i), -2.0f + 2.0f * static_cast<float>(i), 0.4f);
    w.Panel(b.lines, "m_slider_panel", "slider_panel", "slider_state");
    w.Rail(b.lines, "m_rail", "slider_rail");
    for (std::string_view panel : {"bridge", "trap"}) {
        const std::string name(panel);
        w.Panel(b.lines, "m_" + name + "_panel", name + "_panel", name + "_state_0");
        for (std::size_t s = 0; s < 2; ++s)
            w.Video(b.lines, Indexed("m_" + name + "_panel_state", s), Numbered(name + "_state", s));
    }
    for (std::string_view panel : {"trap_button", "gears", "side_button"}) {
        const std::string name(panel);
        w.Panel(b.lines, "m_" + name + "_panel", name + "_panel", name + "_state");
        w.Video(b.lines, "m_" + name + "_panel_state", name + "_state");
    }
    return b;
}

NodeContent Cell(const std::string& node)
{
    NodeContent c;
    c.reference = true;
    ContentWriter w(c, node);
    c.videos.push_back("slider_state");
    c.behaviours = {Lights(w), Instrument(w), Utils(w), Locks(w), Figurines(w), Manager(w)};
    return c;
}

NodeContent RocSubNode(const std::string& node)
{
    NodeContent c;
    ContentWriter w(c, node);
    Behaviour b{"w3_sc_subnodes", "cell_subnode", {}};
    b.lines.Integer("m_this_material", "u8", kRoc);
    w.Panel(b.lines, "m_lock_panel", "own_lock_panel", "own_lock_state");
    w.Texture(b.lines, "m_lock_panel_state", "own_lock_state");
    for (std::size_t j = 0; j < 4; ++j)
        w.Variable(b.lines, Indexed("m_lock_panel_state_kf", j), Numbered("own_lock_kf", j), TVValueKind::U32,
                SampleCellLockFrame(j));
    LockVariables(b.lines);
    for (std::size_t i = 0; i < kLocks; ++i) {
        if (i == kRoc)
            continue;
        w.Panel(b.lines, Indexed("m_shared_lock_panel", i), Numbered("shared_lock_panel", i),
                Numbered("shared_lock_state", i));
        w.Texture(b.lines, Indexed("m_shared_lock_panel_state", i), Numbered("shared_lock_state", i));
        for (std::size_t j = 0; j < 4; ++j)
            w.Variable(b.lines, Indexed(Indexed("m_shared_lock_panel_state_kf", i), j),
                    Numbered(Numbered("shared_lock_kf", i), j), TVValueKind::U32, SampleCellLockFrame(j));
    }
    c.behaviours = {std::move(b)};
    return c;
}

NodeContent ContentOf(const std::string& nodeName)
{
    return nodeName == kSampleCellNode ? Cell(nodeName + ".") : RocSubNode(nodeName + ".");
}

// A pulse of a second per animation: dark stays at 0.1, the middle one at
// 0.5, lit at 1.
std::vector<std::byte> ReferenceRecord()
{
    std::vector<AnimPackData> packs;
    for (float value : {0.1f, 0.5f, 1.0f}) {
        AnimPackData pack;
        pack.length = 1;
        AnimTrackData track;
        track.code = 4;
        track.keys = {AnimKeyData{0, {value}}, AnimKeyData{1, {value}}};
        pack.tracks = {track};
        packs.push_back(pack);
    }
    InterpolatorData fields;
    fields.duration = 1000;
    fields.loop = true;
    fields.ownData = PackInterpolatorData(packs);
    return ObjectRecord(kInterpolatorTypeId, InterpolatorObjectRecord(kSampleCellReference, 2, 0, fields));
}

}  // namespace

std::uint32_t SampleCellSelectorFrame(std::size_t k) { return static_cast<std::uint32_t>(2 + 3 * k); }
std::uint32_t SampleCellLockFrame(std::size_t j) { return static_cast<std::uint32_t>(20 + 20 * j); }

std::vector<std::string_view> SampleVizevCellNodeNames()
{
    return {kSampleCellNode, kSampleRocSubNode};
}

std::vector<std::string> SampleVizevCellItems()
{
    std::vector<std::string> items;
    for (std::string_view nodeName : SampleVizevCellNodeNames()) {
        const NodeContent c = ContentOf(std::string(nodeName));
        for (const std::string& video : c.videos)
            items.push_back(ItemOf(video));
        for (const std::string& texture : c.textures)
            items.push_back(ItemOf(texture));
        for (const auto& [panel, source] : c.panels)
            items.push_back(ItemOf(panel));
        for (const auto& [name, record] : c.variables)
            items.push_back(ItemOf(name));
        for (const std::string& rail : c.rails)
            items.push_back(ItemOf(rail));
        for (const Glow& glow : c.glows)
            items.push_back(ItemOf(glow.name));
        if (c.reference)
            items.push_back(ItemOf(kSampleCellReference));
        for (const Behaviour& b : c.behaviours)
            items.push_back(BehaviourItem(b.key, b.name));
    }
    return items;
}

void AddSampleVizevCell(std::vector<M4BFile>& nodeFiles, const std::string& nodeName)
{
    const std::vector<std::string_view> names = SampleVizevCellNodeNames();
    if (std::find(names.begin(), names.end(), nodeName) == names.end())
        return;
    const std::string node = nodeName + ".";
    const NodeContent c = ContentOf(nodeName);
    nodeFiles.push_back({"video/cell_state.bik.alt", WriteAltFile({kSampleCellStateFrames, kVideoFps, 1, {1}, {}}), {}, {}});
    const auto add = [&nodeFiles](std::string_view name, std::int32_t typeId, std::span<const std::byte> record) {
        nodeFiles.push_back({ItemOf(name), ObjectRecord(typeId, record), {}, {}});
    };
    for (const std::string& video : c.videos)
        add(video, static_cast<std::int32_t>(kVideoTypeId), VideoRecord({video, "/node/video/cell_state.bik", 0, 0, 0, {}}));
    for (const std::string& texture : c.textures)
        add(texture, static_cast<std::int32_t>(kAnimatedTextureTypeId),
            AnimatedTextureRecord(
                {texture, 0xFFFFFFFF, {VideoEntry({texture + "_video", "/node/video/cell_state.bik", 0, 0, 0, {}})}, {}}));
    for (std::size_t i = 0; i < c.panels.size(); ++i) {
        VideoSurfaceFields fields;
        fields.name = c.panels[i].first;
        fields.sourcePath = node + c.panels[i].second;
        // Two rows in front of the start view.
        fields.position = {-2.5f + 0.7f * static_cast<float>(i % 8), 5, 2.4f - 0.7f * static_cast<float>(i / 8)};
        fields.width = 0.6f;
        fields.height = 0.45f;
        add(fields.name, static_cast<std::int32_t>(kVideoSurfaceTypeId), VideoSurfaceRecord(fields));
    }
    for (const auto& [name, record] : c.variables)
        add(name, kStateVariableTypeId, record);
    for (const std::string& name : c.rails) {
        RailData rail;
        rail.name = name;
        for (float t : {0.0f, 1.0f})
            rail.points.push_back({{-1.0f + 2.0f * t, 5, -1.8f}, {}, {}, t});
        add(name, kRailTypeId, RailRecord(rail));
    }
    for (const Glow& glow : c.glows) {
        const M4BFile geometry = SampleGlowGeometry("cell_", glow.name, glow.x, glow.z);
        nodeFiles.push_back(geometry);
        add(glow.name, kHierarchyLoaderTypeId, HierarchyLoaderRecord("/node/" + geometry.name));
    }
    if (c.reference)
        nodeFiles.push_back({ItemOf(kSampleCellReference), ReferenceRecord(), {}, {}});
    for (const Behaviour& b : c.behaviours)
        nodeFiles.push_back({BehaviourItem(b.key, b.name), b.lines.Bytes(), {}, {}});
}

}  // namespace vt::testkit
