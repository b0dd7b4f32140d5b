#pragma once
// TVValue: a typed value cell (a behaviour member, a game-state variable's
// value, a saved variable, a document value) that announces every real change
// through its change event.
//
// Reading a cell as another type than its own, or setting it from another type,
// follows one fixed conversion rule (ConvertValue in value.cpp):
//   - integers and bools between themselves: the value, wrapped to the target's
//     width in two's complement (a u32 0xFFFFFFFF reads as s32 -1), bool as 0/1;
//   - f32 to an integer: truncated toward zero, clamped to 64 bits, then wrapped
//     as above; NaN gives 0. Integers to f32: the nearest float;
//   - to bool: non-zero is true (NaN is false); a text is true for "true" and
//     false for "false" (any letter case), otherwise its number decides;
//   - text to a number: the number that the whole text reads as (decimal, "."
//     as separator, no locale), else 0;
//   - a number or bool to text: its shortest decimal form, "true" or "false";
//   - vector3 and vector2 convert into each other (z dropped, or 0); a vector
//     converts to no scalar (0, false, empty text), and no scalar converts to a
//     vector: the vector getters give an empty optional (the error value) and a
//     vector cell ignores a scalar set;
//   - an empty cell (one made for an unknown type word) reads as 0, false, ""
//     and no vector, and ignores every set.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "core/math/math_vector.h"
#include "core/object/event.h"

namespace vt {

class TVStream;
class TVStreamWriter;

enum class TVValueKind : std::uint8_t {
    Empty,  // a cell without a value
    U8,
    U16,
    U32,
    S8,
    S16,
    S32,
    F32,
    Bool,
    String,
    Vector3,
    Name,  // a string cell of its own type code
    Vector2,
};

// The numeric type codes of the game's streams: 1 u8, 2 u16, 3 u32, 4 s8,
// 5 s16, 6 s32, 7 f32, 9 bool, 10 string, 11 vector3, 13 name string. Codes 8
// and 12 have no kind, and vector2 has no code.
std::optional<TVValueKind> ValueKindOfTypeCode(std::uint32_t code);
std::optional<std::uint32_t> TypeCodeOf(TVValueKind kind);
// The type words of member property lines ("u8" ... "vector2"), compared
// case-sensitively. The empty and name kinds have none.
std::optional<TVValueKind> ValueKindOfTypeWord(std::string_view word);
std::string_view TypeWordOf(TVValueKind kind);

class TVValue {
public:
    // A cell of the kind holding its zero value. The registry binds the change
    // event; a cell without one joins the registry of its first subscriber.
    explicit TVValue(TVValueKind kind = TVValueKind::Empty, TVEventRegistry* registry = nullptr);
    // The cell of a stream type code; nullptr for a code without a kind.
    static std::unique_ptr<TVValue> OfTypeCode(std::uint32_t code, TVEventRegistry* registry = nullptr);

    TVValue(const TVValue&) = delete;
    TVValue& operator=(const TVValue&) = delete;

    TVValueKind Kind() const { return m_kind; }
    bool IsText() const { return m_kind == TVValueKind::String || m_kind == TVValueKind::Name; }

    // Reads the value in the kind's stream form and stores it as it is (a NaN
    // included), without firing: a load is not a change the game makes. On a
    // short stream it throws TVStreamError and the cell keeps its value.
    void ReadValue(TVStream& stream);
    // Writes the kind's stream form. A text longer than the stream form can
    // carry back throws std::length_error (see WriteString).
    void WriteValue(TVStreamWriter& out) const;

    // Setters convert to the cell's kind, then store and fire the change event
    // only when the stored value really changes: integers by value, f32 as
    // floating point (a NaN is no change and is not stored), text by exact
    // bytes (case counts), vectors when any component differs. They return
    // whether the value changed.
    bool SetU8(std::uint8_t value);
    bool SetU16(std::uint16_t value);
    bool SetU32(std::uint32_t value);
    bool SetS8(std::int8_t value);
    bool SetS16(std::int16_t value);
    bool SetS32(std::int32_t value);
    bool SetF32(float value);
    bool SetBool(bool value);
    bool SetString(std::string_view value);
    bool SetVector3(const Vector3& value);
    bool SetVector2(const Vector2& value);
    // Sets this cell from another cell's value by the same rule.
    bool SetFrom(const TVValue& source);

    std::uint8_t GetU8() const;
    std::uint16_t GetU16() const;
    std::uint32_t GetU32() const;
    std::int8_t GetS8() const;
    std::int16_t GetS16() const;
    std::int32_t GetS32() const;
    float GetF32() const;
    bool GetBool() const;
    std::string GetString() const;
    std::optional<Vector3> GetVector3() const;
    std::optional<Vector2> GetVector2() const;

    // Same kind and the same bits (a NaN equals the same NaN).
    bool IdenticalTo(const TVValue& other) const;

    TVValueChangeEvent& ChangeEvent() { return m_changed; }
    template <auto Method, typename T>
    void AddChangeHandler(T* object, std::uint32_t tag = 0)
    {
        m_changed.Add<Method>(object, tag);
    }
    template <auto Method, typename T>
    void RemoveChangeHandler(T* object)
    {
        m_changed.Remove<Method>(object);
    }

    using Storage = std::variant<std::monostate, std::uint8_t, std::uint16_t, std::uint32_t, std::int8_t,
                                 std::int16_t, std::int32_t, float, bool, std::string, Vector3, Vector2>;

private:
    template <typename V>
    bool SetConverted(const V& value);
    bool Store(Storage&& value);

    TVValueChangeEvent m_changed;
    TVValueKind m_kind;
    Storage m_value;
};

// The getters for a cell that may be absent: 0, 0.0, false or "" without a cell;
// the vector getters give an empty optional (the error value).
bool GetBoolValue(const TVValue* cell);
std::uint8_t GetU8Value(const TVValue* cell);
std::int8_t GetS8Value(const TVValue* cell);
std::uint16_t GetU16Value(const TVValue* cell);
std::int16_t GetS16Value(const TVValue* cell);
std::uint32_t GetU32Value(const TVValue* cell);
std::int32_t GetS32Value(const TVValue* cell);
float GetF32Value(const TVValue* cell);
std::string GetStringValue(const TVValue* cell);
std::optional<Vector3> GetVector3Value(const TVValue* cell);
std::optional<Vector2> GetVector2Value(const TVValue* cell);

}  // namespace vt
