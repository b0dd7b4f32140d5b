/*
 * Builds keyed tracks from type codes and evaluates them at a given time. CreateAnimTrack pairs a
 * code with a policy that names the key record and the interpolation; TVKeyedTrack reads, sorts
 * and searches the keys, then hands the two neighbouring ones to the policy. The result goes as
 * raw bytes to the bound addresses, so value type and value kind must agree in size. A search
 * starts at the key the last one found, so evaluating a track changes it, even through GetValueAt.
 */
#include "core/animation/animation_track.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>

#include "core/file/stream.h"
#include "core/file/stream_vectors.h"
#include "core/math/math_curves.h"
#include "core/math/math_quaternion.h"
#include "core/math/math_vector.h"

namespace vt {

TVAnimTrack::TVAnimTrack(TVAnimTrackKind kind, TVAnimValueKind valueKind) : m_kind(kind), m_valueKind(valueKind) {}

// The derived part with its keys is already gone when this runs, so handlers may use base members
// such as Name() but not KeyCount() or Apply().
TVAnimTrack::~TVAnimTrack() { m_destroyed.Fire(); }

bool TVAnimTrack::GetValueAt(float&, float) { return false; }

void TVAnimTrack::AddTarget(void* address)
{
    if (address && std::find(m_targets.begin(), m_targets.end(), address) == m_targets.end())
        m_targets.push_back(address);
}

void TVAnimTrack::RemoveTarget(const void* address) { std::erase(m_targets, address); }

void TVAnimTrack::WriteTargets(const void* value) const
{
    // The size follows from the value kind alone: a target on a Quaternion track needs 16 writable
    // bytes, one on a Byte track a single byte.
    const std::size_t size = ValueSize();
    for (void* target : m_targets)
        std::memcpy(target, value, size);
}

float KeyParameter(float t0, float t1, float t)
{
    // Tested first, so two keys both at time 2 give 0 for t = 2 and 1 for t = 2.5. The second test
    // also keeps a zero divisor out of the division.
    if (t <= t0)
        return 0;
    if (t >= t1 || t1 <= t0)
        return 1;
    return static_cast<float>((static_cast<double>(t) - t0) / (static_cast<double>(t1) - t0));
}

namespace {

// --- key records ---
// The game's key records are known by their fields, not byte by byte. The
// readers below (ReadKey, one per key shape) take the fields in the order they
// are known: time (f32), the value, then what the kind interpolates with;
// testkit/animation_writer.cpp writes the same layout.

template <class V>
struct PlainKey {  // step and linear kinds: time, value
    float time;
    V value;
};

template <class V>
struct BezierKey {  // time, value, incoming tangent, outgoing tangent
    float time;
    V value;
    V in;
    V out;
};

struct SquadKey {  // time, value, control quaternion
    float time;
    Quaternion value;
    Quaternion control;
};

template <class V>
struct EasedKey {  // time, value, incoming and outgoing tangent, ease-in and ease-out fractions
    float time;
    V value;
    V in;
    V out;
    float easeIn;
    float easeOut;
};

void ReadValue(TVStream& s, std::uint8_t& v) { v = s.ReadU8(); }
void ReadValue(TVStream& s, std::uint32_t& v) { v = s.ReadU32(); }
void ReadValue(TVStream& s, float& v) { v = s.ReadF32(); }
void ReadValue(TVStream& s, Vector3& v) { v = ReadVector3(s); }
void ReadValue(TVStream& s, Vector4& v)
{
    v.x = s.ReadF32();
    v.y = s.ReadF32();
    v.z = s.ReadF32();
    v.w = s.ReadF32();
}
void ReadValue(TVStream& s, Quaternion& q) { q = ReadQuaternion(s); }

float ReadKeyTime(TVStream& s)
{
    const float time = s.ReadF32();
    // A NaN has no place in the time order the search relies on.
    if (std::isnan(time))
        s.Fail("animation key time is not a number");
    return time;
}

template <class V>
void ReadKey(TVStream& s, PlainKey<V>& key)
{
    key.time = ReadKeyTime(s);
    ReadValue(s, key.value);
}

template <class V>
void ReadKey(TVStream& s, BezierKey<V>& key)
{
    key.time = ReadKeyTime(s);
    ReadValue(s, key.value);
    ReadValue(s, key.in);
    ReadValue(s, key.out);
}

void ReadKey(TVStream& s, SquadKey& key)
{
    key.time = ReadKeyTime(s);
    ReadValue(s, key.value);
    ReadValue(s, key.control);
}

template <class V>
void ReadKey(TVStream& s, EasedKey<V>& key)
{
    key.time = ReadKeyTime(s);
    ReadValue(s, key.value);
    ReadValue(s, key.in);
    ReadValue(s, key.out);
    key.easeIn = s.ReadF32();
    key.easeOut = s.ReadF32();
}

template <class V>
constexpr std::size_t StoredSize()
{
    return sizeof(V);  // every value type is a packed run of its fields
}
template <class V>
constexpr std::size_t KeySize(const PlainKey<V>*) { return 4 + StoredSize<V>(); }
// The pointer only selects the overload by key shape and is not read, so null will do. A Bezier
// key of Vector3 counts 4 + 3 * 12 = 40 bytes.
template <class V>
constexpr std::size_t KeySize(const BezierKey<V>*) { return 4 + 3 * StoredSize<V>(); }
constexpr std::size_t KeySize(const SquadKey*) { return 4 + 32; }
template <class V>
constexpr std::size_t KeySize(const EasedKey<V>*) { return 4 + 3 * StoredSize<V>() + 8; }

// --- the key search ---

// How many keys forward play steps over one by one before it bisects.
constexpr std::size_t kLinearSteps = 4;

// Returns the index of the last key whose time is at most t, or 0 when t lies before the first
// key. The keys must be sorted by time and not empty; `current` is a hint from the previous
// search, and one out of range restarts at key 0.
template <class Key>
std::size_t FindKey(std::span<const Key> keys, std::size_t current, float t)
{
    const auto timeBefore = [](float value, const Key& key) { return value < key.time; };
    if (current >= keys.size())
        current = 0;
    if (keys[current].time > t) {
        // Backwards: the last key at most t lies before the current one.
        const auto first = keys.begin();
        // The current key is known to be later than t, so the range may end before it. Times 0, 1,
        // 2, 3 with current 3 and t = 1.5 give 1.
        const auto found = std::upper_bound(first, first + static_cast<std::ptrdiff_t>(current), t, timeBefore);
        return found == first ? 0 : static_cast<std::size_t>(found - first) - 1;
    }
    for (std::size_t step = 0; step < kLinearSteps; ++step) {
        // Keys with equal times are stepped over together, so the last of them is found. The
        // negated comparison also ends the search when t is NaN.
        if (current + 1 >= keys.size() || !(keys[current + 1].time <= t))
            return current;
        ++current;
    }
    // The current key's time is at most t here, so the bound lies beyond it and subtracting 1
    // cannot underflow. With ten keys at times 0 to 9, a start at 0 and t = 7.5, the loop reaches
    // 4, the bisection finds 8 and the result is 7.
    const auto found =
        std::upper_bound(keys.begin() + static_cast<std::ptrdiff_t>(current), keys.end(), t, timeBefore);
    return static_cast<std::size_t>(found - keys.begin()) - 1;
}

// --- interpolation, in double precision, stored as float ---

float Lerp(float a, float b, float s) { return static_cast<float>(a + (static_cast<double>(b) - a) * s); }

Vector3 Lerp(const Vector3& a, const Vector3& b, float s)
{
    return {Lerp(a.x, b.x, s), Lerp(a.y, b.y, s), Lerp(a.z, b.z, s)};
}

// Cubic Bezier with the inner control points a + dt * out0 / 3 and b + dt * in1 / 3, multiplied
// out. Tangents are per second, hence dt, and a positive in1 makes the curve arrive at b falling.
// For a = b = 0, out0 = 3, in1 = 0, dt = 2 and s = 0.5 the result is 6 * 0.125 = 0.75.
float Bezier(float a, float b, float out0, float in1, float dt, float s)
{
    const double u = 1.0 - s;
    const double sd = s;
    return static_cast<float>(u * u * u * a + (static_cast<double>(dt) * out0 + 3.0 * a) * sd * u * u +
                              (static_cast<double>(dt) * in1 + 3.0 * b) * sd * sd * u + sd * sd * sd * b);
}

Vector3 Bezier(const Vector3& a, const Vector3& b, const Vector3& out0, const Vector3& in1, float dt, float s)
{
    return {Bezier(a.x, b.x, out0.x, in1.x, dt, s), Bezier(a.y, b.y, out0.y, in1.y, dt, s),
            Bezier(a.z, b.z, out0.z, in1.z, dt, s)};
}

// Tangents count per interval here, so unlike Bezier no dt enters. With a = 0, b = 10 and s = 0.5,
// zero tangents give 5; a tangent0 of 8 adds 0.125 * 8 and gives 6.
float Hermite(float a, float b, float tangent0, float tangent1, float s)
{
    const double x = s;
    const double x2 = x * x;
    const double x3 = x2 * x;
    return static_cast<float>((2 * x3 - 3 * x2 + 1) * a + (-2 * x3 + 3 * x2) * b + (x3 - 2 * x2 + x) * tangent0 +
                              (x3 - x2) * tangent1);
}

Vector3 Hermite(const Vector3& a, const Vector3& b, const Vector3& t0, const Vector3& t1, float s)
{
    return {Hermite(a.x, b.x, t0.x, t1.x, s), Hermite(a.y, b.y, t0.y, t1.y, s), Hermite(a.z, b.z, t0.z, t1.z, s)};
}

// --- the policies: what a kind stores and how it interpolates ---

template <class V, TVAnimValueKind ValueKind>
struct Step {
    using Key = PlainKey<V>;
    // TVKeyedTrack needs three things from a policy: the Key type, this kind and Value, which gets
    // the same key twice when `last` is set.
    static constexpr TVAnimValueKind kValueKind = ValueKind;
    static V Value(const Key& k0, const Key&, bool, float) { return k0.value; }
};

template <class V, TVAnimValueKind ValueKind>
struct Linear {
    using Key = PlainKey<V>;
    static constexpr TVAnimValueKind kValueKind = ValueKind;
    static V Value(const Key& k0, const Key& k1, bool, float t)
    {
        return Lerp(k0.value, k1.value, KeyParameter(k0.time, k1.time, t));
    }
};

struct Slerp {
    using Key = PlainKey<Quaternion>;
    static constexpr TVAnimValueKind kValueKind = TVAnimValueKind::Quaternion;
    static Quaternion Value(const Key& k0, const Key& k1, bool, float t)
    {
        return QuatSlerp(k0.value, k1.value, KeyParameter(k0.time, k1.time, t));
    }
};

template <class V, TVAnimValueKind ValueKind>
struct CubicBezier {
    using Key = BezierKey<V>;
    static constexpr TVAnimValueKind kValueKind = ValueKind;
    static V Value(const Key& k0, const Key& k1, bool last, float t)
    {
        const V& in1 = last ? k0.out : k1.in;
        // On the last key the interval length is 0 and the parameter is 0 or 1, so the tangents
        // drop out and the key's value is held.
        return Bezier(k0.value, k1.value, k0.out, in1, k1.time - k0.time, KeyParameter(k0.time, k1.time, t));
    }
};

struct Squad {
    using Key = SquadKey;
    static constexpr TVAnimValueKind kValueKind = TVAnimValueKind::Quaternion;
    static Quaternion Value(const Key& k0, const Key& k1, bool, float t)
    {
        // One control quaternion serves both sides of its key: as the first control when the key
        // starts an interval, as the second when it ends one.
        return QuatSquad(k0.value, k0.control, k1.control, k1.value, KeyParameter(k0.time, k1.time, t));
    }
};

template <class V, TVAnimValueKind ValueKind>
struct EasedHermite {
    using Key = EasedKey<V>;
    static constexpr TVAnimValueKind kValueKind = ValueKind;
    static V Value(const Key& k0, const Key& k1, bool last, float t)
    {
        const float s = EaseInOut(KeyParameter(k0.time, k1.time, t), k0.easeIn, k0.easeOut);
        return Hermite(k0.value, k1.value, k0.out, last ? k0.out : k1.in, s);
    }
};

struct EasedSquad {
    using Key = EasedKey<Quaternion>;
    static constexpr TVAnimValueKind kValueKind = TVAnimValueKind::Quaternion;
    static Quaternion Value(const Key& k0, const Key& k1, bool last, float t)
    {
        const float s = EaseInOut(KeyParameter(k0.time, k1.time, t), k0.easeIn, k0.easeOut);
        // For quaternions, `in` and `out` hold squad controls rather than tangents.
        return QuatSquad(k0.value, k0.out, last ? k0.out : k1.in, k1.value, s);
    }
};

template <TVAnimTrackKind TrackKind, class Policy>
class TVKeyedTrack final : public TVAnimTrack {
public:
    using Key = typename Policy::Key;
    using Value = decltype(Key::value);
    // WriteTargets copies as many bytes as the kind says; a smaller Value would be read past its
    // end, a larger one cut short.
    static_assert(sizeof(Value) == ValueSizeOf(Policy::kValueKind));

