/*
 * Runs a behaviour through its life: loading its member table from text, reading and binding the
 * members, reacting to scene events and being freed. The fixture's Load turns member lines into a
 * stream and fills the table, and the tests then ask for values by name, by array index or as
 * objects in the scene. Recorder notes which hooks were called and in what order, while Watcher
 * counts the changes of one variable. Two tests free a behaviour while it is still subscribed,
 * since its handlers must go with it.
 */
#include "core/object/ai_object.h"

#include <gtest/gtest.h>

#include "core/file/stream.h"
#include "core/log.h"
#include "core/object/base_ref.h"
#include "core/object/scene.h"
#include "core/object/state_variable.h"
#include "core/object/value.h"
#include "testkit/object_stream_writer.h"
#include "testkit/support/log_capture.h"
#include "testkit/support/temp_dir.h"

namespace vt {
namespace {

using testkit::LogCapture;

// Records the life-cycle calls that reach it.
class Recorder : public TVAIObject {
public:
    Recorder(TVScene& scene, std::vector<std::string>& calls) : TVAIObject(scene), m_calls(calls) {}
    void BindMembers() override
    {
        m_calls.push_back("BindMembers");
        // The field starts at 0 and the default is 1, so its value shows whether the member was
        // bound, and from what.
        ReadMember(speed, "m_speed", 1.0f);
    }
    void BindReferences() override { m_calls.push_back("BindReferences"); }
    void Start() override { m_calls.push_back("Start"); }
    void Tick() override { m_calls.push_back("Tick"); }
    void Stop() override { m_calls.push_back("Stop"); }

    float speed = 0;

private:
    // Kept by the test and not by the recorder, so the calls can still be read after the recorder
    // is freed.
    std::vector<std::string>& m_calls;
};

class AIObjectTest : public ::testing::Test {
protected:
    // Create comes before the load so that the behaviour has its name: log messages spell a member
    // as "door.m_a[5]". The size passed on is that of the whole text, as LoadMembers treats a
    // stream shorter than it as an error.
    void Load(const testkit::MemberLines& lines)
    {
        const auto bytes = lines.Bytes();
        TVStream s = TVStream::FromBytes(bytes, "door.ai");
        behaviour.Create("door");
        behaviour.LoadMembers(s, static_cast<std::uint32_t>(bytes.size()));
    }

