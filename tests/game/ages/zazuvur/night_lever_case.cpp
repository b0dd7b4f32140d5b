#include "tests/game/ages/zazuvur/night_lever_case.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "core/loading/node_loader.h"
#include "game/ages/zazuvur/bridge_levers.h"
#include "game/ages/zazuvur/lever_panels.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt::gametest {

namespace {

constexpr std::string_view kSpare = "spare";

enum class Kind { Panel, Video, Rail, Hotspot, Widget, Interpolator };

class CaseWriter {
public:
    CaseWriter(std::string_view key, TVNodeLocation node)
        : m_prefix(TVNodeLoader::NodeName(node.world, node.zone, node.node) + ".")
    {
        m_case.key = std::string(key);
        m_case.node = node;
    }

    CaseWriter& Object(std::string_view member, Kind kind)
    {
        m_objects.emplace_back(ObjectOf(member), kind);
        return String(member, m_prefix + ObjectOf(member));
    }
    // Elements member[0] ..; member[i][j] for `columns` > 0.
    CaseWriter& Objects(std::string_view member, Kind kind, std::size_t rows, std::size_t columns = 0)
    {
        for (std::size_t i = 0; i < rows; ++i)
            if (columns == 0)
                Object(TVAIObject::ElementName(member, {i}), kind);
            else
                for (std::size_t j = 0; j < columns; ++j)
                    Object(TVAIObject::ElementName(member, {i, j}), kind);
        return *this;
    }
    CaseWriter& Lever()
    {
        Object("m_lever_panel", Kind::Panel).Object("m_lever_panel_state", Kind::Video);
        Object("m_rail", Kind::Rail).Unused({"m_railHotspot"});
        return Number("m_railSensitivity", "f32", std::to_string(kLeverSensitivity));
    }
    CaseWriter& KeyFrame(std::string_view member)
    {
        const std::string path = std::string(kKeyFramePrefix) + ObjectOf(member);
        m_case.state.push_back({path, TVValueKind::U32, std::int64_t{kKeyFrameBase + m_keyFrames++}});
        return String(member, path);
    }
    CaseWriter& Flag(std::string_view member, std::string_view path)
    {
        m_case.state.push_back({std::string(path), TVValueKind::Bool, false});
        return String(member, path);
    }
    CaseWriter& Number(std::string_view member, std::string_view typeWord, std::string value)
    {
        m_case.members.push_back({std::string(member), std::string(typeWord), std::move(value)});
        return *this;
    }
    CaseWriter& Unused(std::initializer_list<std::string_view> members)
    {
        for (std::string_view member : members)
            String(member, m_prefix + std::string(kSpare));
        return *this;
    }

    BehaviourCase Done()
    {
        m_case.objects = [objects = m_objects](NodeBuilder& b) {
            b.Video(kSpare, kLeverVideoFrames);
            for (const auto& [name, kind] : objects)
                switch (kind) {
                case Kind::Panel: b.Panel(name); break;
                case Kind::Video: b.Video(name, kLeverVideoFrames); break;
                case Kind::Rail: b.Rail(name, {0.0f, 0.5f, 1.0f}).GotoPoint(2); break;
                case Kind::Hotspot: b.Hotspot(name); break;
                case Kind::Widget: b.Widget(name).SetState(2); break;
                case Kind::Interpolator: b.Interpolator(name, 0, 1, 1000); break;
                }
        };
        return std::move(m_case);
    }

private:
    CaseWriter& String(std::string_view member, std::string_view value)
    {
        m_case.members.push_back({std::string(member), "string", std::string(value)});
        return *this;
    }

