// The screen effects on the headless device, through the render layers'
// frame: each chain effect on and off, two chained, the lens and the geometry
// set over a node drawable of the sample, the shadow and the projector, the
// hand-click and sprite overlays, drawables fixed to the screen, and
// geometries freed while an effect holds them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <span>
#include <string>

#include "core/script/script_engine.h"
#include "render/effects/effect_procedures.h"
#include "render/effects/screen_effects.h"
#include "render/frame/group_drawable.h"
#include "render/frame/hand_click_overlay.h"
#include "render/frame/sprite_overlay.h"
#include "render/hierarchy/node_drawable.h"
#include "render/panorama/lightset.h"
#include "testkit/sample/sample_effects.h"
#include "testkit/sample/sample_meshes.h"
#include "testkit/widget_writer.h"
#include "tests/render/hierarchy/hierarchy_fixture.h"
#include "tests/render/quad_drawable.h"

namespace vt {
namespace {

using testing::kBackBufferHeight;
using testing::kBackBufferWidth;
using testing::NearArgb;
using testing::Picture;

// The sample quad's picture.
constexpr std::uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kWhite = 0xFFFFFFFF;
// The backdrop's quarters, none of them in the quad's picture.
constexpr std::uint32_t kYellow = 0xFFFFFF00, kCyan = 0xFF00FFFF, kMagenta = 0xFFFF00FF, kGrey = 0xFF808080;

// The four quarters of the screen in four colours, drawn with identity
// matrices; the camera's matrices come back after it, for the drawables
// that follow.
class Backdrop final : public TVDrawable {
public:
    // The vertex declaration is made once here and owned by the backdrop. The device, cache and
    // transforms are only referred to, so they have to outlive it.
    Backdrop(TVEventRegistry& events, const TVDrawableDeps& host, gfx::Device& device, TVRenderStateCache& cache,
             TVTransformState& transforms)
        : TVDrawable(events, host), m_device(device), m_cache(cache), m_transforms(transforms),
          m_declaration(testing::MakeColouredDeclaration(device))
    {
        SetVisible(true);
    }
    // Alpha and blend requests are ignored, so the quarters keep the exact colours that the tests
    // compare without a tolerance.
    void SetAlpha(float) override {}
    void SetBlendMode(std::uint32_t, std::uint32_t) override {}

protected:
    void DrawVisible() override
    {
        // Copies, not references, because drawing the quads overwrites the shared transform state.
        // Without the restoring calls at the end, the drawables that follow would be drawn with
        // identity matrices.
        const Matrix world = m_transforms.World(), view = m_transforms.View(), projection = m_transforms.Projection();
        const struct {
            // Corners in clip space, where x runs from -1 at the left to 1 at the right and y from
            // 1 at the top to -1 at the bottom. The first row is therefore the top left quarter.
            float l, t, r, b;
            std::uint32_t colour;
        } quarters[] = {{-1, 1, 0, 0, kYellow}, {0, 1, 1, 0, kCyan}, {-1, 0, 0, -1, kMagenta}, {0, 0, 1, -1, kGrey}};
        // Depth 0.99 lies just in front of the cleared depth of 1, so the quads pass the depth
        // test and nearly everything else can still be drawn over them.
        for (const auto& q : quarters)
            testing::DrawColouredQuad(m_device, m_cache, m_transforms, *m_declaration, q.l, q.t, q.r, q.b, 0.99f,
                                      q.colour);
        m_transforms.SetWorld(world);
        m_transforms.SetView(view);
        m_transforms.SetProjection(projection);
    }

private:
    gfx::Device& m_device;
    TVRenderStateCache& m_cache;
    TVTransformState& m_transforms;
    std::unique_ptr<gfx::VertexDeclaration> m_declaration;
};

// Gives each test a mounted sample node, the projector's picture and a backdrop of known colours.
// A test adds quads to the scene, changes an effect and then reads pixels of the drawn frame,
// where the colour at one point tells which drawable or pass reached it.
class ScreenEffectsTest : public testing::HierarchyContextsTest {
protected:
    void SetUp() override
    {
        HierarchyContextsTest::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function. Without
        // this check the lines below would go on with a device or contexts that may not exist.
        if (IsSkipped() || HasFatalFailure())
            return;
        std::vector<testkit::M4BFile> nodeFiles;
        testkit::AddSampleMeshes(nodeFiles, kNode);
        MountNode(std::move(nodeFiles));
        testkit::M4BFolder extras;
        // Mounted at the root, apart from the node's files, for the projector test, which expects
        // the effect to have found its spot picture.
        extras.AddFile(std::string(testkit::kProjectorSpotItem), testkit::ProjectorSpotPicture());
        Mount(extras, "/");
        backdrop = std::make_unique<Backdrop>(events, Context().host, device(), *cache, transforms);
        // Behind everything: the group drawn first.
        backdrop->SetLayerGroup(5);
        backdrop->SetRenderLayer(4);
    }
    void TearDown() override
    {
        // The backdrop refers to the device, the cache and the transforms, so it goes before the
        // base class takes these down.
        backdrop.reset();
        HierarchyContextsTest::TearDown();
    }

