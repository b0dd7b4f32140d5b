/*
 * Implements a value cell whose kind is fixed at construction while its content can be set from,
 * and read as, other kinds. Setters and getters first turn their input into a Source, a neutral
 * view with one form for all integer widths, and the helpers ending in "Of" derive the wanted type
 * from that. Setters then pass the converted storage to Store, which drops values that change
 * nothing and otherwise assigns and fires the change event. ReadValue bypasses this path: it
 * assigns straight from the stream and fires nothing. The first part maps kinds to numeric type
 * codes and to type words.
 */
#include "core/object/value.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>

#include "core/file/game_strings.h"
#include "core/file/stream.h"
#include "core/file/stream_vectors.h"

namespace vt {

// --- type codes and words --------------------------------------------------

std::optional<TVValueKind> ValueKindOfTypeCode(std::uint32_t code)
{
    // Codes 8 and 12 have no kind and give nothing, like any number outside the table. TypeCodeOf
    // is the inverse of this switch, so a code added here needs its counterpart there.
    switch (code) {
    case 1: return TVValueKind::U8;
    case 2: return TVValueKind::U16;
    case 3: return TVValueKind::U32;
    case 4: return TVValueKind::S8;
    case 5: return TVValueKind::S16;
    case 6: return TVValueKind::S32;
    case 7: return TVValueKind::F32;
    case 9: return TVValueKind::Bool;
    case 10: return TVValueKind::String;
    case 11: return TVValueKind::Vector3;
    case 13: return TVValueKind::Name;
    default: return std::nullopt;
    }
}

std::optional<std::uint32_t> TypeCodeOf(TVValueKind kind)
{
    switch (kind) {
    case TVValueKind::U8: return 1;
    case TVValueKind::U16: return 2;
    case TVValueKind::U32: return 3;
    case TVValueKind::S8: return 4;
    case TVValueKind::S16: return 5;
    case TVValueKind::S32: return 6;
    case TVValueKind::F32: return 7;
    case TVValueKind::Bool: return 9;
    case TVValueKind::String: return 10;
    case TVValueKind::Vector3: return 11;
    case TVValueKind::Name: return 13;
    // These two kinds have no code, so OfTypeCode cannot create them; a Vector2 cell has to be
    // constructed by kind.
    case TVValueKind::Empty:
    case TVValueKind::Vector2: break;
    }
    return std::nullopt;
}

namespace {

struct TypeWord {
    std::string_view word;
    TVValueKind kind;
};
// The words do not cover the same kinds as the codes: Vector2 has a word but no code, Name has
// code 13 but no word. The array size is written out, so it must grow with a new entry.
constexpr std::array<TypeWord, 11> kTypeWords{{
    {"u8", TVValueKind::U8},
    {"u16", TVValueKind::U16},
    {"u32", TVValueKind::U32},
    {"s8", TVValueKind::S8},
    {"s16", TVValueKind::S16},
    {"s32", TVValueKind::S32},
    {"f32", TVValueKind::F32},
    {"bool", TVValueKind::Bool},
    {"string", TVValueKind::String},
    {"vector3", TVValueKind::Vector3},
    {"vector2", TVValueKind::Vector2},
}};

}  // namespace

std::optional<TVValueKind> ValueKindOfTypeWord(std::string_view word)
{
    // The match is exact and case-sensitive: "u8" is found, "U8" is not.
    for (const TypeWord& t : kTypeWords)
        if (t.word == word)
            return t.kind;
    return std::nullopt;
}

std::string_view TypeWordOf(TVValueKind kind)
{
    for (const TypeWord& t : kTypeWords)
        if (t.kind == kind)
            return t.word;
    // Reached for Empty and Name; callers must expect an empty view. The other results view string
    // literals and stay valid for the whole run.
    return {};
}

// --- the conversion rule ---------------------------------------------------

namespace {

// A value seen through the conversion rule: what it is, not how it is stored.
struct Source {
    // Tells which one of the fields below is meaningful; the others keep their defaults. Since
    // text is only a view, a Source must not outlive the string it was made from.
    enum class Form { None, Integer, Float, Bool, Text, Vec3, Vec2 };
    Form form = Form::None;
    std::int64_t integer = 0;
    float real = 0;
    bool flag = false;
    std::string_view text = {};
    Vector3 vec3 = {};
    Vector2 vec2 = {};
};

Source FromInteger(std::int64_t v) { return {.form = Source::Form::Integer, .integer = v}; }

Source SourceOf(const TVValue::Storage& storage)
{
    return std::visit(
        [](const auto& v) -> Source {
            using V = std::decay_t<decltype(v)>;
            // The bool and float branches must come before the final else. There a bool would
            // become an integer and read as the text "1" instead of "true", and a float would lose
            // its fraction.
            if constexpr (std::is_same_v<V, std::monostate>)
                return {};
            else if constexpr (std::is_same_v<V, bool>)
                return {.form = Source::Form::Bool, .flag = v};
            else if constexpr (std::is_same_v<V, float>)
                return {.form = Source::Form::Float, .real = v};
            else if constexpr (std::is_same_v<V, std::string>)
                return {.form = Source::Form::Text, .text = v};
            else if constexpr (std::is_same_v<V, Vector3>)
                return {.form = Source::Form::Vec3, .vec3 = v};
            else if constexpr (std::is_same_v<V, Vector2>)
                return {.form = Source::Form::Vec2, .vec2 = v};
            else
                return FromInteger(static_cast<std::int64_t>(v));
        },
        storage);
}

// Truncates toward zero and clamps at the ends of the 64-bit range, because casting a NaN or an
// out-of-range double to an integer is undefined behaviour. So 1.9 gives 1 and -1.9 gives -1.
std::int64_t DoubleToInteger(double d)
{
    if (std::isnan(d))
        return 0;
    // As a double this literal rounds up to 2^63, one more than the largest int64, so the
    // comparison has to include equality. The lower bound, -2^63, is exact.
    if (d >= 9223372036854775807.0)
        return std::numeric_limits<std::int64_t>::max();
    if (d <= -9223372036854775808.0)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(d);
}

float DoubleToFloat(double d)
{
    // Beyond the float range the cast would be undefined, so larger magnitudes become infinity:
    // 1e39 gives +inf. A NaN fails both comparisons and passes through the cast as NaN.
    constexpr double kMax = std::numeric_limits<float>::max();
    if (d > kMax)
        return std::numeric_limits<float>::infinity();
    if (d < -kMax)
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(d);
}

// The number the whole text reads as, locale-free; integers stay exact.
struct ParsedNumber {
    // When this is false, integer is just 0 and only real counts, so callers check it first.
    bool isInteger;
    std::int64_t integer;
    double real;
};
std::optional<ParsedNumber> ParseNumber(std::string_view text)
{
    const char* first = text.data();
    const char* last = first + text.size();
    std::int64_t i = 0;
    // The integer attempt comes first because a double cannot hold every int64: "9007199254740993"
    // would come back as ...992. Both attempts must consume the whole text. "12.5" stops at the
    // dot and is then read as a double, while "12abc" fails twice. An integer too big for 64 bits
    // also falls through to the double.
    auto [ip, iec] = std::from_chars(first, last, i);
    if (iec == std::errc() && ip == last && !text.empty())
        return ParsedNumber{true, i, static_cast<double>(i)};
    double d = 0;
    auto [dp, dec] = std::from_chars(first, last, d);
    if (dec == std::errc() && dp == last && !text.empty())
        return ParsedNumber{false, 0, d};
    // Besides plain words this covers empty text, a leading space or "+", neither of which
    // from_chars accepts, and numbers outside the double range such as "1e999".
    return std::nullopt;
}

std::int64_t IntegerOf(const Source& s)
{
    switch (s.form) {
    case Source::Form::Integer: return s.integer;
    case Source::Form::Bool: return s.flag ? 1 : 0;
    case Source::Form::Float: return DoubleToInteger(s.real);
    // Fractions in text are cut like those of floats: "1.9" gives 1. Text that is no number counts
    // as 0, and so do vectors and an empty source under default.
    case Source::Form::Text:
        if (auto n = ParseNumber(s.text))
            return n->isInteger ? n->integer : DoubleToInteger(n->real);
        return 0;
    default: return 0;
    }
}

float FloatOf(const Source& s)
{
    switch (s.form) {
    // Integers beyond 2^24 may be rounded: 16777217 becomes 16777216.
    case Source::Form::Integer: return static_cast<float>(s.integer);
    case Source::Form::Bool: return s.flag ? 1.0f : 0.0f;
    case Source::Form::Float: return s.real;
    case Source::Form::Text:
        if (auto n = ParseNumber(s.text))
            return n->isInteger ? static_cast<float>(n->integer) : DoubleToFloat(n->real);
        return 0;
    default: return 0;
    }
}

bool BoolOf(const Source& s)
{
    switch (s.form) {
    case Source::Form::Integer: return s.integer != 0;
    case Source::Form::Bool: return s.flag;
    // NaN compares unequal to 0, so without the second test it would count as true.
    case Source::Form::Float: return s.real != 0 && !std::isnan(s.real);
    case Source::Form::Text:
        // The two words are tried before the number, ignoring ASCII case. Other text is true only
        // if it parses as a nonzero number: "2" and "0.5" are true, "0", "yes" and "" are false.
        if (EqualsIgnoreCaseAscii(s.text, "true"))
            return true;
        if (EqualsIgnoreCaseAscii(s.text, "false"))
            return false;
        if (auto n = ParseNumber(s.text))
            return n->isInteger ? n->integer != 0 : (n->real != 0 && !std::isnan(n->real));
        return false;
    default: return false;
    }
}

std::string TextOf(const Source& s)
{
    switch (s.form) {
    case Source::Form::Integer: return std::to_string(s.integer);
    case Source::Form::Bool: return s.flag ? "true" : "false";
    case Source::Form::Float: {
        std::array<char, 32> buffer{};
        // Without a precision argument to_chars writes the shortest text that reads back as the
        // same float, independent of locale. 0.5f gives "0.5" and 1.0f gives "1", which
        // ParseNumber then takes for an integer.
        auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), s.real);
        return ec == std::errc() ? std::string(buffer.data(), end) : std::string();
    }
    case Source::Form::Text: return std::string(s.text);
    // Vectors and an empty source have no text form and give an empty string, not a failure, so
    // setting a String cell from a vector clears it.
    default: return {};
    }
}