    std::string m_prefix;
    BehaviourCase m_case;
    std::vector<std::pair<std::string, Kind>> m_objects;
    std::uint32_t m_keyFrames = 0;
};

BehaviourCase BridgeLever(std::string_view key, std::uint16_t node)
{
    CaseWriter w(key, {1, 1, node});
    w.Object("m_LeverGrabGeometry", Kind::Rail).Object("m_LeverPanel", Kind::Panel).Object("m_LeverVideo", Kind::Video);
    w.Number("m_LeverBlockedDelta", "f32", "0.1");
    w.Object("m_hotspotToRight", Kind::Hotspot).Object("m_hotspotToLeft", Kind::Hotspot);
    w.Flag("m_bridgeAtRight_variable", kBridgeAtRightPath);
    w.Unused({"m_LeverGrabHotspot", "m_handle_glow_interpolator"});
    if (key == w1_z01_n200::kKey)
        w.Objects("m_BridgePanel", Kind::Panel, 3).Objects("m_BridgeVideo", Kind::Video, 3, 2);
    else
        w.Object("m_bridge_panel", Kind::Panel).Objects("m_bridge_panel_state", Kind::Video, 2);
    return w.Done();
}

using CaseMaker = std::function<BehaviourCase()>;

const std::map<std::string_view, CaseMaker>& Makers()
{
    static const std::map<std::string_view, CaseMaker> makers = {
        {w1_z01_n020::kKey,
         [] {
             CaseWriter w(w1_z01_n020::kKey, {1, 1, 20});
             w.Lever().Object("m_iris_panel", Kind::Panel).Object("m_iris_panel_state", Kind::Video);
             w.KeyFrame("m_iris_panel_state_kf").Flag("m_irisOpenVariable", kIrisOpenPath);
             w.Object("m_h_to_w1_z02_n010", Kind::Hotspot).Objects("m_game_interface_bar_widgets", Kind::Widget, 3);
             w.Unused({"m_timer_valueVariable", "m_last_node_variable"});
             return w.Number("m_timer_length", "u32", "10").Done();
         }},
        {w1_z01_n040::kKey,
         [] {
             CaseWriter w(w1_z01_n040::kKey, {1, 1, 40});
             w.Lever().Object("m_elevator_coming_panel", Kind::Panel).Object("m_elevator_coming_panel_state", Kind::Video);
             w.Objects("m_elevator_panel", Kind::Panel, 2).Objects("m_elevator_panel_state", Kind::Video, 2, 2);
             for (std::size_t i = 0; i < 2; ++i)
                 for (std::size_t j = 0; j < 2; ++j)
                     w.KeyFrame(TVAIObject::ElementName("m_elevator_panel_state_kf", {i, j}));
             w.Object("m_h_to_w1_z01_n290", Kind::Hotspot).Flag("m_elevator_at_n040Variable", kElevatorAtTopPath);
             w.Flag("m_door_openedVariable", kDoorOpenedPath).KeyFrame("m_timer_valueVariable");
             w.Unused({"m_elevator_panel_state_kf_to_play_next_video", "m_elevator_at_n190Variable",
                       "m_last_node_variable", "m_WaterTrailPanel", "m_WaterTrailVideo"});
             return w.Number("m_timer_length", "u32", "10").Number("m_WaterTrailStartFrame", "u32", "3").Done();
         }},
        {w1_z01_n190::kKey,
         [] {
             CaseWriter w(w1_z01_n190::kKey, {1, 1, 190});
             w.Lever().Objects("m_elevator_panel", Kind::Panel, 2).Objects("m_elevator_panel_state", Kind::Video, 2);
             for (std::size_t i = 0; i < 2; ++i)
                 for (std::size_t j = 0; j < 2; ++j)
                     w.KeyFrame(TVAIObject::ElementName("m_elevator_panel_state_kf", {i, j}));
             w.Object("m_h_to_w1_z01_n290", Kind::Hotspot).Object("m_interpolatorFlashingLight", Kind::Interpolator);
             w.Unused({"m_elevator_at_n040Variable", "m_elevator_at_n190Variable", "m_last_node_variable"});
             return w.Number("m_timer_length", "u32", "10").Done();
         }},
        {w1_z01_n250::kKey,
         [] {
             CaseWriter w(w1_z01_n250::kKey, {1, 1, 250});
             w.Lever().Object("m_bibliotheque_panel", Kind::Panel).Objects("m_bibliotheque_panel_state", Kind::Video, 2);
             return w.Object("m_h_to_w1_z07_n030", Kind::Hotspot).Unused({"m_lightset"}).Done();
         }},
        {w1_z02_n060::kKey,
         [] {
             CaseWriter w(w1_z02_n060::kKey, {1, 2, 60});
             w.Lever().Flag("m_domeDoorOpen_variable", kDomeOpenPath).Object("m_dome_panel", Kind::Panel);
             return w.Objects("m_dome_panel_state", Kind::Video, 2).Done();
         }},
        {w1_z01_n200::kKey, [] { return BridgeLever(w1_z01_n200::kKey, 200); }},
        {w1_z01_n210::kKey, [] { return BridgeLever(w1_z01_n210::kKey, 210); }},
        {w1_z01_n230::kKey, [] { return BridgeLever(w1_z01_n230::kKey, 230); }},
    };
    return makers;
}

}  // namespace

BehaviourCase NightLeverCase(std::string_view key)
{
    const auto found = Makers().find(key);
    if (found == Makers().end()) {
        ADD_FAILURE() << "no case of " << key;
        return {};
    }
    return found->second();
}

std::vector<std::string_view> LeverPanelKeys()
{
    return {w1_z01_n020::kKey, w1_z01_n040::kKey, w1_z01_n190::kKey, w1_z01_n250::kKey, w1_z02_n060::kKey};
}

std::vector<std::string_view> BridgeLeverKeys()
{
    return {w1_z01_n200::kKey, w1_z01_n210::kKey, w1_z01_n230::kKey};
}

}  // namespace vt::gametest
