// Clip groups: copies made from the source their record names, counts that
// cannot be trusted, the copies by index, and the instanced copies playing
// and blending clips apart under an injected clock.
#include "render/hierarchy/clip_group.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "core/clock/clock.h"
#include "core/file/stream.h"
#include "core/object/scene.h"
#include "render/hierarchy/hierarchy_root.h"
#include "render/mesh/indexed_triangle_list.h"
#include "testkit/animation_writer.h"
#include "testkit/mesh_writer.h"

namespace vt {
namespace {

constexpr float kQuarterTurn = 1.5707963f;

// Puts two sources into a scene whose current node is named w1_z01_n010: "arm", a plain hierarchy
// for link groups, and "skeleton", an animated root for instanced groups. Time moves only when
// Advance changes `now`, which the clock reads through the lambda given to it.
class ClipGroupTest : public ::testing::Test {
protected:
    ClipGroupTest()
        : clock(&events, [this] { return now; })
    {
        // This name is the first part of the paths the group records use, as in "w1_z01_n010.arm";
        // without it they would not resolve.
        scene.SetCurrentNodeName("w1_z01_n010");
        // A hierarchy node with one child, and a root node over the same
        // shape whose tip has a rotation channel and a clip that turns it.
        testkit::HierarchyNodeData arm;
        arm.name = "arm";
        arm.children.push_back({"hand", MatTranslation({0, 1, 0}), {}, {}, {}});
        TVStream armStream = TVStream::FromBytes(testkit::HierarchyNodeRecord(arm), "arm.bin");
        auto node = std::make_unique<TVHierarchyNode>(events);
        node->LoadFromStream(armStream);
        // The plain pointer is taken before the move, since the scene owns the node afterwards.
        source = node.get();
        scene.AddObject(std::move(node), TVSceneList::Node);

        auto root = std::make_unique<TVRootNode>(events, &clock);
        TVStream rootStream = TVStream::FromBytes(Skeleton(), "skeleton.bin");
        root->LoadFromStream(rootStream);
        skeleton = root.get();
        scene.AddObject(std::move(root), TVSceneList::Node);
        clock.Resync();
    }

    // The record of a root node that carries its own hierarchy. The tip's rotation channel and the
    // track in each clip share the name "tip_rot", which is what lets a clip turn the tip.
    static std::vector<std::byte> Skeleton()
    {
        testkit::AnimatedTransformData tip;
        tip.position = {0, 1, 0};
        tip.rotationName = "tip_rot";
        testkit::RootNodeData root;
        root.name = "skeleton";
        root.form = 1;
        root.hierarchy.name = "frame";
        testkit::HierarchyNodeData tipNode;
        tipNode.name = "tip";
        tipNode.local = MatTranslation({0, 1, 0});
        tipNode.animated = tip;
        root.hierarchy.children.push_back(std::move(tipNode));
        const Quaternion turned = QuatFromAxisAngle({0, 0, 1}, kQuarterTurn);
        // "back" and "still" have the same keys and differ only in name, so a test can start both
        // and still tell their players apart.
        for (const char* name : {"turn", "back", "still"}) {
            testkit::AnimClipData clip;
            clip.name = name;
            clip.loop = true;
            clip.pack.length = 1;
            testkit::AnimTrackData track;
            track.code = 6;
            track.name = "tip_rot";
            const std::array<float, 4> target =
                std::string_view(name) == "turn" ? std::array<float, 4>{turned.x, turned.y, turned.z, turned.w}
                                                 : std::array<float, 4>{0, 0, 0, 1};
            // "turn" reaches the quarter turn at 1 s; the others hold still.
            track.keys = {{0, {0, 0, 0, 1}, {}, {}, 0, 0}, {1, target, {}, {}, 0, 0}};
            clip.pack.tracks.push_back(std::move(track));
            root.clips.push_back(std::move(clip));
        }
        return testkit::RootNodeRecord(root);
    }

    template <class Group>
    std::unique_ptr<Group> Load(std::uint32_t count, std::string_view path)
    {
        std::unique_ptr<Group> group;
        // The instanced group also takes the clock. The branch is chosen at compile time, so each
        // group type is built only with the constructor arguments it accepts.
        if constexpr (std::is_same_v<Group, TVInstancedClipGroup>)
            group = std::make_unique<Group>(events, &scene, &clock);
        else
            group = std::make_unique<Group>(events, &scene);
        TVStream stream = TVStream::FromBytes(testkit::ClipGroupRecord("copies", count, path), "group.bin");
        group->LoadFromStream(stream);
        // Reading must use up the whole record; bytes left over would mean that reader and writer
        // disagree about its layout.
        EXPECT_TRUE(stream.AtEnd());
        return group;
    }

