/*
 * Builds all the objects of the two irrigation nodes in memory and hands out their item names,
 * sounds or files. ContentOf picks the builder, which fills a NodeContent: the objects and the
 * member lines naming them go in together, so a line and its object share one name. Nothing is
 * kept between calls; every query except the list of node names builds the content again, and that
 * shared source keeps items, sounds and files in step. The order of the builder's calls matters,
 * since lines go to the behaviour begun last.
 */
#include "testkit/sample/sample_vudurir_nodes.h"

#include <algorithm>

#include "app/model/state_rules/vudurir_slots.h"
#include "testkit/object_stream_writer.h"
#include "testkit/particle_writer.h"
#include "testkit/sample/sample_node_content.h"
#include "testkit/sample/sample_panorama.h"

namespace vt::testkit {

namespace {

constexpr std::int32_t kParticleSystemTypeId = 29;
constexpr std::size_t kFlowers = 3;

// A slot of group "g" and name "n" gives "global.state.g.n".
std::string PathOf(TVStateSlot slot)
{
    const TVStateSlotName& name = StateSlotName(slot);
    return "global.state." + std::string(name.group) + "." + std::string(name.name);
}

// What one node holds, its panels in rows of seven, and the sounds its lines
// name.
struct NodeContent {
    explicit NodeContent(const std::string& node)
        : content(node, {"vudurir_", "vudurir_state", kSampleVudurirStateFrames, {-2.5f, 0.9f, 2.0f, 0.7f, 7}})
    {
    }

    SampleNodeContent content;
    std::vector<std::string> sounds;