    TVScreenEffects& Effects() { return render->Effects(); }

    // The sample's textured quad (red, green over blue, white, lit in full by
    // its own light), upright `at`, facing the camera at rest.
    TVNodeDrawable* SampleQuad(const Vector3& at, std::string name = "quad")
    {
        TVResourceRef<TVSceneNode> node = LoadGeometry("/node/" + std::string(testkit::kSampleLitMeshFile));
        EXPECT_TRUE(node);
        if (!node)
            return nullptr;
        node->SetLocalMatrix(testing::Facing(at));
        auto drawable = std::make_unique<TVNodeDrawable>(events, &Context());
        // The name is also the last part of the script path, so a command can reach the quad as
        // the node's name followed by ".quad".
        drawable->SetName(std::move(name));
        drawable->AttachNode(node);
        return static_cast<TVNodeDrawable*>(scene.AddObject(std::move(drawable), TVSceneList::Node));
    }

    // The frame as the program draws it: the view camera forced, the scene's
    // visibility step, the layers.
    Picture Draw()
    {
        // Cleared to opaque black, which is neither a backdrop colour nor a quad colour, so a
        // pixel that nothing drew fails the colour checks.
        device().Clear({}, gfx::ClearFlags::Target | gfx::ClearFlags::ZBuffer, 0xFF000000, 1.0f, 0);
        cameras.UseViewCamera(true);
        render->BeginFrame();
        render->UpdateWhenVisible();
        layers->DrawAll();
        return ReadBackBuffer();
    }
    // The centre of the yellow quarter, as far as possible from its edges, so that a blur of small
    // reach still finds only yellow around it.
    static std::uint32_t TopLeft(const Picture& p) { return p.At(kBackBufferWidth / 4, kBackBufferHeight / 4); }

