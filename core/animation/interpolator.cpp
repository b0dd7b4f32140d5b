#include "core/animation/interpolator.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <system_error>

#include "core/file/game_strings.h"
#include "core/file/stream.h"
#include "core/log.h"

namespace vt {

long double SafeDivide(long double dividend, long double divisor)
{
    if (divisor == 0)
        return 0;
    const long double result = dividend / divisor;
    return std::isfinite(result) ? result : 0;
}

double ReadTextNumber(TVStream& stream)
{
    const std::uint64_t at = stream.Position();
    const std::string text = ReadCryptedString(stream);
    std::string_view number = text;
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!number.empty() && blank(number.front()))
        number.remove_prefix(1);
    while (!number.empty() && blank(number.back()))
        number.remove_suffix(1);
    // from_chars takes no leading "+", which the game's conversion does.
    if (number.size() > 1 && number.front() == '+' && number[1] != '-')
        number.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (number.empty() || error != std::errc() || end != number.data() + number.size() || !std::isfinite(value)) {
        stream.Seek(at);
        stream.Fail("\"" + text + "\" is not a valid floating point value");
    }
    return value;
}

// --- modifiers ---

void TVAddModifier::ReadFromStream(TVStream& stream) { m_amount = static_cast<float>(ReadTextNumber(stream)); }

void TVMultiplyModifier::ReadFromStream(TVStream& stream) { m_factor = static_cast<float>(ReadTextNumber(stream)); }

void TVClampModifier::ApplyDouble(double& value) const
{
    if (value < m_minimum)
        value = m_minimum;
    if (value > m_maximum)
        value = m_maximum;
}

void TVClampModifier::ApplySingle(float& value) const
{
    if (value < m_minimum)
        value = m_minimum;
    if (value > m_maximum)
        value = m_maximum;
}

void TVClampModifier::ReadFromStream(TVStream& stream)
{
    const auto minimum = static_cast<float>(ReadTextNumber(stream));
    const auto maximum = static_cast<float>(ReadTextNumber(stream));
    m_minimum = minimum;
    m_maximum = maximum;
}

std::unique_ptr<TVValueModifier> CreateValueModifier(std::uint8_t mode, std::uint8_t subMode)
{
    if (subMode != 0)
        return nullptr;
    switch (static_cast<TVModifierMode>(mode)) {
    case TVModifierMode::Add: return std::make_unique<TVAddModifier>();
    case TVModifierMode::Multiply: return std::make_unique<TVMultiplyModifier>();
    case TVModifierMode::Clamp: return std::make_unique<TVClampModifier>();
    }
    return nullptr;
}

// --- the base ---

TVInterpolator::TVInterpolator(TVInterpolatorValueKind kind, TVEventRegistry* registry)
    : m_valueEvent(registry), m_valueKind(kind)
{
}

// The copy gets its own modifiers: sharing the source's would leave it with
// dangling ones once the source is freed.
TVInterpolator::TVInterpolator(CopyTag, const TVInterpolator& source)
    : m_duration(source.m_duration),
      m_speed(source.m_speed),
      m_loop(source.m_loop),
      m_valueEvent(source.m_valueEvent.Registry()),
      m_valueKind(source.m_valueKind),
      m_elapsed(source.m_elapsed)
{
    m_modifiers.reserve(source.m_modifiers.size());
    for (const auto& modifier : source.m_modifiers)
        m_modifiers.push_back(modifier->Clone());
}

// The record, field by field: duration (u32 ms), loop (u8), speed (raw f32),
// modifier count (u8), the kind's own data, then per modifier its mode (u8),
// sub-mode (u8) and text numbers.
bool TVInterpolator::LoadFromStream(TVStream& stream)
{
    m_duration = stream.ReadU32();
    m_loop = stream.ReadBool();
    m_speed = stream.ReadF32();
    // A negative speed runs the time backward, to the run's start (Update);
    // one that gives no step at all leaves the run standing where it is for
    // good, which is worth a line, as nothing else would tell.
    if (!std::isfinite(m_speed) || m_speed == 0)
        TVLog::WarningLine("Interpolator in \"" + stream.Name() + "\": its speed " + std::to_string(m_speed) +
                           " never advances its run");
    const std::uint8_t count = stream.ReadU8();
    ReadOwnData(stream);
    for (std::uint8_t i = 0; i < count; ++i) {
        const std::uint8_t mode = stream.ReadU8();
        const std::uint8_t subMode = stream.ReadU8();
        std::unique_ptr<TVValueModifier> modifier = CreateValueModifier(mode, subMode);
        if (!modifier) {
            // The size of an unknown entry's data is unknown too: reading on
            // would take its numbers for the next entries.
            TVLog::ErrorLine("Unknown interpolator mod");
            return false;
        }
        modifier->ReadFromStream(stream);
        m_modifiers.push_back(std::move(modifier));
    }
    return true;
}

void TVInterpolator::Update(double step)
{
    m_finished = false;
    m_elapsed += SafeDivide(step, m_speed);
    const long double end = m_duration / 1000.0L;
    if (m_elapsed * 1000 >= m_duration) {
        if (m_loop) {
            // The remainder of the repeated subtraction, without the loop that
            // a huge step or a run of no length would never leave.
            m_elapsed = end > 0 ? (m_elapsed >= end ? std::fmod(m_elapsed, end) : m_elapsed) : 0;
        } else {
            m_elapsed = end;
            m_finished = true;
        }
    } else if (m_elapsed < 0) {
        // A negative speed plays the run backward: it ends at its start, or
        // wraps around to its end, as a forward run does at the other side.
        // Counted down for ever, the time would take the value past `from`
        // without bound and never let the object stop.
        if (m_loop) {
            const long double back = end > 0 ? std::fmod(-m_elapsed, end) : 0;
            m_elapsed = back > 0 ? end - back : 0;
        } else {
            m_elapsed = 0;
            m_finished = true;
        }
    }
    Apply();
}

