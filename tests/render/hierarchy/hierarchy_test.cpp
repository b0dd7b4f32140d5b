/*
 * Checks how node, root, link and clip records are read, copied, linked and played. Plain field
 * structs are turned into record bytes by the testkit writers and read back through a TVStream, so
 * the tests run the real loaders; cutting the bytes short or forcing a count gives the malformed
 * cases. Playback needs no real time: Frame moves a hand-set time on, ticks the clock and updates
 * the scene, after which node positions and fired events are compared with worked values. Root
 * nodes belong to the fixture's scene, while clips, players and mixers used on their own belong to
 * the test.
 */
#include "render/hierarchy/hierarchy_node.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/clock/clock.h"
#include "core/file/stream.h"
#include "core/hierarchy/hierarchy_clip.h"
#include "render/hierarchy/hierarchy_link.h"
#include "render/hierarchy/hierarchy_root.h"
#include "core/object/scene.h"
#include "testkit/animation_writer.h"
#include "testkit/support/log_capture.h"

namespace vt {
namespace {

using namespace std::chrono_literals;
using testkit::LogCapture;
using testkit::AnimatedTransformData;
using testkit::AnimClipData;
using testkit::AnimKeyData;
using testkit::AnimPackData;
using testkit::AnimTrackData;
using testkit::HierarchyNodeData;

// Takes its children by value, so a tree is described from the leaves inwards and each level holds
// its own copy of what lies below it.
HierarchyNodeData NodeFields(std::string name, Vector3 translation, std::vector<HierarchyNodeData> children = {})
{
    HierarchyNodeData fields;
    fields.name = std::move(name);
    fields.local = MatTranslation(translation);
    fields.children = std::move(children);
    return fields;
}

// A node whose translation is the channel `channel`.
HierarchyNodeData AnimatedNodeFields(std::string name, std::string channel, Vector3 position)
{
    HierarchyNodeData fields = NodeFields(std::move(name), position);
    AnimatedTransformData animated;
    // The parameter was moved into NodeFields above, so the name has to be read back from fields.
    animated.name = fields.name;
    animated.position = position;
    animated.positionName = std::move(channel);
    fields.animated = animated;
    return fields;
}

AnimTrackData VectorTrack(std::string name, std::vector<AnimKeyData> keys)
{
    AnimTrackData track;
    // Code 5 gives a track that drives a translation channel; a track of code 4 on the same
    // channel is refused, as AChannelOfAnotherKindHoldsAndWarns shows.
    track.code = 5;
    track.name = std::move(name);
    track.keys = std::move(keys);
    return track;
}

// A key with only x set. The other components are zero, so a translation driven by such keys is
// described by its x alone.
AnimKeyData At(float time, float x) { return {time, {x, 0, 0, 0}, {}, {}, 0, 0}; }

// Builds the clip by writing a record and loading it, so a clip made here has passed through the
// same reader as one from a file. The caller owns it.
std::unique_ptr<TVAnimClip> MakeClip(TVEventRegistry& events, std::string name, AnimPackData pack, bool loop)
{
    TVStreamWriter out;
    testkit::WriteAnimClip(out, AnimClipData{std::move(name), loop, std::move(pack)});
    TVStream stream = out.ToStream("clip.bin");
    auto clip = std::make_unique<TVAnimClip>(events);
    clip->LoadFromStream(stream);
    return clip;
}

// The length is given apart from the keys: a pack may last 1 with a single key at 0, which makes
// it a constant pose.
AnimPackData PackOf(float length, std::vector<AnimTrackData> tracks)
{
    AnimPackData pack;
    pack.length = length;
    pack.tracks = std::move(tracks);
    return pack;
}

// The order of the members matters. The clock's lambda reads now, and the clock and the scene are
// built on events, so those two come first; destruction runs the other way, and the scene goes
// while events still stands.
class HierarchyTest : public ::testing::Test {
protected:
    std::unique_ptr<TVHierarchyNode> LoadNode(const HierarchyNodeData& fields)
    {
        // Besides loading, this checks that the reader used up the record exactly; a field left
        // unread would fail the test that called it.
        const auto record = testkit::HierarchyNodeRecord(fields);
        TVStream stream(record, "node.bin");
        auto node = std::make_unique<TVHierarchyNode>(events);
        node->LoadFromStream(stream);
        EXPECT_TRUE(stream.AtEnd());
        return node;
    }
    void Frame(std::chrono::milliseconds step)
    {
        // The time has to move before the tick, and the tick has to come before the update, or the
        // scene would be updated with the step of an earlier frame.
        now += step;
        clock.Tick();
        scene.Update();
    }