std::optional<Vector3> Vector3Of(const Source& s)
{
    if (s.form == Source::Form::Vec3)
        return s.vec3;
    // A two-part vector gains z = 0; the opposite direction in Vector2Of drops z. Scalars and text
    // are refused, even text that looks like a list of numbers.
    if (s.form == Source::Form::Vec2)
        return Vector3{s.vec2.x, s.vec2.y, 0};
    return std::nullopt;
}

std::optional<Vector2> Vector2Of(const Source& s)
{
    if (s.form == Source::Form::Vec2)
        return s.vec2;
    if (s.form == Source::Form::Vec3)
        return Vector2{s.vec3.x, s.vec3.y};
    return std::nullopt;
}

// Integers wrap to the target width (well defined for every width in C++20).
template <typename T>
T Wrapped(std::int64_t v)
{
    return static_cast<T>(static_cast<std::uint64_t>(v));
}

// The source converted to a value of the kind; nothing for an empty target or
// a scalar into a vector.
std::optional<TVValue::Storage> ConvertValue(const Source& s, TVValueKind kind)
{
    // Integer targets wrap instead of clamping: 300 into U8 gives 300 - 256 = 44, and -1 into U16
    // gives 65535. A float is truncated first, so 300.7 into U8 also gives 44. Scalar and text
    // targets accept any source, with 0, false or an empty string where nothing fits.
    switch (kind) {
    case TVValueKind::U8: return Wrapped<std::uint8_t>(IntegerOf(s));
    case TVValueKind::U16: return Wrapped<std::uint16_t>(IntegerOf(s));
    case TVValueKind::U32: return Wrapped<std::uint32_t>(IntegerOf(s));
    case TVValueKind::S8: return Wrapped<std::int8_t>(IntegerOf(s));
    case TVValueKind::S16: return Wrapped<std::int16_t>(IntegerOf(s));
    case TVValueKind::S32: return Wrapped<std::int32_t>(IntegerOf(s));
    case TVValueKind::F32: return FloatOf(s);
    case TVValueKind::Bool: return BoolOf(s);
    case TVValueKind::String:
    case TVValueKind::Name: return TextOf(s);
    case TVValueKind::Vector3:
        if (auto v = Vector3Of(s))
            return *v;
        return std::nullopt;
    case TVValueKind::Vector2:
        if (auto v = Vector2Of(s))
            return *v;
        return std::nullopt;
    case TVValueKind::Empty: break;
    }
    return std::nullopt;
}

