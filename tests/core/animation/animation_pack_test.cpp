/*
 * Reads tracks and packs from generated bytes and checks the values they produce. A track finds
 * the key for a time, computes a value and writes it to its registered targets; a pack finds
 * tracks by name, wraps a time into its length and applies the tracks there. A track remembers its
 * current key between calls, so results after moves in time are compared with those of a fresh
 * track. Damaged input must throw and leave a loaded pack as it was.
 */
#include "core/animation/animation_pack.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "core/file/game_strings.h"
#include "core/file/stream.h"
#include "core/math/math_quaternion.h"
#include "testkit/animation_writer.h"

namespace vt {
namespace {

using testkit::AnimKeyData;
using testkit::AnimPackData;
using testkit::AnimTrackData;

// Wraps the fields in a pack with one track and reads back only the key part, with no pack object
// involved.
std::unique_ptr<TVAnimTrack> ReadTrack(const AnimTrackData& fields)
{
    AnimPackData pack;
    pack.tracks = {fields};
    TVStreamWriter out;
    testkit::WriteAnimationPack(out, pack);
    TVStream stream = out.ToStream("pack.bin");
    // Three fields of four bytes, a string and one more byte stand before the keys, and ReadKeys
    // must start right after them.
    stream.Skip(4 + 4 + 4);
    ReadString(stream);
    stream.Skip(1);
    auto track = CreateAnimTrack(fields.code);
    track->ReadKeys(stream);
    // ReadKeys must use up exactly its own bytes; in a pack with several tracks the next one would
    // otherwise start in the wrong place.
    EXPECT_TRUE(stream.AtEnd());
    return track;
}

// The value a track writes at t, as four floats (unused ones 0).
std::array<float, 4> ValueAt(TVAnimTrack& track, float t)
{
    std::array<float, 4> slot{};
    track.AddTarget(slot.data());
    track.Apply(t);
    // slot is local, so its address must leave the track before the function returns, or a later
    // Apply would write to dead memory.
    track.RemoveTarget(slot.data());
    return slot;
}

AnimTrackData Track(std::uint32_t code, std::string name, std::vector<AnimKeyData> keys, bool hasKeys = true)
{
    AnimTrackData fields;
    fields.code = code;
    fields.name = std::move(name);
    fields.hasKeys = hasKeys;
    fields.keys = std::move(keys);
    return fields;
}

// The arguments follow the member order of AnimKeyData, because the return fills the struct by
// position.
AnimKeyData Key(float time, std::array<float, 4> value, std::array<float, 4> in = {}, std::array<float, 4> out = {},
                float easeIn = 0, float easeOut = 0)
{
    return {time, value, in, out, easeIn, easeOut};
}

TEST(AnimationTrackTest, EveryKindBetweenTwoKeys)
{
    // A quaternion holds the sine and cosine of half its angle. Halfway to 90 degrees is 45, so
    // these are taken at 22.5 degrees.
    const float h = static_cast<float>(std::sin(std::numbers::pi / 8));  // half of 45 degrees
    const float c = static_cast<float>(std::cos(std::numbers::pi / 8));
    // For 90 degrees the half angle is 45, where sine and cosine are equal, so one constant serves
    // as both z and w.
    const float q90s = static_cast<float>(std::sqrt(0.5));
    struct Case {
        const char* what;
        std::uint32_t code;
        std::vector<AnimKeyData> keys;
        float t;
        std::array<float, 4> expected;
    };
    // Midway from 0 to 1 the flat curve gives 0.5. An outgoing tangent of 1 adds 0.125 times the
    // key spacing: 0.625 for spacing 1 and 0.75 for spacing 2. In the row that eases in, the time
    // 0.25 is slowed to s = 1/12, and 3s² - 2s³ gives 0.0196759.
    const Case cases[] = {
        {"step byte", 0, {Key(0, {7}), Key(1, {9})}, 0.99f, {}},  // checked by byte below
        {"step vector3", 2, {Key(0, {1, 2, 3}), Key(1, {4, 5, 6})}, 0.5f, {1, 2, 3, 0}},
        {"step vector4", 3, {Key(0, {1, 2, 3, 4}), Key(1, {5, 6, 7, 8})}, 1.0f, {5, 6, 7, 8}},
        {"linear float", 4, {Key(0, {0}), Key(2, {10})}, 0.5f, {2.5f}},
        {"linear before the first key", 4, {Key(1, {3}), Key(2, {10})}, 0.0f, {3}},
        {"linear past the last key", 4, {Key(0, {0}), Key(2, {10})}, 5.0f, {10}},
        {"linear vector3", 5, {Key(0, {0, 10, -4}), Key(4, {4, 20, 4})}, 1.0f, {1, 12.5f, -2, 0}},
        {"slerp half way to 90 degrees about z", 6, {Key(0, {0, 0, 0, 1}), Key(1, {0, 0, q90s, q90s})}, 0.5f,
         {0, 0, h, c}},
        {"bezier with flat tangents", 7, {Key(0, {0}), Key(1, {1})}, 0.5f, {0.5f}},
        {"bezier with an outgoing tangent", 7, {Key(0, {0}, {}, {1}), Key(1, {1})}, 0.5f, {0.625f}},
        {"bezier with key spacing 2", 7, {Key(0, {0}, {}, {1}), Key(2, {1})}, 1.0f, {0.75f}},
        {"bezier vector3", 8, {Key(0, {0, 0, 0}, {}, {1, 0, 0}), Key(1, {1, 2, 3})}, 0.5f, {0.625f, 1, 1.5f, 0}},
        {"squad with the values as controls is a slerp", 9,
         {Key(0, {0, 0, 0, 1}, {}, {0, 0, 0, 1}), Key(1, {0, 0, q90s, q90s}, {}, {0, 0, q90s, q90s})}, 0.5f,
         {0, 0, h, c}},
        {"eased hermite without easing", 10, {Key(0, {0}), Key(1, {1})}, 0.5f, {0.5f}},
        {"eased hermite with a tangent", 10, {Key(0, {0}, {}, {1}), Key(1, {1})}, 0.5f, {0.625f}},
        {"eased hermite eases in", 10, {Key(0, {0}, {}, {}, 0.5f, 0), Key(1, {1})}, 0.25f, {0.0196759f}},
        {"eased vector3", 11, {Key(0, {0, 0, 0}), Key(1, {2, 4, 6})}, 0.5f, {1, 2, 3, 0}},
        {"eased squad at the second key", 12,
         {Key(0, {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}), Key(1, {0, 0, q90s, q90s}, {0, 0, q90s, q90s})}, 1.0f,
         {0, 0, q90s, q90s}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        AnimTrackData fields;
        fields.code = k.code;
        fields.keys = k.keys;
        auto track = ReadTrack(fields);
        ASSERT_EQ(track->KeyCount(), k.keys.size());
        // This kind writes a single byte, which would mean nothing when read as a float, so it
        // gets its own target. The value holds at 0.99 and changes exactly at the second key's
        // time.
        if (k.code == 0) {
            std::uint8_t byte = 0;
            track->AddTarget(&byte);
            track->Apply(k.t);
            EXPECT_EQ(byte, 7);
            track->Apply(1);
            EXPECT_EQ(byte, 9);
            continue;
        }
        const auto value = ValueAt(*track, k.t);
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(value[i], k.expected[i], 1e-5) << "component " << i;
    }
}

TEST(AnimationTrackTest, StepKeysHoldUntilTheNextKeyAndTheSearchFollowsTimeBothWays)
{
    AnimTrackData fields;
    fields.code = 4;
    // Squares make every segment differ in slope, so using the wrong pair of keys gives a wrong
    // value.
    for (int i = 0; i < 50; ++i)
        fields.keys.push_back(Key(static_cast<float>(i), {static_cast<float>(i * i)}));
    auto track = ReadTrack(fields);
    // Forward, backward in small steps, and jumps both ways: every value is
    // the one a fresh track gives.
    std::vector<float> times;
    for (float t = 0; t < 49; t += 0.3f)
        times.push_back(t);
    for (float t = 49; t > -1; t -= 0.7f)
        times.push_back(t);
    for (float t : {3.5f, 47.2f, 0.1f, 25.0f, 24.99f, 48.9f, -3.0f, 60.0f})
        times.push_back(t);
    for (float t : times) {
        // A new track has no remembered key, so its answer can't depend on the times asked before.
        auto fresh = ReadTrack(fields);
        EXPECT_FLOAT_EQ(ValueAt(*track, t)[0], ValueAt(*fresh, t)[0]) << t;
        EXPECT_EQ(track->CurrentKey(), fresh->CurrentKey()) << t;
        // Keys lie one apart from 0 to 49, so 3.5 belongs to key 3 and 60 to key 49. Negative
        // times are handled first, since converting them to an unsigned type is undefined.
        const std::size_t expectedKey = t < 0 ? 0 : std::min<std::size_t>(49, static_cast<std::size_t>(t));
        EXPECT_EQ(track->CurrentKey(), expectedKey) << t;
    }

    AnimTrackData step;
    step.code = 1;
    step.keys = {Key(0, {1.5f}), Key(1, {-2})};
    auto word = ReadTrack(step);
    float value = 0;
    // The value changes at exactly 1, holds past the last key, and returns to 1.5 when time goes
    // back.
    const std::pair<float, float> steps[] = {{0, 1.5f}, {0.999f, 1.5f}, {1, -2}, {3, -2}, {0.5f, 1.5f}};
    for (const auto& [t, expected] : steps) {
        ASSERT_TRUE(word->GetValueAt(value, t));
        EXPECT_EQ(value, expected) << t;
    }
}

TEST(AnimationTrackTest, OneKeyGivesItsValueAndNoKeysGiveNothing)
{
    AnimTrackData single;
    single.code = 7;
    // The tangents of 9 would show in the result if a lone key were run through the curve formula.
    single.keys = {Key(2, {4}, {9}, {9})};
    auto one = ReadTrack(single);
    for (float t : {-10.0f, 0.0f, 2.0f, 100.0f})
        EXPECT_EQ(ValueAt(*one, t)[0], 4) << t;

    for (std::uint32_t code = 0; code < kAnimTrackKindCount; ++code) {
        SCOPED_TRACE(code);
        auto empty = CreateAnimTrack(code);
        // The 7s reveal any write: a track without keys must leave its targets untouched instead
        // of setting them to 0.
        std::array<float, 4> slot{7, 7, 7, 7};
        empty->AddTarget(slot.data());
        empty->Apply(1);
        EXPECT_EQ(slot, (std::array<float, 4>{7, 7, 7, 7}));
        float value = 3;
        EXPECT_FALSE(empty->GetValueAt(value, 1));
        EXPECT_EQ(value, 3);
    }
    // Kinds run from 0 to the count less one, so the count itself is the first code without a
    // class.
    EXPECT_EQ(CreateAnimTrack(kAnimTrackKindCount), nullptr);
}

TEST(AnimationTrackTest, OnlyFloatKindsAnswerGetValueAt)
{
    for (std::uint32_t code = 0; code < kAnimTrackKindCount; ++code) {
        AnimTrackData fields;
        fields.code = code;
        // Both keys are equal, so each float kind gives 0.5 at any time, whatever its
        // interpolation.
        fields.keys = {Key(0, {0.5f, 0, 0, 1}), Key(1, {0.5f, 0, 0, 1})};
        auto track = ReadTrack(fields);
        float value = 0;
        const bool answers = code == 1 || code == 4 || code == 7 || code == 10;
        EXPECT_EQ(track->GetValueAt(value, 0.5f), answers) << code;
        if (answers) {
            EXPECT_EQ(value, 0.5f) << code;
        }
    }
}

TEST(AnimationTrackTest, KeysStoredOutOfOrderAreSortedAndANaNTimeIsRefused)
{
    AnimTrackData fields;
    fields.code = 4;
    // Sorted, the times are 0, 1 and 2, and 1.5 lies midway between 10 and 20. Unsorted keys would
    // break the search, which relies on rising times.
    fields.keys = {Key(2, {20}), Key(0, {0}), Key(1, {10})};
    auto track = ReadTrack(fields);
    EXPECT_EQ(track->KeyTime(0), 0);
    EXPECT_EQ(track->KeyTime(2), 2);
    EXPECT_FLOAT_EQ(ValueAt(*track, 1.5f)[0], 15);

    // NaN compares false with every number, so it has no place in the sorted order and the read
    // has to throw.
    fields.keys[1].time = std::numeric_limits<float>::quiet_NaN();
    EXPECT_THROW(ReadTrack(fields), TVStreamError);
}

TEST(AnimationTrackTest, TargetsAreWrittenOnceEachAndTheDestroyedEventFires)
{
    struct Watcher {
        void OnDestroyed() { ++count; }
        int count = 0;
    } watcher;
    AnimTrackData fields;
    fields.code = 5;
    fields.keys = {Key(0, {1, 2, 3})};
    auto track = ReadTrack(fields);
    // The 99 lies just behind the three floats of a vector and must survive the write.
    std::array<float, 4> slot{0, 0, 0, 99};
    track->AddTarget(slot.data());
    track->AddTarget(slot.data());
    EXPECT_EQ(track->TargetCount(), 1u);
    track->Apply(0);
    EXPECT_EQ(slot, (std::array<float, 4>{1, 2, 3, 99}));  // 12 bytes only
    track->AddHandler<&Watcher::OnDestroyed>(&watcher);
    // Destroying the track fires the event, which lets whoever holds a pointer to it drop that
    // pointer. The watcher must still be alive at this moment.
    track.reset();
    EXPECT_EQ(watcher.count, 1);
}

TEST(AnimationPackTest, SampleWrapsTimeIntoTheLength)
{
    struct Case {
        float length;
        float t;
        float expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A time equal to the length wraps to 0, and -0.5 becomes 1.5. A length that is 0, negative or
    // NaN gives 0, as does a NaN time. For -1e-9, adding the length rounds to exactly 2 as a
    // float, which has to come out as 0 because the result must stay below the length.
    const Case cases[] = {
        {2, -0.5f, 1.5f}, {2, 2, 0},     {2, 5.5f, 1.5f}, {2, -4, 0},       {2, 1.25f, 1.25f},
        {0, 3, 0},        {-1, -3, 0},   {2, nan, 0},     {nan, 1, 0},      {2, 1e30f, 0},
        {2, -1e-9f, 0},   {0.5f, 0.75f, 0.25f},
    };
    for (const Case& c : cases) {
        TAnimationPack pack;
        pack.SetLength(c.length);
        const float wrapped = pack.Sample(false, c.t);
        EXPECT_NEAR(wrapped, c.expected, 1e-6) << c.length << " " << c.t;
        // The tolerance above would accept a tiny negative result, so the lower bound is checked
        // on its own.
        EXPECT_GE(wrapped, 0);
    }
}

TEST(AnimationPackTest, SampleAppliesEveryTrackAtTheWrappedTime)
{
    AnimPackData fields;
    fields.length = 2;
    fields.tracks = {Track(4, "a", {Key(0, {0}), Key(2, {20})}), Track(4, "b", {Key(0, {5}), Key(2, {-15})})};
    TAnimationPack pack;
    TVStream stream = TVStream::FromBytes(testkit::AnimationPackBytes(fields), "pack.bin");
    pack.LoadFromStream(stream);
    float a = 0, b = 0;
    pack.FindTrack("a")->AddTarget(&a);
    pack.FindTrack("b")->AddTarget(&b);
    pack.Sample(false, 1);
    // With false, Sample only returns the wrapped time; had it applied the tracks, a would be 10.
    EXPECT_EQ(a, 0);
    // -0.5 wraps to 1.5, three quarters of the way: a is 15, and b goes from 5 down by 15 to -10.
    pack.Sample(true, -0.5f);
    EXPECT_FLOAT_EQ(a, 15);
    EXPECT_FLOAT_EQ(b, -10);
    pack.ApplyAt(2);  // the end pose, not wrapped
    EXPECT_FLOAT_EQ(a, 20);
}

TEST(AnimationPackTest, FindTrackByExactNameOrTheFirstForAnEmptyName)
{
    AnimPackData fields;
    // The two tracks named leg differ in kind, so the test can tell which one is found. Names are
    // case-sensitive and the first match wins.
    fields.tracks = {Track(4, "Arm", {}, false), Track(5, "leg", {}, false), Track(6, "leg", {}, false)};
    TAnimationPack pack;
    TVStream stream = TVStream::FromBytes(testkit::AnimationPackBytes(fields), "pack.bin");
    pack.LoadFromStream(stream);
    ASSERT_EQ(pack.TrackCount(), 3u);
    EXPECT_EQ(pack.FindTrack(""), pack.Track(0));
    EXPECT_EQ(pack.FindTrack("leg"), pack.Track(1));
    EXPECT_EQ(pack.FindTrack("arm"), nullptr);
    EXPECT_EQ(pack.Track(1)->KeyCount(), 0u);
    // The empty name means the first track, and a pack without tracks has none to give.
    EXPECT_EQ(TAnimationPack().FindTrack(""), nullptr);
}

TEST(AnimationPackTest, EveryKindRoundTripsAndMalformedPacksChangeNothing)
{
    AnimPackData fields;
    fields.length = 3;
    for (std::uint32_t code = 0; code < kAnimTrackKindCount; ++code)
        fields.tracks.push_back(Track(code, std::string("t").append(std::to_string(code)), {Key(0, {1, 0, 0, 1}), Key(1, {2, 0, 0, 1})}));
    const auto bytes = testkit::AnimationPackBytes(fields);
    TAnimationPack pack;
    TVStream whole(bytes, "pack.bin");
    pack.LoadFromStream(whole);
    EXPECT_TRUE(whole.AtEnd());
    ASSERT_EQ(pack.TrackCount(), kAnimTrackKindCount);
    for (std::uint32_t code = 0; code < kAnimTrackKindCount; ++code) {
        const TVAnimTrack* track = pack.Track(code);
        ASSERT_NE(track, nullptr);
        EXPECT_EQ(track->Kind(), static_cast<TVAnimTrackKind>(code));
        EXPECT_EQ(track->KeyCount(), 2u);
    }

    // The loaded pack is reused for every cut. A load that replaced tracks while still reading
    // would show here, as the count or the length would change before the throw.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        TVStream stream(std::span<const std::byte>(bytes).first(cut), "cut.bin");
        EXPECT_THROW(pack.LoadFromStream(stream), TVStreamError) << cut;
        ASSERT_EQ(pack.TrackCount(), kAnimTrackKindCount) << cut;
        EXPECT_EQ(pack.Length(), 3);
    }

    struct Case {
        const char* what;
        AnimPackData fields;
    };
    // These fields override the counts that are written, so the stream claims far more than it
    // holds. 0x40000000 keys times four bytes is 2^32, which is 0 in 32 bits, so a size check done
    // in that width would let the count through.
    AnimPackData manyTracks;
    manyTracks.trackCountField = 0xFFFFFFFF;
    AnimPackData manyKeys;
    manyKeys.tracks = {Track(4, "x", {Key(0, {1})})};
    manyKeys.tracks[0].keyCountField = 0x40000000;
    AnimPackData unknownKind;
    unknownKind.tracks = {Track(13, "x", {}, false)};
    const Case cases[] = {
        {"a huge track count", manyTracks}, {"a huge key count", manyKeys}, {"an unknown kind", unknownKind}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TVStream stream = TVStream::FromBytes(testkit::AnimationPackBytes(c.fields), "bad.bin");
        EXPECT_THROW(pack.LoadFromStream(stream), TVStreamError);
        EXPECT_EQ(pack.TrackCount(), kAnimTrackKindCount);
    }
}

}  // namespace
}  // namespace vt