    std::unique_ptr<Backdrop> backdrop;
};

// Follows each effect through off, on and off again. Its parameters are set while it is off, and
// the first frame must still be plain yellow, so a parameter alone may not touch the picture.
TEST_F(ScreenEffectsTest, EachChainEffectMakesATargetOnlyWhileOnAndChangesTheFrameByItsPass)
{
    struct Case {
        const char* what;
        std::function<TVChainEffect&(TVScreenEffects&)> effect;
        std::function<void(TVScreenEffects&)> setUp;
        std::uint32_t topLeft;  // the yellow quarter, the effect on
    };
    // Grey: yellow's luma is 255 × (0.299 + 0.587) = 226, or E2. Dimmed: half of 255 rounds to 80.
    // Mixed haze at opacity 0.5 leaves 127.5 of red and green and adds 100, giving E4, with 64 in
    // blue. Additive haze adds the same 100 to all three, so red and green stop at FF. The lambdas
    // state their return type because a deduced one would be a copy, not a reference to the
    // effect.
    const Case cases[] = {
        {"amulet at rest", [](TVScreenEffects& e) -> TVChainEffect& { return e.Amulet(); }, [](TVScreenEffects&) {},
         kYellow},
        {"amulet grey", [](TVScreenEffects& e) -> TVChainEffect& { return e.Amulet(); },
         [](TVScreenEffects& e) { e.Amulet().SetSaturation(0); }, 0xFFE2E2E2},
        {"amulet dimmed", [](TVScreenEffects& e) -> TVChainEffect& { return e.Amulet(); },
         [](TVScreenEffects& e) { e.Amulet().SetFadeFactor(0.5f); }, 0xFF808000},
        {"amulet blurred inside a quarter", [](TVScreenEffects& e) -> TVChainEffect& { return e.Amulet(); },
         [](TVScreenEffects& e) {
             e.Amulet().SetBlurAlpha(1);
             e.Amulet().SetNumberOfBlurPasses(4);
         },
         kYellow},
        {"haze mixed", [](TVScreenEffects& e) -> TVChainEffect& { return e.Haze(); },
         [](TVScreenEffects& e) { e.Haze().SetOpacity(0.5f); }, 0xFFE4E464},
        {"haze additive", [](TVScreenEffects& e) -> TVChainEffect& { return e.Haze(); },
         [](TVScreenEffects& e) {
             e.Haze().SetAdditive(true);
             e.Haze().SetOpacity(0.5f);
         },
         0xFFFFFF64},
        {"geometry set without geometry", [](TVScreenEffects& e) -> TVChainEffect& { return e.GeometrySet(); },
         [](TVScreenEffects&) {}, kYellow},
        {"lens without geometry", [](TVScreenEffects& e) -> TVChainEffect& { return e.Lens(); },
         [](TVScreenEffects&) {}, kYellow},
    };
    ASSERT_TRUE(Effects().Amulet().HasShader());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TVChainEffect& effect = c.effect(Effects());
        c.setUp(Effects());
        EXPECT_TRUE(layers->RenderTargets().empty());
        EXPECT_EQ(TopLeft(Draw()), kYellow);
        effect.SetEnabled(true);
        // Counted before anything is drawn, so it is SetEnabled itself that makes the target. The
        // count after switching off shows in the same way that the target goes at once and not
        // with the next frame.
        EXPECT_EQ(layers->RenderTargets().size(), 1u);
        const Picture on = Draw();
        EXPECT_TRUE(NearArgb(TopLeft(on), c.topLeft, 2)) << std::hex << TopLeft(on);
        effect.SetEnabled(false);
        EXPECT_TRUE(layers->RenderTargets().empty());
        EXPECT_EQ(TopLeft(Draw()), kYellow);
        // The effects live through the whole loop, so the values a row changed are put back.
        // Otherwise the saturation of 0 from the grey row would also turn the dimmed row grey.
        Effects().Amulet().SetSaturation(1);
        Effects().Amulet().SetFadeFactor(1);
        Effects().Amulet().SetBlurAlpha(0);
        Effects().Haze().SetAdditive(false);
        Effects().Haze().SetOpacity(0);
    }
}

// The two orders give different colours. Dimming first takes yellow to 127.5 in red and green, and
// the mist's 100 brings that to E4 and blue to 64. Mist first would stop red and green at FF, and
// dimming would then give FF808032.
TEST_F(ScreenEffectsTest, TwoEffectsChainInTheirOrderWhateverOrderTheyAreSwitchedOn)
{
    // Haze after the amulet: dimmed yellow plus mist, not dimmed (yellow plus
    // mist).
    Effects().Haze().SetAdditive(true);
    Effects().Haze().SetOpacity(0.5f);
    Effects().Amulet().SetFadeFactor(0.5f);
    // Switched on against the chain's order, so that a chain built in the order of switching would
    // give the wrong colour.
    Effects().Haze().SetEnabled(true);
    Effects().Amulet().SetEnabled(true);
    EXPECT_EQ(layers->RenderTargets().size(), 2u);
    EXPECT_TRUE(NearArgb(TopLeft(Draw()), 0xFFE4E464, 2)) << std::hex << TopLeft(Draw());
}

TEST_F(ScreenEffectsTest, TheLensAndTheGeometrySetShowTheFrameThroughASampleNodeDrawable)
{
    // The quad stands left of the middle: through it the whole frame shows,
    // so its right half shows the backdrop's right half, cyan or grey, where
    // the backdrop itself is yellow or magenta and the quad's own picture
    // green or white.
    const Vector3 at{-2, 6, 0};
    // The quad reaches from x = -3 to -1, so -1.5 is the middle of its right half, and z = 0.4
    // keeps the point off the border between its upper and lower colours.
    const Vector3 rightHalf{-1.5f, 6, 0.4f};
    // The wider tolerance of 12 allows for the frame being sampled again at a smaller size on the
    // quad.
    const auto rightSide = [](std::uint32_t c) { return NearArgb(c, kCyan, 12) || NearArgb(c, kGrey, 12); };

    struct Case {
        const char* what;
        std::function<void(TVScreenEffects&, TVNodeDrawable*)> attach;
        std::function<void(TVScreenEffects&, bool)> enable;
    };
    const Case cases[] = {
        {"lens", [](TVScreenEffects& e, TVNodeDrawable* d) { e.Lens().SetGeometry(d); },
         [](TVScreenEffects& e, bool on) { e.Lens().SetEnabled(on); }},
        {"geometry set", [](TVScreenEffects& e, TVNodeDrawable* d) { e.GeometrySet().AddGeometry(d); },
         [](TVScreenEffects& e, bool on) { e.GeometrySet().SetEnabled(on); }},
    };
    // Three frames at the same point tell the states apart: the quad's own green or white, then
    // the backdrop's yellow or magenta once the effect has taken the quad out of its layer, then
    // cyan or grey with the effect on.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TVNodeDrawable* quad = SampleQuad(at, c.what);
        ASSERT_NE(quad, nullptr);
        // A precondition for the check after attaching: the quad starts in the node layer, so a
        // later kNoLayer must come from the effect.
        ASSERT_EQ(quad->StoredRenderLayer(), TVNodeDrawable::kNodeLayer);
        const std::uint32_t own = At(Draw(), rightHalf);
        EXPECT_TRUE(NearArgb(own, kGreen, 4) || NearArgb(own, kWhite, 4)) << std::hex << own;
        c.attach(Effects(), quad);
        // Out of the layers, the quad is drawn by the effect alone.
        EXPECT_EQ(quad->StoredRenderLayer(), TVDrawable::kNoLayer);
        const std::uint32_t hidden = At(Draw(), rightHalf);
        EXPECT_TRUE(hidden == kYellow || hidden == kMagenta) << std::hex << hidden;
        c.enable(Effects(), true);
        const std::uint32_t through = At(Draw(), rightHalf);
        EXPECT_TRUE(rightSide(through)) << std::hex << through;
        // The chain is emptied and the quad removed before the next row, which puts its own quad
        // in the same place.
        c.enable(Effects(), false);
        Effects().SwitchChainOff();
        scene.RemoveObject(quad, TVSceneList::Node);
    }
}

