// The geometry colour controllers: activation plays state 0 of each list
// that has states, and the interpolators' values reach the alpha operation
// of each variant, the diffuse and the emitted colour.

#include "game/interface/geometry_color_controllers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/particles/particle_renderers.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt {
namespace {

using gametest::BehaviourTestBed;
using gametest::NodeBuilder;
using gametest::NodeRecipe;

// Feeds known interpolator values through each geometry colour controller and compares the calls
// that arrive at a recording drawable. Lines writes the three state lists, Objects supplies the
// interpolators and targets, and Loaded joins both in one bed. The three values differ, so a value
// sent to the wrong operation shows up in the recorded text. The sprite variant is checked on a
// particle renderer instead, as it drives an opacity and no drawable.
constexpr TVNodeLocation kNode{1, 1, 10};
const std::string kPrefix = "w1_z01_n010.";

// What reaches the drawable, by operation.
class RecordingDrawable final : public TVDrawable {
public:
    explicit RecordingDrawable(TVEventRegistry& events) : TVDrawable(events, {}) {}
    void SetAlpha(float value) override { calls.push_back("alpha " + Number(value)); }
    // Leaves no entry, so a blend mode set by a variant does not disturb the exact call lists the
    // tests compare.
    void SetBlendMode(std::uint32_t, std::uint32_t) override {}
    void SetBlendAlpha(float value) override { calls.push_back("blend alpha " + Number(value)); }
    void SetVertexDiffuseAlpha(float value) override { calls.push_back("vertex alpha " + Number(value)); }
    // Red stands for the whole colour here; the other two components are not recorded.
    void SetColor(float r, float, float) override { calls.push_back("colour " + Number(r)); }
    void SetEmittedBlendColor(float r, float, float) override { calls.push_back("emitted " + Number(r)); }
    std::vector<std::string> calls;

protected:
    void DrawVisible() override {}

private:
    // Rounds to whole hundredths, so that 0.25 reads "25" and the texts compare without float
    // noise. Adding 0.5 before the cut rounds properly for values from 0 up, which is all these
    // tests use.
    static std::string Number(float value) { return std::to_string(static_cast<int>(value * 100 + 0.5f)); }
};

// Interpolators "i0" .. "i2" held at 0.25, 0.5 and 0.75, the drawable
// "geometry" and a particle system "smoke" with its tiling renderer.
void Objects(NodeBuilder& b, TVScene& scene, TVEventRegistry& events)
{
    // Start and end are equal, so the value does not depend on how many frames have run.
    b.Interpolator("i0", 0.25f, 0.25f, 1000);
    b.Interpolator("i1", 0.5f, 0.5f, 1000);
    b.Interpolator("i2", 0.75f, 0.75f, 1000);
    // Built by hand because the builder has no recording class. The name is set first, as the
    // pointer is empty once the scene has taken ownership.
    auto drawable = std::make_unique<RecordingDrawable>(events);
    drawable->SetName("geometry");
    scene.AddObject(std::move(drawable), TVSceneList::Node);
    b.ParticleSystem("smoke");
}

// Each argument lists the interpolators of one kind, in state order. An empty list still writes
// its count, as 0, so the controller is told that there are no states.
testkit::MemberLines Lines(std::string_view geometry, const std::vector<const char*>& alpha,
                           const std::vector<const char*>& diffuse, const std::vector<const char*>& emitted)
{
    testkit::MemberLines lines;
    lines.String("m_geometry", kPrefix + std::string(geometry));
    // For {"i1", "i2"} as diffuse list this writes a count of 2 and the elements [0] and [1] with
    // the prefixed names. The count comes from the vector, so it cannot disagree with the
    // elements.
    const auto list = [&lines](const char* count, const char* state, const std::vector<const char*>& names) {
        lines.Integer(count, "u32", static_cast<std::int64_t>(names.size()));
        for (std::size_t i = 0; i < names.size(); ++i)
            lines.String(TVAIObject::ElementName(state, {i}), kPrefix + names[i]);
    };
    list("numAlphaInterpolatorState", "alphaInterpolatorState", alpha);
    list("numDiffuseColorInterpolatorState", "diffuseColorInterpolatorState", diffuse);
    list("numEmittedColorInterpolatorState", "emittedColorInterpolatorState", emitted);
    return lines;
}

// The two accessors dereference what Find returns, so call them after a Load whose objects include
// the drawable and whose key makes a controller.
struct Loaded {
    BehaviourTestBed bed;
    void Load(std::string_view key, const testkit::MemberLines& lines)
    {
        bed.Load(kNode, NodeRecipe()
                            .Objects([this](NodeBuilder& b) { Objects(b, bed.scene, bed.events); })
                            .Behaviour(std::string(key), lines, "controller"));
    }
    RecordingDrawable& Drawable() { return *bed.Find<RecordingDrawable>("geometry"); }
    aigeometrycolorcontroller& Controller() { return *bed.Find<aigeometrycolorcontroller>("controller"); }
};

// A list without states reports -1, while the diffuse list stands at 0. Of its two interpolators
// just the first plays, and the single recorded call shows that the empty lists send nothing.
TEST(GeometryColorControllers, OnlyTheListsWithStatesPlayTheirFirstState)
{
    Loaded loaded;
    loaded.Load(kGeometryColorControllerKey, Lines("geometry", {}, {"i1", "i2"}, {}));
    EXPECT_EQ(loaded.Controller().AlphaState(), -1);
    EXPECT_EQ(loaded.Controller().DiffuseState(), 0);
    EXPECT_EQ(loaded.Controller().EmittedState(), -1);
    EXPECT_TRUE(loaded.bed.Find<TVInterpolatorObject>("i1")->IsPlaying());
    EXPECT_FALSE(loaded.bed.Find<TVInterpolatorObject>("i2")->IsPlaying());
    loaded.bed.Frame();
    EXPECT_EQ(loaded.Drawable().calls, std::vector<std::string>{"colour 50"});
}

// The list is compared whole, from the drawable's creation on: one frame gives exactly three
// calls, alpha first, then diffuse, then emitted, and loading adds none of its own. The colour
// calls are the same in all three variants.
TEST(GeometryColorControllers, EachVariantRoutesTheAlphaToItsOwnOperation)
{
    struct Case {
        std::string_view key;
        const char* alphaCall;
    };
    const Case cases[] = {
        {kGeometryColorControllerKey, "alpha 25"},
        {kGeometryColorControllerModulateVertexAlphaKey, "blend alpha 25"},
        {kGeometryColorControllerVertexAlphaKey, "vertex alpha 25"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Loaded loaded;
        loaded.Load(c.key, Lines("geometry", {"i0"}, {"i1"}, {"i2"}));
        loaded.bed.Frame();
        EXPECT_EQ(loaded.Drawable().calls, (std::vector<std::string>{c.alphaCall, "colour 50", "emitted 75"}));
    }
}

// The diffuse interpolator still plays, although its value has nowhere to go on this target:
// starting the states does not depend on the variant's outputs.
TEST(GeometryColorControllers, TheSpriteVariantDrivesTheTilingRenderersOpacityAlone)
{
    Loaded loaded;
    loaded.Load(kGeometryColorControllerPsSpriteKey, Lines("smoke.renderer", {"i0"}, {"i1"}, {"i2"}));
    loaded.bed.Frame();
    auto* renderer = loaded.bed.Find<TVTilingRenderer>("smoke.renderer");
    ASSERT_NE(renderer, nullptr);
    EXPECT_FLOAT_EQ(renderer->Opacity(), 0.25f);
    EXPECT_TRUE(loaded.bed.Find<TVInterpolatorObject>("i1")->IsPlaying());
}

// The interpolators exist and would bind, so their standing still is due to the missing geometry.
// No frame is needed, as states start on activation.
TEST(GeometryColorControllers, WithoutAGeometryNothingStarts)
{
    Loaded loaded;
    loaded.Load(kGeometryColorControllerKey, Lines("nothing", {"i0"}, {"i1"}, {"i2"}));
    for (const char* name : {"i0", "i1", "i2"})
        EXPECT_FALSE(loaded.bed.Find<TVInterpolatorObject>(name)->IsPlaying());
}

}  // namespace
}  // namespace vt