    // Steps of 0.1 s: the clock ticks, the group updates its copies.
    void Advance(TVClipGroup& group, double seconds)
    {
        // The small margin absorbs rounding: ten additions of 0.1 give slightly less than 1.0, and
        // a plain comparison would then make an eleventh step. Advance(group, 0.5) makes five.
        for (double t = 0; t < seconds - 1e-9; t += 0.1) {
            now += std::chrono::milliseconds(100);
            // The tick comes first so that the update sees the new time.
            clock.Tick();
            group.Update();
        }
    }

    // The angle about Z of the tip of an instanced copy.
    static float TipAngle(TVBase* copy)
    {
        auto* root = dynamic_cast<TVRootNode*>(copy);
        TVHierarchyNode* tip = root ? root->FindNode("tip") : nullptr;
        // NaN fails every EXPECT_NEAR, so a missing tip cannot pass for an angle of 0.
        if (!tip)
            return std::nanf("");
        // With row vectors the first row of a turn about Z is (cos, sin, 0), so atan2 of its
        // second and first elements gives the angle.
        const Matrix& m = tip->LocalMatrix();
        return std::atan2(m.m[0][1], m.m[0][0]);
    }

    TVEventRegistry events;
    TVScene scene{events};
    TVClock::TimePoint now{};
    TVClock clock;
    // Neither pointer owns its object; the scene does.
    TVHierarchyNode* source = nullptr;
    TVRootNode* skeleton = nullptr;
};

TEST_F(ClipGroupTest, ALinkGroupHoldsNumberedCopiesOfItsSource)
{
    auto group = Load<TVLinkClipGroup>(3, "w1_z01_n010.arm");
    EXPECT_EQ(group->Name(), "copies");
    EXPECT_TRUE(group->IsPathContainer());
    ASSERT_EQ(group->GetChildCount(), 3u);
    for (std::uint32_t i = 0; i < 3; ++i) {
        auto* copy = dynamic_cast<TVHierarchyNode*>(group->GetChild(i));
        ASSERT_NE(copy, nullptr);
        // A copy is named after its index, not after the source.
        EXPECT_EQ(copy->Name(), std::to_string(i));
        EXPECT_NE(copy, source);
        ASSERT_EQ(copy->NodeCount(), 1u);
        EXPECT_EQ(copy->Node(0)->WorldMatrix(), MatTranslation({0, 1, 0}));
    }
    EXPECT_NE(group->GetChild(0), group->GetChild(1));
    // An index past the end gives the group itself and not null. Here 3 is the first such index.
    EXPECT_EQ(group->GetChild(3), group.get());
    // Dotted paths reach the copies through the group.
    TVBase* second = group->GetChild(1u);
    // The group moves into the scene, so `second` had to be fetched before this. The path then
    // goes from the node name to the group "copies" and on to the copy named "1".
    scene.AddObject(std::move(group), TVSceneList::Node);
    EXPECT_EQ(scene.ResolvePath("w1_z01_n010.copies.1"), second);
}

TEST_F(ClipGroupTest, WithoutItsSourceAGroupAnswersForEveryIndex)
{
    auto missing = Load<TVLinkClipGroup>(4, "w1_z01_n010.nothing");
    // The count from the record stays at 4 although no copy could be made, so Count and
    // GetChildCount may differ, and even index 0 is out of range.
    EXPECT_EQ(missing->Count(), 4u);
    EXPECT_EQ(missing->GetChildCount(), 0u);
    EXPECT_EQ(missing->GetChild(0), missing.get());
    auto instanced = Load<TVInstancedClipGroup>(2, "");
    EXPECT_EQ(instanced->GetChild(1), instanced.get());
    EXPECT_EQ(instanced->HierarchyName(), "");
}

TEST_F(ClipGroupTest, AHugeCountMakesNoMoreThanTheLimit)
{
    auto group = Load<TVLinkClipGroup>(0xFFFFFFFF, "w1_z01_n010.arm");
    // The limit applies to the stored count as well as to the copies made, so the two agree here.
    EXPECT_EQ(group->Count(), TVClipGroup::kMaxCopies);
    EXPECT_EQ(group->GetChildCount(), TVClipGroup::kMaxCopies);
    EXPECT_EQ(group->GetChild(TVClipGroup::kMaxCopies), group.get());
}

TEST_F(ClipGroupTest, ARecordCutShortFails)
{
    auto bytes = testkit::ClipGroupRecord("copies", 2, "w1_z01_n010.arm");
    bytes.pop_back();
    TVStream stream = TVStream::FromBytes(bytes, "group.bin");
    TVLinkClipGroup group(events, &scene);
    EXPECT_THROW(group.LoadFromStream(stream), TVStreamError);
    // The source does exist, so having no copies is the result of the failed read and not of an
    // unresolved path.
    EXPECT_EQ(group.GetChildCount(), 0u);
}

TEST_F(ClipGroupTest, InstancedCopiesPlayTheirClipsApart)
{
    auto group = Load<TVInstancedClipGroup>(2, "w1_z01_n010.skeleton");
    EXPECT_EQ(group->HierarchyName(), "skeleton");
    ASSERT_EQ(group->GetChildCount(), 2u);
    auto* first = dynamic_cast<TVRootNode*>(group->GetChild(0u));
    auto* second = dynamic_cast<TVRootNode*>(group->GetChild(1u));
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first->IsActive());
    EXPECT_EQ(first->Name(), "0");
    ASSERT_NE(first->Top(), nullptr);
    // Each copy has a hierarchy of its own, so posing one moves neither the source nor its
    // siblings.
    EXPECT_NE(first->Top(), skeleton->Top());

