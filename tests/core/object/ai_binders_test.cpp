// The binders of array members and the reference that keeps no watch: element
// names as the game spells them, the first index outermost, a missing element
// bound to nothing, elements beyond the array reported once.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "core/file/stream.h"
#include "core/object/ai_object.h"
#include "core/object/base_ref.h"
#include "core/object/scene.h"
#include "testkit/object_stream_writer.h"
#include "testkit/support/log_capture.h"

namespace vt {
namespace {

class AIBindersTest : public ::testing::Test {
protected:
    void SetUp() override { scene.SetCurrentNodeName("w1_z01_n020"); }

    TVBase* AddObject(std::string_view name)
    {
        auto object = std::make_unique<TVBase>(events);
        object->SetName(std::string(name));
        return scene.AddObject(std::move(object), TVSceneList::Node);
    }
    void Load(const testkit::MemberLines& lines)
    {
        const auto bytes = lines.Bytes();
        TVStream s = TVStream::FromBytes(bytes, "binders.ai");
        behaviour.Create("binders");
        behaviour.LoadMembers(s, static_cast<std::uint32_t>(bytes.size()));
    }

    testkit::LogCapture log;
    TVEventRegistry events;
    TVScene scene{events};
    TVAIObject behaviour{scene};
};

TEST_F(AIBindersTest, ObjectArraysBindEachElementByItsIndex)
{
    TVBase* a = AddObject("a");
    TVBase* b = AddObject("b");
    Load(testkit::MemberLines()
             .String("m_panels[0]", "w1_z01_n020.a")
             .String("m_panels[2]", "w1_z01_n020.b")
             .String("m_panels[3]", "w1_z01_n020.nothing")  // names nothing
             .String("m_panels[4]", "w1_z01_n020.a"));       // beyond the array

    std::array<TVBase*, 4> panels;
    panels.fill(a);
    behaviour.BindObjectArrays(panels, "m_panels");
    EXPECT_EQ(panels, (std::array<TVBase*, 4>{a, nullptr, b, nullptr}));
    behaviour.BindObjectArrays(panels, "m_panels");
    EXPECT_EQ(log.Count("\"binders.m_panels[4]\" lies outside the array m_panels[4]"), 1u);
}

TEST_F(AIBindersTest, ThreeIndexReferencesGoFirstIndexOutermost)
{
    TVBase* lever = AddObject("lever");
    Load(testkit::MemberLines()
             .String("m_levers[1][0][1]", "w1_z01_n020.lever")
             .String("m_levers[0][2][0]", "w1_z01_n020.lever")   // a middle index too large
             .String("m_levers[0][0][-1]", "w1_z01_n020.lever")); // a negative one

    std::array<std::unique_ptr<TVBaseRef>, 2 * 2 * 2> levers;
    behaviour.BindRefArray3D<TVBaseRef>(levers, 2, 2, 2, "m_levers");
    for (std::size_t n = 0; n < levers.size(); ++n) {
        ASSERT_NE(levers[n], nullptr) << n;  // every element gets a reference, named or not
        EXPECT_EQ(levers[n]->Resolve(), n == (1 * 2 + 0) * 2 + 1 ? lever : nullptr) << n;
    }
    EXPECT_EQ(levers[0]->Name(), "");
    EXPECT_EQ(log.Count("lies outside the array m_levers[2][2][2]"), 2u);

    // A span shorter than the extents is filled as far as it goes.
    std::array<std::unique_ptr<TVBaseRef>, 3> few;
    behaviour.BindRefArray3D<TVBaseRef>(few, 2, 2, 2, "m_levers");
    EXPECT_NE(few[2], nullptr);
}

TEST_F(AIBindersTest, AStaticReferenceFindsWhatTheNameNamesAtEachUse)
{
    TVBase* first = AddObject("door");
    Load(testkit::MemberLines().String("m_door", "w1_z01_n020.door").String("m_empty", ""));

    std::unique_ptr<TVStaticRef> door;
    behaviour.BindStaticRef(door, "m_door", "w1_z01_n020.fallback");
    EXPECT_EQ(door->Resolve(), first);
    // Nothing is kept: the object goes, and one of the same name comes back.
    scene.List(TVSceneList::Node).Clear();
    EXPECT_EQ(door->Resolve(), nullptr);
    TVBase* second = AddObject("door");
    EXPECT_EQ(door->Resolve(), second);

    std::unique_ptr<TVStaticRef> fallback;
    behaviour.BindStaticRef(fallback, "m_empty", "w1_z01_n020.door");
    EXPECT_EQ(fallback->Name(), "w1_z01_n020.door");
    behaviour.BindStaticRef(fallback, "m_missing");
    EXPECT_EQ(fallback->Resolve(), nullptr);
}

}  // namespace
}  // namespace vt
