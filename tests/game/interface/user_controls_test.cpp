// "aiusercontrols", "aigameinterfacebar" and "aiorbitalboundingvolumes": the
// cursor's states and actions as their records and clip lengths make them,
// the current instances as the instances come and go in any order, the
// lists the lines size, and the volumes' lookup.

#include "game/interface/interface_bar.h"

#include <gtest/gtest.h>

#include "core/animation/animation_pack.h"
#include "core/loading/class_catalog.h"
#include "core/object/resource.h"
#include "game/interface/cursor_seam.h"
#include "game/interface/world_route_handlers.h"
#include "game/interface/list_size.h"
#include "game/viewer_engine.h"
#include "render/widget/widget_quad.h"
#include "tests/game/support/behaviour_test_bed.h"
#include "tests/game/support/device_registries.h"

namespace vt {
namespace {

// A cursor record: from, to, its clip's length (none: no clip) and sound.
struct Anim {
    std::int32_t from;
    std::int32_t to;
    float seconds;
};

// Moves and actions have separate prefixes, so record 0 of one list never shares a clip or sound
// name with record 0 of the other. The index in a played sound tells which record was used.
std::string ClipName(std::size_t i, bool action) { return (action ? "action_clip_" : "clip_") + std::to_string(i); }
std::string SoundName(std::size_t i, bool action) { return (action ? "action_" : "move_") + std::to_string(i); }

// Writes one list in the form the controls read: a size line, then the fields of each item under
// an indexed name such as m_cursorTransitionAnim.item[0].m_startState.
void AddAnims(testkit::MemberLines& lines, std::string_view list, const std::vector<Anim>& anims, bool action)
{
    lines.Integer(std::string(list) + ".size", "u32", static_cast<std::int64_t>(anims.size()));
    for (std::size_t i = 0; i < anims.size(); ++i) {
        const std::string item = std::string(list) + ".item[" + std::to_string(i) + "].";
        lines.Integer(item + "m_startState", "s32", anims[i].from)
            .Integer(item + "m_endState", "s32", anims[i].to)
            .String(item + "m_sound", "shared.sound." + SoundName(i, action));
        // A length of 0 leaves the clip's line out, which makes a record that has a sound but no
        // clip.
        if (anims[i].seconds > 0)
            lines.String(item + "m_handAnim", "global." + ClipName(i, action));
    }
}

// Holds a bed with the cursor controls and all that their records name. The scene inside the bed
// owns the objects, so the reference from MakeControls is good for as long as this bed lives.
class CursorBed {
public:
    // The hand, its clips and the records' sounds, then the controls, all
    // global as the common list makes them.
    TVAIUserControls& MakeControls(const std::vector<Anim>& transitions, const std::vector<Anim>& actions,
                                   testkit::MemberLines lines = {})
    {
        auto hand = std::make_unique<TVRootNode>(bed.events, &bed.clock);
        hand->SetName("hand");
        bed.scene.AddObject(std::move(hand), TVSceneList::Global);
        // Makes a clip and a sound for each record, even one of length 0. Such a clip stays unused
        // because AddAnims writes no line for it.
        auto addClips = [this](const std::vector<Anim>& anims, bool action) {
            for (std::size_t i = 0; i < anims.size(); ++i) {
                bed.sound.AddSound(SoundName(i, action));
                auto clip = std::make_unique<TVAnimClip>(bed.events);
                clip->SetName(ClipName(i, action));
                auto pack = MakeResource<TAnimationPack>();
                // The tests' timings come from this length: a move waits a fifth of it before its
                // second step, and an action is busy for the whole of it.
                pack->SetLength(anims[i].seconds);
                clip->SetPack(std::move(pack));
                bed.scene.AddObject(std::move(clip), TVSceneList::Global);
            }
        };
        addClips(transitions, false);
        addClips(actions, true);
        lines.String("m_resCursorActor", "global.hand");
        AddAnims(lines, "m_cursorTransitionAnim", transitions, false);
        AddAnims(lines, "m_cursorActionAnim", actions, true);
        // The scene takes over the new object, so it is handed on as a reference. The cast below
        // throws if the key made an object of another class.
        TVBase* made = bed.scene.AddObject(bed.Make(kUserControlsKey, lines), TVSceneList::Global);
        // Sounds asked for during the set-up are dropped, so the first call of Played reports what
        // the test itself caused.
        bed.sound.ClearCalls();
        return dynamic_cast<TVAIUserControls&>(*made);
    }

    // The sounds played since the last call, in order.
    std::vector<std::string> Played()
    {
        std::vector<std::string> played;
        for (const gametest::SoundCall& call : bed.sound.Calls())
            if (call.kind == gametest::SoundCallKind::Play)
                played.push_back(call.sound);
        // Clears calls of all kinds, not just the plays copied above. Tests also call Played for
        // this effect alone, to discard the sounds of their preparation.
        bed.sound.ClearCalls();
        return played;
    }

