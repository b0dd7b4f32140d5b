/*
 * Checks the typed value cell: when a set counts as a change, how one kind converts to another,
 * and how values travel through a stream. Most tests are tables that run one body over many kinds.
 * Setters convert into the cell's own kind, compare with the stored value and fire the change
 * event only on a difference; stream reads store directly and stay silent. The free getters at the
 * end of the first half add the rules for a null or unsuitable cell.
 */
#include "core/object/value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "core/file/game_strings.h"
#include "core/file/stream.h"

namespace vt {
namespace {

// Counts change events and keeps the sender and tag of the last one, so a test can tell which cell
// fired and with which tag.
class ChangeCounter : public TVEventTarget {
public:
    explicit ChangeCounter(TVEventRegistry& registry) : TVEventTarget(&registry) {}
    void OnChanged(TVValue* sender, std::uint32_t tag)
    {
        ++changes;
        lastSender = sender;
        lastTag = tag;
    }
    int changes = 0;
    TVValue* lastSender = nullptr;
    std::uint32_t lastTag = 0;
};

// The counter is declared after the registry it is built with, so it is destroyed first.
class ValueTest : public ::testing::Test {
protected:
    TVEventRegistry registry;
    ChangeCounter counter{registry};
};

// Each case sets a fresh cell of `kind` twice and says whether each set fired.
struct ChangeCase {
    const char* what;
    TVValueKind kind;
    std::function<bool(TVValue&)> first;
    std::function<bool(TVValue&)> second;
    // Serves as both the expected return value of the second set and the sign that the event fires
    // again.
    bool secondFires;
};

TEST_F(ValueTest, ChangeEventFiresOnlyOnRealChanges)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Equality is judged after conversion into the cell's kind: 300 into a U8 wraps to 300 - 256 =
    // 44, which is already stored, and 7 into a Bool is the same true. Text compares by exact
    // case. A NaN is refused, so it counts as no change.
    const std::vector<ChangeCase> cases = {
        {"same s32", TVValueKind::S32, [](TVValue& v) { return v.SetS32(5); },
         [](TVValue& v) { return v.SetS32(5); }, false},
        {"other s32", TVValueKind::S32, [](TVValue& v) { return v.SetS32(5); },
         [](TVValue& v) { return v.SetS32(6); }, true},
        {"same text", TVValueKind::String, [](TVValue& v) { return v.SetString("Door"); },
         [](TVValue& v) { return v.SetString("Door"); }, false},
        {"text in another case", TVValueKind::String, [](TVValue& v) { return v.SetString("Door"); },
         [](TVValue& v) { return v.SetString("door"); }, true},
        {"f32 NaN", TVValueKind::F32, [](TVValue& v) { return v.SetF32(1.5f); },
         [nan](TVValue& v) { return v.SetF32(nan); }, false},
        {"vector3 z only", TVValueKind::Vector3, [](TVValue& v) { return v.SetVector3({1, 2, 3}); },
         [](TVValue& v) { return v.SetVector3({1, 2, 4}); }, true},
        {"same vector2", TVValueKind::Vector2, [](TVValue& v) { return v.SetVector2({1, 2}); },
         [](TVValue& v) { return v.SetVector2({1, 2}); }, false},
        {"u8 through wrapping s32", TVValueKind::U8, [](TVValue& v) { return v.SetU8(44); },
         [](TVValue& v) { return v.SetS32(300); }, false},
        {"bool from non-zero", TVValueKind::Bool, [](TVValue& v) { return v.SetBool(true); },
         [](TVValue& v) { return v.SetU32(7); }, false},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.what);
        TVValue cell(c.kind, &registry);
        // The tag 42 is handed back with each event, which the check on lastTag relies on.
        cell.AddChangeHandler<&ChangeCounter::OnChanged>(&counter, 42);
        // The counter is shared by all cases, so it starts again from zero for each.
        counter.changes = 0;
        // The first set has to differ from a fresh cell's value, otherwise nothing would fire
        // here.
        EXPECT_TRUE(c.first(cell));
        EXPECT_EQ(counter.changes, 1);
        EXPECT_EQ(counter.lastSender, &cell);
        EXPECT_EQ(counter.lastTag, 42u);
        EXPECT_EQ(c.second(cell), c.secondFires);
        EXPECT_EQ(counter.changes, c.secondFires ? 2 : 1);
    }
}

