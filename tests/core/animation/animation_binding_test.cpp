/*
 * Follows sampled values from tracks to the variables they drive. A track writes into its
 * bindings, Latch takes that value over, and the binder's Blend mixes its bindings by fade weight
 * into the driven variable. The transform tests read records from bytes, reach their parts as
 * named channels and hand the composed matrix to targets. Tracks, bindings and binders point at
 * each other without keeping each other alive, so the order of destruction is tested as well.
 */
#include "core/animation/animation_binding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "core/animation/animation_pack.h"
#include "core/animation/animation_transform.h"
#include "core/file/game_strings.h"
#include "core/file/stream.h"
#include "testkit/animation_writer.h"
#include "testkit/support/log_capture.h"

namespace vt {
namespace {

using testkit::LogCapture;
using testkit::AnimatedTransformData;

TEST(FadeTimerTest, ProgressOverTheDurationReportsTheEndOnce)
{
    // steps, progress and reported run in parallel: entry i holds one call to Advance, the
    // progress after it and its return value.
    struct Case {
        const char* what;
        float duration;
        std::vector<float> steps;
        std::vector<float> progress;
        std::vector<bool> reported;
    };
    // In the first row 0.2 of 0.5 seconds is 0.4, then 0.8; the third step would reach 1.2 and is
    // held at 1. Advance returns true on that step alone, not on the next one, which is also at 1.
    const Case cases[] = {
        {"half a second", 0.5f, {0.2f, 0.2f, 0.2f, 0.2f}, {0.4f, 0.8f, 1, 1}, {false, false, true, false}},
        {"a negative step goes back, not below 0", 1, {0.5f, -2, 0.25f}, {0.5f, 0, 0.25f}, {false, false, false}},
        {"a negative duration is complete at once", -1, {0.1f, 0.1f}, {1, 1}, {true, false}},
        {"so is a duration of 0", 0, {0.1f, 0.1f}, {1, 1}, {true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TVFadeTimer timer(c.duration);
        EXPECT_TRUE(timer.IsRunning());
        // A duration of 0 or less already reads as complete here, yet the timer still counts as
        // running, because the end is reported only by the first Advance.
        EXPECT_EQ(timer.Progress(), c.duration > 0 ? 0.0f : 1.0f);
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            EXPECT_EQ(timer.Advance(c.steps[i]), c.reported[i]) << i;
            EXPECT_NEAR(timer.Progress(), c.progress[i], 1e-6) << i;
        }
    }
}

// A float track that gives `value` everywhere.
std::unique_ptr<TVAnimTrack> ConstantTrack(std::uint32_t code, std::vector<float> value)
{
    testkit::AnimPackData pack;
    testkit::AnimTrackData track;
    track.code = code;
    testkit::AnimKeyData key;
    // value may hold at most four numbers, the size of a key's value array.
    for (std::size_t i = 0; i < value.size(); ++i)
        key.value[i] = value[i];
    // With a single key there is nothing to interpolate, which is what makes the track constant.
    track.keys = {key};
    pack.tracks = {track};
    TVStream stream = TVStream::FromBytes(testkit::AnimationPackBytes(pack), "pack.bin");
    // ReadKeys expects the stream to stand at the key data, so twelve bytes, one string and one
    // more byte are passed over first.
    stream.Skip(8 + 4);
    ReadString(stream);
    stream.Skip(1);
    auto result = CreateAnimTrack(code);
    result->ReadKeys(stream);
    return result;
}

// Each timer lasts one second, so advancing it by p leaves its progress at p. The result holds one
// weight per clip, in the order the clips were bound.
std::vector<TVFadeTimer> Weights(std::vector<float> progress)
{
    std::vector<TVFadeTimer> timers;
    for (float p : progress) {
        timers.emplace_back(1.0f);
        timers.back().Advance(p);
    }
    return timers;
}

TEST(ChannelBinderTest, BlendsTheClipsByTheirFadeWeights)
{
    float driven = 0;
    TVChannelBinder binder(TVAnimValueKind::Float, "door_rotX", &driven);
    auto first = ConstantTrack(4, {0});
    auto second = ConstantTrack(4, {10});
    TVClipBindings clipA, clipB;
    ASSERT_NE(binder.Bind(*first, clipA), nullptr);
    ASSERT_NE(binder.Bind(*second, clipB), nullptr);
    first->Apply(0);
    second->Apply(0);
    // Blend mixes what the bindings have latched, so this has to come after Apply and before
    // Blend.
    for (auto* clip : {&clipA, &clipB})
        for (auto& b : *clip)
            b->Latch();
    // The mix starts from the first clip's 0 and goes a quarter of the way to the second clip's
    // 10, which gives 2.5.
    binder.Blend(Weights({0.9f, 0.25f}));
    EXPECT_FLOAT_EQ(driven, 2.5f);  // the first clip's weight is never used
    binder.Blend(Weights({0.9f}));   // a binding without a timer weighs 1
    EXPECT_FLOAT_EQ(driven, 10);

    float nothing = 5;
    TVChannelBinder empty(TVAnimValueKind::Float, "x", &nothing);
    // With no bindings the channel is not left alone: Blend writes 0 over the 5.
    empty.Blend(Weights({0.5f}));
    EXPECT_EQ(nothing, 0);
}

TEST(ChannelBinderTest, VectorsBlendPerComponentAndHoldsKeepTheBlendBeforeThem)
{
    // Starting values other than 0 show whether the hold captured the channel when it was bound.
    Vector3 driven{7, 8, 9};
    TVChannelBinder binder(TVAnimValueKind::Vector3, "box_pos", &driven);
    auto a = ConstantTrack(5, {0, 0, 0});
    auto c = ConstantTrack(5, {4, 8, 12});
    TVClipBindings clipA, clipHold, clipC;
    binder.Bind(*a, clipA);
    TVChannelBinding* hold = binder.BindHold(clipHold);
    binder.Bind(*c, clipC);
    ASSERT_EQ(binder.BindingCount(), 3u);
    EXPECT_EQ(hold->Track(), nullptr);
    EXPECT_TRUE(hold->IsHold());
    EXPECT_EQ(hold->Value()[0], 7);  // the value the channel had when it was bound
    a->Apply(0);
    c->Apply(0);
    // The hold has no track to latch from; Blend gives it its value.
    clipA[0]->Latch();
    clipC[0]->Latch();
    // The first clip gives 0, the hold takes that 0 over, and half of the way to (4, 8, 12) is (2,
    // 4, 6). Had the hold kept its first 7, x would go 0, 3.5, 3.75 instead.
    binder.Blend(Weights({1, 0.5f, 0.5f}));
    EXPECT_EQ(driven, (Vector3{2, 4, 6}));
    EXPECT_EQ(hold->Value()[1], 0);  // it took the blend of the clip before it
}

TEST(ChannelBinderTest, AWrongKindBindsNothingAndWarns)
{
    Quaternion driven;
    TVChannelBinder binder(TVAnimValueKind::Quaternion, "arm_rot", &driven);
    auto floats = ConstantTrack(4, {1});
    TVClipBindings clip;
    {
        LogCapture log(3);
        // A refused Bind must leave no trace on either side: no binding in the clip, none in the
        // binder and no target in the track. A leftover target would have the track write a float
        // for a channel of another kind.
        EXPECT_EQ(binder.Bind(*floats, clip), nullptr);
        EXPECT_TRUE(clip.empty());
        EXPECT_EQ(binder.BindingCount(), 0u);
        EXPECT_EQ(floats->TargetCount(), 0u);
        EXPECT_EQ(log.Count("WARNING: Bad animation type for: arm_rot"), 1u);
    }
    // The same refusal leaves no such line in a capture made with 2 instead of 3.
    LogCapture quiet(2);
    binder.Bind(*floats, clip);
    EXPECT_EQ(quiet.Count("Bad animation type"), 0u);
}

// The clip's list owns the bindings; the track and the binder only refer to them. Each of the
// three is destroyed in turn while the others are still in use, and the survivors must have
// dropped their pointers to it.
TEST(ChannelBinderTest, TracksBindingsAndBindersMayDieInAnyOrder)
{
    float driven = 0;
    auto track = ConstantTrack(4, {3});
    auto binder = std::make_unique<TVChannelBinder>(TVAnimValueKind::Float, "x", &driven);
    TVClipBindings clip;
    TVChannelBinding* binding = binder->Bind(*track, clip);
    EXPECT_EQ(track->TargetCount(), 1u);
    track->Apply(0);
    EXPECT_EQ(binding->TrackValue()[0], 3);

    track.reset();  // the binding forgets it
    EXPECT_EQ(binding->Track(), nullptr);
    // Latching without a track keeps the last value, so the blend still gives 3.
    binding->Latch();
    binder->Blend({});
    EXPECT_EQ(driven, 3);

    auto second = ConstantTrack(4, {1});
    TVClipBindings other;
    binder->Bind(*second, other);
    other.clear();  // the binding leaves the track and the binder
    EXPECT_EQ(second->TargetCount(), 0u);
    // The one left is the binding held by clip, whose track is already gone.
    EXPECT_EQ(binder->BindingCount(), 1u);

    binder.reset();  // the bindings outlive their binder
    // The cleared pointer matters for the next line, where the binding is destroyed and must not
    // try to leave a binder that no longer exists.
    EXPECT_EQ(clip[0]->Binder(), nullptr);
    clip.clear();
}

TEST(ValueSetTest, VisibilityNames)
{
    struct Case {
        std::string_view name, marker, expected;
    };
    // The first occurrence of the whole marker becomes "_vis", so "_posX" takes its X along, and
    // the second "_pos" of "a_pos_pos" stays. A name without the marker comes back unchanged.
    const Case cases[] = {
        {"box_pos", "_pos", "box_vis"},
        {"box", "_pos", "box"},
        {"a_pos_pos", "_pos", "a_vis_pos"},
        {"lid_posX", "_posX", "lid_vis"},
        {"lid_posY", "_posX", "lid_posY"},
        {"", "_pos", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VisibilityNameOf(c.name, c.marker), c.expected) << c.name;
    EXPECT_EQ(TVPositionVectorSet({}, "door_pos").VisibilityName(), "door_vis");
}

// Writes the fields as a record and reads them back. The transform is returned even when reading
// stopped early, so a test can look at the parts that were reached; complete, if given, receives
// the result of the read.
std::unique_ptr<TVAnimatedTransform> ReadTransform(const AnimatedTransformData& fields, bool* complete = nullptr)
{
    TVStreamWriter out;
    testkit::WriteAnimatedTransform(out, fields);
    TVStream stream = out.ToStream("transform.bin");
    auto transform = std::make_unique<TVAnimatedTransform>();
    const bool ok = transform->ReadFromStream(stream);
    if (complete)
        *complete = ok;
    return transform;
}

TEST(AnimatedTransformTest, TheSetsOfEveryFormAndTheirChannels)
{
    AnimatedTransformData fields;
    fields.name = "lid";
    fields.flags = {1, 2};
    // Code 2 stores translation and rotation as three separately named floats each, while scale
    // code 0 stores one vector and an orientation.
    fields.translationCode = 2;
    fields.components = {1, 2, 3};
    fields.componentNames = {"lid_posX", "lid_posY", ""};
    fields.rotationCode = 2;
    fields.angles = {0, 0, static_cast<float>(std::numbers::pi / 2)};
    fields.angleNames = {"lid_rotX", "lid_rotY", "lid_rotZ"};
    fields.scaleCode = 0;
    fields.scale = {2, 2, 2};
    fields.scaleName = "lid_scale";
    fields.orientationName = "lid_scaleAxis";
    bool complete = false;
    auto owned = ReadTransform(fields, &complete);
        TVAnimatedTransform& transform = *owned;
    EXPECT_TRUE(complete);
    EXPECT_EQ(transform.Name(), "lid");
    EXPECT_EQ(transform.Flag(1), 2);
    ASSERT_NE(transform.Translation(), nullptr);
    EXPECT_EQ(transform.Translation()->VisibilityName(), "lid_vis");

    std::vector<std::string> names;
    transform.AddNames(names);
    EXPECT_EQ(names, (std::vector<std::string>{"lid_posX", "lid_posY", "lid_rotX", "lid_rotY", "lid_rotZ",
                                                "lid_scale", "lid_scaleAxis"}));
    TVChannelBinderList binders;
    transform.CreateAllBinders(binders);
    // Three translation components, three angles, the scale and its orientation make eight, in
    // that order. The list of names above has only seven entries because the empty name is left
    // out.
    ASSERT_EQ(binders.size(), 8u);  // the unnamed component has a binder too
    EXPECT_EQ(binders[6]->Kind(), TVAnimValueKind::Vector3);
    EXPECT_EQ(binders[7]->Kind(), TVAnimValueKind::Quaternion);
    EXPECT_EQ(transform.FindValue("lid_posY"), binders[1]->DrivenValue());
    EXPECT_EQ(transform.FindValue("nothing"), nullptr);
    // The third component is unnamed, but an empty name must not find it.
    EXPECT_EQ(transform.FindValue(""), nullptr);
    EXPECT_EQ(transform.Rotation()->CreateBinder("lid_rotZ")->Kind(), TVAnimValueKind::Float);
    // A set makes binders only for its own names, and lid_posX belongs to the translation.
    EXPECT_EQ(transform.Rotation()->CreateBinder("lid_posX"), nullptr);

    // Scale 2, a quarter turn about z, then the translation: (1, 0, 0) goes
    // to (0, 2, 0) + (1, 2, 3).
    const Vector3 p = Vec3TransformPoint({1, 0, 0}, transform.BuildMatrix());
    EXPECT_NEAR(p.x, 1, 1e-5);
    EXPECT_NEAR(p.y, 4, 1e-5);
    EXPECT_NEAR(p.z, 3, 1e-5);

    *static_cast<float*>(transform.FindValue("lid_posX")) = 50;
    transform.Reset();
    EXPECT_EQ(transform.Translation()->Translation().x, 1);
}

TEST(AnimatedTransformTest, ApplyHandsTheMatrixTimesTheBaseToEveryTarget)
{
    // Keeps each matrix it is handed, so the size of received tells how many times Apply reached
    // this target.
    struct Target final : TVAnimatedTransformTarget {
        void SetAnimatedMatrix(const Matrix& m) override { received.push_back(m); }
        std::vector<Matrix> received;
    } first, second;
    AnimatedTransformData fields;
    fields.position = {1, 0, 0};
    auto owned = ReadTransform(fields);
    TVAnimatedTransform& transform = *owned;
    transform.SetBaseMatrix(MatTranslation({0, 5, 0}));
    transform.AddTarget(first);
    transform.AddTarget(second);
    // Adding a target again has no effect; Apply still reaches it once.
    transform.AddTarget(first);
    transform.Apply();
    ASSERT_EQ(first.received.size(), 1u);
    EXPECT_EQ(second.received.size(), 1u);
    // The origin first moves by the transform's own (1, 0, 0) and then by the base's (0, 5, 0).
    EXPECT_EQ(Vec3TransformPoint({}, first.received[0]), (Vector3{1, 5, 0}));
    transform.RemoveTarget(second);
    transform.Apply();
    EXPECT_EQ(second.received.size(), 1u);

    auto copy = transform.Clone();
    EXPECT_EQ(copy->FindValue(""), nullptr);  // an unnamed channel has no name to find it by
    EXPECT_EQ(copy->Translation()->Translation(), (Vector3{1, 0, 0}));
    // The clone has its own parts, so driving one transform can't move the other.
    EXPECT_NE(copy->Translation(), transform.Translation());
    copy->Apply();  // the copy has no targets
    // Both matrices come from the original's two calls to Apply; the clone added none.
    EXPECT_EQ(first.received.size(), 2u);
}

TEST(AnimatedTransformTest, AnUnknownCodeEndsTheRecordWithIdentityParts)
{
    struct Case {
        const char* what;
        std::uint32_t translation, rotation, scale;
        bool hasTranslation, hasRotation;
    };
    // The parts are read in the order translation, rotation, scale, and an unknown code stops the
    // read there. Parts before it stay usable: with a bad rotation the translation is still
    // present.
    const Case cases[] = {
        {"translation", 1, 0, 1, false, false},
        {"rotation", 0, 1, 1, true, false},
        {"scale", 0, 0, 7, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log(3);
        AnimatedTransformData fields;
        fields.name = "bad";
        fields.translationCode = c.translation;
        fields.position = {3, 0, 0};
        fields.rotationCode = c.rotation;
        fields.scaleCode = c.scale;
        bool complete = true;
        auto owned = ReadTransform(fields, &complete);
        TVAnimatedTransform& transform = *owned;
        EXPECT_FALSE(complete);
        EXPECT_EQ(transform.Translation() != nullptr, c.hasTranslation);
        EXPECT_EQ(transform.Rotation() != nullptr, c.hasRotation);
        EXPECT_EQ(transform.Scale(), nullptr);
        // A missing part counts as identity, so the origin lands at x = 3 if the translation was
        // read and at 0 if not.
        EXPECT_EQ(Vec3TransformPoint({}, transform.BuildMatrix()).x, c.hasTranslation ? 3 : 0);
        EXPECT_EQ(log.Count("WARNING: Unknown animated " + std::string(c.what)), 1u);
    }

    AnimatedTransformData full;
    full.scaleCode = 0;
    TVStreamWriter out;
    testkit::WriteAnimatedTransform(out, full);
    const auto bytes = out.Take();
    // A record that ends too soon throws, unlike an unknown code, which returns false. Every
    // shorter length is tried, from no bytes to all but the last, so a missing bounds check on any
    // field would show.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        TVStream stream(std::span<const std::byte>(bytes).first(cut), "cut.bin");
        TVAnimatedTransform transform;
        EXPECT_THROW(transform.ReadFromStream(stream), TVStreamError) << cut;
    }
}

}  // namespace
}  // namespace vt
