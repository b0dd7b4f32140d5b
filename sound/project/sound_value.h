#pragma once
// The value providers of the sound settings: small objects, read from the
// sound files by class name, that answer a number when asked: a constant, a
// value drawn from a range at every query, the next of a list in turn, or a
// vector. "snd::VirtualPanning" answers no value; it holds the attenuation
// of a sound placed at an angle.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/file/stream.h"
#include "core/math/math_vector.h"

namespace vt {

class RandomSource;

namespace snd {

// The six sound type names, in the order the class tables register them.
inline constexpr std::string_view kConstF32Name = "snd::InitValueConst < ruvF32 >";
inline constexpr std::string_view kConstS32Name = "snd::InitValueConst < ruvS32 >";
inline constexpr std::string_view kRangeF32Name = "snd::InitValueRange < ruvF32 >";
inline constexpr std::string_view kSequenceF32Name = "snd::InitValueSequence < ruvF32 >";
inline constexpr std::string_view kConstVector3Name = "snd::InitValueConst < ruv::Vector3 >";
inline constexpr std::string_view kVirtualPanningName = "snd::VirtualPanning";
inline constexpr std::array<std::string_view, 6> kSoundTypeNames = {
    kConstF32Name, kConstS32Name, kRangeF32Name, kSequenceF32Name, kConstVector3Name, kVirtualPanningName};

class SoundValueReader;

class SoundValue {
public:
    virtual ~SoundValue() = default;
    virtual std::string_view ClassName() const = 0;
    // Reads the class's payload.
    virtual void Load(TVStream& stream, SoundValueReader& reader) = 0;
    // The value of this query; 0 for classes without a number.
    virtual double GetValue() { return 0; }
    virtual Vector3 GetVector() const { return {}; }
    // The panning's attenuation in dB (0 for other classes).
    virtual float Attenuation() const { return 0; }
};

class InitValueConstF32 final : public SoundValue {
public:
    explicit InitValueConstF32(float value = 0) : m_value(value) {}
    std::string_view ClassName() const override { return kConstF32Name; }
    void Load(TVStream& stream, SoundValueReader& reader) override;
    double GetValue() override { return m_value; }

private:
    float m_value;
};

class InitValueConstS32 final : public SoundValue {
public:
    explicit InitValueConstS32(std::int32_t value = 0) : m_value(value) {}
    std::string_view ClassName() const override { return kConstS32Name; }
    void Load(TVStream& stream, SoundValueReader& reader) override;
    double GetValue() override { return m_value; }

private:
    std::int32_t m_value;
};

class InitValueConstVector3 final : public SoundValue {
public:
    std::string_view ClassName() const override { return kConstVector3Name; }
    void Load(TVStream& stream, SoundValueReader& reader) override;
    Vector3 GetVector() const override { return m_value; }

private:
    Vector3 m_value{};
};

// low + r (high - low), r uniform in [0, 1), drawn anew at every query.
class InitValueRangeF32 final : public SoundValue {
public:
    explicit InitValueRangeF32(RandomSource& random) : m_random(random) {}
    std::string_view ClassName() const override { return kRangeF32Name; }
    void Load(TVStream& stream, SoundValueReader& reader) override;
    double GetValue() override;

private:
    RandomSource& m_random;
    float m_low = 0;
    float m_high = 0;
};

// Its elements' values in turn, from the first again after the last; 0
// without elements.
class InitValueSequenceF32 final : public SoundValue {
public:
    std::string_view ClassName() const override { return kSequenceF32Name; }
    void Load(TVStream& stream, SoundValueReader& reader) override;
    double GetValue() override;
    std::size_t Count() const { return m_elements.size(); }

private:
    std::vector<std::unique_ptr<SoundValue>> m_elements;
    std::size_t m_next = 0;
};

// A sound at an angle around the listener: 0 dB straight ahead, -2 dB
// behind, in proportion between.
class VirtualPanning final : public SoundValue {
public:
    std::string_view ClassName() const override { return kVirtualPanningName; }
    void Load(TVStream& stream, SoundValueReader& reader) override;
    float Attenuation() const override { return m_attenuation; }
    float Angle() const { return m_angle; }

private:
    float m_angle = 0;
    float m_attenuation = 0;
};

// The attenuation of an angle in degrees; any angle is first brought into
// 0..360 (a NaN counts as 0).
float PanningAttenuation(float degrees);

// Reads sound object references: a presence byte, a file name (non-empty:
// the object lies in that external file, behind the game file header), the
// class name and the payload. Classes are created by exact name.
class SoundValueReader {
public:
    // Opens an external file by its name; none: external values are nil.
    using FileOpener = std::function<std::optional<TVStream>(std::string_view name)>;
    static constexpr int kMaxNesting = 16;

    explicit SoundValueReader(RandomSource& random, FileOpener files = {});

    // Nil for an absent value and for one in an external file that cannot be
    // read (logged). An inline value of an unknown class cannot be skipped:
    // it is logged and the record fails with TVStreamError.
    std::unique_ptr<SoundValue> ReadReference(TVStream& stream);
    // Nil for a name that is not one of the six.
    std::unique_ptr<SoundValue> Create(std::string_view className);
    // An element of a value sequence: the first five names by exact name,
    // any other name a constant s32.
    std::unique_ptr<SoundValue> CreateElement(std::string_view className);

    RandomSource& Random() const { return m_random; }

    // Nested values (sequences of sequences, files naming files) deeper than
    // kMaxNesting fail the record.
    class Nesting {
    public:
        Nesting(SoundValueReader& reader, const TVStream& stream);
        ~Nesting() { --m_reader.m_depth; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

    private:
        SoundValueReader& m_reader;
    };

private:
    std::unique_ptr<SoundValue> ReadExternal(const std::string& fileName);

    RandomSource& m_random;
    FileOpener m_files;
    int m_depth = 0;
};

// A value's number as a u32 count: negative values wrap (-1 is all ones,
// "endless"), fractions are cut, NaN is 0.
std::uint32_t CountOf(double value);

}  // namespace snd
}  // namespace vt
