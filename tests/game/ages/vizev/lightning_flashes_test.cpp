// The Vizev's lightning: the pauses drawn between flashes, the flash of a
// chosen lightning (its ripple geometry shown, its stages reset and
// scrolled) until its animation texture has scrolled once through, the
// brightness read from the texture's top row, and lightnings that lack what
// they name, or die during a pause or a flash.
#include "game/ages/vizev/lightning_flashes.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <memory>
#include <string>

#include "core/clock/clock.h"
#include "core/object/resource.h"
#include "render/frame/render_state_cache.h"
#include "render/hierarchy/node_drawable.h"
#include "render/material/effect.h"
#include "render/panorama/lightset.h"
#include "render/texture/texture.h"
#include "tests/game/support/behaviour_test_bed.h"
#include "tests/game/support/node_builder.h"
#include "tests/game/support/robustness.h"

namespace vt::gametest {
namespace {

// The location and the name prefix below spell the same node, world 3, zone 04, node 020. Member
// lines are written with the prefix and the bed loads the location, so the two change together.
constexpr TVNodeLocation kSky{3, 4, 20};
constexpr std::string_view kNode = "w3_z04_n020.";
// The bounds put the first pause at r * (4 - 2) + 2 seconds: 2 s for r = 0 and 3 s for r = 0.5.
// The run times in the tests below are chosen around these two results.
constexpr float kIntervalMin = 2.0f;
constexpr float kIntervalMax = 4.0f;
constexpr float kScrollSpeed = 0.5f;  // one scroll through the texture in 2 s
// The two effects scroll different stages, so a speed written to the wrong stage shows up in the
// checks on the materials.
constexpr std::uint32_t kAnimationStage = 1;
constexpr std::uint32_t kGlowStage = 0;

// A geometry whose effects are the test's own: what the flash finds by name.
class EffectGeometry final : public TVNodeDrawable {
public:
    EffectGeometry(TVEventRegistry& events, std::map<std::string, TVEffect*, std::less<>> effects)
        : TVNodeDrawable(events, nullptr), m_effects(std::move(effects))
    {
    }
    TVEffect* FindEffect(std::string_view name) const override
    {
        // The transparent comparator std::less<> lets the map be searched with a string_view
        // without building a string first. An unknown name gives null.
        const auto found = m_effects.find(name);
        return found != m_effects.end() ? found->second : nullptr;
    }

private:
    // Borrowed pointers: the references counted in Materials keep the effects, and this map just
    // finds them.
    std::map<std::string, TVEffect*, std::less<>> m_effects;
};

// Two lightnings' materials, scrolled by the bed's clock as a draw would.
struct Materials {
    explicit Materials(const TVClock& clock)
    {
        context.SetClock(&clock);
        for (auto& lightning : effects)
            for (auto& effect : lightning) {
                effect = MakeResource<TVEffect>(context);
                // Of() relies on this kind: it casts the effect's material to TVMultiStageMaterial
                // and dereferences the result unchecked, so the kind must stay one that yields
                // that class.
                effect->SetMaterialKind(2);
            }
    }
    TVMultiStageMaterial& Of(std::size_t lightning, std::size_t effect) const
    {
        return *dynamic_cast<TVMultiStageMaterial*>(effects[lightning][effect]->Material());
    }
    void Update() const
    {
        for (const auto& lightning : effects)
            for (const auto& effect : lightning)
                effect->Update();
    }