    first->ApplyTransition(*skeleton->FindClip("turn"), 0, 0);
    first->Play();
    // Half of a one-second clip gives half of the quarter turn, about 0.785. The second copy had
    // no clip applied and stays at 0.
    Advance(*group, 0.5);
    EXPECT_NEAR(TipAngle(first), kQuarterTurn / 2, 1e-3);
    EXPECT_NEAR(TipAngle(second), 0, 1e-6);

    // A skinned mesh's bones follow the copy they are posed from.
    TVSkinningParameters skin;
    skin.AddBone("tip", kIdentityMatrix);
    skin.AddBone("elbow", kIdentityMatrix);
    // The result counts the bones that found a node of their name: "tip" does, "elbow" does not,
    // so 1.
    EXPECT_EQ(PoseBonesFromHierarchy(skin, *first->Top()), 1u);
    EXPECT_EQ(skin.Bone(0)->Pose(), first->FindNode("tip")->WorldMatrix());
}

TEST_F(ClipGroupTest, TheNewestOfThreeBlendedClipsEndsTheOlderOnesWhenItsFadeCompletes)
{
    auto group = Load<TVInstancedClipGroup>(1, "w1_z01_n010.skeleton");
    auto* copy = dynamic_cast<TVRootNode*>(group->GetChild(0u));
    ASSERT_NE(copy, nullptr);
    copy->Play();
    copy->ApplyTransition(*skeleton->FindClip("turn"), 0, 0);
    Advance(*group, 0.2);
    copy->ApplyTransition(*skeleton->FindClip("back"), 0, 1.0f);
    Advance(*group, 0.2);
    TVClipPlayer& newest = copy->ApplyTransition(*skeleton->FindClip("still"), 0, 0.5f);
    EXPECT_EQ(copy->Mixer().PlayerCount(), 3u);
    Advance(*group, 0.3);
    EXPECT_EQ(copy->Mixer().PlayerCount(), 3u);
    Advance(*group, 0.3);
    ASSERT_EQ(copy->Mixer().PlayerCount(), 1u);
    // Comparing addresses shows that the surviving player is the very one ApplyTransition
    // returned, not a new one in its place.
    EXPECT_EQ(copy->Mixer().Player(0), &newest);
    // "still" holds the tip straight.
    EXPECT_NEAR(TipAngle(copy), 0, 1e-3);
}

TEST_F(ClipGroupTest, AnInstancedGroupForgetsAHierarchyThatGoes)
{
    auto group = Load<TVInstancedClipGroup>(1, "w1_z01_n010.skeleton");
    ASSERT_EQ(group->Hierarchy(), skeleton);
    scene.RemoveObject(skeleton, TVSceneList::Node);
    // The fixture's own pointer is cleared too, as the scene no longer keeps the object it pointed
    // to.
    skeleton = nullptr;
    EXPECT_EQ(group->Hierarchy(), nullptr);
    // The copy stays, because it does not depend on the source once it is made.
    EXPECT_EQ(group->GetChildCount(), 1u);
}

}  // namespace
}  // namespace vt