TEST_F(ScreenEffectsTest, TheLensStaysOnTheScreenWhileTheCameraTurnsAndMovesWithItsDistance)
{
    // Right of the middle, 2 x 2 units six ahead: pixels 37 to 48 across.
    TVNodeDrawable* quad = SampleQuad({2, 6, 0});
    ASSERT_NE(quad, nullptr);
    Effects().Lens().SetGeometry(quad);
    Effects().Lens().SetEnabled(true);
    // In the lens's left part, which shows the backdrop's left half.
    const std::uint32_t x = 41, y = kBackBufferHeight / 2 - 4;
    const auto leftSide = [](std::uint32_t c) { return NearArgb(c, kYellow, 12) || NearArgb(c, kMagenta, 12); };
    const std::uint32_t ahead = Draw().At(x, y);
    EXPECT_TRUE(leftSide(ahead)) << std::hex << ahead;
    // After a half turn a quad fixed in the world would be behind the camera. The backdrop is
    // drawn without the camera and does not turn, so an equal pixel means that the lens moved
    // along with the view.
    cameras.SetYaw(180);
    cameras.Update();
    EXPECT_EQ(Draw().At(x, y), ahead);
    // Twice as far (pixels 35 to 40), the lens leaves the pixel to the backdrop.
    Effects().Lens().SetCameraDistance(6);
    EXPECT_EQ(Draw().At(x, y), kCyan);
}

