/*
 * Composes an object's matrix from a translation, a rotation and a scale set whose values can be
 * animated by name. ReadFromStream picks the form of each set by a code; the binder methods pair
 * channel names with the addresses of the live values; once those have been written, Apply builds
 * the matrix and hands it to the targets. The sets read from data keep a second copy of their
 * values as defaults. The addresses handed out point into the sets, so they hold only until a set
 * is replaced or destroyed.
 */
#include "core/animation/animation_transform.h"

#include <algorithm>
#include <string>

#include "core/file/game_strings.h"
#include "core/file/stream.h"
#include "core/file/stream_vectors.h"
#include "core/log.h"

namespace vt {

namespace {

// The answer for an index without a value. Its empty name cannot be matched, since FindValue and
// CreateBinder turn down an empty search name.
TVAnimChannel NoChannel() { return {{}, TVAnimValueKind::Float, nullptr}; }

// The three-times form of the component sets: 4 bytes skipped, the value, the
// name. Read into locals first, so a short record changes nothing.
void ReadComponents(TVStream& s, std::array<float, 3>& values, std::array<std::string, 3>& names)
{
    std::array<float, 3> readValues{};
    std::array<std::string, 3> readNames;
    for (std::size_t i = 0; i < 3; ++i) {
        s.Skip(4);
        readValues[i] = s.ReadF32();
        readNames[i] = ReadString(s);
    }
    values = readValues;
    names = std::move(readNames);
}

}  // namespace

// Replaces the first occurrence of the marker, wherever it stands: "door_pos" with "_pos" becomes
// "door_vis". A name without the marker comes back unchanged.
std::string VisibilityNameOf(std::string_view name, std::string_view marker)
{
    std::string result(name);
    const auto at = result.find(marker);
    if (at != std::string::npos)
        result.replace(at, marker.size(), "_vis");
    return result;
}

// --- the set base ---

void* TVAnimatedValueSet::FindValue(std::string_view name)
{
    // A channel may itself be unnamed, so without this test an empty search would find the first
    // such channel.
    if (name.empty())
        return nullptr;
    for (std::size_t i = 0; i < ChannelCount(); ++i) {
        const TVAnimChannel channel = Channel(i);
        if (channel.name == name)
            return channel.value;
    }
    return nullptr;
}

// Searches like FindValue, so the first of several equal names wins, but passes on the value's
// kind along with its address.
std::unique_ptr<TVChannelBinder> TVAnimatedValueSet::CreateBinder(std::string_view name)
{
    if (name.empty())
        return nullptr;
    for (std::size_t i = 0; i < ChannelCount(); ++i) {
        const TVAnimChannel channel = Channel(i);
        if (channel.name == name)
            return std::make_unique<TVChannelBinder>(channel.kind, std::string(channel.name), channel.value);
    }
    return nullptr;
}

// Appends to the list and takes unnamed channels too, whereas AddNames leaves them out; the two
// results can therefore differ in length.
void TVAnimatedValueSet::CreateAllBinders(TVChannelBinderList& list)
{
    for (std::size_t i = 0; i < ChannelCount(); ++i) {
        const TVAnimChannel channel = Channel(i);
        list.push_back(std::make_unique<TVChannelBinder>(channel.kind, std::string(channel.name), channel.value));
    }
}

void TVAnimatedValueSet::AddNames(std::vector<std::string>& names)
{
    for (std::size_t i = 0; i < ChannelCount(); ++i) {
        const TVAnimChannel channel = Channel(i);
        if (!channel.name.empty())
            names.emplace_back(channel.name);
    }
}

// --- the sets ---

TVPositionVectorSet::TVPositionVectorSet(const Vector3& position, std::string name)
    : m_position(position), m_default(position), m_name(std::move(name))
{
}

void TVPositionVectorSet::ReadFromStream(TVStream& stream)
{
    // Both fields are read before a member changes, so a read that throws leaves the set as it
    // was.
    const Vector3 position = ReadVector3(stream);
    std::string name = ReadString(stream);
    m_position = m_default = position;
    m_name = std::move(name);
}

TVAnimChannel TVPositionVectorSet::Channel(std::size_t index)
{
    if (index != 0)
        return NoChannel();
    // Gives out the current value, not the default, so writes through the channel leave the
    // default intact.
    return {m_name, TVAnimValueKind::Vector3, &m_position};
}

std::string TVPositionVectorSet::VisibilityName() const { return VisibilityNameOf(m_name, "_pos"); }

void TVPositionComponentsSet::ReadFromStream(TVStream& stream)
{
    ReadComponents(stream, m_values, m_names);
    m_defaults = m_values;
}

TVAnimChannel TVPositionComponentsSet::Channel(std::size_t index)
{
    if (index >= 3)
        return NoChannel();
    return {m_names[index], TVAnimValueKind::Float, &m_values[index]};
}

// The X name alone decides: "door_posX" gives "door_vis", whatever the Y and Z channels are
// called.
std::string TVPositionComponentsSet::VisibilityName() const { return VisibilityNameOf(m_names[0], "_posX"); }

TVRotationQuaternionSet::TVRotationQuaternionSet(const Quaternion& rotation, std::string name)
    : m_rotation(rotation), m_default(rotation), m_name(std::move(name))
{
}

void TVRotationQuaternionSet::ReadFromStream(TVStream& stream)
{
    const Quaternion rotation = ReadQuaternion(stream);
    std::string name = ReadString(stream);
    m_rotation = m_default = rotation;
    m_name = std::move(name);
}

TVAnimChannel TVRotationQuaternionSet::Channel(std::size_t index)
{
    if (index != 0)
        return NoChannel();
    return {m_name, TVAnimValueKind::Quaternion, &m_rotation};
}

void TVRotationAnglesSet::ReadFromStream(TVStream& stream)
{
    ReadComponents(stream, m_angles, m_names);
    m_defaults = m_angles;
}

TVAnimChannel TVRotationAnglesSet::Channel(std::size_t index)
{
    if (index >= 3)
        return NoChannel();
    return {m_names[index], TVAnimValueKind::Float, &m_angles[index]};
}

// Converts the angles anew on each call, so a track that wrote just one of them needs no further
// update step.
Quaternion TVRotationAnglesSet::Rotation() const { return QuatFromEuler(m_angles[0], m_angles[1], m_angles[2]); }

// The scale set is known by its fields only; they are read in that order
// (scale, its name, orientation, its name), as testkit/animation_writer.cpp
// writes them.
void TVScaleOrientationSet::ReadFromStream(TVStream& stream)
{
    const Vector3 scale = ReadVector3(stream);
    std::string scaleName = ReadString(stream);
    const Quaternion orientation = ReadQuaternion(stream);
    std::string orientationName = ReadString(stream);
    m_scale = m_defaultScale = scale;
    m_orientation = m_defaultOrientation = orientation;
    m_scaleName = std::move(scaleName);
    m_orientationName = std::move(orientationName);
}

void TVScaleOrientationSet::Reset()
{
    m_scale = m_defaultScale;
    m_orientation = m_defaultOrientation;
}

TVAnimChannel TVScaleOrientationSet::Channel(std::size_t index)
{
    if (index == 0)
        return {m_scaleName, TVAnimValueKind::Vector3, &m_scale};
    if (index == 1)
        return {m_orientationName, TVAnimValueKind::Quaternion, &m_orientation};
    return NoChannel();
}

TVAnimChannel TVFixedScaleSet::Channel(std::size_t) { return NoChannel(); }

// --- the animated transform ---

bool TVAnimatedTransform::ReadFromStream(TVStream& stream)
{
    // The name comes first because the warning below uses it. Members are replaced part by part:
    // an unknown rotation code leaves the new name, flags and translation next to the old rotation
    // and scale.
    m_name = ReadString(stream);
    m_flags[0] = stream.ReadU8();
    m_flags[1] = stream.ReadU8();

    // The length of an unknown part cannot be told, so reading stops there, with the stream just
    // behind the code. Returning false lets each branch log and leave in one statement.
    const auto unknown = [this](std::string_view part, std::uint32_t code) {
        TVLog::WarningLine("Unknown animated " + std::string(part) + " (" + std::to_string(code) + ") in: " + m_name);
        return false;
    };

    const std::uint32_t translationCode = stream.ReadU32();
    std::unique_ptr<TVTranslationSet> translation;
    if (translationCode == 0)
        translation = std::make_unique<TVPositionVectorSet>();
    else if (translationCode == 2)
        translation = std::make_unique<TVPositionComponentsSet>();
    else
        return unknown("translation", translationCode);
    translation->ReadFromStream(stream);
    m_translation = std::move(translation);

    const std::uint32_t rotationCode = stream.ReadU32();
    std::unique_ptr<TVRotationSet> rotation;
    if (rotationCode == 0)
        rotation = std::make_unique<TVRotationQuaternionSet>();
    else if (rotationCode == 2)
        rotation = std::make_unique<TVRotationAnglesSet>();
    else
        return unknown("rotation", rotationCode);
    rotation->ReadFromStream(stream);
    m_rotation = std::move(rotation);

    // Scale forms are numbered 0 and 1, while translation and rotation use 0 and 2.
    const std::uint32_t scaleCode = stream.ReadU32();
    std::unique_ptr<TVScaleSet> scale;
    if (scaleCode == 0)
        scale = std::make_unique<TVScaleOrientationSet>();
    else if (scaleCode == 1)
        scale = std::make_unique<TVFixedScaleSet>();
    else
        return unknown("scale", scaleCode);
    scale->ReadFromStream(stream);
    m_scale = std::move(scale);
    return true;
}

std::unique_ptr<TVAnimatedTransform> TVAnimatedTransform::Clone() const
{
    // The targets are not copied, so the clone drives nothing until AddTarget is called on it.
    // Bindings made from the original keep their addresses in the original's sets.
    auto copy = std::make_unique<TVAnimatedTransform>();
    copy->m_name = m_name;
    copy->m_flags = m_flags;
    copy->m_translation = m_translation ? m_translation->Clone() : nullptr;
    copy->m_rotation = m_rotation ? m_rotation->Clone() : nullptr;
    copy->m_scale = m_scale ? m_scale->Clone() : nullptr;
    copy->m_base = m_base;
    return copy;
}

Matrix TVAnimatedTransform::BuildMatrix() const
{
    // A missing set counts as neutral. For the scale that means 1 on each axis, as 0 would
    // collapse the object to a point.
    const Vector3 translation = m_translation ? m_translation->Translation() : Vector3{};
    const Quaternion rotation = m_rotation ? m_rotation->Rotation() : kIdentityQuaternion;
    const Vector3 scale = m_scale ? m_scale->Scale() : Vector3{1, 1, 1};
    const Quaternion orientation = m_scale ? m_scale->Orientation() : kIdentityQuaternion;
    return MatTransformation({}, orientation, scale, {}, rotation, translation);
}

void TVAnimatedTransform::Apply()
{
    // Reads the values as they stand now, so tracks must have written theirs before. The order of
    // the factors matters: m_base stays on the right.
    const Matrix matrix = BuildMatrix() * m_base;
    // The loop walks m_targets directly, so a target must not add or remove targets from within
    // this call.
    for (TVAnimatedTransformTarget* target : m_targets)
        target->SetAnimatedMatrix(matrix);
}

void TVAnimatedTransform::AddTarget(TVAnimatedTransformTarget& target)
{
    // Repeated calls keep one entry, so each target gets the matrix once per Apply. The pointer is
    // not owned; a target has to be removed before it is destroyed.
    if (std::find(m_targets.begin(), m_targets.end(), &target) == m_targets.end())
        m_targets.push_back(&target);
}

void TVAnimatedTransform::RemoveTarget(const TVAnimatedTransformTarget& target) { std::erase(m_targets, &target); }

void* TVAnimatedTransform::FindValue(std::string_view name)
{
    // A name present in several sets resolves to translation first, then rotation, then scale. The
    // casts give the braced list a single element type.
    for (TVAnimatedValueSet* set : {static_cast<TVAnimatedValueSet*>(m_translation.get()),
                                    static_cast<TVAnimatedValueSet*>(m_rotation.get()),
                                    static_cast<TVAnimatedValueSet*>(m_scale.get())})
        if (set)
            if (void* value = set->FindValue(name))
                return value;
    return nullptr;
}

void TVAnimatedTransform::CreateAllBinders(TVChannelBinderList& list)
{
    if (m_translation)
        m_translation->CreateAllBinders(list);
    if (m_rotation)
        m_rotation->CreateAllBinders(list);
    if (m_scale)
        m_scale->CreateAllBinders(list);
}

void TVAnimatedTransform::AddNames(std::vector<std::string>& names)
{
    if (m_translation)
        m_translation->AddNames(names);
    if (m_rotation)
        m_rotation->AddNames(names);
    if (m_scale)
        m_scale->AddNames(names);
}

void TVAnimatedTransform::Reset()
{
    // Does not call Apply, so the targets keep their last matrix until the next one.
    if (m_translation)
        m_translation->Reset();
    if (m_rotation)
        m_rotation->Reset();
    if (m_scale)
        m_scale->Reset();
}

}  // namespace vt
