// The frame draw: the order of DrawAll's calls and the wrapper states of each
// layer, the list orders, the BeginClass runs, and what hidden drawables and
// disabled groups draw, all recorded by fakes in one log.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "core/hierarchy/transform_state.h"
#include "render/frame/render_layers.h"
#include "render/frame/sprite_overlay.h"
#include "tests/render/recording_drawable.h"

namespace vt {
namespace {

using testing::Log;
using testing::OtherRecordingDrawable;
using testing::RecordingDrawable;

// Fakes for the device, hit mask, targets, effects and overlays write into one log shared with the
// drawables, so a single comparison of strings checks the order across all of them. The fixture's
// Add registers drawables through their own setters, Frame runs DrawAll and takes the log, and the
// tests compare that log or look at the sorted lists. The states in the log are those the cache
// wants at the moment of the draw. This device also expects a clear to use colour 0, depth 1 and
// stencil 0, whatever its flags.
class RecordingFrameDevice final : public TVFrameDevice {
public:
    explicit RecordingFrameDevice(Log& log) : m_log(log) {}
    void Clear(std::uint32_t flags, gfx::Color color, float z, std::uint32_t stencil) override
    {
        std::string what = "clear";
        if (flags & gfx::ClearFlags::Target)
            what += " target";
        if (flags & gfx::ClearFlags::ZBuffer)
            what += " depth";
        if (flags & gfx::ClearFlags::Stencil)
            what += " stencil";
        EXPECT_EQ(color, 0u);
        EXPECT_EQ(z, 1.0f);
        EXPECT_EQ(stencil, 0u);
        m_log.push_back(what);
    }
    void SetSoftwareVertexProcessing(bool software) override
    {
        m_log.push_back(software ? "software on" : "software off");
    }

private:
    Log& m_log;
};

// The mask takes over the drawing of what it is handed: the layer draw only calls one of the three
// entry points, and Route does the Draw. Without that call layer 6 drawables would leave a mask
// entry but no draw entry.
class RecordingHitMask final : public TVHitMaskLayer {
public:
    explicit RecordingHitMask(Log& log) : m_log(log) {}
    void BeginFrame() override { m_log.push_back("mask frame"); }
    void DrawLayer6(TVDrawable& d) override { Route("mask6", d); }
    void DrawLayer7(TVDrawable& d) override { Route("mask7", d); }
    void DrawPlain(TVDrawable& d) override { Route("mask plain", d); }
    void EndLayer() override { m_log.push_back("mask end"); }

private:
    // The route is logged before Draw, so a hidden drawable still shows that it was handed over:
    // its mask entry stands without a draw entry after it.
    void Route(const std::string& how, TVDrawable& d)
    {
        m_log.push_back(how + " " + d.Name());
        d.Draw();
    }
    Log& m_log;
};

// BeginRender always succeeds here. The depth flag given by the test decides whether the clear
// after it names depth and stencil or colour alone.
class RecordingTarget final : public TVLayerRenderTarget {
public:
    RecordingTarget(Log& log, std::string name, bool depth) : m_log(log), m_name(std::move(name)), m_depth(depth) {}
    bool BeginRender() override
    {
        m_log.push_back("begin " + m_name);
        return true;
    }
    void EndRender() override { m_log.push_back("end " + m_name); }
    bool HasDepth() const override { return m_depth; }

private:
    Log& m_log;
    std::string m_name;
    bool m_depth;
};

class RecordingEffect final : public TVScreenEffect {
public:
    RecordingEffect(Log& log, std::string name, bool depth, const TVRenderStateCache& cache)
        : m_log(log), m_name(std::move(name)), m_target(log, "target " + m_name, depth), m_cache(cache)
    {
    }
    bool IsEnabled() const override { return enabled; }
    TVLayerRenderTarget* RenderTarget() override { return &m_target; }
    // Logs the z states wanted while the effect draws, which shows that effects run with depth
    // test and depth write off.
    void Draw() override
    {
        m_log.push_back("effect " + m_name + " z" + std::to_string(m_cache.Wanted(TVCachedState::ZEnable)) +
                        " zw" + std::to_string(m_cache.Wanted(TVCachedState::ZWriteEnable)));
    }
    // Public so that a test can switch the effect between RebuildTargets and a frame; the list of
    // targets follows only at the next rebuild.
    bool enabled = true;

private:
    Log& m_log;
    // Must stay declared before m_target: the constructor moves the name into m_name and then
    // builds the target's name from m_name, and members are initialised in the order of
    // declaration.
    std::string m_name;
    RecordingTarget m_target;
    const TVRenderStateCache& m_cache;
};

class RecordingOverlay final : public TVFrameOverlay {
public:
    RecordingOverlay(Log& log, std::string name) : m_log(log), m_name(std::move(name)) {}
    void Draw() override { m_log.push_back(m_name); }

private:
    Log& m_log;
    std::string m_name;
};

// The wrapper states as the recording drawables print them.
const char* const kPlain = " z1 zw1 cull2 light1 cw15";

class RenderLayersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Reset brings the wanted states to the values in kPlain, which every expected log takes
        // as its starting point. The cache has no device here, since only its wanted values are
        // read.
        cache.Reset();
        layers.Set3DDevice(true);
        layers.SetHitMask(&mask);
        layers.AddFrameStartHook([this] { log.push_back("frame start"); });
    }

