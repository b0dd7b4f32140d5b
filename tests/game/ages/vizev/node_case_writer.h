#pragma once
// A Vizev node's behaviour case written member by member, for the zone 04 and
// zone 06 nodes: each object member names an object of the node under the
// member's own name ("m_panel[1]" names "m_panel_1"), variables are rows of
// the game state, and members no step uses name one spare video.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/loading/node_loader.h"
#include "core/object/ai_object.h"
#include "tests/game/ages/vizev/vizev_node_case.h"
#include "tests/game/support/node_builder.h"

namespace vt::gametest {

class NodeCaseWriter {
public:
    enum class Kind { Panel, Video, Hotspot, Rail, Cube, Geometry };
    static constexpr std::string_view kSpare = "spare";
    // The points of every rail a case builds.
    static std::vector<float> RailPoints() { return {0.0f, 0.25f, 0.5f, 0.75f}; }

    NodeCaseWriter(std::string_view key, TVNodeLocation node)
        : m_prefix(TVNodeLoader::NodeName(node.world, node.zone, node.node) + ".")
    {
        m_case.key = std::string(key);
        m_case.node = node;
    }

    NodeCaseWriter& Of(Kind kind, std::string_view member)
    {
        m_objects.emplace_back(ObjectOf(member), kind);
        return String(member, m_prefix + ObjectOf(member));
    }
    NodeCaseWriter& Of(Kind kind, std::initializer_list<std::string_view> members)
    {
        for (std::string_view member : members)
            Of(kind, member);
        return *this;
    }
    // Elements member[0] .. member[count - 1].
    NodeCaseWriter& Array(Kind kind, std::string_view member, std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i)
            Of(kind, TVAIObject::ElementName(member, {i}));
        return *this;
    }
    // A key-frame variable holding `frame`, under "global.state.vizev_keys.".
    NodeCaseWriter& KeyFrame(std::string_view member, std::int32_t frame)
    {
        const std::string path = "global.state.vizev_keys." + ObjectOf(member);
        m_case.state.push_back({path, TVValueKind::S32, std::int64_t{frame}});
        return String(member, path);
    }
    // A variable row; a row of the same path already there is kept.
    NodeCaseWriter& Variable(std::string_view member, std::string_view path, TVValueKind kind, std::int64_t value)
    {
        bool known = false;
        for (const StateRow& row : m_case.state)
            known = known || row.path == path;
        if (!known)
            m_case.state.push_back({std::string(path), kind, value});
        return String(member, path);
    }
    NodeCaseWriter& Float(std::string_view member, float value)
    {
        m_case.members.push_back({std::string(member), "f32", std::to_string(value)});
        return *this;
    }
    NodeCaseWriter& Number(std::string_view member, std::int32_t value)
    {
        m_case.members.push_back({std::string(member), "s32", std::to_string(value)});
        return *this;
    }
    NodeCaseWriter& String(std::string_view member, std::string_view value)
    {
        m_case.members.push_back({std::string(member), "string", std::string(value)});
        return *this;
    }
    NodeCaseWriter& Unused(std::initializer_list<std::string_view> members)
    {
        for (std::string_view member : members)
            String(member, m_prefix + std::string(kSpare));
        return *this;
    }
    NodeCaseWriter& UnusedArray(std::string_view member, std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i)
            String(TVAIObject::ElementName(member, {i}), m_prefix + std::string(kSpare));
        return *this;
    }

    BehaviourCase Done()
    {
        m_case.objects = [objects = m_objects](NodeBuilder& b) {
            b.Video(kSpare, kNodeVideoFrames);
            for (const auto& [name, kind] : objects)
                switch (kind) {
                case Kind::Panel: b.Panel(name); break;
                case Kind::Video: b.Video(name, kNodeVideoFrames); break;
                case Kind::Hotspot: b.Hotspot(name); break;
                case Kind::Rail: b.Rail(name, RailPoints()); break;
                case Kind::Cube: b.CubeNode(name); break;
                case Kind::Geometry: b.NodeDrawable(name); break;
                }
        };
        return std::move(m_case);
    }

private:
    std::string m_prefix;
    BehaviourCase m_case;
    std::vector<std::pair<std::string, Kind>> m_objects;
};

}  // namespace vt::gametest
