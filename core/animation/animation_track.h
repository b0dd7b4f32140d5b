#pragma once
// Keyframe tracks of the game's animation packs. A track animates one value (a
// byte, a 4-byte word, a float, a 3-vector, a 4-vector or a rotation) by
// stepping, linear, Bezier or eased Hermite interpolation between its keys,
// and copies the result into every target location bound to it.
//
// The key search is incremental: forward play moves the current key by one or
// two keys a frame; a step back in time or a jump is found by bisection, so
// neither costs in proportion to the number of keys.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/object/event.h"

namespace vt {

class TVStream;

// The 13 kinds by their type codes in the pack stream.
enum class TVAnimTrackKind : std::uint32_t {
    StepByte = 0,
    StepWord = 1,
    StepVector3 = 2,
    StepVector4 = 3,
    LinearFloat = 4,
    LinearVector3 = 5,
    SlerpQuaternion = 6,
    BezierFloat = 7,
    BezierVector3 = 8,
    SquadQuaternion = 9,
    EasedFloat = 10,
    EasedVector3 = 11,
    EasedQuaternion = 12,
};
inline constexpr std::uint32_t kAnimTrackKindCount = 13;

// What a track's value is, as the channel binders tell tracks apart.
enum class TVAnimValueKind : std::uint8_t {
    Byte = 0,
    Float = 1,       // also the 4-byte step kind
    Vector3 = 3,
    Quaternion = 4,  // also the 4-vector step kind
};

constexpr std::size_t ValueSizeOf(TVAnimValueKind kind)
{
    switch (kind) {
    case TVAnimValueKind::Byte: return 1;
    case TVAnimValueKind::Float: return 4;
    case TVAnimValueKind::Vector3: return 12;
    case TVAnimValueKind::Quaternion: return 16;
    }
    return 0;
}

class TVAnimTrack {
public:
    // Fires the destroyed event first, so bindings forget the track while it
    // still exists.
    virtual ~TVAnimTrack();
    TVAnimTrack(const TVAnimTrack&) = delete;
    TVAnimTrack& operator=(const TVAnimTrack&) = delete;

    TVAnimTrackKind Kind() const { return m_kind; }
    TVAnimValueKind ValueKind() const { return m_valueKind; }
    std::size_t ValueSize() const { return ValueSizeOf(m_valueKind); }

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    // Reads the key count (u32) and the keys; the keys replace the old ones
    // only when all of them were read. Keys come sorted by time; stored ones
    // that are not are put in order (ties keep their stored order).
    virtual void ReadKeys(TVStream& stream) = 0;
    virtual std::size_t KeyCount() const = 0;
    // The time of key i (0 outside the keys).
    virtual float KeyTime(std::size_t index) const = 0;

    // Writes the value at t (seconds) into every target; a track without keys
    // writes nothing.
    virtual void Apply(float t) = 0;
    // The value at t for the kinds whose value is one float (the 4-byte step
    // kind gives its word's bits as a float); false for the other kinds and
    // for a track without keys.
    virtual bool GetValueAt(float& value, float t);

    // The key the last search found: the last key whose time is at most t.
    std::size_t CurrentKey() const { return m_currentKey; }

    // Each target receives ValueSize() bytes; whoever adds an address keeps it
    // valid until it removes it. An address already present is not added twice.
    void AddTarget(void* address);
    void RemoveTarget(const void* address);
    std::size_t TargetCount() const { return m_targets.size(); }

    // Fired when the track is destroyed.
    TVEvent& DestroyedEvent() { return m_destroyed; }
    template <auto Method, typename T>
    void AddHandler(T* object, std::uint32_t tag = 0)
    {
        m_destroyed.Add<Method>(object, tag);
    }
    template <auto Method, typename T>
    void RemoveHandler(T* object)
    {
        m_destroyed.Remove<Method>(object);
    }

    // The flag every new track holds (1); nothing reads it yet.
    std::uint8_t Flag() const { return m_flag; }

protected:
    TVAnimTrack(TVAnimTrackKind kind, TVAnimValueKind valueKind);

    void WriteTargets(const void* value) const;

    std::size_t m_currentKey = 0;

private:
    TVAnimTrackKind m_kind;
    TVAnimValueKind m_valueKind;
    std::uint8_t m_flag = 1;
    std::string m_name;
    std::vector<void*> m_targets;
    TVEvent m_destroyed{nullptr};
};

// A new, empty track of a type code; nullptr for a code outside 0..12.
std::unique_ptr<TVAnimTrack> CreateAnimTrack(std::uint32_t code);

// The local parameter between key times t0 and t1 at t: 0 up to t0, 1 from t1
// on and whenever t1 <= t0, else (t - t0) / (t1 - t0).
float KeyParameter(float t0, float t1, float t);

}  // namespace vt