    // The cache and the transforms come before the context because its initializer takes them, and
    // members are initialised in declared order. The effects come last, so they are released
    // before the context they were made with.
    TVRenderStateCache cache;
    TVTransformState transforms;
    TVMaterialContext context{cache, transforms};
    // Per lightning: the animation effect and a glow effect.
    std::array<std::array<TVResourceRef<TVEffect>, 2>, 2> effects;
};

// Tests fill this by position, so the field order matters: {1, kAnimationStage, 0.0f} is lightset
// 1, the usual stage and no scrolling. Fields left out keep the working defaults.
struct Lightning {
    std::int32_t lightSetIndex = 0;
    std::int32_t animationStage = kAnimationStage;
    float speed = kScrollSpeed;
};

// A lightning reaches its geometry in two steps: its m_ripple names ripple_k, and that behaviour's
// m_geometryToRipple names bolt_k.
std::string Geometry(std::size_t k) { return "bolt_" + std::to_string(k); }
std::string Ripple(std::size_t k) { return "ripple_" + std::to_string(k); }

// Writes the behaviour's members as text rows, a list's size ahead of its items. The lightnings
// may be fewer than the two geometries of the node, or none at all.
MemberManifest LightningManifest(std::initializer_list<Lightning> lightnings)
{
    MemberManifest m;
    // The limit is given for numbers that index something and left empty for sizes and plain
    // counts.
    const auto number = [&m](std::string name, std::int64_t value, std::optional<std::int64_t> limit = std::nullopt) {
        m.push_back({std::move(name), "s32", std::to_string(value), limit});
    };
    // std::to_string writes six decimals, which is exact for the values used here: 0.125 becomes
    // "0.125000".
    const auto real = [&m](std::string name, float value) { m.push_back({std::move(name), "f32", std::to_string(value)}); };
    const auto text = [&m](std::string name, std::string value) { m.push_back({std::move(name), "string", std::move(value)}); };
    number("light_sets.size", 2);
    for (std::size_t i = 0; i < 2; ++i)
        text("light_sets.item[" + std::to_string(i) + "].m_lightSet", std::string(kNode) + "light_" + std::to_string(i));
    real("m_intervalMin", kIntervalMin);
    real("m_intervalMax", kIntervalMax);
    number("m_nbrLightningAnimInTexture", 2);
    number("m_nbrPixelsPerAnimation", 64);
    number("lightnings.size", static_cast<std::int64_t>(lightnings.size()));
    std::size_t k = 0;
    for (const Lightning& lightning : lightnings) {
        const std::string item = "lightnings.item[" + std::to_string(k) + "].";
        number(item + "m_lightSetIndex", lightning.lightSetIndex, 2);
        text(item + "m_ripple", std::string(kNode) + Ripple(k));
        text(item + "m_animationShaderName", "anim");
        // This stage, whose progress ends the flash, varies per lightning, while the scroll
        // elements below keep valid stages. A row with a bad animation stage therefore tests that
        // one member alone.
        number(item + "m_animationTextureStage", lightning.animationStage, 2);
        number(item + "scroll_elements.size", 2);
        const std::string scroll = item + "scroll_elements.item[";
        text(scroll + "0].m_shaderName", "anim");
        number(scroll + "0].m_stage", kAnimationStage, 2);
        real(scroll + "0].m_scrollSpeedU", lightning.speed);
        real(scroll + "0].m_scrollSpeedV", 0.0f);
        text(scroll + "1].m_shaderName", "glow");
        number(scroll + "1].m_stage", kGlowStage, 2);
        real(scroll + "1].m_scrollSpeedU", 0.25f);
        real(scroll + "1].m_scrollSpeedV", 0.125f);
        ++k;
    }
    return m;
}

testkit::MemberLines LightningLines(std::initializer_list<Lightning> lightnings)
{
    return LinesOf(LightningManifest(lightnings));
}

// The node's objects: two lightsets and both lightnings' geometries.
void SkyObjects(const Materials& materials, NodeBuilder& b)
{
    b.Lightset("light_0");
    b.Lightset("light_1");
    // The lambda holds the materials by reference, so they must still exist when the node is
    // built, and k by value, since the loop has moved on by then.
    for (std::size_t k = 0; k < 2; ++k)
        b.Object(Geometry(k), [&materials, k](TVEventRegistry& events) {
             // The keys are the shader names that the manifest's scroll elements and animation
             // use, "anim" and "glow".
             auto geometry = std::make_unique<EffectGeometry>(
                 events, std::map<std::string, TVEffect*, std::less<>>{{"anim", materials.effects[k][0].Get()},
                                                                       {"glow", materials.effects[k][1].Get()}});
             // As the sky's files leave it between flashes.
             geometry->SetVisible(false);
             return geometry;
         });
}

// The sky with both lightnings' ripples and the lightning behaviour when
// lines are given.
NodeRecipe Sky(const Materials& materials, std::optional<testkit::MemberLines> lightning)
{
    NodeRecipe recipe;
    recipe.Objects([&materials](NodeBuilder& b) { SkyObjects(materials, b); });
    for (std::size_t k = 0; k < 2; ++k)
        recipe.Behaviour("airipple", testkit::MemberLines().String("m_geometryToRipple", std::string(kNode) + Geometry(k)),
                         Ripple(k));
    // Without lines the node has its ripples but no lightning, which lets a test make the
    // behaviour itself and destroy it when it chooses.
    if (lightning)
        recipe.Behaviour(std::string(w3_lightning::kKey), *lightning);
    return recipe;
}

// The usual order is Load, then ScriptNextDraw for the lightning to be chosen, then Run past the
// pause. Tests that need a fresh bed per case make their own instead.
class LightningFlashes : public testing::Test {
protected:
    // The first pause: r (max - min) + min.
    void Load(testkit::MemberLines lines, double r = 0.5)
    {
        // Scripted ahead of the load, because the first pause is already drawn when the behaviour
        // starts.
        bed.ScriptNextFloat(r);
        bed.Load(kSky, Sky(materials, std::move(lines)));
    }
    // Frames of the program's largest step, the draw's scroll first.
    void Run(double seconds)
    {
        // The time is rounded up to whole steps. The small tolerance keeps rounding errors in the
        // summed steps from adding one frame too many.
        for (double t = 0; t < seconds - 1e-9; t += TVClock::kMaxStep) {
            // The scroll goes first, so that the behaviour finds an already moved texture matrix
            // in the frame that follows.
            materials.Update();
            bed.Frame(TVClock::kMaxStep);
        }
    }
    w3_lightning* Behaviour() const { return bed.Find<w3_lightning>(w3_lightning::kKey); }
    TVNodeDrawable* GeometryOf(std::size_t k) const { return bed.Find<TVNodeDrawable>(Geometry(k)); }
    const gfx::ColorValue& FactorOf(std::size_t i) const
    {
        return bed.Find<TVLightset>("light_" + std::to_string(i))->ColorFactor();
    }