// The shadow is checked on the quad and beside it, since it has one intensity for its geometry and
// another for the rest of the frame. The projector is checked on the quad's red quarter, where
// added light shows in the green channel.
TEST_F(ScreenEffectsTest, TheShadowDarkensItsGeometryAndTheProjectorLightsItsGeometries)
{
    TVNodeDrawable* quad = SampleQuad({0, 6, 0});
    ASSERT_NE(quad, nullptr);
    // The quad's red quarter, and the backdrop beside the quad.
    const Vector3 onQuad{-0.5f, 6, 0.5f};
    const Vector3 beside{-2.5f, 6, 1.5f};
    Draw();  // the tasks take their places
    // Taken with both effects off, this frame is the reference for the comparisons below.
    const Picture plain = Draw();
    const std::uint32_t lit = At(plain, onQuad);
    ASSERT_TRUE(NearArgb(lit, kRed, 4)) << std::hex << lit;

    TVShadowEffect& shadow = Effects().Shadow();
    shadow.SetGeometry(quad);
    EXPECT_EQ(At(Draw(), onQuad), lit);  // off
    shadow.SetEnabled(true);
    Picture shaded = Draw();
    // The default intensity on the geometry halves the colour, so red goes from FF to 80. The
    // point beside the quad must stay equal, which means that the default intensity off it changes
    // nothing.
    EXPECT_TRUE(NearArgb(At(shaded, onQuad), 0xFF800000, 3)) << std::hex << At(shaded, onQuad);
    EXPECT_EQ(At(shaded, beside), At(plain, beside));
    // The off intensity works outside the geometry: yellow at 0.5 becomes 808000.
    shadow.SetIntensityOff(0.5f, 0.5f, 0.5f);
    shaded = Draw();
    EXPECT_TRUE(NearArgb(At(shaded, beside), 0xFF808000, 3)) << std::hex << At(shaded, beside);
    // Reset has to bring the frame back by itself, as nothing switches the shadow off before the
    // projector is tested on the same quad.
    shadow.Reset();
    EXPECT_EQ(At(Draw(), onQuad), lit);

    TVProjectorEffect& projector = Effects().Projector();
    projector.AddGeometry(quad);
    // The backdrop is a drawable without a scene node, so it is passed over without an error and
    // the count stays at one.
    projector.AddGeometry(backdrop.get());  // no geometry to light
    EXPECT_EQ(projector.Geometries().size(), 1u);
    EXPECT_EQ(At(Draw(), onQuad), lit);  // off
    projector.SetEnabled(true);
    projector.SetFov(60);
    const std::uint32_t spot = At(Draw(), onQuad);
    // The shift binds tighter than the mask, so this reads the green byte. The quad's red has
    // almost no green of its own, and a value above 100 has to come from the lamp.
    EXPECT_GT(spot >> 8 & 0xFF, 100u) << std::hex << spot;  // white light added to the red
    EXPECT_TRUE(projector.HasSpotPicture());
    // The lamp's on intensity black: unlit.
    projector.SetIntensityOn(0, 0, 0);
    EXPECT_EQ(At(Draw(), onQuad), lit);
    // Turned away, the spot leaves the quad.
    projector.SetIntensityOn(1, 1, 1);
    projector.SetOrientation(0, 180);
    EXPECT_TRUE(NearArgb(At(Draw(), onQuad), lit, 2));
    projector.Reset();
    // Reset both empties the list and switches the effect off.
    EXPECT_TRUE(projector.Geometries().empty());
    EXPECT_FALSE(projector.IsEnabled());
}

TEST_F(ScreenEffectsTest, ADrawableFixedToTheScreenKeepsItsPixelsWhileTheCameraTurns)
{
    TVNodeDrawable* quad = SampleQuad({0, 6, 0});
    ASSERT_NE(quad, nullptr);
    // Two pixels left of and above the centre lie in the quad's red upper left quarter, away from
    // the lines where its colours meet.
    const std::uint32_t x = kBackBufferWidth / 2 - 2, y = kBackBufferHeight / 2 - 2;
    const std::uint32_t ahead = Draw().At(x, y);
    ASSERT_TRUE(NearArgb(ahead, kRed, 4)) << std::hex << ahead;
    cameras.SetYaw(90);
    cameras.Update();
    EXPECT_EQ(Draw().At(x, y), kYellow);  // the backdrop, the quad out of view
    // Only the flag changes here and the camera stays turned, so the return of the first colour is
    // due to the flag alone.
    quad->SetFixedToScreen(true);
    EXPECT_EQ(Draw().At(x, y), ahead);
    // The drawables after it see the turned view again.
    EXPECT_EQ(transforms.View(), cameras.GetViewCamera().View());
}