    TVKeyedTrack() : TVAnimTrack(TrackKind, Policy::kValueKind) {}

    void ReadKeys(TVStream& stream) override
    {
        const std::uint32_t count = stream.ReadU32();
        stream.RequireRecords(count, KeySize(static_cast<const Key*>(nullptr)));
        std::vector<Key> keys(count);
        for (Key& key : keys)
            ReadKey(stream, key);
        std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
        m_keys = std::move(keys);
        // The old index belonged to the replaced keys, so the next search starts afresh.
        m_currentKey = 0;
    }

    std::size_t KeyCount() const override { return m_keys.size(); }
    float KeyTime(std::size_t index) const override { return index < m_keys.size() ? m_keys[index].time : 0; }

    void Apply(float t) override
    {
        if (m_keys.empty())
            return;
        const Value value = ValueAt(t);
        WriteTargets(&value);
    }

    bool GetValueAt(float& out, float t) override
    {
        if constexpr (Policy::kValueKind == TVAnimValueKind::Float) {
            if (m_keys.empty())
                return false;
            const Value value = ValueAt(t);
            // Copies bits instead of converting, because Value is an integer on the StepWord
            // track: the word 0x3F800000 comes out as 1.0, not as 1065353216.
            std::memcpy(&out, &value, sizeof(out));
            return true;
        } else {
            (void)out;
            (void)t;
            return false;
        }
    }

private:
    Value ValueAt(float t)
    {
        m_currentKey = FindKey<Key>(m_keys, m_currentKey, t);
        const bool last = m_currentKey + 1 >= m_keys.size();
        const Key& k0 = m_keys[m_currentKey];
        // The last key has no successor, so it stands in for both ends and the policies see two
        // equal times. Both callers of ValueAt have already ruled out an empty track.
        const Key& k1 = last ? k0 : m_keys[m_currentKey + 1];
        return Policy::Value(k0, k1, last, t);
    }

