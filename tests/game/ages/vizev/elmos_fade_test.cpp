// The geometry fade row on the test bed's injected clock: frames of a
// sixteenth of a second (below the clock's cap), so that the delays fall on
// frames exactly.

#include "game/ages/vizev/elmos_fade.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "render/frame/drawable.h"
#include "tests/game/ages/vizev/vizev_node_case.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt {
namespace {

using gametest::BehaviourTestBed;

constexpr double kFrame = 0.0625;
// Must stay the inverse of kFrame: Delays uses this to count frames and kFrame for the length of
// each.
constexpr int kFramesPerSecond = 16;

using GlowGeometry = gametest::RecordingGlow;

// Keeps the senders instead of a bare number, so a test can count the ends and also check which
// row sent them.
struct FinishedCounter {
    void OnFinished(TElmosFade* row) { senders.push_back(row); }
    std::vector<TElmosFade*> senders;
};

class ElmosFadeTest : public ::testing::Test {
protected:
    // The sound must exist before a row is made, as MakeRow and Plays look it up by this name.
    ElmosFadeTest() { bed.sound.AddSound("glow"); }

    // A row of `length` geometries; the entries listed in `nil` are nil.
    void MakeRow(int length, std::set<int> nil = {}, std::uint32_t delay = 500)
    {
        // Appends to the vector, so a test that makes a second row clears it first. A nil entry
        // keeps its place, so the indices here stay those of the row.
        for (int i = 0; i < length; ++i)
            geometries.push_back(nil.contains(i) ? nullptr : std::make_unique<GlowGeometry>(bed.events));
        std::vector<TVDrawable*> entries;
        for (auto& geometry : geometries)
            entries.push_back(geometry.get());
        row = std::make_unique<TElmosFade>(bed.scene, bed.clock);
        row->SetGeometries(entries);
        row->SetDelay(delay);
        // The duration equals the delay, so the fade of one geometry fills its whole step and ends
        // as the next one begins.
        row->SetDuration(delay);
        row->SetSound(bed.sound.Sound("glow"));
        row->SubscribeFinished<&FinishedCounter::OnFinished>(&finished);
    }

    // Goes by visibility and not by alpha, so a geometry partway through its fade counts as lit.
    // That is why a fade from 1 to 3 shows geometries 0 and 1 from its first moment.
    std::set<int> Lit() const
    {
        std::set<int> lit;
        for (std::size_t i = 0; i < geometries.size(); ++i)
            if (geometries[i] != nullptr && geometries[i]->IsVisible())
                lit.insert(static_cast<int>(i));
        return lit;
    }

    std::size_t Plays() const { return bed.sound.Sound("glow")->Starts(); }
    // Runs whole delays as frames: one of 500 ms is 500 * 16 / 1000 = 8 frames.
    void Delays(int count, std::uint32_t delay = 500)
    {
        bed.Frames(count * static_cast<int>(delay) * kFramesPerSecond / 1000, kFrame);
    }

