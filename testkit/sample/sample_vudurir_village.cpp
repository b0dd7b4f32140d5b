/*
 * Builds the village's bell, guides and temple nodes. ContentOf creates a SampleNodeContent with
 * the village's prefix, video name and panel layout, then lets the function for that node fill it.
 * Each fill opens a behaviour with Behaviour and adds that behaviour's objects and lines before it
 * opens the next. Object names are written out here rather than derived from the members, so a
 * video's name need not resemble its member's.
 */
#include "testkit/sample/sample_vudurir_village.h"

#include "testkit/object_stream_writer.h"
#include "testkit/sample/sample_node_content.h"
#include "testkit/sample/sample_panorama.h"
#include "testkit/widget_writer.h"

namespace vt::testkit {

namespace {

constexpr std::int32_t kQuadWidgetTypeId = 48;
// Both prefixes end in a dot, so a variable's name is appended directly.
constexpr std::string_view kGeneral = "global.state.mainage_general.";
constexpr std::string_view kTest = "global.state.personality_test.";

using NodeContent = SampleNodeContent;

// The node's hotspot widgets, in rows along the bottom of the screen.
class Widgets {
public:
    // Keeps a reference, so the content must outlive this object.
    explicit Widgets(NodeContent& content) : m_content(content) {}
    void Add(std::string_view member, const std::string& name)
    {
        // Six widgets fill a row: the first is at (40, 420), the sixth at (640, 420) and the
        // seventh at (40, 480). The division by 6 below is done on integers before the cast, so y
        // moves only when a row is full.
        const float x = 40.0f + 120.0f * static_cast<float>(m_count % 6);
        const float y = 420.0f + 60.0f * static_cast<float>(m_count / 6);
        ++m_count;
        m_content.Object(member, name,
                         ObjectRecord(kQuadWidgetTypeId, QuadWidgetRecord({name, x, y, 100, 40}, {"", "", "", ""})));
    }

private:
    NodeContent& m_content;
    // Counts the widgets of this object, not of the node: a second Widgets on the same content
    // would start again at (40, 420), on top of the first.
    std::size_t m_count = 0;
};

// Key frames here are s32 variables, as the village's behaviours read them.
void KeyFrame(NodeContent& c, std::string_view member, const std::string& name, std::uint32_t frame)
{
    // The largest frame BellNode passes is 100 * 5 + 10 * 2 = 520, which lies within the
    // kSampleVillageFrames of 800.
    c.Own(member, name, TVValueKind::S32, frame);
}

void BellNode(NodeContent& c)
{
    // The times are in milliseconds: 4000 and 8000 are the 4 to 8 s between rings. The two
    // behaviours below refer to this one by its key through m_ringBellAi, so the key must be the
    // same in all three places.
    c.Behaviour("w4_ring_bell")
        .Lines()
        .String("m_isShamanN20", std::string(kGeneral) + "is_shaman_n20")
        .Integer("m_timeBeforeRingBellMin", "s32", 4000)
        .Integer("m_timeBeforeRingBellMax", "s32", 8000)
        .Integer("m_timeBeforeRingBellLastMin", "s32", 2000)
        .Integer("m_timeBeforeRingBellLastMax", "s32", 3000)
        .Integer("m_timeBeforeStartSound", "s32", 500)
        .String("m_commandBlock", "");

    c.Behaviour("w4_z03_bell").Panel("m_bell_panel", "bell_panel").Video("m_bell_video", "bell").Name("m_ringBellAi", "w4_ring_bell");

    // Lines() turns the chain over to the line writer, so the panels and videos that follow start
    // again from c.
    c.Behaviour("w4_z03_n020").Lines().String("m_isShaman_n20", std::string(kGeneral) + "is_shaman_n20");
    c.Panel("m_corde", "rope_panel").Video("m_corde_static", "rope_static");
    for (std::size_t i = 0; i < 2; ++i)
        c.Panel(Indexed("m_shaman_panel", i), "shaman_panel_" + std::to_string(i))
            .Texture(Indexed("m_shaman_panel_state", i), "shaman_" + std::to_string(i))
            .Panel(Indexed("m_bellPanel", i), "small_bell_panel_" + std::to_string(i))
            .Video(Indexed("m_bellVideo", i), "small_bell_" + std::to_string(i));
    // Ring r starts the shaman at 100 r, the bells a little after.
    for (std::uint32_t count = 2; count <= 5; ++count)
        for (std::uint32_t i = 0; i < 3; ++i)
            KeyFrame(c, Indexed("m_cloche" + std::to_string(count) + "_kf", i),
                     "cloche" + std::to_string(count) + "_kf_" + std::to_string(i), 100 * count + 10 * i);
    c.Name("m_ringBellAi", "w4_ring_bell");
}

void GuidesNode(NodeContent& c)
{
    c.Behaviour("w4_z03_n050");
    // For "wind" this makes the members m_wind_guide_panel and m_wind_guide_cine_panel with the
    // objects "wind_guide_panel" and "wind_cine_panel".
    for (std::string_view guide : {"wind", "water", "fire"}) {
        const std::string g(guide);
        c.Panel("m_" + g + "_guide_panel", g + "_guide_panel");
        // The index chooses the video: 0 is the guide waiting, 1 the guide's test.
        for (std::size_t i = 0; i < 2; ++i)
            c.Video(Indexed("m_" + g + "_guide_panel_video", i), g + (i == 0 ? "_guide_waiting" : "_guide_test"));
        c.Panel("m_" + g + "_guide_cine_panel", g + "_cine_panel").Video("m_" + g + "_guide_cine_video", g + "_cine");
    }
    c.Panel("m_fire_guide_explanation_panel", "fire_explanation_panel")
        .Video("m_fire_guide_explanation_video", "fire_explanation");
    for (std::string_view blow : {"firefx", "windfx"}) {
        const std::string b(blow);
        c.Panel("m_" + b + "_blow_panel", b + "_blow_panel").Video("m_" + b + "_blow_video", b + "_blow");
    }
    c.Panel("m_tissu_panel", "cloth_panel").Video("m_tissu_video", "cloth");
    c.Panel("m_fireWaterBallPanel", "ball_panel");
    for (std::size_t i = 0; i < 3; ++i)
        c.Video(Indexed("m_fireWaterBallVideo", i), "ball_" + std::to_string(i));
    // One Widgets serves all nine hotspots, so each gets its own place: five ways and the dream
    // sphere fill the first row, the three incense widgets start the second.
    Widgets widgets(c);
    for (std::string_view way : {"n040", "n051", "n060", "n070", "n080"})
        widgets.Add("m_h_to_w4_z03_" + std::string(way), "way_to_" + std::string(way));
    widgets.Add("m_dreamSphere", "dream_sphere");
    // Dropping the two characters of "m_" leaves the object's name, such as "insense_fire".
    for (std::string_view incense : {"m_insense_bubble", "m_insense_fire", "m_insense_polen"})
        widgets.Add(incense, std::string(incense.substr(2)));
    c.Lines()
        .String("m_isShamanHotel", std::string(kGeneral) + "is_shaman_hotel_n50")
        .String("m_isTestPersonalityBegin", std::string(kGeneral) + "is_test_personality_begin_n50");
    c.Name("m_layer_default", kSampleDefaultCube);
    c.Lines()
        .String("m_podium_high", kSampleNightState)
        .String("m_default", kSampleDayState)
        .String("m_player_personality_type", std::string(kTest) + "player_personality_var")
        .String("m_player_personality_testDone_variable", std::string(kTest) + "player_personality_testDone")
        .Integer("m_timerBeforeBallStart", "s32", 2000)
        .String("m_dreamworld", "w4_z07_n010");
}

void TempleNode(NodeContent& c)
{
    // m_guideAtNode is negative, which its signed s8 type can hold.
    c.Behaviour("w4_z03_temple")
        .Lines()
        .String("m_testPersonalityDoneName", std::string(kTest) + "player_personality_testDone")
        .String("m_testPersonalityVarName", std::string(kTest) + "player_personality_var")
        .Integer("m_guideAtNode", "s8", kSampleTempleGuide);
    // A temporary is enough for a single widget, which takes the first place in the row.
    Widgets(c).Add("m_subNodeHotspot", "temple_way_in");
}

NodeContent ContentOf(const std::string& nodeName)
{
    // Panels in rows of seven, a little apart.
    NodeContent c(nodeName, {"village_", "vudurir_village", kSampleVillageFrames, {-2.5f, 0.9f, 2.0f, 0.7f, 7}});
    // An unlisted name matches no branch and comes back with no behaviour, which
    // AddSampleVudurirVillageNode relies on.
    if (nodeName == kSampleBellNode)
        BellNode(c);
    else if (nodeName == kSampleGuidesNode)
        GuidesNode(c);
    else if (nodeName == kSampleTempleNode)
        TempleNode(c);
    return c;
}

}  // namespace

std::vector<std::string_view> SampleVudurirVillageNodeNames()
{
    // Keep this in step with the branches in ContentOf: a node missing here is left out of
    // SampleVudurirVillageItems.
    return {kSampleBellNode, kSampleGuidesNode, kSampleTempleNode};
}

std::vector<std::string> SampleVudurirVillageItems()
{
    return ItemsOfSampleNodes(SampleVudurirVillageNodeNames(), ContentOf);
}

void AddSampleVudurirVillageNode(std::vector<M4BFile>& nodeFiles, const std::string& nodeName)
{
    const NodeContent content = ContentOf(nodeName);
    // Without items there is nothing to add, so nodeFiles stays unchanged.
    if (!content.Items().empty())
        content.AddTo(nodeFiles);
}

}  // namespace vt::testkit