    // Writes a line on every call but lists the sound only the first time it is named, so the list
    // keeps the order of first naming. The cart node makes seven calls and lists five sounds, as
    // both its behaviours name the two mechanism sounds.
    void Sound(std::string_view member, const std::string& sound)
    {
        if (std::find(sounds.begin(), sounds.end(), sound) == sounds.end())
            sounds.push_back(sound);
        content.Lines().String(member, "shared.sound." + sound);
    }
    // Every rail gets the same straight run, two units along the first axis; only the member and
    // the name differ.
    void Rail(std::string_view member, const std::string& rail)
    {
        constexpr float kTimes[] = {0.0f, 0.5f, 1.0f};
        content.Rail(member, rail, StraightRailPoints({0, 5, -1.5f}, {2, 5, -1.5f}, kTimes));
    }
};

// The lines both nodes' first behaviours start from. The builders assign the result to Lines(),
// which replaces what was there, so that has to happen before they add lines of their own.
MemberLines IrrigationLines()
{
    MemberLines lines;
    const std::pair<std::string_view, TVStateSlot> devices[] = {
        {"m_IrrigationDevice1State_variable", vudurir_slots::kDevice1},
        {"m_IrrigationDevice2State_variable", vudurir_slots::kDevice2},
        {"m_IrrigationDevice2BlockState_variable", vudurir_slots::kDevice2Block},
        {"m_IrrigationDevice3State_variable", vudurir_slots::kDevice3},
        {"m_IrrigationDevice4State_variable", vudurir_slots::kDevice4},
    };
    for (const auto& [member, slot] : devices)
        lines.String(member, PathOf(slot));
    // The members count from 1 and the slots from 0: kStreams[0] goes to
    // "m_Ruisseau1State_variable".
    for (std::size_t i = 0; i < vudurir_slots::kStreams.size(); ++i)
        lines.String("m_Ruisseau" + std::to_string(i + 1) + "State_variable", PathOf(vudurir_slots::kStreams[i]));
    return lines;
}

NodeContent CartNode(const std::string& nodeName)
{
    NodeContent n(nodeName);
    SampleNodeContent& c = n.content;
    c.Behaviour(nodeName);
    c.Lines() = IrrigationLines();
    const std::pair<std::string_view, std::string> sides[] = {{"m_engInterDroit", "gear_right"},
                                                              {"m_engInterGauche", "gear_left"},
                                                              {"m_fluxDroit", "flow_right"},
                                                              {"m_fluxGauche", "flow_left"}};
    for (const auto& [member, name] : sides) {
        for (std::size_t i = 0; i < 3; ++i)
            c.Video(Indexed(std::string(member) + "_panel_video", i), Numbered(name, i));
        // The panel is given video 2, the last of the three the loop above has just added.
        c.Panel(std::string(member) + "_panel", name + "_panel", Numbered(name, 2));
    }
    c.Video("m_Chariot_panel_video", "cart");
    c.Video("m_roueAube_panel_video", "paddle_wheel");
    c.Video("m_transmission_panel_video_loop", "transmission");
    c.Panel("m_Chariot_panel", "cart_panel", "cart");
    c.Panel("m_roueAube_panel", "paddle_wheel_panel", "paddle_wheel");
    c.Panel("m_transmission_panel", "transmission_panel", "transmission");
    n.Rail("m_r_Chariot", "cart_rail");
    c.Name("m_layer_default", kSampleDefaultCube);
    c.Lines()
        .String("m_layer_r1off_r2on_r3on", kSampleDayState)
        .String("m_layer_r1on_r2on_r3off", kSampleNightState)
        .String("m_layer_r1on_r2on_r3on", kSampleDayState)
        .Integer("m_railGrabState", "s32", 1)
        .Integer("m_railContextualState", "s32", 2);
    n.Sound("m_rightWater_sound", "water_right");
    n.Sound("m_leftWater_sound", "water_left");
    n.Sound("m_leftMech_sound", "mechanism_left");
    n.Sound("m_rightMech_sound", "mechanism_right");

    // Lines from here on belong to the sound behaviour, so the cart's own must be complete by now.
    c.Behaviour("w4_z01_irri3snd");
    n.Sound("m_roue_aube_sound", "paddle_wheel");
    n.Sound("m_leftMech_sound", "mechanism_left");
    n.Sound("m_rightMech_sound", "mechanism_right");
    // This is the same path IrrigationLines gives device 3's member, so both behaviours follow one
    // value.
    c.Lines().String("m_wheelState_variable", PathOf(vudurir_slots::kDevice3));
    return n;
}

// Begins a behaviour of its own in the caller's content. Call it after the caller's last line, or
// later lines would land among the flowers'.
void Flowers(NodeContent& n)
{
    SampleNodeContent& c = n.content;
    c.Behaviour("w4_z02_big_flowers");
    for (std::size_t i = 0; i < kFlowers; ++i) {
        c.Texture(Indexed("m_flower_panel_state", i), Numbered("flower", i));
        c.Panel(Indexed("m_flower_panel", i), Numbered("flower_panel", i), Numbered("flower", i));
        // Key frames here are s32 variables, as the flowers read them.
        c.Own(Indexed("m_flower_panel_state_kf", i), Numbered("flower_kf", i), TVValueKind::S32,
              kSampleFlowerChargedFrame);
        ParticleSystemData burst;
        burst.name = Numbered("flower_burst", i);
        // One name serves the record, the object and the renderer's line, so both members of
        // flower i point at the same particle system.
        c.Object(Indexed("m_particleSystem", i), burst.name, ObjectRecord(kParticleSystemTypeId, ParticleSystemRecord(burst)))
            .Name(Indexed("m_renderer", i), burst.name);
        n.Sound(Indexed("m_flowerChargingSound", i), Numbered("flower_charging", i));
    }
    n.Sound("m_flowerSpittingSound", "flower_spitting");
    // The start frame stays below kSampleFlowerChargedFrame: from 4 to 12 a charge has eight
    // frames to run through.
    c.Lines().Integer("m_fpsMin", "s32", 10).Integer("m_fpsMax", "s32", 20).Integer("m_startChargingFrame", "s32", 4);
}

NodeContent JacksNode(const std::string& nodeName)
{
    NodeContent n(nodeName);
    SampleNodeContent& c = n.content;
    c.Behaviour(nodeName);
    c.Lines() = IrrigationLines();
    for (const std::string jack : {"jack1", "jack2", "jack3"}) {
        // Cuts off the four letters of "jack", so "jack2" gives "m_cric2". Each jack has 16 videos
        // and its panel is given the first.
        const std::string member = "m_cric" + jack.substr(4);
        for (std::size_t j = 0; j < 16; ++j)
            c.Video(Indexed(member + "_panel_video", j), Numbered(jack, j));
        c.Panel(member + "_panel", jack + "_panel", Numbered(jack, 0));
    }
    for (std::size_t i = 0; i < 3; ++i)
        c.Video(Indexed("m_cric2_panel_static", i), Numbered("jack2_still", i));
    c.Video("m_riviereDroite_panel_video_loop", "river");
    c.Panel("m_riviereDroite_panel", "river_panel", "river");
    for (std::size_t i = 0; i < 4; ++i)
        c.Video(Indexed("m_trappeDroite_panel_video", i), Numbered("trap_right", i));
    for (std::size_t i = 0; i < 3; ++i)
        c.Video(Indexed("m_trappeGauche_panel_video", i), Numbered("trap_left", i));
    c.Panel("m_trappeDroite_panel", "trap_right_panel", "trap_right_0");
    c.Panel("m_trappeGauche_panel", "trap_left_panel", "trap_left_0");
    for (std::size_t i = 0; i < 2; ++i)
        n.Rail(Indexed("m_r_poignee", i), Numbered("handle", i));
    // The streams' water: panels over a water video, shown or hidden.
    c.Video("m_riviereDroite_panel_video[0]", "water");
    c.Panel("m_waterLeftR4_fx", "water_r4_panel", "water");
    c.Panel("m_waterRightR6_fx", "water_r6_panel", "water");
    n.Sound("m_waterRightR6_sound", "water_r6");
    c.Lines().Integer("m_railContextualState", "s32", 1).Integer("m_railGrabState", "s32", 2);
    Flowers(n);
    return n;
}

// Any name but the cart's builds the jacks' content, with that name as its behaviour's key, so
// callers must pass one of SampleVudurirNodeNames.
NodeContent ContentOf(const std::string& nodeName)
{
    return nodeName == kSampleCartNode ? CartNode(nodeName) : JacksNode(nodeName);
}

}  // namespace

std::vector<std::string_view> SampleVudurirNodeNames()
{
    return {kSampleCartNode, kSampleJacksNode};
}

std::vector<std::string> SampleVudurirNodeItems()
{
    return ItemsOfSampleNodes(SampleVudurirNodeNames(), [](const std::string& node) { return ContentOf(node).content; });
}

// Builds the whole node to get at its sounds, as they are gathered only while the lines are
// written.
std::vector<std::string> SampleVudurirSounds(std::string_view nodeName)
{
    return ContentOf(std::string(nodeName)).sounds;
}

void AddSampleVudurirNode(std::vector<M4BFile>& nodeFiles, const std::string& nodeName)
{
    ContentOf(nodeName).content.AddTo(nodeFiles);
}

}  // namespace vt::testkit
