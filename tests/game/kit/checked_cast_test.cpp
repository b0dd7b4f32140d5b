// The one class check for objects used without a typed getter: a member
// resolved at once, a plain reference's target. Nil stays nil quietly; another
// class is nil and one warning naming what was asked for.
#include "game/kit/checked_cast.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/object/scene.h"
#include "core/object/state_variable.h"
#include "testkit/object_stream_writer.h"
#include "testkit/support/log_capture.h"

namespace vt {
namespace {

class CheckedCastTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scene.SetCurrentNodeName("w1_z01_n020");
        auto variable = std::make_unique<TVStateVariable>(events);
        variable->SetName("lamp");
        lamp = static_cast<TVStateVariable*>(scene.AddObject(std::move(variable), TVSceneList::Node));
        auto plain = std::make_unique<TVBase>(events);
        plain->SetName("panel");
        panel = scene.AddObject(std::move(plain), TVSceneList::Node);
        behaviour.Create("w1_z01_n020");
        behaviour.LoadMemberText(testkit::MemberLines()
                                     .String("m_lamp", "w1_z01_n020.lamp")
                                     .String("m_panel", "w1_z01_n020.panel")
                                     .String("m_gone", "w1_z01_n020.gone")
                                     .Text());
    }

    testkit::LogCapture log;
    TVEventRegistry events;
    TVScene scene{events};
    TVAIObject behaviour{scene};
    TVStateVariable* lamp = nullptr;
    TVBase* panel = nullptr;
};

TEST_F(CheckedCastTest, AnotherClassIsNilAndOneWarningNilIsQuiet)
{
    struct Case {
        const char* member;
        bool found;
        std::size_t warnings;
    };
    const Case cases[] = {
        {"m_lamp", true, 0},     // the class asked for
        {"m_panel", false, 1},   // another class
        {"m_gone", false, 0},    // names nothing
        {"m_missing", false, 0}, // no such member
    };
    for (const Case& c : cases) {
        const std::size_t before = log.Count("WARNING: ");
        TVStateVariable* got = GetMemberAs<TVStateVariable>(behaviour, c.member);
        EXPECT_EQ(got, c.found ? lamp : nullptr) << c.member;
        EXPECT_EQ(log.Count("WARNING: ") - before, c.warnings) << c.member;
    }
    EXPECT_EQ(log.Count("\"w1_z01_n020.m_panel\" names a vt::TVBase, not a vt::TVStateVariable"), 1u);

    // A plain reference's target goes through the same check.
    TVBaseRef ref(scene, "w1_z01_n020.panel");
    EXPECT_EQ(CheckedCast<TVStateVariable>(ref.Resolve(), ref.Name()), nullptr);
    EXPECT_EQ(CheckedCast<TVBase>(ref.Resolve(), ref.Name()), panel);
    EXPECT_EQ(log.Count("\"w1_z01_n020.panel\" names a vt::TVBase"), 1u);
}

}  // namespace
}  // namespace vt