    TVClock::TimePoint now{};
    TVEventRegistry events;
    TVClock clock{&events, [this] { return now; }};
    TVScene scene{events};
};

TEST_F(HierarchyTest, ANodeRecordBuildsTheTreeWithWorldMatrices)
{
    HierarchyNodeData hand = AnimatedNodeFields("hand", "hand_pos", {0, 0, 1});
    const auto body = LoadNode(NodeFields("body", {10, 0, 0}, {NodeFields("arm", {0, 1, 0}, {hand}), NodeFields("leg", {})}));
    EXPECT_EQ(body->Name(), "body");
    ASSERT_EQ(body->NodeCount(), 2u);
    TVHierarchyNode* arm = body->Node(0);
    TVHierarchyNode* found = body->FindNode("hand");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Parent(), arm);
    // The translations add up along the chain: (10, 0, 0) + (0, 1, 0) + (0, 0, 1).
    EXPECT_EQ(found->Position(), (Vector3{10, 1, 1}));
    // The search respects case, and as the next check shows it includes the node it starts from.
    EXPECT_EQ(body->FindNode("Hand"), nullptr);
    EXPECT_EQ(body->FindNode("body"), body.get());
    ASSERT_NE(found->AnimatedTransform(), nullptr);
    // One binder per value: the translation's and the unnamed rotation's.
    ASSERT_EQ(found->Binders().size(), 2u);
    EXPECT_EQ(found->FindBinder("hand_pos"), found->Binders()[0].get());
    // The rotation's binder has an empty name, yet an empty name finds nothing: unnamed values
    // cannot be reached by channel.
    EXPECT_EQ(found->FindBinder(""), nullptr);
    EXPECT_EQ(arm->Binders().size(), 0u);

    // The new matrix replaces the old one, so the 10 along x is gone: (0, 0, 5) + (0, 1, 0) + (0,
    // 0, 1) = (0, 1, 6). Nodes further down must follow without being touched themselves.
    body->SetLocalMatrix(MatTranslation({0, 0, 5}));
    EXPECT_EQ(found->Position(), (Vector3{0, 1, 6}));