    // The order of these members matters. The scene takes the events and the behaviour takes the
    // scene and the call list, so each is built after what it refers to and destroyed before it.
    // The log capture comes first and so outlasts them all.
    LogCapture log;
    TVEventRegistry events;
    TVScene scene{events};
    std::vector<std::string> calls;
    Recorder behaviour{scene, calls};
};

TEST_F(AIObjectTest, CreateNamesTheBehaviourAndClearsTheCommandBlockFlag)
{
    behaviour.Create("w1_z01_n020");
    EXPECT_EQ(behaviour.Name(), "w1_z01_n020");
    EXPECT_FALSE(behaviour.IsCommandBlock());
}

TEST_F(AIObjectTest, ReadersTakeTheDefaultWhenTheMemberHasNoUsableValue)
{
    Load(testkit::MemberLines()
             .F32("m_f", 2.5f)
             .Integer("m_u8", "u8", 7)
             .Integer("m_s32", "s32", -5)
             .Vec3("m_v", {1, 2, 3})
             .String("m_s", "hello")
             .Raw("m_empty, int, 3")
             .Raw("m_bad, f32, oops"));

    EXPECT_EQ(behaviour.MemberOr("m_f", 0.0f), 2.5f);
    EXPECT_EQ(behaviour.MemberOr<std::uint8_t>("m_u8", 0), 7);
    EXPECT_EQ(behaviour.MemberOr<std::int32_t>("m_s32", 0), -5);
    // Member names match whatever their case: "M_V" finds m_v.
    EXPECT_EQ(behaviour.MemberOr("M_V", Vector3{}), (Vector3{1, 2, 3}));
    EXPECT_EQ(behaviour.MemberOr<std::string>("m_s", ""), "hello");
    // A number read as another type converts as the cells do.
    EXPECT_EQ(behaviour.MemberOr<std::uint32_t>("m_f", 0), 2u);

    struct Case {
        const char* member;
        const char* why;
    };
    for (const Case& c : {Case{"m_missing", "missing"}, Case{"m_empty", "unknown type word"},
                          Case{"m_bad", "unreadable value"}}) {
        // Starts at a value other than the default, so 9.5 proves that the default was written and
        // the variable not just left alone.
        float f = 0;
        behaviour.ReadMember(f, c.member, 9.5f);
        EXPECT_EQ(f, 9.5f) << c.why;
    }
    // A number does not convert to a vector, nor a vector to a number.
    EXPECT_EQ(behaviour.MemberOr("m_f", Vector3{4, 5, 6}), (Vector3{4, 5, 6}));
    EXPECT_EQ(behaviour.MemberOr("m_v", 8.0f), 8.0f);

    EXPECT_EQ(behaviour.GetMemberString("m_s"), "hello");
    // A number is not turned into text: a member that is not a string gives an empty one.
    EXPECT_EQ(behaviour.GetMemberString("m_f"), "");
}

TEST_F(AIObjectTest, ArrayReadersSpellElementNamesAndReportStrayElementsOnce)
{
    Load(testkit::MemberLines()
             .Integer("m_a[0]", "u32", 10)
             .Integer("m_a[2]", "u32", 12)
             .Integer("m_a[5]", "u32", 15)  // outside an array of three
             .Bool("m_b[1][0]", true)
             .Integer("m_c[1][0][1]", "u8", 3)
             .F32("m_d[0]", 0.5f));

    std::array<std::uint32_t, 3> a{};
    behaviour.ReadArray<std::uint32_t>(a, "m_a");
    // Element 1 has no line and gets 0, and the value 15 of element 5 is dropped.
    EXPECT_EQ(a, (std::array<std::uint32_t, 3>{10, 0, 12}));
    behaviour.ReadArray<std::uint32_t>(a, "m_a");  // read again: reported once only

    std::array<bool, 4> b{};
    behaviour.ReadArray2D<bool>(b, 2, 2, "m_b");
    // Rows lie one after another: [1][0] is element 1 * 2 + 0 = 2.
    EXPECT_EQ(b, (std::array<bool, 4>{false, false, true, false}));

    std::array<std::uint8_t, 8> c{};
    behaviour.ReadArray3D<std::uint8_t>(c, 2, 2, 2, "m_c");
    // Three indices work the same way, first index outermost: element 5 of 8.
    EXPECT_EQ(c[1 * 4 + 0 * 2 + 1], 3);

    std::array<float, 1> d{};
    behaviour.ReadArray<float>(d, "M_D");
    EXPECT_EQ(d[0], 0.5f);

    EXPECT_EQ(log.Count("\"door.m_a[5]\" lies outside the array m_a[3]"), 1u);
    // The one stray element is the only thing reported; elements that merely have no line cause no
    // message.
    EXPECT_EQ(log.Count("lies outside"), 1u);
}

TEST_F(AIObjectTest, MembersBindToObjectsAndReferencesByPath)
{
    // Paths are made of the node name and the object name, so the scene needs both the current
    // node and the panel for "w1_z01_n020.panel" to lead anywhere.
    scene.SetCurrentNodeName("w1_z01_n020");
    auto panel = std::make_unique<TVBase>(events);
    panel->SetName("panel");
    // The scene owns the panel from here on; the plain pointer is kept only for comparison.
    TVBase* panelObject = scene.AddObject(std::move(panel), TVSceneList::Node);

    Load(testkit::MemberLines()
             .String("m_panel", "w1_z01_n020.panel")
             .String("m_grid[1][0]", "w1_z01_n020.panel")
             .String("m_refs[1]", "w1_z01_n020.panel"));

    EXPECT_EQ(behaviour.GetMemberObject("m_panel"), panelObject);
    std::array<TVBase*, 2> pair{};
    const std::string_view names[] = {"m_panel", "m_missing"};
    behaviour.BindObjects(pair, names);
    EXPECT_EQ(pair, (std::array<TVBase*, 2>{panelObject, nullptr}));

    std::array<TVBase*, 4> grid{};
    behaviour.BindObjects2D(grid, 2, 2, "m_grid");
    // m_grid[1][0] again lands at 1 * 2 + 0 = 2.
    EXPECT_EQ(grid[2], panelObject);

    std::unique_ptr<TVBaseRef> ref;
    behaviour.BindRef(ref, "m_panel", "global.fallback");
    EXPECT_EQ(ref->Resolve(), panelObject);
    // The fallback path is used only when the member gives no name; in the call before, the
    // member's own path won.
    behaviour.BindRef(ref, "m_missing", "global.fallback");
    EXPECT_EQ(ref->Name(), "global.fallback");

    std::array<std::unique_ptr<TVBaseRef>, 2> refs;
    behaviour.BindRefArray<TVBaseRef>(refs, "m_refs");
    // An element without a line still gets a reference, one with an empty name, so refs[0] can be
    // used without a null check.
    EXPECT_EQ(refs[0]->Name(), "");
    EXPECT_EQ(refs[1]->Resolve(), panelObject);
}

TEST_F(AIObjectTest, LoadingBindsReferencesAndReleaseFreesTheTable)
{
    Load(testkit::MemberLines().F32("m_speed", 3.0f));
    // Loading calls BindReferences by itself but not BindMembers: values are not copied into
    // fields until BindMembersAndRelease.
    EXPECT_EQ(calls, (std::vector<std::string>{"BindReferences"}));
    ASSERT_NE(behaviour.GetMember("m_speed"), nullptr);

    // Members are read first and the table is freed after that, so speed gets the 3 from the text.
    // Once the table is gone a reader sees only defaults, as the last check shows with 1.
    behaviour.BindMembersAndRelease();
    EXPECT_EQ(behaviour.speed, 3.0f);
    EXPECT_FALSE(behaviour.HasMemberTable());
    EXPECT_EQ(behaviour.GetMember("m_speed"), nullptr);
    EXPECT_EQ(behaviour.MemberOr("m_speed", 1.0f), 1.0f);
}

TEST_F(AIObjectTest, StartTickAndStopRunFromTheSceneEventsUntilTheBehaviourDies)
{
    // On the heap, so that the test can free it while the scene lives on.
    auto owned = std::make_unique<Recorder>(scene, calls);
    owned->SubscribeStart();
    owned->SubscribeTick();
    owned->SubscribeStop();
    scene.NodeLoadedEvent().Fire();
    scene.Update();
    // The second update must add no "Tick", which is why the list below holds just one.
    owned->UnsubscribeTick();
    scene.Update();
    scene.NodeLeavingEvent().Fire();
    EXPECT_EQ(calls, (std::vector<std::string>{"Start", "Tick", "Stop"}));

    // Subscribed again right before being freed, so that there is a live subscription for the
    // destruction to remove.
    owned->SubscribeTick();
    owned.reset();
    scene.Update();  // must not call into the freed behaviour
    EXPECT_EQ(calls.size(), 3u);
}

// Watches a game-state variable, as the behaviours that keep a copy of one do.
class Watcher : public TVAIObject {
public:
    Watcher(TVScene& scene, TVStateVariable& variable, int& changes)
        : TVAIObject(scene), m_variable(variable), m_changes(changes)
    {
    }
    // The handler is attached to the variable's value cell, so the cell must have been created
    // before this runs.
    void BindMembers() override { m_variable.Value()->AddChangeHandler<&Watcher::OnChanged>(this); }
    void OnChanged(TVValue* /*cell*/) { ++m_changes; }

private:
    TVStateVariable& m_variable;
    int& m_changes;
};

TEST_F(AIObjectTest, AChangeHandlerOnAVariableGoesWithItsBehaviour)
{
    TVStateVariable variable(events);
    TVValue& cell = variable.CreateValue(TVValueKind::U32);
    int changes = 0;
    auto watcher = std::make_unique<Watcher>(scene, variable, changes);
    watcher->BindMembers();
    cell.SetU32(1);
    EXPECT_EQ(changes, 1);
    // Freed without being deactivated, as an edition switch frees objects.
    watcher.reset();
    cell.SetU32(2);  // must not call into the freed behaviour
    EXPECT_EQ(changes, 1);
    // The handler is really gone from the cell, not merely skipped when the value changes.
    EXPECT_TRUE(cell.ChangeEvent().Empty());
}

TEST_F(AIObjectTest, AShortStreamIsAStreamErrorAndNotAHalfTable)
{
    // The text has 11 bytes and 100 are asked for. Its one line is complete, yet the load throws
    // and leaves no table behind.
    TVStream s = TVStream::FromText("m_a, u8, 1\n", "cut.ai");
    EXPECT_THROW(behaviour.LoadMembers(s, 100), TVStreamError);
    EXPECT_FALSE(behaviour.HasMemberTable());
}

}  // namespace
}  // namespace vt
