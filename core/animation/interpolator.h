#pragma once
// Interpolators: a number that changes over a fixed run time, a straight ramp
// or a sine wave in single or double precision, passed through a chain of
// modifiers (add, multiply, clamp). Each evaluation writes the value into every
// registered target location and announces it through the value event.
//
// An interpolator lives inside an interpolator object (interpolator_object.h),
// which reads it from the game's streams, updates it while playing and rewinds
// it. The pack interpolator (interpolator_pack.h) is a further kind that reads
// the first track of an animation pack instead of a formula.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

#include "core/object/event.h"

namespace vt {

class TVStream;

enum class TVInterpolatorValueKind : std::uint8_t {
    Single = 0,  // 4 bytes: one f32
    Double = 1,  // 8 bytes: one f64
};

constexpr std::size_t ValueSizeOf(TVInterpolatorValueKind kind)
{
    return kind == TVInterpolatorValueKind::Double ? 8 : 4;
}

// Handlers receive the value kind and the address of the value (a float or a
// double by the kind), and their tag. The address is valid during the call.
using TVInterpolatorEvent = TVEventKind<void(TVInterpolatorValueKind kind, const void* value)>;

// One evaluated value: `single` holds it for the single kind, `dbl` for the
// double kind.
struct TVInterpolatedValue {
    TVInterpolatorValueKind kind = TVInterpolatorValueKind::Single;
    float single = 0;
    double dbl = 0;

    const void* Address() const
    {
        return kind == TVInterpolatorValueKind::Double ? static_cast<const void*>(&dbl)
                                                       : static_cast<const void*>(&single);
    }
    double AsDouble() const { return kind == TVInterpolatorValueKind::Double ? dbl : single; }
};

// The division of the interpolators: 0 instead of a fault for a zero divisor
// or a result that is not finite (a speed of 0 gives a step of 0).
long double SafeDivide(long double dividend, long double divisor);

// Reads one number stored as scrambled text (the bit-pair-swapped counted
// string), as the game's text-to-float conversion reads it: surrounding
// blanks and a leading sign allowed, "." as the separator. Anything that is
// not a finite number fails the stream (TVStreamError).
double ReadTextNumber(TVStream& stream);

// --- modifiers ---

enum class TVModifierMode : std::uint8_t { Add = 0, Multiply = 1, Clamp = 2 };

class TVValueModifier {
public:
    virtual ~TVValueModifier() = default;
    virtual void ApplyDouble(double& value) const = 0;
    virtual void ApplySingle(float& value) const = 0;
    // The modifier's own text numbers.
    virtual void ReadFromStream(TVStream& stream) = 0;
    virtual std::unique_ptr<TVValueModifier> Clone() const = 0;

protected:
    TVValueModifier() = default;
    TVValueModifier(const TVValueModifier&) = default;
    TVValueModifier& operator=(const TVValueModifier&) = default;
};

class TVAddModifier final : public TVValueModifier {
public:
    explicit TVAddModifier(float amount = 0) : m_amount(amount) {}
    void ApplyDouble(double& value) const override { value += m_amount; }
    void ApplySingle(float& value) const override { value += m_amount; }
    void ReadFromStream(TVStream& stream) override;
    std::unique_ptr<TVValueModifier> Clone() const override { return std::make_unique<TVAddModifier>(*this); }
    float Amount() const { return m_amount; }

private:
    float m_amount;
};

class TVMultiplyModifier final : public TVValueModifier {
public:
    explicit TVMultiplyModifier(float factor = 0) : m_factor(factor) {}
    void ApplyDouble(double& value) const override { value *= m_factor; }
    void ApplySingle(float& value) const override { value *= m_factor; }
    void ReadFromStream(TVStream& stream) override;
    std::unique_ptr<TVValueModifier> Clone() const override { return std::make_unique<TVMultiplyModifier>(*this); }
    float Factor() const { return m_factor; }

private:
    float m_factor;
};

// Below the minimum becomes the minimum, then above the maximum becomes the
// maximum (so with minimum > maximum the maximum wins); a bound itself stays.
class TVClampModifier final : public TVValueModifier {
public:
    TVClampModifier(float minimum = 0, float maximum = 0) : m_minimum(minimum), m_maximum(maximum) {}
    void ApplyDouble(double& value) const override;
    void ApplySingle(float& value) const override;
    void ReadFromStream(TVStream& stream) override;
    std::unique_ptr<TVValueModifier> Clone() const override { return std::make_unique<TVClampModifier>(*this); }
    float Minimum() const { return m_minimum; }
    float Maximum() const { return m_maximum; }

private:
    float m_minimum;
    float m_maximum;
};

// The modifier of a record entry; nullptr for another mode or a sub-mode
// other than 0.
std::unique_ptr<TVValueModifier> CreateValueModifier(std::uint8_t mode, std::uint8_t subMode);

// --- interpolators ---

class TVInterpolator {
public:
    virtual ~TVInterpolator() = default;
    TVInterpolator(const TVInterpolator&) = delete;
    TVInterpolator& operator=(const TVInterpolator&) = delete;