    gametest::BehaviourTestBed bed;
};

using Sounds = std::vector<std::string>;

struct StateCase {
    const char* name;
    std::int32_t startState;  // reached first through a direct record
    std::int32_t target;
    Sounds now;               // played at once
    Sounds later;             // played after a fifth of the first clip
    std::int32_t state;       // the state after
};

// Records: 1->2, 2->1, 1->3, 3->4 (clips of 1 s).
const std::vector<Anim> kMoves = {{1, 2, 1}, {2, 1, 1}, {1, 3, 1}, {3, 4, 1}};

// From 2 to 3 there is no record, so the change goes by state 1: record 1 (2 to 1) sounds at once
// and record 2 (1 to 3) follows. From 3 to 2 the first leg is missing, and nothing happens even
// though 1 to 2 exists.
const StateCase kStateCases[] = {
    {"direct", 1, 2, {"move_0"}, {}, 2},
    {"via normal", 2, 3, {"move_1"}, {"move_2"}, 3},
    {"missing pair", 3, 2, {}, {}, 3},  // 3->1 is missing
    {"same state", 2, 2, {}, {}, 2},
};

TEST(UserControls, CursorStatesFollowTheirRecordsDirectOrThroughTheNormalCursor)
{
    for (const StateCase& c : kStateCases) {
        SCOPED_TRACE(c.name);
        CursorBed cursor;
        TVAIUserControls& controls = cursor.MakeControls(kMoves, {});
        // No frame sets the normal cursor in between.
        controls.UnsubscribeTick();
        // State 0 is where new controls begin. A request for 2 or 3 succeeds from there, as the
        // next lines rely on, but one for 1 does not.
        controls.SetCursorState(1);  // from the creation state 0 nothing leads there
        EXPECT_EQ(controls.CursorState(), 0);
        // State 1 cannot be reached straight from 0, so that case goes to 2 first and comes back
        // over the record 2 to 1.
        if (c.startState != 1)
            controls.SetCursorState(c.startState);
        else
            controls.SetCursorState(2), controls.SetCursorState(1);
        EXPECT_EQ(controls.CursorState(), c.startState);
        // Throws away the sounds of reaching the start state, leaving those of the change under
        // test.
        cursor.Played();
        controls.SetCursorState(c.target);
        EXPECT_EQ(cursor.Played(), c.now);
        // Checked before any frame has run: a change by way of state 1 reports its target
        // immediately, while its second step is still waiting.
        EXPECT_EQ(controls.CursorState(), c.state);
        cursor.bed.Frames(9);  // 0.18 s of the 0.2 s
        EXPECT_TRUE(cursor.Played().empty());
        // The eleven frames so far make 0.22 s, past the 0.2 s that a fifth of a 1 s clip gives.
        // One frame to either side of the limit is left for rounding.
        cursor.bed.Frames(2);
        EXPECT_FALSE(controls.HasPendingStep());
        EXPECT_EQ(cursor.Played(), c.later);
    }
}

TEST(UserControls, TheTickReturnsToTheNormalCursorAndCancelsAPendingStep)
{
    CursorBed cursor;
    gametest::BehaviourTestBed& bed = cursor.bed;
    TVAIUserControls& controls = cursor.MakeControls(kMoves, {});
    // Leads the controls from 0 over 2 and 1 back to 2, so that the request for 3 has to take two
    // steps and leaves the second one pending.
    controls.SetCursorState(2);
    controls.SetCursorState(1);  // 0 -> 1 has no record; 2 -> 1 has
    controls.SetCursorState(2);
    controls.SetCursorState(3);  // 2 -> 1 now, 1 -> 3 after 0.2 s
    EXPECT_TRUE(controls.HasPendingStep());
    cursor.Played();
    bed.Load({1, 1, 10});  // the load's frame ticks: 3 -> 1 has no record
    bed.Frame();
    // The request for the normal cursor finds no way out of 3, so the state stays. It still drops
    // the pending step: move_2 is not heard, and the flag is down long before the 0.2 s are over.
    EXPECT_EQ(controls.CursorState(), 3);
    EXPECT_TRUE(cursor.Played().empty());
    EXPECT_FALSE(controls.HasPendingStep());
}

TEST(UserControls, AnActionIsRefusedWhileTheLastOnesClipPlaysAndBeyondTheList)
{
    CursorBed cursor;
    gametest::BehaviourTestBed& bed = cursor.bed;
    // Action 0 has a clip of half a second and action 1 has none, so the two differ in whether
    // they can make the controls busy.
    TVAIUserControls& controls = cursor.MakeControls({}, {{0, 0, 0.5f}, {0, 0, 0}});
    TVWorldHandlerHolder routes({bed.context, bed.files, nullptr, {}});
    TVInterfaceCursorSeam seam(bed.context, routes);
    seam.PlayCursorAction(0);
    EXPECT_TRUE(controls.Busy());
    // Refused because action 0 still plays. The request is dropped and not queued, since action_1
    // is not heard until it is asked for again further down.
    seam.PlayCursorAction(1);
    EXPECT_EQ(cursor.Played(), (Sounds{"action_0"}));
    bed.Frames(20);  // 0.4 s
    EXPECT_TRUE(controls.Busy());
    // 26 frames make 0.52 s, just past the 0.5 s clip.
    bed.Frames(6);
    EXPECT_FALSE(controls.Busy());
    seam.PlayCursorAction(1);  // no clip: the sound alone, never busy
    EXPECT_FALSE(controls.Busy());
    // The list holds two actions, so 2 is the first index beyond it. Indices out of range are
    // ignored without a sound.
    for (const std::size_t beyond : {2u, 5u, 1000u})
        seam.PlayCursorAction(beyond);
    EXPECT_EQ(cursor.Played(), (Sounds{"action_1"}));
    // The node loader ends a busy action on every load.
    seam.PlayCursorAction(0);
    // No frame has passed since the action began, so it is this call, not the end of the clip,
    // that clears the busy state.
    seam.EndCursorAction();
    EXPECT_FALSE(controls.Busy());
}

TEST(UserControls, StartReplaysItsStatesRecordOnlyWhereTheListHoldsOne)
{
    CursorBed cursor;
    gametest::BehaviourTestBed& bed = cursor.bed;
    // State 0: action 5 (beyond a list of one) and the camera's inertia.
    TVAIUserControls& controls = cursor.MakeControls(kMoves, {{0, 0, 1}},
                                              testkit::MemberLines().F32("m_freeLookInertiaLevel", 4));
    bed.Load({1, 1, 10});
    // The factor is the inverse of the inertia level: 1 / 4 = 0.25.
    EXPECT_FLOAT_EQ(bed.cameras.SpeedFactor(), 0.25f);
    EXPECT_TRUE(cursor.Played().empty());
    // State 2 replays record 7, which a list of four does not hold.
    controls.SetCursorState(2);
    // Discards the sound of the change to 2, which would otherwise look like a replay after the
    // load.
    cursor.Played();
    // The controls are in the global list, so this second load meets the same object, now in state
    // 2.
    bed.Load({1, 1, 20});
    EXPECT_TRUE(cursor.Played().empty());
}

TEST(UserControls, UserControlsAreOfferedWithoutA3DDevice)
{
    CursorBed cursor;
    gametest::BehaviourTestBed& bed = cursor.bed;
    gametest::DeviceRegistries registries(bed);
    // The registry without a 3D device makes the controls but returns null for the bar.
    EXPECT_NE(registries.software.CreateBehaviour(kUserControlsKey, "controls"), nullptr);
    EXPECT_EQ(registries.software.CreateBehaviour(kGameInterfaceBarKey, "bar"), nullptr);
}

// Three instances are the fewest that show both cases: one dying beneath the current one, and the
// current one dying with an older one left.
TEST(CurrentInstances, TheLastLivingInstanceIsCurrentWhateverOrderTheyDieIn)
{
    gametest::BehaviourTestBed bed;
    auto first = bed.Make(kGameInterfaceBarKey);
    auto second = bed.Make(kGameInterfaceBarKey);
    auto third = bed.Make(kGameInterfaceBarKey);
    auto current = [&bed] { return CurrentInstanceOf<TVAIGameInterfaceBar>(bed.context); };
    EXPECT_EQ(current(), third.get());
    second.reset();  // dies under a newer one
    EXPECT_EQ(current(), third.get());
    third.reset();
    // The second instance is already gone, so the search has to pass over its place and come to
    // the first.
    EXPECT_EQ(current(), first.get());
    first.reset();
    EXPECT_EQ(current(), nullptr);
    // With none current the callers do nothing.
    TVWorldHandlerHolder routes({bed.context, bed.files, nullptr, {}});
    TVInterfaceCursorSeam(bed.context, routes).PlayCursorAction(0);
}

TEST(InterfaceBar, TheFrameIsSwitchedWithTheThirdButtonAndTheZipHidden)
{
    gametest::BehaviourTestBed bed;
    for (const char* name : {"frame", "zip", "counter", "b0", "b1", "b2", "b3"}) {
        auto widget = std::make_unique<TVQuadWidget>(bed.events, bed.contexts.widgets, nullptr, &bed.scene);
        widget->SetName(name);
        // All widgets start visible, so one found hidden later was hidden by the bar.
        widget->SetVisible(true);
        bed.scene.AddObject(std::move(widget), TVSceneList::Global);
    }
    // Takes a name from the list above; any other resolves to nothing, and the result is used
    // without a check.
    auto visible = [&bed](const char* name) {
        return dynamic_cast<TVDrawable*>(bed.scene.ResolvePath(std::string("global.") + name))->IsVisible();
    };
    testkit::MemberLines lines;
    lines.String("m_frame", "global.frame").String("m_zipWidget", "global.zip").String("m_counter", "global.counter");
    for (int i = 0; i < 4; ++i)
        lines.String("m_buttonWidget[" + std::to_string(i) + "]", "global.b" + std::to_string(i));
    lines.Integer("m_forceFixedNode.size", "u32", 2)
        .String("m_forceFixedNode.item[0].m_node", "w1_z01_n010")
        .String("m_forceFixedNode.item[1].m_node", "w2_z01_n010");
    // The test itself holds the bar, outside the scene, while the widgets belong to the scene.
    // Making the bar is already enough to hide the counter.
    auto bar = bed.Make(kGameInterfaceBarKey, lines);
    auto& typed = dynamic_cast<TVAIGameInterfaceBar&>(*bar);
    EXPECT_FALSE(visible("counter"));
    EXPECT_EQ(typed.ForcedFixedNodes(), (std::vector<std::string>{"w1_z01_n010", "w2_z01_n010"}));
    typed.SetFrameVisible(false);
    EXPECT_FALSE(visible("frame"));
    typed.SetFrameVisible(true);
    EXPECT_TRUE(visible("frame"));
    // Index 2 is the third button. Its neighbour b1, checked below, must stay visible, which rules
    // out an index that is off by one.
    EXPECT_FALSE(visible("b2"));
    EXPECT_FALSE(visible("zip"));
    EXPECT_TRUE(visible("b1"));
}

// One member line, the size that must be read from it, and whether a warning is expected.
struct SizeCase {
    const char* line;
    std::uint32_t size;
    bool said;
};

TEST(MemberListSizes, NegativeIsNoneAndTooManyAreCutAndSaid)
{
    // 4000000000 is too large for a signed 32-bit integer and would turn negative there, giving 0
    // instead of the limit. A size of 257 is already cut. A value of another type, or a line for
    // another member, counts as no list and gives no warning.
    const SizeCase cases[] = {
        {"n, u32, 3", 3, false},          {"n, s32, -4", 0, false},
        {"n, u32, 4000000000", kMaxMemberListSize, true},
        {"n, s32, 257", kMaxMemberListSize, true}, {"n, f32, 3.0", 0, false},
        {"n, string, three", 0, false},    {"other, u32, 3", 0, false},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.line);
        gametest::BehaviourTestBed bed;
        // The class plays no part here: the size is read from the object's member text by name, so
        // one without a member called n will do.
        auto volumes = bed.Make(kOrbitalBoundingVolumesKey);
        volumes->LoadMemberText(std::string(c.line) + "\n");
        // Leaves the warning count to ReadListSize, free of what making and loading the object may
        // have logged.
        bed.ForgetLog();
        EXPECT_EQ(ReadListSize(*volumes, "n"), c.size);
        EXPECT_EQ(bed.Warnings(), c.said ? 1u : 0u);
    }
}

TEST(BoundingVolumes, TheFirstVolumeOfAModelAnswersAndAnUnknownOneGetsTheWideSphere)
{
    gametest::BehaviourTestBed bed;
    // Both items carry the same model name with radii 2 and 9, so the answer shows which of the
    // two was taken.
    auto made = bed.Make(kOrbitalBoundingVolumesKey,
                         testkit::MemberLines()
                             .Integer("bounding_volumes.size", "u32", 2)
                             .String("bounding_volumes.item[0].m_modelName", "bug")
                             .F32("bounding_volumes.item[0].m_boundingSphereRadius", 2)
                             .Vec3("bounding_volumes.item[0].m_boundingCenterOffset", {1, 2, 3})
                             .String("bounding_volumes.item[1].m_modelName", "bug")
                             .F32("bounding_volumes.item[1].m_boundingSphereRadius", 9));
    const auto& volumes = dynamic_cast<const TVAIOrbitalBoundingVolumes&>(*made);
    float radius = 0;
    Vector3 offset{};
    volumes.GetVolume("bug", radius, offset);
    EXPECT_FLOAT_EQ(radius, 2);
    EXPECT_FLOAT_EQ(offset.z, 3);
    // The same two variables are passed again on purpose. They still hold 2 and (1, 2, 3), so an
    // unknown model must overwrite both and not just leave them alone.
    volumes.GetVolume("moth", radius, offset);
    EXPECT_FLOAT_EQ(radius, TVAIOrbitalBoundingVolumes::kUnknownRadius);
    EXPECT_FLOAT_EQ(offset.x, 0);
}

}  // namespace
}  // namespace vt