    // Detaching hands the ownership to the caller, so found stays valid through taken. With no
    // parent left, its world position falls back to its local (0, 0, 1).
    std::unique_ptr<TVHierarchyNode> taken = arm->DetachNode(*found);
    ASSERT_EQ(taken.get(), found);
    EXPECT_EQ(taken->Parent(), nullptr);
    EXPECT_EQ(taken->Position(), (Vector3{0, 0, 1}));
    EXPECT_EQ(arm->NodeCount(), 0u);
}

TEST_F(HierarchyTest, ACloneIsIndependentOfItsSource)
{
    const auto source = LoadNode(NodeFields("body", {1, 0, 0}, {AnimatedNodeFields("hand", "hand_pos", {0, 2, 0})}));
    const auto copy = source->CloneTree();
    TVHierarchyNode* hand = copy->FindNode("hand");
    ASSERT_NE(hand, nullptr);
    EXPECT_NE(hand, source->FindNode("hand"));
    EXPECT_EQ(hand->Position(), (Vector3{1, 2, 0}));
    ASSERT_EQ(hand->Binders().size(), 2u);
    // A copied binder must drive the value of the copy. If it still pointed at the source's value,
    // a clip played on the copy would move the source.
    EXPECT_NE(hand->Binders()[0]->DrivenValue(), source->FindNode("hand")->Binders()[0]->DrivenValue());
    copy->SetLocalMatrix(kIdentityMatrix);
    EXPECT_EQ(source->FindNode("hand")->Position(), (Vector3{1, 2, 0}));
}

TEST_F(HierarchyTest, MalformedNodeRecordsAreStreamErrorsAndChangeNothing)
{
    const auto record = testkit::HierarchyNodeRecord(
        NodeFields("body", {1, 0, 0}, {AnimatedNodeFields("hand", "hand_pos", {0, 2, 0}), NodeFields("leg", {})}));
    // One node serves for all the cuts, so a load that stored its name or a child before failing
    // would show in the checks of that same round.
    TVHierarchyNode node(events);
    node.SetName("before");
    for (std::size_t cut = 0; cut < record.size(); ++cut) {
        TVStream stream(std::span<const std::byte>(record).first(cut), "cut.bin");
        EXPECT_THROW(node.LoadFromStream(stream), TVStreamError) << cut;
        ASSERT_EQ(node.Name(), "before");
        ASSERT_EQ(node.NodeCount(), 0u);
    }

    HierarchyNodeData huge = NodeFields("huge", {});
    // The record claims 2147483647 children and holds none, so the count must be refused or run
    // into the end of the data.
    huge.childCountField = 0x7FFFFFFF;
    HierarchyNodeData deep = NodeFields("leaf", {});
    // The leaf is wrapped kMaxHierarchyDepth + 1 times, which puts it below the allowed depth
    // whether or not the top level is counted.
    for (std::size_t i = 0; i < kMaxHierarchyDepth + 1; ++i)
        deep = NodeFields("n", {}, {deep});
    HierarchyNodeData badPart = AnimatedNodeFields("bad", "bad_pos", {});
    badPart.animated->rotationCode = 9;
    // A child follows the bad rotation, so there is more data to read after it: the load has to
    // fail because of the unknown code itself.
    badPart.children = {NodeFields("after", {})};
    LogCapture log(3);
    for (const HierarchyNodeData* fields : {&huge, &deep, &badPart}) {
        SCOPED_TRACE(fields->name);
        const auto bytes = testkit::HierarchyNodeRecord(*fields);
        TVStream stream(bytes, "bad.bin");
        EXPECT_THROW(node.LoadFromStream(stream), TVStreamError);
        EXPECT_EQ(node.Name(), "before");
    }
    EXPECT_EQ(log.Count("WARNING: Unknown animated rotation (9) in: bad"), 1u);
}

TEST_F(HierarchyTest, AClipPlayerWrapsOrStopsAtTheEndsInBothDirections)
{
    struct Case {
        const char* what;
        bool loop;
        float rate;
        float length;
        // The time and the step expected after each advance of 0.4. Both lists need the same
        // length, since the loop runs over times and indexes steps with it.
        std::vector<float> times;
        std::vector<TVClipPlayer::Step> steps;
    };
    using S = TVClipPlayer::Step;
    // Looping forward gives 0.4, 0.8, then 1.2, which wraps to 0.2; backwards from 1 it gives 0.6,
    // 0.2, then -0.2, which wraps to 0.8. A clip that plays once stops at the end it reaches and
    // reports Ended a single time, after which it says Playing while its time stands still.
    // Without length a looping clip reports no wrap, and one that plays once ends on the first
    // advance.
    const Case cases[] = {
        {"once forward", false, 1, 1, {0.4f, 0.8f, 1, 1}, {S::Playing, S::Playing, S::Ended, S::Playing}},
        {"looping forward", true, 1, 1, {0.4f, 0.8f, 0.2f, 0.6f}, {S::Playing, S::Playing, S::Looped, S::Playing}},
        {"once backwards", false, -1, 1, {0.6f, 0.2f, 0, 0}, {S::Playing, S::Playing, S::Ended, S::Playing}},
        {"looping backwards", true, -1, 1, {0.6f, 0.2f, 0.8f}, {S::Playing, S::Playing, S::Looped}},
        {"looping without length", true, 1, 0, {0, 0}, {S::Playing, S::Playing}},
        {"once without length", false, 1, 0, {0, 0}, {S::Ended, S::Playing}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto clip = MakeClip(events, "c", PackOf(c.length, {VectorTrack("x", {At(0, 0), At(1, 10)})}), c.loop);
        // Backward cases start at 1, the end of their clip; from 0 they would reach the limit on
        // the first advance.
        TVClipPlayer player(*clip, c.rate < 0 ? 1.0f : 0.0f);
        player.SetRate(c.rate);
        for (std::size_t i = 0; i < c.times.size(); ++i) {
            EXPECT_EQ(player.Advance(0.4f), c.steps[i]) << i;
            EXPECT_NEAR(player.Time(), c.times[i], 1e-6) << i;
        }
    }
}

TEST_F(HierarchyTest, AClipThatPlaysOnceEndsOnItsLastPoseAndOutlivesNothing)
{
    auto clip = MakeClip(events, "open", PackOf(1, {VectorTrack("x", {At(0, 0), At(1, 10)})}), false);
    Vector3 x;
    // The track writes its sampled value straight into x, so the pose can be read without a node.
    clip->Pack()->FindTrack("x")->AddTarget(&x);
    auto player = std::make_unique<TVClipPlayer>(*clip);
    player->Advance(0.7f);
    EXPECT_FLOAT_EQ(x.x, 7);
    player->Advance(0.7f);
    EXPECT_FLOAT_EQ(x.x, 10);  // not the first pose, to which the wrap would lead
    // Taken before the clip is freed. The pointer stays good because the player holds a reference
    // of its own, and the count of 1 below shows it is then the only holder.
    TAnimationPack* pack = clip->Pack();
    clip.reset();  // the player keeps the pack, forgets the clip
    EXPECT_EQ(player->Clip(), nullptr);
    EXPECT_EQ(player->Pack(), pack);
    EXPECT_EQ(pack->RefCount(), 1);
}

TEST_F(HierarchyTest, TheMixerDropsOlderPlayersWhenTheNewestHasFadedIn)
{
    // The pack has no tracks, as only the fades matter here.
    auto clip = MakeClip(events, "c", PackOf(10, {}), true);
    TVClipMixer mixer;
    mixer.Add(std::make_unique<TVClipPlayer>(*clip), 0);
    mixer.Add(std::make_unique<TVClipPlayer>(*clip), 1);
    mixer.Add(std::make_unique<TVClipPlayer>(*clip), 0.5f);
    // Kept as a pointer because the index changes: once the older players are dropped, the newest
    // moves from 2 to 0.
    TVClipPlayer* newest = mixer.Player(2);
    // The newest stands at 0.3 / 0.5 = 0.6 of its fade, so nobody is dropped yet, not even the
    // first player, whose own fade took no time.
    mixer.Advance(0.3f);
    EXPECT_EQ(mixer.PlayerCount(), 3u);
    // The newest completes; the older two go, though the first completed
    // long ago and the second is half way.
    mixer.Advance(0.3f);
    ASSERT_EQ(mixer.PlayerCount(), 1u);
    EXPECT_EQ(mixer.Player(0), newest);
    ASSERT_EQ(mixer.Timers().size(), 1u);
    // 0.6 / 0.5 would be 1.2; progress is held at 1. The timers shrink together with the players,
    // so that both lists keep matching by index.
    EXPECT_EQ(mixer.Timers()[0].Progress(), 1);

    auto body = LoadNode(NodeFields("body", {}, {NodeFields("arm", {})}));
    TVBlendTarget* targets[] = {body.get(), body->Node(0)};
    mixer.SetTargets(targets);
    EXPECT_EQ(mixer.FindTarget("arm"), body->Node(0));
    EXPECT_EQ(mixer.FindTarget("leg"), nullptr);
}

class RootNodeTest : public HierarchyTest {
protected:
    // The scene owns the root node, so the reference holds until the object is removed from the
    // scene. The node is given the test clock, whose steps Frame decides.
    TVRootNode& AddRoot(const testkit::RootNodeData& fields)
    {
        const auto record = testkit::RootNodeRecord(fields);
        TVStream stream(record, "root.bin");
        auto root = std::make_unique<TVRootNode>(events, &clock);
        root->LoadFromStream(stream);
        EXPECT_TRUE(stream.AtEnd());
        return static_cast<TVRootNode&>(*scene.AddObject(std::move(root), TVSceneList::Node));
    }

    testkit::RootNodeData DoorFields()
    {
        testkit::RootNodeData fields;
        fields.name = "door";
        // Form 1 carries the hierarchy within the record; form 2 names one by path, to be copied
        // later by ResolveLink. Form 3 is refused.
        fields.form = 1;
        fields.hierarchy = NodeFields("model", {}, {AnimatedNodeFields("panel", "panel_pos", {5, 0, 0}),
                                                AnimatedNodeFields("handle", "handle_pos", {0, 1, 0})});
        // All four clips drive panel_pos and none drives handle_pos. The panel rests at x = 5, a
        // value that neither "shut" (0) nor "open" (10) gives, so a panel left alone can be told
        // from a driven one. "swing" and "close" make the same movement, the first looping, the
        // second played once.
        fields.clips = {
            {"shut", true, PackOf(1, {VectorTrack("panel_pos", {At(0, 0)})})},
            {"open", true, PackOf(1, {VectorTrack("panel_pos", {At(0, 10)})})},
            {"swing", true, PackOf(0.25f, {VectorTrack("panel_pos", {At(0, 0), At(0.25f, 1)})})},
            {"close", false, PackOf(0.25f, {VectorTrack("panel_pos", {At(0, 0), At(0.25f, 1)})})},
        };
        return fields;
    }

    // Gives the world x. The model node stands at the origin, so this equals the channel's value.
    // Needs a top node that has a panel, so not before a link is resolved.
    float PanelX(TVRootNode& root) { return root.Top()->FindNode("panel")->Position().x; }
};

// Records who sent each event and with which value. It is bound by address, so it has to live as
// long as frames may still fire events at it.
struct ClipEvents {
    void OnFirst(TVBase* sender, std::int32_t value) { first.push_back({sender, value}); }
    void OnSecond(TVBase* sender, std::int32_t value) { second.push_back({sender, value}); }
    std::vector<std::pair<TVBase*, std::int32_t>> first, second;
};

TEST_F(RootNodeTest, TheRecordGivesTheTopNodeAndTheClips)
{
    TVRootNode& root = AddRoot(DoorFields());
    EXPECT_EQ(root.Name(), "door");
    ASSERT_NE(root.Top(), nullptr);
    // The record calls this node "model"; the root node renames its top node to "root", and paths
    // such as the last one below rely on that.
    EXPECT_EQ(root.Top()->Name(), "root");
    EXPECT_EQ(root.ClipCount(), 4u);
    EXPECT_EQ(root.FindClip("open"), root.Clip(1));
    EXPECT_EQ(root.Clip(1)->Owner(), &root);
    // The paths below begin with the current node's name, so it has to be set before they are
    // resolved.
    scene.SetCurrentNodeName("w1_z01_n020");
    EXPECT_EQ(scene.ResolvePath("w1_z01_n020.door.open"), root.Clip(1));
    EXPECT_EQ(scene.ResolvePath("w1_z01_n020.door.root.panel"), root.Top()->FindNode("panel"));
}

TEST_F(RootNodeTest, ATransitionFadesFromTheOldClipToTheNew)
{
    TVRootNode& root = AddRoot(DoorFields());
    root.Play();
    root.ApplyTransition(*root.FindClip("shut"), 0, 0);
    Frame(100ms);
    EXPECT_FLOAT_EQ(PanelX(root), 0);
    EXPECT_FLOAT_EQ(root.Top()->FindNode("handle")->Position().y, 1);  // no track: it holds

    root.ApplyTransition(*root.FindClip("open"), 0, 0.5f);
    // Each frame is 0.1 of a fade lasting 0.5, so the new clip gains a weight of 0.2 per frame:
    // first 0.8 * 0 + 0.2 * 10 = 2. The sixth frame shows that the value stays at 10 once the fade
    // is over.
    const float expected[] = {2, 4, 6, 8, 10, 10};
    for (float x : expected) {
        Frame(100ms);
        EXPECT_NEAR(PanelX(root), x, 1e-4);
    }
    ASSERT_EQ(root.Mixer().PlayerCount(), 1u);
    const TVClipPlayer* remaining = root.Mixer().Player(0);
    ASSERT_NE(remaining, nullptr);
    EXPECT_EQ(remaining->Clip(), root.FindClip("open"));

    root.Stop();
    // With no fade time this would bring the panel to 0 in the next frame if the root node were
    // still playing.
    root.ApplyTransition(*root.FindClip("shut"), 0, 0);
    Frame(100ms);
    EXPECT_NEAR(PanelX(root), 10, 1e-4);  // stopped: nothing advances
}

TEST_F(RootNodeTest, ClipEventsTellOfWrapsAndEnds)
{
    TVRootNode& root = AddRoot(DoorFields());
    ClipEvents clipEvents;
    root.FirstEvent().Add<&ClipEvents::OnFirst>(&clipEvents);
    root.SecondEvent().Add<&ClipEvents::OnSecond>(&clipEvents);
    root.Play();
    TVAnimClip* swing = root.FindClip("swing");
    root.ApplyTransition(*swing, 0, 0);
    // The clip lasts 0.25: 0.3 wraps to 0.05, and two frames later 0.25 is reached again. Six
    // frames make 0.6, which holds two whole rounds with room to spare, so rounding at the second
    // wrap cannot change the count.
    for (int i = 0; i < 6; ++i)
        Frame(100ms);  // wraps in the third and the fifth frame
    EXPECT_EQ(clipEvents.first, (std::vector<std::pair<TVBase*, std::int32_t>>{{swing, -1}, {swing, -1}}));
    EXPECT_TRUE(clipEvents.second.empty());

    TVAnimClip* close = root.FindClip("close");
    root.ApplyTransition(*close, 0, 0);
    // The end is reached in the third frame (0.3 held at 0.25); the two further frames show that
    // the event is not fired again.
    for (int i = 0; i < 5; ++i)
        Frame(100ms);
    EXPECT_EQ(clipEvents.second, (std::vector<std::pair<TVBase*, std::int32_t>>{{close, 1}}));
    EXPECT_FALSE(close->IsPlaying());
    EXPECT_NEAR(PanelX(root), 1, 1e-5);  // its last pose
}

TEST_F(RootNodeTest, AChannelOfAnotherKindHoldsAndWarns)
{
    testkit::RootNodeData fields = DoorFields();
    AnimTrackData floats;
    // A code 4 track under the name of a translation channel: the names match, the kinds do not.
    // Its value of 3 must not reach the panel, which keeps its 5.
    floats.code = 4;
    floats.name = "panel_pos";
    floats.keys = {AnimKeyData{0, {3}, {}, {}, 0, 0}};
    fields.clips = {{"wrong", true, PackOf(1, {floats})}};
    TVRootNode& root = AddRoot(fields);
    // Set up after the load, so only warnings from playing the clip are counted.
    LogCapture log(3);
    root.Play();
    root.ApplyTransition(*root.FindClip("wrong"), 0, 0);
    Frame(100ms);
    EXPECT_FLOAT_EQ(PanelX(root), 5);
    EXPECT_EQ(log.Count("WARNING: Bad animation type for: panel_pos"), 1u);
}

TEST_F(RootNodeTest, AHandlerMayFreeTheRootNodeThatFiresIt)
{
    TVRootNode& root = AddRoot(DoorFields());
    // Stands first in the event's list and takes the root node out of the scene that owns it, in
    // the middle of the root node's own update.
    struct Freer {
        void OnFirst(TVBase*, std::int32_t) { scene->RemoveObject(root, TVSceneList::Node); }
        TVScene* scene;
        TVRootNode* root;
    } freer{&scene, &root};
    ClipEvents later;
    root.FirstEvent().Add<&Freer::OnFirst>(&freer);
    // Added after the handler that frees the root node, so it must not be called any more: firing
    // has to stop once the sender is gone.
    root.FirstEvent().Add<&ClipEvents::OnFirst>(&later);
    root.Play();
    root.ApplyTransition(*root.FindClip("swing"), 0, 0);
    // The fade of 1 outlasts the three frames, so the root node still has two players when a wrap
    // fires, and the update must not go on to the other one after the handler returns.
    root.ApplyTransition(*root.FindClip("swing"), 0.1f, 1);
    for (int i = 0; i < 3; ++i)
        Frame(100ms);
    // From here on root refers to a freed object; only the scene and the recorder may be looked
    // at.
    EXPECT_TRUE(scene.List(TVSceneList::Node).Empty());
    EXPECT_TRUE(later.first.empty());
}

TEST_F(RootNodeTest, ALinkedHierarchyIsCopiedAfterTheLoad)
{
    auto model = LoadNode(NodeFields("model", {}, {AnimatedNodeFields("panel", "panel_pos", {5, 0, 0})}));
    // Taken before the move. The scene owns the model from the next line on, and the pointer stays
    // valid while it is listed there.
    TVHierarchyNode* source = model.get();
    scene.AddObject(std::move(model), TVSceneList::Shared);
    testkit::RootNodeData fields = DoorFields();
    fields.form = 2;
    fields.linkPath = "shared.model";
    TVRootNode& root = AddRoot(fields);
    // Loading only stores the path. The top node appears when ResolveLink finds the model in the
    // scene, so the model has to be added before that call.
    EXPECT_EQ(root.Top(), nullptr);
    EXPECT_EQ(root.LinkPath(), "shared.model");
    ASSERT_TRUE(root.ResolveLink(scene));
    ASSERT_NE(root.Top(), nullptr);
    EXPECT_EQ(root.Top()->Name(), "root");
    EXPECT_NE(root.Top()->FindNode("panel"), source->FindNode("panel"));
    EXPECT_EQ(source->Name(), "model");

    root.Play();
    root.ApplyTransition(*root.FindClip("open"), 0, 0);
    Frame(100ms);
    EXPECT_FLOAT_EQ(PanelX(root), 10);
    EXPECT_FLOAT_EQ(source->FindNode("panel")->Position().x, 5);

    // A link that cannot be resolved leaves the earlier copy in place instead of emptying the root
    // node.
    root.SetLinkPath("shared.nothing");
    EXPECT_FALSE(root.ResolveLink(scene));
    EXPECT_NE(root.Top(), nullptr);
}

TEST_F(RootNodeTest, MalformedRootRecordsAreStreamErrors)
{
    const auto record = testkit::RootNodeRecord(DoorFields());
    for (std::size_t cut = 0; cut < record.size(); ++cut) {
        TVStream stream(std::span<const std::byte>(record).first(cut), "cut.bin");
        // A fresh root node for each cut; a failed load must leave it without clips, even when the
        // cut falls after some of them were read.
        TVRootNode root(events, &clock);
        EXPECT_THROW(root.LoadFromStream(stream), TVStreamError) << cut;
        EXPECT_EQ(root.ClipCount(), 0u);
    }
    testkit::RootNodeData unknownForm = DoorFields();
    unknownForm.form = 3;
    testkit::RootNodeData manyClips = DoorFields();
    // Claims 268435456 clips while four are written.
    manyClips.clipCountField = 0x10000000;
    for (const auto* fields : {&unknownForm, &manyClips}) {
        const auto bytes = testkit::RootNodeRecord(*fields);
        TVStream stream(bytes, "bad.bin");
        TVRootNode root(events, &clock);
        EXPECT_THROW(root.LoadFromStream(stream), TVStreamError);
    }
}

TEST_F(HierarchyTest, ALinkNodeLoadsTheZonesRootElseItsHierarchy)
{
    const auto record = testkit::LinkNodeRecord("link_z02", "z02", MatTranslation({1, 2, 3}));
    TVStream stream(record, "link.bin");
    TVLinkNode link(events);
    link.LoadFromStream(stream);
    EXPECT_TRUE(stream.AtEnd());
    EXPECT_EQ(link.Name(), "link_z02");
    EXPECT_EQ(link.Zone(), "z02");
    EXPECT_EQ(link.Position(), (Vector3{1, 2, 3}));
    EXPECT_EQ(TVLinkNode::LinkedItemPaths("z02"),
              (std::array<std::string, 2>{"notshared/z02/root.bin", "notshared/z02/hierarchy/z02.bin"}));

    std::vector<std::string> asked;
    // Only the second path has an item at first, so the load has to ask for the root, get null and
    // go on to the hierarchy. The lambda sees this map by reference, so later changes to it decide
    // what the next calls find.
    std::map<std::string, std::string> items = {{"notshared/z02/hierarchy/z02.bin", "z02_model"}};
    const TVObjectItemLoader load = [&](std::string_view path) -> std::unique_ptr<TVBase> {
        asked.emplace_back(path);
        const auto found = items.find(std::string(path));
        if (found == items.end())
            return nullptr;
        auto node = std::make_unique<TVHierarchyNode>(events);
        node->SetName(found->second);
        node->SetLocalMatrix(MatTranslation({0, 0, 1}));
        return node;
    };
    ASSERT_TRUE(link.AttachLoaded(load));
    EXPECT_EQ(asked, (std::vector<std::string>{"notshared/z02/root.bin", "notshared/z02/hierarchy/z02.bin"}));
    EXPECT_EQ(link.LinkedObjectName(), "z02_model");
    auto* linked = dynamic_cast<TVHierarchyNode*>(link.LinkedObject());
    ASSERT_NE(linked, nullptr);
    // The loaded node hangs below the link node: (1, 2, 3) + (0, 0, 1).
    EXPECT_EQ(linked->Position(), (Vector3{1, 2, 4}));

    auto copy = link.CloneTree();
    auto* linkCopy = dynamic_cast<TVLinkNode*>(copy.get());
    ASSERT_NE(linkCopy, nullptr);
    EXPECT_EQ(linkCopy->Zone(), "z02");
    ASSERT_NE(linkCopy->LinkedObject(), nullptr);
    // Cloning a link node copies the linked object too; sharing it would give one node two
    // parents.
    EXPECT_NE(linkCopy->LinkedObject(), link.LinkedObject());
    EXPECT_EQ(linkCopy->LinkedObjectName(), "z02_model");

    // Now both paths have an item and the root wins, being asked first. The new object replaces
    // the old one, hence the single node, and linked must not be used after this.
    items["notshared/z02/root.bin"] = "z02_root";
    ASSERT_TRUE(link.AttachLoaded(load));
    EXPECT_EQ(link.LinkedObjectName(), "z02_root");
    EXPECT_EQ(link.NodeCount(), 1u);

    items.clear();
    // A failed load keeps the object that is already linked.
    EXPECT_FALSE(link.AttachLoaded(load));
    EXPECT_EQ(link.LinkedObjectName(), "z02_root");
    // Clearing the children destroys the linked object, so the link node has to forget it and give
    // null.
    link.Children().Clear();
    EXPECT_EQ(link.LinkedObject(), nullptr);

    // Sixteen floats row by row with the translation in the last row, elements 12 to 14.
    const float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 7, 8, 9, 1};
    link.SetMatrix(matrix);
    EXPECT_EQ(link.Position(), (Vector3{7, 8, 9}));

    TVLinkNode noZone(events);
    EXPECT_FALSE(noZone.AttachLoaded(load));

    for (std::size_t cut = 0; cut < record.size(); ++cut) {
        TVStream part(std::span<const std::byte>(record).first(cut), "cut.bin");
        TVLinkNode cutLink(events);
        EXPECT_THROW(cutLink.LoadFromStream(part), TVStreamError) << cut;
    }
}

}  // namespace
}  // namespace vt