    template <typename D = RecordingDrawable>
    D& Add(const std::string& name, std::int32_t group, std::int32_t layer, std::uint32_t serial = 0)
    {
        auto d = std::make_unique<D>(events, host, log, name, &cache);
        d->SetLoadSerial(serial);
        d->SetLayerGroup(group);
        d->SetRenderLayer(layer);
        // The reference stays good while further drawables are added: the vector may move its
        // unique_ptrs, but not the objects they own.
        D& ref = *d;
        owned.push_back(std::move(d));
        return ref;
    }
    Log Frame()
    {
        // Drops what was logged before the call, and the exchange leaves the log empty, so the
        // result is exactly one frame.
        log.clear();
        layers.DrawAll();
        return std::exchange(log, {});
    }

    TVEventRegistry events;
    Log log;
    TVRenderStateCache cache;
    RecordingFrameDevice device{log};
    RecordingHitMask mask{log};
    TVRenderLayers layers{&cache, &device};
    TVDrawableDeps host{&layers, nullptr};
    // Declared last and so destroyed first: the drawables go while the layers, log, cache and
    // events they were built with still exist.
    std::vector<std::unique_ptr<TVDrawable>> owned;
};

// The calls around empty layers stay: the depth clear and the software switch come even with
// nothing in layer 9, while an empty layer 6 gives no "mask end".
TEST_F(RenderLayersTest, AFrameWithNothingRegisteredOnlyClearsDepthBeforeLayer9)
{
    EXPECT_EQ(Frame(), (Log{"frame start", "mask frame", "clear depth stencil", "software on", "software off"}));
}

TEST_F(RenderLayersTest, WithoutA3DDeviceNothingIsDrawn)
{
    // A visible drawable in an enabled group makes the test mean something: the start hook still
    // runs, but neither the mask's frame call nor any clear or draw follows.
    Add("a", 4, 4);
    layers.Set3DDevice(false);
    EXPECT_EQ(Frame(), Log{"frame start"});
}