    // A copy of the same kind: duration, speed, loop flag, elapsed time, the
    // kind's own values and copies of the modifiers; its own value event and
    // an empty target list.
    virtual std::unique_ptr<TVInterpolator> CreateCopy() const = 0;

    // Reads the interpolator's record. Returns false when the record was
    // abandoned at a modifier of unknown mode (logged); the interpolator keeps
    // what it read before it. A short or malformed record throws TVStreamError.
    bool LoadFromStream(TVStream& stream);

    // One frame: advances the elapsed time by step / speed, wraps or ends the
    // run, then applies. A negative speed runs the time backward, ending (or
    // wrapping) at the run's start. `Finished` is true only after the update
    // in which a non-looping run reached its end.
    void Update(double step);

    // Both only set the elapsed time (the pack kind's SetElapsed applies too).
    virtual void SetElapsed(long double t) { m_elapsed = t; }
    virtual void SetElapsed2(long double t) { m_elapsed = t; }
    // Evaluates at the elapsed time, runs the modifiers, writes the targets and
    // fires the value event. Without a value (a pack kind without a track)
    // nothing changes.
    virtual void Apply();
    // The same at time t; the elapsed time stays.
    virtual void ApplyAt(long double t);
    // The value at t / speed after the modifiers; writes and fires nothing.
    virtual std::optional<TVInterpolatedValue> SampleAt(long double t);
    // The value at the elapsed time after the modifiers.
    virtual std::optional<TVInterpolatedValue> GetCurrentValue();
    // The kind's two own values (from and to, or amplitude and frequency).
    virtual void SetRange(double first, double second) = 0;

    TVInterpolatorValueKind ValueKind() const { return m_valueKind; }
    std::uint32_t Duration() const { return m_duration; }
    void SetDuration(std::uint32_t milliseconds) { m_duration = milliseconds; }
    float Speed() const { return m_speed; }
    void SetSpeed(float speed) { m_speed = speed; }
    bool IsLooping() const { return m_loop; }
    void SetLooping(bool loop) { m_loop = loop; }
    long double Elapsed() const { return m_elapsed; }
    bool Finished() const { return m_finished; }

    std::size_t ModifierCount() const { return m_modifiers.size(); }
    const TVValueModifier& Modifier(std::size_t index) const { return *m_modifiers.at(index); }
    void AddModifier(std::unique_ptr<TVValueModifier> modifier);

    // Each evaluation stores the value (4 or 8 bytes by the value kind) at
    // every target; the users that register an address keep it valid until
    // they remove it. An address already present is not added twice.
    void AddTarget(void* address);
    void RemoveTarget(const void* address);
    std::size_t TargetCount() const { return m_targets.size(); }

    TVInterpolatorEvent& ValueEvent() { return m_valueEvent; }
    template <auto Method, typename T>
    void AddValueHandler(T* object, std::uint32_t tag = 0)
    {
        m_valueEvent.Add<Method>(object, tag);
    }
    template <auto Method, typename T>
    void RemoveValueHandler(T* object)
    {
        m_valueEvent.Remove<Method>(object);
    }

protected:
    // New: speed 1, duration 0, not looping, elapsed 0, no modifiers.
    TVInterpolator(TVInterpolatorValueKind kind, TVEventRegistry* registry);
    struct CopyTag {};
    TVInterpolator(CopyTag, const TVInterpolator& source);