// Picks the storage alternative that belongs to the kind, which the setters keep because
// ConvertValue yields the same one. String and Name share std::string, so only m_kind tells them
// apart.
TVValue::Storage ZeroOf(TVValueKind kind)
{
    switch (kind) {
    case TVValueKind::U8: return std::uint8_t{0};
    case TVValueKind::U16: return std::uint16_t{0};
    case TVValueKind::U32: return std::uint32_t{0};
    case TVValueKind::S8: return std::int8_t{0};
    case TVValueKind::S16: return std::int16_t{0};
    case TVValueKind::S32: return std::int32_t{0};
    case TVValueKind::F32: return 0.0f;
    case TVValueKind::Bool: return false;
    case TVValueKind::String:
    case TVValueKind::Name: return std::string();
    case TVValueKind::Vector3: return Vector3{};
    case TVValueKind::Vector2: return Vector2{};
    case TVValueKind::Empty: break;
    }
    return std::monostate{};
}

// Treats two NaNs as equal. Otherwise a vector with a NaN component would count as changed, and
// fire the event, each time the same vector is set.
bool SameFloat(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// Whether storing `next` over `current` is a real change.
bool IsChange(const TVValue::Storage& current, const TVValue::Storage& next)
{
    if (const float* f = std::get_if<float>(&next)) {
        // A NaN is refused as a new float, so setting an F32 cell from the text "nan" keeps its
        // old number and fires nothing. Vectors differ: a NaN component is stored if the old one
        // was not NaN.
        if (std::isnan(*f))
            return false;
        const float* old = std::get_if<float>(&current);
        // Numeric comparison, so replacing 0.0 by -0.0 is no change and the old sign stays.
        return !old || *old != *f;
    }
    if (const Vector3* v = std::get_if<Vector3>(&next)) {
        const Vector3* old = std::get_if<Vector3>(&current);
        return !old || !SameFloat(old->x, v->x) || !SameFloat(old->y, v->y) || !SameFloat(old->z, v->z);
    }
    if (const Vector2* v = std::get_if<Vector2>(&next)) {
        const Vector2* old = std::get_if<Vector2>(&current);
        return !old || !SameFloat(old->x, v->x) || !SameFloat(old->y, v->y);
    }
    return current != next;
}

}  // namespace