    // The bed is declared before the materials because their initializer takes its clock.
    BehaviourTestBed bed;
    Materials materials{bed.clock};
};

TEST(LightningRules, ProgressIsTheScrolledUOfTheStageNeverBelowZero)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Negative and NaN offsets count as no progress, but 1 must come through unchanged, since
    // reaching it is what ends a flash.
    for (const auto& [offset, expected] : {std::pair{0.0f, 0.0f}, {0.25f, 0.25f}, {1.0f, 1.0f}, {-0.5f, 0.0f}, {nan, 0.0f}}) {
        Matrix m = kIdentityMatrix;
        // Row 3, column 0 holds the U translation, the one entry the progress is read from.
        m.m[3][0] = offset;
        EXPECT_FLOAT_EQ(w3_lightning::Progress(m), expected) << offset;
    }
}

TEST(LightningRules, BrightnessIsTheFirstByteOfTheRowsPixelAtTheProgress)
{
    // A ramp of four 4-byte pixels whose first bytes are 0, 85, 170 and 255.
    const std::array<std::byte, 16> ramp = {std::byte{0},   std::byte{9}, std::byte{9}, std::byte{9},
                                            std::byte{85},  std::byte{9}, std::byte{9}, std::byte{9},
                                            std::byte{170}, std::byte{9}, std::byte{9}, std::byte{9},
                                            std::byte{255}, std::byte{9}, std::byte{9}, std::byte{9}};
    // The row is 4 pixels of 4 bytes, hence the pitch of 16. The other bytes of a pixel are 9, so
    // reading the wrong channel would give 9 / 255.
    TVTextureInfo row;
    row.width = 4;
    row.height = 1;
    row.bytesPerPixel = 4;
    row.pitch = 16;
    row.bits = ramp.data();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The pixel is q times the width, rounded: 0.2 * 4 = 0.8 gives pixel 1 and 85, where
    // truncation would give pixel 0. 0.7 * 4 = 2.8 gives pixel 3 and 255. 0.999 * 4 = 3.996 rounds
    // to 4, past the row, and has to be held at pixel 3.
    for (const auto& [q, expected] : {std::pair{0.0f, 0.0f}, {0.2f, 85.0f}, {0.3f, 85.0f}, {0.5f, 170.0f},
                                      {0.7f, 255.0f}, {0.999f, 255.0f}, {nan, 0.0f}})
        EXPECT_FLOAT_EQ(*w3_lightning::Brightness(row, q), expected / 255.0f) << q;

    // One pixel: round(0.999) would be the pixel past it.
    row.width = 1;
    EXPECT_FLOAT_EQ(*w3_lightning::Brightness(row, 0.999f), 0.0f);
    // A row without pixels, or without bits, gives no value at all, which a caller can tell apart
    // from the brightness 0 of a dark pixel.
    row.width = 0;
    EXPECT_FALSE(w3_lightning::Brightness(row, 0.5f));
    row.width = 4;
    row.bits = nullptr;
    EXPECT_FALSE(w3_lightning::Brightness(row, 0.5f));
}

TEST(LightningRules, ThePauseLiesBetweenTheBoundsAndNeverBelowZero)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Row {
        float min, max;
        double r;
        double expected;
    };
    // With r = 0.999 the result is 0.999 * 2 + 2 = 3.998. Equal bounds give 3 whatever r is, and
    // bounds of -5 and -1 would give -3, which is raised to 0, as is a NaN bound.
    for (const Row row : {Row{2, 4, 0.0, 2.0}, Row{2, 4, 0.5, 3.0}, Row{2, 4, 0.999, 3.998}, Row{3, 3, 0.7, 3.0},
                          Row{-5, -1, 0.5, 0.0}, Row{nan, 4, 0.5, 0.0}})
        EXPECT_NEAR(w3_lightning::Pause(row.min, row.max, row.r), row.expected, 1e-5) << row.min << " " << row.r;
}

