// The rail slider record: bound from its owner's members under a prefix,
// set to a position in the order panel, rail, video, each step left out
// when its object is missing.

#include "game/kit/rail_slider.h"

#include <gtest/gtest.h>

#include "render/video/video.h"
#include "render/video/video_procedures.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt {
namespace {

// Passes the prefix with its trailing dot, so the record's members are found under names such as
// "m_slider.m_video" in the owner's own member text.
class RailSliderOwner final : public TVAIObject {
public:
    explicit RailSliderOwner(const TVBehaviourContext& context) : TVAIObject(context.scene) {}
    void BindMembers() override { slider.BindMembers(*this, "m_slider."); }
    RailSlider slider;
};

// Each flag says whether the owner's member naming that object is written. The object itself is in
// the node in every case.
struct SliderCase {
    const char* what;
    bool panel;
    bool video;
    bool rail;
};

TEST(RailSlider, ThePositionMovesPanelRailAndVideoAndAMissingOneLeavesItsStepOut)
{
    const SliderCase cases[] = {{"all three", true, true, true},
                                {"no panel", false, true, true},
                                {"no video", true, false, true},
                                {"no rail", true, true, false}};
    for (const SliderCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new bed for each case, so no source, frame or rail position carries over from the case
        // before.
        gametest::BehaviourTestBed bed;
        bed.Offer<RailSliderOwner>("slider_owner");
        testkit::MemberLines lines;
        const std::string n = "w5_z02_n031.";
        // Only the reference is left out: the panel, video and rail are still created below, so
        // the checks can show that an unnamed one is not touched.
        if (c.panel)
            lines.String("m_slider.m_pannel", n + "panel");
        if (c.video)
            lines.String("m_slider.m_video", n + "video");
        if (c.rail)
            lines.String("m_slider.m_rail", n + "rail");
        lines.F32("m_slider.m_initialPosition", 0.25f).Integer("m_slider.m_nbControlPoints", "s32", 3);
        lines.Integer("m_slider.grabState", "s32", 7);
        // The location has to agree with the "w5_z02_n031." prefix above, or the members would
        // name objects of another node.
        bed.Load({5, 2, 31}, gametest::NodeRecipe()
                                 .Objects([](gametest::NodeBuilder& b) {
                                     b.Video("video", 11);
                                     b.Panel("panel");
                                     b.Rail("rail", {0, 0.5f, 1});
                                 })
                                 .Behaviour("slider_owner", lines));
        auto* owner = bed.Find<RailSliderOwner>("slider_owner");
        ASSERT_NE(owner, nullptr);
        // Loading binds the initial position of 0.25 but does not apply it: the position stays 0
        // until SetPosition is called.
        EXPECT_EQ(owner->slider.Position(), 0.0f);  // created all zero
        EXPECT_EQ(owner->slider.InitialPosition(), 0.25f);
        EXPECT_EQ(owner->slider.ControlPointCount(), 3);
        EXPECT_EQ(owner->slider.GrabState(), 7);
        EXPECT_EQ(owner->slider.ControlIndex(), 0u);
        EXPECT_EQ(owner->slider.FirstFlag(), 0);
        EXPECT_EQ(owner->slider.SecondFlag(), 0);
        auto* video = bed.Find<TVVideo>("video");
        auto* panel = bed.Find<TVVideoSurface>("panel");
        auto* rail = bed.Find<TVRail>("rail");
        for (const float position : {1.0f, 0.5f, 0.0f}) {
            // Read anew before each move, since without a bound video the frame must stay where it
            // was.
            const std::uint32_t before = video->CurrentFrame();
            owner->slider.SetPosition(position);
            EXPECT_EQ(owner->slider.Position(), position);
            // The panel's source is the video, so this step needs both: with either one unbound
            // the panel keeps a null source.
            EXPECT_EQ(panel->CurrentSource(), c.panel && c.video ? video : nullptr);
            // An unbound rail stays at 0 while the record's own position still moves, for example
            // to 1.
            EXPECT_EQ(rail->Position(), c.rail ? position : 0.0f);
            EXPECT_EQ(video->CurrentFrame(), c.video ? GetVideoFrameAtFraction(video, position) : before);
        }
    }
}

TEST(RailSlider, TheOwnersIndexAndFlagsAreKeptApartFromThePosition)
{
    // Never bound to an owner, so it has no panel, rail or video.
    RailSlider slider;
    slider.SetControlIndex(2);
    slider.SetFirstFlag(1);
    slider.SetSecondFlag(1);
    slider.SetPosition(0.75f);  // every object nil: only the position moves
    EXPECT_EQ(slider.ControlIndex(), 2u);
    EXPECT_EQ(slider.FirstFlag(), 1);
    EXPECT_EQ(slider.SecondFlag(), 1);
    EXPECT_EQ(slider.Position(), 0.75f);
}

}  // namespace
}  // namespace vt
