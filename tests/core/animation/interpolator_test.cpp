/*
 * Checks the interpolators that compute their value from a formula, apart from any clock or owning
 * object: steps are passed to Update directly, in seconds. One helper builds a float ramp in code,
 * another writes a record to memory and reads it back, and a recorder keeps what the value event
 * delivers. The tests follow a value from elapsed time through the formula and the modifiers to
 * the targets and the event. The rest cover record parsing, where some bad input is logged and
 * some throws.
 */
#include "core/animation/interpolator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/file/stream.h"
#include "testkit/animation_writer.h"
#include "testkit/support/log_capture.h"

namespace vt {
namespace {

using testkit::LogCapture;
using testkit::InterpolatorModifierData;
using testkit::InterpolatorData;

// Duration is in milliseconds, while Update, SetElapsed and Elapsed work in seconds. The result is
// returned as the base type, so tests that need the range accessors must cast it back.
std::unique_ptr<TVInterpolator> FloatLinear(std::uint32_t duration, float from, float to, bool loop = false,
                                            float speed = 1)
{
    auto interpolator = std::make_unique<TVFloatLinearInterpolator>();
    interpolator->SetDuration(duration);
    interpolator->SetRange(from, to);
    interpolator->SetLooping(loop);
    interpolator->SetSpeed(speed);
    return interpolator;
}

// The handler gets an untyped pointer, and the kind decides how many bytes may be read: eight for
// a double, four otherwise. Both are widened to double so that one list can hold values from
// either sort of interpolator. The tag is the number given when the handler was added.
struct Recorder {
    void OnValue(TVInterpolatorValueKind kind, const void* value, std::uint32_t tag)
    {
        kinds.push_back(kind);
        tags.push_back(tag);
        double v = 0;
        if (kind == TVInterpolatorValueKind::Double) {
            std::memcpy(&v, value, 8);
        } else {
            float f = 0;
            std::memcpy(&f, value, 4);
            v = f;
        }
        values.push_back(v);
    }
    std::vector<TVInterpolatorValueKind> kinds;
    std::vector<std::uint32_t> tags;
    std::vector<double> values;
};

TEST(InterpolatorTest, UpdateAdvancesWrapsAndFinishes)
{
    struct Case {
        const char* what;
        std::uint32_t duration;
        bool loop;
        float speed;
        // The length of this list sets the number of steps, and the finished list is read with the
        // same index, so it needs at least as many entries.
        std::vector<double> elapsed;   // after each 0.4 s step
        std::vector<bool> finished;
        long double start = 0;         // the elapsed time before the first step
    };
    const Case cases[] = {
        {"once", 1000, false, 1, {0.4, 0.8, 1.0, 1.0}, {false, false, true, true}},
        {"looping", 1000, true, 1, {0.4, 0.8, 0.2, 0.6}, {false, false, false, false}},
        {"speed 2 halves the rate", 1000, false, 2, {0.2, 0.4, 0.6, 0.8, 1.0}, {false, false, false, false, true}},
        {"speed 0 stands still", 1000, false, 0, {0, 0}, {false, false}},
        {"no length, looping, stays at 0", 0, true, 1, {0, 0}, {false, false}},
        {"no length, once, ends at once", 0, false, 1, {0}, {true}},
        // A negative speed runs the time backward: it ends at the start, or
        // wraps to the end, and never counts down for ever.
        {"backward, once, ends at the start", 1000, false, -1, {0.2, 0, 0}, {false, true, true}, 0.6L},
        {"backward, looping, wraps to the end", 1000, true, -1, {0.2, 0.8, 0.4}, {false, false, false}, 0.6L},
        {"speed -2 goes back at half the rate", 1000, false, -2, {0.4, 0.2, 0}, {false, false, true}, 0.6L},
        {"backward from the start ends at once", 1000, false, -1, {0}, {true}},
        {"backward, no length, looping, stays at 0", 0, true, -1, {0, 0}, {false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto interpolator = FloatLinear(c.duration, 0, 10, c.loop, c.speed);
        // Gives the backward cases room to move. At speed -1 a step goes from 0.6 to 0.2, and the
        // next would reach -0.2: a single run is held at 0, while a looping one wraps to 0.8.
        interpolator->SetElapsed(c.start);
        for (std::size_t i = 0; i < c.elapsed.size(); ++i) {
            // The step is divided by the speed, so 0.4 s at speed 2 advances 0.2 s. Speed 0 has to
            // be treated as no step, not as a division by zero.
            interpolator->Update(0.4);
            EXPECT_NEAR(static_cast<double>(interpolator->Elapsed()), c.elapsed[i], 1e-9) << "step " << i;
            // Finished remains true when a run that has ended is updated again, because the time
            // is held at the end and the state is not reset.
            EXPECT_EQ(interpolator->Finished(), c.finished[i]) << "step " << i;
        }
    }
}

TEST(InterpolatorTest, ARunThatEndsReachesExactlyItsEndValue)
{
    auto interpolator = FloatLinear(1000, 0.1f, 0.7f);
    float target = 0;
    interpolator->AddTarget(&target);
    // Three steps add up to 1.2 s, past the one-second end, so the time is cut back to 1 s. The
    // comparison is exact, since from + (to - from) can round to a neighbouring float and a
    // finished run must land on the end value itself.
    for (int i = 0; i < 3; ++i)
        interpolator->Update(0.4);
    EXPECT_EQ(target, 0.7f);
}

TEST(InterpolatorTest, AHugeLoopingStepDoesNotHang)
{
    auto interpolator = FloatLinear(1000, 0, 1, true, 1e-30f);
    // Taking off one duration at a time would not finish here: at this size subtracting 1 does not
    // even change the number. The wrap therefore has to work by remainder, and its result must lie
    // in [0, 1).
    interpolator->Update(0.1);  // 1e29 s in one frame
    EXPECT_GE(interpolator->Elapsed(), 0);
    EXPECT_LT(interpolator->Elapsed(), 1);
    interpolator->SetSpeed(std::numeric_limits<float>::quiet_NaN());  // no step at all
    const long double before = interpolator->Elapsed();
    interpolator->Update(0.1);
    EXPECT_EQ(interpolator->Elapsed(), before);
}

TEST(InterpolatorTest, FormulaKindsAtTheirPoints)
{
    struct Case {
        const char* what;
        std::uint8_t curve, value;
        // These go to SetRange, whose meaning depends on the curve: start and end for a linear
        // one, amplitude and cycles per run for a wave. The wave swings between 0 and the
        // amplitude and starts in the middle, so amplitude 10 gives 5 at p = 0.
        double first, second;
        std::uint32_t duration;
        float t;
        double expected;
    };
    const Case cases[] = {
        {"linear start", 0, 0, 2, 12, 1000, 0, 2},
        {"linear quarter", 0, 0, 2, 12, 1000, 0.25f, 4.5},
        {"linear end", 0, 0, 2, 12, 1000, 1, 12},
        {"linear of no length gives to", 0, 0, 2, 12, 0, 0, 12},
        {"double linear", 0, 1, 0, 1e10, 2000, 1, 5e9},
        {"wave p = 0", 1, 0, 10, 1, 1000, 0, 5},
        {"wave p = 0.25", 1, 0, 10, 1, 1000, 0.25f, 10},
        {"wave p = 0.75", 1, 0, 10, 1, 1000, 0.75f, 0},
        {"two cycles per run", 1, 1, 10, 2, 1000, 0.125f, 10},
        {"wave of no length takes p = 1", 1, 0, 10, 0.25, 0, 0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto interpolator = CreateFormulaInterpolator(c.curve, c.value, nullptr);
        ASSERT_NE(interpolator, nullptr);
        interpolator->SetDuration(c.duration);
        interpolator->SetRange(c.first, c.second);
        // For a wave, p is the share of the run times the cycles: 0.125 of the run with two cycles
        // gives p = 0.25, the peak. Without a duration the share counts as 1, so 0.25 cycles also
        // reach the peak instead of dividing by zero.
        interpolator->SetElapsed(c.t);
        const auto value = interpolator->GetCurrentValue();
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(value->kind, c.value == 1 ? TVInterpolatorValueKind::Double : TVInterpolatorValueKind::Single);
        EXPECT_NEAR(value->AsDouble(), c.expected, 1e-5);
    }
    // Curve 2 is the pack kind, which is not a formula, and value byte 2 names no number type.
    // Both give null, so callers must check the result.
    EXPECT_EQ(CreateFormulaInterpolator(2, 0, nullptr), nullptr);
    EXPECT_EQ(CreateFormulaInterpolator(0, 2, nullptr), nullptr);
}

TEST(InterpolatorTest, ModifiersRunInListOrder)
{
    struct Case {
        const char* what;
        // Shared pointers because the table is built from initializer lists, which copy their
        // elements; a unique pointer could not be listed this way. The interpolators get clones,
        // so neither owns a modifier from the table.
        std::vector<std::shared_ptr<TVValueModifier>> modifiers;
        float input;
        float expected;
    };
    const auto add = [](float a) { return std::make_shared<TVAddModifier>(a); };
    const auto mul = [](float f) { return std::make_shared<TVMultiplyModifier>(f); };
    const auto clamp = [](float lo, float hi) { return std::make_shared<TVClampModifier>(lo, hi); };
    // Order shows in the first two rows: (3 + 1) * 2 is 8, but 3 * 2 + 1 is 7. In the last row 0
    // is raised to the minimum 5 and then cut to the maximum 1, so the maximum has to be applied
    // last.
    const Case cases[] = {
        {"add then multiply", {add(1), mul(2)}, 3, 8},
        {"multiply then add", {mul(2), add(1)}, 3, 7},
        {"clamp above", {clamp(0, 1)}, 1.5f, 1},
        {"clamp below", {clamp(0, 1)}, -0.5f, 0},
        {"a bound stays", {clamp(0, 1)}, 1, 1},
        {"maximum wins over a larger minimum", {clamp(5, 1)}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Start and end are equal, so the formula returns the input at whatever time and the
        // result depends on the modifiers alone.
        auto single = FloatLinear(1000, c.input, c.input);
        auto dbl = std::make_unique<TVDoubleLinearInterpolator>();
        dbl->SetDuration(1000);
        dbl->SetRange(c.input, c.input);
        for (const auto& m : c.modifiers) {
            single->AddModifier(m->Clone());
            dbl->AddModifier(m->Clone());
        }
        EXPECT_FLOAT_EQ(single->GetCurrentValue()->single, c.expected);
        EXPECT_DOUBLE_EQ(dbl->GetCurrentValue()->dbl, c.expected);
    }
}

TEST(InterpolatorTest, ApplyWritesEveryTargetAndFiresTheKindAndValue)
{
    Recorder recorder;
    auto single = FloatLinear(1000, 0, 10);
    float a = -1, b = -1;
    single->AddTarget(&a);
    single->AddTarget(&b);
    // Adding the same address twice must keep one entry, otherwise the count would be 3 and a
    // single RemoveTarget might leave the address in use.
    single->AddTarget(&a);  // already there
    EXPECT_EQ(single->TargetCount(), 2u);
    single->AddValueHandler<&Recorder::OnValue>(&recorder, 7);
    single->ApplyAt(0.5L);
    EXPECT_EQ(a, 5);
    EXPECT_EQ(b, 5);
    // A removed target keeps the last value written to it: b stays at 5 while a moves on to 2.5.
    single->RemoveTarget(&b);
    single->ApplyAt(0.25L);
    EXPECT_EQ(a, 2.5f);
    EXPECT_EQ(b, 5);

    auto dbl = std::make_unique<TVDoubleLinearInterpolator>();
    dbl->SetDuration(1000);
    // A third has no exact float form, so the exact comparisons below fail if the value passes
    // through single precision on its way to the target or the event.
    dbl->SetRange(0, 1.0 / 3);
    std::array<std::byte, 12> slot{};
    // The filler makes a write past the eighth byte visible, since the four spare bytes must keep
    // it.
    std::memset(slot.data(), 0xAB, slot.size());
    dbl->AddTarget(slot.data());
    dbl->AddValueHandler<&Recorder::OnValue>(&recorder, 9);
    dbl->ApplyAt(1);
    double written = 0;
    std::memcpy(&written, slot.data(), 8);
    EXPECT_EQ(written, 1.0 / 3);
    EXPECT_EQ(slot[8], std::byte{0xAB});  // exactly 8 bytes

    // Two events come from the float interpolator, one per ApplyAt, and one from the double. Both
    // share the recorder, and the tags tell them apart.
    ASSERT_EQ(recorder.kinds.size(), 3u);
    EXPECT_EQ(recorder.kinds[2], TVInterpolatorValueKind::Double);
    EXPECT_EQ(recorder.tags, (std::vector<std::uint32_t>{7, 7, 9}));
    EXPECT_EQ(recorder.values[2], 1.0 / 3);
}

TEST(InterpolatorTest, SamplingWritesAndFiresNothingAndDividesBySpeed)
{
    Recorder recorder;
    auto interpolator = FloatLinear(1000, 0, 10, false, 2);
    interpolator->AddModifier(std::make_unique<TVAddModifier>(1));
    float target = -1;
    interpolator->AddTarget(&target);
    interpolator->AddValueHandler<&Recorder::OnValue>(&recorder);
    EXPECT_FLOAT_EQ(interpolator->SampleAt(1)->single, 6);  // at 0.5 s, plus 1
    // Sets the time without applying it, so the target keeps -1 and no event fires. The time is
    // not divided by the speed: 0.2 s gives 2, plus 1 from the modifier.
    interpolator->SetElapsed2(0.2L);
    EXPECT_FLOAT_EQ(interpolator->GetCurrentValue()->single, 3);
    EXPECT_EQ(target, -1);
    EXPECT_TRUE(recorder.values.empty());
}

TEST(InterpolatorTest, ACopyOutlivesItsSourceAndKeepsItsOwnEventAndTargets)
{
    auto source = FloatLinear(2000, 1, 3, true, 0.5f);
    source->AddModifier(std::make_unique<TVMultiplyModifier>(10));
    source->SetElapsed(1);
    Recorder recorder;
    float target = 0;
    source->AddTarget(&target);
    source->AddValueHandler<&Recorder::OnValue>(&recorder);

    auto copy = source->CreateCopy();
    // Destroying the source first proves that the copy owns its modifiers. Settings and elapsed
    // time come along; targets and handlers do not, so Apply on the copy leaves both the recorder
    // and the old target untouched.
    source.reset();
    EXPECT_EQ(copy->Duration(), 2000u);
    EXPECT_TRUE(copy->IsLooping());
    EXPECT_EQ(copy->Speed(), 0.5f);
    EXPECT_EQ(copy->Elapsed(), 1);
    EXPECT_EQ(copy->TargetCount(), 0u);
    EXPECT_FLOAT_EQ(copy->GetCurrentValue()->single, 20);  // (1 + 0.5 * 2) * 10
    copy->Apply();
    EXPECT_TRUE(recorder.values.empty());
    EXPECT_EQ(target, 0);
}

// Sends the fields through the record writer and a stream in memory. The flag receives what
// LoadFromStream returned: false means reading stopped early, yet the interpolator is still handed
// back with what it had read. Malformed input leaves through an exception instead, and the flag is
// then not set.
std::unique_ptr<TVInterpolator> ReadFloatLinear(const InterpolatorData& fields, bool* complete = nullptr)
{
    TVStreamWriter out;
    testkit::WriteInterpolator(out, fields);
    TVStream stream = out.ToStream("interpolator.bin");
    auto interpolator = std::make_unique<TVFloatLinearInterpolator>();
    const bool ok = interpolator->LoadFromStream(stream);
    if (complete)
        *complete = ok;
    return interpolator;
}

TEST(InterpolatorTest, RecordReadsEveryField)
{
    InterpolatorData fields;
    fields.duration = 1500;
    fields.loop = true;
    fields.speed = 0.25f;
    // The numbers are stored as text, and the reader has to accept surrounding blanks, a leading
    // plus sign and an exponent: "+4e1" is 40.
    fields.ownNumbers = {" -2.5 ", "+4e1"};
    fields.modifiers = {{0, 0, {"1"}}, {1, 0, {"0.5"}}, {2, 0, {"-1", "10"}}};
    bool complete = false;
    auto interpolator = ReadFloatLinear(fields, &complete);
    EXPECT_TRUE(complete);
    EXPECT_EQ(interpolator->Duration(), 1500u);
    EXPECT_TRUE(interpolator->IsLooping());
    EXPECT_EQ(interpolator->Speed(), 0.25f);
    auto* linear = static_cast<TVFloatLinearInterpolator*>(interpolator.get());
    EXPECT_EQ(linear->From(), -2.5f);
    EXPECT_EQ(linear->To(), 40);
    ASSERT_EQ(interpolator->ModifierCount(), 3u);
    const auto& clamp = dynamic_cast<const TVClampModifier&>(interpolator->Modifier(2));
    EXPECT_EQ(clamp.Minimum(), -1);
    EXPECT_EQ(clamp.Maximum(), 10);
    // The clamp to [-1, 10] is applied as well, but -0.75 is already inside those bounds.
    EXPECT_FLOAT_EQ(interpolator->GetCurrentValue()->single, -0.75f);  // (-2.5 + 1) * 0.5
}

TEST(InterpolatorTest, ARecordWhoseSpeedNeverAdvancesTheRunIsLogged)
{
    // The step is divided by the speed, so an infinite speed gives a step of zero just as speed 0
    // and NaN give none. Such a run would play for ever, which is why the reader logs it but still
    // loads the record.
    const struct {
        float speed;
        bool logged;
    } cases[] = {
        {1, false},
        {-1, false},  // runs backward, and ends
        {0, true},
        {std::numeric_limits<float>::quiet_NaN(), true},
        {std::numeric_limits<float>::infinity(), true},
        {-std::numeric_limits<float>::infinity(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        // Created anew in each pass and before the record is read, so the count covers one record.
        // It closes at the end of the pass, before the next one opens the log.
        LogCapture log;
        InterpolatorData fields;
        fields.speed = c.speed;
        ReadFloatLinear(fields);
        EXPECT_EQ(log.Count("never advances its run"), c.logged ? 1u : 0u);
    }
}

TEST(InterpolatorTest, AnUnknownModifierAbandonsTheRestOfTheRecord)
{
    // The pair {0, 1} has a known mode with an unknown sub-mode, which must be refused just like
    // an unknown mode.
    const std::pair<std::uint8_t, std::uint8_t> unknown[] = {{3, 0}, {0, 1}, {255, 0}};
    for (const auto& [mode, subMode] : unknown) {
        SCOPED_TRACE(testing::Message() << "mode " << int(mode) << " sub-mode " << int(subMode));
        LogCapture log(2);
        InterpolatorData fields;
        // An add before it, then the unknown entry whose number the game would
        // take for the next entry's mode, then another add.
        fields.modifiers = {{0, 0, {"1"}}, {mode, subMode, {"5"}}, {0, 0, {"2"}}};
        // Starts as true so that the check below shows the reader really reported an incomplete
        // load.
        bool complete = true;
        auto interpolator = ReadFloatLinear(fields, &complete);
        EXPECT_FALSE(complete);
        EXPECT_EQ(interpolator->ModifierCount(), 1u);
        EXPECT_EQ(log.Count("ERROR: Unknown interpolator mod"), 1u);
    }
    // At level 1 the message is suppressed, while level 2 above lets it through. The captures from
    // the loop are gone by now, so the two do not overlap.
    LogCapture quiet(1);
    InterpolatorData fields;
    fields.modifiers = {{3, 0, {}}};
    ReadFloatLinear(fields);
    EXPECT_EQ(quiet.Count("Unknown interpolator mod"), 0u);
}

TEST(InterpolatorTest, MalformedRecordsAreStreamErrors)
{
    struct Case {
        const char* what;
        InterpolatorData fields;
    };
    InterpolatorData words;
    words.ownNumbers = {"zero", "1"};
    InterpolatorData empty;
    empty.ownNumbers = {"", "1"};
    InterpolatorData infinite;
    infinite.ownNumbers = {"1e999", "1"};
    InterpolatorData nan;
    nan.ownNumbers = {"0", "nan"};
    InterpolatorData trailing;
    trailing.ownNumbers = {"0", "1.5x"};
    InterpolatorData lying;
    // Announces 200 modifiers with none following. This must throw, unlike an unknown modifier,
    // which is only logged.
    lying.modifierCountField = 200;
    const Case cases[] = {{"a word", words},           {"an empty text", empty},
                          {"out of range", infinite},  {"not a number", nan},
                          {"trailing garbage", trailing}, {"more modifiers than bytes", lying}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(ReadFloatLinear(c.fields), TVStreamError);
    }

    InterpolatorData full;
    full.modifiers = {{2, 0, {"0", "1"}}};
    TVStreamWriter out;
    testkit::WriteInterpolator(out, full);
    // Kept in a local that outlives the loop, because the spans handed to the streams only view
    // these bytes.
    const auto bytes = out.Take();
    // Stops one byte short of the full record, since the complete one is valid. Each cut must
    // throw rather than return false.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        TVStream stream(std::span<const std::byte>(bytes).first(cut), "cut.bin");
        TVFloatLinearInterpolator interpolator;
        EXPECT_THROW(interpolator.LoadFromStream(stream), TVStreamError) << cut;
    }
}

}  // namespace
}  // namespace vt