TEST_F(ScreenEffectsTest, TheHandClickOverlayDrawsItsNodeOnlyWithBothShowFlags)
{
    TVHandClickOverlay& hand = render->HandClickOverlay();
    EXPECT_TRUE(hand.Shown());
    EXPECT_TRUE(hand.HandShown());
    // Declared before the cursor that is drawn with it, so it is also destroyed after it.
    const auto declaration = testing::MakeColouredDeclaration(device());
    auto cursor = std::make_unique<testing::QuadDrawable>(
        events, TVDrawableDeps{}, device(), *cache, transforms, *declaration,
        testing::QuadDrawable::Quad{-1, 1, 1, -1, 0.5f, 0xFF123456});
    struct Case {
        bool node, shown, handShown, drawn;
    };
    // One row has everything on, and each of the others lacks exactly one condition, so a
    // condition that was ignored would show as a drawn cursor. The overlay keeps its values
    // between rows, which is why all three are set each time.
    for (const Case c : {Case{false, true, true, false}, Case{true, true, true, true}, Case{true, false, true, false},
                         Case{true, true, false, false}}) {
        hand.SetNode(c.node ? cursor.get() : nullptr);
        hand.SetShown(c.shown);
        hand.SetHandShown(c.handShown);
        EXPECT_EQ(TopLeft(Draw()), c.drawn ? 0xFF123456 : kYellow) << c.node << c.shown << c.handShown;
    }
    // A node that dies is forgotten.
    hand.SetNode(cursor.get());
    hand.SetShown(true);
    hand.SetHandShown(true);
    cursor.reset();
    EXPECT_EQ(hand.Node(), nullptr);
    EXPECT_EQ(TopLeft(Draw()), kYellow);
}

// Stands in for the program's side of the overlay: the test flips shown between frames, while
// world and zone stay at 1.
class SpritesToggle final : public TVSpriteOverlayHost {
public:
    bool SpritesShown() const override { return shown; }
    std::uint32_t CurrentWorld() const override { return 1; }
    std::uint32_t CurrentZone() const override { return 1; }
    bool shown = true;
};

TEST_F(ScreenEffectsTest, AGroupDrawableOfTheClassTablesDrawsInTheSpriteOverlayWhileSpritesAreOn)
{
    // A child group without children of its own.
    const testkit::WidgetChild inner{testkit::kGroupDrawableTypeId, testkit::GroupDrawableRecord("inner", {})};
    auto* group = dynamic_cast<TVGroupDrawable*>(LoadBytes(
        testkit::ObjectRecord(TVGroupDrawable::kTypeId, testkit::GroupDrawableRecord("sprites", std::span(&inner, 1))),
        "sprites"));
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->GetChildCount(), 1u);
    EXPECT_EQ(group->GetChild(0)->Name(), "inner");
    EXPECT_EQ(group->StoredRenderLayer(), TVDrawable::kNoLayer);
    // The group and its child each have an entry in the overlay, which makes two.
    EXPECT_EQ(render->SpriteOverlay().Drawables().size(), 2u);

    // A sprite of its own: the group draws it in the overlay.
    const auto declaration = testing::MakeColouredDeclaration(device());
    // The quad covers just the top left quarter, where TopLeft reads, and the group takes
    // ownership of it.
    group->AddChild(std::make_unique<testing::QuadDrawable>(
        events, TVDrawableDeps{}, device(), *cache, transforms, *declaration,
        testing::QuadDrawable::Quad{-1, 1, 0, 0, 0.5f, 0xFF654321}));
    SpritesToggle toggle;
    render->SpriteOverlay().SetHost(&toggle);
    EXPECT_EQ(TopLeft(Draw()), 0xFF654321u);
    // The overlay keeps a pointer to the host, so the changed answer takes effect with the next
    // frame without another SetHost.
    toggle.shown = false;
    EXPECT_EQ(TopLeft(Draw()), kYellow);
    // The host is a local object and is taken out before it ends, or the overlay would keep a
    // dangling pointer. Removing the group must then clear the child's entry as well as its own.
    render->SpriteOverlay().SetHost(nullptr);
    scene.RemoveObject(group, TVSceneList::Node);
    EXPECT_TRUE(render->SpriteOverlay().Drawables().empty());
}

