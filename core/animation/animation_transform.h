#pragma once
// The values of one scene node that animation channels drive (its translation,
// rotation and scale, each in one of a few stored forms, "value sets"), and the
// animated transform that builds the node's matrix from them.

#include <cstddef>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/animation/animation_binding.h"
#include "core/math/math_matrix.h"
#include "core/math/math_quaternion.h"
#include "core/math/math_vector.h"

namespace vt {

class TVStream;

// One value a channel can drive: its name, kind and where it lives.
struct TVAnimChannel {
    std::string_view name;
    TVAnimValueKind kind;
    void* value;  // a float, a Vector3 or a Quaternion by the kind
};

using TVChannelBinderList = std::vector<std::unique_ptr<TVChannelBinder>>;

class TVAnimatedValueSet {
public:
    virtual ~TVAnimatedValueSet() = default;

    // Reads the set's own values and channel names; the read values are also
    // the ones Reset returns to.
    virtual void ReadFromStream(TVStream& stream) = 0;
    virtual void Reset() = 0;

    virtual std::size_t ChannelCount() const = 0;
    virtual TVAnimChannel Channel(std::size_t index) = 0;

    // The value of the channel of exactly that name; nullptr when none (an
    // empty name names nothing).
    void* FindValue(std::string_view name);
    // A binder of the channel's kind bound to its value; nullptr when none.
    std::unique_ptr<TVChannelBinder> CreateBinder(std::string_view name);
    // One binder per value, appended in the set's order.
    void CreateAllBinders(TVChannelBinderList& list);
    // Appends every non-empty channel name.
    void AddNames(std::vector<std::string>& names);

protected:
    TVAnimatedValueSet() = default;
    TVAnimatedValueSet(const TVAnimatedValueSet&) = default;
    TVAnimatedValueSet& operator=(const TVAnimatedValueSet&) = default;
};

class TVTranslationSet : public TVAnimatedValueSet {
public:
    virtual Vector3 Translation() const = 0;
    // The channel that shows or hides what the translation moves.
    virtual std::string VisibilityName() const = 0;
    virtual std::unique_ptr<TVTranslationSet> Clone() const = 0;
};

class TVRotationSet : public TVAnimatedValueSet {
public:
    virtual Quaternion Rotation() const = 0;
    virtual std::unique_ptr<TVRotationSet> Clone() const = 0;
};

class TVScaleSet : public TVAnimatedValueSet {
public:
    virtual Vector3 Scale() const = 0;
    virtual Quaternion Orientation() const = 0;
    virtual std::unique_ptr<TVScaleSet> Clone() const = 0;
};

// One 3-vector channel. Stream form: the vector (3 x f32), the name.
class TVPositionVectorSet final : public TVTranslationSet {
public:
    TVPositionVectorSet() = default;
    TVPositionVectorSet(const Vector3& position, std::string name);
    void ReadFromStream(TVStream& stream) override;
    void Reset() override { m_position = m_default; }
    std::size_t ChannelCount() const override { return 1; }
    TVAnimChannel Channel(std::size_t index) override;
    Vector3 Translation() const override { return m_position; }
    // The name with its first "_pos" replaced by "_vis".
    std::string VisibilityName() const override;
    std::unique_ptr<TVTranslationSet> Clone() const override { return std::make_unique<TVPositionVectorSet>(*this); }

private:
    Vector3 m_position;
    Vector3 m_default;
    std::string m_name;
};

// Three float channels. Stream form, three times: 4 bytes skipped, the value
// (f32), the name.
class TVPositionComponentsSet final : public TVTranslationSet {
public:
    void ReadFromStream(TVStream& stream) override;
    void Reset() override { m_values = m_defaults; }
    std::size_t ChannelCount() const override { return 3; }
    TVAnimChannel Channel(std::size_t index) override;
    Vector3 Translation() const override { return {m_values[0], m_values[1], m_values[2]}; }
    // The first name with its first "_posX" replaced by "_vis".
    std::string VisibilityName() const override;
    std::unique_ptr<TVTranslationSet> Clone() const override
    {
        return std::make_unique<TVPositionComponentsSet>(*this);
    }

private:
    std::array<float, 3> m_values{};
    std::array<float, 3> m_defaults{};
    std::array<std::string, 3> m_names;
};

// One quaternion channel. Stream form: the quaternion (x, y, z, w), the name.
class TVRotationQuaternionSet final : public TVRotationSet {
public:
    TVRotationQuaternionSet() = default;
    TVRotationQuaternionSet(const Quaternion& rotation, std::string name);
    void ReadFromStream(TVStream& stream) override;
    void Reset() override { m_rotation = m_default; }
    std::size_t ChannelCount() const override { return 1; }
    TVAnimChannel Channel(std::size_t index) override;
    Quaternion Rotation() const override { return m_rotation; }
    std::unique_ptr<TVRotationSet> Clone() const override { return std::make_unique<TVRotationQuaternionSet>(*this); }

private:
    Quaternion m_rotation = kIdentityQuaternion;
    Quaternion m_default = kIdentityQuaternion;
    std::string m_name;
};

// Three float channels of angles in radians about x, y and z, turned into the
// rotation x first, then y, then z (QuatFromEuler). Stream form, three times:
// 4 bytes skipped, the angle (f32), the name.
class TVRotationAnglesSet final : public TVRotationSet {
public:
    void ReadFromStream(TVStream& stream) override;
    void Reset() override { m_angles = m_defaults; }
    std::size_t ChannelCount() const override { return 3; }
    TVAnimChannel Channel(std::size_t index) override;
    Quaternion Rotation() const override;
    std::unique_ptr<TVRotationSet> Clone() const override { return std::make_unique<TVRotationAnglesSet>(*this); }

private:
    std::array<float, 3> m_angles{};
    std::array<float, 3> m_defaults{};
    std::array<std::string, 3> m_names;
};

// A 3-vector scale channel and a quaternion channel for the frame the scale
// acts in. Stream form: the scale (3 x f32), its name, the orientation
// (x, y, z, w), its name.
class TVScaleOrientationSet final : public TVScaleSet {
public:
    void ReadFromStream(TVStream& stream) override;
    void Reset() override;
    std::size_t ChannelCount() const override { return 2; }
    TVAnimChannel Channel(std::size_t index) override;
    Vector3 Scale() const override { return m_scale; }
    Quaternion Orientation() const override { return m_orientation; }
    std::unique_ptr<TVScaleSet> Clone() const override { return std::make_unique<TVScaleOrientationSet>(*this); }

private:
    Vector3 m_scale{1, 1, 1};
    Quaternion m_orientation = kIdentityQuaternion;
    Vector3 m_defaultScale{1, 1, 1};
    Quaternion m_defaultOrientation = kIdentityQuaternion;
    std::string m_scaleName;
    std::string m_orientationName;
};

// Scale 1 in the identity frame; reads nothing and has no channels.
class TVFixedScaleSet final : public TVScaleSet {
public:
    void ReadFromStream(TVStream&) override {}
    void Reset() override {}
    std::size_t ChannelCount() const override { return 0; }
    TVAnimChannel Channel(std::size_t index) override;
    Vector3 Scale() const override { return {1, 1, 1}; }
    Quaternion Orientation() const override { return kIdentityQuaternion; }
    std::unique_ptr<TVScaleSet> Clone() const override { return std::make_unique<TVFixedScaleSet>(*this); }
};

// What receives the matrix an animated transform builds.
class TVAnimatedTransformTarget {
public:
    virtual void SetAnimatedMatrix(const Matrix& matrix) = 0;

protected:
    ~TVAnimatedTransformTarget() = default;
};

class TVAnimatedTransform {
public:
    TVAnimatedTransform() = default;
    TVAnimatedTransform(const TVAnimatedTransform&) = delete;
    TVAnimatedTransform& operator=(const TVAnimatedTransform&) = delete;

