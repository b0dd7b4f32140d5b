/*
 * Exercises an object that owns an interpolator, both when it is built in code and when it is read
 * from byte records made by the testkit. The fixture holds a hand-set time, an event registry, a
 * clock that reads that time, and the object under test. A test moves the time, ticks the clock
 * and updates the object, then looks at elapsed time, target memory and recorded events. The later
 * tests do the same for the kind that plays animation packs, including how packs are shared
 * between copies. Broken records must end in a stream error.
 */
#include "core/animation/interpolator_object.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <typeinfo>
#include <vector>

#include "core/animation/interpolator_pack.h"
#include "core/clock/clock.h"
#include "core/file/stream.h"
#include "testkit/animation_writer.h"

namespace vt {
namespace {

using namespace std::chrono_literals;
using testkit::AnimKeyData;
using testkit::AnimPackData;
using testkit::AnimTrackData;
using testkit::InterpolatorData;

struct FinishedRecorder {
    void OnFinished(TVBase* sender) { senders.push_back(sender); }
    std::vector<TVBase*> senders;
};

// Reads the value as a four-byte float whatever the kind is, so it suits handlers on
// single-precision interpolators. For a double the stored number would be meaningless, though the
// kind would still be right.
struct ValueRecorder {
    void OnValue(TVInterpolatorValueKind kind, const void* value)
    {
        float f = 0;
        std::memcpy(&f, value, 4);
        kinds.push_back(kind);
        values.push_back(f);
    }
    std::vector<TVInterpolatorValueKind> kinds;
    std::vector<float> values;
};

class InterpolatorObjectTest : public ::testing::Test {
protected:
    // The order matters: the clock must see the new time before it ticks, and the object must
    // update after the tick to get this frame's step. A call without a tick in between would not
    // represent a new frame.
    void Frame(std::chrono::milliseconds step)
    {
        now += step;
        clock.Tick();
        object.Update();
    }

    void Load(const std::vector<std::byte>& record)
    {
        TVStream stream(record, "i_object.bin");
        object.LoadFromStream(stream);
    }