void TVInterpolator::Apply() { ApplyAt(m_elapsed); }

void TVInterpolator::ApplyAt(long double t)
{
    if (const auto value = Evaluate(static_cast<float>(t)))
        Publish(*value);
}

std::optional<TVInterpolatedValue> TVInterpolator::SampleAt(long double t)
{
    const auto value = Evaluate(static_cast<float>(SafeDivide(t, m_speed)));
    if (!value)
        return std::nullopt;
    return Modified(*value);
}

std::optional<TVInterpolatedValue> TVInterpolator::GetCurrentValue()
{
    const auto value = Evaluate(static_cast<float>(m_elapsed));
    if (!value)
        return std::nullopt;
    return Modified(*value);
}

void TVInterpolator::AddModifier(std::unique_ptr<TVValueModifier> modifier)
{
    if (modifier)
        m_modifiers.push_back(std::move(modifier));
}

void TVInterpolator::AddTarget(void* address)
{
    if (address && std::find(m_targets.begin(), m_targets.end(), address) == m_targets.end())
        m_targets.push_back(address);
}

void TVInterpolator::RemoveTarget(const void* address)
{
    std::erase(m_targets, address);
}

double TVInterpolator::Progress(float t) const
{
    if (m_duration == 0)
        return 1.0;
    return static_cast<double>(t) * 1000.0 / m_duration;
}

TVInterpolatedValue TVInterpolator::Modified(TVInterpolatedValue value) const
{
    if (value.kind == TVInterpolatorValueKind::Double) {
        for (const auto& modifier : m_modifiers)
            modifier->ApplyDouble(value.dbl);
    } else {
        for (const auto& modifier : m_modifiers)
            modifier->ApplySingle(value.single);
    }
    return value;
}

void TVInterpolator::Publish(const TVInterpolatedValue& raw)
{
    const TVInterpolatedValue value = Modified(raw);
    const std::size_t size = ValueSizeOf(value.kind);
    for (void* target : m_targets)
        std::memcpy(target, value.Address(), size);
    m_valueEvent.Fire(value.kind, value.Address());
}

// --- the formula kinds ---

namespace {

double Wave(double amplitude, double frequency, double p)
{
    return (std::sin(2 * std::numbers::pi * frequency * p) + 1) * amplitude / 2;
}

}  // namespace

template <typename Number>
void TVFormulaInterpolator<Number>::SetRange(double first, double second)
{
    m_first = static_cast<Number>(first);
    m_second = static_cast<Number>(second);
}

template <typename Number>
void TVFormulaInterpolator<Number>::ReadOwnData(TVStream& stream)
{
    const double first = ReadTextNumber(stream);
    const double second = ReadTextNumber(stream);
    SetRange(first, second);
}

template <typename Number>
TVInterpolatedValue TVFormulaInterpolator<Number>::KindValue(double v)
{
    if constexpr (kValueKind == TVInterpolatorValueKind::Double)
        return {TVInterpolatorValueKind::Double, 0, v};
    else
        return {TVInterpolatorValueKind::Single, static_cast<float>(v), 0};
}

template <typename Number>
std::unique_ptr<TVInterpolator> TVLinearInterpolator<Number>::CreateCopy() const
{
    return std::make_unique<TVLinearInterpolator>(TVInterpolator::CopyTag{}, *this);
}

template <typename Number>
std::optional<TVInterpolatedValue> TVLinearInterpolator<Number>::Evaluate(float t)
{
    const double from = this->m_first;
    const double to = this->m_second;
    return this->KindValue(this->Progress(t) * (to - from) + from);
}

template <typename Number>
std::unique_ptr<TVInterpolator> TVWaveInterpolator<Number>::CreateCopy() const
{
    return std::make_unique<TVWaveInterpolator>(TVInterpolator::CopyTag{}, *this);
}

template <typename Number>
std::optional<TVInterpolatedValue> TVWaveInterpolator<Number>::Evaluate(float t)
{
    return this->KindValue(Wave(this->m_first, this->m_second, this->Progress(t)));
}

template class TVFormulaInterpolator<float>;
template class TVFormulaInterpolator<double>;
template class TVLinearInterpolator<float>;
template class TVLinearInterpolator<double>;
template class TVWaveInterpolator<float>;
template class TVWaveInterpolator<double>;

std::unique_ptr<TVInterpolator> CreateFormulaInterpolator(std::uint8_t curve, std::uint8_t value,
                                                          TVEventRegistry* registry)
{
    if (curve == 0 && value == 0)
        return std::make_unique<TVFloatLinearInterpolator>(registry);
    if (curve == 0 && value == 1)
        return std::make_unique<TVDoubleLinearInterpolator>(registry);
    if (curve == 1 && value == 0)
        return std::make_unique<TVFloatWaveInterpolator>(registry);
    if (curve == 1 && value == 1)
        return std::make_unique<TVDoubleWaveInterpolator>(registry);
    return nullptr;
}

}  // namespace vt