// --- TVValue ---------------------------------------------------------------

TVValue::TVValue(TVValueKind kind, TVEventRegistry* registry)
    : m_changed(registry), m_kind(kind), m_value(ZeroOf(kind))
{
}

// Returns nullptr for a code without a kind, and callers have to test for it. Otherwise the new
// cell holds its kind's zero value until ReadValue or a setter fills it.
std::unique_ptr<TVValue> TVValue::OfTypeCode(std::uint32_t code, TVEventRegistry* registry)
{
    const auto kind = ValueKindOfTypeCode(code);
    if (!kind)
        return nullptr;
    return std::make_unique<TVValue>(*kind, registry);
}

// The kind decides how much is consumed, since the value's bytes carry no type of their own; any
// type code must have been read before. Each case finishes reading before it assigns, so a read
// that throws leaves the old value. Listeners are not told about the new value.
void TVValue::ReadValue(TVStream& stream)
{
    switch (m_kind) {
    case TVValueKind::U8: m_value = stream.ReadU8(); break;
    case TVValueKind::U16: m_value = stream.ReadU16(); break;
    case TVValueKind::U32: m_value = stream.ReadU32(); break;
    case TVValueKind::S8: m_value = stream.ReadS8(); break;
    case TVValueKind::S16: m_value = stream.ReadS16(); break;
    case TVValueKind::S32: m_value = stream.ReadS32(); break;
    case TVValueKind::F32: m_value = stream.ReadF32(); break;
    // Any nonzero byte is true. WriteValue writes 1 for it, so a byte of 5 does not survive a load
    // and save.
    case TVValueKind::Bool: m_value = stream.ReadU8() != 0; break;
    case TVValueKind::String:
    case TVValueKind::Name: m_value = ReadString(stream); break;
    case TVValueKind::Vector3: {
        stream.RequireRecords(3, 4);
        m_value = ReadVector3(stream);
        break;
    }
    case TVValueKind::Vector2: {
        stream.RequireRecords(2, 4);
        Vector2 v;
        v.x = stream.ReadF32();
        v.y = stream.ReadF32();
        m_value = v;
        break;
    }
    case TVValueKind::Empty: break;
    }
}