    // Declared ahead of the clock because the clock's time function reads it through the captured
    // fixture. The registry and the clock likewise come before the object, so they are destroyed
    // after it.
    TVClock::TimePoint now{};
    TVEventRegistry events;
    TVClock clock{&events, [this] { return now; }};
    TVInterpolatorObject object{events, &clock};
};

// For curve 2 the value byte does not matter, which is why the table pairs it with 7 and still
// expects a pack interpolator. For curves 0 and 1 a value byte other than 0 or 1 gives no
// interpolator at all, and loading does not throw.
TEST_F(InterpolatorObjectTest, TheCurveAndValueBytesChooseTheKind)
{
    struct Case {
        std::uint8_t curve, value;
        const std::type_info* kind;  // nullptr: none
    };
    const Case cases[] = {
        {0, 0, &typeid(TVFloatLinearInterpolator)}, {0, 1, &typeid(TVDoubleLinearInterpolator)},
        {1, 0, &typeid(TVFloatWaveInterpolator)},   {1, 1, &typeid(TVDoubleWaveInterpolator)},
        {2, 7, &typeid(TVPackInterpolator)},        {3, 0, nullptr},
        {0, 2, nullptr},                            {1, 255, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.curve) << ", " << int(c.value));
        InterpolatorData fields;
        // The pack kind has its own layout after the shared fields, so the writer needs a pack
        // list here, even one without packs. The formula kinds keep the default own data.
        if (c.curve == 2)
            fields.ownData = testkit::PackInterpolatorData({});
        const auto record = testkit::InterpolatorObjectRecord("i_fade", c.curve, c.value, fields);
        TVStream stream(record, "i_fade.bin");
        TVInterpolatorObject loaded(events, &clock);
        loaded.LoadFromStream(stream);
        EXPECT_EQ(loaded.Name(), "i_fade");
        if (!c.kind) {
            EXPECT_EQ(loaded.Interpolator(), nullptr);
            // Nothing of the record is read past the two bytes.
            EXPECT_EQ(stream.Position(), 4u + 4u + 6u + 2u);
            // An object without an interpolator must accept these calls and do nothing harmful.
            // They have no expectation of their own: the test passes if none of them dereferences
            // the null interpolator.
            loaded.Start();
            loaded.Update();
            loaded.Rewind();
            loaded.SetLooping(true);
            ValueRecorder recorder;
            loaded.AddValueHandler<&ValueRecorder::OnValue>(&recorder);
            loaded.RemoveValueHandler<&ValueRecorder::OnValue>(&recorder);
            continue;
        }
        ASSERT_NE(loaded.Interpolator(), nullptr);
        // Binding to a reference lets typeid report the dynamic type of the object, so the
        // comparison tells the derived classes apart although the accessor returns the base.
        const auto& interpolator = *loaded.Interpolator();
        EXPECT_EQ(typeid(interpolator), *c.kind);
        EXPECT_TRUE(stream.AtEnd());
    }
}

TEST_F(InterpolatorObjectTest, ADoubleRecordWritesEightBytesToItsTargets)
{
    InterpolatorData fields;
    fields.duration = 1000;
    fields.ownNumbers = {"0", "0.1"};
    Load(testkit::InterpolatorObjectRecord("i_double", 0, 1, fields));
    ASSERT_NE(object.Interpolator(), nullptr);
    EXPECT_EQ(object.Interpolator()->ValueKind(), TVInterpolatorValueKind::Double);
    // One byte more than a double needs. The ninth stays zero if exactly eight bytes are written,
    // and the slot is read back with memcpy because a byte array need not be aligned for a double.
    std::array<std::byte, 9> slot{};
    object.Interpolator()->AddTarget(slot.data());
    object.Start();
    // Half a second is built from five frames because the clock caps the step of a long frame; a
    // single 500 ms frame would count for less. Half of the one-second run from 0 to 0.1 gives
    // 0.05.
    Frame(100ms);
    Frame(100ms);
    Frame(100ms);
    Frame(100ms);
    Frame(100ms);
    double value = 0;
    std::memcpy(&value, slot.data(), 8);
    EXPECT_NEAR(value, 0.05, 1e-12);
    EXPECT_EQ(slot[8], std::byte{0});
}

TEST_F(InterpolatorObjectTest, ARunOfHalfASecondFinishesOnceAndStaysStopped)
{
    ASSERT_TRUE(object.SetKinds(0, 0));
    // The duration is in milliseconds while elapsed time is in seconds, so 500 here is the 0.5 s
    // reached by the fifth 100 ms frame.
    object.Interpolator()->SetDuration(500);
    object.Interpolator()->SetRange(0, 1);
    FinishedRecorder recorder;
    object.AddFinishedHandler<&FinishedRecorder::OnFinished>(&recorder);
    object.Start();
    for (int i = 0; i < 4; ++i)
        Frame(100ms);
    EXPECT_TRUE(recorder.senders.empty());
    Frame(100ms);  // reaches 0.5 s in this frame
    ASSERT_EQ(recorder.senders.size(), 1u);
    EXPECT_EQ(recorder.senders[0], &object);
    EXPECT_FALSE(object.IsPlaying());
    // The finish has stopped the object, so a further update must neither advance the run nor fire
    // the event again.
    Frame(100ms);
    EXPECT_EQ(recorder.senders.size(), 1u);

    // Started again without a rewind it finishes in the next frame.
    object.Start();
    Frame(16ms);
    EXPECT_EQ(recorder.senders.size(), 2u);

    // With a rewind it runs the whole half second again; a long frame counts
    // as the clock's capped step only.
    object.Rewind();
    object.Start();
    // Each 2 s frame adds 0.1 s, so four of them reach 0.4 s and the run is still going; the next
    // 100 ms completes 0.5 s.
    for (int i = 0; i < 4; ++i)
        Frame(2s);
    EXPECT_EQ(recorder.senders.size(), 2u);
    EXPECT_TRUE(object.IsPlaying());
    Frame(100ms);
    EXPECT_EQ(recorder.senders.size(), 3u);
}

TEST_F(InterpolatorObjectTest, StopKeepsTheElapsedTimeAndRewindKeepsPlaying)
{
    ASSERT_TRUE(object.SetKinds(0, 0));
    object.Interpolator()->SetDuration(1000);
    object.Start();
    Frame(50ms);
    Frame(50ms);
    object.Stop();
    // The clock goes on while the object is stopped, and these 50 ms must be lost rather than
    // caught up later. The time holds at 0.1 s, and the frame after the restart brings it to 0.15
    // s, not 0.2 s.
    Frame(50ms);
    EXPECT_NEAR(static_cast<double>(object.Interpolator()->Elapsed()), 0.1, 1e-9);
    object.Start();
    Frame(50ms);
    EXPECT_NEAR(static_cast<double>(object.Interpolator()->Elapsed()), 0.15, 1e-9);
    object.Rewind();
    EXPECT_EQ(object.Interpolator()->Elapsed(), 0);
    EXPECT_TRUE(object.IsPlaying());
    object.SetLooping(true);
    EXPECT_TRUE(object.Interpolator()->IsLooping());
}

TEST_F(InterpolatorObjectTest, ACopyHasItsOwnInterpolatorOfTheSameKind)
{
    InterpolatorData fields;
    fields.ownNumbers = {"3", "4"};
    fields.modifiers = {{0, 0, {"1"}}};
    Load(testkit::InterpolatorObjectRecord("i_wave", 1, 0, fields));
    // The source is playing when it is copied, which shows that the playing state is not carried
    // over while the name, the wave's amplitude and the modifier are.
    object.Start();
    auto copy = object.CreateCopy();
    EXPECT_EQ(copy->Name(), "i_wave");
    EXPECT_FALSE(copy->IsPlaying());
    EXPECT_EQ(copy->FirstWord(), 0u);
    EXPECT_EQ(copy->SecondFlag(), 1u);
    ASSERT_NE(copy->Interpolator(), nullptr);
    EXPECT_NE(copy->Interpolator(), object.Interpolator());
    auto* wave = dynamic_cast<TVFloatWaveInterpolator*>(copy->Interpolator());
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(wave->Amplitude(), 3);
    EXPECT_EQ(copy->Interpolator()->ModifierCount(), 1u);
}

TEST_F(InterpolatorObjectTest, TruncatedRecordsAreStreamErrors)
{
    InterpolatorData fields;
    fields.modifiers = {{2, 0, {"0", "1"}}};
    const auto record = testkit::InterpolatorObjectRecord("i_cut", 0, 0, fields);
    // Tries each proper prefix, from no bytes to one byte short. The full length is left out
    // because that record loads. The two-number modifier at the end puts its texts within reach of
    // the cuts too.
    for (std::size_t cut = 0; cut < record.size(); ++cut) {
        TVStream stream(std::span<const std::byte>(record).first(cut), "cut.bin");
        TVInterpolatorObject loaded(events, &clock);
        EXPECT_THROW(loaded.LoadFromStream(stream), TVStreamError) << cut;
    }
}

// --- the pack interpolator ---

AnimPackData RampPack(float length, float from, float to, std::string firstName = "")
{
    // Builds two tracks of equal length. The first has one number per key and runs from the first
    // value to the second; the other has three, with x going from 0 to the length, so its x equals
    // the pack time in seconds.
    AnimPackData pack;
    pack.length = length;
    AnimTrackData ramp;
    ramp.code = 4;
    ramp.name = std::move(firstName);
    ramp.keys = {AnimKeyData{0, {from}}, AnimKeyData{length, {to}}};
    AnimTrackData other;
    other.code = 5;
    other.name = "other";
    other.keys = {AnimKeyData{0, {0, 0, 0}}, AnimKeyData{length, {length, 0, 0}}};
    pack.tracks = {ramp, other};
    return pack;
}

TEST_F(InterpolatorObjectTest, APackInterpolatorPlaysTheFirstTrackOfTheCurrentPack)
{
    InterpolatorData fields;
    fields.duration = 4000;
    fields.loop = true;
    fields.ownData = testkit::PackInterpolatorData({RampPack(2, 0, 10, "fade"), RampPack(1, 100, 200)});
    // This modifier doubles the result. It acts on what targets receive, while Value() keeps the
    // number taken from the track, hence 5 against 2.5 at 0.5 s.
    fields.modifiers = {{1, 0, {"2"}}};
    Load(testkit::InterpolatorObjectRecord("i_pack", 2, 0, fields));
    TVPackInterpolator* pack = object.PackInterpolator();
    ASSERT_NE(pack, nullptr);
    ASSERT_EQ(pack->PackCount(), 2u);

    float target = 0;
    ValueRecorder values;
    pack->AddTarget(&target);
    object.AddValueHandler<&ValueRecorder::OnValue>(&values);
    Vector3 other;
    // This target hangs on a track inside the pack, not on the interpolator, so it gets the
    // track's own value without the modifier.
    pack->Pack(0)->FindTrack("other")->AddTarget(&other);

    object.Start();
    Frame(100ms);
    Frame(100ms);
    Frame(100ms);
    Frame(100ms);
    Frame(100ms);  // 0.5 s
    EXPECT_FLOAT_EQ(target, 5.0f);  // 2.5 doubled
    EXPECT_FLOAT_EQ(pack->Value(), 2.5f);
    EXPECT_FLOAT_EQ(other.x, 0.5f);  // every track of the pack was applied
    ASSERT_FALSE(values.kinds.empty());
    EXPECT_EQ(values.kinds.back(), TVInterpolatorValueKind::Single);

    // The interpolator's own duration wraps at 4 s, the pack at its 2 s.
    pack->SetElapsed(2.5L);
    EXPECT_FLOAT_EQ(target, 5.0f);
    // Starts from 2.5 s and adds 1.6 s. At the wrapped time of 0.1 s the ramp gives 0.5, doubled
    // to 1.
    for (int i = 0; i < 16; ++i)
        Frame(100ms);  // 4.1 s: wrapped to 0.1 s
    EXPECT_NEAR(static_cast<double>(pack->Elapsed()), 0.1, 1e-6);
    EXPECT_NEAR(target, 1.0f, 1e-4);

    pack->SetCurrentPackIndex(1);
    // Setting the time applies the value at once, without a frame. The second pack is halfway
    // through its one second, at 150, which doubles to 300.
    pack->SetElapsed(0.5L);
    EXPECT_FLOAT_EQ(target, 300.0f);

    // No pack at the index: no value, nothing written or fired.
    const std::size_t fired = values.values.size();
    // One past the last pack and one below the first: both must be accepted as an index and simply
    // give no value, by a time change as well as by a frame.
    for (std::int32_t index : {2, -1}) {
        pack->SetCurrentPackIndex(index);
        pack->SetElapsed(0.25L);
        Frame(100ms);
        EXPECT_FLOAT_EQ(target, 300.0f);
        EXPECT_FALSE(pack->GetCurrentValue().has_value());
    }
    EXPECT_EQ(values.values.size(), fired);
}

TEST_F(InterpolatorObjectTest, PackInterpolatorSamplingAndCopies)
{
    auto pack = std::make_unique<TVPackInterpolator>(&events);
    auto ramp = MakeResource<TAnimationPack>();
    TVStream stream = TVStream::FromBytes(testkit::AnimationPackBytes(RampPack(2, 0, 10)), "pack.bin");
    ramp->LoadFromStream(stream);
    pack->AddPack(ramp);
    // One reference is the local handle and one belongs to the interpolator, so the pack is shared
    // rather than cloned. A copy adds a third, and destroying the source drops its one.
    EXPECT_EQ(ramp->RefCount(), 2);
    pack->SetSpeed(2);
    float target = -1;
    pack->AddTarget(&target);
    EXPECT_FLOAT_EQ(pack->SampleAt(2)->single, 5.0f);  // at 1 s
    EXPECT_EQ(target, -1);
    // Takes the time as elapsed time and does not divide it by the speed, unlike SampleAt: 0.4 s
    // into the two-second ramp gives 2, where a division by 2 would give 1.
    pack->ApplyAt(0.4L);
    EXPECT_FLOAT_EQ(target, 2.0f);

    auto copy = pack->CreateCopy();
    EXPECT_EQ(ramp->RefCount(), 3);
    pack.reset();
    EXPECT_EQ(ramp->RefCount(), 2);
    copy->SetElapsed(1);
    EXPECT_FLOAT_EQ(copy->GetCurrentValue()->single, 5.0f);

    // A pack whose first track gives no float has no value.
    TVPackInterpolator vectors(&events);
    AnimPackData fields = RampPack(1, 0, 1);
    // Puts the three-number track first. The pack itself is valid and loads, but the first track
    // is the one that supplies the value, and it cannot supply a single float.
    std::swap(fields.tracks[0], fields.tracks[1]);
    auto vectorPack = MakeResource<TAnimationPack>();
    TVStream vstream = TVStream::FromBytes(testkit::AnimationPackBytes(fields), "pack.bin");
    vectorPack->LoadFromStream(vstream);
    vectors.AddPack(vectorPack);
    EXPECT_FALSE(vectors.GetCurrentValue().has_value());
}

TEST_F(InterpolatorObjectTest, MalformedPackDataIsAStreamError)
{
    AnimPackData lying = RampPack(1, 0, 1);
    // Announces a million keys while the bytes hold two, so the reader must reject the count
    // instead of running past the data.
    lying.tracks[0].keyCountField = 1000000;
    for (const auto& data :
         {testkit::PackInterpolatorData({lying}), std::vector<std::byte>{std::byte{0}, std::byte{200}}}) {
        InterpolatorData fields;
        fields.ownData = data;
        const auto record = testkit::InterpolatorObjectRecord("i_bad", 2, 0, fields);
        TVStream stream(record, "i_bad.bin");
        TVInterpolatorObject loaded(events, &clock);
        EXPECT_THROW(loaded.LoadFromStream(stream), TVStreamError);
    }
}

}  // namespace
}  // namespace vt