// Layer 7 comes first, then the groups from 5 down to 0, each from layer 6 down to layer 0, then
// the overlays and effects, and layer 9 last, after a fresh depth clear.
TEST_F(RenderLayersTest, DrawAllDrawsInItsOrderWithEachLayersStates)
{
    TVTransformState transforms;
    TVSpriteOverlay overlay(cache, transforms);
    RecordingOverlay hand(log, "hand");
    RecordingOverlay lamps(log, "lamps");
    RecordingEffect amulet(log, "amulet", true, cache);
    RecordingEffect haze(log, "haze", false, cache);
    RecordingEffect lens(log, "lens", false, cache);
    // Switched off before RebuildTargets, so haze gets no target. The chain is then amulet to
    // lens: the scene goes into amulet's target, amulet's effect draws into lens's target, and
    // lens's effect draws with no target begun.
    haze.enabled = false;
    layers.SetScreenEffect(TVScreenEffectSlot::Amulet, &amulet);
    layers.SetScreenEffect(TVScreenEffectSlot::Haze, &haze);
    layers.SetScreenEffect(TVScreenEffectSlot::Lens, &lens);
    layers.RebuildTargets();
    layers.SetSpriteOverlay(&overlay);
    layers.SetHandClickOverlay(&hand);
    layers.SetSceneOverlay(&lamps);

    // Registered out of order on purpose; every drawable its own class run
    // is not wanted here, so all share one class.
    Add("g4l0", 4, 0);
    Add("g4l1", 4, 1);
    Add("g4l2", 4, 2);
    Add("g4l3", 4, 3);
    Add("g4l4", 4, 4);
    Add("g4l5", 4, 5);
    Add("g4l6", 4, 6);
    Add("g5l4", 5, 4);
    Add("g0l4", 0, 4);
    Add("l7", 2, 7);
    // Registered but absent from the expected log: DrawAll does not draw layer 8.
    Add("l8", 2, 8);
    Add("l9", 2, 9);
    // Built without layers to register with, so it reaches the frame only through the overlay.
    RecordingDrawable sprite(events, {}, log, "sprite", &cache);
    overlay.Add(&sprite);

    // Layers 7, 6 and 1 and the sprites share these states: no depth test and no depth write.
    const std::string z0 = " z0 zw0 cull2 light1 cw15";
    const Log expected = {
        "frame start",
        "mask frame",
        "begin target amulet",
        "clear target depth stencil",
        "class l7",
        "draw l7" + z0,
        "draw g5l4" + std::string(kPlain),
        "mask6 g4l6",
        "draw g4l6" + z0,
        "mask end",
        "draw g4l5 z1 zw1 cull2 light1 cw0",
        "draw g4l4" + std::string(kPlain),
        "draw g4l3 z1 zw1 cull1 light1 cw15",
        "draw g4l2 z1 zw0 cull2 light0 cw15",
        "draw g4l1" + z0,
        "draw g4l0 z1 zw0 cull2 light1 cw15",
        "draw g0l4" + std::string(kPlain),
        "lamps",
        "end target amulet",
        "begin target lens",
        "effect amulet z0 zw0",
        "end target lens",
        "effect lens z0 zw0",
        "draw sprite" + z0,
        "clear depth stencil",
        "software on",
        "hand",
        "class l9",
        "draw l9" + std::string(kPlain),
        "software off",
    };
    // All the drawables are of one class, so "class l7" covers everything down to g0l4. After the
    // overlays l9 gets a class call of its own, although its class is the same.
    EXPECT_EQ(Frame(), expected);
    // Every push was popped.
    for (std::size_t s = 0; s < kPushedStateCount; ++s)
        EXPECT_EQ(cache.PushDepth(static_cast<TVPushedState>(s)), 0);
    EXPECT_EQ(cache.Wanted(TVCachedState::ZEnable), 1u);
    EXPECT_EQ(cache.Wanted(TVCachedState::AlphaBlendEnable), 1u);
    // The sprite is declared after the overlay and is destroyed before it, so it has to leave the
    // overlay's list first.
    overlay.Remove(&sprite);
}

TEST_F(RenderLayersTest, ATargetWithoutDepthIsClearedInColourOnly)
{
    RecordingEffect haze(log, "haze", false, cache);
    layers.SetScreenEffect(TVScreenEffectSlot::Haze, &haze);
    layers.RebuildTargets();
    const Log frame = Frame();
    // Entries 0 and 1 are "frame start" and "mask frame"; the target's calls begin at index 2.
    ASSERT_GE(frame.size(), 4u);
    EXPECT_EQ(frame[2], "begin target haze");
    EXPECT_EQ(frame[3], "clear target");
    // An effect switched on without a rebuild has no target yet: the chain
    // ends with the list, and the effect still draws.
    RecordingEffect lens(log, "lens", false, cache);
    layers.SetScreenEffect(TVScreenEffectSlot::Lens, &lens);
    lens.enabled = false;
    layers.RebuildTargets();
    lens.enabled = true;
    const Log chain = Frame();
    EXPECT_NE(std::find(chain.begin(), chain.end(), "effect lens z0 zw0"), chain.end());
    EXPECT_EQ(std::count(chain.begin(), chain.end(), "end target haze"), 1);
    // The lens is enabled by now, so left in its slot it would get a target at the next rebuild
    // and the list would not be empty.
    layers.SetScreenEffect(TVScreenEffectSlot::Lens, nullptr);

    // Switched off, it leaves the chain at the next rebuild.
    haze.enabled = false;
    layers.RebuildTargets();
    EXPECT_TRUE(layers.RenderTargets().empty());
}

