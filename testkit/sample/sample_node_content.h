#pragma once
// What an age's sample node is made of, and the member lines of its
// behaviours that name it, written one way. The node's videos share one
// video file; its panels stand in rows in front of the start view (which
// looks along +Y with +Z up; rows of six unless the node's files say
// otherwise), each showing its first video; its rails are rails side by side
// below them (two points unless asked for more or given their points); its
// key frames are u32 variables; its interpolators run two seconds from 0 to 1
// unless given their own run.
//
// Into the node's files, in load order:
//   video/<file>.bik.alt      the timing of every video
//   <prefix><video>.bin       the videos, then the animated textures
//   <prefix><rail>.bin, <prefix><link>.bin, <prefix><interpolator>.bin
//   <prefix><panel>.bin       the panels
//   <prefix><variable>.bin    the key frames and the node's own variables
//   <prefix><geometry>.bin    the hierarchy loaders, each after the geometry
//                             file it draws
//   <file>                    the other files the caller gives
//   <prefix><object>.bin      the objects whose records the caller writes
//   ai/<key>/<name>.ai        each behaviour's member lines (the name is the
//                             key unless given)

#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/math/math_vector.h"
#include "core/object/value.h"
#include "testkit/animation_writer.h"
#include "testkit/m4b_writer.h"
#include "testkit/object_stream_writer.h"

namespace vt::testkit {

// "name[i]" and "name_i", the forms members and objects are numbered in.
std::string Indexed(std::string_view name, std::size_t i);
std::string Indexed(std::string_view name, std::size_t i, std::size_t j);
std::string Numbered(std::string_view name, std::size_t i);
std::string Numbered(std::string_view name, std::size_t i, std::size_t j);

// What an interpolator of a node runs through, and for how long.
struct SampleInterpolatorRun {
    float from = 0;
    float to = 1;
    std::uint32_t milliseconds = 2000;
    bool loop = false;
};

// Where the panels of a node stand: panel i at (left + step (i % perRow), 5,
// top - rowStep (i / perRow)), of the size given.
struct SamplePanelRows {
    float left = -2.5f;
    float step = 1.0f;
    float top = 2.0f;
    float rowStep = 0.7f;
    std::size_t perRow = 6;
    float width = 0.8f;
    float height = 0.6f;
};

// Rail points on the straight line from `from` to `to`, one at each of the
// parameters `times` (0 at `from`, 1 at `to`).
std::vector<RailPointData> StraightRailPoints(Vector3 from, Vector3 to, std::span<const float> times);
// Rail points from `from` to `to`, leaving the first and reaching the last
// along `tangent`.
std::vector<RailPointData> SmoothRailPoints(Vector3 from, Vector3 to, Vector3 tangent);

class SampleNodeContent {
public:
    struct Files {
        std::string itemPrefix;  // the objects' items are "<prefix><name>.bin"
        std::string videoFile;   // the videos read /node/video/<file>.bik
        std::uint32_t videoFrames = 0;
        SamplePanelRows panelRows = {};
    };
    SampleNodeContent(const std::string& nodeName, Files files);

    // Starts the next behaviour; the calls below add to its lines. Its item
    // is named after `name`, or after the key.
    SampleNodeContent& Behaviour(std::string_view key);
    SampleNodeContent& Behaviour(std::string_view key, std::string_view name);
    MemberLines& Lines();

    // A panel showing `video` when loaded.
    SampleNodeContent& Panel(std::string_view member, const std::string& panel, const std::string& video);
    // A panel showing nothing until a behaviour gives it a video.
    SampleNodeContent& Panel(std::string_view member, const std::string& panel);
    // A video of the node (written once however many members name it).
    SampleNodeContent& Video(std::string_view member, const std::string& video);
    // A video the panels show, named by no member.
    SampleNodeContent& Unnamed(const std::string& video);
    // An animated texture playing one video of the node's video file.
    SampleNodeContent& Texture(std::string_view member, const std::string& texture);
    // A rail of `points` control points, evenly along it.
    SampleNodeContent& Rail(std::string_view member, const std::string& rail, std::size_t points = 2);
    // A rail of the control points given (positions, tangents, parameters).
    SampleNodeContent& Rail(std::string_view member, const std::string& rail, std::vector<RailPointData> points);
    // A link node, at `position` when given (a marker whose place matters).
    SampleNodeContent& Link(std::string_view member, const std::string& link, const Vector3& position = {});
    SampleNodeContent& KeyFrame(std::string_view member, const std::string& variable, std::uint32_t frame);
    // A variable of the node's own, of the kind (u8, u32, s32 or bool)
    // holding `value` (written once, as first given, however many members
    // name it).
    SampleNodeContent& Own(std::string_view member, const std::string& variable, TVValueKind kind,
                           std::int64_t value);
    // A scene node drawn by the hierarchy loader `name` from `geometry`, a
    // file of the node.
    SampleNodeContent& Geometry(std::string_view member, const std::string& name, M4BFile geometry);
    // An object whose whole record the caller writes (a pack interpolator,
    // a lightset).
    SampleNodeContent& Object(std::string_view member, const std::string& name, std::vector<std::byte> record);
    // One named by no member (a command block the node runs by name, a model).
    SampleNodeContent& Object(const std::string& name, std::vector<std::byte> record);
    // A file of the node that is no object (a model's geometry), before the
    // objects.
    SampleNodeContent& File(M4BFile file);
    SampleNodeContent& Interpolator(std::string_view member, const std::string& interpolator,
                                    SampleInterpolatorRun run = {});
    // A white lightset following an interpolator of its own, "<name>_source",
    // of that run.
    SampleNodeContent& Lightset(std::string_view member, const std::string& name, SampleInterpolatorRun run);
    // An object the node has already (a hotspot, the cube).
    SampleNodeContent& Name(std::string_view member, std::string_view object);
    // A state variable: `group` ends with the dot before the variable.
    SampleNodeContent& Variable(std::string_view member, std::string_view group, std::string_view variable);

    const std::vector<std::pair<std::string, std::string>>& Panels() const { return m_panels; }

    // The object items the node's files hold, in load order.
    std::vector<std::string> Items() const;
    void AddTo(std::vector<M4BFile>& nodeFiles) const;

private:
    std::string ItemOf(std::string_view name) const;

    struct Behaviour {
        std::string key;
        std::string name;
        MemberLines lines;
    };
    struct RailItem {
        std::string name;
        std::size_t evenPoints;
        std::vector<RailPointData> points;  // none: evenPoints along the row
    };
    std::string m_node;
    Files m_files;
    std::vector<std::string> m_videos;
    std::set<std::string> m_videoNames;
    std::vector<std::pair<std::string, std::string>> m_panels;
    std::vector<std::string> m_textures;
    std::vector<RailItem> m_rails;
    std::vector<std::pair<std::string, Vector3>> m_links;
    std::vector<std::pair<std::string, SampleInterpolatorRun>> m_interpolators;
    // The variables' records.
    std::vector<std::pair<std::string, std::vector<std::byte>>> m_variables;
    std::set<std::string> m_variableNames;
    std::vector<std::pair<std::string, M4BFile>> m_geometries;
    std::vector<M4BFile> m_otherFiles;
    std::vector<std::pair<std::string, std::vector<std::byte>>> m_objects;
    std::vector<struct Behaviour> m_behaviours;
};

// The items of all the nodes, each once, in load order.
std::vector<std::string> ItemsOfSampleNodes(const std::vector<std::string_view>& nodes,
                                            const std::function<SampleNodeContent(const std::string&)>& contentOf);

}  // namespace vt::testkit
