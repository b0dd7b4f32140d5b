#pragma once
// Writes the case of one Zazuvur-by-night behaviour in its node: each object
// member names an object of the node built in code under the member's own
// name ("m_panel[1]" names "m_panel_1"): panels, videos of kLeverVideoFrames
// frames, rails with points at 0, 0.5 and 1 standing at the last, hotspots,
// link nodes, quad widgets, interpolators, lightsets each driven by its own
// interpolator ("<name>_source", alpha 0.5); key frames are u32 variables of
// the game state (the first kKeyFrameBase, then one more each); sounds join
// the bed's sound seam; the members no step uses name one spare video;
// drawables keep the alpha they are given.

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/loading/node_loader.h"
#include "core/object/ai_object.h"
#include "render/frame/drawable.h"
#include "tests/game/ages/zazuvur/night_lever_case.h"
#include "tests/game/support/behaviour_test_bed.h"
#include "tests/game/support/recording_drawables.h"

namespace vt::gametest {

inline constexpr std::string_view kSpare = "spare";

enum class NightObject { Panel, Video, Rail, Hotspot, Widget, Interpolator, Lightset, Link, Command, Drawable };

class NightCaseWriter {
public:
    NightCaseWriter(std::string_view key, TVNodeLocation node)
        : m_prefix(TVNodeLoader::NodeName(node.world, node.zone, node.node) + ".")
    {
        m_case.key = std::string(key);
        m_case.node = node;
    }

    NightCaseWriter& Object(std::string_view member, NightObject kind)
    {
        m_objects.emplace_back(ObjectOf(member), kind);
        return String(member, m_prefix + ObjectOf(member));
    }
    // Elements member[0] ..; member[i][j] for `columns` > 0.
    NightCaseWriter& Objects(std::string_view member, NightObject kind, std::size_t rows, std::size_t columns = 0)
    {
        for (std::size_t i = 0; i < rows; ++i)
            if (columns == 0)
                Object(TVAIObject::ElementName(member, {i}), kind);
            else
                for (std::size_t j = 0; j < columns; ++j)
                    Object(TVAIObject::ElementName(member, {i, j}), kind);
        return *this;
    }
    NightCaseWriter& Lever()
    {
        Object("m_lever_panel", NightObject::Panel).Object("m_lever_panel_state", NightObject::Video);
        Object("m_rail", NightObject::Rail).Unused({"m_railHotspot"});
        return Number("m_railSensitivity", "f32", std::to_string(kLeverSensitivity));
    }
    NightCaseWriter& KeyFrame(std::string_view member)
    {
        const std::string path = std::string(kKeyFramePrefix) + ObjectOf(member);
        m_case.state.push_back({path, TVValueKind::U32, std::int64_t{kKeyFrameBase + m_keyFrames++}});
        return String(member, path);
    }
    NightCaseWriter& Flag(std::string_view member, std::string_view path)
    {
        m_case.state.push_back({std::string(path), TVValueKind::Bool, false});
        return String(member, path);
    }
    // A game-state variable of any kind under `path`.
    NightCaseWriter& Variable(std::string_view member, std::string_view path, TVValueKind kind, StateInit value)
    {
        m_case.state.push_back({std::string(path), kind, std::move(value)});
        return String(member, path);
    }
    // A sound of the bed's sound seam, as the game names it.
    NightCaseWriter& Sound(std::string_view member, std::string_view name)
    {
        m_sounds.emplace_back(name);
        return String(member, "shared.sound." + std::string(name));
    }
    NightCaseWriter& Number(std::string_view member, std::string_view typeWord, std::string value)
    {
        m_case.members.push_back({std::string(member), std::string(typeWord), std::move(value)});
        return *this;
    }
    // The member names `object` of the node, which the case makes otherwise
    // (Build, or the recipe).
    NightCaseWriter& Refer(std::string_view member, std::string_view object)
    {
        return String(member, m_prefix + std::string(object));
    }
    // Objects of the node that no member names or that need more than a kind.
    NightCaseWriter& Build(std::function<void(NodeBuilder&)> build)
    {
        m_builds.push_back(std::move(build));
        return *this;
    }
    NightCaseWriter& Unused(std::initializer_list<std::string_view> members)
    {
        for (std::string_view member : members)
            String(member, m_prefix + std::string(kSpare));
        return *this;
    }

    BehaviourCase Done()
    {
        m_case.objects = [objects = m_objects, builds = m_builds](NodeBuilder& b) {
            b.Video(kSpare, kLeverVideoFrames);
            for (const auto& [name, kind] : objects)
                switch (kind) {
                case NightObject::Panel: b.Panel(name); break;
                case NightObject::Video: b.Video(name, kLeverVideoFrames); break;
                case NightObject::Rail: b.Rail(name, {0.0f, 0.5f, 1.0f}).GotoPoint(2); break;
                case NightObject::Hotspot: b.Hotspot(name); break;
                case NightObject::Widget: b.Widget(name).SetState(2); break;
                case NightObject::Interpolator: b.Interpolator(name, 0, 1, 1000); break;
                case NightObject::Lightset:
                    b.Lightset(name, &b.Interpolator(name + "_source", 0, 1, 1000)).SetColorFactor(1, 1, 1, 0.5f);
                    break;
                case NightObject::Link: b.LinkNode(name); break;
                case NightObject::Command: b.CommandBlock(name, {}); break;
                case NightObject::Drawable:
                    b.Object(name, [](TVEventRegistry& events) { return std::make_unique<AlphaDrawable>(events); });
                    break;
                }
            for (const auto& build : builds)
                build(b);
        };
        if (!m_sounds.empty())
            m_case.prepare = [sounds = m_sounds](BehaviourTestBed& bed) {
                for (const std::string& sound : sounds)
                    bed.sound.AddSound(sound);
            };
        return std::move(m_case);
    }

private:
    NightCaseWriter& String(std::string_view member, std::string_view value)
    {
        m_case.members.push_back({std::string(member), "string", std::string(value)});
        return *this;
    }

    std::string m_prefix;
    BehaviourCase m_case;
    std::vector<std::pair<std::string, NightObject>> m_objects;
    std::vector<std::function<void(NodeBuilder&)>> m_builds;
    std::vector<std::string> m_sounds;
    std::uint32_t m_keyFrames = 0;
};

}  // namespace vt::gametest