TEST_F(RenderLayersTest, HiddenDrawablesAndDisabledGroupsDrawNothing)
{
    // In layer 4 a hidden drawable leaves no entry at all, not even a class call.
    Add("hidden", 3, 4).SetVisible(false);
    Add("masked hidden", 3, 6).SetVisible(false);
    Add("off", 1, 4);
    Add("off6", 1, 6);
    layers.SetGroupFlag(1, false);
    layers.SetGroupFlag(9, false);  // no such group: nothing happens
    const Log frame = Frame();
    // The hidden drawable of layer 6 is still handed to the mask, which
    // then draws nothing of it; the disabled group reaches nobody.
    EXPECT_EQ(frame, (Log{"frame start", "mask frame", "mask6 masked hidden", "mask end", "clear depth stencil",
                          "software on", "software off"}));
}

// All three sit in the list of layer 6. The layer they report only sets their order and the mask's
// entry point: 7 and 6 have their own, anything else goes to DrawPlain.
TEST_F(RenderLayersTest, TheHitMaskGetsEachDrawableByTheLayerItReports)
{
    Add("six", 4, 6, 1);
    Add("seven", 4, 6, 2).ReportLayer(7);
    Add("other", 4, 6, 3).ReportLayer(2);
    const Log frame = Frame();
    // Sorted higher reported layer first: 7, then 6, then 2.
    const Log expected = {"mask7 seven", "draw seven z0 zw0 cull2 light1 cw15", "mask6 six",
                          "draw six z0 zw0 cull2 light1 cw15", "mask plain other",
                          "draw other z0 zw0 cull2 light1 cw15", "mask end"};
    ASSERT_GE(frame.size(), 3 + expected.size());
    // Skips "frame start", "mask frame" and the class call of the first drawable; the size check
    // above keeps the iterators inside the log.
    EXPECT_EQ(Log(frame.begin() + 3, frame.begin() + 3 + static_cast<std::ptrdiff_t>(expected.size())), expected);
}

// The keys are, in turn, the reported layer, higher first; the depth, higher first; and the load
// serial, lower first in layer 4 but higher first in layer 8. So "higher layer" with depth -5
// precedes "deep" with depth 10, and "shallow" comes last in spite of serial 0.
TEST_F(RenderLayersTest, ListOrders)
{
    struct Entry {
        const char* name;
        std::int32_t reported;
        std::int32_t depth;
        std::uint32_t serial;
    };
    const Entry entries[] = {
        {"deep", 4, 10, 5}, {"serial 3", 4, 0, 3}, {"serial 1", 4, 0, 1},
        {"higher layer", 5, -5, 9}, {"shallow", 4, -3, 0}, {"negative layer", -1, 0, 0},
    };
    for (const Entry& e : entries) {
        // Each entry becomes two drawables, one per list, so both orders are checked on the same
        // data.
        for (std::int32_t layer : {4, 8}) {
            auto& d = Add(e.name, 4, layer, e.serial);
            d.SetDepth(e.depth);
            d.ReportLayer(e.reported);
        }
    }
    // A layer of -1 compares as 255.
    auto names = [](const std::vector<TVDrawable*>& list) {
        std::vector<std::string> out;
        for (const TVDrawable* d : list)
            out.push_back(d->Name());
        return out;
    };
    layers.DrawAll();
    EXPECT_EQ(names(layers.List(4, 4)), (std::vector<std::string>{"negative layer", "higher layer", "deep",
                                                                   "serial 1", "serial 3", "shallow"}));
    // Layer 8 is sorted only when asked, with the higher serial first.
    EXPECT_EQ(names(layers.List(0, 8)).front(), "deep");
    // Until this call the list keeps the order of adding, which is why "deep", the first entry,
    // was still in front after DrawAll.
    layers.SortLayer8();
    EXPECT_EQ(names(layers.List(0, 8)), (std::vector<std::string>{"negative layer", "higher layer", "deep",
                                                                  "serial 3", "serial 1", "shallow"}));
    EXPECT_FALSE(layers.Layer8NeedsSort());
}

TEST_F(RenderLayersTest, ListsAreSortedOnlyWhenMarked)
{
    auto& a = Add("a", 4, 4, 1);
    auto& b = Add("b", 4, 4, 2);
    // Adding marked the list, so this frame sorts it and clears the mark. The depth set afterwards
    // changes nothing until MarkLayerDirty.
    layers.DrawAll();
    b.SetDepth(5);
    Frame();
    EXPECT_EQ(layers.List(4, 4).front(), &a);
    layers.MarkLayerDirty(4, 4);
    Frame();
    EXPECT_EQ(layers.List(4, 4).front(), &b);
}