    // Stream form: name (plain string), 2 flag bytes, then the translation
    // code (u32: 0 position vector, 2 position components) and its set's data,
    // the rotation code (0 quaternion, 2 angles) and its data, the scale code
    // (0 scale with orientation, 1 fixed scale) and its data. A code outside
    // its table creates no set, is logged, and ends the record: the result is
    // then false and the missing parts stay the identity's.
    bool ReadFromStream(TVStream& stream);

    // The sets, the values and the base matrix; no targets.
    std::unique_ptr<TVAnimatedTransform> Clone() const;

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    std::uint8_t Flag(std::size_t index) const { return m_flags.at(index); }

    TVTranslationSet* Translation() const { return m_translation.get(); }
    TVRotationSet* Rotation() const { return m_rotation.get(); }
    TVScaleSet* Scale() const { return m_scale.get(); }
    void SetTranslation(std::unique_ptr<TVTranslationSet> set) { m_translation = std::move(set); }
    void SetRotation(std::unique_ptr<TVRotationSet> set) { m_rotation = std::move(set); }
    void SetScale(std::unique_ptr<TVScaleSet> set) { m_scale = std::move(set); }

    // Scale in its frame, then rotation, then translation, about the origin.
    Matrix BuildMatrix() const;
    const Matrix& BaseMatrix() const { return m_base; }
    void SetBaseMatrix(const Matrix& base) { m_base = base; }
    // BuildMatrix() * BaseMatrix(), handed to every target in order.
    void Apply();

    // Targets are not owned; each removes itself before it dies.
    void AddTarget(TVAnimatedTransformTarget& target);
    void RemoveTarget(const TVAnimatedTransformTarget& target);

    void* FindValue(std::string_view name);
    void CreateAllBinders(TVChannelBinderList& list);
    void AddNames(std::vector<std::string>& names);
    void Reset();

private:
    std::string m_name;
    std::array<std::uint8_t, 2> m_flags{};
    std::unique_ptr<TVTranslationSet> m_translation;
    std::unique_ptr<TVRotationSet> m_rotation;
    std::unique_ptr<TVScaleSet> m_scale;
    Matrix m_base = kIdentityMatrix;
    std::vector<TVAnimatedTransformTarget*> m_targets;
};

// The visibility channel name of a translation channel: `name` with the first
// `marker` replaced by "_vis"; a name without it is its own.
std::string VisibilityNameOf(std::string_view name, std::string_view marker);

}  // namespace vt