TEST_F(LightningFlashes, TheLightsetsStartDarkAndTheFirstFlashComesAfterTheDrawnPause)
{
    Load(LightningLines({{1}, {0}}), 0.5);
    // Dark means black with alpha left at 1, for both lightsets, whichever lightning comes first.
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(FactorOf(i).r, 0.0f);
        EXPECT_EQ(FactorOf(i).g, 0.0f);
        EXPECT_EQ(FactorOf(i).b, 0.0f);
        EXPECT_EQ(FactorOf(i).a, 1.0f);
    }
    ASSERT_NE(Behaviour(), nullptr);
    EXPECT_EQ(Behaviour()->LightningCount(), 2u);
    // The choice is made out of 2 when the pause ends, so it can still be scripted after the load.
    // The runs of 2.9 s and then 0.2 s lie on either side of the 3 s pause.
    bed.ScriptNextDraw(2, 1);
    Run(2.9);
    EXPECT_FALSE(Behaviour()->Flashing());
    EXPECT_FALSE(GeometryOf(1)->IsVisible());
    Run(0.2);
    EXPECT_EQ(Behaviour()->Flashing(), std::optional<std::size_t>(1));
    EXPECT_TRUE(GeometryOf(1)->IsVisible());
    EXPECT_EQ(bed.Warnings(), 0u) << bed.LogSinceStart();
}

