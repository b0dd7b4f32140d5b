// The objects a test builds in code: each is found where a behaviour's member
// path would find it, of its class, and works as its loaded kind does
// without a device.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/game/support/behaviour_test_bed.h"

namespace vt::gametest {
namespace {

// The paths below spell this location as w3_z02_n070, with padded numbers, so changing it means
// changing those strings too.
constexpr TVNodeLocation kNode{3, 2, 70};

// Accepts T and classes derived from it. A null pointer gives false, so an object that was not
// found fails the expectation instead of crashing.
template <typename T>
bool Is(const TVBase* found)
{
    return dynamic_cast<const T*>(found) != nullptr;
}

TEST(NodeBuilder, EveryObjectIsFoundByItsPathAsItsClass)
{
    struct Row {
        const char* name;
        // The lambdas state TVBase& as their return type, so builders of different classes fit one
        // column and the object itself is returned, not a copy.
        std::function<TVBase&(NodeBuilder&)> build;
        // The stranger's row compares typeid instead of using Is, since a cast to TVBase would
        // succeed for every class here. It tests for null first because typeid on a dereferenced
        // null pointer throws.
        std::function<bool(const TVBase*)> ofClass;
    };
    const Row rows[] = {
        {"video", [](NodeBuilder& b) -> TVBase& { return b.Video("video", 10); }, &Is<TVVideo>},
        {"texture", [](NodeBuilder& b) -> TVBase& { return b.AnimatedTexture("texture", {4, 6}); },
         &Is<TVAnimatedTexture>},
        {"panel", [](NodeBuilder& b) -> TVBase& { return b.Panel("panel"); }, &Is<TVVideoSurface>},
        {"widget", [](NodeBuilder& b) -> TVBase& { return b.Widget("widget"); }, &Is<TVQuadWidget>},
        {"rail", [](NodeBuilder& b) -> TVBase& { return b.Rail("rail", {0, 1}); }, &Is<TVRail>},
        {"hotspot", [](NodeBuilder& b) -> TVBase& { return b.Hotspot("hotspot"); }, &Is<TVHotspotNode>},
        {"drawable", [](NodeBuilder& b) -> TVBase& { return b.NodeDrawable("drawable"); },
         &Is<TVNodeDrawable>},
        {"link", [](NodeBuilder& b) -> TVBase& { return b.LinkNode("link"); }, &Is<TVLinkNode>},
        {"layer_default", [](NodeBuilder& b) -> TVBase& { return b.CubeNode("layer_default"); },
         &Is<TVCubeNode>},
        {"lights", [](NodeBuilder& b) -> TVBase& { return b.Lightset("lights"); }, &Is<TVLightset>},
        {"fade", [](NodeBuilder& b) -> TVBase& { return b.Interpolator("fade", 0, 1, 500); },
         &Is<TVInterpolatorObject>},
        {"copies", [](NodeBuilder& b) -> TVBase& { return b.ClipGroup("copies", 2, ""); },
         &Is<TVLinkClipGroup>},
        {"smoke", [](NodeBuilder& b) -> TVBase& { return b.ParticleSystem("smoke"); },
         &Is<TVParticleSystem>},
        {"block", [](NodeBuilder& b) -> TVBase& { return b.CommandBlock("block", {}); }, &Is<TVCommandBlock>},
        {"stranger", [](NodeBuilder& b) -> TVBase& { return b.Stranger("stranger"); },
         [](const TVBase* found) { return found != nullptr && typeid(*found) == typeid(TVBase); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh bed for each row keeps one object's warnings out of the next row's count.
        BehaviourTestBed bed;
        const TVBase* built = nullptr;
        // The recipe's callback runs during Load and hands the built object's address out through
        // the captured pointer.
        bed.Load(kNode, NodeRecipe().Objects([&](NodeBuilder& b) { built = &row.build(b); }));
        const TVBase* found = bed.scene.ResolvePath(std::string("w3_z02_n070.") + row.name);
        // Two null pointers would also compare equal; the class check that follows rules that out.
        EXPECT_EQ(found, built);
        EXPECT_TRUE(row.ofClass(found));
        EXPECT_EQ(bed.Warnings(), 0u) << bed.LogSinceStart();
    }
}

TEST(NodeBuilder, TheObjectsWorkWithoutADevice)
{
    BehaviourTestBed bed;
    // Objects passed as arguments are built before the object that uses them. The clip group names
    // the handle by its full path instead, after the rail's line has built it.
    bed.Load(kNode, NodeRecipe().Objects([](NodeBuilder& b) {
        b.Panel("panel", &b.AnimatedTexture("texture", {4, 6}));
        b.Rail("rail", {0, 1}, &b.LinkNode("handle"));
        b.ClipGroup("copies", 3, "w3_z02_n070.handle");
        b.CubeNode("layer_default");
        b.Lightset("lights", &b.Interpolator("fade", 0, 1, 500));
        b.ParticleSystem("smoke");
        b.Video("bell", 10);
        b.CommandBlock("ring", {"VideoPlay('w3_z02_n070.bell')"});
    }));
    auto& texture = *bed.Find<TVAnimatedTexture>("texture");
    // One video for each entry of {4, 6}.
    EXPECT_EQ(texture.VideoCount(), 2u);
    EXPECT_EQ(bed.Find<TVVideoSurface>("panel")->CurrentSource(), &texture);

    bed.Find<TVRail>("rail")->SetPosition(1.0f);
    // The rail runs from 0 to 1, so position 1 carries the attached handle to x = 1.
    EXPECT_FLOAT_EQ(bed.Find<TVLinkNode>("handle")->Position().x, 1.0f);
    EXPECT_EQ(bed.Find<TVLinkClipGroup>("copies")->GetChildCount(), 3u);
    EXPECT_EQ(bed.contexts.panorama.DefaultCube(), bed.Find<TVCubeNode>("layer_default"));
    EXPECT_EQ(bed.Find<TVLightset>("lights")->Source(), bed.Find("fade"));
    EXPECT_NE(bed.Find<TVParticleSystem>("smoke")->Description(), nullptr);

    // Interpolators advance with the frames; command blocks run their lines.
    auto& fade = *bed.Find<TVInterpolatorObject>("fade");
    // The interpolator lasts 500 ms and a bed frame 0.02 s, so the 30 frames give 0.6 s, enough to
    // finish it.
    fade.Start();
    bed.Frames(30);
    EXPECT_FALSE(fade.IsPlaying());
    // The block's line names the bell by its full path, so the node's prefix there must match
    // kNode.
    bed.Find<TVCommandBlock>("ring")->Run();
    EXPECT_TRUE(bed.Find<TVVideo>("bell")->IsPlaying());
    // The node's objects go with the node.
    bed.Load({3, 2, 80});
    // The panorama must not keep a pointer to the freed cube. The references to the texture and
    // the fade taken above are no longer valid here either.
    EXPECT_EQ(bed.contexts.panorama.DefaultCube(), nullptr);
}

}  // namespace
}  // namespace vt::gametest