    // The kind's value at elapsed time t in seconds, before the modifiers;
    // nothing when the kind has no value to give.
    virtual std::optional<TVInterpolatedValue> Evaluate(float t) = 0;
    virtual void ReadOwnData(TVStream& stream) = 0;

    // The run's fraction at t: 0 at the start, 1 at the end (1 for a run of
    // no length).
    double Progress(float t) const;
    TVInterpolatedValue Modified(TVInterpolatedValue value) const;
    // Runs the modifiers, writes the targets, fires the event.
    void Publish(const TVInterpolatedValue& raw);

private:
    std::uint32_t m_duration = 0;
    float m_speed = 1;
    bool m_loop = false;
    std::vector<std::unique_ptr<TVValueModifier>> m_modifiers;
    TVInterpolatorEvent m_valueEvent;
    TVInterpolatorValueKind m_valueKind;
    long double m_elapsed = 0;
    std::vector<void*> m_targets;
    bool m_finished = false;
};

// A formula kind: its two own values in the precision of its value kind, set
// by SetRange and read from its data as two text numbers.
template <typename Number>
class TVFormulaInterpolator : public TVInterpolator {
public:
    void SetRange(double first, double second) final;

protected:
    static constexpr TVInterpolatorValueKind kValueKind =
        std::is_same_v<Number, double> ? TVInterpolatorValueKind::Double : TVInterpolatorValueKind::Single;

    explicit TVFormulaInterpolator(TVEventRegistry* registry) : TVInterpolator(kValueKind, registry) {}
    TVFormulaInterpolator(CopyTag, const TVFormulaInterpolator& source)
        : TVInterpolator(CopyTag{}, source), m_first(source.m_first), m_second(source.m_second)
    {
    }
    void ReadOwnData(TVStream& stream) final;
    // The formula's result as a value of the kind.
    static TVInterpolatedValue KindValue(double v);

    Number m_first = 0;
    Number m_second = 0;
};

// p * (to - from) + from.
template <typename Number>
class TVLinearInterpolator final : public TVFormulaInterpolator<Number> {
public:
    explicit TVLinearInterpolator(TVEventRegistry* registry = nullptr) : TVFormulaInterpolator<Number>(registry) {}
    // The copy constructor of CreateCopy.
    TVLinearInterpolator(TVInterpolator::CopyTag tag, const TVLinearInterpolator& source)
        : TVFormulaInterpolator<Number>(tag, source)
    {
    }
    std::unique_ptr<TVInterpolator> CreateCopy() const override;
    Number From() const { return this->m_first; }
    Number To() const { return this->m_second; }

protected:
    std::optional<TVInterpolatedValue> Evaluate(float t) override;
};

// (sin(2 pi frequency p) + 1) * amplitude / 2: between 0 and the amplitude,
// `frequency` cycles per run.
template <typename Number>
class TVWaveInterpolator final : public TVFormulaInterpolator<Number> {
public:
    explicit TVWaveInterpolator(TVEventRegistry* registry = nullptr) : TVFormulaInterpolator<Number>(registry) {}
    // The copy constructor of CreateCopy.
    TVWaveInterpolator(TVInterpolator::CopyTag tag, const TVWaveInterpolator& source)
        : TVFormulaInterpolator<Number>(tag, source)
    {
    }
    std::unique_ptr<TVInterpolator> CreateCopy() const override;
    Number Amplitude() const { return this->m_first; }
    Number Frequency() const { return this->m_second; }

protected:
    std::optional<TVInterpolatedValue> Evaluate(float t) override;
};

using TVFloatLinearInterpolator = TVLinearInterpolator<float>;
using TVDoubleLinearInterpolator = TVLinearInterpolator<double>;
using TVFloatWaveInterpolator = TVWaveInterpolator<float>;
using TVDoubleWaveInterpolator = TVWaveInterpolator<double>;

// The formula kind of a (curve, value) pair: (0, 0) float linear, (0, 1)
// double linear, (1, 0) float wave, (1, 1) double wave; nullptr otherwise.
std::unique_ptr<TVInterpolator> CreateFormulaInterpolator(std::uint8_t curve, std::uint8_t value,
                                                          TVEventRegistry* registry);

}  // namespace vt