    std::vector<Key> m_keys;
};

template <TVAnimTrackKind TrackKind, class Policy>
std::unique_ptr<TVAnimTrack> Make()
{
    return std::make_unique<TVKeyedTrack<TrackKind, Policy>>();
}

}  // namespace

std::unique_ptr<TVAnimTrack> CreateAnimTrack(std::uint32_t code)
{
    using K = TVAnimTrackKind;
    using V = TVAnimValueKind;
    // The enum has a fixed underlying type, so casting a code without an enumerator is well
    // defined; 13, for example, matches no case and falls through to nullptr.
    switch (static_cast<K>(code)) {
    case K::StepByte: return Make<K::StepByte, Step<std::uint8_t, V::Byte>>();
    // Steps the raw 32-bit word but reports Float, so the word's bytes reach a 4-byte target
    // unchanged.
    case K::StepWord: return Make<K::StepWord, Step<std::uint32_t, V::Float>>();
    case K::StepVector3: return Make<K::StepVector3, Step<Vector3, V::Vector3>>();
    case K::StepVector4: return Make<K::StepVector4, Step<Vector4, V::Quaternion>>();
    case K::LinearFloat: return Make<K::LinearFloat, Linear<float, V::Float>>();
    case K::LinearVector3: return Make<K::LinearVector3, Linear<Vector3, V::Vector3>>();
    case K::SlerpQuaternion: return Make<K::SlerpQuaternion, Slerp>();
    case K::BezierFloat: return Make<K::BezierFloat, CubicBezier<float, V::Float>>();
    case K::BezierVector3: return Make<K::BezierVector3, CubicBezier<Vector3, V::Vector3>>();
    case K::SquadQuaternion: return Make<K::SquadQuaternion, Squad>();
    case K::EasedFloat: return Make<K::EasedFloat, EasedHermite<float, V::Float>>();
    case K::EasedVector3: return Make<K::EasedVector3, EasedHermite<Vector3, V::Vector3>>();
    case K::EasedQuaternion: return Make<K::EasedQuaternion, EasedSquad>();
    }
    return nullptr;
}

}  // namespace vt
