// The robustness table over every interface behaviour's member manifest: no
// lines, members naming nothing or an object of another class, list sizes
// below zero or far too large; each case loads, runs, reloads and leaves its
// node without a crash, and the full manifest binds without a word.

#include <gtest/gtest.h>

#include "core/animation/animation_pack.h"
#include "core/object/resource.h"
#include "game/interface/demo_screens.h"
#include "game/interface/global_node_hook.h"
#include "game/interface/help_maps.h"
#include "game/interface/interface_bar.h"
#include "game/interface/journal.h"
#include "game/interface/main_menu.h"
#include "game/interface/options_menus.h"
#include "render/hierarchy/hierarchy_root.h"
#include "render/widget/state_panel.h"
#include "render/widget/widget_quad.h"
#include "testkit/widget_writer.h"
#include "tests/game/support/behaviour_test_bed.h"
#include "tests/game/support/robustness.h"

namespace vt::gametest {
namespace {

// What the global members name: the hand with its clip, the bar's frame and
// a menu button, the speech.
void AddGlobals(BehaviourTestBed& bed)
{
    // The names set here have to match the manifests: "hand" in the global list holding a clip
    // "wave" is what "global.hand.wave" resolves to. Renaming either one would turn the full
    // manifest into a case of members that name nothing.
    auto hand = std::make_unique<TVRootNode>(bed.events, &bed.clock);
    hand->SetName("hand");
    auto clip = std::make_unique<TVAnimClip>(bed.events);
    clip->SetName("wave");
    auto pack = MakeResource<TAnimationPack>();
    // The pack gets its length before it is moved into the clip; after the move `pack` holds
    // nothing, so further settings have to go above that line.
    pack->SetLength(0.1f);
    clip->SetPack(std::move(pack));
    // The clip joins the hand while the hand is still held here, since the next line gives the
    // hand to the scene and leaves the local pointer empty.
    hand->AddClip(std::move(clip));
    bed.scene.AddObject(std::move(hand), TVSceneList::Global);
    auto frame = std::make_unique<TVQuadWidget>(bed.events, bed.contexts.widgets, nullptr, &bed.scene);
    frame->SetName("frame");
    bed.scene.AddObject(std::move(frame), TVSceneList::Global);
    // Four menu members of different behaviours name this one button, so it has to be a real state
    // panel. Its four states come from a record built in memory, the way the panel reads them from
    // a node's data.
    auto button = std::make_unique<TVStatePanel>(bed.events, bed.contexts.widgets, nullptr, bed.scene);
    const std::string states[] = {"a", "b", "c", "d"};
    TVStream record = TVStream::FromBytes(testkit::StatePanelRecord({"button", 0, 0, 1, 1}, states), "button");
    button->LoadFromStream(record);
    button->SetName("button");
    bed.scene.AddObject(std::move(button), TVSceneList::Global);
    // The speech belongs to the bed's sound side, not to the global list, so the manifests reach
    // it as "shared.sound.speech".
    bed.sound.AddSound("speech");
}

// Builds the whole table anew on each call, one entry for each behaviour key, so neither test sees
// changes the other made. A new interface behaviour is covered by both tests once it has an entry
// here.
std::vector<BehaviourCase> InterfaceCases()
{
    // The location and the path prefix below it say the same thing twice and have to change
    // together: world 1, zone 3, node 94 is written "w1_z03_n094.", the zone with two digits and
    // the node with three.
    const TVNodeLocation node{1, 3, 94};
    const std::string n = "w1_z03_n094.";
    // Every case gets the same three node objects, whether its manifest names them or not. The
    // lambda captures nothing, so the copies kept in the cases stay valid after this function has
    // returned.
    auto objects = [](NodeBuilder& b) {
        b.Widget("icon");
        b.Panel("panel");
        b.AnimatedTexture("panel_state", {3});
    };
    // Fills in what the entries share, so that an entry is just a key and its members. It captures
    // the locals by reference and may be used only inside this function; the case it returns holds
    // its own values.
    auto make = [&](std::string_view key, MemberManifest members) {
        BehaviourCase c;
        c.key = std::string(key);
        c.node = node;
        c.members = std::move(members);
        c.objects = objects;
        c.prepare = AddGlobals;
        return c;
    };
    // A member is its name, its type and its value as text; the entries that are list sizes carry
    // a fourth value, here 1 beside the text "1". Fixed arrays are named by one index, often the
    // last: [8] is the last of Vudurir's nine buildings, [5] the last of Haven's six. The global
    // node hook has no members, yet stays in the table so that its loading and leaving are run
    // too.
    std::vector<BehaviourCase> cases{
        make(kUserControlsKey, {{"m_resCursorActor", "string", "global.hand"},
                                {"m_freeLookInertiaLevel", "f32", "2"},
                                {"m_cursorTransitionAnim.size", "u32", "1", 1},
                                {"m_cursorTransitionAnim.item[0].m_startState", "s32", "1"},
                                {"m_cursorTransitionAnim.item[0].m_endState", "s32", "2"},
                                {"m_cursorTransitionAnim.item[0].m_handAnim", "string", "global.hand.wave"},
                                {"m_cursorTransitionAnim.item[0].m_sound", "string", "shared.sound.speech"},
                                {"m_cursorActionAnim.size", "u32", "1", 1},
                                {"m_cursorActionAnim.item[0].m_handAnim", "string", "global.hand.wave"}}),
        make(kGameInterfaceBarKey, {{"m_frame", "string", "global.frame"},
                                    {"m_zipWidget", "string", n + "icon"},
                                    {"m_buttonWidget[2]", "string", n + "icon"},
                                    {"m_forceFixedNode.size", "u32", "1", 1},
                                    {"m_forceFixedNode.item[0].m_node", "string", "w1_z01_n010"}}),
        make(kMainMenuKey, {{"m_resumeGameButton", "string", "global.button"},
                            {"m_saveGameButton", "string", "global.button"},
                            {"m_black_canvas", "string", n + "icon"}}),
        make(kLoadingKey, {{"m_loadingIcon", "string", n + "icon"}}),
        make(kDemoDownloadKey, {{"m_panel_intro[0]", "string", n + "panel"},
                                {"m_panel_intro[1]", "string", n + "panel"},
                                {"m_panel_intro_state[0]", "string", n + "panel_state"},
                                {"m_panel_intro_state[1]", "string", n + "panel_state"},
                                {"m_davur_speech", "string", "shared.sound.speech"},
                                {"m_h_to_1_1_190", "string", n + "icon"}}),
        make(kDemoLongKey, {{"m_endScreen_panel", "string", n + "panel"},
                            {"m_endScreen_panel_state", "string", n + "panel_state"}}),
        make(kFrameGrabKey, {{"m_frameCount", "s32", "10"}, {"m_frameName", "string", "grab"}, {"m_format", "string", "png"}}),
        make(kOrbitalBoundingVolumesKey, {{"bounding_volumes.size", "u32", "1", 1},
                                          {"bounding_volumes.item[0].m_modelName", "string", "bug"},
                                          {"bounding_volumes.item[0].m_boundingSphereRadius", "f32", "2"}}),
        make(kGlobalNodeHookKey, {}),
        make(kAudioMenuKey, {{"m_soundButton", "string", "global.button"},
                             {"m_widgetTransitionFade.m_topWidget", "string", n + "icon"},
                             {"m_checkBoxOverall.m_panel", "string", n + "panel"},
                             {"m_checkBoxOverall.m_panelCheckedState", "string", n + "panel_state"},
                             {"m_zones[2].m_panel", "string", n + "panel"}}),
        make(kCursorMenuKey, {{"m_cursorButton", "string", "global.button"},
                              {"m_cursorColorButtons[8]", "string", "global.button"},
                              {"m_handleftButton", "string", "global.button"},
                              {"m_minCursorSpeed", "f32", "0.1"},
                              {"m_maxCursorSpeed", "f32", "1"}}),
        make(kGameMenuKey, {{"m_gameButton", "string", "global.button"}, {"m_checkBoxZip.m_panel", "string", n + "panel"}}),
        make(kGraphicMenuKey, {{"m_graphicButton", "string", "global.button"},
                               {"m_checkBox_DOF.m_panel", "string", n + "panel"},
                               {"m_minGamma", "f32", "0.5"},
                               {"m_maxGamma", "f32", "2"}}),
        make(kJournalKey, {{"m_journalWorld", "s32", "6"}, {"m_pictureDirectory", "string", "pictures"}}),
        make(kJournalInterfaceKey, {{"m_titlePageText", "string", n + "icon"},
                                    {"m_fullPanel", "string", n + "panel"},
                                    {"m_fullPanelState", "string", n + "panel_state"},
                                    {"m_manettePanel", "string", n + "panel"},
                                    {"m_slider.m_pannel", "string", n + "panel"},
                                    {"m_slider.m_video", "string", n + "panel_state"}}),
        make(kHelpMapHavenKey, {{"m_previousPageWidget", "string", "global.button"},
                                {"m_buildings_button[5]", "string", n + "panel"},
                                {"m_buildings_button_states[5]", "string", n + "panel_state"}}),
        make(kHelpMapSpireKey, {{"m_level1Button", "string", "global.button"}, {"m_mapPanelLevel3", "string", n + "panel"}}),
        make(kHelpMapVudurirKey, {{"m_buildings_button[8]", "string", n + "panel"}}),
        make(kHelpMapZazuvurKey, {{"m_nextPageWidget", "string", "global.button"}}),
    };
    // The manager is made apart from the list because it also needs a state variable: its path has
    // to lead to a Bool, set to 1 here, for the full manifest to bind. Index 24 is the last of the
    // 25 puzzles.
    BehaviourCase manager = make(kHelpMapManagerKey, {{"m_puzzleVisitedRes[24]", "string", "global.state.help.visited"}});
    manager.state = {{"global.state.help.visited", TVValueKind::Bool, 1}};
    cases.push_back(std::move(manager));
    return cases;
}

// Takes each behaviour through the cases derived from its own manifest, so a member added to an
// entry is tried in its broken forms without any change here.
TEST(InterfaceRobustness, EveryCaseOfEveryBehaviourLoadsRunsAndLeavesItsNode)
{
    // The loop keeps the returned vector alive until it ends, so the reference `behaviour`, also
    // captured by the check below, stays valid throughout.
    for (const BehaviourCase& behaviour : InterfaceCases()) {
        SCOPED_TRACE(behaviour.key);
        // The check ignores which case it was given, because the same must hold for all of them:
        // bad members may cost the behaviour its effect, but the node still has to become the
        // current one.
        RunRobustnessTable(behaviour, RobustnessTable(behaviour), [&behaviour](BehaviourTestBed& bed, const RobustnessCase&) {
            EXPECT_EQ(bed.CurrentNode(), behaviour.node);
            // Goes to a node with no recipe and lets three frames pass, so that a subscription or
            // delayed call left behind by the behaviour would still have the chance to fire and
            // show itself.
            bed.Load({1, 1, 10});
            bed.Frames(3);
        });
    }
}

// Guards the table itself: the broken cases tell something only if the unbroken manifest names
// real members and real objects. A misspelt path in an entry or a missing object in AddGlobals
// shows up here.
TEST(InterfaceRobustness, EveryFullManifestBindsQuietly)
{
    for (const BehaviourCase& behaviour : InterfaceCases()) {
        SCOPED_TRACE(behaviour.key);
        ExpectManifestBindsQuietly(behaviour);
    }
}

}  // namespace
}  // namespace vt::gametest