// Writes the value alone, in the layout ReadValue expects; a caller that needs the type on loading
// must write it separately. An empty cell writes nothing, just as it reads nothing.
void TVValue::WriteValue(TVStreamWriter& out) const
{
    std::visit(
        [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>) {
            } else if constexpr (std::is_same_v<V, bool>) {
                out.WriteU8(v ? 1 : 0);
            } else if constexpr (std::is_same_v<V, std::string>) {
                WriteString(out, v);
            } else if constexpr (std::is_same_v<V, Vector3>) {
                out.WriteF32(v.x);
                out.WriteF32(v.y);
                out.WriteF32(v.z);
            } else if constexpr (std::is_same_v<V, Vector2>) {
                out.WriteF32(v.x);
                out.WriteF32(v.y);
            } else if constexpr (std::is_same_v<V, float>) {
                // Must precede the size tests: a float is four bytes wide and would otherwise
                // reach the last branch, where the cast turns 1.5 into 1.
                out.WriteF32(v);
            } else if constexpr (sizeof(V) == 1) {
                // Signed and unsigned values share the branches by width. The cast keeps the bit
                // pattern, so an s8 of -1 is written as 255.
                out.WriteU8(static_cast<std::uint8_t>(v));
            } else if constexpr (sizeof(V) == 2) {
                out.WriteU16(static_cast<std::uint16_t>(v));
            } else {
                out.WriteU32(static_cast<std::uint32_t>(v));
            }
        },
        m_value);
}

// Shared body of the typed setters: wraps the argument as a Source, converts it to the cell's own
// kind and hands it to Store. The result is false both when no conversion exists, such as a number
// into a vector cell, and when the converted value equals the current one.
template <typename V>
bool TVValue::SetConverted(const V& value)
{
    Source s;
    if constexpr (std::is_same_v<V, bool>)
        s = {.form = Source::Form::Bool, .flag = value};
    else if constexpr (std::is_same_v<V, float>)
        s = {.form = Source::Form::Float, .real = value};
    else if constexpr (std::is_same_v<V, std::string_view>)
        s = {.form = Source::Form::Text, .text = value};
    else if constexpr (std::is_same_v<V, Vector3>)
        s = {.form = Source::Form::Vec3, .vec3 = value};
    else if constexpr (std::is_same_v<V, Vector2>)
        s = {.form = Source::Form::Vec2, .vec2 = value};
    else
        s = FromInteger(static_cast<std::int64_t>(value));
    auto converted = ConvertValue(s, m_kind);
    return converted && Store(std::move(*converted));
}

// Both setter paths end here. The event fires only for a real change, and after the assignment, so
// handlers that read the cell see the new value.
bool TVValue::Store(Storage&& value)
{
    if (!IsChange(m_value, value))
        return false;
    m_value = std::move(value);
    // Last: a handler may free this cell.
    m_changed.Fire(this);
    // A constant, because no member may be touched once the event has fired.
    return true;
}

bool TVValue::SetU8(std::uint8_t value) { return SetConverted(value); }
bool TVValue::SetU16(std::uint16_t value) { return SetConverted(value); }
bool TVValue::SetU32(std::uint32_t value) { return SetConverted(value); }
bool TVValue::SetS8(std::int8_t value) { return SetConverted(value); }
bool TVValue::SetS16(std::int16_t value) { return SetConverted(value); }
bool TVValue::SetS32(std::int32_t value) { return SetConverted(value); }
bool TVValue::SetF32(float value) { return SetConverted(value); }
bool TVValue::SetBool(bool value) { return SetConverted(value); }
// The view may even point into this cell's own text: the conversion makes a separate string before
// Store replaces the old one.
bool TVValue::SetString(std::string_view value) { return SetConverted(value); }
bool TVValue::SetVector3(const Vector3& value) { return SetConverted(value); }
bool TVValue::SetVector2(const Vector2& value) { return SetConverted(value); }

