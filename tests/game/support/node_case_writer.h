#pragma once
// A node's behaviour case written member by member: each object member
// names an object of the node under the member's own name ("m_panel[1]"
// names "m_panel_1"; a sound is "shared.sound.<that name>", joining the bed's
// sound seam), variables are rows of the game state (a path once, as its
// first member gives it), key frames are variables of a group of their own,
// and members no step uses name one spare video.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/loading/node_loader.h"
#include "core/object/ai_object.h"
#include "tests/game/support/behaviour_case.h"
#include "tests/game/support/node_builder.h"

namespace vt::gametest {

// The values a pack reference interpolator's three one-second animations
// hold throughout.
using ReferencePacks = std::array<float, 3>;
inline constexpr ReferencePacks kReferencePacks = {0.0f, 0.25f, 1.0f};
// An interpolator `name` of the node, loaded as a pack of `values` unless
// `pack` is false (then it is a plain interpolator from 0 to 1).
void AddPackReference(NodeBuilder& b, std::string_view name, const ReferencePacks& values = kReferencePacks,
                      bool pack = true);

// What the objects a case builds are like.
struct NodeCaseLayout {
    std::string spare = "spare";
    std::uint32_t videoFrames = 30;
    // Each animated texture holds `textureVideos` videos of `textureFrames`.
    std::uint32_t textureFrames = 30;
    std::size_t textureVideos = 2;
    // The rails' points.
    std::vector<float> railPoints = {0.0f, 0.25f, 0.5f, 0.75f};
    std::string keyGroup = "global.state.vizev_keys.";
};

class NodeCaseWriter {
public:
    // Glow keeps its vertex diffuse alpha (RecordingGlow), Alpha its alpha
    // (AlphaDrawable); Reference is a pack interpolator of kReferencePacks,
    // Interpolator a plain one from 0 to 1 over two seconds; a Block counts
    // its runs in the script global of its own name.
    enum class Kind {
        Panel, Video, AnimatedTexture, Hotspot, Rail, Cube, Geometry, Glow, Alpha, Reference,
        Particles, Block, Interpolator, Model, Clip
    };
    using Layout = NodeCaseLayout;

    NodeCaseWriter(std::string_view key, TVNodeLocation node, Layout layout = {})
        : m_prefix(TVNodeLoader::NodeName(node.world, node.zone, node.node) + "."), m_layout(std::move(layout))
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
    NodeCaseWriter& Array2D(Kind kind, std::string_view member, std::size_t rows, std::size_t columns)
    {
        for (std::size_t i = 0; i < rows; ++i)
            for (std::size_t j = 0; j < columns; ++j)
                Of(kind, TVAIObject::ElementName(member, {i, j}));
        return *this;
    }
    NodeCaseWriter& Panel(std::string_view member) { return Of(Kind::Panel, member); }
    NodeCaseWriter& Video(std::string_view member) { return Of(Kind::Video, member); }
    NodeCaseWriter& Hotspot(std::string_view member) { return Of(Kind::Hotspot, member); }
    NodeCaseWriter& Glow(std::string_view member) { return Of(Kind::Glow, member); }
    NodeCaseWriter& Panels(std::string_view member, std::size_t count) { return Array(Kind::Panel, member, count); }
    NodeCaseWriter& Videos(std::string_view member, std::size_t count) { return Array(Kind::Video, member, count); }
    NodeCaseWriter& Glows(std::string_view member, std::size_t count) { return Array(Kind::Glow, member, count); }
    // An object no member names: one the behaviour finds by its path.
    NodeCaseWriter& Bare(Kind kind, std::string_view name)
    {
        m_objects.emplace_back(std::string(name), kind);
        return *this;
    }
    NodeCaseWriter& Sound(std::string_view member)
    {
        m_sounds.push_back(ObjectOf(member));
        return String(member, "shared.sound." + ObjectOf(member));
    }
    NodeCaseWriter& Sounds(std::string_view member, std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i)
            Sound(TVAIObject::ElementName(member, {i}));
        return *this;
    }
    // A sound no member names.
    NodeCaseWriter& BareSound(std::string_view name)
    {
        m_sounds.emplace_back(name);
        return *this;
    }
    // An object another behaviour of the node has, as its name.
    NodeCaseWriter& Sibling(std::string_view member, std::string_view name)
    {
        return String(member, m_prefix + std::string(name));
    }

    // A key-frame variable holding `frame`, under the layout's key group.
    NodeCaseWriter& KeyFrame(std::string_view member, std::int32_t frame, TVValueKind kind = TVValueKind::S32)
    {
        const std::string path = m_layout.keyGroup + ObjectOf(member);
        Row({path, kind, std::int64_t{frame}});
        return String(member, path);
    }
    // Elements member[0] .. member[count - 1] holding frameAt(i).
    NodeCaseWriter& KeyFrames(std::string_view member, std::size_t count,
                              const std::function<std::int32_t(std::size_t)>& frameAt)
    {
        for (std::size_t i = 0; i < count; ++i)
            KeyFrame(TVAIObject::ElementName(member, {i}), frameAt(i));
        return *this;
    }
    NodeCaseWriter& KeyFrames(std::string_view member, std::size_t count, std::int32_t frame)
    {
        return KeyFrames(member, count, [frame](std::size_t) { return frame; });
    }
    NodeCaseWriter& Variable(std::string_view member, StateRow row)
    {
        String(member, row.path);
        return Row(std::move(row));
    }
    NodeCaseWriter& Variable(std::string_view member, std::string_view path, TVValueKind kind, std::int64_t value)
    {
        return Variable(member, StateRow{std::string(path), kind, value});
    }
    // A state row no member names; a row of the same path already there is kept.
    NodeCaseWriter& Row(StateRow row)
    {
        for (const StateRow& present : m_case.state)
            if (present.path == row.path)
                return *this;
        m_case.state.push_back(std::move(row));
        return *this;
    }

    NodeCaseWriter& Member(ManifestMember member)
    {
        m_case.members.push_back(std::move(member));
        return *this;
    }
    NodeCaseWriter& Number(std::string_view member, std::string_view typeWord, std::string value)
    {
        return Member({std::string(member), std::string(typeWord), std::move(value)});
    }
    NodeCaseWriter& Float(std::string_view member, float value) { return Number(member, "f32", std::to_string(value)); }
    NodeCaseWriter& Number(std::string_view member, std::int32_t value)
    {
        return Number(member, "s32", std::to_string(value));
    }
    NodeCaseWriter& String(std::string_view member, std::string_view value)
    {
        return Number(member, "string", std::string(value));
    }
    NodeCaseWriter& Unused(std::initializer_list<std::string_view> members)
    {
        for (std::string_view member : members)
            String(member, m_prefix + m_layout.spare);
        return *this;
    }
    NodeCaseWriter& UnusedArray(std::string_view member, std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i)
            String(TVAIObject::ElementName(member, {i}), m_prefix + m_layout.spare);
        return *this;
    }
    // Readies the bed before the case's node loads, after its sounds join.
    NodeCaseWriter& Prepare(std::function<void(BehaviourTestBed&)> prepare)
    {
        m_case.prepare = std::move(prepare);
        return *this;
    }

    BehaviourCase& Case() { return m_case; }
    BehaviourCase Done();

private:
    static void Build(NodeBuilder& b, const std::vector<std::pair<std::string, Kind>>& objects, const Layout& layout);

    std::string m_prefix;
    Layout m_layout;
    BehaviourCase m_case;
    std::vector<std::pair<std::string, Kind>> m_objects;
    std::vector<std::string> m_sounds;
};

}  // namespace vt::gametest