TEST_F(LightningFlashes, AFlashScrollsItsStagesUntilTheAnimationHasRunThroughOnceThenAllIsUndone)
{
    // With r = 0 the pause is the minimum of 2 s, so a run of 2.05 s ends just inside the flash.
    Load(LightningLines({{1}, {0}}), 0.0);
    bed.ScriptNextDraw(2, 0);
    Run(2.05);
    ASSERT_EQ(Behaviour()->Flashing(), std::optional<std::size_t>(0));
    const TVMultiStageMaterial& animation = materials.Of(0, 0);
    const TVMultiStageMaterial& glow = materials.Of(0, 1);
    EXPECT_FLOAT_EQ(animation.Stage(kAnimationStage)->transform.speedU, kScrollSpeed);
    EXPECT_FLOAT_EQ(glow.Stage(kGlowStage)->transform.speedU, 0.25f);
    EXPECT_FLOAT_EQ(glow.Stage(kGlowStage)->transform.speedV, 0.125f);
    EXPECT_FALSE(GeometryOf(1)->IsVisible());

    // Half-way the flash runs on; without a device the texture gives no row
    // and the lightset keeps its colour.
    Run(1.0);
    EXPECT_TRUE(Behaviour()->Flashing());
    // Lightning 0 names lightset 1, so that is the one this flash would colour.
    EXPECT_EQ(FactorOf(1).r, 0.0f);

    // The frame whose progress reaches 1 ends the flash: the stages are
    // back at rest and a new pause follows.
    for (int i = 0; i < 20 && Behaviour()->Flashing(); ++i)
        Run(TVClock::kMaxStep);
    // The loop above gives up after 20 steps, so a flash that runs on fails here instead of
    // hanging the test.
    EXPECT_FALSE(Behaviour()->Flashing());
    EXPECT_FALSE(GeometryOf(0)->IsVisible());
    // The matrices must go back to identity as well as the speeds: a leftover offset of 1 would
    // end this lightning's next flash as soon as it began.
    EXPECT_EQ(animation.GetTextureMatrix(kAnimationStage), kIdentityMatrix);
    EXPECT_EQ(glow.GetTextureMatrix(kGlowStage), kIdentityMatrix);
    // No call is pending during a flash, so the one counted here is the next pause.
    EXPECT_EQ(bed.clock.DelayedCallCount(), 1u);
    EXPECT_EQ(bed.Warnings(), 0u) << bed.LogSinceStart();
}

TEST_F(LightningFlashes, AFlashEndsAtProgressOneWithoutReadingFurther)
{
    // At speed 0 the texture stays where it is, which leaves the progress to the matrix set by
    // hand below.
    Load(LightningLines({{1, kAnimationStage, 0.0f}}), 0.0);
    Run(2.05);
    ASSERT_TRUE(Behaviour()->Flashing());
    Matrix atEnd = kIdentityMatrix;
    atEnd.m[3][0] = 1.0f;
    materials.Of(0, 0).SetTextureMatrix(kAnimationStage, atEnd);
    // The bed is stepped directly rather than through Run, whose material update could overwrite
    // the matrix just set.
    bed.Frame(TVClock::kMaxStep);
    EXPECT_FALSE(Behaviour()->Flashing());
}

TEST_F(LightningFlashes, AnAnimationThatDoesNotScrollNeverEnds)
{
    Load(LightningLines({{1, kAnimationStage, 0.0f}}), 0.0);
    // The flash starts at 2 s and its progress stays 0, so it is still on 28 s later; there is no
    // time limit besides the scroll.
    Run(30.0);
    EXPECT_TRUE(Behaviour()->Flashing());
    EXPECT_TRUE(GeometryOf(0)->IsVisible());
}