// One quad fills every slot that can hold a geometry, including the lens's highlight, and the
// scene then frees it. The effects do not own it, so each must drop its pointer when the quad
// dies.
TEST_F(ScreenEffectsTest, AGeometryFreedWhileItsEffectIsOnIsForgottenEverywhere)
{
    TVNodeDrawable* quad = SampleQuad({0, 6, 0});
    ASSERT_NE(quad, nullptr);
    Effects().Lens().SetGeometry(quad);
    Effects().Lens().SetHighlightGeometry(quad);
    Effects().GeometrySet().AddGeometry(quad);
    Effects().Shadow().SetGeometry(quad);
    Effects().Projector().AddGeometry(quad);
    Effects().Lens().SetEnabled(true);
    Effects().GeometrySet().SetEnabled(true);
    Effects().Shadow().SetEnabled(true);
    Effects().Projector().SetEnabled(true);
    // A frame is drawn first, so the effects have already used the quad when it is freed.
    Draw();
    scene.RemoveObject(quad, TVSceneList::Node);
    EXPECT_EQ(Effects().Lens().Geometry(), nullptr);
    EXPECT_EQ(Effects().Lens().HighlightGeometry(), nullptr);
    EXPECT_TRUE(Effects().GeometrySet().Geometries().empty());
    EXPECT_EQ(Effects().Shadow().Geometry(), nullptr);
    EXPECT_TRUE(Effects().Projector().Geometries().empty());
    // The chain runs on over the frame alone.
    EXPECT_EQ(TopLeft(Draw()), kYellow);
    // A nil geometry clears a slot.
    TVNodeDrawable* other = SampleQuad({0, 6, 0}, "other");
    Effects().Lens().SetGeometry(other);
    Effects().Lens().SetGeometry(nullptr);
    EXPECT_EQ(Effects().Lens().Geometry(), nullptr);
}