// The hidden b between a2 and a3 does not break the run, while the visible b1 does, so a4 needs
// its class begun again.
TEST_F(RenderLayersTest, BeginClassRunsOncePerRunOfVisibleDrawablesOfOneClass)
{
    Add("a1", 4, 4, 1);
    Add("a2", 4, 4, 2);
    Add<OtherRecordingDrawable>("b-hidden", 4, 4, 3).SetVisible(false);
    Add("a3", 4, 4, 4);
    Add<OtherRecordingDrawable>("b1", 4, 4, 5);
    Add("a4", 4, 4, 6);
    const Log frame = Frame();
    const Log expected = {"class a1", "draw a1" + std::string(kPlain), "draw a2" + std::string(kPlain),
                          "draw a3" + std::string(kPlain), "class b1", "draw b1" + std::string(kPlain),
                          "class a4", "draw a4" + std::string(kPlain)};
    EXPECT_EQ(Log(frame.begin() + 2, frame.begin() + 2 + static_cast<std::ptrdiff_t>(expected.size())), expected);
    // The last class carries over to the next frame.
    const Log next = Frame();
    EXPECT_EQ(next[2], "draw a1" + std::string(kPlain));
}

TEST_F(RenderLayersTest, AFailingDrawLeavesNoStatePushed)
{
    // Layer 1 draws with depth test and write pushed off, so a push left behind by the exception
    // would show as 0 in the wanted values below.
    Add("bad", 4, 1).ThrowOnDraw();
    EXPECT_THROW(layers.DrawAll(), std::runtime_error);
    for (std::size_t s = 0; s < kPushedStateCount; ++s)
        EXPECT_EQ(cache.PushDepth(static_cast<TVPushedState>(s)), 0);
    EXPECT_EQ(cache.Wanted(TVCachedState::ZEnable), 1u);
    EXPECT_EQ(cache.Wanted(TVCachedState::ZWriteEnable), 1u);
}

TEST_F(RenderLayersTest, RoutingOfAddRemoveAndClear)
{
    auto& d = Add("a", 2, 3);
    // Layers 7, 8 and 9 ignore the group; groups outside 0..5 and layers
    // above 9 hold nothing.
    layers.Add(&d, 9, 7);
    layers.Add(&d, -3, 8);
    layers.Add(&d, 6, 4);
    layers.Add(&d, 0, 10);
    EXPECT_EQ(layers.List(0, 7).size(), 1u);
    EXPECT_EQ(layers.List(5, 8).size(), 1u);
    EXPECT_EQ(layers.List(6, 4).size(), 0u);
    EXPECT_EQ(layers.List(0, 10).size(), 0u);
    // Group 1 finds the drawable that was added under group 9, because layer 7 has one list for
    // all groups.
    layers.Remove(&d, 1, 7);
    EXPECT_TRUE(layers.List(0, 7).empty());
    layers.Clear();
    EXPECT_TRUE(layers.List(2, 3).empty());
    EXPECT_TRUE(layers.List(0, 8).empty());
    EXPECT_FALSE(layers.Layer8NeedsSort());
    // The drawable still believes it is in (2, 3); leaving finds nothing.
    d.SetRenderLayer(TVDrawable::kNoLayer);
}

TEST(LayerGroupTest, ResizingKeepsListsAndAddsEmptyOnes)
{
    TVEventRegistry events;
    Log log;
    RecordingDrawable d(events, {}, log, "d");
    // The arguments are the first layer and the number of layers: the group holds layer 7 alone,
    // so the add to layer 8 is dropped. With a count of 3 it covers 7 to 9, and layer 9 starts
    // empty and unmarked.
    TVLayerGroup group(7, 1);
    group.Add(&d, 7);
    group.Add(&d, 8);
    EXPECT_TRUE(group.HasDrawables(7));
    EXPECT_FALSE(group.HasDrawables(8));
    group.SetLayerCount(3);
    EXPECT_TRUE(group.HasDrawables(7));
    EXPECT_FALSE(group.NeedsSort(9));
    group.Add(&d, 9);
    EXPECT_TRUE(group.NeedsSort(9));
    group.ClearAll();
    EXPECT_FALSE(group.HasDrawables(7));
}

}  // namespace
}  // namespace vt
