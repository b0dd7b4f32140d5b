// The dream world's two staged scenes in their nodes: after the node loads
// and its first frame runs, nothing of either scene shows, its interpolators
// stand still and its animations wait at their start; the characters' cores
// run hidden; neither set-up runs a second time.
#include "game/ages/vudurir/dream_world_scenes.h"

#include <gtest/gtest.h>

#include "core/animation/interpolator_object.h"
#include "core/hierarchy/hierarchy_clip.h"
#include "render/frame/drawable.h"
#include "render/hierarchy/hierarchy_root.h"
#include "render/particles/particle_desc.h"
#include "render/particles/particle_modifiers.h"
#include "render/particles/particle_system.h"
#include "render/widget/widget_quad.h"
#include "tests/game/ages/vudurir/dream_world_case.h"
#include "tests/game/ages/vudurir/vudurir_node_case.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt::gametest {
namespace {

using namespace vudurir;

constexpr std::string_view kSceneKeys[] = {w4_dreamworld::kKey, w4_dreamworld_final_part_a::kKey};

// A missing object and one of another type both come back as null and fail with the member's name.
// The check does not end the test, so a caller that dereferences the result directly relies on the
// case having built that member with that type.
template <typename T>
T* Named(BehaviourTestBed& bed, std::string_view member)
{
    auto* object = dynamic_cast<T*>(DreamObject(bed, member));
    EXPECT_NE(object, nullptr) << member;
    return object;
}

// Everything the scene names stands hidden and still.
void ExpectStaged(BehaviourTestBed& bed, std::string_view key)
{
    // These kinds share one loop because each can be cast to TVDrawable and has its own visible
    // flag. Clips are left out, as they draw nothing.
    for (DreamKind kind : {DreamKind::Drawable, DreamKind::Particles, DreamKind::Animation, DreamKind::Hotspot,
                           DreamKind::Overlay})
        for (const std::string& member : DreamMembersOf(key, kind)) {
            auto* drawable = Named<TVDrawable>(bed, member);
            // The null test comes first and cuts the expression short, so a wrong member is
            // reported without being dereferenced.
            EXPECT_TRUE(drawable != nullptr && !drawable->IsVisible()) << member << " shows";
        }
    // For these members the scene node is what gets hidden, so the check looks at the node's
    // render task and not at the drawable's own flag.
    for (const std::string& member : DreamMembersOf(key, DreamKind::NodeOnly))
        EXPECT_FALSE(NodeShown(bed, member)) << member << "'s node shows";
    for (const std::string& member : DreamMembersOf(key, DreamKind::Interpolator)) {
        auto* interpolator = Named<TVInterpolatorObject>(bed, member);
        EXPECT_TRUE(interpolator != nullptr && !interpolator->IsPlaying()) << member << " plays";
    }
}

TEST(DreamScenes, BeforeTheFirstFrameTheDreamWorldStandsAsLoadedAndAfterItNothingShows)
{
    const BehaviourCase c = DreamSceneCase(w4_dreamworld::kKey);
    auto bed = LoadedCase(c);
    // Proves that the member shows and the interpolator plays after loading. Without this
    // baseline, the staged checks could pass on objects that never showed or played.
    EXPECT_TRUE(Named<TVDrawable>(*bed, "m_background")->IsVisible());
    EXPECT_TRUE(Named<TVInterpolatorObject>(*bed, "m_interpolatorMemory01")->IsPlaying());
    bed->Frame();
    ExpectStaged(*bed, w4_dreamworld::kKey);
    // Shown() is read through TVBase and is a separate matter from IsVisible(): the staging hides
    // both travellers' drawables but disables just this one, which the next check confirms.
    EXPECT_FALSE(Named<TVBase>(*bed, "m_traveller_blue_geo")->Shown()) << "the blue traveller stays enabled";
    EXPECT_TRUE(Named<TVBase>(*bed, "m_traveller_qtips")->Shown()) << "only the blue traveller is disabled";
    // The guide's sparks are halted; the travellers' systems only hidden.
    EXPECT_FALSE(Named<TVParticleSystem>(*bed, "m_lightGuideSparks01")->Started());
}

TEST(DreamScenes, TheFinalConfrontationHidesEverythingRewindsItsAnimationsAndLeavesBothCoresRunning)
{
    const BehaviourCase c = DreamSceneCase(w4_dreamworld_final_part_a::kKey);
    auto bed = LoadedCase(c);
    bed->Frame();
    ExpectStaged(*bed, w4_dreamworld_final_part_a::kKey);
    // Being hidden is not enough for the flash: its opacity must also be 0, so that making it
    // visible does not at once cover the view.
    EXPECT_FLOAT_EQ(Named<TVQuadWidget>(*bed, "m_whiteFlashOverlay")->Opacity(), 0.0f);
    // ExpectStaged has already found both cores hidden. Here they must be running all the same,
    // with their orbit set to 15 to 16.
    for (std::string_view core : {"m_revavo_viduzi_core", "m_viduzi_core"}) {
        SCOPED_TRACE(core);
        auto* system = Named<TVParticleSystem>(*bed, core);
        ASSERT_NE(system, nullptr);
        EXPECT_TRUE(system->Started());
        // Checked first because the next two lines read through the description.
        ASSERT_NE(system->Description(), nullptr);
        EXPECT_FLOAT_EQ(system->Desc().Orbital().Settings().first, 15.0f);
        EXPECT_FLOAT_EQ(system->Desc().Orbital().Settings().second, 16.0f);
    }
    // The appear clip has to play once and stop, while the loiter clip repeats, so the two flags
    // must differ.
    EXPECT_TRUE(Named<TVAnimClip>(*bed, "m_revavo_clip_loiter")->IsLooping());
    EXPECT_FALSE(Named<TVAnimClip>(*bed, "m_revavo_clip_appear")->IsLooping());
    // Each animation is paired with the clip it has to be waiting in, at time 0.
    const std::pair<std::string_view, std::string_view> rewound[] = {
        {"m_revavo_anim", "m_revavo_clip_appear"},
        {"m_viduzi_anim", "m_viduzi_clip_die"},
        {"m_blackHoleGood", "m_blackHoleGood_clip"},
    };
    for (const auto& [animation, clip] : rewound) {
        SCOPED_TRACE(animation);
        auto* root = Named<TVRootNode>(*bed, animation);
        ASSERT_NE(root, nullptr);
        EXPECT_FALSE(root->IsPlaying());
        // Fatal, because the next line takes the count minus one as an index, which would be out
        // of range for an empty mixer.
        ASSERT_GT(root->Mixer().PlayerCount(), 0u);
        const TVClipPlayer* player = root->Mixer().Player(root->Mixer().PlayerCount() - 1);
        EXPECT_EQ(player->Clip(), Named<TVAnimClip>(*bed, clip));
        EXPECT_FLOAT_EQ(player->Time(), 0.0f);
    }
}

TEST(DreamScenes, NeitherSetUpRunsASecondTimeInTheSameStay)
{
    // One member per scene that the staging hides, so showing it again reveals a second run.
    const std::pair<std::string_view, std::string_view> shownByAScript[] = {
        {w4_dreamworld::kKey, "m_background"},
        {w4_dreamworld_final_part_a::kKey, "m_revavo_viduzi_core"},
    };
    for (const auto& [key, member] : shownByAScript) {
        SCOPED_TRACE(key);
        auto bed = LoadedCase(DreamSceneCase(key));
        bed->Frame();
        // Stands for a script showing the member after the set-up. If the set-up ran again in one
        // of the next three frames, it would hide the member and the last check would fail.
        Named<TVDrawable>(*bed, member)->SetVisible(true);
        bed->Frames(3);
        EXPECT_TRUE(Named<TVDrawable>(*bed, member)->IsVisible());
    }
}

TEST(DreamScenes, ANodeLoadedAgainIsStagedAgain)
{
    for (std::string_view key : kSceneKeys) {
        SCOPED_TRACE(key);
        auto bed = LoadedCase(DreamSceneCase(key));
        bed->Frame();
        // Running once holds for one stay only. The reload must allow the set-up again, and since
        // it works on the first frame, another frame is needed before checking.
        bed->Reload();
        bed->Frame();
        ExpectStaged(*bed, key);
    }
}

TEST(DreamScenes, TheFullManifestsBindQuietly)
{
    for (std::string_view key : kSceneKeys) {
        SCOPED_TRACE(key);
        ExpectManifestBindsQuietly(DreamSceneCase(key));
    }
}

TEST(DreamScenes, EveryRobustnessCaseEndsWithTheSceneStagedOrLeftOut)
{
    for (std::string_view key : kSceneKeys) {
        SCOPED_TRACE(key);
        const BehaviourCase base = DreamSceneCase(key);
        RunRobustnessTable(base, RobustnessTable(base), [&](BehaviourTestBed& bed, const RobustnessCase& robustness) {
            // Only in these two cases do the lines no longer reach the background, so it can be
            // expected to stay visible. For the other cases, getting through the run is the whole
            // test.
            if (robustness.name != "members naming nothing" && robustness.name != "no lines")
                return;
            // What the lines no longer name stays as the node made it.
            EXPECT_TRUE(Named<TVDrawable>(bed, "m_background")->IsVisible()) << robustness.name;
        });
    }
}

}  // namespace
}  // namespace vt::gametest