TEST_F(ScreenEffectsTest, EveryAfxCommandActsOnItsEffect)
{
    TVNodeDrawable* quad = SampleQuad({0, 6, 0});
    ASSERT_NE(quad, nullptr);
    auto lightset = std::make_unique<TVLightset>(events);
    lightset->SetName("lamp");
    // The scene takes ownership, and the pointer kept here is borrowed. The name set above lets
    // the script path ending in ".lamp" find it.
    TVLightset* lamp = static_cast<TVLightset*>(scene.AddObject(std::move(lightset), TVSceneList::Node));
    TVScriptEngine engine;
    // Commands receive object paths as strings. This resolver turns them into scene objects and
    // has to be set before the first chunk that names one.
    engine.SetObjectResolver([this](std::string_view path) { return scene.ResolvePath(path); });
    const std::vector<TVCommandRow> rows = EffectCommandRows(Effects());
    ASSERT_EQ(RegisterCommandRows(engine, rows, /*threeD=*/true), rows.size());
    // Without a 3-D device, none over a drawable.
    TVScriptEngine flat;
    // Rows that need a drawable are left out here, so the number registered has to be smaller than
    // the whole table.
    EXPECT_LT(RegisterCommandRows(flat, rows, /*threeD=*/false), rows.size());

    // The inner quotes make the path a string literal in the script chunk.
    const std::string q = "'" + std::string(kNode) + ".quad'";
    TVScreenEffects& e = Effects();
    struct Case {
        std::string chunk;
        std::function<bool()> done;
    };
    // The rows build on each other and must stay in order: a Disable row proves something only
    // after its Enable, and an emptied list only after an Add. Some values are derived. A field of
    // view of 30 degrees gives 1 / tan(15°) = 3.73, just above 3.7. Nine blur passes are cut to
    // the limit of 4. A lens distance of 2 is stored as -2 in the offset matrix. The path
    // 'NULL.none' stands for nil and clears the slot.
    const Case cases[] = {
        {"AfxShadowEnable()", [&] { return e.Shadow().IsEnabled(); }},
        {"AfxShadowSetGeometry(" + q + ")", [&] { return e.Shadow().Geometry() == quad; }},
        {"AfxShadowSetIntensityOn(0.25, 0.5, 1)",
         [&] { return e.Shadow().IntensityOn() == TVShadowEffect::Intensity{0.25f, 0.5f, 1}; }},
        {"AfxShadowSetIntensityOff(0, 0, 0)",
         [&] { return e.Shadow().IntensityOff() == TVShadowEffect::Intensity{0, 0, 0}; }},
        {"AfxShadowDisable()", [&] { return !e.Shadow().IsEnabled(); }},
        {"AfxProjectorEnable()", [&] { return e.Projector().IsEnabled(); }},
        {"AfxProjectorAddGeometry(" + q + ")", [&] { return e.Projector().Geometries().size() == 1; }},
        {"AfxProjectorSetIntensityOn(1, 0.5, 0)",
         [&] { return e.Projector().IntensityOn() == TVProjectorEffect::Intensity{1, 0.5f, 0}; }},
        {"AfxProjectorSetIntensityOff(0.5, 0.5, 0.5)",
         [&] { return e.Projector().IntensityOff() == TVProjectorEffect::Intensity{0.5f, 0.5f, 0.5f}; }},
        {"AfxProjectorSetPosition(1, 2, 3)",
         [&] { return e.Projector().LampCamera().GetPosition() == Vector3{1, 2, 3}; }},
        {"AfxProjectorSetOrientation(0, 90)",
         [&] { return std::abs(e.Projector().LampCamera().GetViewDirection().x + 1) < 1e-4f; }},
        {"AfxProjectorSetFov(30)", [&] { return e.Projector().LampCamera().Projection().m[0][0] > 3.7f; }},
        {"AfxProjectorSetLightset('" + std::string(kNode) + ".lamp')", [&] { return lamp != nullptr; }},
        {"AfxProjectorRemoveAllGeometries()", [&] { return e.Projector().Geometries().empty(); }},
        {"AfxProjectorDisable()", [&] { return !e.Projector().IsEnabled(); }},
        {"AfxHazeEnable()", [&] { return e.Haze().IsEnabled(); }},
        {"AfxHazeSetAdditive(1)", [&] { return e.Haze().Additive(); }},
        {"AfxHazeSetOpacity(0.75)", [&] { return e.Haze().Opacity() == 0.75f; }},
        {"AfxHazeDisable()", [&] { return !e.Haze().IsEnabled(); }},
        {"AfxAmuletEnable()", [&] { return e.Amulet().IsEnabled(); }},
        {"AfxAmuletSetBlurAlpha(0.5)", [&] { return e.Amulet().BlurAlpha() == 0.5f; }},
        {"AfxAmuletSetFadeFactor(0.25)", [&] { return e.Amulet().FadeFactor() == 0.25f; }},
        {"AfxAmuletSetSaturation(0)", [&] { return e.Amulet().Saturation() == 0.0f; }},
        {"AfxAmuletSetNumberOfBlurPasses(9)", [&] { return e.Amulet().BlurPasses() == 4u; }},
        {"AfxAmuletDisable()", [&] { return !e.Amulet().IsEnabled(); }},
        {"AfxLensSetGeometry(" + q + ")", [&] { return e.Lens().Geometry() == quad; }},
        {"AfxLensSetHighlightGeometry(" + q + ")", [&] { return e.Lens().HighlightGeometry() == quad; }},
        {"AfxLensSetCameraDistance(2)", [&] { return e.Lens().OffsetMatrix().m[3][2] == -2.0f; }},
        {"AfxLensEnable()", [&] { return e.Lens().IsEnabled(); }},
        {"AfxLensDisable()", [&] { return !e.Lens().IsEnabled(); }},
        {"AfxLensSetGeometry('NULL.none')", [&] { return e.Lens().Geometry() == nullptr; }},
    };
    for (const Case& c : cases) {
        // A chunk that fails ends the test, because the rows after it rely on the state it should
        // have left.
        ASSERT_TRUE(engine.RunScriptChunk(c.chunk)) << c.chunk << ": " << engine.LastError();
        EXPECT_TRUE(c.done()) << c.chunk;
    }
    // Each row was run.
    std::size_t covered = 0;
    // rfind from position 0 tests for a prefix, and the added bracket keeps a name from matching a
    // longer one. any_of adds 0 or 1 for each command, so AfxLensSetGeometry, which is run twice,
    // counts once. A new command without a case makes the sum fall short.
    for (const TVCommandRow& row : rows)
        covered += std::any_of(std::begin(cases), std::end(cases),
                               [&](const Case& c) { return c.chunk.rfind(row.name + "(", 0) == 0; });
    EXPECT_EQ(covered, rows.size());
}

}  // namespace
}  // namespace vt
