#pragma once
// What an age's sample node is made of, and the member lines of its
// behaviours that name it, written one way. The node's videos share one
// video file; its panels stand in rows of six in front of the start view
// (which looks along +Y with +Z up), each showing its first video; its rails
// are rails side by side below them (two points unless asked for more); its
// key frames are u32 variables; its interpolators run two seconds from 0 to 1
// unless given their own run.
//
// Into the node's files, in load order:
//   video/<file>.bik.alt      the timing of every video
//   <prefix><video>.bin       the videos
//   <prefix><rail>.bin, <prefix><link>.bin, <prefix><interpolator>.bin
//   <prefix><panel>.bin       the panels
//   <prefix><variable>.bin    the key frames
//   ai/<key>/<key>.ai         each behaviour's member lines

#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/math/math_vector.h"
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
};

class SampleNodeContent {
public:
    struct Files {
        std::string itemPrefix;  // the objects' items are "<prefix><name>.bin"
        std::string videoFile;   // the videos read /node/video/<file>.bik
        std::uint32_t videoFrames = 0;
    };
    SampleNodeContent(const std::string& nodeName, Files files);

    // Starts the next behaviour; the calls below add to its lines.
    SampleNodeContent& Behaviour(std::string_view key);
    MemberLines& Lines();

    // A panel showing `video` when loaded.
    SampleNodeContent& Panel(std::string_view member, const std::string& panel, const std::string& video);
    // A video of the node (written once however many members name it).
    SampleNodeContent& Video(std::string_view member, const std::string& video);
    // A video the panels show, named by no member.
    SampleNodeContent& Unnamed(const std::string& video);
    // A rail of `points` control points, evenly along it.
    SampleNodeContent& Rail(std::string_view member, const std::string& rail, std::size_t points = 2);
    // A link node, at `position` when given (a marker whose place matters).
    SampleNodeContent& Link(std::string_view member, const std::string& link, const Vector3& position = {});
    SampleNodeContent& KeyFrame(std::string_view member, const std::string& variable, std::uint32_t frame);
    SampleNodeContent& Interpolator(std::string_view member, const std::string& interpolator,
                                    SampleInterpolatorRun run = {});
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
        MemberLines lines;
    };
    std::string m_node;
    Files m_files;
    std::vector<std::string> m_videos;
    std::set<std::string> m_videoNames;
    std::vector<std::pair<std::string, std::string>> m_panels;
    std::vector<std::pair<std::string, std::size_t>> m_rails;
    std::vector<std::pair<std::string, Vector3>> m_links;
    std::vector<std::pair<std::string, SampleInterpolatorRun>> m_interpolators;
    std::vector<std::pair<std::string, std::uint32_t>> m_keyFrames;
    std::vector<struct Behaviour> m_behaviours;
};

// The items of all the nodes, each once, in load order.
std::vector<std::string> ItemsOfSampleNodes(const std::vector<std::string_view>& nodes,
                                            const std::function<SampleNodeContent(const std::string&)>& contentOf);

}  // namespace vt::testkit