    // Members are destroyed in reverse order, so the row goes first, while its geometries, the
    // counter and the bed's clock are still alive.
    BehaviourTestBed bed;
    FinishedCounter finished;  // outlives the row it listens to
    std::vector<std::unique_ptr<GlowGeometry>> geometries;
    std::unique_ptr<TElmosFade> row;
};

TEST_F(ElmosFadeTest, SetLevelShowsTheLevelAtOnceAndKeepsTheTarget)
{
    struct Case {
        int level;
        std::set<int> lit;
    };
    // The level is kept as given while the lit geometries are bounded by the row: 127 lights the
    // four there are and is still reported as 127, and -5 lights none.
    const Case cases[] = {{0, {}}, {2, {0, 1}}, {4, {0, 1, 2, 3}}, {-5, {}}, {127, {0, 1, 2, 3}}};
    MakeRow(4);
    // Puts the target at 1, a level that none of the cases sets, so a SetLevel that moved the
    // target would show.
    row->FadeTo(1);
    Delays(1);  // the fade ends at 1
    ASSERT_EQ(row->Target(), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        row->SetLevel(c.level);
        EXPECT_EQ(Lit(), c.lit);
        EXPECT_EQ(row->Level(), c.level);
        EXPECT_EQ(row->Target(), 1);
        for (std::size_t i = 0; i < geometries.size(); ++i)
            EXPECT_EQ(geometries[i]->alpha, c.lit.contains(static_cast<int>(i)) ? 1.0f : 0.0f);
    }
}

// Each fade, step by step: the row lit at once and after each delay, the
// fade's end, and the sound at its start and at every step that goes on.
TEST_F(ElmosFadeTest, FadesMoveOneGeometryPerDelayAndEndOnceAtTheTarget)
{
    struct Case {
        std::string name;
        int length;
        std::set<int> nil;
        int level;
        int target;
        std::vector<std::set<int>> litPerDelay;  // at once, then after each delay
        int endLevel;
    };
    // In the first case geometry 1 begins at once, geometry 2 after one delay, and the second
    // delay ends the fade: three sets, two steps. Going down, a geometry stays in the set until
    // its step is over. A start outside the row counts from the row's end, so 10 to 2 on a row of
    // 4 takes two steps and not eight. A nil entry still costs its delay.
    const Case cases[] = {
        {"up from 1 to 3 on a row of 4", 4, {}, 1, 3, {{0, 1}, {0, 1, 2}, {0, 1, 2}}, 3},
        {"down from 3 to 0 on a row of 4", 4, {}, 3, 0, {{0, 1, 2}, {0, 1}, {0}, {}}, 0},
        {"to the level it shows", 4, {}, 2, 2, {{0, 1}}, 2},
        {"to -1: as to 0", 4, {}, 2, -1, {{0, 1}, {0}, {}}, 0},
        {"to Count + 3: as to Count", 4, {}, 1, 7, {{0, 1}, {0, 1, 2}, {0, 1, 2, 3}, {0, 1, 2, 3}}, 4},
        {"from above the row", 4, {}, 10, 2, {{0, 1, 2, 3}, {0, 1, 2}, {0, 1}}, 2},
        {"from below the row", 3, {}, -4, 1, {{0}, {0}}, 1},
        {"over nil entries", 4, {1}, 0, 3, {{0}, {0}, {0, 2}, {0, 2}}, 3},
        {"on an empty row", 0, {}, 0, 3, {{}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        geometries.clear();
        finished.senders.clear();
        MakeRow(c.length, c.nil);
        row->SetLevel(c.level);
        const std::size_t playsBefore = Plays();
        row->FadeTo(c.target);
        // The first set belongs to the moment of the call, so there is one step fewer than sets.
        // With a single set the fade must end within FadeTo itself and play no sound.
        const std::size_t steps = c.litPerDelay.size() - 1;
        for (std::size_t k = 0; k < c.litPerDelay.size(); ++k) {
            SCOPED_TRACE("after delay " + std::to_string(k));
            if (k > 0)
                Delays(1);
            EXPECT_EQ(Lit(), c.litPerDelay[k]);
            EXPECT_EQ(finished.senders.size(), k == steps ? 1u : 0u);
        }
        EXPECT_EQ(row->Level(), c.endLevel);
        EXPECT_FALSE(row->Running());
        // Played at the start and at each step but the last.
        EXPECT_EQ(Plays() - playsBefore, steps);
        // Idle time after the end, in which a step left on the clock would run and report a second
        // end.
        Delays(4);
        EXPECT_EQ(finished.senders.size(), 1u) << "the fade ended once";
        ASSERT_FALSE(finished.senders.empty());
        EXPECT_EQ(finished.senders.front(), row.get());
        EXPECT_EQ(bed.clock.DelayedCallCount(), 0u);
        // The row is dropped before the next case clears the geometries it was given.
        row.reset();
    }
}

TEST_F(ElmosFadeTest, TheChangingGeometryCrossFadesOverTheDuration)
{
    MakeRow(4);
    row->SetLevel(1);
    row->FadeTo(3);
    // A quarter, a half, three quarters of the way in.
    for (const float expected : {0.25f, 0.5f, 0.75f}) {
        // Two of the eight frames in 500 ms, so the alpha grows by a quarter each time.
        bed.Frames(2, kFrame);
        EXPECT_FLOAT_EQ(geometries[1]->alpha, expected);
    }
    bed.Frames(2, kFrame);  // the step, then geometry 2 begins
    EXPECT_FLOAT_EQ(geometries[2]->alpha, 0.125f);

    row->FadeTo(0);  // mid-fade: the row settles at its level, then goes down
    EXPECT_TRUE(row->Descending());
    EXPECT_FALSE(geometries[2]->IsVisible());
    // The descent starts from level 2, so geometry 1 is the one that fades out; two frames take it
    // from 1 to 0.75.
    bed.Frames(2, kFrame);
    EXPECT_FLOAT_EQ(geometries[1]->alpha, 0.75f);
    // Sixteen more frames cover the two steps from 2 down to 0. The rise that was cut short must
    // not report an end of its own.
    Delays(2);
    EXPECT_EQ(row->Level(), 0);
    EXPECT_EQ(finished.senders.size(), 1u) << "one chain of steps, one end";
}

TEST_F(ElmosFadeTest, AFadeEndsShowingItsLevel)
{
    struct Case {
        int level;
        int target;
    };
    for (const Case c : {Case{3, 1}, Case{1, 3}}) {
        SCOPED_TRACE(std::to_string(c.level) + " to " + std::to_string(c.target));
        geometries.clear();
        MakeRow(4);
        row->SetLevel(c.level);
        row->FadeTo(c.target);
        // Two steps are needed in either direction; the spare delays make sure the row has settled
        // before visibility and alpha are compared exactly.
        Delays(4);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(geometries[static_cast<std::size_t>(i)]->IsVisible(), i < c.target) << i;
            EXPECT_EQ(geometries[static_cast<std::size_t>(i)]->alpha, i < c.target ? 1.0f : 0.0f) << i;
        }
        row.reset();
    }
}

TEST_F(ElmosFadeTest, DelayAndDurationStayWhileAFadeRuns)
{
    MakeRow(4);
    row->FadeTo(2);
    // If this were taken at once, a step would last two frames and the row would be past level 1
    // at the first check below.
    row->SetDelay(125);
    row->SetDuration(125);
    EXPECT_EQ(row->Delay(), 500u);
    EXPECT_EQ(row->Duration(), 500u);
    Delays(1);
    EXPECT_EQ(row->Level(), 1);
    Delays(1);
    EXPECT_EQ(row->Level(), 2);
    // The fade has ended, so the setter works again, and 0 is accepted as a delay.
    row->SetDelay(0);
    EXPECT_EQ(row->Delay(), 0u);
}

TEST_F(ElmosFadeTest, ADelayOfNothingStepsEveryFrame)
{
    MakeRow(3, {}, 0);
    row->FadeTo(3);
    // Even with no delay the steps are spread out, one to a frame, instead of all running inside
    // FadeTo.
    for (int level : {1, 2, 3}) {
        bed.Frame(kFrame);
        EXPECT_EQ(row->Level(), level);
    }
    EXPECT_EQ(finished.senders.size(), 1u);
}

TEST_F(ElmosFadeTest, ARowDestroyedMidFadeRunsNoStep)
{
    MakeRow(4);
    row->FadeTo(4);
    Delays(1);
    // At this point geometry 0 is lit and geometry 1 is fading in. Destroying the row must cancel
    // the next step and leave both as they are.
    const std::set<int> lit = Lit();
    row.reset();
    EXPECT_EQ(bed.clock.DelayedCallCount(), 0u);
    Delays(4);
    EXPECT_EQ(Lit(), lit);
    EXPECT_TRUE(finished.senders.empty());
}

TEST_F(ElmosFadeTest, AGeometryOrSoundThatDiesMidFadeIsSkipped)
{
    MakeRow(4);
    // The same geometry twice: both entries go when it dies.
    std::vector<TVDrawable*> entries = {geometries[0].get(), geometries[1].get(), geometries[1].get(),
                                        geometries[3].get()};
    row->SetGeometries(entries);
    auto sound = std::make_unique<gametest::RecordingSound>(bed.events, bed.sound);
    row->SetSound(sound.get());
    row->FadeTo(4);
    Delays(1);
    // Geometry 1 dies while it is the one fading in, with its second entry still to come.
    geometries[1].reset();
    sound.reset();
    Delays(4);
    // Dead entries become nil in place and the row keeps its length, so the fade still goes
    // through four steps and lights the last geometry.
    EXPECT_EQ(row->Geometry(1), nullptr);
    EXPECT_EQ(row->Geometry(2), nullptr);
    EXPECT_EQ(row->Sound(), nullptr);
    EXPECT_EQ(row->Level(), 4);
    EXPECT_TRUE(geometries[3]->IsVisible());
}

}  // namespace
}  // namespace vt