TEST_F(ValueTest, NaNIsNotStoredAndVectorSetStoresAllComponents)
{
    TVValue f(TVValueKind::F32);
    f.SetF32(2.5f);
    // The NaN is dropped and the cell keeps 2.5.
    f.SetF32(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(f.GetF32(), 2.5f);

    TVValue v(TVValueKind::Vector3);
    v.SetVector3({1, 2, 3});
    EXPECT_EQ(v.GetVector3(), (Vector3{1, 2, 3}));
}

TEST_F(ValueTest, RemovedHandlerAndFreedCellStaySilent)
{
    auto cell = std::make_unique<TVValue>(TVValueKind::U32, &registry);
    cell->AddChangeHandler<&ChangeCounter::OnChanged>(&counter);
    // Removal names the same method and target as the subscription did.
    cell->RemoveChangeHandler<&ChangeCounter::OnChanged>(&counter);
    cell->SetU32(1);
    EXPECT_EQ(counter.changes, 0);
    cell->AddChangeHandler<&ChangeCounter::OnChanged>(&counter);
    // The cell dies with a handler still attached; the registry must then hold no subscription for
    // the counter.
    cell.reset();
    EXPECT_EQ(registry.SubscriptionCount(&counter), 0u);
}

// Reading a cell of one kind through every getter, by the one conversion rule.
struct ConversionCase {
    const char* what;
    // Sets the cell through a setter; the fields after `kind` are what the getters must then
    // return.
    std::function<void(TVValue&)> fill;
    TVValueKind kind;
    std::int32_t s32;
    std::uint32_t u32;
    std::uint8_t u8;
    std::int8_t s8;
    float f32;
    bool flag;
    std::string text;
};

TEST_F(ValueTest, GettersOfAnotherTypeConvertByOneRule)
{
    // Floats drop their fraction towards zero: -2.75 becomes -2, or 0xFFFFFFFE unsigned, with 0xFE
    // as its low byte. A float too large for 64 bits clamps to the largest value, whose low 32
    // bits are all ones, hence -1. Text is parsed as a number first, so "300" gives 44 as a U8.
    // Vectors and empty cells read as zero, false and empty text.
    const std::vector<ConversionCase> cases = {
        {"u32 all ones", [](TVValue& v) { v.SetU32(0xFFFFFFFFu); }, TVValueKind::U32, -1, 0xFFFFFFFFu, 0xFF, -1,
         4294967296.0f, true, "4294967295"},
        {"s8 minus one", [](TVValue& v) { v.SetS8(-1); }, TVValueKind::S8, -1, 0xFFFFFFFFu, 0xFF, -1, -1.0f, true,
         "-1"},
        {"f32 truncates", [](TVValue& v) { v.SetF32(-2.75f); }, TVValueKind::F32, -2, 0xFFFFFFFEu, 0xFE, -2, -2.75f,
         true, "-2.75"},
        {"f32 beyond 64 bits clamps", [](TVValue& v) { v.SetF32(1e30f); }, TVValueKind::F32, -1, 0xFFFFFFFFu, 0xFF,
         -1, 1e30f, true, "1e+30"},
        {"bool", [](TVValue& v) { v.SetBool(true); }, TVValueKind::Bool, 1, 1, 1, 1, 1.0f, true, "true"},
        {"numeric text", [](TVValue& v) { v.SetString("300"); }, TVValueKind::String, 300, 300, 44, 44, 300.0f,
         true, "300"},
        {"decimal text", [](TVValue& v) { v.SetString("-1.5"); }, TVValueKind::String, -1, 0xFFFFFFFFu, 0xFF, -1,
         -1.5f, true, "-1.5"},
        {"word text", [](TVValue& v) { v.SetString("FALSE"); }, TVValueKind::Name, 0, 0, 0, 0, 0.0f, false, "FALSE"},
        {"vector", [](TVValue& v) { v.SetVector3({1, 2, 3}); }, TVValueKind::Vector3, 0, 0, 0, 0, 0.0f, false, ""},
        {"empty cell", [](TVValue&) {}, TVValueKind::Empty, 0, 0, 0, 0, 0.0f, false, ""},
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(c.what);
        TVValue cell(c.kind);
        c.fill(cell);
        EXPECT_EQ(cell.GetS32(), c.s32);
        EXPECT_EQ(cell.GetU32(), c.u32);
        EXPECT_EQ(cell.GetU8(), c.u8);
        EXPECT_EQ(cell.GetS8(), c.s8);
        // Exact comparison works here. The largest U32 has no exact float form and rounds up to
        // 4294967296, which is the value expected in the first case.
        EXPECT_EQ(cell.GetF32(), c.f32);
        EXPECT_EQ(cell.GetBool(), c.flag);
        EXPECT_EQ(cell.GetString(), c.text);
    }
}

TEST_F(ValueTest, SettersConvertIntoTheCellsKind)
{
    TVValue text(TVValueKind::String);
    text.SetF32(0.25f);
    EXPECT_EQ(text.GetString(), "0.25");
    TVValue u16(TVValueKind::U16);
    // Text goes through a number and then wraps: 70000 - 65536 = 4464.
    u16.SetString("70000");
    EXPECT_EQ(u16.GetU16(), 70000 - 65536);
    TVValue vec(TVValueKind::Vector3);
    // A single number cannot fill a vector, so the set is refused and reports no change.
    EXPECT_FALSE(vec.SetS32(5));
    // A two-part vector fills x and y, and z reads 0.
    vec.SetVector2({1, 2});
    EXPECT_EQ(vec.GetVector3(), (Vector3{1, 2, 0}));
    // A cell without a kind has nowhere to store a number, so the set reports false.
    TVValue empty;
    EXPECT_FALSE(empty.SetS32(5));
    TVValue target(TVValueKind::S16);
    TVValue source(TVValueKind::F32);
    // Truncation goes towards zero, so -7.9 becomes -7 and not -8.
    source.SetF32(-7.9f);
    EXPECT_TRUE(target.SetFrom(source));
    EXPECT_EQ(target.GetS16(), -7);
}

TEST_F(ValueTest, MissingVectorIsAnErrorValueNotACrash)
{
    // The vector helpers return an optional, so a caller can tell a missing vector from a zero
    // one. A null cell and a cell of a scalar kind both give no value.
    EXPECT_FALSE(GetVector3Value(nullptr).has_value());
    EXPECT_FALSE(GetVector2Value(nullptr).has_value());
    TVValue scalar(TVValueKind::F32);
    EXPECT_FALSE(GetVector3Value(&scalar).has_value());
    TVValue v3(TVValueKind::Vector3);
    v3.SetVector3({4, 5, 6});
    // A three-part vector read as a two-part one loses z.
    EXPECT_EQ(GetVector2Value(&v3), (Vector2{4, 5}));

    // Unlike the vector helpers, these fall back to a plain zero, false or empty text on null.
    EXPECT_EQ(GetS32Value(nullptr), 0);
    EXPECT_EQ(GetU32Value(nullptr), 0u);
    EXPECT_EQ(GetF32Value(nullptr), 0.0f);
    EXPECT_FALSE(GetBoolValue(nullptr));
    EXPECT_EQ(GetStringValue(nullptr), "");
}

TEST(ValueTypeCodes, EveryCodeHasItsKindAndStreamForm)
{
    struct Code {
        std::uint32_t code;
        std::size_t bytes;  // of the zero value's stream form
    };
    // The sizes are those of a fresh cell. Code 13 is a text kind, and an empty text still takes
    // the four bytes of its count; code 11 is three floats, hence 12.
    for (Code c : {Code{1, 1}, {2, 2}, {3, 4}, {4, 1}, {5, 2}, {6, 4}, {7, 4}, {9, 1}, {10, 4}, {11, 12}, {13, 4}}) {
        SCOPED_TRACE(c.code);
        auto cell = TVValue::OfTypeCode(c.code);
        // Ends the test on a null cell, as the lines below dereference it.
        ASSERT_TRUE(cell);
        EXPECT_EQ(TypeCodeOf(cell->Kind()), c.code);
        TVStreamWriter w;
        cell->WriteValue(w);
        EXPECT_EQ(w.Size(), c.bytes);
    }
    // The gaps inside the range of codes must be refused just like the numbers beyond it.
    for (std::uint32_t missing : {0u, 8u, 12u, 14u, 0xFFFFFFFFu})
        EXPECT_FALSE(TVValue::OfTypeCode(missing)) << missing;
    // Type words are matched in lower case only. Vector2 has a word but no type code, so it can be
    // named in text but not asked for by number.
    EXPECT_EQ(ValueKindOfTypeWord("vector2"), TVValueKind::Vector2);
    EXPECT_FALSE(ValueKindOfTypeWord("F32").has_value());
    EXPECT_FALSE(TypeCodeOf(TVValueKind::Vector2).has_value());
}

TEST(ValueStream, EveryKindRoundTrips)
{
    std::vector<std::unique_ptr<TVValue>> cells;
    auto add = [&](TVValueKind kind, const std::function<void(TVValue&)>& fill) {
        cells.push_back(std::make_unique<TVValue>(kind));
        fill(*cells.back());
    };
    // The unsigned values lie above the signed limit of their width, such as 200 over 127, so a
    // mix-up of signed and unsigned forms would change them.
    add(TVValueKind::U8, [](TVValue& v) { v.SetU8(200); });
    add(TVValueKind::U16, [](TVValue& v) { v.SetU16(60000); });
    add(TVValueKind::U32, [](TVValue& v) { v.SetU32(0xDEADBEEF); });
    add(TVValueKind::S8, [](TVValue& v) { v.SetS8(-100); });
    add(TVValueKind::S16, [](TVValue& v) { v.SetS16(-30000); });
    add(TVValueKind::S32, [](TVValue& v) { v.SetS32(-2000000000); });
    add(TVValueKind::F32, [](TVValue& v) { v.SetF32(3.25f); });
    add(TVValueKind::Bool, [](TVValue& v) { v.SetBool(true); });
    add(TVValueKind::String, [](TVValue& v) { v.SetString("w1_z03_n060"); });
    add(TVValueKind::Vector3, [](TVValue& v) { v.SetVector3({1.5f, -2, 1e-3f}); });
    add(TVValueKind::Name, [](TVValue& v) { v.SetString("bridge_at200"); });
    add(TVValueKind::Vector2, [](TVValue& v) { v.SetVector2({7, 8}); });

    TVStreamWriter w;
    // The cells are written back to back with no marks between them, so a kind that reads too much
    // or too little spoils the ones after it.
    for (const auto& cell : cells)
        cell->WriteValue(w);
    TVStream s = w.ToStream("values.bin");
    for (const auto& cell : cells) {
        // The stream holds no kind, so the reader must create the cell with the right one first.
        TVValue read(cell->Kind());
        read.ReadValue(s);
        EXPECT_TRUE(read.IdenticalTo(*cell)) << TypeWordOf(cell->Kind());
    }
    EXPECT_TRUE(s.AtEnd());
}

TEST(ValueStream, ReadKeepsNaNAndDoesNotFire)
{
    TVEventRegistry registry;
    ChangeCounter counter(registry);
    TVStreamWriter w;
    w.WriteF32(std::numeric_limits<float>::quiet_NaN());
    TVStream s = w.ToStream("nan.bin");
    TVValue cell(TVValueKind::F32, &registry);
    cell.AddChangeHandler<&ChangeCounter::OnChanged>(&counter);
    // A stream read stores the NaN that a setter would refuse, and does so without an event.
    cell.ReadValue(s);
    // A NaN is unequal even to itself, so an equality check could not pass here.
    EXPECT_TRUE(std::isnan(cell.GetF32()));
    EXPECT_EQ(counter.changes, 0);
    EXPECT_TRUE(cell.SetF32(1.0f));  // a number over a NaN is a change
}

TEST(ValueStream, TruncatedReadThrowsAndKeepsTheValue)
{
    for (TVValueKind kind : {TVValueKind::U16, TVValueKind::U32, TVValueKind::F32, TVValueKind::Vector3,
                             TVValueKind::Vector2, TVValueKind::String}) {
        SCOPED_TRACE(TypeWordOf(kind));
        TVValue cell(kind);
        cell.SetS32(9);
        // Scalar and vector setters are both tried because one body serves all kinds; what they
        // leave is copied into `before`, so no expected value per kind is needed.
        cell.SetVector3({9, 9, 9});
        TVValue before(kind);
        before.SetFrom(cell);
        TVStreamWriter w;
        w.WriteU8(0x10);  // one byte: short for every kind here
        TVStream s = w.ToStream("short.bin");
        EXPECT_THROW(cell.ReadValue(s), TVStreamError);
        EXPECT_TRUE(cell.IdenticalTo(before));
    }
    // A string count far beyond the stream.
    TVStreamWriter w;
    // The count claims 90 characters and only three follow. The read must throw and leave the cell
    // empty, not holding "abc".
    w.WriteU32(90);
    w.WriteBytes(std::string_view("abc"));
    TVStream s = w.ToStream("count.bin");
    TVValue text(TVValueKind::String);
    EXPECT_THROW(text.ReadValue(s), TVStreamError);
    EXPECT_EQ(text.GetString(), "");
}

}  // namespace
}  // namespace vt