TEST_F(LightningFlashes, WhatALightningLacksIsLeftOut)
{
    struct Row {
        std::string name;
        Lightning lightning;
        bool endsAtOnce;
    };
    // Indices -1 and 2 lie just outside the lists of two. Without a lightset the flash still runs,
    // merely lighting nothing; without its animation stage there is no progress to wait for, so it
    // ends in the frame it starts.
    for (const Row& row : {Row{"lightset -1", {-1}, false}, Row{"lightset past the list", {2}, false},
                           Row{"animation stage past the material", {0, 2}, true},
                           Row{"animation stage -1", {0, -1}, true}}) {
        SCOPED_TRACE(row.name);
        BehaviourTestBed own;
        Materials ownMaterials{own.clock};
        own.ScriptNextFloat(0.0);
        own.Load(kSky, Sky(ownMaterials, LightningLines({row.lightning})));
        for (int i = 0; i < 21; ++i) {
            ownMaterials.Update();
            own.Frame(TVClock::kMaxStep);
        }
        auto* lightning = own.Find<w3_lightning>(w3_lightning::kKey);
        EXPECT_GT(own.Warnings(), 0u);
        EXPECT_EQ(lightning->Flashing().has_value(), !row.endsAtOnce);
        EXPECT_EQ(own.Find<TVNodeDrawable>(Geometry(0))->IsVisible(), !row.endsAtOnce);
        // One pending call means that the next pause has been scheduled; none means that the flash
        // is still on.
        EXPECT_EQ(own.clock.DelayedCallCount(), row.endsAtOnce ? 1u : 0u);
    }
}

TEST_F(LightningFlashes, WithoutLightningsNothingIsScheduled)
{
    Load(LightningLines({}));
    EXPECT_EQ(bed.clock.DelayedCallCount(), 0u);
    EXPECT_GT(bed.Warnings(), 0u);
    // Nothing is checked after this run: it shows that frames pass without a lightning to choose.
    Run(10.0);
}

TEST_F(LightningFlashes, ALightningThatDiesTakesOnlyItsOwnCallsAlong)
{
    for (bool midFlash : {false, true}) {
        SCOPED_TRACE(midFlash ? "mid-flash" : "mid-pause");
        BehaviourTestBed own;
        Materials ownMaterials{own.clock};
        own.Load(kSky, Sky(ownMaterials, std::nullopt));
        own.ScriptNextFloat(0.0);
        // Made outside the node, so that the test owns the behaviour and decides when it dies.
        std::unique_ptr<TVAIObject> lightning = own.Make(w3_lightning::kKey, LightningLines({{1}, {0}}));
        int othersRan = 0;
        // A call that is not the lightning's: clearing the whole clock on destruction would lose
        // it.
        own.clock.AddDelayedCall(5.0, &othersRan, [&othersRan] { ++othersRan; });
        if (midFlash) {
            // The materials are not updated here, so the progress stays 0 and the flash cannot end
            // before the reset.
            for (int i = 0; i < 21; ++i)
                own.Frame(TVClock::kMaxStep);
            ASSERT_TRUE(dynamic_cast<w3_lightning&>(*lightning).Flashing());
        }
        lightning.reset();
        // In mid-pause two calls were pending and the lightning's own has gone; in mid-flash this
        // one was the sole call. A pause left behind would later run on a destroyed object.
        EXPECT_EQ(own.clock.DelayedCallCount(), 1u);
        for (int i = 0; i < 60; ++i)
            own.Frame(TVClock::kMaxStep);
        EXPECT_EQ(othersRan, 1);
    }
}

// The table's nodes hold the geometries and lightsets but no ripples: every
// flash runs without a geometry.
TEST_F(LightningFlashes, BadDataLeavesDefinedFallbacks)
{
    BehaviourCase base;
    base.key = std::string(w3_lightning::kKey);
    base.node = kSky;
    base.members = LightningManifest({{1}, {0}});
    base.objects = [this](NodeBuilder& b) { SkyObjects(materials, b); };
    ExpectManifestBindsQuietly(base);
    RunRobustnessTable(base, RobustnessTable(base), [](BehaviourTestBed& own, const RobustnessCase&) {
        // 50 steps outlast even the longest pause of 4 s, given that 21 steps cover 2 s in the
        // tests above, so a case gets as far as a flash.
        for (int i = 0; i < 50; ++i)
            own.Frame(TVClock::kMaxStep);
    });
}

}  // namespace
}  // namespace vt::gametest
