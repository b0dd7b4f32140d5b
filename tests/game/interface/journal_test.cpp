// The journal book's node: every opening hides the page elements, puts the
// buttons and panels in their first state and plays the handle's intro; the
// page slider returns to its start only once the full panel's videos have
// all stopped.

#include "game/interface/journal.h"

#include <gtest/gtest.h>

#include "render/video/animated_texture.h"
#include "render/video/video.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt {
namespace {

// Has to agree with the prefix "w6_z01_n060." in the paths below; with another number the members
// would name objects of a node that is not loaded.
constexpr TVNodeLocation kJournalNode{6, 1, 60};

testkit::MemberLines JournalLines()
{
    const std::string n = "w6_z01_n060.";
    testkit::MemberLines lines;
    // All eight page elements name the one widget "page", so a single visibility check is enough
    // to see that the opening hides what these members name.
    for (const char* element : {"m_titlePageText", "m_rightPageText", "m_rightPageTextOnly", "m_fullScreenBlack",
                                "m_fullScreenPicture", "m_wideScreenPicture", "m_rightPagePicture", "m_noise_widget"})
        lines.String(element, n + "page");
    lines.String("m_nextButtonPanel", n + "next").String("m_nextButtonState", n + "next_normal");
    lines.String("m_fullPanel", n + "full").String("m_fullPanelState", n + "full_state");
    // The handle has two looks, so the test can tell the opening, which shows the intro, from the
    // end of the full panel's videos, which brings the normal look.
    lines.String("m_manettePanel", n + "handle")
        .String("m_manettePanelStateIntro", n + "handle_intro")
        .String("m_manettePanelStateNorm", n + "handle_normal");
    lines.String("m_slider.m_pannel", n + "slider").String("m_slider.m_video", n + "slider_video");
    lines.String("m_slider.m_rail", n + "rail");
    return lines;
}

// The objects stay the same whatever lines are passed; lines given by a test replace the default
// set as a whole and are not added to it.
gametest::NodeRecipe JournalNode(testkit::MemberLines lines = JournalLines())
{
    return gametest::NodeRecipe()
        .Objects([](gametest::NodeBuilder& b) {
            b.Widget("page");
            b.Panel("next");
            b.Video("next_normal", 2);
            b.Panel("full");
            // Two videos of unequal length, 3 and 5, make "all have stopped" differ from "the
            // first has stopped". With equal lengths a slider that returned too early would go
            // unnoticed.
            b.AnimatedTexture("full_state", {3, 5});
            b.Panel("handle");
            b.Video("handle_intro", 4);
            b.Video("handle_normal", 4);
            b.Panel("slider");
            b.Video("slider_video", 9);
            // The rail runs from 0 to 1, which leaves 0.5 as a place that is neither the start nor
            // the end.
            b.Rail("rail", {0, 1});
        })
        .Behaviour(std::string(kJournalInterfaceKey), std::move(lines));
}

TEST(JournalInterface, EveryOpeningHidesThePagesAndPlaysTheIntroAndTheSliderWaitsForTheFullPanel)
{
    gametest::BehaviourTestBed bed;
    // The second pass opens the same node over itself on the same bed, so an opening that works
    // only the first time fails here.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        bed.Load(kJournalNode, JournalNode());
        auto* journal = bed.Find<TVAIJournalInterface>(kJournalInterfaceKey);
        // Stops the test at once, since `journal` is dereferenced further down.
        ASSERT_NE(journal, nullptr);
        EXPECT_FALSE(bed.Find<TVDrawable>("page")->IsVisible());
        EXPECT_EQ(bed.Find<TVVideoSurface>("next")->CurrentSource(), bed.Find<TVBase>("next_normal"));
        EXPECT_EQ(bed.Find<TVVideoSurface>("full")->CurrentSource(), bed.Find<TVBase>("full_state"));
        EXPECT_EQ(bed.Find<TVVideoSurface>("handle")->CurrentSource(), bed.Find<TVBase>("handle_intro"));
        EXPECT_TRUE(bed.Find<TVVideo>("handle_intro")->IsPlaying());

        // The rail stands elsewhere until every video of the full panel has stopped.
        bed.Find<TVRail>("rail")->SetPosition(0.5f);
        // Three frames are too few for the full panel's videos to have all stopped, thirty are
        // enough. The first check catches a slider that returns at once, the second one that never
        // returns. Both 0.5 and 0 are exact as floats, so plain equality holds.
        bed.Frames(3);
        EXPECT_EQ(bed.Find<TVRail>("rail")->Position(), 0.5f);
        bed.Frames(30);
        EXPECT_EQ(bed.Find<TVRail>("rail")->Position(), 0.0f);
        EXPECT_EQ(journal->Slider().Position(), 0.0f);
        // The handle leaves its intro within the same thirty frames, and the slider's panel has
        // its video by then.
        EXPECT_EQ(bed.Find<TVVideoSurface>("handle")->CurrentSource(), bed.Find<TVBase>("handle_normal"));
        EXPECT_EQ(bed.Find<TVVideoSurface>("slider")->CurrentSource(), bed.Find<TVBase>("slider_video"));
    }
}

// A member that names an existing object of the wrong class is reported once and the journal does
// without it; the node still loads and runs.
TEST(JournalInterface, AFullPanelStateOfAnotherClassSubscribesNothingAndIsWarnedAbout)
{
    gametest::BehaviourTestBed bed;
    testkit::MemberLines other;
    // The intro look is left out on purpose of the check below: nothing gives the handle a source
    // at the opening, so a source seen later could come only from the handler of the full panel's
    // end. The normal look is named, so that handler would have something to show.
    other.String("m_fullPanelState", "w6_z01_n060.page")
        .String("m_manettePanel", "w6_z01_n060.handle")
        .String("m_manettePanelStateNorm", "w6_z01_n060.handle_normal");
    bed.Load(kJournalNode, JournalNode(other));
    EXPECT_EQ(bed.Warnings(), 1u);
    EXPECT_NE(bed.LogSinceStart().find("m_fullPanelState: \"page\" is no animated texture"), std::string::npos);
    bed.Frames(30);
    // Still no source after as many frames as the videos needed in the test above, so no stop
    // handler was subscribed.
    EXPECT_EQ(bed.Find<TVVideoSurface>("handle")->CurrentSource(), nullptr);
}

// The settings are read straight from a behaviour made out of its lines, with no node loaded.
TEST(Journal, TheSettingsAreStored)
{
    gametest::BehaviourTestBed bed;
    std::unique_ptr<TVAIObject> made = bed.Make(kJournalKey, testkit::MemberLines()
                                                                 .Integer("m_journalWorld", "s32", 6)
                                                                 .Integer("m_journalZone", "s32", 1)
                                                                 .Integer("m_journalNode", "s32", 60)
                                                                 .Integer("m_nbrPicturePages", "s32", 12)
                                                                 .String("m_pictureDirectory", "journal"));
    auto* journal = dynamic_cast<TVAIJournal*>(made.get());
    ASSERT_NE(journal, nullptr);
    EXPECT_EQ(journal->JournalNode(), 60);
    EXPECT_EQ(journal->PicturePageCount(), 12);
    // No line sets this one, so it shows the default of a setting left out.
    EXPECT_EQ(journal->Compression(), 0);
    EXPECT_EQ(journal->PictureDirectory(), "journal");
}

}  // namespace
}  // namespace vt
