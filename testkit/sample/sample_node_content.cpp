/*
 * Gathers the objects, files and behaviours of one sample node through chained calls, then turns
 * them into node files. An adder stores its data in a list for its kind; if given a member, it
 * also writes the object's dotted name as a line of the behaviour added last, so a Behaviour call
 * has to come first. AddTo() builds most of the records and appends the files, while Items() lists
 * the item names from the same lists. Both name items through the same helpers, which keeps the
 * listed names and the written files in step.
 */
#include "testkit/sample/sample_node_content.h"

#include <stdexcept>

#include "core/math/math_matrix.h"
#include "core/object/value.h"
#include "testkit/animation_writer.h"
#include "testkit/effect_record_writer.h"
#include "testkit/video_writer.h"

namespace vt::testkit {

namespace {

constexpr std::uint32_t kVideoFps = 15;
constexpr std::int32_t kLinkNodeTypeId = 12;
constexpr std::int32_t kHierarchyLoaderTypeId = 24;
constexpr std::int32_t kInterpolatorTypeId = 14;
constexpr std::int32_t kLightsetTypeId = 20;
constexpr std::int32_t kRailTypeId = 31;
constexpr std::int32_t kStateVariableTypeId = 40;

// The node's item prefix is not part of this name, so two nodes with the same key and name give
// the same item.
std::string BehaviourItem(std::string_view key, std::string_view name)
{
    return "ai/" + std::string(key) + "/" + std::string(name) + ".ai";
}

// As the game's text writes a number: 0 and 1 as such.
std::string NumberText(float value)
{
    // std::to_string writes six decimals: 0.5 gives "0.500000", trimmed to "0.5". For 10 the
    // trimming stops at the point, leaving "10.", and the point goes next, so the zero of the ten
    // survives.
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text;
}

}  // namespace

std::string Indexed(std::string_view name, std::size_t i) { return std::string(name) + "[" + std::to_string(i) + "]"; }

// Nests the one-index form: "a", 1, 2 gives "a[1][2]".
std::string Indexed(std::string_view name, std::size_t i, std::size_t j) { return Indexed(Indexed(name, i), j); }

std::string Numbered(std::string_view name, std::size_t i) { return std::string(name) + "_" + std::to_string(i); }

std::string Numbered(std::string_view name, std::size_t i, std::size_t j) { return Numbered(Numbered(name, i), j); }

// Each time serves both as the fraction of the way and as the point's own time: from x = 2 to x =
// 6, time 0.25 puts a point at x = 3. Times outside 0 to 1 run past the ends, and no times give no
// points.
std::vector<RailPointData> StraightRailPoints(Vector3 from, Vector3 to, std::span<const float> times)
{
    std::vector<RailPointData> points;
    for (float t : times)
        points.push_back({{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t},
                          {},
                          {},
                          t});
    return points;
}

std::vector<RailPointData> SmoothRailPoints(Vector3 from, Vector3 to, Vector3 tangent)
{
    // 0 - t keeps the axes the tangent leaves alone at +0.
    const Vector3 back = {0 - tangent.x, 0 - tangent.y, 0 - tangent.z};
    // The tangent goes into the first point's third field and its reverse into the second point's
    // second field. The two fields on the outer sides of the segment stay zero.
    return {{from, {}, tangent, 0}, {to, back, {}, 1}};
}

// The node's name is kept with its dot, so a dotted path is this plus the object's name.
SampleNodeContent::SampleNodeContent(const std::string& nodeName, Files files)
    : m_node(nodeName + "."), m_files(std::move(files))
{
}

SampleNodeContent& SampleNodeContent::Behaviour(std::string_view key) { return Behaviour(key, key); }

// Starts a new behaviour; the member lines that follow go to it until the next call. A second name
// under the same key makes a separate item.
SampleNodeContent& SampleNodeContent::Behaviour(std::string_view key, std::string_view name)
{
    m_behaviours.push_back({std::string(key), std::string(name), {}});
    return *this;
}

// Needs at least one behaviour, since back() on an empty list is undefined. Fetch the lines again
// after adding another behaviour, as the reference stays with the earlier one.
MemberLines& SampleNodeContent::Lines() { return m_behaviours.back().lines; }

// Takes the video's name without the node's prefix, which AddTo() puts on. The video itself is not
// added here: Video() or Unnamed() does that.
SampleNodeContent& SampleNodeContent::Panel(std::string_view member, const std::string& panel, const std::string& video)
{
    m_panels.emplace_back(panel, video);
    return Name(member, panel);
}

SampleNodeContent& SampleNodeContent::Panel(std::string_view member, const std::string& panel)
{
    return Panel(member, panel, "");
}

SampleNodeContent& SampleNodeContent::Video(std::string_view member, const std::string& video)
{
    Unnamed(video);
    return Name(member, video);
}

// The set drops repeats while the list keeps the order of first use. Video() with a known name
// therefore writes another member line but no second object.
SampleNodeContent& SampleNodeContent::Unnamed(const std::string& video)
{
    if (m_videoNames.insert(video).second)
        m_videos.push_back(video);
    return *this;
}

SampleNodeContent& SampleNodeContent::Texture(std::string_view member, const std::string& texture)
{
    m_textures.push_back(texture);
    return Name(member, texture);
}

// Only the count is stored; AddTo() spaces the points out.
SampleNodeContent& SampleNodeContent::Rail(std::string_view member, const std::string& rail, std::size_t points)
{
    m_rails.push_back({rail, points, {}});
    return Name(member, rail);
}

SampleNodeContent& SampleNodeContent::Rail(std::string_view member, const std::string& rail,
                                           std::vector<RailPointData> points)
{
    // A count of 0 keeps AddTo() from adding points of its own to these.
    m_rails.push_back({rail, 0, std::move(points)});
    return Name(member, rail);
}

SampleNodeContent& SampleNodeContent::Link(std::string_view member, const std::string& link, const Vector3& position)
{
    m_links.emplace_back(link, position);
    return Name(member, link);
}

SampleNodeContent& SampleNodeContent::KeyFrame(std::string_view member, const std::string& variable, std::uint32_t frame)
{
    return Own(member, variable, TVValueKind::U32, frame);
}

SampleNodeContent& SampleNodeContent::Own(std::string_view member, const std::string& variable, TVValueKind kind,
                                          std::int64_t value)
{
    // The first call for a variable decides its kind and value. Later ones only write the member
    // line, ignoring both.
    if (!m_variableNames.insert(variable).second)
        return Name(member, variable);
    TVValue cell(kind);
    // The 64-bit argument holds the full range of both U32 and S32. A value too large for its kind
    // is cut down, so 300 as U8 is stored as 44.
    switch (kind) {
    case TVValueKind::U8: cell.SetU8(static_cast<std::uint8_t>(value)); break;
    case TVValueKind::U32: cell.SetU32(static_cast<std::uint32_t>(value)); break;
    case TVValueKind::S32: cell.SetS32(static_cast<std::int32_t>(value)); break;
    case TVValueKind::Bool: cell.SetBool(value != 0); break;
    default: throw std::invalid_argument("no sample variable of the kind of " + variable);
    }
    m_variables.emplace_back(variable, ObjectRecord(kStateVariableTypeId, StateVariableRecord(variable, cell)));
    return Name(member, variable);
}

// `name` is the loader object's, while the geometry file keeps the path it came with.
SampleNodeContent& SampleNodeContent::Geometry(std::string_view member, const std::string& name, M4BFile geometry)
{
    m_geometries.emplace_back(name, std::move(geometry));
    return Name(member, name);
}

SampleNodeContent& SampleNodeContent::Object(std::string_view member, const std::string& name,
                                             std::vector<std::byte> record)
{
    Object(name, std::move(record));
    return Name(member, name);
}

// Writes no member line, so it works before any behaviour exists. The record must be complete with
// its type, as AddTo() writes it unchanged.
SampleNodeContent& SampleNodeContent::Object(const std::string& name, std::vector<std::byte> record)
{
    m_objects.emplace_back(name, std::move(record));
    return *this;
}

SampleNodeContent& SampleNodeContent::Interpolator(std::string_view member, const std::string& interpolator,
                                                   SampleInterpolatorRun run)
{
    m_interpolators.emplace_back(interpolator, run);
    return Name(member, interpolator);
}

SampleNodeContent& SampleNodeContent::Lightset(std::string_view member, const std::string& name,
                                               SampleInterpolatorRun run)
{
    // The lightset reads an interpolator of its own: "glow" gets "glow_source", named by its full
    // dotted path. Interpolators are listed before objects, so the source comes ahead of the
    // lightset.
    const std::string source = name + "_source";
    m_interpolators.emplace_back(source, run);
    return Object(member, name, ObjectRecord(kLightsetTypeId, WriteLightsetRecord({name, 1, 1, 1, m_node + source})));
}

// Such a file is written by AddTo() but not listed by Items().
SampleNodeContent& SampleNodeContent::File(M4BFile file)
{
    m_otherFiles.push_back(std::move(file));
    return *this;
}

SampleNodeContent& SampleNodeContent::Name(std::string_view member, std::string_view object)
{
    Lines().String(member, m_node + std::string(object));
    return *this;
}

// Joins the two as given, without the node's name or a separator, so the group has to end with
// whatever divides them.
SampleNodeContent& SampleNodeContent::Variable(std::string_view member, std::string_view group, std::string_view variable)
{
    Lines().String(member, std::string(group) + std::string(variable));
    return *this;
}

std::string SampleNodeContent::ItemOf(std::string_view name) const
{
    return m_files.itemPrefix + std::string(name) + ".bin";
}

// Sources come before what names them: videos before panels, interpolators before lightsets, and
// behaviours last, as their lines name the other objects. Only videos and variables are kept free
// of repeats; another kind added twice is listed twice.
std::vector<std::string> SampleNodeContent::Items() const
{
    std::vector<std::string> items;
    for (const std::string& name : m_videos)
        items.push_back(ItemOf(name));
    for (const std::string& name : m_textures)
        items.push_back(ItemOf(name));
    for (const RailItem& rail : m_rails)
        items.push_back(ItemOf(rail.name));
    for (const auto& [name, position] : m_links)
        items.push_back(ItemOf(name));
    for (const auto& [interpolator, run] : m_interpolators)
        items.push_back(ItemOf(interpolator));
    for (const auto& [panel, video] : m_panels)
        items.push_back(ItemOf(panel));
    for (const auto& [variable, record] : m_variables)
        items.push_back(ItemOf(variable));
    for (const auto& [name, geometry] : m_geometries)
        items.push_back(ItemOf(name));
    for (const auto& [name, record] : m_objects)
        items.push_back(ItemOf(name));
    // `struct` is needed because the method Behaviour hides the type of the same name.
    for (const struct Behaviour& b : m_behaviours)
        items.push_back(BehaviourItem(b.key, b.name));
    return items;
}

void SampleNodeContent::AddTo(std::vector<M4BFile>& nodeFiles) const
{
    // Every video and animated texture of the node plays this one path. The file written for it
    // carries ".alt" after the full name, even if the node has no videos.
    const std::string video = "video/" + m_files.videoFile + ".bik";
    nodeFiles.push_back({video + ".alt", WriteAltFile({m_files.videoFrames, kVideoFps, 1, {1}, {}}), {}, {}});
    const auto add = [&](std::string_view name, std::vector<std::byte> record) {
        nodeFiles.push_back({ItemOf(name), std::move(record), {}, {}});
    };
    for (const std::string& name : m_videos)
        add(name, ObjectRecord(kVideoTypeId, VideoRecord({name, "/node/" + video, 0, 0, 0, {}})));
    for (const std::string& texture : m_textures) {
        // The video is embedded in the texture's record, so it has no item of its own.
        const EmbeddedObject played = VideoEntry({texture + "_video", "/node/" + video, 0, 0, 0, {}});
        add(texture, ObjectRecord(kAnimatedTextureTypeId, AnimatedTextureRecord({texture, 0xFFFFFFFF, {played}, {}})));
    }
    for (std::size_t i = 0; i < m_rails.size(); ++i) {
        RailData rail;
        rail.name = m_rails[i].name;
        rail.points = m_rails[i].points;
        // Evenly spaced rails stand one unit apart: x is -1.5 for the first, -0.5 for the second.
        // A rail with given points still uses up a place.
        const float x = -1.5f + static_cast<float>(i);
        const std::size_t points = m_rails[i].evenPoints;
        for (std::size_t p = 0; p < points; ++p) {
            // Three points get times 0, 0.5 and 1 and heights -1, -0.5 and 0. A single point takes
            // time 0, which avoids dividing by zero.
            const float t = points > 1 ? static_cast<float>(p) / static_cast<float>(points - 1) : 0.0f;
            rail.points.push_back({{x, 4.5f, t - 1.0f}, {}, {}, t});
        }
        add(rail.name, ObjectRecord(kRailTypeId, RailRecord(rail)));
    }
    for (const auto& [link, position] : m_links)
        add(link, ObjectRecord(kLinkNodeTypeId, LinkNodeRecord(link, "", MatTranslation(position))));
    for (const auto& [interpolator, run] : m_interpolators) {
        InterpolatorData fields;
        fields.duration = run.milliseconds;
        fields.loop = run.loop;
        fields.ownNumbers = {NumberText(run.from), NumberText(run.to)};
        add(interpolator, ObjectRecord(kInterpolatorTypeId, InterpolatorObjectRecord(interpolator, 0, 0, fields)));
    }
    for (std::size_t i = 0; i < m_panels.size(); ++i) {
        const auto& [panel, source] = m_panels[i];
        VideoSurfaceFields fields;
        fields.name = panel;
        // A panel without a video keeps an empty path rather than the bare node prefix.
        fields.sourcePath = source.empty() ? "" : m_node + source;
        const SamplePanelRows& rows = m_files.panelRows;
        // Fills rows from the left, then downwards. With three per row, panel 4 has column 4 % 3 =
        // 1 and row 4 / 3 = 1; the division has to happen in integers, before the cast. perRow
        // must not be 0.
        fields.position = {rows.left + rows.step * static_cast<float>(i % rows.perRow), 5,
                           rows.top - rows.rowStep * static_cast<float>(i / rows.perRow)};
        fields.width = rows.width;
        fields.height = rows.height;
        add(panel, ObjectRecord(kVideoSurfaceTypeId, VideoSurfaceRecord(fields)));
    }
    for (const auto& [variable, record] : m_variables)
        add(variable, record);
    for (const auto& [name, geometry] : m_geometries) {
        // The geometry goes in under its own name, and the loader object refers to it by that name
        // below "/node/".
        nodeFiles.push_back(geometry);
        add(name, ObjectRecord(kHierarchyLoaderTypeId, HierarchyLoaderRecord("/node/" + geometry.name)));
    }
    nodeFiles.insert(nodeFiles.end(), m_otherFiles.begin(), m_otherFiles.end());
    for (const auto& [name, record] : m_objects)
        add(name, record);
    for (const struct Behaviour& b : m_behaviours)
        nodeFiles.push_back({BehaviourItem(b.key, b.name), b.lines.Bytes(), {}, {}});
}

// Joins the nodes' items in node order, keeping the first of each repeat: x, y and then y, z give
// x, y, z.
std::vector<std::string> ItemsOfSampleNodes(const std::vector<std::string_view>& nodes,
                                            const std::function<SampleNodeContent(const std::string&)>& contentOf)
{
    std::vector<std::string> items;
    std::set<std::string> listed;
    for (std::string_view node : nodes)
        for (std::string& item : contentOf(std::string(node)).Items())
            if (listed.insert(item).second)
                items.push_back(std::move(item));
    return items;
}

}  // namespace vt::testkit