bool TVValue::SetFrom(const TVValue& source)
{
    if (&source == this)
        return false;
    // Converts by content, so the kinds may differ: a Bool cell holding true sets a String cell to
    // "true" and an S32 cell to 1. The converted value is independent of the source by the time
    // handlers run.
    auto converted = ConvertValue(SourceOf(source.m_value), m_kind);
    return converted && Store(std::move(*converted));
}

// Getters convert a view of the current content and leave the cell alone. The integer ones wrap
// like the setters: a U8 cell holding 200 reads as -56 through GetS8.
std::uint8_t TVValue::GetU8() const { return Wrapped<std::uint8_t>(IntegerOf(SourceOf(m_value))); }
std::uint16_t TVValue::GetU16() const { return Wrapped<std::uint16_t>(IntegerOf(SourceOf(m_value))); }
std::uint32_t TVValue::GetU32() const { return Wrapped<std::uint32_t>(IntegerOf(SourceOf(m_value))); }
std::int8_t TVValue::GetS8() const { return Wrapped<std::int8_t>(IntegerOf(SourceOf(m_value))); }
std::int16_t TVValue::GetS16() const { return Wrapped<std::int16_t>(IntegerOf(SourceOf(m_value))); }
std::int32_t TVValue::GetS32() const { return Wrapped<std::int32_t>(IntegerOf(SourceOf(m_value))); }
float TVValue::GetF32() const { return FloatOf(SourceOf(m_value)); }
bool TVValue::GetBool() const { return BoolOf(SourceOf(m_value)); }
std::string TVValue::GetString() const { return TextOf(SourceOf(m_value)); }
// Gives nothing for scalar, text and empty cells, unlike the scalar getters, which fall back to 0,
// false or empty text.
std::optional<Vector3> TVValue::GetVector3() const { return Vector3Of(SourceOf(m_value)); }
std::optional<Vector2> TVValue::GetVector2() const { return Vector2Of(SourceOf(m_value)); }

// Stricter than the change test in Store: the kinds must match, so a String and a Name with equal
// text differ. Floats are compared by bits, which makes 0.0 and -0.0 different but a NaN identical
// to one with the same bits.
bool TVValue::IdenticalTo(const TVValue& other) const
{
    if (m_kind != other.m_kind || m_value.index() != other.m_value.index())
        return false;
    return std::visit(
        [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            // Cannot throw, because the indexes were compared above.
            const V& w = std::get<V>(other.m_value);
            if constexpr (std::is_same_v<V, float>)
                return std::bit_cast<std::uint32_t>(v) == std::bit_cast<std::uint32_t>(w);
            else if constexpr (std::is_same_v<V, Vector3>)
                return std::bit_cast<std::array<std::uint32_t, 3>>(v) == std::bit_cast<std::array<std::uint32_t, 3>>(w);
            else if constexpr (std::is_same_v<V, Vector2>)
                return std::bit_cast<std::array<std::uint32_t, 2>>(v) == std::bit_cast<std::array<std::uint32_t, 2>>(w);
            else
                return v == w;
        },
        m_value);
}

// --- getters for a cell that may be absent ---------------------------------

bool GetBoolValue(const TVValue* cell) { return cell && cell->GetBool(); }
// An absent cell reads like a zero one, so callers that must tell the two apart have to test the
// pointer themselves.
std::uint8_t GetU8Value(const TVValue* cell) { return cell ? cell->GetU8() : 0; }
std::int8_t GetS8Value(const TVValue* cell) { return cell ? cell->GetS8() : 0; }
std::uint16_t GetU16Value(const TVValue* cell) { return cell ? cell->GetU16() : 0; }
std::int16_t GetS16Value(const TVValue* cell) { return cell ? cell->GetS16() : 0; }
std::uint32_t GetU32Value(const TVValue* cell) { return cell ? cell->GetU32() : 0; }
std::int32_t GetS32Value(const TVValue* cell) { return cell ? cell->GetS32() : 0; }
float GetF32Value(const TVValue* cell) { return cell ? cell->GetF32() : 0.0f; }
std::string GetStringValue(const TVValue* cell) { return cell ? cell->GetString() : std::string(); }
// Here nothing can mean either no cell or a cell without a vector form.
std::optional<Vector3> GetVector3Value(const TVValue* cell) { return cell ? cell->GetVector3() : std::nullopt; }
std::optional<Vector2> GetVector2Value(const TVValue* cell) { return cell ? cell->GetVector2() : std::nullopt; }

}  // namespace vt
